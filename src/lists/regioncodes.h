#pragma once

#include "programfolder.h"

#include <optional>

// Where a territory code stands in the shipped region lists: which region's
// "cisla" file holds it and on which line. Used when the user types a code,
// which may belong to any region.
namespace RegionCodes {

struct Place
{
    int region = -1; // position in the region table
    int line = -1;   // line of the region's list files
};

// Searches the "cisla" files of the 14 regions, in the table's order, for a
// line whose first six characters are code. Files that cannot be read are
// passed over.
std::optional<Place> find(const ProgramFolder& folder, const QString& code);

} // namespace RegionCodes

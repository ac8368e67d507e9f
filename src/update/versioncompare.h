#pragma once

#include <QString>

// Version texts such as "3.02": a digit, a separator and two digits.
namespace VersionCompare {

// Compares two texts byte by byte as windows-1250, each byte unsigned; a
// proper prefix is the smaller. Negative, zero or positive.
int compareBytes(const QString& a, const QString& b);

// The number of a version text: its characters 1, 3 and 4 read as a decimal
// integer ("3.02" gives 302); the separator is not looked at. Throws
// CommandError "'3.x2' is not a valid integer value" for a text shorter than
// four characters or without the three digits.
int number(const QString& version);

enum class Outcome
{
    // The installed version is the same text or greater: nothing newer.
    NotNewer,
    // The server's text is greater, but its number is not: no word is said.
    NotNewerByNumber,
    Newer
};

// The installed version against the server's. The numbers are only compared,
// and so only checked, when the server's text is the greater.
Outcome compare(const QString& installed, const QString& server);

} // namespace VersionCompare

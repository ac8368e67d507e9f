#pragma once

#include <QString>
#include <array>

// The job's numbers a saved PDF is named by, as the main window's boxes hold
// them: the six boxes of the territory code ("Číslo kat. území", Editcku1 to
// Editcku6) and the five of the ZPMZ record number (Editcz1 to Editcz5).
struct JobNumbers
{
    std::array<QString, 6> territoryCode;
    std::array<QString, 5> recordNumber;
};

// The name "Uložit PDF" proposes: ASCII letters, digits, "_", "-" and "."
// only, as the cadastral office's filing asks. With the territory code and
// the record number filled, "<code>_ZPMZ_<record number>_<document>.pdf"
// ("727598_ZPMZ_00452_zadost.pdf", a blank record box counting as 0);
// otherwise the document's title with its diacritics dropped, spaces as "_"
// and what cannot stand in a file name as "-" ("Zadost_GP_320-857-2007.pdf").
QString proposedPdfName(const JobNumbers& numbers, const QString& document, const QString& title);

// The title alone made a plain file name, as above.
QString plainPdfName(const QString& title);

// Where a PDF is first proposed: the user's documents folder ("Dokumenty" on
// a Czech desktop), else the home folder.
QString documentsFolder();

#pragma once

#include "pdfname.h"
#include "settingskeys.h"

#include "coverselements.h"
#include "reportpage.h"

#include <QList>
#include <QString>
#include <optional>

// The front of the covers of the geometric plan: the covers logo across the
// top, seven captioned lines, the logo line near the foot and the credit
// line. The A3 sheet is folded in the middle and everything lies on its
// right half; the A4 page carries the same elements on its own.
enum class CoversLayout
{
    A3,
    A4
};

void addCoversElements(ReportPage& page, CoversLayout layout);

// What the covers take from the main window, one member per control, texts unchanged.
struct CoversInputs
{
    JobNumbers numbers; // the territory code and the record number, for the file name
    QString Editobj;    // customer, the one required field
    QString Editcgp;
    QString ComboKM;
    QString Comboob;
    QString Comboku;
    QString Editkp;
    QString Combodz;         // the purpose, printed in a box where its words wrap
    bool CheckBox25 = false; // "tisk na A4"
};

QString coversIncompleteMessage();

// One element of the A3 covers that the printer shift moves sideways: its
// key in the settings section "Posun" and its left edge in report pixels
// (1/48 inch) from the band's left edge.
struct ShiftableElement
{
    SettingKey key;
    AnyElementId element;
    int layoutPosition;
    // Where "Původní nastavení" puts it; none: it stays where it is.
    std::optional<int> putBackPosition;
    // The logo and the logo line move only when "posouvat i logo" is ticked.
    bool logo;
};

// The 16 shiftable elements in the order of their keys (Settings::Posun):
// "Text1" to "Text14", "Logo2", "Logo-line".
const QList<ShiftableElement>& shiftableElements();

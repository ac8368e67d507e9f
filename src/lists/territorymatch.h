#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// Finding a cadastral territory by any part of its name, the way a surveyor
// types it: letter case and diacritics do not matter ("pribr" finds
// "Příbram" and "Lhota u Příbramě").
namespace TerritoryMatch {

// The text reduced for comparison: diacritics removed, case folded.
QString fold(const QString& text);

// Positions of the names that contain the typed text, best first: names that
// start with it, then names with a word that starts with it, then the rest;
// within each group in list order. Empty text finds nothing.
QList<int> find(const QStringList& foldedNames, const QString& typed);

// True for a text of exactly six digits, the form of a territory code.
bool isTerritoryCode(const QString& text);

} // namespace TerritoryMatch

#pragma once

#include <QtGlobal>

class Dialogs;

// How large a saved page may be. The cadastral office's filing takes at most
// 150 kB a page, read as 150 000 bytes, the stricter reading: 1 kB is 1000
// bytes everywhere the program speaks of a PDF's size.
namespace PdfSize {

inline constexpr qint64 filingLimit = 150'000;
// What signing may add to a page later: the signature's CMS, written out in
// hexadecimal (twice its size), and the update's objects. A qualified
// certificate's chain of three (some 6 kB) with a time stamp and its
// server's certificates (some 7 kB) comes to about 28 kB.
inline constexpr qint64 signatureRoom = 30'000;
// The size pictures are fitted to, so that the page also fits signed.
inline constexpr qint64 pictureBudget = filingLimit - signatureRoom;

// Bytes a page, rounded up: a file just over the limit never reads as within it.
qint64 perPage(qint64 bytes, int pages);
// Bytes as kilobytes of 1000 bytes, rounded up.
qint64 kilobytes(qint64 bytes);

// Asks before a file of more than limit bytes a page is written; true when
// it is to be written (always for a file within the limit).
bool mayWrite(Dialogs& dialogs, qint64 bytes, int pages, qint64 limit = filingLimit);

} // namespace PdfSize

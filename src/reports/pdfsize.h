#pragma once

#include <QtGlobal>

class Dialogs;

// How large a saved page may be. The cadastral office's filing takes at most
// 150 kB a page, read as 150 000 bytes, the stricter reading: 1 kB is 1000
// bytes everywhere the program speaks of a PDF's size.
namespace PdfSize {

inline constexpr qint64 filingLimit = 150'000;
// What signing may add to a page later: SignedPdf reserves 4096 bytes, the
// certificates of the chain and 12 288 bytes for a time stamp, written out in
// hexadecimal, twice that. With the tests' two certificates a signature with
// a time stamp adds 37 kB; a qualified certificate's chain of three adds
// some 8 kB more.
inline constexpr qint64 signatureRoom = 50'000;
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

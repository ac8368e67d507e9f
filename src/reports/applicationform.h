#pragma once

#include "reportelements.h"

// The official form "Žádost o potvrzení geometrického plánu" (ČÚZK 6.85) as
// a vector drawing of our own: bars, boxes, write-on lines, check squares and
// texts. Its texts stay text in a PDF, so the printed form is searchable.

// Where the drawing lies on the application's band, in band millimetres: a
// hair off the band's corner and stretched from its own 189.9 x 274.0 mm.
RectMm applicationFormPlacement();

// The drawing in its own millimetres (189.9 x 274.0). Every coordinate of
// the form is kept in band millimetres and mapped here, so that after the
// placement above each line lands exactly where the overlay expects it.
VectorDrawing applicationFormDrawing();

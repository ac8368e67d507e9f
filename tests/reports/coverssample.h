#pragma once

#include "coverspage.h"

#include <QImage>

// A filled-in "Desky GP" tab as a surveyor would leave it before printing.
CoversInputs sampleCoversInputs();
// A covers logo of the recommended 750 x 121 pixels: a dark blue band with
// a red square at its left end and a one-pixel white grid, so that lost or
// smoothed pixels show.
QImage sampleCoversLogo();

#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

// The bytes of a picture file of the given format ("BMP", "JPEG", "PNG").
QByteArray encodedPicture(const QImage& image, const char* format);

// Pictures that compress as badly as photographs do, the same every time for
// the same size: a plasma fractal in a landscape's colours with a fine grain,
// whose detail falls off as a photograph's does, and noise of 256 random colours. Both are 8-bit
// pictures with a colour table, so that even 8000 x 5000 of them fits in a bitmap file a logo may
// be.
QImage fractalPicture(QSize size);
QImage noisePicture(QSize size);

#pragma once

#include <QByteArray>
#include <QImage>

// The bytes of a picture file of the given format ("BMP", "JPEG", "PNG").
QByteArray encodedPicture(const QImage& image, const char* format);

#pragma once
// A picture of the given size, as PNG bytes: what a listing site's test
// server sends for a photo, whose width a page then shows.

#include <QBuffer>
#include <QByteArray>
#include <QImage>

namespace ff::test {

inline QByteArray PngPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    picture.fill(Qt::darkCyan);
    QBuffer png;
    png.open(QIODevice::WriteOnly);
    picture.save(&png, "PNG");
    return png.data();
}

} // namespace ff::test

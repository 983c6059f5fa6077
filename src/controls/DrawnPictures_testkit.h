#pragma once
// Test helpers for drawn button pictures: a toolkit picture's pixels and how many colours it holds.
#include "platform/ui/painting/Pictures.h"

#include <QImage>
#include <QSet>

namespace picturetest {

inline QImage Pixels(const gdi::PicturePtr &p) {
    return ui::Pictures::ToQImage(p.get()).convertToFormat(QImage::Format_ARGB32);
}

// A letter on a plain face has two colours; a drawing has more.
inline int ColourCount(const QImage &img) {
    QSet<QRgb> seen;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            seen.insert(img.pixel(x, y));
    return int(seen.size());
}

} // namespace picturetest

/*
 * Converts between a container's scale units and whole client pixels, using the scale and origin
 * its subclass supplies.
 */
#include "platform/ui/forms/Container.h"

#include "platform/sys/Numbers.h"

#include <cmath>

namespace ui {

namespace {
int px(double v, double upp) {
    // A scale of zero gives pixel 0 instead of a division by zero; 150 units at 15 per pixel give
    // 10.
    return upp == 0.0 ? 0 : num::CLng(v / upp);
}
} // namespace

int Container::toPixelX(double x) const {
    return px(x - originX(), unitsPerPixelX());
}
int Container::toPixelY(double y) const {
    return px(y - originY(), unitsPerPixelY());
}
int Container::toPixelW(double w) const {
    // Lengths ignore the axis direction, so a negative scale still gives a positive width.
    return px(w, std::fabs(unitsPerPixelX()));
}
int Container::toPixelH(double h) const {
    return px(h, std::fabs(unitsPerPixelY()));
}
double Container::fromPixelW(double p) const {
    return p * std::fabs(unitsPerPixelX());
}
double Container::fromPixelH(double p) const {
    return p * std::fabs(unitsPerPixelY());
}

} // namespace ui

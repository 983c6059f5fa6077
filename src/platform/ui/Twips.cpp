/*
 * Derives every conversion from the primary screen's logical dots per inch, read afresh on each
 * call, so results follow a change of screen settings. At 120 dots per inch a pixel is 12 twips,
 * and 100 twips are 8.33 pixels, rounded to 8.
 */
#include "platform/ui/Twips.h"

#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"

#include <QGuiApplication>
#include <QScreen>

namespace ui {

namespace {
double dpi(bool horizontal) {
    if (!qGuiApp)
        return 96.0;
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return 96.0;
    const double d = horizontal ? s->logicalDotsPerInchX() : s->logicalDotsPerInchY();
    // A screen that reports zero would otherwise cause a division by zero in the callers.
    return d > 0 ? d : 96.0;
}

double perUnit(int mode, bool horizontal) {
    switch (mode) {
    case vbTwips:
        return 1.0;
    case vbPoints:
        return 20.0;
    case vbPixels:
        return horizontal ? Twips::PerPixelX() : Twips::PerPixelY();
    case vbCharacters:
        // A character unit is not square: 120 twips across, 240 down.
        return horizontal ? 120.0 : 240.0;
    case vbInches:
        return 1440.0;
    case vbMillimeters:
        return 1440.0 / 25.4;
    case vbCentimeters:
        return 1440.0 / 2.54;
    case vbHimetric:
        // 2540 of these units make an inch, so one is about 0.567 twips.
        return 1440.0 / 2540.0;
    default:
        return 1.0;
    }
}
} // namespace

double Twips::PerPixelX() {
    return 1440.0 / dpi(true);
}
double Twips::PerPixelY() {
    return 1440.0 / dpi(false);
}
int Twips::ToPixelsX(double twips) {
    return num::CLng(twips / PerPixelX());
}
int Twips::ToPixelsY(double twips) {
    return num::CLng(twips / PerPixelY());
}
double Twips::PerUnitX(int mode) {
    return perUnit(mode, true);
}
double Twips::PerUnitY(int mode) {
    return perUnit(mode, false);
}

} // namespace ui

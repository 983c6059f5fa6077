/*
 * Pure rules with no stored state: ForIndex maps a mode index to a layout, and the other methods
 * turn zoom values and window positions into button states, an index or a move. Buttons 0 to 2
 * belong to paint mode, 3 to 5 to view mode.
 */
#include "shell/mainwindow/ScreenMode.h"

#include "platform/sys/Numbers.h"

ScreenMode::Layout ScreenMode::ForIndex(int16_t index) {
    const bool paint = index == 1;
    Layout l{};
    l.cmdMode0Visible = paint;
    l.cmdMode1Visible = !paint;
    l.screenModeFlag = l.cmdMode1Visible ? int16_t(-1) : int16_t(0);
    l.paletteVisible = paint;
    l.paintMagnifyVisible = paint;
    l.viewMagnifyVisible = !paint;
    l.fitIn = !paint;
    return l;
}

// Zoom 3 with a count of 8 gives index 2, while 0.5 or 9 falls back to 0.
int32_t ScreenMode::MagnifyIndexFromZoom(double v, int32_t count) {
    if (v >= 1 && v <= count)
        return num::CLng(v - 1);
    return 0;
}

std::array<std::optional<bool>, 6> ScreenMode::ZoomButtons(bool paintMode, int32_t magnifyIndex,
                                                           int32_t magnifyCount, bool fitIn, double zoom) {
    std::array<std::optional<bool>, 6> b;
    if (paintMode) {
        b[0] = magnifyIndex < magnifyCount - 1;
        b[1] = magnifyIndex > 0;
        b[2] = magnifyIndex > 0;
    } else if (fitIn) {
        // Fit-in switches off the whole view group, whatever the zoom is.
        b[3] = b[4] = b[5] = false;
    } else {
        b[3] = zoom < 8;
        b[4] = zoom > 1;
        b[5] = zoom > 1;
    }
    return b;
}

bool ScreenMode::ZoomClickReachesDocument(int16_t k, bool paintVisible, double m) {
    if (paintVisible) {
        if (k == 0 && m >= 8)
            return false;
        if (k == 1 && m <= 1)
            return false;
    } else {
        if (k == 3 && m >= 8)
            return false;
        if (k == 4 && m <= 1)
            return false;
    }
    return true;
}

// With a width of 1000, a left of 700 becomes 600 and 500 stays.
std::optional<double> ScreenMode::DocumentLeftInPaintMode(double docLeft, double mainWidth) {
    if (docLeft > 0.6 * mainWidth)
        return 0.6 * mainWidth;
    return std::nullopt;
}

#pragma once
// The two screen modes of the main window (paint mode with the tool palette, view mode without)
// and the rules of its zoom controls that do not need the window itself.
#include <array>
#include <cstdint>
#include <optional>

class ScreenMode {
public:
    // What a switch with cmdMode_Click(index) shows: index 0 view mode, 1 paint mode.
    struct Layout {
        bool cmdMode0Visible, cmdMode1Visible;
        int16_t screenModeFlag; // gScreenModeFlag: -1 view mode, 0 paint mode
        bool paletteVisible;
        bool paintMagnifyVisible, viewMagnifyVisible;
        bool fitIn; // the state "Fit-In" is given on entering the mode
    };
    static Layout ForIndex(int16_t index);

    // Paint mode: the magnify index chosen from the view-mode zoom text (index 0 when out of range).
    static int32_t MagnifyIndexFromZoom(double zoomValue, int32_t magnifyCount);
    // View mode: the zoom text from the magnify index.
    static int32_t ZoomFromMagnifyIndex(int32_t magnifyIndex) { return magnifyIndex + 1; }

    // The enabled state of cmdZoom(0..5) after a mode switch; the other group stays unset.
    static std::array<std::optional<bool>, 6> ZoomButtons(bool paintMode, int32_t magnifyIndex,
                                                          int32_t magnifyCount, bool fitIn, double zoomValue);
    // Whether a zoom button's click reaches the document: m is the magnification shown by the
    // visible group (the magnify list in paint mode, the zoom text in view mode).
    static bool ZoomClickReachesDocument(int16_t index, bool paintMagnifyVisible, double m);
    // Paint mode: where a document window is moved so it stays beside the palette (nullopt: stays).
    static std::optional<double> DocumentLeftInPaintMode(double docLeft, double mainWidth);
};

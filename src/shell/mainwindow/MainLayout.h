#pragma once
// The layout rules of the main frame: its minimum size, the rotate buttons shown only on a wide
// frame, the right-hand toolbar images placed from the toolbar's right edge, and the six status
// panels stretched over the status bar. All sizes in twips.
#include <array>
#include <cstdint>

class MainLayout {
public:
    static constexpr double kToolbarHeight = 555;
    static constexpr double kProgressHeight = 120;
    static constexpr double kPaletteWidth = 2100;
    static constexpr double kStatusBarHeight = 360;
    static constexpr double kMinFrameWidth = 12000;
    static constexpr double kMinFrameHeight = 9200;
    static constexpr double kRotateContainerLeft = 11000;
    static constexpr double kRotateShownAbove = 14000;
    // What a window manager's frame may take of the frame's width, left and right together.
    static constexpr int kWindowFramePixels = 16;

    // The design geometry of the status panels (left, top, width, height).
    struct PanelRect {
        double left, top, width, height;
    };
    static constexpr std::array<PanelRect, 6> kPanels{{{30, 30, 5055, 315},
                                                       {5130, 30, 615, 315},
                                                       {5790, 30, 3225, 315},
                                                       {9060, 30, 1215, 315},
                                                       {10320, 30, 1245, 315},
                                                       {11640, 120, 210, 210}}};
    // The sum of the design widths of panels 1 to 4.
    static double DesignPanelsWidth();

    // The size a restored frame is given: each side raised to its minimum when not above it.
    static void EnforceMinimumSize(double &ioWidth, double &ioHeight);
    static bool RotateButtonsVisible(double frameWidth) { return frameWidth > kRotateShownAbove; }

    // The left edges of the four right-hand toolbar images.
    struct ToolbarImages {
        double panoramic, lowerRight, upperLeft, fullScreenView;
    };
    static ToolbarImages PlaceToolbarImages(double toolbarWidth, double lowerRightWidth,
                                            double fullScreenWidth);

    // The status bar: which panels show, their left edges, and the widths of panel 0 and its label.
    struct StatusBar {
        std::array<bool, 6> visible{};
        std::array<double, 6> left{};
        double panel0Width = 0;
        double label0Width = 0;
        bool label0WidthSet = false;
    };
    // panelWidths: the current widths of panels 0 to 5; panelsWidth: the remembered sum of 1 to 4.
    static StatusBar LayoutStatusBar(double frameWidth, double barWidth, bool frameMaximized,
                                     double panelsWidth, const std::array<double, 6> &panelWidths);
};

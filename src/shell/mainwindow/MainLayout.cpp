/*
 * Computes frame, toolbar and status bar geometry as plain values from the sizes passed in; it
 * touches no window and keeps no state.
 */
#include "shell/mainwindow/MainLayout.h"

double MainLayout::DesignPanelsWidth() {
    return kPanels[1].width + kPanels[2].width + kPanels[3].width + kPanels[4].width;
}

void MainLayout::EnforceMinimumSize(double &ioWidth, double &ioHeight) {
    // Negated so that NaN also becomes the minimum.
    if (!(ioWidth > kMinFrameWidth))
        ioWidth = kMinFrameWidth;
    if (!(ioHeight > kMinFrameHeight))
        ioHeight = kMinFrameHeight;
}

MainLayout::ToolbarImages MainLayout::PlaceToolbarImages(double toolbarWidth, double lowerRightWidth,
                                                         double fullScreenWidth) {
    ToolbarImages t;
    t.panoramic = toolbarWidth - 330;
    t.lowerRight = t.panoramic - lowerRightWidth - 30;
    t.upperLeft = t.lowerRight - 30;
    t.fullScreenView = t.upperLeft - fullScreenWidth - 100;
    return t;
}

MainLayout::StatusBar MainLayout::LayoutStatusBar(double frameWidth, double barWidth, bool frameMaximized,
                                                  double panelsWidth, const std::array<double, 6> &w) {
    StatusBar s;
    for (int i = 0; i < 6; ++i)
        s.left[i] = kPanels[i].left;
    const bool wide = frameWidth >= kMinFrameWidth;
    s.visible[0] = true;
    for (int i = 1; i < 6; ++i)
        s.visible[i] = wide;
    if (!wide) {
        s.panel0Width = barWidth - 30;
        return s;
    }
    double extra = 0;
    s.visible[5] = !frameMaximized;
    if (s.visible[5]) {
        extra = w[5] + 50;
        s.left[5] = barWidth - w[5];
    }
    // The 180 is six gaps of 30. With barWidth 12000, the design widths and a frame not maximized,
    // extra is 260 and reserved 6560, so panel 0 is 5260 wide. It ends at 5290, 30 before panel 1
    // at 5320. This holds while panelsWidth equals the sum of w[1] to w[4].
    const double reserved = panelsWidth + extra;
    s.left[4] = barWidth - w[4] - extra - 30;
    for (int i = 3; i >= 1; --i)
        s.left[i] = s.left[i + 1] - w[i] - 30;
    s.panel0Width = barWidth - reserved - 180;
    s.label0Width = s.panel0Width;
    s.label0WidthSet = true;
    s.left[0] = 30;
    return s;
}

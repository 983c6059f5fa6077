#pragma once
// Which toolbar pictures change as the mouse moves over the toolbar: the hovered button gets its
// hover picture, and the buttons the move leaves behind get their normal ones back. Controls are
// named as in ShellPictures::ToolbarButtons ("cmdZoom(4)", "imgPanoramic(0)", "cmdNew").
#include <QString>

#include <array>
#include <utility>
#include <vector>

class ToolbarHover {
public:
    struct State {
        bool paintMagnifyVisible = true;
        // imgUpperLeft(0), imgLowerRight(0), imgPanoramic(0), imgFullScreenView(0)
        std::array<bool, 4> rightImagesVisible{true, true, true, true};
    };
    // (control, hover) pairs in the order they are applied, for a move over a control or over one
    // of the bare areas "picToolBar", "fraPaintMagnify", "fraViewMagnify", "txbZoomScale".
    static std::vector<std::pair<QString, bool>> Changes(const QString &over, const State &state);
};

#pragma once
// The image a dialog works on: the host window's canvas with its image, the host's two hidden
// hand-over boxes (pixel scale, keeping what is drawn on them) and its two scratch bitmaps. The
// paint document implements it; a dialog finds its host as the main frame's active child window.
namespace ui {
class PictureBox;
}
class clsDIB;
class ucViewport;

struct DialogImage {
    ucViewport &Viewport;
    ui::PictureBox &picTemp;
    ui::PictureBox &picTempMask;
    clsDIB &DIBtemp;
    clsDIB &DIBtempMask;
};

class IDialogImageHost {
public:
    virtual ~IDialogImageHost() = default;
    virtual DialogImage HostImage() = 0;
};

// The active child of the main frame when it hosts an image, else nullptr.
IDialogImageHost *ActiveImageHost();

// The adapter that lets the icon readers paint into the window's picture boxes.
#include "icon/PictureBoxIconPicture.h"

#include "platform/ui/painting/PictureBox.h"

gdi::HDC PictureBoxIconPicture::hDC() const {
    return box_.hDC();
}

double PictureBoxIconPicture::ScaleWidth() const {
    return box_.ScaleWidth();
}

double PictureBoxIconPicture::ScaleHeight() const {
    return box_.ScaleHeight();
}

const gdi::Picture *PictureBoxIconPicture::picture() const {
    return box_.picture();
}

void PictureBoxIconPicture::ResizePixels(int32_t inWidth, int32_t inHeight) {
    // What is drawn now survives the new size (the part inside both), the rest is the back colour.
    const gdi::PicturePtr kept = box_.Image();
    const double fx = box_.ContainerOf().unitsPerPixelX() / box_.unitsPerPixelX();
    const double fy = box_.ContainerOf().unitsPerPixelY() / box_.unitsPerPixelY();
    box_.setPicture(nullptr);
    box_.setWidth(box_.Width() + (inWidth - box_.ScaleWidth()) * fx);
    box_.setHeight(box_.Height() + (inHeight - box_.ScaleHeight()) * fy);
    box_.setPicture(kept);
}

void PictureBoxIconPicture::CommitDrawing() {
    box_.setPicture(box_.Image());
}

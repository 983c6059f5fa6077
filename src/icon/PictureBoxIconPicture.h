#pragma once
// The icon readers' view of a picture box of the window: its drawing context, its inner size in
// pixels, its picture; a new size keeps what lies inside both sizes, and committing makes what was
// drawn the box's persistent picture.
#include "codecs/icons/IconPicture.h"

namespace ui {
class PictureBox;
}

class PictureBoxIconPicture : public IconPicture {
public:
    explicit PictureBoxIconPicture(ui::PictureBox &inBox) : box_(inBox) {}

    gdi::HDC hDC() const override;
    double ScaleWidth() const override;
    double ScaleHeight() const override;
    const gdi::Picture *picture() const override;
    void ResizePixels(int32_t inWidth, int32_t inHeight) override;
    void CommitDrawing() override;

private:
    ui::PictureBox &box_;
};

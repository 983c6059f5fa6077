#pragma once
// The two picture boxes into which the text windows hand their finished text picture and mask to
// an editor that is not the paint document: the GIF frame image editor (its picTemp and
// picTempMask, gDialogMode 1) and the icon editor (its picImageRegion and picMaskRegion,
// gDialogMode 2). Each editor's window implements it; the text window finds the editor by its
// window name.
namespace ui {
class PictureBox;
}

class ITextHandOver {
public:
    virtual ~ITextHandOver() = default;
    virtual ui::PictureBox &TextPictureBox() = 0;
    virtual ui::PictureBox &TextMaskBox() = 0;
};

#pragma once
// What the three text windows share: the off-screen work surfaces (hidden pixel boxes that keep
// what is drawn on them) with direct access to their pixels, the hand-over of the finished text
// picture and mask to the opener, the font checks and the close box that counts as Cancel.
#include "platform/gdi/gdi.h"
#include "platform/ui/controls/ComboBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <QString>

#include <cstdint>

namespace textwin {

// The pixels of a box's persistent surface (32 bits, rows top-down, 0xAARRGGBB words).
struct BoxPixels {
    uint32_t *bits = nullptr;
    int32_t w = 0, h = 0, stride = 0; // stride in words
    uint32_t *row(int32_t y) const { return bits + size_t(y) * size_t(stride); }
    bool ok() const { return bits != nullptr; }
};
BoxPixels MapBox(ui::PictureBox &inBox);

// 0x00BBGGRR colours and the surface's words.
inline uint32_t ToWord(int32_t c) {
    return 0xFF000000u | uint32_t(c & 0xFF) << 16 | (uint32_t(c) & 0xFF00) | (uint32_t(c) >> 16 & 0xFF);
}
inline int32_t FromWord(uint32_t w) {
    return int32_t((w >> 16 & 0xFF) | (w & 0xFF00) | (w & 0xFF) << 16);
}

// A hidden work surface: no border, pixel scale, white, keeping what is drawn on it.
void MakeWorkSurface(ui::PictureBox &ioBox);
// Makes what was drawn on the box its picture (opaque).
void KeepDrawing(ui::PictureBox &ioBox);
// Fills the box's whole drawing area with a colour.
void FillBox(ui::PictureBox &ioBox, int32_t inColor);

// The text as the ANSI code page (Windows-1252) carries it: other characters become "?".
QString ThroughAnsi(const QString &inText);
// A face name as a font record holds it: the ANSI code page, at most 31 bytes.
QString FaceNameOfRecord(const QString &inFace);
// The screen's vertical pixels per inch.
int32_t ScreenPixelsPerInchY();
// A font record's height for a point size: -(size x pixels per inch / 72), halves to even.
int32_t PointSizeHeight(int32_t inPoints);
// True when the font system gives the face itself for the name (a substitute does not count).
bool FaceAvailable(const QString &inFace);

// The opacity list "100" down to "20" in steps of 5, with the item of a remembered opacity
// selected; an opacity the list does not hold selects "100" and sets it to 100.
void FillOpacityList(ui::ComboBox &ioList, int16_t &ioOpacity);

// Hands the rendered picture and mask (both W x H) to the opener named by the mode: 1 the GIF
// frame image editor, 2 the icon editor (each box made exactly W x H), any other the active
// document (boxes of (W + 14) x (H + 14), a 7-pixel frame black in the picture and white in the
// mask). False when the opener is not there (nothing written).
bool HandOver(ui::PictureBox &inText, ui::PictureBox &inMask, int16_t inMode);
// HandOver, and when no opener took the text the message that says so (title "Quillora").
bool HandOverOrSay(ui::PictureBox &inText, ui::PictureBox &inMask, int16_t inMode);

// The picture of a style button: B, I or U (index 0, 1, 2) in black on the face colour.
gdi::PicturePtr StyleButtonPicture(int16_t inIndex);
// The colour dialog of gDialog owned by the window, fully opened, starting from black: the chosen
// colour, or a negative value when it was cancelled.
int32_t AskColor(ui::Form &inOwner);

// A modal text window whose close box counts as Cancel (gCancelFlag -1).
class TextWindow : public ui::Form {
public:
    using ui::Form::Form;
    void Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) override;
};

} // namespace textwin

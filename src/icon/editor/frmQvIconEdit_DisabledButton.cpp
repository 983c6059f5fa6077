// The image for a disabled button: every opaque pixel darker than the cut-off becomes mid-grey
// with a white copy one pixel right and down, everything else transparent; previewed at 1:1 as the
// cut-off changes and written into the colour plane and the mask on Proceed.
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"

#include <vector>

namespace {

// Lays out the panel, redraws the preview when a cut-off is chosen and puts the last preview into
// the icon. The preview reads picImage and picMask but draws only into the temporary boxes and the
// sample, so the icon stays as it was until then. ApplyDisabledButton computes nothing itself, so
// a preview must have run before it.
constexpr uint32_t kMidGrey = 0x808080, kWhite = 0xFFFFFF;

} // namespace

void frmQvIconEdit::buildDisabledButtonPanel() {
    lblDisabledBtnCutoff.setCaption(QStringLiteral("Cut off at"));
    lblDisabledBtnCutoff.Move(10 * 15, 26 * 15, 70 * 15, 16 * 15);
    cboDisabledBtnCutoff.Move(85 * 15, 22 * 15, 70 * 15, 22 * 15);
    lblImageForDisabledBtn.setBackStyle(1);
    lblImageForDisabledBtn.setBackColor(0xE0E0E0);
    lblImageForDisabledBtn.Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    picImageForDisabledBtn.setScaleMode(ui::vbPixels);
    picImageForDisabledBtn.setAutoRedraw(true);
    picImageForDisabledBtn.setBorderStyle(0);
    picImageForDisabledBtn.setBackColor(kGrey);
    picImageForDisabledBtn.ZOrder(0);
    cboDisabledBtnCutoff.Click.connect([this] { cboDisabledBtnCutoff_Click(); });
}

void frmQvIconEdit::cboDisabledBtnCutoff_Click() {
    if (PanelBusy || ShownPanel() != 15)
        return;
    PreviewDisabledButton();
}

void frmQvIconEdit::PreviewDisabledButton() {
    PrepareSamplePicture(picImageForDisabledBtn, lblImageForDisabledBtn);
    const int w = num::CLng(PicIcon.ScaleWidth()), h = num::CLng(PicIcon.ScaleHeight());
    MatchPictureBoxSize(picImage, picTemp);
    picTemp.Line(0, 0, w - 1, h - 1, int32_t(kWhite), ui::Canvas::LineKind::BoxFill);
    // Black in the colour plane with white in the mask is a transparent pixel; the passes below
    // make opaque only what they touch.
    picImageTemp.Line(0, 0, w - 1, h - 1, 0, ui::Canvas::LineKind::BoxFill);
    picMaskTemp.Line(0, 0, w - 1, h - 1, int32_t(kWhite), ui::Canvas::LineKind::BoxFill);
    // Text that is not a number gives 0, and as no luma is below 0, nothing is marked then.
    const int cutoff = cboDisabledBtnCutoff.Text().toInt();
    // Pass 1: the opaque pixels darker than the cut-off (the luma unrounded, in this order).
    std::vector<uint8_t> marked(size_t(w) * size_t(h), 0);
    const gdi::HDC img = picImage.hDC(), msk = picMask.hDC(), tmp = picTemp.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if ((gdi::GetPixel(msk, x, y) & 0xFFFFFF) != 0)
                continue;
            const int32_t c = int32_t(gdi::GetPixel(img, x, y) & 0xFFFFFF);
            // White is skipped by its colour, because its unrounded luma could fall a hair below a
            // cut-off of 255.
            if (c == int32_t(kWhite))
                continue;
            int32_t r, g, b;
            SplitRGB(c, r, g, b);
            // Pure red gives 0.299 * 255 = 76.245 and is marked at 135; pure green gives 149.685
            // and is marked at 195 but not at 135.
            const double luma = (0.299 * r + 0.587 * g) + 0.114 * b;
            if (luma < cutoff) {
                marked[size_t(y) * size_t(w) + size_t(x)] = 1;
                gdi::SetPixelV(tmp, x, y, kMidGrey);
            }
        }
    auto isMarked = [&](int x, int y) { return marked[size_t(y) * size_t(w) + size_t(x)] != 0; };
    const gdi::HDC ti = picImageTemp.hDC(), tm = picMaskTemp.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isMarked(x, y))
                gdi::SetPixelV(tm, x, y, 0);
    // A marked pixel in the last column or row gets no copy, as it would fall outside the icon.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isMarked(x, y) && x + 1 < w && y + 1 < h) {
                gdi::SetPixelV(ti, x + 1, y + 1, kWhite);
                gdi::SetPixelV(tm, x + 1, y + 1, 0);
            }
    // Grey goes on last, so it wins where a copy landed on a marked pixel: with (5, 5) and (6, 6)
    // both marked, (6, 6) turns white above and grey here.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (isMarked(x, y))
                gdi::SetPixelV(ti, x, y, kMidGrey);
    picTemp.setPicture(picTemp.Image());
    picImageTemp.setPicture(picImageTemp.Image());
    picMaskTemp.setPicture(picMaskTemp.Image());
    DrawIconOnSample(picImageForDisabledBtn);
}

// Both planes are replaced before the icon is composed and the undo snapshot taken, so that state
// holds the finished result.
void frmQvIconEdit::ApplyDisabledButton() {
    CopyPictureBoxImage(picImageTemp, picImage);
    CopyPictureBoxImage(picMaskTemp, picMask);
    Containers[size_t(CurrentContainer)].Changed = true;
    ComposeIcon();
    MagnifyIcon();
    SaveUndoSnapshot();
    ShowPanel(0);
    ChoosePaletteForIcon();
}

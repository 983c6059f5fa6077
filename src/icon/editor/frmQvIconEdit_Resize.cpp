// The Resize panel and its engine: a square icon of a standard size resampled to another standard
// size, bilinearly with the transparent colour kept out of opaque pixels, or through GDI+ with
// nearest-neighbour sampling; the resize starts a new undo history.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "core/clsDIB.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <stdexcept>
#include <vector>

namespace {

int clientW(ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int clientH(ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// The result is row by row, pixel (x, y) at y * w + x, with red in the low byte, then green, then
// blue. Both sizes are converted to size_t, so neither may be negative; a zero size gives an empty
// vector.
std::vector<uint32_t> pixels(ui::PictureBox &b, int w, int h) {
    std::vector<uint32_t> px(size_t(w) * size_t(h));
    const gdi::HDC dc = b.hDC();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            px[size_t(y) * size_t(w) + size_t(x)] = gdi::GetPixel(dc, x, y) & 0xFFFFFF;
    return px;
}

// The index is that of the size list in cboResizeIcon. Any index outside 0 to 5 means 128, so 2
// gives 32, while 6 and also -1 give 128.
int targetSizeOf(int32_t listIndex) {
    static const int sizes[6] = {16, 24, 32, 48, 64, 96};
    return listIndex >= 0 && listIndex <= 5 ? sizes[listIndex] : 128;
}

// A product sum taken to the nearest integer, halves to even.
int nearestEven(double v) {
    // nearbyint follows the current floating-point rounding mode, and the default one gives 2.5 ->
    // 2 and 3.5 -> 4.
    return int(std::nearbyint(v));
}

// Copies a picture box's w x h pixels into a 32-bit bitmap of that size on the given background.
bool planeToDIB(ui::PictureBox &inBox, int w, int h, int32_t inBack, clsDIB &outDIB) {
    if (!outDIB.CreateBlankDIB(w, h, 32, inBack))
        return false;
    outDIB.PaintFromPicToDIB(&inBox, outDIB, 0, 0, w, h, 0, 0);
    return true;
}

// Nearest-neighbour resample of a plane through GDI+ into a picture box already sized a x b.
bool resampleThroughGdiplus(ui::PictureBox &inSource, int w, int h, int32_t inDIBBack, int32_t inResampleBack,
                            ui::PictureBox &outTarget, int a, int b) {
    // The bitmap is resampled in place: it starts at w x h and must come back as a x b. Painting
    // is the last step, so every failure returns before outTarget is touched.
    clsDIB dib;
    if (!planeToDIB(inSource, w, h, inDIBBack, dib))
        return false;
    if (!GdipResampleDIB(dib, a, b, false, inResampleBack))
        return false;
    if (dib.DIBWidth() != a || dib.DIBHeight() != b)
        return false;
    dib.PaintFromDIBToPic(dib, &outTarget, 0, 0, a, b, 0, 0);
    return true;
}

} // namespace

void frmQvIconEdit::buildResizePanel() {
    ui::Frame &f = panelFrame(18);
    // Label 0 is the area in which cboResizeIcon_Click centres the preview, so moving it moves the
    // preview too.
    ui::Label &box = lblResizeIcon.Add(0, f);
    box.Move(45 * 15, 110 * 15, 134 * 15, 134 * 15);
    ui::Label &to = lblResizeIcon.Add(1, f);
    to.setCaption(QStringLiteral("Modify to"));
    to.Move(10 * 15, 22 * 15, 120 * 15, 16 * 15);
    ui::Label &remark = lblResizeIcon.Add(2, f);
    remark.setCaption(QStringLiteral("(Remarks:  Undo will not be available)"));
    remark.Move(10 * 15, 260 * 15, 205 * 15, 30 * 15);
    picResizeIcon.setScaleMode(ui::vbPixels);
    picResizeIcon.setAutoRedraw(true);
    picResizeIcon.setBorderStyle(0);
    picResizeIcon.setBackColor(kGrey);
    picResizeIcon.ZOrder(0);
    cboResizeIcon.Click.connect([this] { cboResizeIcon_Click(); });
}

// ---- the engine -----------------------------------------------------------------------------------

void frmQvIconEdit::ResizeImageEngine(ui::PictureBox &source, ui::PictureBox &mask, ui::PictureBox &target,
                                      int32_t transparentColor) {
    // Each target pixel blends the four source pixels around its place in the source. The source
    // and mask are read completely before the first target pixel is written. An empty source or
    // target leaves the target as it was.
    const int ws = clientW(source), hs = clientH(source);
    const int wt = clientW(target), ht = clientH(target);
    if (ws <= 0 || hs <= 0 || wt <= 0 || ht <= 0)
        return;
    const std::vector<uint32_t> src = pixels(source, ws, hs);
    // The mask is read only as far as it overlaps the source, so the index into msk stays valid
    // for a mask of any size.
    const int mw = std::min(ws, clientW(mask)), mh = std::min(hs, clientH(mask));
    const std::vector<uint32_t> msk = pixels(mask, mw, mh);
    auto transparentAt = [&](int x, int y) {
        // A mask smaller than the plane counts as transparent beyond its edge.
        return x >= mw || y >= mh || msk[size_t(y) * size_t(mw) + size_t(x)] == 0xFFFFFF;
    };
    // The replacement colour is split into red, green and blue in the same order as the pixels;
    // 0xFFFFFF gives 255 three times.
    const float trans[3] = {float(transparentColor & 0xFF), float((transparentColor & 0xFF00) / 256),
                            float((transparentColor & 0xFF0000) / 65536)};
    // The step is (source - 1) / target, so sampling starts on the first source pixel and stays
    // short of the last. For 32 to 16 it is 31 / 16 = 1.9375, and target column 15 falls at
    // 29.0625: columns 29 and 30, with weights 0.9375 and 0.0625.
    const float kx = float(ws - 1) / float(wt), ky = float(hs - 1) / float(ht);
    std::vector<uint32_t> out(size_t(wt) * size_t(ht));
    for (int i = 0; i < ht; ++i) {
        const float fy = ky * float(i);
        const int y0 = int(std::floor(fy));
        const float dy = fy - float(y0);
        // The offset to the next row is 0 when there is none, as in a source one pixel high, where
        // ky is 0. The column offset ox works the same way.
        const int oy = y0 + 1 <= hs - 1 ? 1 : 0;
        for (int j = 0; j < wt; ++j) {
            const float fx = kx * float(j);
            const int x0 = int(std::floor(fx));
            const float dx = fx - float(x0);
            const int ox = x0 + 1 <= ws - 1 ? 1 : 0;
            float p00[3], p10[3], p01[3], p11[3];
            // Reads one neighbour, or takes the fallback colour where the mask is transparent. An
            // opaque red pixel with three transparent neighbours therefore stays pure red and gets
            // no fringe.
            auto take = [&](int x, int y, float *p, const float *fallback) {
                if (transparentAt(x, y)) {
                    for (int k = 0; k < 3; ++k)
                        p[k] = fallback[k];
                    return;
                }
                const uint32_t c = src[size_t(y) * size_t(ws) + size_t(x)];
                p[0] = float(c & 0xFF);
                p[1] = float((c >> 8) & 0xFF);
                p[2] = float((c >> 16) & 0xFF);
            };
            // The top left pixel must be taken first because it is the fallback for the other
            // three. Only when it is transparent itself does transparentColor enter the blend.
            take(x0, y0, p00, trans);
            take(x0 + ox, y0, p10, p00);
            take(x0, y0 + oy, p01, p00);
            // Without both a next column and a next row there is no diagonal neighbour, and p11
            // repeats p00.
            if (ox == 1 && oy == 1)
                take(x0 + 1, y0 + 1, p11, p00);
            else
                take(x0, y0, p11, p00);
            const float ry = 1.0f - dy, rx = 1.0f - dx;
            uint32_t v = 0;
            for (int k = 0; k < 3; ++k) {
                // The blend runs down each column first and then across, rounding at each stage.
                // With columns 10, 11 and 12, 13 and both weights 0.5, the columns give 10 and 12
                // and the result is 11; rounding only once would turn 11.5 into 12. Merging the
                // stages would change pixels.
                const int left = nearestEven(double(ry) * double(p00[k]) + double(dy) * double(p01[k]));
                const int right = nearestEven(double(ry) * double(p10[k]) + double(dy) * double(p11[k]));
                int c = nearestEven(double(rx) * double(left) + double(dx) * double(right));
                c = std::clamp(c, 0, 255);
                v |= uint32_t(c) << (8 * k);
            }
            out[size_t(i) * size_t(wt) + size_t(j)] = v;
        }
    }
    const gdi::HDC dc = target.hDC();
    for (int i = 0; i < ht; ++i)
        for (int j = 0; j < wt; ++j)
            gdi::SetPixelV(dc, j, i, out[size_t(i) * size_t(wt) + size_t(j)]);
    target.setPicture(target.Image());
}

// ---- the panel ------------------------------------------------------------------------------------

void frmQvIconEdit::OpenResizePanel() {
    // The source must be square and 32, 48, 64, 96 or 128 wide. 16 and 24 can be chosen as targets
    // but are refused as sources.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    const int w = r.IconWidth;
    if ((w != 32 && w != 48 && w != 64 && w != 96 && w != 128) || w != r.IconHeight) {
        ui::MsgBox(QStringLiteral("Size not of 32x32, 48x48, 64x64, 96x96 or 128x128"), ui::vbOKOnly, kTitle);
        return;
    }
    // A resize clears the undo history, so pending changes are asked about before the panel opens.
    // The answers 0 and 1 stop here; any other goes on.
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        if (a == 0 || a == 1)
            return;
    }
    // The panel must be shown before the preview is drawn, since cboResizeIcon_Click returns at
    // once unless panel 18 is the shown one.
    ShowPanel(18);
    cboResizeIcon_Click();
}

// Redraws the preview at the chosen size. It scales the container's panel picture with StretchBlt
// and uses neither ResizeImageEngine nor GDI+, so the preview can differ in detail from the
// committed result.
void frmQvIconEdit::cboResizeIcon_Click() {
    if (PanelBusy || ShownPanel() != 18)
        return;
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const int t = targetSizeOf(cboResizeIcon.ListIndex());
    const int w = r.IconWidth, h = r.IconHeight;
    picResizeIcon.setPicture(nullptr);
    picResizeIcon.setWidth(double(t) * SampleScaleX);
    picResizeIcon.setHeight(double(t) * SampleScaleY);
    picResizeIcon.setScaleMode(ui::vbPixels);
    ui::Label &box = lblResizeIcon(0);
    picResizeIcon.Move(std::nearbyint(box.Left() + (box.Width() - picResizeIcon.Width()) / 2),
                       std::nearbyint(box.Top() + (box.Height() - picResizeIcon.Height()) / 2));
    const gdi::HDC dc = picResizeIcon.hDC();
    // HALFTONE averages source pixels when shrinking. The former mode is put back after the copy;
    // 0 means the call failed, so there is nothing to restore.
    const int before = gdi::SetStretchBltMode(dc, gdi::HALFTONE);
    gdi::StretchBlt(dc, 0, 0, t, t, picPanelIcon(CurrentContainer).hDC(), 0, 0, w, h, gdi::SRCCOPY);
    if (before != 0 && before != gdi::HALFTONE)
        gdi::SetStretchBltMode(dc, before);
    picResizeIcon.setPicture(picResizeIcon.Image());
    // The icon's present size cannot be committed: for a 32 x 32 icon, list index 2 disables the
    // button.
    cmdProceed(18).setEnabled(w != t);
}

// Leaves the resized planes in picImageTemp and picMaskTemp and only reads the editing planes, so
// a false result leaves the icon unchanged. It also overwrites picMaskRegion with the mask at its
// old size, which CommitResize needs later for the alpha plane.
bool frmQvIconEdit::ResizePlanesToTemp(int32_t w, int32_t h, int32_t a, int32_t b) {
    try {
        if (w <= 0 || h <= 0 || a <= 0 || b <= 0)
            return false;
        SizePictureBoxClient(picMaskTemp, a, b);
        SizePictureBoxClient(picImageTemp, a, b);
        SizePictureBoxClient(picMaskRegion, w, h);
        // The sizes are read back because the pixel loops and copies below rely on boxes of
        // exactly these dimensions.
        if (clientW(picMaskTemp) != a || clientH(picMaskTemp) != b || clientW(picImageTemp) != a ||
            clientH(picImageTemp) != b || clientW(picMaskRegion) != w || clientH(picMaskRegion) != h)
            return false;
        gdi::BitBlt(picMaskRegion.hDC(), 0, 0, w, h, picMask.hDC(), 0, 0, gdi::SRCCOPY);
        picMaskRegion.setPicture(picMaskRegion.Image());
        if (ckbResizeIconUseGFIplus.Value() == 1) {
            if (!resampleThroughGdiplus(picMask, w, h, 0xFFFFFF, 0xFFFFFF, picMaskTemp, a, b))
                return false;
            if (!resampleThroughGdiplus(picImage, w, h, 0xFFFFFF, 0, picImageTemp, a, b))
                return false;
        } else {
            picMaskTemp.setPicture(nullptr);
            if (!gdi::StretchBlt(picMaskTemp.hDC(), 0, 0, a, b, picMask.hDC(), 0, 0, w, h, gdi::SRCCOPY))
                return false;
            // Transparent pixels enter as white here; the loop below turns them black wherever the
            // new mask is white.
            ResizeImageEngine(picImage, picMaskRegion, picImageTemp, 0xFFFFFF);
        }
        // A transparent pixel is black in the image and white in the mask. Any other colour under
        // a white mask would show up when an icon is drawn by AND and XOR.
        const gdi::HDC img = picImageTemp.hDC(), msk = picMaskTemp.hDC();
        for (int y = 0; y < b; ++y)
            for (int x = 0; x < a; ++x)
                if ((gdi::GetPixel(msk, x, y) & 0xFFFFFF) == 0xFFFFFF)
                    gdi::SetPixelV(img, x, y, 0);
        picImageTemp.setPicture(picImageTemp.Image());
        picMaskTemp.setPicture(picMaskTemp.Image());
        return true;
    } catch (const std::exception &) {
        // An exception, such as a failed allocation, becomes an ordinary false, so the caller has
        // one failure path before the icon is changed.
        return false;
    }
}

// Works in two stages. The planes are first resampled into the temporary boxes, where a failure
// needs no undoing; then the icon is replaced inside the try block, where an exception restores
// everything saved beforehand.
void frmQvIconEdit::CommitResize() {
    const bool useGdiplus = ckbResizeIconUseGFIplus.Value() == 1;
    const int w = clientW(picImage), h = clientH(picImage);
    const int n = targetSizeOf(cboResizeIcon.ListIndex());
    if (!ResizePlanesToTemp(w, h, n, n)) {
        ui::MsgBox(QStringLiteral("Failed to complete the size modification process."), ui::vbOKOnly, kTitle);
        return;
    }
    // What a failure from here on puts back: the planes, the record, the alpha and the history.
    const size_t c = size_t(CurrentContainer);
    // r refers to the live record, so the assignments below change the container directly;
    // formerRecord is the copy that the catch block writes back.
    IconContainer &r = Containers[c];
    const IconContainer formerRecord = r;
    const gdi::PicturePtr formerImage = picImage.Image(), formerMask = picMask.Image(),
                          formerAlpha = picAlpha.Image();
    // The alpha box keeps its own size for the way back, as it need not match the icon's w x h.
    const int formerAlphaW = clientW(picAlpha), formerAlphaH = clientH(picAlpha);
    const Array2D<uint8_t> formerStored = StoredAlpha[c], formerWorking = WorkingAlpha[c];
    const Array2D<uint8_t> formerGlobal = gAlphaPlane;
    const std::vector<gdi::PicturePtr> formerUndo = UndoList, formerRedo = RedoList;
    ui::Screen::setMousePointer(ui::vbHourglass);
    try {
        // The editing planes get their new size before the temporary planes are copied into them.
        ResetContainerPictures(n, n);
        SetEditingSize(n, n);
        CopyPictureBoxImage(picImageTemp, picImage);
        CopyPictureBoxImage(picMaskTemp, picMask);
        picImageTemp.setPicture(nullptr);
        picMaskTemp.setPicture(nullptr);
        ComposeIcon();
        // A hook for tests: an exception thrown here comes when the planes are already replaced
        // but the record is not, which exercises the restore below.
        if (ResizeFaultForTest)
            ResizeFaultForTest();
        // Must be read before HasAlpha is reassigned below. An icon with live alpha stays at 32
        // bits with colour count -1; otherwise the colours are counted in the resized image, as
        // blending can add new ones.
        const bool hadAlpha = r.HasAlpha && !r.AlphaReplaced;
        const int32_t colours = hadAlpha ? -1 : ICO.GetColorBitCount_Image(picImage);
        r.IconWidth = int16_t(n);
        r.IconHeight = int16_t(n);
        r.ColorCount = r.HeaderColorCount = colours;
        r.BPP = r.HeaderBPP = hadAlpha ? int16_t(32) : ColorCountToBPP(colours);
        r.HasAlpha = r.BPP == 32;
        // The text names the size before the change: going from 32 to 48 records 32x32.
        r.Source = QStringLiteral("Modified size %1x%2").arg(w).arg(h);
        r.FileSpec = QStringLiteral("(Orig size modified)");
        r.MultiItem = false;
        r.MultiItemIndex = 0;
        r.IsCursor = false;
        r.HotspotX = r.HotspotY = 0;
        r.Changed = true;
        if (r.HasAlpha) {
            // picImageSnap serves as scratch space, because picAlpha is the source of the
            // resampling and cannot be resized until it is done.
            picImageSnap.setPicture(nullptr);
            SizePictureBoxClient(picImageSnap, n, n);
            if (useGdiplus) {
                if (!resampleThroughGdiplus(picAlpha, w, h, 0, 0, picImageSnap, n, n))
                    throw std::runtime_error("The alpha plane could not be resampled.");
            } else {
                // picMaskRegion still holds the mask at the old size, matching the old alpha
                // plane; picMask already has the new size. Transparent neighbours fall back to the
                // nearest opaque sample, or to 0 when the top left one is transparent.
                ResizeImageEngine(picAlpha, picMaskRegion, picImageSnap, 0);
            }
            picAlpha.setPicture(nullptr);
            SizePictureBoxClient(picAlpha, n, n);
            gdi::BitBlt(picAlpha.hDC(), 0, 0, n, n, picImageSnap.hDC(), 0, 0, gdi::SRCCOPY);
            picAlpha.setPicture(picAlpha.Image());
            // Transparent pixels carry 255 in the alpha plane, whatever the resampling left there;
            // the mask alone marks them as transparent.
            const gdi::HDC adc = picAlpha.hDC(), mdc = picMask.hDC();
            for (int y = 0; y < n; ++y)
                for (int x = 0; x < n; ++x)
                    if ((gdi::GetPixel(mdc, x, y) & 0xFFFFFF) == 0xFFFFFF)
                        gdi::SetPixelV(adc, x, y, 0xFFFFFF);
            picAlpha.setPicture(picAlpha.Image());
            GrayscalePictureBox(picAlpha);
            picAlpha.setPicture(picAlpha.Image());
            // The bounds are inclusive and the index is column first. After the conversion to grey
            // the low byte of a pixel is its alpha value.
            gAlphaPlane.redim(0, n - 1, 0, n - 1);
            for (int x = 0; x < n; ++x)
                for (int y = 0; y < n; ++y)
                    gAlphaPlane(x, y) = uint8_t(gdi::GetPixel(adc, x, y) & 0xFF);
            picImageSnap.setPicture(nullptr);
            // gAlphaPlane must be filled before this, since it is what goes to the container. A
            // failure throws so that the catch block restores the former icon.
            if (InitAlphaArrays())
                CopyGlobalAlphaToContainer();
            else
                throw std::runtime_error("The alpha arrays could not be made.");
        }
        SetEditingContainer();
        // The old history is dropped and one snapshot of the resized icon becomes its new start,
        // so Undo cannot go back across the resize.
        ClearUndoHistory();
        SaveUndoSnapshot();
    } catch (const std::exception &e) {
        // Back to the former icon, whole: planes, container pictures, record, alpha and history.
        r = formerRecord;
        // The boxes return to the old size before the saved pictures go back into them.
        ResetContainerPictures(w, h);
        SetEditingSize(w, h);
        picImage.setPicture(formerImage);
        picMask.setPicture(formerMask);
        picImage.setPicture(picImage.Image());
        picMask.setPicture(picMask.Image());
        SizePictureBoxClient(picAlpha, formerAlphaW, formerAlphaH);
        picAlpha.setPicture(formerAlpha);
        StoredAlpha[c] = formerStored;
        WorkingAlpha[c] = formerWorking;
        gAlphaPlane = formerGlobal;
        ComposeIcon();
        // The container's own pictures were reset above, so they are filled again from the
        // restored planes before the container is set up for editing.
        StoreEditingToContainer();
        SetEditingContainer();
        // The history goes back after the editing calls and before the toolbar is updated.
        UndoList = formerUndo;
        RedoList = formerRedo;
        UpdateToolbarState();
        picImageTemp.setPicture(nullptr);
        picMaskTemp.setPicture(nullptr);
        picImageSnap.setPicture(nullptr);
        // The pointer is reset before the message opens, so the user does not answer it under an
        // hourglass.
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to complete the size modification process.") +
                       QStringLiteral("\r\n\r\n") + QString::fromLocal8Bit(e.what()),
                   ui::vbOKOnly, kTitle);
        // The panel stays open after a failure, so another size or method can be tried; only
        // success closes it.
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    ShowPanel(0);
    ChoosePaletteForIcon();
}

// The icon editor's document model: the containers, their pictures, the editing planes and the
// composite, and the alpha arrays with every copy between them and gAlphaPlane.
#include "core/ProgramText.h"
#include "icon/editor/frmQvIconEdit.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

// The upper bounds of an array that holds more than its one "emptied" element.
bool sizedAs(const Array2D<uint8_t> &a, int32_t w, int32_t h) {
    // The array must start at 0 and end at w - 1 and h - 1: for a 32 x 32 icon both upper bounds
    // are 31. An emptied array, with bounds 0 to 0, therefore fails for every valid icon size.
    return a.dimensioned() && a.lbound(1) == 0 && a.lbound(2) == 0 && a.ubound(1) == w - 1 &&
           a.ubound(2) == h - 1;
}

} // namespace

// ---- containers -------------------------------------------------------------------------------------

void frmQvIconEdit::ClearContainer() {
    // Empties the current slot: its four panel pictures, caption, record and alpha arrays. The
    // editing planes are not touched; ResetToEmptyContainer deals with those.
    const size_t c = size_t(CurrentContainer);
    for (ui::PictureBox *b : {&picPanelShow(CurrentContainer), &picPanelIcon(CurrentContainer),
                              &picPanelImage(CurrentContainer), &picPanelMask(CurrentContainer)})
        b->setPicture(nullptr);
    lblPanelIcon(CurrentContainer).setCaption(QString());
    // The slot's place in the panel belongs to the slot and not to the icon, so it is carried over
    // the reset of the record.
    const int16_t pos = Containers[c].Position;
    Containers[c] = IconContainer{};
    Containers[c].Position = pos;
    // A new number for the slot, so that one remembered for the icon just removed no longer
    // matches.
    ++iconSerial_[c];
    // Comes after the record is reset, because the sizes of the arrays are decided from it.
    InitAlphaArrays();
}

void frmQvIconEdit::ResetToEmptyContainer() {
    ShowToolsFrame(false);
    ClearContainer();
    // No icon stands in the editing area any more.
    for (IconContainer &r : Containers)
        r.InEditingArea = false;
    // The record, the editing planes and the slot's pictures must agree on the size, so all three
    // are set to 32 x 32 here.
    Containers[size_t(CurrentContainer)].IconWidth = 32;
    Containers[size_t(CurrentContainer)].IconHeight = 32;
    SetEditingSize(32, 32);
    ResetContainerPictures(32, 32);
    ShowEmptyCanvas();
    DeselectAllTools();
    ClearStatusPanels();
}

// Blanks the editing planes and gives them the new size. Planes that already have it are not
// resized, which saves centring them and drawing the grid again. The yield at the end can run
// other events before the caller continues.
void frmQvIconEdit::SetEditingSize(int32_t w, int32_t h) {
    for (ui::PictureBox *b : {&picImage, &picMask, &PicIcon})
        b->setPicture(nullptr);
    ComputeZoomFactor();
    bool resized = false;
    for (ui::PictureBox *b : {&PicIcon, &picImage, &picMask})
        if (clientW(*b) != w || clientH(*b) != h) {
            SizePictureBoxClient(*b, w, h);
            resized = true;
        }
    if (resized) {
        CentreEditingPlanes();
    } else if (clientW(picUndo) != 3 * w || clientH(picUndo) != h) {
        // picUndo is three icons wide and one high, so 96 x 32 for a 32 x 32 icon.
        SizePictureBoxClient(picUndo, 3 * w, h);
        resized = true;
    }
    if (resized)
        BuildGridPicture();
    ui::DoEvents();
}

void frmQvIconEdit::ResetContainerPictures(int32_t w, int32_t h) {
    const int16_t c = CurrentContainer;
    for (ui::PictureBox *b : {&picPanelShow(c), &picPanelIcon(c), &picPanelImage(c), &picPanelMask(c)})
        b->setPicture(nullptr);
    for (ui::PictureBox *b : {&picPanelIcon(c), &picPanelImage(c), &picPanelMask(c)})
        SizePictureBoxClient(*b, w, h);
    // The thumbnail keeps the icon's own size up to 48 x 48 and is scaled down only when a side is
    // longer: 32 x 32 stays as it is, 64 x 64 has to be fitted into the box.
    int32_t tw = w, th = h;
    if (w > 48 || h > 48)
        FitSizeInBox(w, h, 48, 48, tw, th);
    SizePictureBoxClient(picPanelShow(c), tw, th);
    StretchbltPic(picPanelIcon(c), picPanelShow(c), true);
    picPanelShow(c).setPicture(picPanelShow(c).Image());
    ui::PictureBox &frame = picPanelShowContainer(c);
    // Centres the thumbnail in its frame; this needs its final size, so it comes after the sizing
    // above.
    picPanelShow(c).Move((frame.Width() - picPanelShow(c).Width()) / 2,
                         (frame.Height() - picPanelShow(c).Height()) / 2);
}

// Builds the visible icon from mask and image in the classic two steps, AND with the mask and then
// XOR with the image. What has been drawn on both planes is first made their Picture, so that it
// lasts.
void frmQvIconEdit::ComposeIcon() {
    picMask.setPicture(picMask.Image());
    picImage.setPicture(picImage.Image());
    // The blend starts from the plain background, not from the previous composite.
    PicIcon.setPicture(nullptr);
    const int w = clientW(PicIcon), h = clientH(PicIcon);
    // A white mask pixel keeps the background and a black one clears it to 0. The XOR then puts
    // the image colour on the cleared pixels: mask 0 with image 0x0000FF gives red. Where the mask
    // is white the image has to be black, or the background would be partly inverted.
    gdi::BitBlt(PicIcon.hDC(), 0, 0, w, h, picMask.hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(PicIcon.hDC(), 0, 0, w, h, picImage.hDC(), 0, 0, gdi::SRCINVERT);
    PicIcon.setPicture(PicIcon.Image());
}

// Copies the editing planes into the current slot and rebuilds its icon and thumbnail. The slot's
// pictures must already have the icon's size, since w and h are read from picPanelIcon and that
// box is not resized here.
void frmQvIconEdit::StoreEditingToContainer() {
    if (ShownPanel() == 1)
        return;
    const int16_t c = CurrentContainer;
    const int w = clientW(picPanelIcon(c)), h = clientH(picPanelIcon(c));
    CopyPictureBoxImage(picImage, picPanelImage(c));
    CopyPictureBoxImage(picMask, picPanelMask(c));
    ui::PictureBox &icon = picPanelIcon(c);
    icon.setPicture(nullptr);
    gdi::BitBlt(icon.hDC(), 0, 0, w, h, picPanelMask(c).hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(icon.hDC(), 0, 0, w, h, picPanelImage(c).hDC(), 0, 0, gdi::SRCINVERT);
    // Only an icon whose stored alpha has exactly the size of the picture gets the alpha preview;
    // the others keep the plain mask and image composite.
    if (Containers[size_t(c)].HasAlpha && sizedAs(StoredAlpha[size_t(c)], w, h)) {
        // Refused right after a load (not yet in the editing area): gAlphaPlane then still holds
        // what the loader left there.
        CopyWorkingAlphaToGlobal();
        // The preview call is given no alpha array, which is why the working values are put into
        // gAlphaPlane beforehand.
        PictureBoxIconPicture out(icon);
        DrawAlphaPreviewOnColor(picMask, picImage, out, kGrey);
    }
    // Must come before the thumbnail is made, which is stretched from this finished picture.
    icon.setPicture(icon.Image());
    int32_t tw = w, th = h;
    if (w > 48 || h > 48)
        FitSizeInBox(w, h, 48, 48, tw, th);
    SizePictureBoxClient(picPanelShow(c), tw, th);
    StretchbltPic(icon, picPanelShow(c), true);
    picPanelShow(c).setPicture(picPanelShow(c).Image());
    lblPanelIcon(c).setCaption(QString::number(w) + QStringLiteral("x") + QString::number(h));
}

// Rebuilds the slot's icon and thumbnail from its own image and mask, without reading the editing
// planes. The size comes from picPanelImage. Unlike StoreEditingToContainer it does not refresh
// gAlphaPlane, so for an alpha icon the caller must have the right values there already.
void frmQvIconEdit::RebuildContainerIcon() {
    const int16_t c = CurrentContainer;
    const int w = clientW(picPanelImage(c)), h = clientH(picPanelImage(c));
    ui::PictureBox &icon = picPanelIcon(c);
    SizePictureBoxClient(icon, w, h);
    gdi::BitBlt(icon.hDC(), 0, 0, w, h, picPanelMask(c).hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(icon.hDC(), 0, 0, w, h, picPanelImage(c).hDC(), 0, 0, gdi::SRCINVERT);
    if (Containers[size_t(c)].HasAlpha && StoredAlpha[size_t(c)].dimensioned()) {
        PictureBoxIconPicture out(icon);
        DrawAlphaPreviewOnColor(picPanelMask(c), picPanelImage(c), out, kGrey);
    }
    icon.setPicture(icon.Image());
    int32_t tw = w, th = h;
    if (w > 48 || h > 48)
        FitSizeInBox(w, h, 48, 48, tw, th);
    SizePictureBoxClient(picPanelShow(c), tw, th);
    StretchbltPic(icon, picPanelShow(c), true);
    picPanelShow(c).setPicture(picPanelShow(c).Image());
}

// Marks the current container as the one being edited and clears the mark on the rest, so at most
// one carries it. CurrentIconIsModified and CopyWorkingAlphaToGlobal refuse a container without
// this mark.
void frmQvIconEdit::SetEditingContainer() {
    for (int i = 0; i < kContainers; ++i)
        Containers[size_t(i)].InEditingArea = (i == CurrentContainer);
    UpdateStatusBar();
    UpdateCanvasScrollBars();
    MagnifyIcon();
}

// Centres the planes in picMaskBase. A 32 pixel plane in a 200 pixel base goes to (200 - 32) / 2 =
// 84; a plane as large as the base or larger stays at 0.
void frmQvIconEdit::CentreEditingPlanes() {
    int32_t left = 0, top = 0;
    const int32_t mw = clientW(picMask), bw = clientW(picMaskBase);
    const int32_t mh = clientH(picMask), bh = clientH(picMaskBase);
    if (mw < bw)
        left = std::max(0, (bw - mw) / 2);
    if (mh < bh)
        top = std::max(0, (bh - mh) / 2);
    picMask.Move(left, top);
    // PicIcon gets the same place as the mask, so that equal coordinates in both mean the same
    // pixel.
    PicIcon.Move(left, top);
}

bool frmQvIconEdit::IsIconSizeInvalid(int32_t w, int32_t h) {
    // Each side may be 8 to 128, both ends included, and the sides need not be equal: 8 x 128 is
    // accepted, 7 x 32 and 32 x 129 are not.
    return !(w >= 8 && w <= 128 && h >= 8 && h <= 128);
}

bool frmQvIconEdit::ClipboardHasNoPicture() {
    return !ClipboardHasPicture();
}

bool frmQvIconEdit::PictureIsLarger(ui::PictureBox &a, ui::PictureBox &b) {
    // One longer side is enough: 48 x 16 counts as larger than 32 x 32.
    return a.Width() > b.Width() || a.Height() > b.Height();
}

bool frmQvIconEdit::CurrentIconIsModified() {
    if (ShownPanel() == 1)
        return false;
    // Asked before the icon is left or replaced: a stroke still held is part of it.
    FinishStrokeInFlight();
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    // Read after the stroke is finished, because finishing it can still alter the record. An icon
    // outside the editing area counts as unmodified whatever its flags say.
    return r.InEditingArea && (r.Changed || r.Unsaved);
}

// Returns 0 for Cancel, 1 when the save was cancelled or wrote nothing, 2 when the file was
// written and 3 when the user chose No. Callers compare with 2: anything below it means the icon
// must stay.
int16_t frmQvIconEdit::AskSaveCurrentIcon(const QString &inDetail) {
    SaveCancelled = false;
    const QString text = inDetail.isEmpty() ? QStringLiteral("Save current icon to file?")
                                            : QStringLiteral("Save current icon to file?\r\n\r\n") +
                                                  inDetail + QStringLiteral("\r\n");
    const int16_t a = ui::MsgBox(text, ui::vbYesNoCancel | ui::vbQuestion | ui::vbSystemModal, kTitle);
    if (a == ui::vbCancel)
        return 0;
    if (a == ui::vbNo) {
        replaceGranted_.give(*this, currentIconKey()); // a load that follows asks no more
        return 3;
    }
    // Only a file actually written counts as saved; a failed write abandons the command that asked.
    LastSaveWritten = false;
    mnuFileSub_Click(7);
    if (SaveCancelled || !LastSaveWritten)
        return 1;
    replaceGranted_.give(*this, currentIconKey()); // a load that follows asks no more
    return 2;
}

// Answers whether a load may overwrite the current icon, asking the user if need be.
// ReplaceRefused stays true only after a question that ended in 0 or 1, which tells a refusal by
// the user from other reasons for a load to end.
bool frmQvIconEdit::MayReplaceCurrentIcon() {
    ReplaceRefused = false;
    if (!CurrentIconIsModified())
        return true;
    // Asked already by the command that runs now, for this very icon: in its own handler, or in a
    // window it opened (the multi-item window's Load), not in another command that a yield ran.
    if (replaceGranted_.holds(currentIconKey()))
        return true;
    ReplaceRefused = AskSaveCurrentIcon(QString()) < 2;
    return !ReplaceRefused;
}

// Finds the first container loaded from this multi-item file, or -1. Letter case is ignored, but
// only the stored path is trimmed, so inPath must come without surrounding blanks.
int16_t frmQvIconEdit::FindContainerByMultiFile(const QString &inPath) {
    for (int16_t i = 0; i < kContainers; ++i) {
        const IconContainer &r = Containers[size_t(i)];
        if (r.MultiItem && r.FileSpec.trimmed().toUpper() == inPath.toUpper())
            return i;
    }
    return -1;
}

QString frmQvIconEdit::ShowOpenFileDialog(int32_t inOwner, const QString &inFilter,
                                          const QString &inFileName) {
    // Without a dialog object the answer is an empty name.
    if (!gDialog)
        return QString();
    QString name = inFileName;
    return gDialog->ShowOpen(inOwner, name, inFilter, false, true, false, false, 1);
}

// ---- alpha arrays ------------------------------------------------------------------------------------

bool frmQvIconEdit::InitAlphaArrays() {
    // Empties both alpha arrays of the current container and gives them the icon's size only if
    // gAlphaPlane already holds a plane of that size. The result true means sized, not filled:
    // CopyGlobalAlphaToContainer and then CopyStoredAlphaToWorking bring in the values, in that
    // order.
    if (IgnoreEvents)
        return false;
    const size_t c = size_t(CurrentContainer);
    // Emptied means one element at (0, 0), not undimensioned, which is why other methods compare
    // bounds as well.
    StoredAlpha[c].redim(0, 0, 0, 0);
    WorkingAlpha[c].redim(0, 0, 0, 0);
    const IconContainer &r = Containers[c];
    // The record must describe a true-colour 32 BPP icon with alpha, and both bounds must fit: a
    // 32 x 32 icon needs a plane that ends at 31, 31.
    if (r.Occupied && r.ColorCount == -1 && r.BPP == 32 && r.HasAlpha && gAlphaPlane.dimensioned() &&
        gAlphaPlane.ubound(1) == r.IconWidth - 1 && gAlphaPlane.ubound(2) == r.IconHeight - 1) {
        StoredAlpha[c].redim(0, r.IconWidth - 1, 0, r.IconHeight - 1);
        WorkingAlpha[c].redim(0, r.IconWidth - 1, 0, r.IconHeight - 1);
        return true;
    }
    return false;
}

bool frmQvIconEdit::CopyGlobalAlphaToContainer() {
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    // A plane left over from an icon of another size is refused before anything is written.
    if (!gAlphaPlane.dimensioned() || gAlphaPlane.ubound(1) != r.IconWidth - 1 ||
        gAlphaPlane.ubound(2) != r.IconHeight - 1)
        return false;
    Array2D<uint8_t> &st = StoredAlpha[c];
    for (int32_t x = 0; x <= gAlphaPlane.ubound(1); ++x)
        for (int32_t y = 0; y <= gAlphaPlane.ubound(2); ++y) {
            // The stored array has to be sized beforehand. If it is still emptied, (0, 0) is
            // copied and the next cell, (0, 1), ends the copy with false.
            if (!st.inside(x, y))
                return false;
            st(x, y) = gAlphaPlane(x, y);
        }
    return true;
}

bool frmQvIconEdit::CopyStoredAlphaToWorking() {
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    // Both arrays must have the icon's exact size; otherwise the working values stay as they were.
    if (!sizedAs(StoredAlpha[c], r.IconWidth, r.IconHeight) ||
        !sizedAs(WorkingAlpha[c], r.IconWidth, r.IconHeight))
        return false;
    WorkingAlpha[c] = StoredAlpha[c];
    return true;
}

bool frmQvIconEdit::CopyWorkingAlphaToStored() {
    const size_t c = size_t(CurrentContainer);
    if (!Containers[c].HasAlpha)
        return false;
    const Array2D<uint8_t> &wk = WorkingAlpha[c];
    Array2D<uint8_t> &st = StoredAlpha[c];
    // The arrays are compared with each other and not with the record, so two emptied ones, both
    // ending at 0, also match and the result is true.
    if (!wk.dimensioned() || !st.dimensioned() || wk.ubound(1) != st.ubound(1) ||
        wk.ubound(2) != st.ubound(2))
        return false;
    st = wk;
    return true;
}

bool frmQvIconEdit::CopyWorkingAlphaToGlobal() {
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    // Right after a load the container is not yet marked as edited. The refusal then protects the
    // values the loader put into gAlphaPlane.
    if (!r.InEditingArea)
        return false;
    const Array2D<uint8_t> &wk = WorkingAlpha[c];
    // Only the width is compared in advance; the height is covered by the test of each cell in the
    // loop.
    if (!wk.dimensioned() || wk.ubound(1) != r.IconWidth - 1)
        return false;
    // From here on gAlphaPlane has its new size, even if the copy ends with false.
    gAlphaPlane.redim(0, r.IconWidth - 1, 0, r.IconHeight - 1);
    for (int32_t x = 0; x < r.IconWidth; ++x)
        for (int32_t y = 0; y < r.IconHeight; ++y) {
            if (!wk.inside(x, y))
                return false;
            gAlphaPlane(x, y) = wk(x, y);
        }
    return true;
}

// Reads the drawn alpha picture back into the working array, the reverse of the painting in
// RebuildAlphaPlane. StoredAlpha is not changed; CopyWorkingAlphaToStored does that.
bool frmQvIconEdit::AlphaPlaneToArray() {
    const size_t c = size_t(CurrentContainer);
    if (!Containers[c].HasAlpha)
        return false;
    Array2D<uint8_t> &wk = WorkingAlpha[c];
    if (!wk.dimensioned() || clientW(picAlpha) - 1 != wk.ubound(1))
        return false;
    const gdi::HDC mdc = picMask.hDC(), adc = picAlpha.hDC();
    const int w = clientW(picAlpha), h = clientH(picAlpha);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y) {
            if (!wk.inside(x, y))
                continue;
            // A pixel that the mask makes transparent gets 255 whatever picAlpha shows there. The
            // top byte is cut off because only the three colour bytes matter.
            if ((gdi::GetPixel(mdc, x, y) & 0xFFFFFF) == 0xFFFFFF) {
                wk(x, y) = 255;
            } else {
                int32_t r = 0, g = 0, b = 0;
                SplitRGB(int32_t(gdi::GetPixel(adc, x, y)), r, g, b);
                // The mean of the three channels, rounded down: the grey 200, 200, 200 gives 200,
                // and 10, 20, 33 gives 63 / 3 = 21.
                wk(x, y) = uint8_t((r + g + b) / 3);
            }
        }
    return true;
}

// Refills the working array from the stored one and paints it as greys on picAlpha. Changes in the
// working array that were not yet copied to StoredAlpha are lost, so they must be stored before
// this is called.
void frmQvIconEdit::RebuildAlphaPlane() {
    const size_t c = size_t(CurrentContainer);
    if (!Containers[c].HasAlpha)
        return;
    const int w = clientW(PicIcon), h = clientH(PicIcon);
    const Array2D<uint8_t> &st = StoredAlpha[c];
    if (!st.dimensioned() || w - 1 != st.ubound(1))
        return;
    Array2D<uint8_t> &wk = WorkingAlpha[c];
    wk.redim(0, w - 1, 0, h - 1);
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if (st.inside(x, y))
                wk(x, y) = st(x, y);
    SizePictureBoxClient(picAlpha, w, h);
    // White stands for the transparent pixels, which the loop below leaves unpainted.
    picAlpha.setBackColor(0xFFFFFF);
    const gdi::HDC mdc = picMask.hDC(), adc = picAlpha.hDC();
    for (int x = 0; x < w; ++x)
        for (int y = 0; y < h; ++y)
            if ((gdi::GetPixel(mdc, x, y) & 0xFFFFFF) == 0) {
                // The value is repeated in all three channels: 200 is 0xC8 and becomes the grey
                // 0xC8C8C8, which AlphaPlaneToArray averages back to 200.
                const uint32_t a = wk(x, y);
                gdi::SetPixelV(adc, x, y, a | a << 8 | a << 16);
            }
    picAlpha.setPicture(picAlpha.Image());
}

void frmQvIconEdit::HasMatchingAlphaArray(bool &outResult) {
    const size_t c = size_t(CurrentContainer);
    const IconContainer &r = Containers[c];
    // Of the array's bounds only the width is compared with the record.
    outResult = r.Occupied && r.ColorCount == -1 && r.BPP == 32 && r.HasAlpha &&
                WorkingAlpha[c].dimensioned() && WorkingAlpha[c].ubound(1) == r.IconWidth - 1;
}

void frmQvIconEdit::copyAlphaBytes(int32_t inRef, Array2D<uint8_t> &inArray) {
    // An index outside the containers leaves the caller's array untouched, whereas a container
    // with no stored array clears it.
    if (inRef < 0 || inRef >= kContainers)
        return;
    const Array2D<uint8_t> &st = StoredAlpha[size_t(inRef)];
    if (!st.dimensioned()) {
        inArray.clear();
        return;
    }
    inArray = st;
}

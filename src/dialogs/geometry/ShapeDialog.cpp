// The shared frame of the slant, perspective and bevel windows.
#include "dialogs/geometry/ShapeDialog.h"

#include "app/basQvMainProState.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "viewport/ucViewport.h"

namespace {

// Runs a transform window around one private bitmap, mDIBwork. Form_Load fills it from the
// document, Preview hands it to the derived window's Transform, ckbBestFit_Click draws it into the
// viewer, and Proceed paints it into a new bitmap that the document takes over. mBusy keeps layout
// and drawing handlers from running inside one another. workGeneration_ goes up whenever mDIBwork
// may have changed, which tells the fitted preview that its reduced copy is out of date.
constexpr int32_t kStripHeight = 56;
constexpr int32_t kButtonW = 72, kButtonH = 26;

// The host is looked up anew on each call and may be absent, so callers test for null.
ucViewport *DocumentViewport() {
    IDialogImageHost *host = ActiveImageHost();
    return host ? &host->HostImage().Viewport : nullptr;
}

} // namespace

// Builds the controls and connects their events. The option lists wait for Form_Load, since the
// derived window's FillOptions cannot be reached from a base constructor.
ShapeDialog::ShapeDialog(const QString &inName, const QString &inCaption, const QString &inViewerName,
                         const QString &inSizeLead, bool inScratch)
    : Form(inName), picContainer(*this, QStringLiteral("picContainer")),
      ckbBestFit(*this, QStringLiteral("ckbBestFit")), ucViewportA1(*this, inViewerName), scratch_(inScratch),
      sizeLead_(inSizeLead) {
    setCaption(inCaption);
    setBorderStyle(ui::vbSizable);
    setScaleMode(ui::vbPixels);
    setWidth(kMinWidthTwips);
    setHeight(kMinHeightTwips);
    picContainer.setBorderStyle(0);
    picContainer.setScaleMode(ui::vbPixels);
    picContainer.setAlign(1); // along the top, over the whole width
    picContainer.setHeight(kStripHeight);
    // The order here fixes the indices that cmdAction_Click switches on and that SetEditing
    // enables: 0 Preview, 1 Reload, 2 Abort, 3 Proceed.
    const char *captions[] = {"Preview", "Reload", "Abort", "Proceed"};
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdAction.Add(i, picContainer);
        // The left position 0 is provisional; picContainer_Resize sets the real one.
        b.Move(0, 18, kButtonW, kButtonH);
        b.setCaption(QString::fromLatin1(captions[i]));
    }
    ui::Label &orig = lblSize.Add(0, *this);
    orig.Move(8, kStripHeight + 6, 152, 18);
    // lblSize(1) exists only with a scratch, so each use of it must test scratch_ first.
    if (scratch_) {
        ui::Label &now = lblSize.Add(1, *this);
        now.Move(162, kStripHeight + 6, 156, 18);
    }
    ckbBestFit.setCaption(QStringLiteral("Show at fit-in size, if image size greater than viewport"));
    ckbBestFit.Move(300, kStripHeight + 4, 370, 20);
    ucViewportA1.Move(8, kStripHeight + 30, 200, 200);
    setCancelButton(&cmdAction(2));

    picContainer.Resize.connect([this] { picContainer_Resize(); });
    ckbBestFit.Click.connect([this] { ckbBestFit_Click(); });
    cmdAction.connect(&ui::Control::Click, [this](int16_t i) { cmdAction_Click(i); });
}

// Places one label with its list below and moves nextOptionLeft_ on for the next pair. With a
// label text 90 wide and a list 70 wide, the room is 98, so a pair starting at 8 puts the next one
// at 118.
void ShapeDialog::AddOption(ui::ComboBox &inList, ui::Label &inLabel, const QString &inCaption,
                            int32_t inWidth) {
    // Each list takes at least the room of its label.
    const int32_t room = std::max(inWidth, int32_t(TextWidth(inCaption)) + 8);
    inLabel.setCaption(inCaption);
    inLabel.Move(nextOptionLeft_, 2, room, 16);
    inList.Move(nextOptionLeft_, 20, inWidth, 24);
    nextOptionLeft_ += room + 12;
    // Only the pointer is kept, for SetEditing, so the list must live as long as the window.
    options_.push_back(&inList);
}

void ShapeDialog::Form_Load() {
    // While this is set, ckbBestFit_Click and Form_Resize return at once, so events raised during
    // the setup cannot draw a half-prepared window.
    mBusy = true;
    mMargin = 7;
    previewed_ = false;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    // The viewer's designed corner is the fixed anchor for Form_Resize, which changes only its
    // width and height.
    mViewerLeft = int32_t(ucViewportA1.Left());
    mViewerTop = int32_t(ucViewportA1.Top());
    ucViewport *doc = DocumentViewport();
    // These sizes must be set before CopyDocument, which creates the working copy from them;
    // without a document they are 0.
    mOrigWidth = doc ? doc->DIB.DIBWidth() : 0;
    mOrigHeight = doc ? doc->DIB.DIBHeight() : 0;
    mDIBscratch.ClearUp();
    CopyDocument();
    // Reload and Proceed stay off until a Preview has changed the working copy.
    cmdAction(1).setEnabled(false);
    cmdAction(3).setEnabled(false);
    FillOptions();
    ckbBestFit.setValue(1);
    lblSize(0).setCaption(sizeLead_ + QString::number(mOrigWidth) + QStringLiteral(" x ") +
                          QString::number(mOrigHeight));
    if (scratch_)
        lblSize(1).setCaption(QString());
    picContainer_Resize();
    // Cleared before Form_Resize, which would otherwise skip the first layout and the first fitted
    // picture.
    mBusy = false;
    Form_Resize();
}

// Returns false with mDIBwork empty when there is no document image or the bitmap cannot be
// created.
bool ShapeDialog::CopyDocument() {
    // Counted before anything can fail, so a reduced copy of the earlier image is not taken for
    // the new one.
    ++workGeneration_;
    mDIBwork.ClearUp();
    ucViewport *doc = DocumentViewport();
    if (!doc || !doc->DIB.DIBhDIB() || !mDIBwork.CreateBlankDIB(mOrigWidth, mOrigHeight, 32, 0xFFFFFF, false))
        return false;
    mDIBwork.PaintFromDIBtoDIB(doc->DIB, mDIBwork);
    return true;
}

void ShapeDialog::Form_Activate() {
    ckbBestFit_Click();
}

void ShapeDialog::Form_Resize() {
    if (mBusy || WindowState() == ui::vbMinimized)
        return;
    // DoEvents and the size corrections below can raise another resize; the flag makes that nested
    // call return.
    mBusy = true;
    ui::DoEvents();
    if (Width() < kMinWidthTwips)
        setWidth(kMinWidthTwips);
    if (Height() < kMinHeightTwips)
        setHeight(kMinHeightTwips);
    // At least 1 pixel remains for the viewer, however small the inner area is.
    const int32_t vw = std::max(1, int32_t(ScaleWidth()) - mViewerLeft - mMargin);
    const int32_t vh = std::max(1, int32_t(ScaleHeight()) - mViewerTop - mMargin);
    ucViewportA1.Move(mViewerLeft, mViewerTop, vw, vh);
    ckbBestFit.setLeft(mViewerLeft + vw - ckbBestFit.Width() - 10);
    // ckbBestFit_Click does nothing while busy, so the flag drops first. At full size no redraw is
    // needed, as the picture does not depend on the viewer's size.
    mBusy = false;
    if (ckbBestFit.Value() == 1)
        ckbBestFit_Click();
}

// Lays the buttons out from the right edge, starting with Proceed. In a strip 680 wide with
// buttons of 72, they land at 600, 527, 454 and 381.
void ShapeDialog::picContainer_Resize() {
    const double cw = picContainer.ScaleWidth();
    double left = cw - 8 - cmdAction(3).Width();
    cmdAction(3).setLeft(left);
    for (int16_t i = 2; i >= 0; --i) {
        left = left - cmdAction(i).Width() - 1;
        cmdAction(i).setLeft(left);
    }
}

// Leaves fitBase_ empty when not even one halving fits, and the caller then draws from mDIBwork.
// If memory runs out midway, the last finished half stays as the base.
void ShapeDialog::MakeFitBase(int32_t fw, int32_t fh) {
    // The working copy halved (2 x 2 averages) while the half still holds the fitted size, so that
    // each refresh after a resize shrinks a smaller picture than the whole image; a fit that grows
    // past the base makes it anew.
    fitBase_.ClearUp();
    int32_t w = mDIBwork.DIBWidth(), h = mDIBwork.DIBHeight();
    const clsDIB *from = &mDIBwork;
    clsDIB half;
    // For 4000 x 3000 and a fit of 700 x 525 the steps are 2000 x 1500 and 1000 x 750; the next
    // would be 500 wide, under 700, so the loop stops.
    while (w / 2 >= std::max(fw, 1) && h / 2 >= std::max(fh, 1) && w >= 2 && h >= 2) {
        if (!half.CreateUnfilledDIB(w / 2, h / 2, 32, 0xFFFFFF, from->BottomUp()))
            return;
        PixelArrayView src, dst;
        MapDIBToPixelArray(src, *from);
        MapDIBToPixelArray(dst, half);
        for (int32_t y = 0; y < h / 2; ++y) {
            const BGRA *a = src.row(2 * y), *b = src.row(2 * y + 1);
            BGRA *o = dst.row(y);
            for (int32_t x = 0; x < w / 2; ++x) {
                const BGRA &p = a[2 * x], &q = a[2 * x + 1], &r = b[2 * x], &t = b[2 * x + 1];
                // Adding 2 before the division rounds to nearest: 10, 10, 11 and 11 sum to 42 and
                // give 11. With an odd width or height the last column or row is left out.
                o[x] =
                    BGRA{uint8_t((p.b + q.b + r.b + t.b + 2) / 4), uint8_t((p.g + q.g + r.g + t.g + 2) / 4),
                         uint8_t((p.r + q.r + r.r + t.r + 2) / 4), uint8_t((p.a + q.a + r.a + t.a + 2) / 4)};
            }
        }
        // The finished half moves into fitBase_, which becomes the next source, so that half can
        // be created again without destroying what is being read.
        fitBase_.TakeImageFrom(half);
        from = &fitBase_;
        w /= 2, h /= 2;
    }
}

void ShapeDialog::SetAlpha(clsDIB &ioImage, uint8_t inAlpha) {
    PixelArrayView v;
    MapDIBToPixelArray(v, ioImage);
    for (int32_t y = 0; y < v.height(); ++y) {
        BGRA *row = v.row(y);
        for (int32_t x = 0; x < v.width(); ++x)
            row[x].a = inAlpha;
    }
}

// Redraws the viewer from the working copy, fitted or at full size. Loading, activation, resizing,
// Preview and Reload all come through here.
void ShapeDialog::ckbBestFit_Click() {
    if (mBusy || !mDIBwork.DIBhDIB())
        return;
    clsDIB &shown = ucViewportA1.DIB;
    const int32_t ww = mDIBwork.DIBWidth(), wh = mDIBwork.DIBHeight();
    if (ckbBestFit.Value() == 1) {
        int32_t fw = ww, fh = wh;
        FitSizeInBox(ww, wh, int32_t(ucViewportA1.Width()) - 20, int32_t(ucViewportA1.Height()) - 20, fw, fh,
                     false);
        fw = std::max(1, fw), fh = std::max(1, fh);
        if (fw < ww || fh < wh) {
            // The base is rebuilt when it belongs to an earlier working copy or is smaller than
            // the wanted fit; while the window shrinks it is reused.
            if (baseOf_ != workGeneration_ || fw > fitBase_.DIBWidth() || fh > fitBase_.DIBHeight()) {
                MakeFitBase(fw, fh);
                baseOf_ = workGeneration_;
            }
        }
        // The size test matters besides the bitmap test: when the image fits unreduced, fitBase_
        // may still hold an older picture, so mDIBwork is drawn.
        clsDIB &source = fitBase_.DIBhDIB() && (fw < ww || fh < wh) ? fitBase_ : mDIBwork;
        if (shown.CreateUnfilledDIB(fw, fh, 32, 0xFFFFFF))
            source.StretchPaintFromDIBtoDIB(source, shown, true);
    } else if (shown.CreateUnfilledDIB(ww, wh, 32, 0xFFFFFF)) {
        mDIBwork.PaintFromDIBtoDIB(mDIBwork, shown);
    }
    ucViewportA1.ViewportResize();
}

// Switches between two states: choosing (lists and Preview on) and previewed (Reload and Proceed
// on). After a successful Preview the user must reload first, so transforms do not pile up on one
// another. Abort is left alone.
void ShapeDialog::SetEditing(bool inEditing) {
    cmdAction(0).setEnabled(inEditing);
    for (ui::ComboBox *c : options_)
        c->setEnabled(inEditing);
    cmdAction(1).setEnabled(!inEditing);
    cmdAction(3).setEnabled(!inEditing);
}

void ShapeDialog::TellNoMemory() {
    ui::MsgBox(QStringLiteral("Not enough memory for the result: the image is left as it was."), ui::vbOKOnly,
               QStringLiteral("Quillora"));
}

void ShapeDialog::ShowNewSize(int32_t w, int32_t h) {
    if (scratch_)
        lblSize(1).setCaption(QStringLiteral("New size:   ") + QString::number(w) + QStringLiteral(" x ") +
                              QString::number(h));
}

// Turns the scratch into the new working copy. ioWork is replaced only once the new image is
// complete, so a failure leaves it intact.
bool ShapeDialog::ReplaceWork(clsDIB &ioWork, int32_t w, int32_t h, bool inHalftone) {
    // A scratch of the result's size is the result: it becomes the working copy as it is.
    if (!inHalftone && mDIBscratch.DIBWidth() == w && mDIBscratch.DIBHeight() == h &&
        mDIBscratch.BottomUp() == ioWork.BottomUp()) {
        ioWork.TakeImageFrom(mDIBscratch);
        return true;
    }
    clsDIB next;
    // Every pixel is written below: the white needs no painting first.
    if (!next.CreateUnfilledDIB(w, h, 32, 0xFFFFFF, false)) {
        // The scratch is released before the message, so its memory is not held while the user
        // reads it.
        mDIBscratch.ClearUp();
        TellNoMemory();
        return false;
    }
    // Halftone scales the whole scratch to w x h; the other branch copies pixels one to one from
    // the top left corner.
    if (inHalftone) {
        gdi::SetStretchBltMode(next.DIBhDC(), gdi::HALFTONE);
        gdi::StretchBlt(next.DIBhDC(), 0, 0, w, h, mDIBscratch.DIBhDC(), 0, 0, mDIBscratch.DIBWidth(),
                        mDIBscratch.DIBHeight(), gdi::SRCCOPY);
    } else {
        // The bitmap was created unfilled and the scratch may be smaller than w x h, so white is
        // laid down for the part the copy does not reach.
        next.ColorBackGroundDIB(next, 0xFFFFFF);
        gdi::BitBlt(next.DIBhDC(), 0, 0, w, h, mDIBscratch.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    ioWork.TakeImageFrom(next);
    return true;
}

void ShapeDialog::cmdAction_Click(int16_t Index) {
    switch (Index) {
    case 0: {
        if (!mDIBwork.DIBhDIB()) {
            TellNoMemory();
            return;
        }
        // Held to the program's limits before anything is made.
        const auto [rw, rh] = ResultSize(mDIBwork.DIBWidth(), mDIBwork.DIBHeight());
        // The area is tested besides the sides: 5000 x 5000 is exactly 25,000,000 and passes,
        // while 6000 x 5000 is refused although both sides are short enough.
        if (rw > kMaxSide || rh > kMaxSide || rw * rh > kMaxArea) {
            ui::MsgBox(QStringLiteral("The result would be ") + QString::number(rw) + QStringLiteral(" x ") +
                           QString::number(rh) +
                           QStringLiteral(" pixels, over the maximum of 32760 pixels a side or 25,000,000 "
                                          "pixels.\r\nPlease choose a smaller value."),
                       ui::vbOKOnly, QStringLiteral("Quillora"));
            return;
        }
        ui::Screen::setMousePointer(ui::vbHourglass);
        // An image of one alpha value throughout (opaque, or the program's alpha-free 0) keeps it
        // over the white the transform uncovers, so that no corner turns transparent.
        const bool uniformAlpha = !DIBAlphaInUse(mDIBwork);
        // Byte 3 is the alpha of the first stored pixel and stands for all of them when the alpha
        // is uniform. It must be read before Transform replaces the bitmap.
        const uint8_t alpha = mDIBwork.DIBBitsPtr() ? mDIBwork.DIBBitsPtr()[3] : 0;
        const bool changed = Transform(mDIBwork);
        // Counted even when Transform reports no change, which costs at most one rebuild of the
        // reduced copy.
        ++workGeneration_;
        if (changed && uniformAlpha)
            SetAlpha(mDIBwork, alpha);
        ui::Screen::setMousePointer(ui::vbDefault);
        // Without a change the lists and Preview stay enabled, so other values can be tried at
        // once.
        if (!changed)
            return;
        previewed_ = true;
        ckbBestFit_Click();
        SetEditing(false);
        return;
    }
    case 1:
        if (!CopyDocument())
            TellNoMemory();
        previewed_ = false;
        ckbBestFit_Click();
        SetEditing(true);
        if (scratch_)
            lblSize(1).setCaption(QString());
        return;
    case 2:
        gCancelFlag = -1;
        Unload();
        return;
    case 3: {
        ucViewport *doc = DocumentViewport();
        // The result is created before the document is touched, so a failure here cannot damage
        // its image.
        clsDIB result;
        if (!doc || !mDIBwork.DIBhDIB() ||
            !result.CreateBlankDIB(mDIBwork.DIBWidth(), mDIBwork.DIBHeight())) {
            // Nothing to write: the document keeps its image and the opener records nothing.
            TellNoMemory();
            gCancelFlag = -1;
            Unload();
            return;
        }
        result.PaintFromDIBtoDIB(mDIBwork, result);
        // The document takes over the separate result, and mDIBwork stays this window's own until
        // Form_Unload clears it.
        doc->DIB.TakeImageFrom(result);
        gCancelFlag = 0;
        doc->ViewportResize();
        Unload();
        return;
    }
    default:
        return;
    }
}

// Other unload modes leave the flag alone, so the 0 set by Proceed survives its own Unload.
void ShapeDialog::Form_QueryUnload(int16_t &, int16_t UnloadMode) {
    // The close box changes nothing: it is Abort.
    if (UnloadMode == ui::vbFormControlMenu)
        gCancelFlag = -1;
}

void ShapeDialog::Form_Unload(int16_t &) {
    fitBase_.ClearUp();
    // A reduced copy made before the unload can no longer match the generation if the window is
    // loaded again.
    ++workGeneration_;
    mDIBwork.ClearUp();
    mDIBscratch.ClearUp();
    ucViewportA1.DIB.ClearUp();
}

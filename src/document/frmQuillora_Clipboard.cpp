// The document's clipboard commands: Cut (erase the region), Copy (the region in its shape, or the
// whole image), Cut && Copy, and the pastes: into a document without an image, into a new window,
// or as a floating region over the image, opaque, with one colour transparent, or translucent.
// Pictures travel through the desktop's clipboard, so other programs exchange them with ours.
#include "core/ProgramText.h"
#include "document/frmQuillora.h"

#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaux.h"
#include "core/basGlobals.h"
#include "dialogs/colour/IDesignateColorWindow.h"
#include "platform/sys/Clipboard.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

namespace {

// White fills both what a cut erases and what lies outside an oval in a copy. Its three bytes are
// equal, so the order of red and blue does not matter.
constexpr int32_t kWhite = 0xFFFFFF;

// The region's shape, from the region tool that made it.
enum class Shape { Rectangle, Oval, Lasso };
// Anything but ops 11 and 12 counts as a lasso, even op 20 with no region at all. Callers must
// therefore check RegionMoveReady first, and must ask before they change the canvas op.
Shape RegionShape(const ucViewport &v) {
    if (v.CanvasOp() == 11)
        return Shape::Rectangle;
    if (v.CanvasOp() == 12)
        return Shape::Oval;
    return Shape::Lasso;
}

} // namespace

// ---- cut and copy ----------------------------------------------------------------------------------

void frmQuillora::mnuEditCut_Click() {
    if (!Viewport.DIB.DIBhDIB() || !Viewport.RegionMoveReady())
        return;
    IMainWindowHost &host = MainWindowHost();
    host.setStatusPanel(2, QString());
    if (Viewport.PasteOnText() || Viewport.PasteOn()) {
        // A floating paste is discarded: back to the state before it, no new snapshot.
        QString file;
        if (UndoStore.StepBack(file))
            RestoreUndoSnapshot(file);
        Viewport.setPasteOn(false);
        Viewport.setPasteOnText(false);
        // The paste pushed a snapshot of the state before it. Once that state is back, the
        // snapshot is dropped, so that Redo does not step to it. The order is the same as in
        // mnuEditUndo_Click.
        UndoStore.DropPasteSnapshot();
    } else {
        int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
        // The corners count from the visible part of the image, and GetVisibleStartInfo gives
        // where that part begins. With x1 = 20 and sx = 100 the region starts at image column 120.
        // Both corners belong to the region, hence the + 1 in its width and height.
        Viewport.GetDIBRegionData(x1, y1, x2, y2);
        Viewport.GetVisibleStartInfo(sx, sy);
        switch (RegionShape(Viewport)) {
        case Shape::Rectangle:
            // The rectangle is erased by painting a white sheet of its size over it. DIBtemp is a
            // scratch bitmap shared by several commands, so it is released straight away.
            if (DIBtemp.CreateBlankDIB(x2 - x1 + 1, y2 - y1 + 1, 32, kWhite))
                DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB, x1 + sx, y1 + sy);
            DIBtemp.ClearUp();
            break;
        case Shape::Oval:
            Viewport.CutRegionOval(Viewport.DIB, x1 + sx, y1 + sy, x2 + sx, y2 + sy, kWhite);
            break;
        case Shape::Lasso:
            Viewport.doLassoCut();
            break;
        }
        Viewport.ViewportPicPaint();
        // Only now, after the switch: RegionShape reads the canvas op, and with 20 already set a
        // rectangle or oval would be taken for a lasso.
        Viewport.setCanvasOp(20);
        MarkDirty(true);
        prepareRedo();
    }
    host.FlatAllToolsImages();
    updateEditButtons();
    RepaintPanoramic();
}

void frmQuillora::mnuEditCutAndCopy_Click() {
    if (!Viewport.DIB.DIBhDIB() || !Viewport.RegionMoveReady())
        return;
    // Copy has to come first, as the cut whitens the pixels and gives up the region's tool.
    mnuEditCopy_Click();
    mnuEditCut_Click();
}

void frmQuillora::mnuEditCopy_Click() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    // Emptied up front, so a copy that fails below does not leave an earlier picture to be pasted
    // in its place. If the clipboard cannot be opened, this step is skipped and the copy is still
    // tried.
    if (sys::OpenClipboard(0)) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
    if (!Viewport.RegionMoveReady()) {
        AbortUnfinishedShape();
        Viewport.DIB.CopyToClipboard();
        // The product is taken in 64 bits, because 50,000 x 50,000 would not fit in 32. The note
        // appears from 3,000,000 pixels on, for example 2000 x 1500, and comes after the copy, so
        // it does not hold it back.
        if (int64_t(Viewport.DIB.DIBWidth()) * Viewport.DIB.DIBHeight() > 2999999 && gWinVersion < 6)
            ui::MsgBox(
                QStringLiteral("Image copied.   Note:  As current image size exceeds 3,000,000 pixels, "
                               "\r\nClipboard of Non-XP system might or might not honour copied "
                               "image.\r\n"),
                ui::vbInformation | ui::vbOKOnly, kTitle);
        updateEditButtons();
        return;
    }
    const int32_t w = Viewport.DIBregion.DIBWidth(), h = Viewport.DIBregion.DIBHeight();
    if (DIBtemp.CreateBlankDIB(w, h, 32, kWhite)) {
        switch (RegionShape(Viewport)) {
        case Shape::Rectangle:
            if (Viewport.RegionTransparent()) {
                // The picture as it shows, the image seen through its transparent colour.
                int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0, sx = 0, sy = 0;
                Viewport.GetDIBRegionData(x1, y1, x2, y2);
                Viewport.GetVisibleStartInfo(sx, sy);
                // The target's place and size come first, then the corner in the source. The
                // source here is the image itself, not DIBregion, so its corner needs the same
                // shift by the visible start as in a cut.
                Viewport.DIB.PaintFromDIBtoDIB(Viewport.DIB, DIBtemp, 0, 0, w, h, x1 + sx, y1 + sy);
            } else if (Viewport.RegionTranslucent() || Viewport.TranslucentTransparent()) {
                Viewport.GetTranslucentRegion(DIBtemp);
            } else {
                Viewport.DIBregion.PaintFromDIBtoDIB(Viewport.DIBregion, DIBtemp);
            }
            break;
        case Shape::Oval:
            Viewport.DIBregion.PaintFromDIBtoDIB(Viewport.DIBregion, DIBtemp);
            // DIBregion is a full rectangle even for an oval. It is copied whole, and then the
            // corners outside the shape are whitened by means of the mask.
            Viewport.ClearAreasOutsideImageShape(DIBtemp, Viewport.DIBmask, kWhite);
            break;
        case Shape::Lasso:
            Viewport.doLassoCopy(DIBtemp);
            break;
        }
        DIBtemp.CopyToClipboard();
    }
    DIBtemp.ClearUp();
    Viewport.ViewportPicPaint();
    updateEditButtons();
}

// ---- paste ---------------------------------------------------------------------------------------

void frmQuillora::mnuEditPaste_Click() {
    PasteFromClipboard(0);
}

void frmQuillora::mnuEditPasteTransparentSub_Click(int16_t Index) {
    // Set before the call, since PasteFromClipboard reads it in mode 1. Item 1 takes the
    // transparent colour from the top left pixel; item 0 has the user designate it.
    PasteTopPixelTransparent = Index == 1;
    PasteFromClipboard(1);
}

void frmQuillora::mnuEditPasteTranslucentTransparentSub_Click(int16_t Index) {
    if (Index < 0 || Index > 19)
        return;
    PasteTranslucentTransparent = true;
    // Item 0 gives 100, item 1 gives 95 and item 19 gives 5. The range check above keeps the value
    // between 5 and 100, and the captions in buildEditMenus use the same formula.
    PasteTranslucentPercent = int16_t(100 - 5 * Index);
    PasteFromClipboard(2);
}

void frmQuillora::mnuEditPasteTranslucentNotTransparentSub_Click(int16_t Index) {
    if (Index < 0 || Index > 18)
        return;
    PasteTranslucentTransparent = false;
    // This list starts at 95 and not at 100, so it has one item fewer: item 0 gives 95 and item 18
    // gives 5.
    PasteTranslucentPercent = int16_t(95 - 5 * Index);
    PasteFromClipboard(2);
}

// Mode 0 pastes opaque, 1 with one colour transparent, 2 translucent. The picture is fetched into
// DIBtemp and then takes one of two ways: it becomes the document's image, or it floats over the
// image as a region. The mode matters only for the floating way.
void frmQuillora::PasteFromClipboard(int16_t inMode) {
    IMainWindowHost &host = MainWindowHost();
    IMenuHost *frame = host.MenuHost();
    if (host.FitInValue() == 1) {
        if (ui::MsgBox(QStringLiteral("Cannot paste in Fit-In screen.  Change to actual-size screen?\r\n"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            return;
        if (frame) {
            frame->setFitInChecked(false); // its handler brings the document back to actual size
        } else {
            Viewport.setFitInView(0);
            Viewport.ViewportResize();
        }
    }
    UnloadFormByName(QStringLiteral("frmQvPanoramic"));
    host.FlatAllToolsImages();
    host.setStatusPanel(2, QString());
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Releases the fetched picture and restores the pointer before the message, so that the box
    // does not wait under an hourglass.
    auto fail = [&](const QString &msg) {
        picAuto.setPicture(nullptr);
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(msg, ui::vbOKOnly, kTitle);
    };
    if (!PasteClipboardPicture(picAuto) || !picAuto.Picture()) {
        fail(QStringLiteral("Failed to fetch image from clipboard."));
        return;
    }
    const QSize size = ui::Pictures::SizeOf(picAuto.Picture().get());
    const int32_t w = size.width(), h = size.height();
    if (w <= 0 || h <= 0) {
        fail(QStringLiteral("Failed to fetch image from clipboard."));
        return;
    }
    if (w > 32760 || h > 32760) {
        fail(QStringLiteral("Width or height over 32760"));
        return;
    }
    // Both limits are checked before a bitmap is built. 5000 x 5000 is exactly 25,000,000 and
    // passes; 30,000 x 1000 passes the side limit but is refused here.
    if (int64_t(w) * h > 25000000) {
        fail(QStringLiteral("Width x height of incoming image is greater than 25,000,000 pixels "));
        return;
    }
    bool got;
    if (int64_t(w) * h > 3000000)
        got = DIBtemp.PasteFromClipboard(DIBtemp);
    else
        got = DIBtemp.CreateDIBFromPic(picAuto.Picture().get(), true);
    if (!got) {
        fail(QStringLiteral("Failed to fetch image from clipboard."));
        return;
    }
    picAuto.setPicture(nullptr);
    ui::Screen::setMousePointer(ui::vbDefault);
    // The size is read again from the bitmap. Above 3,000,000 pixels it was fetched from the
    // clipboard separately and not made from picAuto, so what follows relies on what DIBtemp
    // really holds.
    const int32_t inW = DIBtemp.DIBWidth(), inH = DIBtemp.DIBHeight();

    // Leaves DIBtemp empty, and the test further down depends on that to tell that the picture has
    // already been used.
    auto becomeImage = [&] {
        Viewport.DIB.CreateBlankDIB(inW, inH, 32, kWhite);
        DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIB);
        DIBtemp.ClearUp();
    };
    if (!Viewport.DIB.DIBhDIB()) {
        becomeImage();
        Viewport.ViewportResize();
        Viewport.ViewportPicPaint();
        UpdateZoomControls();
        ResetUndoHistory();
        prepareRedo(); // the pasted picture is the base of Undo All
    } else if (Viewport.DIB.DIBWidth() < inW || Viewport.DIB.DIBHeight() < inH) {
        const int16_t a = ui::MsgBox(QStringLiteral("Incoming image at ") + QString::number(inW) +
                                         QStringLiteral(" x ") + QString::number(inH) +
                                         QStringLiteral(" is larger than the current\r\nwidth and/or "
                                                        "height.  Enlarge the current picture area?\r\n"),
                                     ui::vbYesNoCancel | ui::vbQuestion, kTitle);
        if (a == ui::vbCancel) {
            DIBtemp.ClearUp();
            return;
        }
        if (a == ui::vbYes) {
            Viewport.ViewportCleanse();
            becomeImage();
            Viewport.ViewportResize();
            UpdateZoomControls();
            // The enlarged image is a change like any other: it can be undone and redone.
            prepareRedo();
        }
    }
    // DIBtemp is still filled when the picture fits, or when the user answered No to enlarging.
    // Both cases float. After becomeImage it is empty, and control goes on to the new record
    // below.
    if (DIBtemp.DIBhDIB()) {
        // ---- the picture floats over the image ------------------------------------------------------
        Viewport.DIBregion.CreateBlankDIB(inW, inH, 32, kWhite);
        DIBtemp.PaintFromDIBtoDIB(DIBtemp, Viewport.DIBregion);
        DIBtemp.ClearUp();
        const bool masked = inMode == 1 || (inMode == 2 && PasteTranslucentTransparent);
        if (masked) {
            int32_t colour = 0;
            if (inMode == 1 && PasteTopPixelTransparent) {
                colour = int32_t(gdi::GetPixel(Viewport.DIBregion.DIBhDC(), 0, 0));
            } else {
                gDialogMode = 1;
                gDialogFlag = -1;
                gImageWidth = inW;
                gImageHeight = inH;
                // The window examines the pasted picture.
                ShowDesignateColor(Viewport.DIBregion);
                ui::DoEvents();
                // On Cancel both bitmaps are dropped. The canvas op and the paste flags have not
                // been touched yet, so the image stays without a floating region.
                if (gCancelFlag != 0) {
                    Viewport.DIBregion.ClearUp();
                    Viewport.DIBmask.ClearUp();
                    return;
                }
                colour = gDesignatedColor;
            }
            Viewport.DIBmask.CreateBlankDIB(inW, inH, 32, kWhite);
            Viewport.DIBregion.Create_ImageMask_Pair(Viewport.DIBregion, Viewport.DIBmask, colour);
            if (inMode == 2)
                Viewport.setTransparentColor(colour);
        }
        Viewport.setCanvasOp(11);
        Do_imgToolsClick(14);
        Viewport.setPasteOn(true);
        // All three flags are set from the mode, to false as well as to true, so nothing is left
        // over from an earlier paste. Translucent with a designated colour sets the last two
        // together.
        Viewport.setRegionTransparent(inMode == 1);
        Viewport.setRegionTranslucent(inMode == 2);
        Viewport.setTranslucentTransparent(inMode == 2 && PasteTranslucentTransparent);
        if (inMode == 2)
            Viewport.setTranslucentPercent(PasteTranslucentPercent);
        prepareRedo(); // the state before the paste: Undo and Cut of the floating paste go back to it
        // The region's corners are in magnified pixels and include the last column: a width of 100
        // at magnification 2 ends at 2 * 99 = 198. The picture starts at the top left of the view.
        const int32_t m = Viewport.Magnify();
        int32_t x1 = 0, y1 = 0, x2 = m * (inW - 1), y2 = m * (inH - 1);
        Viewport.PrepareRegionDragging(x1, y1, x2, y2);
        Viewport.UpdateRegionDragging();
        if (inMode == 2)
            Viewport.UpdateRegionDragging_Process_Translucent();
        else
            Viewport.ViewportPicPaint();
        MarkDirty(true);
        return;
    }

    // ---- a new or replaced image: the record as for a new image ------------------------------------
    newPictureShown();
    // Reached only when the picture became the image, as a floating paste has returned above and
    // keeps the document's name and record.
    const int32_t bpp = Viewport.DIB.BPPperActualDIB(Viewport.DIB, false);
    Details.LoadedBPP = bpp;
    Info = DocumentInfo{};
    Info.FileBPP = Info.ImageBPP = bpp;
    Info.FileColorCount = Info.ImageColorCount = BPPToColorCount(bpp);
    Info.LoadedWidth = Info.CurrentWidth = Viewport.DIB.DIBWidth();
    Info.LoadedHeight = Info.CurrentHeight = Viewport.DIB.DIBHeight();
    Info.FileSpec = QStringLiteral("Untitled_") + Tag();
    Info.FileExt.clear();
    Info.Changed = false;
    host.setStatusPanel(0, Caption());
    UpdateSizeStatus();
    updateEditButtons();
    // After the record has been reset as unchanged, the document is marked changed, because the
    // pasted picture has not been saved under its new name.
    MarkDirty(true);
}

void frmQuillora::mnuEditPasteNewWindow_Click() {
    if (gSDIOnly != 0)
        return;
    UnloadToolWindows();
    // A paste still floating here is settled in this document before another window takes over.
    CommitFloatingRegion();
    gOpenMode = 1;
    gFileToOpen.clear();
    // The open mode and the empty file name are globals, so they must be set before the new
    // document is shown. A negative slot means that no window opens; slot 0 gets the name
    // "Untitled_1".
    const int16_t slot = AllocDocumentSlot();
    if (slot >= 0)
        ShowDocumentInSlot(slot, QStringLiteral("Untitled_") + QString::number(slot + 1));
}

void frmQuillora::mnuEditClearClipboard_Click() {
    if (sys::OpenClipboard(0)) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
    // Runs even if the clipboard could not be opened. The buttons follow what the clipboard holds,
    // not what was attempted.
    updateEditButtons();
}

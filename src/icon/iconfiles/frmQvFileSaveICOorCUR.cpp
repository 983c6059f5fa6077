// The save-as-icon-or-cursor window: its controls, the hand-over, the picking of the transparent
// colour and the hotspot, the hotspot flash, scrolling, Proceed and Cancel, and the building of the
// colour and mask planes with their previews.
#include "icon/iconfiles/frmQvFileSaveICOorCUR.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <algorithm>

namespace {

// On the mask, black marks an opaque pixel and white a transparent one. The picture plane must be
// black wherever the mask is white, or the previews would tint the background there.
constexpr int32_t kBlack = 0x000000, kWhite = 0xFFFFFF, kGridGrey = 0x808080;
// Inner side of the frame around the magnified picture, in pixels. It takes the 192-pixel pictures
// of the first six sizes whole; the larger ones have to be scrolled.
constexpr int32_t kFrameInner = 194;

// One offered size: the list text, the side of the icon in pixels and the side of the square that
// each icon pixel fills in the magnified view.
struct SizeRow {
    const char *item;
    int32_t side;
    int16_t cell;
};
// The list row is the index into this table, so its order is part of the logic. Row 0 is the size
// chosen at load, the first four rows are offered when gDialogMode is not 0, and rows 0 to 5 come
// to 192 pixels magnified (48 x 4, for example). Rows 6 to 8 give 216, 288 and 384 and get scroll
// bars; moving a row across that border means changing the test in RefreshForSize.
constexpr SizeRow kSizes[] = {{"32 x 32", 32, 6}, {"16 x 16", 16, 12}, {"48 x 48", 48, 4},
                              {"24 x 24", 24, 8}, {"12 x 12", 12, 16}, {"64 x 64", 64, 3},
                              {"72 x 72", 72, 3}, {"96 x 96", 96, 3},  {"128 x 128", 128, 3}};

// Pixel units make the control's coordinates agree with those of the GDI calls, which address the
// same boxes through their device contexts.
void PixelBox(ui::PictureBox &p) {
    p.setScaleMode(ui::vbPixels);
    p.setAutoRedraw(true);
    p.setBorderStyle(0);
}

} // namespace

// One bitmap shared by all instances of the window, created at the first call. This window reads
// it and empties it but does not fill it, so the source picture must be in place before the window
// is activated.
clsDIB &frmQvFileSaveICOorCUR::SharedDIBtemp() {
    static clsDIB dib;
    return dib;
}

frmQvFileSaveICOorCUR::frmQvFileSaveICOorCUR()
    : Form(QStringLiteral("frmQvFileSaveICOorCUR")), DIBtemp(SharedDIBtemp()) {
    setCaption(QStringLiteral("Save as Icon"));
    setBorderStyle(ui::vbFixedDialog);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 580);
    setHeight(ty * 500);
    // Controls inside the frames are placed in twips, so pixel figures are multiplied here.
    // Controls that sit directly on the form use its pixel scale and call Move with plain pixels.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    auto label = [&](ui::Label &l, const char *caption, int x, int y, int w, int h) {
        place(l, x, y, w, h);
        l.setCaption(QString::fromUtf8(caption));
        // Labels up to 20 pixels high hold a single line and must not wrap; the tall notes need
        // wrapping to fit their width.
        l.setWordWrap(h > 20);
    };

    // ---- the icon and cursor frames ----
    fraIcon = std::make_unique<ui::Frame>(*this, QStringLiteral("fraIcon"));
    fraIcon->Move(10, 8, 270, 170);
    fraIcon->setCaption(QStringLiteral("Icon"));
    label(lblIcon.Add(0, *fraIcon), "Size:", 10, 24, 80, 18);
    cboIconSize =
        std::make_unique<ui::ComboBox>(*fraIcon, QStringLiteral("cboIconSize"), ui::vbComboDropdownList);
    place(*cboIconSize, 100, 20, 120, 24);
    label(lblIcon.Add(1, *fraIcon), "Color depth:", 10, 54, 88, 18);
    // Stands in until MakeIconImage has counted the colours of the finished picture and writes the
    // depth here.
    label(lblIcon.Add(2, *fraIcon), "?", 100, 54, 160, 18);
    label(lblIconRemarks.Add(0, *fraIcon),
          "Note 1:   Program auto detects color depth of image, 24, 8, 4 or 1 BPP.  To create alpha channel "
          "for "
          "32-BPP icons, use a professional icon editor, such as Quillora Icon Editor or the Icon Editor of "
          "Quillora.",
          10, 80, 250, 84);
    fraCursor = std::make_unique<ui::Frame>(*this, QStringLiteral("fraCursor"));
    fraCursor->Move(10, 8, 270, 170);
    fraCursor->setCaption(QStringLiteral("Cursor"));
    label(lblCursor.Add(0, *fraCursor), "Cursor size:   32 x 32", 10, 22, 200, 18);
    label(lblCursor.Add(2, *fraCursor), "Set hotspot:", 10, 62, 84, 18);
    label(lblCursor.Add(3, *fraCursor), "x            y", 100, 42, 120, 18);
    for (int16_t i = 0; i < 2; ++i)
        place(cboCursorHotSpot.Add(i, *fraCursor, ui::vbComboDropdownList), 96 + 64 * i, 60, 56, 24);
    cmdShowHotspot = std::make_unique<ui::CommandButton>(*fraCursor, QStringLiteral("cmdShowHotspot"));
    place(*cmdShowHotspot, 10, 90, 110, 26);
    cmdShowHotspot->setCaption(QStringLiteral("Show Hotspot"));
    label(lblCursor.Add(1, *fraCursor), "Color depth:", 130, 94, 136, 18);
    label(lblCursor.Add(4, *fraCursor),
          "Note 1:   Right click on a point of magnified image to select hotspot,  or set the above [x, y] "
          "values.",
          10, 120, 250, 44);

    // ---- transparency ----
    fraHowToTake = std::make_unique<ui::Frame>(*this, QStringLiteral("fraHowToTake"));
    fraHowToTake->Move(10, 186, 270, 236);
    ckbUseTransparent = std::make_unique<ui::CheckBox>(*fraHowToTake, QStringLiteral("ckbUseTransparent"));
    place(*ckbUseTransparent, 10, 14, 250, 36);
    ckbUseTransparent->setCaption(
        QStringLiteral("Make transparency  (transparent areas are as white on Mask)"));
    picTranspColor = std::make_unique<ui::PictureBox>(*fraHowToTake, QStringLiteral("picTranspColor"));
    place(*picTranspColor, 12, 56, 24, 24);
    label(lblTranspColor.Add(0, *fraHowToTake), "Transparent color", 44, 54, 210, 18);
    label(lblTranspColor.Add(1, *fraHowToTake), "(Left click on magnified image to select)", 44, 72, 216, 18);
    label(
        lblRemarks.Add(1, *fraHowToTake),
        "Note 2:   It is advisable to inspect the saved file afterwards.  Some touch up using an Icon Editor "
        "might be necessary, e.g.  (i)  if a 32-BPP image is flattened to 24-BPP or  (ii) if a painted color "
        "happens to be the same color of your designated transparent color.",
        10, 96, 250, 134);

    // ---- previews ----
    lblActual = std::make_unique<ui::Label>(*this, QStringLiteral("lblActual"));
    lblActual->Move(300, 8, 60, 16);
    lblActual->setCaption(QStringLiteral("Actual"));
    picActual = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picActual"));
    picActual->Move(300, 26, 34, 34);
    lblMark.Add(0, *this).Move(440, 8, 60, 16);
    lblMark(0).setCaption(QStringLiteral("Mask"));
    lblMark(0).setToolTipText(QStringLiteral("White area represent transparent parts"));
    picMask = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picMask"));
    picMask->Move(440, 26, 34, 34);
    picImage = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picImage"));
    picImage->setVisible(false);
    lblMagnified = std::make_unique<ui::Label>(*this, QStringLiteral("lblMagnified"));
    lblMagnified->Move(300, 166, 120, 16);
    lblMagnified->setCaption(QStringLiteral("(Magnified)"));
    picBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picBase"));
    picBase->Move(300, 184, 200, 200);
    // The nesting does the scrolling: the picture moves inside picBase, which stays put and shows
    // a part of it, and the grid box belongs to the picture.
    picMagnified = std::make_unique<ui::PictureBox>(*picBase, QStringLiteral("picMagnified"));
    PicGrid = std::make_unique<ui::PictureBox>(*picMagnified, QStringLiteral("PicGrid"));
    picCopy = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picCopy"));
    picTemp = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picTemp"));
    for (ui::PictureBox *p : {picActual.get(), picMask.get(), picImage.get(), picBase.get(),
                              picMagnified.get(), PicGrid.get(), picCopy.get(), picTemp.get()})
        PixelBox(*p);
    // The loop above took the border from all the boxes; the frame of the magnified view gets its
    // own back, so this has to follow the loop.
    picBase->setBorderStyle(1);
    picTemp->setVisible(false);
    vsrDisp = std::make_unique<ui::VScrollBar>(*this, QStringLiteral("vsrDisp"));
    vsrDisp->Move(502, 184, 17, 200);
    hsrDisp = std::make_unique<ui::HScrollBar>(*this, QStringLiteral("hsrDisp"));
    hsrDisp->Move(300, 386, 200, 17);
    // The wheel works on both bars from any of the three stacked boxes. The callback supplies the
    // visible extent of the frame for the direction asked, read at the time of the call because
    // the frame is resized later.
    wheel = std::make_unique<ui::WheelScroll>(
        hsrDisp.get(), vsrDisp.get(),
        [this](Qt::Orientation o) {
            return o == Qt::Horizontal ? picBase->ScaleWidth() : picBase->ScaleHeight();
        },
        std::initializer_list<ui::Control *>{picMagnified.get(), PicGrid.get(), picBase.get()});
    lblDispXY = std::make_unique<ui::Label>(*this, QStringLiteral("lblDispXY"));
    lblDispXY->Move(300, 406, 200, 18);
    cmdProceed = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdProceed"));
    cmdProceed->Move(300, 432, 110, 28);
    cmdProceed->setCaption(QStringLiteral("Proceed"));
    cmdCancel = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdCancel"));
    cmdCancel->Move(420, 432, 110, 28);
    cmdCancel->setCaption(QStringLiteral("Cancel"));
    setCancelButton(cmdCancel.get());

    cboIconSize->Click.connect([this] { cboIconSize_Click(); });
    ckbUseTransparent->Click.connect([this] { ckbUseTransparent_Click(); });
    picMagnified->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMagnified_MouseMove(b, s, x, y); });
    picMagnified->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picMagnified_MouseUp(b, s, x, y); });
    cmdShowHotspot->Click.connect([this] { cmdShowHotspot_Click(); });
    // Change and Scroll share one handler so that the picture follows the thumb while it is being
    // dragged, not just when it is let go.
    vsrDisp->Change.connect([this] { vsrDisp_Change(); });
    vsrDisp->Scroll.connect([this] { vsrDisp_Change(); });
    hsrDisp->Change.connect([this] { hsrDisp_Change(); });
    hsrDisp->Scroll.connect([this] { hsrDisp_Change(); });
    cmdProceed->Click.connect([this] { cmdProceed_Click(); });
    cmdCancel->Click.connect([this] { cmdCancel_Click(); });
}

// The mode is read from the global at each call and not stored, so gDialogString must keep its
// value while the window is open. Any text other than "0" counts as cursor mode.
bool frmQvFileSaveICOorCUR::IconMode() const {
    return gDialogString == QLatin1String("0");
}

// ---- load, activation, unload ---------------------------------------------------------------------

void frmQvFileSaveICOorCUR::Form_Load() {
    // Filling the lists and choosing their first row can raise click events. While this flag is
    // set their handlers return at once, so nothing is drawn before the sizes are known.
    mBusy = true;
    mViewLaidOut = false;
    // gFileToOpen brings the suggested name in and takes the saved path out. It is emptied right
    // after reading so that the suggestion cannot be taken for a result.
    mDefaultFileName = gFileToOpen;
    gFileToOpen.clear();
    const bool icon = IconMode();
    setCaption(icon ? QStringLiteral("Save as Icon") : QStringLiteral("Save as Cursor"));
    fraIcon->setVisible(icon);
    fraCursor->setVisible(!icon);
    // Must be read before the flag is cleared on the next line: coming in it tells of a
    // multi-image source, going out it tells whether a file was saved.
    mFromMultiImageFile = gDialogFlag != 0 && gDialogMode == 0;
    gDialogFlag = 0;
    lblDispXY->setCaption(QString());
    SizePictureBoxClient(*picActual, 32, 32);
    picMagnified->Move(0, 0);
    PicGrid->setVisible(false);
    PicGrid->setForeColor(kGridGrey);
    // A system colour has to be turned into plain red, green and blue here, since the previews use
    // it as the background that shows through transparent pixels.
    mBackColor = int32_t(ui::Colors::Resolve(BackColor()) & 0xFFFFFF);
    picActual->setBackColor(mBackColor);
    picMagnified->setBackColor(mBackColor);
    picCopy->setVisible(false);
    vsrDisp->setVisible(false);
    hsrDisp->setVisible(false);
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    if (!icon) {
        for (int16_t i = 0; i < 2; ++i) {
            cboCursorHotSpot(i).Clear();
            // A cursor is 32 x 32 here, so the hotspot lists run from 0 to 31 and a row number
            // equals its coordinate.
            for (int32_t v = 0; v < 32; ++v)
                cboCursorHotSpot(i).AddItem(QString::number(v));
            cboCursorHotSpot(i).setListIndex(0);
        }
    } else {
        cboIconSize->Clear();
        const int n = gDialogMode == 0 ? 9 : 4;
        for (int i = 0; i < n; ++i)
            cboIconSize->AddItem(QString::fromLatin1(kSizes[i].item));
        cboIconSize->setListIndex(0);
    }
    picTranspColor->setBackColor(kWhite);
    mBusy = false;
}

void frmQvFileSaveICOorCUR::Form_Activate() {
    // Form_Load just prepares the controls; the planes and previews are first built here, and
    // built again at each later activation.
    RefreshForSize();
}

// Stopping the flash lets FlashHotspot come back and find the window unloaded. The bitmap is
// static and would otherwise hold its picture after the window has gone.
void frmQvFileSaveICOorCUR::Form_Unload(int16_t &) {
    mHotspotBlink.Stop();
    DIBtemp.ClearUp();
    cICO.reset();
}

void frmQvFileSaveICOorCUR::Form_MouseMove(int16_t, int16_t, float, float) {
    lblDispXY->setCaption(QString());
}

// ---- events ---------------------------------------------------------------------------------------

void frmQvFileSaveICOorCUR::cboIconSize_Click() {
    if (!mBusy)
        RefreshForSize();
}

void frmQvFileSaveICOorCUR::ckbUseTransparent_Click() {
    if (mBusy)
        return;
    // Rebuilding the planes also redraws the magnified picture without its grid, so the grid has
    // to be laid on afterwards. picCopy is left alone, and later clicks still pick from the
    // colours as they were at the last RefreshForSize.
    MakeIconImage();
    OverlayGrid();
}

void frmQvFileSaveICOorCUR::picMagnified_MouseMove(int16_t, int16_t, float X, float Y) {
    // The cell size is a divisor below, so the test for zero or less must come first.
    if (mBusy || !picMagnified->picture() || mCellSize <= 0)
        return;
    // Whole-number division turns a position into an icon pixel: at 6 pixels per cell, X = 100
    // gives 16.
    lblDispXY->setCaption(QStringLiteral("X = ") + QString::number(int32_t(X) / mCellSize) +
                          QStringLiteral("    Y = ") + QString::number(int32_t(Y) / mCellSize));
}

void frmQvFileSaveICOorCUR::picMagnified_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (mBusy || !picMagnified->picture() || mCellSize <= 0)
        return;
    if (Button == ui::vbLeftButton) {
        // The colour is read from picCopy and not from the visible picture, whose grid lines and
        // background colour are not part of the image. A point outside the copy gives CLR_INVALID
        // and is ignored.
        const gdi::COLORREF c = gdi::GetPixel(picCopy->hDC(), int(X), int(Y));
        if (c == gdi::CLR_INVALID)
            return;
        picTranspColor->setBackColor(int32_t(c & 0xFFFFFF));
        // With the box unticked the colour is just remembered; ticking the box later applies it.
        if (ckbUseTransparent->Value() == ui::vbChecked) {
            MakeIconImage();
            OverlayGrid();
        }
    } else if (Button == ui::vbRightButton && gDialogString == QLatin1String("1")) {
        // During a flash the lists take the pixel all the same (the flash goes on where it is).
        const int32_t x = std::clamp(int32_t(X) / mCellSize, 0, 31),
                      y = std::clamp(int32_t(Y) / mCellSize, 0, 31);
        cboCursorHotSpot(0).setListIndex(x);
        cboCursorHotSpot(1).setListIndex(y);
        FlashHotspot(x, y);
    }
}

void frmQvFileSaveICOorCUR::cmdShowHotspot_Click() {
    FlashHotspot(cboCursorHotSpot(0).Text().toInt(), cboCursorHotSpot(1).Text().toInt());
}

void frmQvFileSaveICOorCUR::FlashHotspot(int32_t inX, int32_t inY) {
    // Events run between the steps, so a second click can arrive here in mid-flash; it is dropped,
    // and the lists keep the new position.
    if (mHotspotBlink.Running())
        return;
    // Each step shows the pixel on the previews, then gives the planes their own pixel back before
    // events run: a save, or a new transparent colour, made meanwhile sees the icon as it is. The
    // pixels are read at each step, as a command that ran meanwhile may have changed them.
    const auto show = [this, inX, inY](int32_t inColor) {
        const gdi::COLORREF image = gdi::GetPixel(picImage->hDC(), inX, inY);
        const gdi::COLORREF mask = gdi::GetPixel(picMask->hDC(), inX, inY);
        gdi::SetPixelV(picImage->hDC(), inX, inY, gdi::COLORREF(inColor));
        // A black mask pixel makes the spot opaque, so the flash colour appears unmixed even where
        // the icon is transparent.
        gdi::SetPixelV(picMask->hDC(), inX, inY, kBlack);
        ComposeActualPreview();
        ShowMagnifiedPreview();
        OverlayGrid();
        // CLR_INVALID means the point lies outside the plane or could not be read, so there is no
        // old colour to put back.
        if (image != gdi::CLR_INVALID)
            gdi::SetPixelV(picImage->hDC(), inX, inY, image);
        if (mask != gdi::CLR_INVALID)
            gdi::SetPixelV(picMask->hDC(), inX, inY, mask);
    };
    // Proceed pressed during the flash is carried out once it is over, with the previews showing
    // the icon again; a Cancel meanwhile ends it (Form_Unload).
    const bool pressed =
        mHotspotBlink.Run(6, 100, [&show](int32_t step) { show(step % 2 ? kFlashColor2 : 0x0000FF); });
    // The window may have been closed by an event during the run, and its boxes must not be drawn
    // on after that.
    if (!IsLoaded())
        return;
    // The last step gave the planes their pixels back but left the flash colour in the previews,
    // so these are composed once more before a kept press of Proceed is carried out.
    ComposeActualPreview();
    ShowMagnifiedPreview();
    OverlayGrid();
    if (pressed)
        cmdProceed_Click();
}

void frmQvFileSaveICOorCUR::vsrDisp_Change() {
    if (mBusy)
        return;
    mBusy = true;
    // The picture moves against the bar: a value of 20 puts its top at -20, so its row 20 appears
    // at the upper edge of the frame.
    picMagnified->setTop(-vsrDisp->Value());
    mBusy = false;
}

void frmQvFileSaveICOorCUR::hsrDisp_Change() {
    if (mBusy)
        return;
    mBusy = true;
    picMagnified->setLeft(-hsrDisp->Value());
    mBusy = false;
}

void frmQvFileSaveICOorCUR::cmdProceed_Click() {
    if (mHotspotBlink.KeepPress())
        return; // carried out when the flash is over (FlashHotspot)
    const bool icon = IconMode();
    // This is a reminder with an OK button and no choice; the save goes on afterwards, and the
    // user avoids overwriting by naming another file in the dialog.
    if (mFromMultiImageFile) {
        const QString k = icon ? QStringLiteral("icon") : QStringLiteral("cursor");
        ui::MsgBox(QStringLiteral("Reminder:  Current image is from a multi-") + k +
                       QStringLiteral(" file.  If you are to\r\navoid overwriting it with a single ") + k +
                       QStringLiteral(", save to a new file spec.\r\n"),
                   ui::vbOKOnly, kTitle);
    }
    if (!gDialog)
        return;
    const QString path =
        gDialog->ShowSave(int32_t(hWnd()), mDefaultFileName,
                          icon ? QStringLiteral("(*.ico)|*.ico") : QStringLiteral("(*.cur)|*.cur"),
                          icon ? QStringLiteral("ico") : QStringLiteral("cur"), true, QString(), 1, QString(),
                          QStringLiteral("File path"));
    // A dialog left without a path changes nothing and keeps this window open, as does a read-only
    // target below, so the user can try again.
    if (path.isEmpty())
        return;
    // The writers replace an existing file through a temporary file and a rename: nothing is
    // deleted first, so a failed write leaves the old file as it was.
    if (QFileInfo::exists(path) && IsFileProtected(path)) {
        ui::MsgBox(path + QStringLiteral("\r\nFile is read only."), ui::vbOKOnly, kTitle);
        return;
    }
    gDialogFlag = 0;
    if (!cICO)
        cICO = std::make_unique<clsICO>();
    bool as32 = false;
    bool ok;
    if (icon) {
        // SaveIcon takes its mask through this adapter, whereas SaveCursor takes the picture box
        // itself. The adapter refers to picMask, which has to hold the finished mask at this
        // point.
        PictureBoxIconPicture mask(*picMask);
        ok = cICO->SaveIcon(*picImage, mask, path, as32);
    } else {
        const int16_t x = int16_t(std::nearbyint(cboCursorHotSpot(0).Text().toDouble()));
        const int16_t y = int16_t(std::nearbyint(cboCursorHotSpot(1).Text().toDouble()));
        ok = cICO->SaveCursor(*picImage, *picMask, path, x, y, as32);
    }
    // The caller learns the outcome from two globals: flag -1 with the path after a save, flag 0
    // with an empty path after a failure. The window closes in both cases, so a failed write
    // cannot be retried from here.
    if (ok) {
        gDialogFlag = -1;
        gFileToOpen = path;
    } else {
        gFileToOpen.clear();
        ui::MsgBox(icon ? QStringLiteral("Failed to save icon file.")
                        : QStringLiteral("Failed to save cursor file."),
                   ui::vbOKOnly, kTitle);
    }
    DIBtemp.ClearUp();
    Unload();
    ui::DoEvents();
}

void frmQvFileSaveICOorCUR::cmdCancel_Click() {
    // Leaves the globals as a failed save does, with flag 0 and an empty path, so the caller sees
    // that no file was written.
    gDialogFlag = 0;
    gFileToOpen.clear();
    Unload();
}

// ---- building the planes --------------------------------------------------------------------------

void frmQvFileSaveICOorCUR::GetCellSizeFromList() {
    const int32_t i = cboIconSize->ListIndex();
    // Cursor mode and a list without a selection (index -1) fall back to 6, which goes with the
    // side of 32 that GetIconSizeFromList uses for the same cases. The two fallbacks must agree,
    // or the magnified picture would no longer be 192 pixels wide.
    mCellSize = IconMode() && i >= 0 && i < 9 ? kSizes[i].cell : 6;
}

void frmQvFileSaveICOorCUR::GetIconSizeFromList() {
    const int32_t i = cboIconSize->ListIndex();
    mIconWidth = mIconHeight = IconMode() && i >= 0 && i < 9 ? kSizes[i].side : 32;
}

void frmQvFileSaveICOorCUR::RefreshForSize() {
    // The order matters: cell and icon size come first because every box is sized from them, the
    // layout comes before the scroll ranges that measure it, and the planes are built once their
    // boxes have the new size.
    GetCellSizeFromList();
    GetIconSizeFromList();
    LayoutMagnifiedView();
    for (ui::PictureBox *p : {picImage.get(), picMask.get(), picActual.get(), picTemp.get()})
        SizePictureBoxClient(*p, mIconWidth, mIconHeight);
    if (!IconMode()) {
        vsrDisp->setVisible(false);
        hsrDisp->setVisible(false);
    } else {
        // Rows above 5 are 72, 96 and 128 pixels, which magnify to more than the 194 pixels of the
        // frame. In cursor mode this is not asked, as 32 x 6 = 192 fits.
        const bool scroll = cboIconSize->ListIndex() > 5;
        vsrDisp->setVisible(scroll);
        hsrDisp->setVisible(scroll);
        if (scroll)
            SetScrollRanges();
    }
    MakeIconImage();
    // The pick copy: the colour plane magnified, its transparent pixels white.
    picCopy->setPicture(nullptr);
    SizePictureBoxClient(*picCopy, mCellSize * mIconWidth, mCellSize * mIconHeight);
    picCopy->Cls();
    gdi::HDC t = picTemp->hDC();
    gdi::BitBlt(t, 0, 0, mIconWidth, mIconHeight, picImage->hDC(), 0, 0, gdi::SRCCOPY);
    // Transparent pixels are black in the colour plane. Turned white here, they cannot be mistaken
    // for black parts of the image when the user clicks on them.
    for (int32_t y = 0; y < mIconHeight; ++y)
        for (int32_t x = 0; x < mIconWidth; ++x)
            if ((gdi::GetPixel(picMask->hDC(), x, y) & 0xFFFFFF) != kBlack)
                gdi::SetPixelV(t, x, y, kWhite);
    picTemp->setPicture(picTemp->Image());
    // Plain repetition keeps each cell in the exact colour of its pixel. A blending mode would
    // make in-between colours at the edges, and a colour picked there would match nothing in
    // ApplyTransparentColor, which compares for equality.
    const int previous = gdi::SetStretchBltMode(picCopy->hDC(), gdi::COLORONCOLOR);
    gdi::StretchBlt(picCopy->hDC(), 0, 0, mCellSize * mIconWidth, mCellSize * mIconHeight, t, 0, 0,
                    mIconWidth, mIconHeight, gdi::SRCCOPY);
    // SetStretchBltMode returns 0 when it fails, so there is an old mode to restore only for other
    // values.
    if (previous)
        gdi::SetStretchBltMode(picCopy->hDC(), previous);
    picCopy->setPicture(picCopy->Image());
    OverlayGrid();
}

void frmQvFileSaveICOorCUR::LayoutMagnifiedView() {
    PicGrid->setPicture(nullptr);
    // The grid is later combined with the picture by AND, and white leaves a pixel unchanged, so
    // everything between the lines has to be white.
    PicGrid->setBackColor(kWhite);
    PicGrid->Cls();
    picMagnified->Move(0, 0);
    PicGrid->Move(0, 0);
    const int32_t side = mCellSize * mIconWidth, sideY = mCellSize * mIconHeight;
    SizePictureBoxClient(*picMagnified, side, sideY);
    SizePictureBoxClient(*PicGrid, side, sideY);
    // Done once per load: the frame gets its inner size, and the bars and the position label are
    // then lined up with the size it really has. Form_Load resets the flag.
    if (!mViewLaidOut) {
        SizePictureBoxClient(*picBase, kFrameInner, kFrameInner);
        ui::DoEvents();
        vsrDisp->Move(picBase->Left() + picBase->Width() + 1, picBase->Top(), vsrDisp->Width(),
                      picBase->Height());
        hsrDisp->Move(picBase->Left(), picBase->Top() + picBase->Height() + 1, picBase->Width(),
                      hsrDisp->Height());
        lblDispXY->Move(lblDispXY->Left(), hsrDisp->Top() + hsrDisp->Height() + 3);
        mViewLaidOut = true;
    }
    PicGrid->Cls();
    // Lines run strictly inside the picture: 32 cells of 6 pixels give lines at 6 to 186, and none
    // at 192.
    for (int32_t i = 1; mCellSize * i < std::max(side, sideY); ++i) {
        if (mCellSize * i < sideY)
            PicGrid->Line(0, mCellSize * i, side, mCellSize * i, kGridGrey);
        if (mCellSize * i < side)
            PicGrid->Line(mCellSize * i, 0, mCellSize * i, sideY, kGridGrey);
    }
    PicGrid->setPicture(PicGrid->Image());
}

void frmQvFileSaveICOorCUR::SetScrollRanges() {
    const int32_t v = int32_t(picMagnified->ScaleHeight() - picBase->ScaleHeight());
    const int32_t h = int32_t(picMagnified->ScaleWidth() - picBase->ScaleWidth());
    for (auto [bar, max] : {std::pair<ui::ScrollBar *, int32_t>{vsrDisp.get(), v}, {hsrDisp.get(), h}}) {
        // The range is the part that does not fit: a picture of 216 pixels in a frame of 194
        // scrolls by 0 to 22. A picture smaller than the frame gives a negative number, which
        // becomes 0.
        bar->setMax(std::max(0, max));
        if (max > 0) {
            bar->setSmallChange(1);
            bar->setLargeChange(5);
        }
    }
    vsrDisp->setValue(0);
    hsrDisp->setValue(0);
    picMagnified->Move(0, 0);
}

void frmQvFileSaveICOorCUR::MakeIconImage() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int32_t W = mIconWidth, H = mIconHeight;
    picActual->Cls();
    for (ui::PictureBox *p : {picImage.get(), picMask.get()}) {
        p->setPicture(nullptr);
        p->setBackColor(kBlack);
        p->Cls();
    }
    picMagnified->Cls();
    // Without a bitmap both sizes are 0, nothing is stretched, and the loop over the margins then
    // covers the whole icon, which comes out fully transparent.
    const int32_t w = DIBtemp.DIBhDIB() ? DIBtemp.DIBWidth() : 0,
                  h = DIBtemp.DIBhDIB() ? DIBtemp.DIBHeight() : 0;
    int32_t fw = 0, fh = 0;
    if (w > 0 && h > 0)
        FitSizeInBox(w, h, W, H, fw, fh, false);
    mFitWidth = fw, mFitHeight = fh;
    // Centres the picture; an odd remainder goes to the right and the bottom. A width of 21 in 32
    // leaves 11, so 5 columns stay free on the left and 6 on the right.
    mFitLeft = (W - fw) / 2;
    mFitTop = (H - fh) / 2;
    gdi::HDC img = picImage->hDC();
    if (fw > 0 && fh > 0) {
        // Halftone reads the source once and averages what each target pixel covers.
        const int previous = gdi::SetStretchBltMode(img, gdi::HALFTONE);
        gdi::StretchBlt(img, mFitLeft, mFitTop, fw, fh, DIBtemp.DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
        if (previous)
            gdi::SetStretchBltMode(img, previous);
    }
    // Has to run before the margins are marked, since it starts by painting the whole mask black
    // and would wipe their white pixels.
    ApplyTransparentColor();
    gdi::HDC mask = picMask->hDC();
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x)
            if (x < mFitLeft || x >= mFitLeft + fw || y < mFitTop || y >= mFitTop + fh) {
                // Margins around the fitted picture are made transparent even when the box is
                // unticked: black in the picture and white on the mask, the pair that leaves the
                // background as it is.
                gdi::SetPixelV(img, x, y, kBlack);
                gdi::SetPixelV(mask, x, y, kWhite);
            }
    picImage->setPicture(picImage->Image());
    picMask->setPicture(picMask->Image());
    ComposeActualPreview();
    if (!cICO)
        cICO = std::make_unique<clsICO>();
    // Counted on the finished plane, so the black of margins and transparent pixels is among the
    // colours. Results other than 2, 16 and 256 are shown as true colour.
    const int32_t colors = cICO->GetColorBitCount_Image(*picImage);
    QString text;
    switch (colors) {
    case 2:
        text = QStringLiteral("1 BPP   2-color");
        break;
    case 16:
        text = QStringLiteral("4 BPP   16-color");
        break;
    case 256:
        text = QStringLiteral("8 BPP   256-color");
        break;
    default:
        text = QStringLiteral("True Color");
        break;
    }
    if (IconMode())
        lblIcon(2).setCaption(text);
    else
        lblCursor(1).setCaption(QStringLiteral("Color depth:   ") + text);
    ui::DoEvents();
    // Draws the magnified picture without grid lines; whoever calls MakeIconImage has to call
    // OverlayGrid afterwards, as the three callers here do.
    ShowMagnifiedPreview();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvFileSaveICOorCUR::ApplyTransparentColor() {
    gdi::HDC mask = picMask->hDC(), img = picImage->hDC();
    // The mask starts fully opaque. With the box unticked it stays so, and the next test ends the
    // work there.
    gdi::PatBlt(mask, 0, 0, mIconWidth, mIconHeight, gdi::BLACKNESS);
    if (ckbUseTransparent->Value() != ui::vbChecked)
        return;
    const int32_t c = picTranspColor->BackColor() & 0xFFFFFF;
    for (int32_t x = 0; x < mIconWidth; ++x)
        for (int32_t y = 0; y < mIconHeight; ++y)
            if (int32_t(gdi::GetPixel(img, x, y) & 0xFFFFFF) == c) {
                gdi::SetPixelV(img, x, y, kBlack);
                gdi::SetPixelV(mask, x, y, kWhite);
            }
}

void frmQvFileSaveICOorCUR::ComposeActualPreview() {
    picActual->setPicture(nullptr);
    picActual->setBackColor(mBackColor);
    picActual->Cls();
    // AND with the mask clears opaque pixels and keeps the background under transparent ones; XOR
    // with the picture then adds the colours. On a background of 0xF0F0F0, an opaque pixel goes to
    // 0 and then to its own colour, while a transparent one stays 0xF0F0F0 because the picture is
    // black there. The order of the two steps cannot be swapped.
    gdi::BitBlt(picActual->hDC(), 0, 0, mIconWidth, mIconHeight, picMask->hDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(picActual->hDC(), 0, 0, mIconWidth, mIconHeight, picImage->hDC(), 0, 0, gdi::SRCINVERT);
    picActual->setPicture(picActual->Image());
}

void frmQvFileSaveICOorCUR::ShowMagnifiedPreview() {
    picMagnified->setPicture(nullptr);
    picMagnified->Cls();
    // Enlarges the composed preview, so ComposeActualPreview must have run first. Repeating pixels
    // turns each one into an even square of mCellSize, which lines up with the grid.
    const int previous = gdi::SetStretchBltMode(picMagnified->hDC(), gdi::COLORONCOLOR);
    gdi::StretchBlt(picMagnified->hDC(), 0, 0, mCellSize * mIconWidth, mCellSize * mIconHeight,
                    picActual->hDC(), 0, 0, mIconWidth, mIconHeight, gdi::SRCCOPY);
    if (previous)
        gdi::SetStretchBltMode(picMagnified->hDC(), previous);
    picMagnified->setPicture(picMagnified->Image());
}

void frmQvFileSaveICOorCUR::OverlayGrid() {
    // White grid areas keep the picture and the grey 0x808080 lines keep just the top bit of each
    // colour part: white turns to 0x808080 and pure red 0x0000FF to 0x000080, while black stays
    // black and shows no line. Laying the grid on twice changes nothing more.
    gdi::BitBlt(picMagnified->hDC(), 0, 0, mCellSize * mIconWidth, mCellSize * mIconHeight, PicGrid->hDC(), 0,
                0, gdi::SRCAND);
    picMagnified->setPicture(picMagnified->Image());
}

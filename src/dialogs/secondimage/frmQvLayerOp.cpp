// The layer operation window.
#include "dialogs/secondimage/frmQvLayerOp.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "dialogs/ButtonPictures.h"
#include "dialogs/IDialogImageHost.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>

namespace {

// A copy of a whole bitmap into a new one of its size; false when it cannot be made.
bool CopyOf(clsDIB &inSource, clsDIB &outCopy) {
    // Without a source bitmap outCopy is left untouched, so a caller that ignores the result keeps
    // what it had.
    if (!inSource.DIBhDIB())
        return false;
    // The new bitmap can stay unfilled because the painting that follows covers it whole, both
    // being the same size.
    if (!outCopy.CreateUnfilledDIB(inSource.DIBWidth(), inSource.DIBHeight(), 32, 0xFFFFFF))
        return false;
    outCopy.PaintFromDIBtoDIB(inSource, outCopy);
    return true;
}

} // namespace

// Builds the controls and lays them out in pixels, then connects the events last, so that setting
// captions and positions here cannot run a handler of this window. The controls held by pointer
// are made in the body because their parent is a frame or a box rather than the window.
frmQvLayerOp::frmQvLayerOp()
    : Form(QStringLiteral("frmQvLayerOp")), fraBlendIn(*this, QStringLiteral("fraBlendIn")),
      fraTexturize(*this, QStringLiteral("fraTexturize")), cboPattern(*this, QStringLiteral("cboPattern"), 2),
      DrvList(*this, QStringLiteral("DrvList")), FolList(*this, QStringLiteral("FolList")),
      FilList(*this, QStringLiteral("FilList")), ucViewportA1(*this, QStringLiteral("ucViewportA1")),
      ucViewport1(*this, QStringLiteral("ucViewport1")), ucProgress1(*this, QStringLiteral("ucProgress1")),
      cmdLoadSource(*this, QStringLiteral("cmdLoadSource")), cmdUndo(*this, QStringLiteral("cmdUndo")),
      cmdProceed(*this, QStringLiteral("cmdProceed")), cmdCancel(*this, QStringLiteral("cmdCancel")),
      picNoAutoRedraw(*this, QStringLiteral("picNoAutoRedraw")), picAuto(*this, QStringLiteral("picAuto")),
      loader_(SecondImageLoader::Window::Layer, picNoAutoRedraw, picAuto) {
    setBorderStyle(ui::vbFixedToolWindow);
    setControlBox(false);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setWidth(ui::Screen::TwipsPerPixelX() * 900);
    setHeight(ui::Screen::TwipsPerPixelY() * 640);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // Controls inside the two frames are placed in twips, so pixel positions are converted here.
    // Controls directly on the window are moved in plain pixels, since its scale mode is pixels.
    auto place = [&](ui::Control &c, int x, int y, int w, int h) { c.Move(x * tx, y * ty, w * tx, h * ty); };
    const QString settings = QStringLiteral("Settings for next Load Source operation");
    const QString drag = QStringLiteral("Drag region to position after loading source  (if necessary, use "
                                        "scroll bar, then continue to drag).  "
                                        "Click anywhere outside region to fix it.      Note: you may also "
                                        "just right click at position point to "
                                        "move to.");
    const QString note =
        QStringLiteral("Note:  Any change to setting will take effect on next Load Source (or Paste)  only");
    // Both frames take the same place. Form_Load shows the one that belongs to the operation.
    for (ui::Frame *f : {&fraBlendIn, &fraTexturize}) {
        f->Move(10, 8, 300, 250);
        f->setCaption(settings);
    }
    // Blend In.
    ckbUseTranspColor = std::make_unique<ui::CheckBox>(fraBlendIn, QStringLiteral("ckbUseTranspColor"));
    place(*ckbUseTranspColor, 10, 22, 236, 20);
    ckbUseTranspColor->setCaption(QStringLiteral("  Set transparency in source image"));
    picTranspColor = std::make_unique<ui::PictureBox>(fraBlendIn, QStringLiteral("picTranspColor"));
    place(*picTranspColor, 252, 20, 36, 22);
    ui::Label &rc = lblRemarks.Add(9, fraBlendIn);
    place(rc, 10, 46, 280, 30);
    rc.setWordWrap(true);
    rc.setCaption(QStringLiteral("(Right click on source image to select transparent color"));
    ui::Label &bl = lblCaption.Add(0, fraBlendIn);
    place(bl, 10, 82, 80, 20);
    bl.setCaption(QStringLiteral("Blend in %"));
    cboTranslucency = std::make_unique<ui::ComboBox>(fraBlendIn, QStringLiteral("cboTranslucency"), 2);
    place(*cboTranslucency, 100, 80, 70, 22);
    ckbTile = std::make_unique<ui::CheckBox>(fraBlendIn, QStringLiteral("ckbTile"));
    place(*ckbTile, 10, 108, 280, 20);
    ckbTile->setCaption(QStringLiteral(" Blend in at a selected location"));
    // Texturize.
    ckbTextureAtLocaitionOnly =
        std::make_unique<ui::CheckBox>(fraTexturize, QStringLiteral("ckbTextureAtLocaitionOnly"));
    place(*ckbTextureAtLocaitionOnly, 10, 22, 280, 20);
    ckbTextureAtLocaitionOnly->setCaption(QStringLiteral("Texturize in a selected location"));
    ui::Label &sl = lblCaption.Add(1, fraTexturize);
    place(sl, 10, 50, 90, 20);
    sl.setCaption(QStringLiteral("Texture style"));
    cboStyle = std::make_unique<ui::ComboBox>(fraTexturize, QStringLiteral("cboStyle"), 2);
    place(*cboStyle, 110, 48, 90, 22);
    ui::Label &wl = lblCaption.Add(2, fraTexturize);
    place(wl, 10, 78, 90, 20);
    wl.setCaption(QStringLiteral("Weight"));
    cboWeight = std::make_unique<ui::ComboBox>(fraTexturize, QStringLiteral("cboWeight"), 2);
    place(*cboWeight, 110, 76, 70, 22);
    // lblRemarks is one array across both frames, so the drag hint and the note need their own
    // index in each: 10 and 11 for Blend In, 5 and 6 for Texturize.
    for (auto [frame, dragIndex, noteIndex] :
         {std::tuple{&fraBlendIn, 10, 11}, std::tuple{&fraTexturize, 5, 6}}) {
        ui::Label &d = lblRemarks.Add(int16_t(dragIndex), *frame);
        place(d, 10, 134, 280, 70);
        d.setWordWrap(true);
        d.setCaption(drag);
        ui::Label &n = lblRemarks.Add(int16_t(noteIndex), *frame);
        place(n, 10, 206, 280, 40);
        n.setWordWrap(true);
        n.setCaption(note);
    }
    // The file chooser.
    cboPattern.Move(10, 266, 300, 22);
    DrvList.Move(10, 294, 300, 22);
    FolList.Move(10, 322, 300, 120);
    FilList.Move(10, 448, 300, 120);
    // The source viewer with its paste button, and the preview canvas.
    ui::Label &srcLabel = lblCaption.Add(3, *this);
    srcLabel.Move(322, 8, 200, 18);
    srcLabel.setCaption(QStringLiteral("(Source Image)"));
    ucViewportA1.Move(322, 28, 240, 180);
    ui::Label &srcSize = lblRemarks.Add(0, *this);
    srcSize.Move(322, 212, 200, 18);
    ui::PictureBox &box = picContainer.Add(0, *this);
    box.setBorderStyle(0);
    box.setScaleMode(ui::vbPixels);
    box.Move(572, 28, 30, 30);
    cmdPaste = std::make_unique<ui::CommandButton>(box, QStringLiteral("cmdPaste"));
    cmdPaste->Move(0, 0, 28, 28); // the box's scale is pixels
    cmdPaste->setStyle(1);
    cmdPaste->setPicture(ButtonPictures::Make(ButtonPictures::Kind::Paste));
    cmdPaste->setToolTipText(QStringLiteral("Paste from Clipboard"));
    ui::Label &prevLabel = lblCaption.Add(4, *this);
    prevLabel.Move(322, 236, 200, 18);
    prevLabel.setCaption(QStringLiteral("(Preview)"));
    ucViewport1.Move(322, 256, 566, 312);
    ui::Label &prevSize = lblRemarks.Add(8, *this);
    prevSize.Move(530, 236, 200, 18);
    ucProgress1.Move(10, 576, 878, 12);
    const struct {
        ui::CommandButton *b;
        const char *caption, *tip;
    } buttons[] = {{&cmdLoadSource, "Load Source", "Load currently selected source image to canvas"},
                   {&cmdUndo, "Undo ", "Undo all"},
                   {&cmdProceed, "Proceed", "Proceed and exit"},
                   {&cmdCancel, "Cancel", "Abort and exit"}};
    // Buttons are 92 wide and start 98 apart, at 500, 598, 696 and 794, so the last ends at 886
    // within the window's 900.
    for (int i = 0; i < 4; ++i) {
        buttons[i].b->Move(500 + i * 98, 596, 92, 30);
        buttons[i].b->setCaption(QString::fromLatin1(buttons[i].caption));
        buttons[i].b->setToolTipText(QString::fromLatin1(buttons[i].tip));
    }
    setCancelButton(&cmdCancel);
    for (ui::PictureBox *hidden : {&picNoAutoRedraw, &picAuto}) {
        hidden->setVisible(false);
        hidden->setScaleMode(ui::vbPixels);
    }
    // The loader is given this hook so that the old source picture and its size are taken down by
    // the window itself.
    loader_.BeforeDispatch = [this] { ClearSourceView(); };
    // A percentage equal to the one shown is dropped, which spares repainting the bar, and
    // noProgress_ silences it altogether while a dragged texture is recomputed.
    Filtertemp.onProgress = [this](int32_t p) {
        if (noProgress_ || p == shownPercent_)
            return;
        shownPercent_ = p;
        ucProgress1.setValue(p);
    };
    // -1 is no percentage, so the first report of the next run differs from it and is shown, even
    // when it is 0.
    Filtertemp.onProgressEnd = [this] {
        shownPercent_ = -1;
        ucProgress1.setValue(0);
    };
    DrvList.Change.connect([this] { DrvList_Change(); });
    FolList.Change.connect([this] { FolList_Change(); });
    cboPattern.Click.connect([this] { cboPattern_Click(); });
    FilList.PathChange.connect([this] { FilList_PathChange(); });
    FilList.PatternChange.connect([this] { FilList_PatternChange(); });
    FilList.Click.connect([this] { FilList_Click(); });
    cmdPaste->Click.connect([this] { cmdPaste_Click(); });
    ucViewportA1.NotifyClickData.connect(
        [this](int32_t b, int32_t x, int32_t y, int32_t c) { ucViewportA1_NotifyClickData(b, x, y, c); });
    ucViewport1.NotifyRegionMoved.connect([this] { ucViewport1_NotifyRegionMoved(); });
    ucViewport1.NotifyRegionStatus.connect([this] { ucViewport1_NotifyRegionStatus(); });
    cmdLoadSource.Click.connect([this] { cmdLoadSource_Click(); });
    cmdUndo.Click.connect([this] { cmdUndo_Click(); });
    cmdProceed.Click.connect([this] { cmdProceed_Click(); });
    cmdCancel.Click.connect([this] { cmdCancel_Click(); });
}

// The opener chooses the operation through gDialogString: "0" is Blend In, and any other value is
// handled as Texturize. It is read anew on each call, so the string must not change while the
// window is open.
bool frmQvLayerOp::Blend() const {
    return gDialogString == QLatin1String("0");
}

void frmQvLayerOp::Form_Load() {
    // While busy_ is set, cboPattern_Click returns at once, so filling the list and choosing its
    // first entry does not touch the file list yet. Form_Activate sets the pattern later.
    busy_ = true;
    firstActivation_ = true;
    allPattern_ = SecondImageLoader::PatternOfLibraries();
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    setCaption(Blend() ? QStringLiteral("Layer operation - Blend In")
                       : QStringLiteral("Layer operation - Texturize"));
    // The opener leaves the copy of its image to the window: the active document's canvas image.
    IDialogImageHost *host = ActiveImageHost();
    clsDIB *doc = host ? &host->HostImage().Viewport.DIB : nullptr;
    // Without an active document or image DIBorig is emptied. ApplyLayerOperation refuses to work
    // in that case, so the window can still open.
    if (!doc || !CopyOf(*doc, DIBorig))
        DIBorig.ClearUp();
    lblRemarks(8).setCaption(QString::number(DIBorig.DIBWidth()) + QStringLiteral(" x ") +
                             QString::number(DIBorig.DIBHeight()));
    lblRemarks(0).setCaption(QString());
    fraBlendIn.setVisible(gDialogString == QLatin1String("0"));
    fraTexturize.setVisible(gDialogString == QLatin1String("1"));
    cboPattern.Clear();
    for (const char *p :
         {"(All supported)", "*.bmp", "*.gif", "*.jpg;*.jpeg;*.jpe", "*.wmf;*.emf", "*.tga", "*.pcx"})
        cboPattern.AddItem(QString::fromLatin1(p));
    // PNG needs either GDI+ or zlib, TIFF needs GDI+. The list leaves out what cannot be read, and
    // the tool tip gives the reason.
    if (gGdiPlusAvailable || gZlibAvailable != 0)
        cboPattern.AddItem(QStringLiteral("*.png;*.apng"));
    if (gGdiPlusAvailable)
        cboPattern.AddItem(QStringLiteral("*.tif;*.tiff"));
    cboPattern.AddItem(QStringLiteral("*.ico;*.cur"));
    cboPattern.AddItem(QStringLiteral("*.ani"));
    cboPattern.setListIndex(0);
    if (!gGdiPlusAvailable)
        cboPattern.setToolTipText(
            gZlibAvailable != 0 ? QStringLiteral("As GDIplus.dll is missing, TIFF not in list")
                                : QStringLiteral("As both GDIplus.dll & program-supplied zLIB.dll missing or "
                                                 "incorrect version, PNG not in list"));
    cboTranslucency->Clear();
    for (int p = 5; p <= 100; p += 5)
        cboTranslucency->AddItem(QString::number(p));
    // Entries run from 5 to 100 in steps of 5, so index 5 preselects 30 percent.
    cboTranslucency->setListIndex(5);
    cboStyle->Clear();
    cboStyle->AddItem(QStringLiteral("Style 1"));
    cboStyle->AddItem(QStringLiteral("Style 2"));
    cboStyle->setListIndex(0);
    cboWeight->Clear();
    for (int i = 1; i <= 9; ++i)
        cboWeight->AddItem(QStringLiteral("0.") + QString::number(i));
    cboWeight->AddItem(QStringLiteral("1"));
    // Indexes 0 to 8 stand for 0.1 to 0.9 and index 9 for 1, so index 6 preselects a weight of
    // 0.7.
    cboWeight->setListIndex(6);
    picTranspColor->setBackColor(0xFFFFFF);
    ckbUseTranspColor->setValue(ui::vbUnchecked);
    ckbTile->setValue(ui::vbUnchecked);
    ckbTextureAtLocaitionOnly->setValue(ui::vbUnchecked);
    SetOperationApplied(false);
    // The clipboard is looked at only here. A picture copied while the window is open does not
    // enable the button.
    cmdPaste->setEnabled(ClipboardHasPicture());
    // The lists start at the program's working folder (never the program's own or data folder).
    FolList.setPath(UserStartFolder(QDir::currentPath()));
    FilList.setPath(FolList.Path());
    busy_ = false;
}

void frmQvLayerOp::Form_Activate() {
    // The setup below must run once. A later activation would otherwise put the untouched image
    // back over an applied operation.
    if (!firstActivation_)
        return;
    firstActivation_ = false;
    // Entry 0 is a caption and no file pattern, so the combined pattern of all supported types
    // stands in for it.
    FilList.setPattern(cboPattern.ListIndex() > 0 ? cboPattern.Text() : allPattern_);
    // The code here sets canvas op 11 just before it floats a region over the preview, and 20
    // where no region is to float.
    ucViewport1.setCanvasOp(20);
    ucViewport1.setMagnify(1);
    ucViewport1.setSuspendCanvasResizeByEdgeDragging(true);
    // The preview gets its own copy. Operations change that copy, while DIBorig stays as loaded
    // for Undo.
    if (DIBorig.DIBhDIB())
        CopyOf(DIBorig, ucViewport1.DIB);
    ucViewport1.ViewportResize();
    // Lets a right click on the source report its colour, from which ucViewportA1_NotifyClickData
    // takes the transparent colour.
    ucViewportA1.setToReportRightClickDataInScrollMode(true);
}

// Switches between two states: ready to load, with the settings open, and applied, with only
// Proceed and Undo open. Other methods read the state back from the buttons: an enabled cmdUndo
// means there is something to undo, and an enabled cmdProceed makes Cancel ask first. Enabling
// either for another reason would mislead them.
void frmQvLayerOp::SetOperationApplied(bool inApplied) {
    cmdProceed.setEnabled(inApplied);
    cmdUndo.setEnabled(inApplied);
    cmdLoadSource.setEnabled(!inApplied);
    if (Blend()) {
        cboTranslucency->setEnabled(!inApplied);
        ckbUseTranspColor->setEnabled(!inApplied);
        ckbTile->setEnabled(!inApplied);
    } else {
        ckbTextureAtLocaitionOnly->setEnabled(!inApplied);
        cboStyle->setEnabled(!inApplied);
        cboWeight->setEnabled(!inApplied);
    }
}

void frmQvLayerOp::DrvList_Change() {
    // When the folder list cannot go to the new drive it keeps its old path. The drive list is
    // then set back from that path, so the two agree again before the message appears.
    if (!FolList.setPath(DrvList.Drive())) {
        DrvList.setDrive(ParseFilePath(FolList.Path(), 1));
        ui::MsgBox(QStringLiteral("Failed to change."), ui::vbOKOnly | ui::vbCritical,
                   QStringLiteral("Error"));
    }
}

void frmQvLayerOp::FolList_Change() {
    FilList.setPath(FolList.Path());
    FilList.Refresh();
}

void frmQvLayerOp::cboPattern_Click() {
    if (busy_)
        return;
    FilList.setPattern(cboPattern.ListIndex() > 0 ? cboPattern.Text() : allPattern_);
    FilList.setPath(FolList.Path());
}

void frmQvLayerOp::ClearSourceView() {
    ucViewportA1.CanvasEmpty();
    lblRemarks(0).setCaption(QString());
}

// With a new folder or pattern the chosen source no longer belongs to the list. The source view is
// emptied, an applied operation is undone, and a region still floating is ended.
void frmQvLayerOp::FilList_PathChange() {
    ClearSourceView();
    if (cmdUndo.Enabled())
        cmdUndo_Click();
    if (ucViewport1.RegionMoveReady())
        ucViewport1.setCanvasOp(20);
}

void frmQvLayerOp::FilList_PatternChange() {
    FilList_PathChange();
}

void frmQvLayerOp::FilList_Click() {
    // An applied operation is taken back before the new source loads, so the next Load Source
    // starts from the clean image and layers do not pile up.
    if (cmdUndo.Enabled())
        cmdUndo_Click();
    if (ucViewport1.RegionMoveReady())
        ucViewport1.setCanvasOp(20);
    LoadSourceImageFile();
}

void frmQvLayerOp::ShowSourceSize() {
    lblRemarks(0).setCaption(QString::number(ucViewportA1.DIB.DIBWidth()) + QStringLiteral(" x ") +
                             QString::number(ucViewportA1.DIB.DIBHeight()));
}

void frmQvLayerOp::LoadSourceImageFile() {
    if (FilList.ListCount() == 0)
        return;
    QString folder = FolList.Path();
    // The root folder already ends in a slash, and a second one must not be added.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    const QString path = folder + FilList.FileName().trimmed();
    if (!FileExists(path)) {
        ui::MsgBox(path + QStringLiteral("\r\nFile missing."), ui::vbOKOnly);
        return;
    }
    // During the load busy_ blocks Load Source and the pattern list, and Form_QueryUnload refuses
    // a close from outside, so the loader is not pulled away while it works.
    busy_ = true;
    const bool ok = loader_.LoadFile(path);
    busy_ = false;
    if (!ok)
        return;
    // The viewer gets a 32-bit bitmap of its own in the loader's size. The loader's bitmap is only
    // an intermediate and is released on success as well as on failure.
    if (!ucViewportA1.DIB.CreateBlankDIB(loader_.W, loader_.H, 32, 0xFFFFFF)) {
        loader_.LoadDIB.ClearUp();
        return;
    }
    ucViewportA1.DIB.PaintFromDIBtoDIB(loader_.LoadDIB, ucViewportA1.DIB);
    ucViewportA1.ViewportResize();
    loader_.LoadDIB.ClearUp();
    ShowSourceSize();
}

// Only the source viewer changes. An operation already applied worked from its own copy, so the
// pasted picture counts from the next Load Source on.
void frmQvLayerOp::cmdPaste_Click() {
    if (!loader_.PasteInto(ucViewportA1.DIB))
        return;
    ucViewportA1.ViewportResize();
    ShowSourceSize();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvLayerOp::ucViewportA1_NotifyClickData(int32_t, int32_t, int32_t, int32_t Color) {
    // What matters is that the check box is enabled, not that it is ticked, so the colour can be
    // chosen first. While an operation is applied the box is disabled and clicks change nothing. A
    // colour outside 0 to 0xFFFFFF is ignored.
    if (ckbUseTranspColor->Enabled() && Color >= 0 && Color <= 0xFFFFFF)
        picTranspColor->setBackColor(Color);
}

void frmQvLayerOp::cmdLoadSource_Click() {
    if (!ucViewportA1.DIB.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("No image yet"), ui::vbOKOnly, kTitle);
        return;
    }
    if (busy_)
        return;
    // The settings are copied from the controls into members here, and the operation and later
    // region moves use those. A control changed afterwards has no effect until the next Load
    // Source.
    busy_ = true;
    textureAtLocation_ = false;
    // With DIBbase and DIBlayer empty, a late region notice from an earlier operation finds
    // nothing to work on in ucViewport1_NotifyRegionMoved.
    DIBbase.ClearUp();
    DIBwork.ClearUp();
    DIBlayer.ClearUp();
    if (!Blend()) {
        // Only a texture at a chosen place needs DIBbase, the clean image that is put back under
        // the region at each move.
        textureAtLocation_ = ckbTextureAtLocaitionOnly->Value() == ui::vbChecked;
        style_ = int16_t(cboStyle->ListIndex());
        weight_ = cboWeight->Text().trimmed().toFloat();
        if (textureAtLocation_)
            CopyOf(DIBorig, DIBbase);
    } else {
        // The box reads "Blend in at a selected location", so leaving it unticked means the whole
        // image.
        wholeImage_ = ckbTile->Value() != ui::vbChecked;
        percent_ = int16_t(cboTranslucency->Text().trimmed().toInt());
        useTranspColor_ = ckbUseTranspColor->Value() == ui::vbChecked;
        // -1 is no colour value and tells the blending that no transparent colour was chosen.
        transpColor_ = useTranspColor_ ? picTranspColor->BackColor() : -1;
    }
    ucViewport1.setCanvasOp(20);
    // Must be cleared before the call below, because ApplyLayerOperation returns false while busy_
    // is set.
    busy_ = false;
    if (ApplyLayerOperation())
        SetOperationApplied(true);
}

// Runs the chosen operation on the preview, never on the document, and tells whether it was made.
// It needs all three bitmaps: the original for Undo, the source and the preview.
bool frmQvLayerOp::ApplyLayerOperation() {
    if (busy_ || !DIBorig.DIBhDIB() || !ucViewportA1.DIB.DIBhDIB() || !ucViewport1.DIB.DIBhDIB())
        return false;
    busy_ = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    ucViewport1.setCanvasOp(20);
    // The region is first placed at 0, 0 of the visible part. With the preview scrolled to its
    // origin that is also 0, 0 of the image, which is where Texturize takes its pixels from.
    ucViewport1.SetScrollValues(0, 0);
    bool ok = false;
    // An exception counts as a failed step. Were it to leave here, busy_ would stay set and the
    // hourglass would remain.
    try {
        if (Blend())
            ok = wholeImage_ ? BlendWhole() : BlendAtLocation();
        else
            ok = Texturize();
    } catch (...) {
        ok = false;
    }
    if (!ok) {
        // A step that could not be made leaves the working copy as it was and nothing floating.
        ucViewport1.setCanvasOp(20);
        ucViewport1.ViewportPicPaint();
    }
    // Waiting events are handled while busy_ is still set, so a click among them cannot start a
    // second operation inside this one.
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
    busy_ = false;
    return ok;
}

bool frmQvLayerOp::BlendWhole() {
    clsDIB &image = ucViewport1.DIB;
    clsDIB &source = ucViewportA1.DIB;
    const int32_t w = image.DIBWidth(), h = image.DIBHeight();
    const int32_t s = source.DIBWidth(), t = source.DIBHeight();
    // The layer: the source repeated from the top-left corner. The image is blended in place, so
    // the working copy changes only once the layer is whole.
    if (!DIBlayer.CreateUnfilledDIB(w, h, 32, 0xFFFFFF))
        return false;
    // Tiles start at multiples of the source size. For an image 250 wide and a source 100 wide
    // they start at 0, 100 and 200, and the last one is cut off at the layer's edge.
    for (int32_t x = 0; x <= w - 1; x += s)
        for (int32_t y = 0; y <= h - 1; y += t)
            gdi::BitBlt(DIBlayer.DIBhDC(), x, y, s, t, source.DIBhDC(), 0, 0, gdi::SRCCOPY);
    Filtertemp.BlendIn(image, DIBlayer, percent_, transpColor_);
    DIBlayer.ClearUp();
    ucViewport1.ViewportPicPaint();
    return true;
}

bool frmQvLayerOp::BlendAtLocation() {
    clsDIB &source = ucViewportA1.DIB;
    const int32_t s = source.DIBWidth(), t = source.DIBHeight();
    // The region shown while dragging is a separate copy, so turning it into an image and mask
    // pair below leaves both the source view and DIBlayer unchanged.
    if (!CopyOf(source, DIBlayer) || !CopyOf(DIBlayer, ucViewport1.DIBregion))
        return false;
    if (useTranspColor_) {
        if (!ucViewport1.DIBmask.CreateBlankDIB(s, t, 32, 0xFFFFFF))
            return false;
        // DIBregion is both input and output: it is replaced by the image half of the pair. The
        // mask therefore has to exist before this call.
        ucViewport1.DIBregion.Create_ImageMask_Pair(ucViewport1.DIBregion, ucViewport1.DIBmask, transpColor_);
        ucViewport1.setTransparentColor(transpColor_);
    }
    // The region's flags and percentage are set before PrepareRegionDragging and the first update,
    // so that the first picture drawn already uses them. The transparent colour takes part only
    // when one was chosen.
    ucViewport1.setCanvasOp(11);
    ucViewport1.setRegionTransparent(false);
    ucViewport1.setRegionTranslucent(true);
    ucViewport1.setTranslucentTransparent(useTranspColor_);
    ucViewport1.setTranslucentPercent(percent_);
    ucViewport1.setPasteOn(true);
    ucViewport1.PrepareRegionDragging(0, 0, s, t);
    ucViewport1.UpdateRegionDragging();
    // Works out the blended look at once for the starting position. During later moves it may stay
    // pending until Form_MouseMove catches up.
    ucViewport1.UpdateRegionDragging_Process_Translucent();
    return true;
}

bool frmQvLayerOp::Texturize() {
    clsDIB &source = ucViewportA1.DIB;
    const int32_t s = source.DIBWidth(), t = source.DIBHeight();
    // Engraving and embossing change the bitmap they are given, so they get a copy and the source
    // stays as shown.
    if (!CopyOf(source, DIBlayer))
        return false;
    // Style index 1, listed as "Style 2", engraves, and index 0 embosses. The result in DIBlayer
    // is the relief that is pressed into the image, and it is kept for recomputing at each move.
    if (style_ == 1)
        Filtertemp.Engrave(DIBlayer, weight_, 128, 128, 128);
    else
        Filtertemp.Emboss(DIBlayer, weight_, 128, 128, 128);
    // For the whole image the texture goes straight into the preview. Undo brings the image back
    // from DIBorig.
    if (!textureAtLocation_) {
        Filtertemp.Texturize(DIBlayer, ucViewport1.DIB);
        ucViewport1.ViewportPicPaint();
        return true;
    }
    if (!DIBwork.CreateBlankDIB(s, t, 32, 0xFFFFFF))
        return false;
    // Only the piece of image under the starting region is copied and textured. The preview itself
    // stays clean, so the region can be moved without leaving a trace.
    gdi::BitBlt(DIBwork.DIBhDC(), 0, 0, s, t, ucViewport1.DIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
    Filtertemp.Texturize(DIBlayer, DIBwork);
    if (!CopyOf(DIBwork, ucViewport1.DIBregion))
        return false;
    ucViewport1.setCanvasOp(11);
    // The region is drawn opaque, because its pixels already hold the image and the texture
    // together.
    ucViewport1.setRegionTransparent(false);
    ucViewport1.setRegionTranslucent(false);
    ucViewport1.setTranslucentTransparent(false);
    ucViewport1.setPasteOn(true);
    ucViewport1.PrepareRegionDragging(0, 0, s, t);
    ucViewport1.UpdateRegionDragging();
    return true;
}

// A texture depends on the image beneath it, so the region's pixels have to be computed anew
// wherever it is moved. A blended region needs no such step here, and once Undo has emptied
// DIBbase the notice is ignored.
void frmQvLayerOp::ucViewport1_NotifyRegionMoved() {
    if (Blend() || !textureAtLocation_ || !DIBbase.DIBhDIB() || !DIBlayer.DIBhDIB())
        return;
    int32_t sx = 0, sy = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
    ucViewport1.GetVisibleStartInfo(sx, sy);
    ucViewport1.GetDIBRegionData(x1, y1, x2, y2);
    // Both corners belong to the region: x1 = 10 and x2 = 109 give a width of 100.
    const int32_t w = x2 - x1 + 1, h = y2 - y1 + 1;
    if (w < 1 || h < 1)
        return;
    // The clean image back, then the rectangle under the region textured anew.
    ucViewport1.DIB.PaintFromDIBtoDIB(DIBbase, ucViewport1.DIB);
    if (!DIBwork.CreateBlankDIB(w, h, 32, 0xFFFFFF))
        return;
    // Region positions count from the visible part, so the scroll start is added: with sx = 200
    // and x1 = 10 the copy begins at image column 210.
    gdi::BitBlt(DIBwork.DIBhDC(), 0, 0, w, h, ucViewport1.DIB.DIBhDC(), sx + x1, sy + y1, gdi::SRCCOPY);
    // This runs at every move of the region, and the progress bar would otherwise start over each
    // time.
    noProgress_ = true;
    Filtertemp.Texturize(DIBlayer, DIBwork);
    noProgress_ = false;
    if (!CopyOf(DIBwork, ucViewport1.DIBregion))
        return;
    ucViewport1.UpdateRegionDragging();
}

void frmQvLayerOp::ucViewport1_NotifyRegionStatus() {
    // When the viewport reports that the region can no longer be moved, it has been fixed. The
    // canvas then leaves region mode and the operation counts as applied.
    if (ucViewport1.DIB.DIBhDIB() && !ucViewport1.RegionMoveReady()) {
        ucViewport1.setCanvasOp(20);
        SetOperationApplied(true);
    }
}

void frmQvLayerOp::Form_Click() {
    // Clicking the window's free area fixes a floating region, as the hint in the frames promises.
    if (ucViewport1.RegionMoveReady())
        ucViewport1.setCanvasOp(20);
}

void frmQvLayerOp::Form_MouseMove(int16_t, int16_t, float, float) {
    // Blending that was put off while the region moved is made up for once the pointer passes over
    // the window itself.
    if (ucViewport1.TranslucencyPending())
        ucViewport1.UpdateRegionDragging_Process_Translucent();
}

void frmQvLayerOp::cmdUndo_Click() {
    ucViewport1.setCanvasOp(20);
    if (DIBorig.DIBhDIB())
        CopyOf(DIBorig, ucViewport1.DIB);
    ucViewport1.ViewportResize();
    ucViewport1.SetScrollValues(0, 0);
    DIBbase.ClearUp();
    ui::DoEvents();
    // Comes last so that the ready state stands, even if ending the region above has led to
    // ucViewport1_NotifyRegionStatus, which marks the operation as applied.
    SetOperationApplied(false);
}

void frmQvLayerOp::cmdProceed_Click() {
    if (!ucViewportA1.DIB.DIBhDIB()) {
        ui::MsgBox(QStringLiteral("No image yet"), ui::vbOKOnly, kTitle);
        return;
    }
    // DoEvents below handles waiting clicks, so all four buttons are shut first and neither
    // Proceed nor Cancel can run a second time.
    for (ui::CommandButton *b : {&cmdProceed, &cmdUndo, &cmdCancel, &cmdLoadSource})
        b->setEnabled(false);
    IDialogImageHost *host = ActiveImageHost();
    clsDIB *doc = host ? &host->HostImage().Viewport.DIB : nullptr;
    // The document is asked for again here, and a host or bitmap that is gone makes the result a
    // cancel.
    const bool done = doc && doc->DIBhDIB() && ucViewport1.DIB.DIBhDIB();
    if (done)
        doc->PaintFromDIBtoDIB(ucViewport1.DIB, *doc);
    ui::DoEvents();
    // The opener reads the outcome here: 0 when the document was painted, -1 when it was left as
    // it was. It has to be set before the window closes.
    gCancelFlag = done ? 0 : -1;
    Unload();
}

void frmQvLayerOp::cmdCancel_Click() {
    // The question comes only with an operation applied. Without one there is nothing to lose, and
    // the window closes at once.
    if (cmdProceed.Enabled() && ui::MsgBox(QStringLiteral("Sure to abort loaded source images?"),
                                           ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    gCancelFlag = -1;
    Unload();
}

void frmQvLayerOp::Form_QueryUnload(int16_t &Cancel, int16_t UnloadMode) {
    // An Unload from Proceed or Cancel arrives with another mode and passes through, so the
    // gCancelFlag they set is kept.
    if (UnloadMode != ui::vbFormControlMenu)
        return;
    // Closed from outside (the window has no close box): Cancel, never success.
    if (busy_) {
        // A non-zero Cancel keeps the window open while a load or an operation is still using its
        // bitmaps.
        Cancel = 1;
        return;
    }
    gCancelFlag = -1;
}

void frmQvLayerOp::Form_Unload(int16_t &) {
    // The floating region is ended before the bitmaps behind it are released.
    ucViewport1.setCanvasOp(20);
    DIBorig.ClearUp();
    DIBbase.ClearUp();
    DIBwork.ClearUp();
    DIBlayer.ClearUp();
    loader_.LoadDIB.ClearUp();
}

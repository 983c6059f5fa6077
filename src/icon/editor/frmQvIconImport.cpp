// The import window: loading a picture, framing a region, and the conversion into an icon.
#include "icon/editor/frmQvIconImport.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QStringList>

#include <algorithm>
#include <cmath>
#include <exception>

namespace {

// All three colour bytes are equal, so the value reads as white in RGB or BGR order. It fills new
// bitmaps, backs blended pictures, and marks transparent pixels in the mask that DoImport() makes.
constexpr int32_t kWhite = 0xFFFFFF;
// The largest picture the window imports.
constexpr gdiplus::PixelLimit kImportLimit{32760, 3000000};

// Entries are upper case with their dot, because ExtensionRefusal() upper-cases the extension
// before looking it up. A name added here also needs a reader: LoadImageForImport() sends whatever
// its named branches do not take to the general picture loader at the end.
const QStringList &Accepted() {
    static const QStringList l = {QStringLiteral(".BMP"),  QStringLiteral(".GIF"),  QStringLiteral(".JPG"),
                                  QStringLiteral(".JPEG"), QStringLiteral(".JPE"),  QStringLiteral(".WMF"),
                                  QStringLiteral(".EMF"),  QStringLiteral(".PNG"),  QStringLiteral(".APNG"),
                                  QStringLiteral(".TIF"),  QStringLiteral(".TIFF"), QStringLiteral(".TGA"),
                                  QStringLiteral(".PCX")};
    return l;
}

// The memory row of picture row y (see clsDIB: BottomUp() sections hold the top row first).
int32_t MemoryRow(const clsDIB &d, int32_t y) {
    // For a height of 10, picture row 0 is memory row 0 in one layout and memory row 9 in the
    // other. The mapping is its own inverse, so it also turns a memory row back into a picture
    // row.
    return d.BottomUp() ? y : d.DIBHeight() - 1 - y;
}

// The extension checks of Open and of the loader: an empty text when the path passes.
QString ExtensionRefusal(const QString &inPath) {
    const int n = int(inPath.size());
    // The dot must stand four or five characters from the end: "a.bmp" has it at n - 4, "a.jpeg"
    // at n - 5. The length tests come first so that the index cannot go below zero.
    const bool dot =
        (n >= 4 && inPath[n - 4] == QLatin1Char('.')) || (n >= 5 && inPath[n - 5] == QLatin1Char('.'));
    // The result is compared with entries such as ".BMP", so it counts with its dot; three
    // characters or fewer cannot match the list and get the "unknown" message instead of "not
    // allowed".
    const QString ext = ParseFilePath(inPath, 6).toUpper();
    if (!dot || ext.size() <= 3)
        return inPath + kCrLf + QStringLiteral("File does not have file extension/file format unknown.");
    if (!Accepted().contains(ext))
        return inPath + kCrLf + QStringLiteral("File format not allowed for");
    return {};
}

// Values 0 and 255 do not count, since a bitmap holding just these is either fully clear or fully
// solid at each pixel. The scan stops at the first value between them, and a bitmap that cannot be
// mapped answers false. Rows are read in memory order because the position does not matter here.
bool AnyPartialAlpha(const clsDIB &d) {
    PixelArrayView px;
    MapDIBToPixelArray(px, d);
    if (!px.attached())
        return false;
    for (int32_t y = 0; y < px.height(); ++y) {
        const BGRA *r = px.row(y);
        for (int32_t x = 0; x < px.width(); ++x)
            if (r[x].a >= 1 && r[x].a <= 254)
                return true;
    }
    return false;
}

// The alpha bytes of a 32-bit bitmap as a plane, row 0 at the top.
bool PlaneOf(const clsDIB &d, Array2D<uint8_t> &out) {
    PixelArrayView px;
    MapDIBToPixelArray(px, d);
    if (!px.attached())
        return false;
    const int32_t w = d.DIBWidth(), h = d.DIBHeight();
    // The bounds are inclusive, so the last index is w - 1, and the plane is addressed as (x, y).
    // DoImport() compares these same upper bounds with the picture size before it trusts a plane.
    out.redim(0, w - 1, 0, h - 1);
    for (int32_t y = 0; y < h; ++y) {
        // The memory row is looked up for each picture row, so the plane runs from the top
        // whichever way the bitmap is stored.
        const BGRA *r = px.row(MemoryRow(d, y));
        for (int32_t x = 0; x < w; ++x)
            out(x, y) = r[x].a;
    }
    return true;
}

// The target is emptied first and gets a white 32-bit surface of the source's size. If that
// surface cannot be made nothing is painted, and the function reports nothing to the caller.
void Copy32(clsDIB &from, clsDIB &to) {
    to.ClearUp();
    if (to.CreateBlankDIB(from.DIBWidth(), from.DIBHeight(), 32, kWhite))
        from.PaintFromDIBtoDIB(from, to);
}

} // namespace

namespace {

// Works directly on the bitmap selected into the box's device context, and leaves it alone when it
// is not 32-bit or its bits cannot be reached. The colour bytes stay as they are.
void DropAlphaBytes(ui::PictureBox &inBox) {
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(gdi::GetSelectedBitmap(inBox.hDC()), v) || v.bpp != 32 || !v.bits)
        return;
    for (int32_t r = 0; r < v.height; ++r) {
        // Rows are stepped by the stride, not by width times four. Within a row the alpha is the
        // fourth byte of each pixel, so pixel 2 has it at byte 11.
        uint8_t *row = v.bits + size_t(r) * size_t(v.stride);
        for (int32_t c = 0; c < v.width; ++c)
            row[4 * c + 3] = 0;
    }
}

} // namespace

// Builds the controls in code and connects their events last, since the handlers dereference the
// controls. The positions are starting values: LayoutControls() and picToolBar_Resize() move the
// size-dependent ones later, and Form_Load() fills the lists.
frmQvIconImport::frmQvIconImport() : Form(QStringLiteral("frmQvIconImport")) {
    setCaption(QStringLiteral("Import Into Icon"));
    setScaleMode(ui::vbPixels);
    // The form's own size is set in twips while its children are placed in pixels, hence the
    // factors: the window starts at 900 x 640 pixels.
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    setWidth(tx * 900);
    setHeight(ty * 640);
    picToolBar = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picToolBar"));
    picToolBar->Move(0, 0, 900, 64);
    picToolBar->setScaleMode(ui::vbPixels);
    static const char *caps[4] = {"?", "Open", "Import", "Exit"};
    static const char *tips[4] = {"Help", "Open another image file",
                                  "Import selected region (or whole if no region) into icon", nullptr};
    for (int16_t i = 0; i < 4; ++i) {
        ui::CommandButton &b = cmdImport.Add(i, *picToolBar);
        // The help button is narrow and stands apart: the lefts come out as 4, 34, 104 and 174,
        // with widths of 26, 66, 66 and 66.
        b.Move(4 + (i == 0 ? 0 : 30 + 70 * (i - 1)), 4, i == 0 ? 26 : 66, 26);
        b.setCaption(QString::fromLatin1(caps[i]));
        if (tips[i])
            b.setToolTipText(QString::fromLatin1(tips[i]));
    }
    // The Escape key thereby takes the same path as Exit, so the cancel flag is set in both cases.
    setCancelButton(&cmdImport(3));
    for (int16_t i = 0; i < 2; ++i) {
        ui::OptionButton &o = optSize.Add(i, *picToolBar);
        o.Move(250, 4 + 28 * i, 160, 24);
        o.setCaption(i == 0 ? QStringLiteral("Same width and height:")
                            : QStringLiteral("Free width and height:"));
    }
    cboIconSize =
        std::make_unique<ui::ComboBox>(*picToolBar, QStringLiteral("cboIconSize"), ui::vbComboDropdownList);
    cboIconSize->Move(414, 4, 90, 24);
    lblSize.Add(0, *picToolBar).Move(414, 34, 44, 20);
    lblSize(0).setCaption(QStringLiteral("Width:"));
    cboIconWidth =
        std::make_unique<ui::ComboBox>(*picToolBar, QStringLiteral("cboIconWidth"), ui::vbComboDropdownList);
    cboIconWidth->Move(460, 32, 56, 24);
    lblSize.Add(1, *picToolBar).Move(520, 34, 48, 20);
    lblSize(1).setCaption(QStringLiteral("Height:"));
    cboIconHeight =
        std::make_unique<ui::ComboBox>(*picToolBar, QStringLiteral("cboIconHeight"), ui::vbComboDropdownList);
    cboIconHeight->Move(570, 32, 56, 24);
    lblIconSize = std::make_unique<ui::Label>(*picToolBar, QStringLiteral("lblIconSize"));
    lblIconSize->Move(180, 6, 66, 20);
    lblIconSize->setCaption(QStringLiteral("Icon Size:"));
    ckbPreserveAspectRatio =
        std::make_unique<ui::CheckBox>(*picToolBar, QStringLiteral("ckbPreserveAspectRatio"));
    ckbPreserveAspectRatio->setCaption(QStringLiteral("Preserve Aspect Ratio"));
    ckbPreserveAspectRatio->Move(640, 4, 160, 24);
    ckbPreserveAspectRatio->setValue(ui::vbChecked);
    ckbAutoAntialiasing = std::make_unique<ui::CheckBox>(*picToolBar, QStringLiteral("ckbAutoAntialiasing"));
    ckbAutoAntialiasing->setCaption(QStringLiteral("Auto-antialiasing"));
    ckbAutoAntialiasing->Move(640, 32, 160, 24);
    ckbAutoAntialiasing->setValue(ui::vbChecked);
    lblImageSize = std::make_unique<ui::Label>(*picToolBar, QStringLiteral("lblImageSize"));
    lblImageSize->Move(4, 36, 170, 20);
    lblImageSize->setCaption(QStringLiteral("Image Size:"));
    lblBPP = std::make_unique<ui::Label>(*picToolBar, QStringLiteral("lblBPP"));
    lblBPP->Move(180, 36, 200, 20);
    lblBPP->setCaption(QStringLiteral("BPP:"));
    lblMeasure = std::make_unique<ui::Label>(*this, QStringLiteral("lblMeasure"));
    lblMeasure->Move(300, 600, 500, 20);
    lblMeasure->setCaption(QStringLiteral("Region:  "));
    lblFileSpec = std::make_unique<ui::Label>(*this, QStringLiteral("lblFileSpec"));
    lblFileSpec->Move(5, 600, 290, 20);
    picDispBase = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picDispBase"));
    picDispBase->setScaleMode(ui::vbPixels);
    picDispBase->Move(2, 66, 860, 500);
    picDisp = std::make_unique<ui::PictureBox>(*picDispBase, QStringLiteral("picDisp"));
    picDisp->setScaleMode(ui::vbPixels);
    picDisp->setAutoRedraw(true);
    picDisp->setBorderStyle(0);
    vsrDisp = std::make_unique<ui::VScrollBar>(*this, QStringLiteral("vsrDisp"));
    hsrDisp = std::make_unique<ui::HScrollBar>(*this, QStringLiteral("hsrDisp"));
    vsrDisp->Move(862, 66, 17, 500);
    hsrDisp->Move(2, 566, 860, 17);
    // The callback gives the page length for a direction, which is the visible part of the picture
    // and not its full size. The wheel helper is given plain pointers to the bars and boxes, so
    // these have to exist before it.
    wheel = std::make_unique<ui::WheelScroll>(
        hsrDisp.get(), vsrDisp.get(),
        [this](Qt::Orientation o) {
            return o == Qt::Horizontal ? picDispBase->ScaleWidth() : picDispBase->ScaleHeight();
        },
        std::initializer_list<ui::Control *>{picDisp.get(), picDispBase.get()});
    // Makes an invisible, borderless box that serves as a drawing surface. DoImport() composes the
    // colours in picTemp and the mask in picTemp2 before copying both to the editor's boxes.
    auto hidden = [this](const char *name) {
        auto p = std::make_unique<ui::PictureBox>(*this, QString::fromLatin1(name));
        p->setScaleMode(ui::vbPixels);
        p->setAutoRedraw(true);
        p->setBorderStyle(0);
        p->setVisible(false);
        return p;
    };
    picTemp = hidden("picTemp");
    picTemp2 = hidden("picTemp2");
    // Its name notwithstanding, this box has AutoRedraw turned on by hidden() like the others. The
    // metafile reader is handed it while loading.
    picNoAutoRedraw = hidden("picNoAutoRedraw");
    picAuto = hidden("picAuto");
    picAuto->setAutoSize(true);
    picNoAutoRedraw->setAutoSize(true);
    picImage = hidden("picImage");
    picMask = hidden("picMask");

    cmdImport.connect(&ui::Control::Click, [this](int16_t i) { cmdImport_Click(i); });
    picDisp->MouseDown.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseDown(b, s, x, y); });
    picDisp->MouseMove.connect(
        [this](int16_t b, int16_t s, float x, float y) { picDisp_MouseMove(b, s, x, y); });
    picDisp->MouseUp.connect([this](int16_t b, int16_t s, float x, float y) { picDisp_MouseUp(b, s, x, y); });
    picDispBase->Click.connect([this] { picDispBase_Click(); });
    vsrDisp->Change.connect([this] { vsrDisp_Change(); });
    // Scroll and Change share one handler, so the picture follows the thumb during a drag and not
    // just on release.
    vsrDisp->Scroll.connect([this] { vsrDisp_Change(); });
    hsrDisp->Change.connect([this] { hsrDisp_Change(); });
    hsrDisp->Scroll.connect([this] { hsrDisp_Change(); });
    picToolBar->Resize.connect([this] { picToolBar_Resize(); });
}

frmQvIconImport::~frmQvIconImport() = default;

void frmQvIconImport::Form_Load() {
    // The mode is copied once, so a later change of the global does not alter an open window. Mode
    // 0 allows a region to be framed; in other modes the mouse handlers return at once and the
    // whole picture is taken.
    mMode = gDialogMode;
    lblMeasure->setCaption(QString());
    lblFileSpec->setCaption(QString());
    picDisp->setVisible(false);
    cmdImport(2).setEnabled(false);
    cboIconSize->Clear();
    cboIconWidth->Clear();
    cboIconHeight->Clear();
    for (int n = 8; n <= 128; ++n) {
        // The padding makes each number three characters wide on its outer side: "  8 x 8  ", " 32
        // x 32 ", "128 x 128". ReadIconSize() cuts three characters from each end, so the format
        // here and the reading there must change together.
        const QString pad = n < 10 ? QStringLiteral("  ") : n < 100 ? QStringLiteral(" ") : QString();
        cboIconSize->AddItem(pad + QString::number(n) + QStringLiteral(" x ") + QString::number(n) + pad);
        cboIconWidth->AddItem(QString::number(n));
        cboIconHeight->AddItem(QString::number(n));
    }
    // The lists start at 8, so index 24 preselects 32.
    cboIconSize->setListIndex(24);
    cboIconWidth->setListIndex(24);
    cboIconHeight->setListIndex(24);
    optSize(0).setValue(true);
    cTGA = std::make_unique<clsTGA>();
    cPCX = std::make_unique<clsPCX>();
    cEMF = std::make_unique<clsEMF>();
    // Until a file is opened the picture size is that of the empty display box, which gives the
    // placement and scroll code something to work with.
    ImageWidth = int32_t(picDisp->ScaleWidth());
    ImageHeight = int32_t(picDisp->ScaleHeight());
    if (mMode == 0)
        setCaption(Caption() + QStringLiteral(" - Crop image"));
    else if (mMode == 1)
        setCaption(Caption() + QStringLiteral(" - Import whole image (upto 32-BPP)"));
}

void frmQvIconImport::Form_Activate() {
    // Set before the layout, because Form_Resize() ignores events until this flag is on and
    // maximising may raise one straight away.
    activated_ = true;
    LayoutWindow();
    PlaceDisplayPicture();
    // Lets waiting resize events run first, so the repaint and the scroll ranges below use the
    // size the window has by then.
    ui::DoEvents();
    RepaintDisplay();
    SetScrollRanges();
    // Activation can happen more than once; the flag keeps a second start from being made, and
    // Form_Unload() uses it to stop what was started here.
    if (gGdiPlusAvailable && !GdipStartedHere)
        GdipStartedHere = GdiplusStartForHolder(GdipToken);
    // Side limits for the TGA, PCX and general picture branches of the loader. PNG, TIFF and BMP
    // are measured against larger sides there, and the pixel limit applies on top in each case.
    MaxImageWidth = MaxImageHeight = 2000;
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconImport::Form_Unload(int16_t &) {
    // The stop is paired with this window's own start: a start that was never made, or failed, is
    // not undone.
    if (GdipStartedHere)
        GdiplusStop(GdipToken);
    GdipStartedHere = false;
    DIBdisplay.ClearUp();
    DIB32.ClearUp();
    DIBwork.ClearUp();
    DIBresize.ClearUp();
    cTGA.reset();
    cPCX.reset();
    cEMF.reset();
}

void frmQvIconImport::LayoutWindow() {
    setWindowState(ui::vbMaximized);
    LayoutControls();
}

void frmQvIconImport::Form_Resize() {
    // The window manager maximises the window a moment after it is asked to: the display and its
    // scroll bars follow the size the window has, whenever it comes.
    if (!activated_ || WindowState() == ui::vbMinimized)
        return;
    // The order matters. Placing the picture clears the display box, so the bitmap must be painted
    // again afterwards, and the frame goes on last because it inverts the pixels under it. The
    // scroll ranges need the new view size.
    LayoutControls();
    PlaceDisplayPicture();
    RepaintDisplay();
    if (RegionDrawn)
        DrawRegionFrame();
    SetScrollRanges();
}

void frmQvIconImport::LayoutControls() {
    const double top = picToolBar->Top() + picToolBar->Height() + 2;
    // The height left over keeps room below the view for the scroll bar and the file label. With a
    // toolbar ending at 64, a label 20 high and a window of 700, the view is 571 high and ends at
    // 637, the bar ends at 654, and the label starts at 668.
    const double h =
        ScaleHeight() - (picToolBar->Top() + picToolBar->Height()) - 30 - lblFileSpec->Height() - 15;
    const double w = ScaleWidth() - vsrDisp->Width() - 4;
    // A window too small for a positive size leaves the view as it was.
    if (w > 0 && h > 0)
        picDispBase->Move(2, top, w, h);
    lblFileSpec->Move(5, ScaleHeight() - lblFileSpec->Height() - 12);
    // The bars are placed from the view's resulting position, so they come after it and fit even
    // when its move was skipped.
    vsrDisp->Move(picDispBase->Left() + picDispBase->Width(), picDispBase->Top(), vsrDisp->Width(),
                  picDispBase->Height());
    hsrDisp->Move(picDispBase->Left(), picDispBase->Top() + picDispBase->Height(), picDispBase->Width(),
                  hsrDisp->Height());
}

void frmQvIconImport::picToolBar_Resize() {
    // Both boxes hang on the right edge, the second measured from the first, so this order is
    // needed. With a toolbar 900 wide and boxes 160 wide the lefts are 730 and 510.
    ckbAutoAntialiasing->Move(picToolBar->Width() - ckbAutoAntialiasing->Width() - 10);
    ckbPreserveAspectRatio->Move(ckbAutoAntialiasing->Left() - ckbPreserveAspectRatio->Width() - 60);
}

void frmQvIconImport::PlaceDisplayPicture() {
    picDisp->setPicture(nullptr);
    // At least one pixel a side, so that the box never gets an empty surface.
    SizePictureBoxClient(*picDisp, std::max(1, ImageWidth), std::max(1, ImageHeight));
    const double bw = picDispBase->ScaleWidth(), bh = picDispBase->ScaleHeight();
    // A picture smaller than the view is centred: 400 pixels in a view of 860 start at 230. A
    // larger one starts at 0 and is moved by the scroll bars, which this method does not touch.
    const double left = ImageWidth < bw ? std::nearbyint((bw - ImageWidth) / 2) : 0;
    const double top = ImageHeight < bh ? std::nearbyint((bh - ImageHeight) / 2) : 0;
    picDisp->Move(left, top);
}

// Copies the whole bitmap over the display, which also wipes a region frame; callers that want to
// keep the frame draw it again afterwards. With no bitmap loaded it does nothing.
void frmQvIconImport::RepaintDisplay() {
    if (DIBdisplay.DIBhDIB() == 0)
        return;
    gdi::BitBlt(picDisp->hDC(), 0, 0, DIBdisplay.DIBWidth(), DIBdisplay.DIBHeight(), DIBdisplay.DIBhDC(), 0,
                0, gdi::SRCCOPY);
    picDisp->Refresh();
}

void frmQvIconImport::SetScrollRanges() {
    for (int pass = 0; pass < 2; ++pass) {
        ui::ScrollBar &bar = pass == 0 ? static_cast<ui::ScrollBar &>(*vsrDisp) : *hsrDisp;
        // The range is the part of the picture that does not fit: 1200 pixels in a view of 860
        // give 340. It is clamped before the cast, which would otherwise wrap round.
        const int32_t range = pass == 0 ? int32_t(picDisp->ScaleHeight() - picDispBase->ScaleHeight())
                                        : int32_t(picDisp->ScaleWidth() - picDispBase->ScaleWidth());
        const int16_t max = int16_t(std::clamp<int32_t>(range, -32768, 32767));
        if (max > 0) {
            bar.setMax(max);
            bar.setSmallChange(1);
            bar.setLargeChange(16);
        } else {
            // A picture that fits has a range of zero or less, and the bar is left with nothing to
            // scroll.
            bar.setMax(0);
        }
    }
}

void frmQvIconImport::vsrDisp_Change() {
    // Moving the picture may raise scroll events again; the flag makes such a nested call return
    // at once.
    if (ScrollBusy)
        return;
    ScrollBusy = true;
    const int32_t v = vsrDisp->Value(), max = vsrDisp->Max();
    // At the end of the bar the position comes from the real sizes and not from the bar's
    // whole-number value, so the last row can be reached. For a picture 1200 high in a view of
    // 500, value 300 gives top -300 and the end gives -700.
    picDisp->setTop(v < max ? -v : -(picDisp->ScaleHeight() - picDispBase->ScaleHeight()));
    ScrollBusy = false;
}

void frmQvIconImport::hsrDisp_Change() {
    if (ScrollBusy)
        return;
    ScrollBusy = true;
    // Works as in vsrDisp_Change(), for the left edge, and shares its busy flag.
    const int32_t v = hsrDisp->Value(), max = hsrDisp->Max();
    picDisp->setLeft(v < max ? -v : -(picDisp->ScaleWidth() - picDispBase->ScaleWidth()));
    ScrollBusy = false;
}

// ---- the region -------------------------------------------------------------------------------

void frmQvIconImport::DrawRegionFrame() {
    // The corners may come in either order while a region is being drawn up or to the left, so
    // they are sorted here for drawing and the fields are left alone.
    const int32_t left = int32_t(std::nearbyint(std::min(RegionX1, RegionX2)));
    const int32_t right = int32_t(std::nearbyint(std::max(RegionX1, RegionX2)));
    const int32_t top = int32_t(std::nearbyint(std::min(RegionY1, RegionY2)));
    const int32_t bottom = int32_t(std::nearbyint(std::max(RegionY1, RegionY2)));
    picDisp->setDrawStyle(ui::vbDot);
    // Inverting makes the drawing its own undo: a second call with the same corners removes the
    // frame. The mouse handlers rely on this by calling once before and once after they change the
    // region.
    picDisp->setDrawMode(ui::vbInvert);
    picDisp->Line(left, top, std::min(right, ImageWidth - 1), std::min(bottom, ImageHeight - 1), -1,
                  ui::Canvas::LineKind::Box);
    picDisp->setDrawStyle(ui::vbSolid);
    picDisp->setDrawMode(ui::vbCopyPen);
    // Both edges belong to the region: from 10 to 41 is 32 pixels. A region one pixel wide or high
    // leaves the label unchanged.
    const int32_t w = right - left + 1, h = bottom - top + 1;
    if (w > 1 && h > 1)
        lblMeasure->setCaption(QStringLiteral("Region:     Start  [ ") + QString::number(left) +
                               QStringLiteral(",  ") + QString::number(top) + QStringLiteral(" ]") +
                               QStringLiteral("      W = ") + QString::number(w) + QStringLiteral("   H = ") +
                               QString::number(h));
}

// Tests the left, right, top and bottom edge bands in that order, then the inside. A band reaches
// 8 pixels outward and 2 inward, so a left edge at 100 answers from 92 to 102. The comparisons
// expect the first corner at the top left, which NormaliseRegion() sees to when the region is
// finished.
void frmQvIconImport::SetRegionPointer(float X, float Y) {
    int16_t p = ui::vbDefault;
    const float x1 = RegionX1, x2 = RegionX2, y1 = RegionY1, y2 = RegionY2;
    if (!RegionDrawn)
        p = ui::vbCrosshair;
    else if (X >= x1 - 8 && X <= x1 + 2 && Y >= y1 + 1 && Y <= y2 - 1)
        p = ui::vbSizeWE;
    else if (X >= x2 - 2 && X <= x2 + 8 && Y >= y1 + 1 && Y <= y2 - 1)
        p = ui::vbSizeWE;
    else if (X >= x1 + 1 && X <= x2 - 1 && Y >= y1 - 8 && Y <= y1 + 2)
        p = ui::vbSizeNS;
    else if (X >= x1 + 1 && X <= x2 - 1 && Y >= y2 - 2 && Y <= y2 + 8)
        p = ui::vbSizeNS;
    else if (X >= x1 && X <= x2 && Y >= y1 && Y <= y2)
        p = ui::vbSizeAll;
    // Kept as state and not just shown: picDisp_MouseDown() reads it to tell an edge drag from a
    // move.
    mPointer = p;
    picDisp->setMousePointer(p);
}

// Each edge is clamped on its own, so a region pulled past the border gets smaller instead of
// shifting. The inner max() keeps the clamp bounds in order for a picture size of zero.
void frmQvIconImport::KeepRegionInside() {
    const float maxX = float(ImageWidth - 1), maxY = float(ImageHeight - 1);
    RegionX1 = std::clamp(RegionX1, 0.0f, std::max(0.0f, maxX));
    RegionX2 = std::clamp(RegionX2, 0.0f, std::max(0.0f, maxX));
    RegionY1 = std::clamp(RegionY1, 0.0f, std::max(0.0f, maxY));
    RegionY2 = std::clamp(RegionY2, 0.0f, std::max(0.0f, maxY));
}

void frmQvIconImport::SquareRegion() {
    const float dx = RegionX2 - RegionX1, dy = RegionY2 - RegionY1;
    // The longer side wins, then is cut to the room available. From (10, 10) with the pointer at
    // (60, 40) in a picture of 100 x 50, the side is first 50; the room is 89 across and 39 down,
    // so it becomes 39 and the corner lands on (49, 49).
    float side = std::max(std::fabs(dx), std::fabs(dy));
    // The square stays inside the picture: its side is cut to the room on the side it grows to.
    const float roomX = dx > 0 ? float(ImageWidth - 1) - RegionX1 : dx < 0 ? RegionX1 : side;
    const float roomY = dy > 0 ? float(ImageHeight - 1) - RegionY1 : dy < 0 ? RegionY1 : side;
    side = std::min({side, roomX, roomY});
    // An axis without movement has sign 0 and stays flat. Its room was set to the full side above,
    // so it does not limit the other axis.
    const auto sign = [](float v) { return v > 0 ? 1.0f : v < 0 ? -1.0f : 0.0f; };
    RegionX2 = RegionX1 + sign(dx) * side;
    RegionY2 = RegionY1 + sign(dy) * side;
}

// The axes are swapped separately, since a drag can run backwards on just one of them. Hit tests,
// dragging and the import all read the first corner as the top left.
void frmQvIconImport::NormaliseRegion() {
    if (RegionX1 > RegionX2)
        std::swap(RegionX1, RegionX2);
    if (RegionY1 > RegionY2)
        std::swap(RegionY1, RegionY2);
}

void frmQvIconImport::CentreRegionAt(float X, float Y) {
    // The size is kept and the position gives way at the border. A region 40 wide, centred at X =
    // 10, would start at -10, so it starts at 0 and ends at 40.
    const float w = RegionX2 - RegionX1, h = RegionY2 - RegionY1;
    const float halfW = std::trunc(w / 2), halfH = std::trunc(h / 2);
    const float left = std::clamp(X - halfW, 0.0f, std::max(0.0f, float(ImageWidth - 1) - w));
    const float top = std::clamp(Y - halfH, 0.0f, std::max(0.0f, float(ImageHeight - 1) - h));
    RegionX1 = left, RegionX2 = left + w, RegionY1 = top, RegionY2 = top + h;
    // Painting the bitmap again removes the old frame, so the new one can be drawn without undoing
    // the other first.
    RepaintDisplay();
    MoveLeft = RegionX1, MoveTop = RegionY1;
    DragOffsetX = DragOffsetY = 0;
    DrawRegionFrame();
}

void frmQvIconImport::ClearRegion() {
    // The mouse state goes with the region, so pointer movement after this draws nothing until the
    // next press.
    RegionDrawn = MouseIsDown = EdgeDragging = false;
    RegionX1 = RegionX2 = RegionY1 = RegionY2 = 0;
    lblMeasure->setCaption(QString());
    RepaintDisplay();
}

void frmQvIconImport::picDisp_MouseDown(int16_t Button, int16_t, float X, float Y) {
    if (mMode != 0)
        return;
    if (RegionDrawn && (mPointer == ui::vbSizeWE || mPointer == ui::vbSizeNS)) {
        // Edges are numbered 1 left, 2 right, 3 top and 4 bottom; 1 and 2 follow X, 3 and 4 follow
        // Y. With 0 no edge was hit and picDisp_MouseMove() ignores the drag.
        EdgeGrabbed = 0;
        if (X >= RegionX1 - 4 && X <= RegionX1 + 8)
            EdgeGrabbed = 1;
        else if (X >= RegionX2 - 4 && X <= RegionX2 + 8)
            EdgeGrabbed = 2;
        else if (Y >= RegionY1 - 4 && Y <= RegionY1 + 8)
            EdgeGrabbed = 3;
        else if (Y >= RegionY2 - 4 && Y <= RegionY2 + 8)
            EdgeGrabbed = 4;
        EdgeLastPos = EdgeGrabbed <= 2 ? X : Y;
        EdgeDragging = true;
        return;
    }
    // Set before the cases below because ClearRegion() takes it back: a click outside the region
    // clears it, and a new one needs another press.
    MouseIsDown = true;
    if (!RegionDrawn) {
        RepaintDisplay();
        // Both corners start at the pointer. The frame is drawn even at this size, so that the
        // first move has a frame to undo.
        RegionX1 = RegionX2 = X;
        RegionY1 = RegionY2 = Y;
        DrawRegionFrame();
    } else if (X >= RegionX1 && X <= RegionX2 && Y >= RegionY1 && Y <= RegionY2) {
        // The distance from the pointer to the region's corner, kept so the region does not jump
        // when grabbed. With the corner at 100 and a press at 130 it is -30, and moving to 150
        // puts the corner at 120.
        DragOffsetX = MoveLeft - X;
        DragOffsetY = MoveTop - Y;
    } else if (Button == ui::vbRightButton) {
        CentreRegionAt(X, Y);
    } else {
        ClearRegion();
    }
}

void frmQvIconImport::picDisp_MouseMove(int16_t, int16_t Shift, float X, float Y) {
    if (mMode != 0)
        return;
    // Positions outside the picture are ignored, so the region stays as it was at the last point
    // inside.
    if (X < 0 || X >= ImageWidth || Y < 0 || Y >= ImageHeight)
        return;
    SetRegionPointer(X, Y);
    if (EdgeDragging) {
        if (EdgeGrabbed == 0)
            return;
        // Undoes the old frame; it has to run before the edge changes, or the wrong pixels would
        // be inverted back.
        DrawRegionFrame();
        // The edge moves by the pointer's step and not to the pointer itself, so grabbing it a few
        // pixels off does not make it jump.
        const float step = (EdgeGrabbed <= 2 ? X : Y) - EdgeLastPos;
        switch (EdgeGrabbed) {
        case 1:
            RegionX1 += step;
            break;
        case 2:
            RegionX2 += step;
            break;
        case 3:
            RegionY1 += step;
            break;
        default:
            RegionY2 += step;
            break;
        }
        KeepRegionInside();
        EdgeLastPos = EdgeGrabbed <= 2 ? X : Y;
        DrawRegionFrame();
    } else if (MouseIsDown && RegionDrawn) {
        DrawRegionFrame();
        // The size is taken before the move and added back after it, so a region pushed against
        // the border stops there whole. In a picture 200 wide, a region with w = 50 asked to start
        // at 180 starts at 149.
        const float w = RegionX2 - RegionX1, h = RegionY2 - RegionY1;
        float left = DragOffsetX + X, top = DragOffsetY + Y;
        if (left < 0)
            left = 0;
        if (left + w > ImageWidth - 1)
            left = float(ImageWidth - 1) - w;
        if (top < 0)
            top = 0;
        if (top + h > ImageHeight - 1)
            top = float(ImageHeight - 1) - h;
        RegionX1 = MoveLeft = left;
        RegionY1 = MoveTop = top;
        RegionX2 = left + w;
        RegionY2 = top + h;
        // The display is painted fresh here, so the frame is drawn once on a clean picture.
        RepaintDisplay();
        DrawRegionFrame();
    } else if (MouseIsDown) {
        DrawRegionFrame();
        // The first corner stays fixed and the second follows the pointer, even to the left of it
        // or above it. Shift, Ctrl or Alt makes the region square.
        RegionX2 = X;
        RegionY2 = Y;
        if (Shift & (ui::vbShiftMask | ui::vbCtrlMask | ui::vbAltMask))
            SquareRegion();
        DrawRegionFrame();
    }
}

void frmQvIconImport::picDisp_MouseUp(int16_t, int16_t, float, float) {
    if (mMode != 0)
        return;
    MouseIsDown = false;
    if (EdgeDragging) {
        EdgeDragging = false;
        // Dragging the left or top edge moves the corner that later moves start from, so the
        // stored position is brought up to date.
        MoveLeft = RegionX1, MoveTop = RegionY1;
        DragOffsetX = DragOffsetY = 0;
    }
    // Both sides must exceed one pixel, so a plain click does not leave a region behind. The
    // corners are sorted only now, because during the drag the first one has to remain the fixed
    // point.
    if (std::fabs(RegionX2 - RegionX1) > 1 && std::fabs(RegionY2 - RegionY1) > 1 && !RegionDrawn) {
        RegionDrawn = true;
        NormaliseRegion();
        MoveLeft = RegionX1, MoveTop = RegionY1;
        DragOffsetX = DragOffsetY = 0;
    }
}

// Clicks on the surface around the picture arrive here and not at picDisp; they clear the region
// just as a left click beside it on the picture does.
void frmQvIconImport::picDispBase_Click() {
    if (RegionDrawn)
        ClearRegion();
}

// ---- buttons ----------------------------------------------------------------------------------

QString frmQvIconImport::HelpText(int32_t inMode) {
    // The steps depend on the mode, with mode 0 describing the region tools; the reminder about
    // transparency follows in both cases.
    const QString two = kCrLf + kCrLf;
    const QString reminder = QStringLiteral(
        "Reminder:   If 32-BPP, a mask would be created automatically.  If 24-BPP or below, on "
        "return to Editing Screen you can use Erase, Fill (+Shift Key) and/or Replace Color "
        "(+Shift Key) tool to create transparent parts.");
    QStringList items;
    QString head;
    if (inMode == 0) {
        head = QStringLiteral("HELP FOR \"CROP IMAGE\"");
        items = {
            QStringLiteral("(1)   Open the file to import."),
            QStringLiteral("(2)   Select icon size."),
            QStringLiteral(
                "(3)   If import only a region, drag the mouse to form a frame around the desired "
                "region.   Rcommended: To form a perfect square, hold down Shift when drag to form "
                "the region."),
            QStringLiteral("(4)   You can drag the region to a new spot.  Alternatively you can right-click "
                           "that spot to move the region there."),
            QStringLiteral("(5)   To clear a drawn region (e.g. for redraw), left-click outside the region."),
            QStringLiteral("(6)   To resize a drawn region, drag the edge of the region.")};
    } else {
        head = QStringLiteral("HELP FOR \"IMPORT WHOLE IMAGE\"");
        items = {QStringLiteral("(1)   Open the file to import."), QStringLiteral("(2)   Select icon size."),
                 QStringLiteral("(3)   Click Import button.")};
    }
    QString text = head + two;
    for (const QString &i : items)
        text += i + two;
    return text + reminder + two;
}

void frmQvIconImport::cmdImport_Click(int16_t Index) {
    switch (Index) {
    case 0:
        ui::MsgBox(HelpText(mMode), ui::vbInformation | ui::vbOKOnly, QStringLiteral("Help"));
        break;
    case 1: {
        // Without the shared dialog object the Open button does nothing.
        if (!gDialog)
            return;
        const QString filter = QStringLiteral(
            "(All supported formats)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tif;"
            "*.tiff;*.tga;*.pcx;|(bmp/gif/jpg/jpeg/jpe)|*.bmp;*.gif;*.jpg;*.jpeg;*.jpe|(bmp)|*.bmp|"
            "(gif)|*.gif|(jpg/jpeg/jpe)|*.jpg;*.jpeg;*.jpe|(wmf/emf)|*.wmf;*.emf|(png/apng)|*.png;*."
            "apng|(tif/tiff)|*.tif;*.tiff|(tga)|*.tga|(pcx)|*.pcx|");
        const QString path =
            gDialog->ShowOpen(int32_t(hWnd()), QString(), filter, false, true, false, false, 1);
        // An empty path means that no file was chosen, and the present picture stays.
        if (!path.isEmpty())
            OpenFile(path);
        break;
    }
    case 2:
        DoImport();
        break;
    case 3:
        // Set before the window unloads, so that the flag and the emptied size text are in place
        // when the window goes.
        gCancelFlag = true;
        gDialogString.clear();
        Unload();
        break;
    default:
        break;
    }
}

void frmQvIconImport::ReadIconSize(int32_t &outW, int32_t &outH) const {
    if (optSize(0).Value()) {
        const QString t = cboIconSize->Text();
        // Takes three characters from each end: " 32 x 32 " gives " 32" and "32 ", which trim to
        // 32 and 32. A text that is not a number would give 0.
        outW = t.left(3).trimmed().toInt();
        outH = t.right(3).trimmed().toInt();
    } else {
        outW = cboIconWidth->Text().toInt();
        outH = cboIconHeight->Text().toInt();
    }
}

void frmQvIconImport::OpenFile(const QString &inFileSpec) {
    try {
        // LoadImageForImport() makes the same check after testing that the file exists, so here a
        // bad name is refused first, without looking for the file.
        if (const QString m = ExtensionRefusal(inFileSpec); !m.isEmpty()) {
            ui::MsgBox(m, ui::vbOKOnly, kTitle);
            return;
        }
        // The loader has already shown its message when it returns false, so nothing is added
        // here.
        if (!LoadImageForImport(inFileSpec))
            return;
        const int32_t w = DIBdisplay.DIBWidth(), h = DIBdisplay.DIBHeight();
        const QString ext = ReadingExtension(inFileSpec);
        ActualBPP = ImageBPP;
        // A 32-bit PNG without partly transparent pixels takes the depth that BPPperActualDIB()
        // finds. DoImport() then chooses by ActualBPP between DIB32 with its alpha plane and the
        // display bitmap.
        if (ext == QStringLiteral(".PNG") && ImageBPP == 32)
            ActualBPP = AnyPartialAlpha(DIBdisplay) ? 32 : DIBdisplay.BPPperActualDIB(DIBdisplay, true);
        // The visible display box also serves as the sign that a picture is loaded; DoImport()
        // tests it.
        picDisp->setVisible(true);
        cmdImport(2).setEnabled(true);
        ImageWidth = w, ImageHeight = h;
        lblImageSize->setCaption(QStringLiteral("Image Size:  ") + QString::number(w) +
                                 QStringLiteral(" x ") + QString::number(h));
        QString bpp = QStringLiteral("BPP:  ") + QString::number(ImageBPP);
        if (ext == QStringLiteral(".PNG"))
            bpp += QStringLiteral("  (actual  ") + QString::number(ActualBPP) + QStringLiteral(")");
        lblBPP->setCaption(bpp);
        lblFileSpec->setCaption(inFileSpec);
        // A region belongs to the picture it was drawn on, so it is dropped together with any drag
        // in progress.
        RegionDrawn = MouseIsDown = EdgeDragging = false;
        RegionX1 = RegionX2 = RegionY1 = RegionY2 = 0;
        lblMeasure->setCaption(QString());
        // The bars go to zero before the picture is placed, as their handlers move it and would
        // disturb the position set next.
        vsrDisp->setValue(0);
        hsrDisp->setValue(0);
        PlaceDisplayPicture();
        SetScrollRanges();
        RepaintDisplay();
        ckbAutoAntialiasing->setEnabled(true);
        ckbPreserveAspectRatio->setEnabled(true);
        int32_t iw = 0, ih = 0;
        ReadIconSize(iw, ih);
        // The two options stay available when the picture must shrink in at least one direction.
        // For a 32 x 32 icon, a 16 x 200 picture keeps them, while a 16 x 16 one has both cleared
        // and locked and is stretched to fill the icon. The icon size selected at loading time
        // decides.
        if (iw < w || ih < h) {
            ckbAutoAntialiasing->setValue(ui::vbChecked);
        } else {
            ckbAutoAntialiasing->setValue(ui::vbUnchecked);
            ckbPreserveAspectRatio->setValue(ui::vbUnchecked);
            ckbAutoAntialiasing->setEnabled(false);
            ckbPreserveAspectRatio->setEnabled(false);
        }
    } catch (const std::exception &) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to load this file.") + kCrLf, ui::vbOKOnly, kTitle);
    }
}

void frmQvIconImport::ResetToNoPicture() {
    picDisp->setPicture(nullptr);
    picDisp->setVisible(false);
    lblMeasure->setCaption(QString());
    lblFileSpec->setCaption(QString());
    lblImageSize->setCaption(QStringLiteral("Image size:"));
    lblBPP->setCaption(QStringLiteral("BPP:"));
    cmdImport(2).setEnabled(false);
    DIBdisplay.ClearUp();
    DIB32.ClearUp();
    // A plane of one element stands for "no alpha"; its bounds do not match a picture larger than
    // 1 x 1.
    gAlphaPlane.redim(0, 0, 0, 0);
}

// Reads into temporaries; the window's bitmaps and alpha plane change only when the picture is
// taken (read, within every limit, and at most 3,000,000 pixels), so a refusal keeps the previous one;
// only the reset failure (below) takes it down.
bool frmQvIconImport::LoadImageForImport(const QString &inFileSpec) {
    const int32_t info = ui::vbOKOnly | ui::vbInformation | ui::vbSystemModal;
    // Restores the pointer, shows the message and returns false, so a refusal can be written as a
    // single return statement.
    auto say = [&](const QString &m) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(m, info, kTitle);
        return false;
    };
    if (!FileExists(inFileSpec))
        return say(inFileSpec + kCrLf + QStringLiteral("File not found"));
    if (const QString m = ExtensionRefusal(inFileSpec); !m.isEmpty())
        return say(m);
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Accepted by its name, read by its bytes: the reader of the format they name.
    const QString ext = ReadingExtension(inFileSpec);
    const QString failed = inFileSpec + kCrLf + QStringLiteral("Failed to load this file.");
    const QString retrieve = QStringLiteral("Failed to retrieve incoming image");
    // Built from the side limits that Form_Activate() sets, so the text follows them if they
    // change.
    const QString tooLarge = QStringLiteral("Image width or height exceed the max allowed:  ") +
                             QString::number(MaxImageWidth) + QStringLiteral(" x ") +
                             QString::number(MaxImageHeight);
    const QString exceeds = QStringLiteral("Incoming image exceeds max size allowed.");
    auto tooBig = [&] {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("This bitmap is too big for import.") + kCrLf,
                   ui::vbOKOnly | ui::vbInformation, kTitle);
        return false;
    };
    // Every reader is held to the window's limit on the size the file states, so that nothing
    // larger is decoded. A picture over it gets the message its size gets when measured: on the
    // TGA, PCX, GIF and JPEG branches (bySides) "exceed the max allowed" beyond the window's sides,
    // on the others "exceeds" beyond the program's limit, else "too big for import". A size that
    // cannot be told again is over the limit of its branch.
    auto overLimit = [&](const QSize &stated, bool bySides) {
        const bool beyond =
            !stated.isValid() || (bySides ? stated.width() > MaxImageWidth || stated.height() > MaxImageHeight
                                          : !kPictureLimit.Allows(stated.width(), stated.height()));
        // A picture can respect the side limits and still have too many pixels: 1900 x 1900 is
        // within 2000 a side but makes 3,610,000 pixels, and gets the "too big" message.
        return beyond ? say(bySides ? tooLarge : exceeds) : tooBig();
    };
    // A failure of the graphics library's drawing or of the PNG chunk scan, or an unexpected one:
    // the window returns to no picture.
    auto resetFailure = [&] {
        say(failed);
        ResetToNoPicture();
        return false;
    };
    clsDIB disp, d32;
    Array2D<uint8_t> alpha(0, 0, 0, 0);
    int32_t bpp = 0;
    try {
        if (ext == QStringLiteral(".TGA")) {
            cTGA->LoadTGA(inFileSpec, true, kImportLimit);
            // Asked before isTGA(), so that a file refused for its size gets the size message and
            // not the general failure.
            if (cTGA->OverLimit())
                return overLimit(QSize(cTGA->TGAWidth(), cTGA->TGAHeight()), true);
            if (!cTGA->isTGA())
                return say(failed);
            const int32_t w = cTGA->TGAWidth(), h = cTGA->TGAHeight();
            if (w <= 0 || h <= 0)
                return say(retrieve);
            if (w > MaxImageWidth || h > MaxImageHeight)
                return say(tooLarge);
            if (!disp.CreateBlankDIB(w, h, 32, kWhite))
                return say(retrieve);
            cTGA->DrawTGA(disp.DIBhDC());
            // Copied before the blending below paints over disp: d32 keeps the unblended colours
            // for the import, while disp becomes what the window shows.
            Copy32(disp, d32);
            if (cTGA->AlphaChannelTGA() && cTGA->ArrAlphaExistTGA()) {
                bpp = 32;
                Array2D<uint8_t> raw;
                cTGA->getAlphaByteTGA(raw);
                alpha.redim(0, w - 1, 0, h - 1);
                // The alpha rows are read from the bottom: for a height of 10, picture row 0 comes
                // from raw row 9. When the plane's height does not match the picture, each pixel
                // counts as opaque.
                const bool bottomFirst = raw.ubound(2) == h - 1;
                // the kept plane runs top row first; the display reads one by d32's memory rows
                Array2D<uint8_t> byMemory(0, w - 1, 0, h - 1);
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x) {
                        alpha(x, y) = raw.dimensioned() && bottomFirst ? raw(x, h - 1 - y) : 255;
                        byMemory(x, MemoryRow(d32, y)) = alpha(x, y);
                    }
                disp.setDIBhasAlpha(true); // the display blends only for a bitmap marked as carrying alpha
                disp.Display_DIB_With_Alpha_2(d32, disp.DIBhDC(), byMemory, kWhite, false, false, 8, 0xC0C0C0,
                                              kWhite, 25);
                disp.setDIBhasAlpha(false);
            } else {
                bpp = disp.BPPperActualDIB(disp, true);
            }
            cTGA->ClearUp();
        } else if (ext == QStringLiteral(".PCX")) {
            cPCX->LoadPCX(inFileSpec, kImportLimit);
            if (cPCX->OverLimit())
                return overLimit(QSize(cPCX->PCXWidth(), cPCX->PCXHeight()), true);
            if (!cPCX->IsPCX())
                return say(failed);
            const int32_t w = cPCX->PCXWidth(), h = cPCX->PCXHeight();
            if (w <= 0 || h <= 0)
                return say(retrieve);
            if (w > MaxImageWidth || h > MaxImageHeight)
                return say(tooLarge);
            if (!disp.CreateBlankDIB(w, h, 32, kWhite))
                return say(retrieve);
            cPCX->DrawPCX(disp.DIBhDC());
            cPCX->ClearUp();
            // This branch makes no alpha plane, so the import copy is the same picture as the
            // display.
            Copy32(disp, d32);
            bpp = disp.BPPperActualDIB(disp, true);
        } else if (ext == QStringLiteral(".PNG") || ext == QStringLiteral(".APNG") ||
                   ext == QStringLiteral(".TIF") || ext == QStringLiteral(".TIFF")) {
            // The PNG and TIFF branch reads through GDI+ alone, so without it the load ends here
            // with a report and the previous picture stays.
            if (!gGdiPlusAvailable) {
                ui::Screen::setMousePointer(ui::vbDefault);
                ReportGdiplusMissing(QString());
                return false;
            }
            bool hasAlpha = false, over = false;
            // One exit for both loads below: the flag tells a refusal for size, which keeps the
            // previous picture, from a real failure, which clears the window.
            const auto failure = [&] {
                return over ? overLimit(ui::Pictures::StatedSize(inFileSpec), false) : resetFailure();
            };
            if (!GdipLoadFileToDIB(inFileSpec, disp, hasAlpha, kImportLimit, kWhite, 25, 100, true, 0, 0, -1,
                                   -1, true, 0, nullptr, &over))
                return failure();
            const int32_t w = disp.DIBWidth(), h = disp.DIBHeight();
            if (w <= 0 || h <= 0)
                return say(retrieve);
            // The product is formed in 64 bits because it is evaluated before the side limits have
            // been checked.
            if (int64_t(w) * h > 25000000 || w > 32760 || h > 32760)
                return say(exceeds);
            if (ext == QStringLiteral(".PNG") || ext == QStringLiteral(".APNG")) {
                // The scan comes before the gPNG values are read, since the decision about a
                // second load rests on them.
                if (!ScanPNGChunks(inFileSpec))
                    return resetFailure();
                // A second load is made when the file names a transparent colour other than white.
                // White is left out of the range because the first load already used it as its
                // base.
                if (gPNGBitsPerPixel != 32 && gPNGBitsPerPixel != 1 && gPNGTransparentColor >= 0 &&
                    gPNGTransparentColor <= 0xFFFFFE) {
                    const int32_t base =
                        gPNGColorType == 3 && gPNGPaletteAlpha ? kWhite : gPNGTransparentColor;
                    // This flag is not read again: the depth below still goes by what the first
                    // load found.
                    bool again = false;
                    if (!GdipLoadFileToDIB(inFileSpec, disp, again, kImportLimit, base, 25, 100, true, 0, 0,
                                           -1, -1, true, 0, nullptr, &over))
                        return failure();
                }
            }
            bpp = hasAlpha ? 32 : disp.BPPperActualDIB(disp, true);
            // The alpha has to come from the file's own pixels, so frame 0 is loaded once more
            // into d32 and its alpha bytes become the plane; disp remains the picture for the
            // screen.
            if (bpp == 32) {
                if (!GdipLoadFileFrameToDIB(inFileSpec, d32, kWhite, kImportLimit, 0) || !PlaneOf(d32, alpha))
                    return say(retrieve);
            } else {
                Copy32(disp, d32);
            }
        } else if (ext == QStringLiteral(".BMP")) {
            clsDIB work;
            bool over = false;
            // Not top-down: the rows stay as the file stores them (turning them would show the
            // picture upside down).
            if (!work.CreateDIBFromFile(inFileSpec, kImportLimit, false, true, &over))
                return over ? overLimit(ui::Pictures::StatedSize(inFileSpec), false) : say(retrieve);
            if (work.DIBWidth() <= 0 || work.DIBHeight() <= 0)
                return say(retrieve);
            const int32_t w = work.DIBWidth(), h = work.DIBHeight();
            if (int64_t(w) * h > 25000000 || w > 32760 || h > 32760)
                return say(exceeds);
            bpp = work.DIBbpp();
            if (!disp.CreateBlankDIB(w, h, 32, kWhite))
                return say(retrieve);
            if (work.DIBhasAlpha() && work.ArrAlphaExist()) {
                Copy32(work, d32);
                Array2D<uint8_t> raw;
                work.getAlphaByte(raw);
                alpha.redim(0, w - 1, 0, h - 1);
                // Both bounds must match the picture before the raw plane is read; otherwise each
                // pixel is set to opaque.
                const bool fits = raw.dimensioned() && raw.ubound(1) == w - 1 && raw.ubound(2) == h - 1;
                // A negative height in the header means that the rows are stored from the top;
                // with a positive one the plane is read from its last row upwards.
                const bool topDown = work.InfoHeader().biHeight < 0; // memory rows top row first
                for (int32_t y = 0; y < h; ++y)
                    for (int32_t x = 0; x < w; ++x)
                        alpha(x, y) = fits ? raw(x, topDown ? y : h - 1 - y) : 255;
                work.Display_DIB_With_Alpha(work, disp.DIBhDC(), kWhite, false, false, 8, 0xC0C0C0, kWhite,
                                            25);
                disp.setDIBhasAlpha(false);
            } else {
                work.PaintFromDIBtoDIB(work, disp);
                Copy32(disp, d32);
            }
            // A 32-bit file keeps its 32 even when it yielded no alpha. The plane then stays at
            // one element, and DoImport() checks the bounds before using it.
            if (bpp != 32)
                bpp = disp.BPPperActualDIB(disp, false);
        } else if (ext == QStringLiteral(".WMF") || ext == QStringLiteral(".EMF")) {
            // The hidden box is lent to the reader for its work, and its picture is dropped after
            // the branches.
            if (!cEMF->Load_EMForWMF(inFileSpec, disp, picNoAutoRedraw.get()) || disp.DIBWidth() <= 0)
                return say(retrieve);
            Copy32(disp, d32);
            bpp = disp.BPPperActualDIB(disp, true);
        } else {
            bool over = false;
            // Takes GIF, JPEG and whatever else ReadingExtension() may name. The depth below is
            // set by format, 8 for GIF and 24 for the rest, and is not measured.
            gdi::PicturePtr pic = ui::Pictures::LoadPicture(inFileSpec, kImportLimit, &over);
            if (!pic)
                return over ? overLimit(ui::Pictures::StatedSize(inFileSpec), true) : say(failed);
            const QSize s = ui::Pictures::SizeOf(pic.get());
            if (s.width() <= 0 || s.height() <= 0)
                return say(retrieve);
            if (s.width() > MaxImageWidth || s.height() > MaxImageHeight)
                return say(tooLarge);
            if (!disp.CreateDIBFromPic(pic.get(), true))
                return say(retrieve);
            Copy32(disp, d32);
            bpp = ext == QStringLiteral(".GIF") ? 8 : 24;
        }
    } catch (const std::exception &) {
        return resetFailure();
    }
    picNoAutoRedraw->setPicture(nullptr);
    picAuto->setPicture(nullptr);
    // The last check on the pixel count, made for all branches while the window's own bitmaps are
    // still untouched.
    if (int64_t(disp.DIBWidth()) * disp.DIBHeight() > kImportLimit.maxPixels)
        return tooBig();
    ui::Screen::setMousePointer(ui::vbDefault);
    DIBdisplay.TakeImageFrom(disp);
    DIB32.TakeImageFrom(d32);
    // This global is rewritten by DoImport(), from picture size to icon size, so after an import
    // it no longer describes the loaded picture.
    gAlphaPlane = alpha;
    ImageBPP = bpp;
    return true;
}

void frmQvIconImport::DoImport() {
    try {
        if (!picDisp->Visible() || DIBdisplay.DIBhDIB() == 0) {
            ui::MsgBox(QStringLiteral("No image on screen yet"), ui::vbOKOnly, kTitle);
            return;
        }
        int32_t W = 0, H = 0;
        // Asked while nothing has been changed yet, so declining simply returns to the window.
        if (!optSize(0).Value() && cboIconWidth->Text() != cboIconHeight->Text() &&
            ui::MsgBox(QStringLiteral("Width and height are different?") + kCrLf,
                       ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        ReadIconSize(W, H);
        // The size goes into the shared text as width/height, for example "32/48". The numbers
        // used below are read back from that text, so both agree.
        gDialogString = QString::number(W) + QStringLiteral("/") + QString::number(H);
        const QStringList parts = gDialogString.split(QLatin1Char('/'));
        IconWidth = parts.value(0).toInt(), IconHeight = parts.value(1).toInt();
        W = IconWidth, H = IconHeight;
        int32_t x0 = 0, y0 = 0, w = ImageWidth, h = ImageHeight;
        if (mMode == 0) {
            // The edges are inclusive, so 10 to 41 counts as 32. A region under 8 pixels on either
            // side is not used; the user is asked whether to take the whole picture.
            const int32_t rw = int32_t(std::nearbyint(RegionX2 - RegionX1)) + 1,
                          rh = int32_t(std::nearbyint(RegionY2 - RegionY1)) + 1;
            if (RegionDrawn && rw >= 8 && rh >= 8) {
                x0 = int32_t(std::nearbyint(RegionX1)), y0 = int32_t(std::nearbyint(RegionY1));
                w = rw, h = rh;
                // The region lies inside the picture; a rounding at the edge is cut.
                x0 = std::clamp(x0, 0, ImageWidth - 1), y0 = std::clamp(y0, 0, ImageHeight - 1);
                w = std::min(w, ImageWidth - x0), h = std::min(h, ImageHeight - y0);
            } else if (ui::MsgBox(QStringLiteral(
                                      "No region drawn yet, or region less than 8x8; take whole picture?") +
                                      kCrLf,
                                  ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes) {
                ClearRegion();
                return;
            }
        }
        ui::Screen::setMousePointer(ui::vbHourglass);
        // Wipes the frame from the display. The import itself reads the stored bitmaps, so the
        // frame would not get into the icon.
        RepaintDisplay();
        int32_t outW = W, outH = H;
        // Without the option the picture is stretched to the full icon size; with it,
        // FitSizeInBox() sets outW and outH.
        if (ckbPreserveAspectRatio->Value() == ui::vbChecked)
            FitSizeInBox(w, h, W, H, outW, outH, false);
        SizePictureBoxClient(*picTemp, outW, outH);
        SizePictureBoxClient(*picTemp2, outW, outH);
        // Centres the fitted picture in the icon: 32 x 16 in a 32 x 32 icon leaves 8 rows above
        // and 8 below.
        const int32_t offX = (W - outW) / 2, offY = (H - outH) / 2;
        if (EditorPicTemp && EditorPicTemp2) {
            EditorPicTemp->setPicture(nullptr);
            EditorPicTemp2->setPicture(nullptr);
            SizePictureBoxClient(*EditorPicTemp, W, H);
            SizePictureBoxClient(*EditorPicTemp2, W, H);
            // Black colours with a white mask mean transparent, so the margins around a fitted
            // picture are transparent unless something is copied over them.
            gdi::PatBlt(EditorPicTemp->hDC(), 0, 0, W, H, gdi::BLACKNESS);
            gdi::PatBlt(EditorPicTemp2->hDC(), 0, 0, W, H, gdi::WHITENESS);
        }
        if (ImageBPP != 32) {
            const gdi::HDC t = picTemp->hDC();
            // HALFTONE averages the source pixels when shrinking, while COLORONCOLOR drops rows
            // and columns, which keeps hard edges and exact colours.
            gdi::SetStretchBltMode(t, ckbAutoAntialiasing->Value() == ui::vbChecked ? gdi::HALFTONE
                                                                                    : gdi::COLORONCOLOR);
            gdi::StretchBlt(t, 0, 0, outW, outH, DIBdisplay.DIBhDC(), x0, y0, w, h, gdi::SRCCOPY);
            // Without alpha the whole fitted area is opaque, which in the mask is black. The plane
            // is then cut to one element so that no alpha of picture size is left for the editor.
            gdi::PatBlt(picTemp2->hDC(), 0, 0, outW, outH, gdi::BLACKNESS);
            gAlphaPlane.redim(0, 0, 0, 0);
        } else {
            clsDIB &S = ActualBPP == 32 ? DIB32 : DIBdisplay;
            const bool whole = x0 == 0 && y0 == 0 && w == ImageWidth && h == ImageHeight;
            // The plane is used only if its bounds match the loaded picture, which also keeps the
            // indexing below in range.
            const bool plane = gAlphaPlane.dimensioned() && gAlphaPlane.ubound(1) == ImageWidth - 1 &&
                               gAlphaPlane.ubound(2) == ImageHeight - 1;
            DIBwork.ClearUp();
            // Failing here leads to the handler at the end, which withdraws the size text and the
            // editor's pictures.
            if (!DIBwork.CreateBlankDIB(w, h, 32, kWhite))
                throw std::exception();
            S.PaintFromDIBtoDIB(S, DIBwork, 0, 0, w, h, x0, y0);
            {
                // The braces end the pixel view before DIBwork is resized, since a view refers to
                // the bitmap's present memory.
                PixelArrayView px;
                MapDIBToPixelArray(px, DIBwork);
                for (int32_t y = 0; y < h; ++y) {
                    // The plane's alpha replaces that of the copy for a cut region, and for a
                    // whole picture whose ActualBPP is 32. In the remaining case the bytes that
                    // the copy brought along stay.
                    BGRA *r = px.row(MemoryRow(DIBwork, y));
                    for (int32_t x = 0; x < w; ++x)
                        if (plane && (!whole || ActualBPP == 32))
                            r[x].a = gAlphaPlane(x0 + x, y0 + y);
                }
            }
            if (outW != w || outH != h) {
                if (gGdiPlusAvailable) {
                    // Resamples DIBwork in place. The fallback below fills a second bitmap and
                    // moves it back, so that the code after this reads DIBwork in both cases.
                    if (!GdipResampleDIB(DIBwork, outW, outH, true, kWhite))
                        throw std::exception();
                } else {
                    DIBresize.ClearUp();
                    DIBresize.CreateBlankDIB(outW, outH, 32, kWhite);
                    DIBwork.BiLinearResizeDIB32(DIBwork, DIBresize);
                    DIBwork.ClearUp();
                    DIBwork.TakeImageFrom(DIBresize);
                }
            }
            // This plane has the size of the icon and not of the fitted picture, so the offsets
            // are added to each index that is written.
            Array2D<uint8_t> icon(0, W - 1, 0, H - 1);
            {
                PixelArrayView px;
                MapDIBToPixelArray(px, DIBwork);
                for (int32_t t = 0; t < outH; ++t) {
                    // Alpha below 26 is cut to 0: a pixel with 25 becomes fully transparent, one
                    // with 26 keeps its value.
                    const BGRA *r = px.row(MemoryRow(DIBwork, t));
                    for (int32_t j = 0; j < outW; ++j)
                        icon(offX + j, offY + t) = r[j].a >= 26 ? r[j].a : 0;
                }
            }
            gdi::BitBlt(picTemp->hDC(), 0, 0, outW, outH, DIBwork.DIBhDC(), 0, 0, gdi::SRCCOPY);
            gdi::PatBlt(picTemp2->hDC(), 0, 0, outW, outH, gdi::BLACKNESS);
            // A transparent pixel gets black in the colours and white in the mask, the usual pair
            // for leaving the background unchanged. It follows the two fills above, which would
            // otherwise overwrite it.
            for (int32_t t = 0; t < outH; ++t)
                for (int32_t j = 0; j < outW; ++j)
                    if (icon(offX + j, offY + t) == 0) {
                        gdi::SetPixelV(picTemp->hDC(), j, t, 0);
                        gdi::SetPixelV(picTemp2->hDC(), j, t, kWhite);
                    }
            // The alpha is passed on when ActualBPP is 32. Otherwise the mask alone carries the
            // transparency and the plane shrinks to one element.
            gAlphaPlane = ActualBPP == 32 ? icon : Array2D<uint8_t>(0, 0, 0, 0);
            DIBwork.ClearUp();
        }
        if (EditorPicTemp && EditorPicTemp2) {
            // Copied at the offsets, so the black and white margins filled earlier remain around
            // the picture.
            gdi::BitBlt(EditorPicTemp->hDC(), offX, offY, outW, outH, picTemp->hDC(), 0, 0, gdi::SRCCOPY);
            gdi::BitBlt(EditorPicTemp2->hDC(), offX, offY, outW, outH, picTemp2->hDC(), 0, 0, gdi::SRCCOPY);
            // The work pictures carry colours only (the alpha goes by gAlphaPlane): alpha bytes that
            // the copy of a 32-bit bitmap brought along would have the picture laid over the box's
            // background colour, turning the black of transparent pixels into that colour.
            for (ui::PictureBox *b : {EditorPicTemp, EditorPicTemp2}) {
                DropAlphaBytes(*b);
                // Makes the drawn image the box's picture. It comes after the alpha bytes are
                // cleared, since the image is taken with whatever the bitmap holds at that moment.
                b->setPicture(b->Image());
            }
        }
        // Cleared only when both pictures are complete, so the flag does not report success for an
        // import that failed on the way.
        gCancelFlag = false;
        ui::Screen::setMousePointer(ui::vbDefault);
        Unload();
    } catch (const std::exception &) {
        // Nothing half made is handed over: the editor takes no size and no pictures.
        gDialogString.clear();
        if (EditorPicTemp && EditorPicTemp2) {
            EditorPicTemp->setPicture(nullptr);
            EditorPicTemp2->setPicture(nullptr);
        }
        // Unload() is not reached on this path, so the window stays open.
        ui::Screen::setMousePointer(ui::vbDefault);
    }
}

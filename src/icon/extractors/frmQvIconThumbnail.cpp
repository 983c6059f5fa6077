/*
 * Builds a window that shows gIndividualRows as a paged grid of thumbnails and hands the picked
 * row back through gThumbnailPick. Loading fixes the cell measures and starts GDI+; the first
 * activation then fills the panel list, draws the panel that holds the extractor's current
 * selection and picks that cell through a simulated click. While drawing, a row's picture is first
 * made in the hidden picAuto and then copied into its cell on picIconsList. Because events are
 * pumped during that work, busyLoading and fillingPanels hold back handlers that would otherwise
 * run in the middle of it.
 */
#include "icon/extractors/frmQvIconThumbnail.h"

#include "app/basQvMainProUI.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "icon/extractors/basIEDLLlib.h"
#include "icon/extractors/frmQvIconLibExt.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <algorithm>
#include <cmath>

namespace {

// Must equal the 8 columns times 5 rows that the drawing and hit-testing code spell out as plain
// numbers; change them together.
constexpr int32_t kPerPanel = 40;

// Rounds to the nearest whole pixel; under the default rounding mode a tie goes to the even
// number, so 2.5 gives 2 and 3.5 gives 4.
int32_t Near(double v) {
    return int32_t(std::nearbyint(v));
}

} // namespace

frmQvIconThumbnail::frmQvIconThumbnail() : Form(QStringLiteral("frmQvIconThumbnail")) {
    setCaption(QStringLiteral("Thumbnail Listing of selected individual icons"));
    setBorderStyle(ui::vbFixedSingle);
    setMinButton(false);
    setMaxButton(false);
    setScaleMode(ui::vbPixels);
    setKeyPreview(true);
    const double tx = ui::Screen::TwipsPerPixelX(), ty = ui::Screen::TwipsPerPixelY();
    // The client area is 641 x 595; the frame's own children measure in twips.
    setWidth(tx * 641 + (Width() - ScaleWidth() * tx));
    setHeight(ty * 595 + (Height() - ScaleHeight() * ty));
    ui::Frame &frame = fraImagesPanel.Add(0, *this);
    // The form is in pixel scale, so the frame is placed in pixels, while the controls inside it
    // need the tx and ty factors.
    frame.Move(14, 6, 609, 503);
    picIconsListBase = std::make_unique<ui::PictureBox>(frame, QStringLiteral("picIconsListBase"));
    picIconsListBase->Move(6 * tx, 10 * ty, 585 * tx, 445 * ty);
    picIconsListBase->setScaleMode(ui::vbPixels);
    picIconsList = std::make_unique<ui::PictureBox>(*picIconsListBase, QStringLiteral("picIconsList"));
    picIconsList->setScaleMode(ui::vbPixels);
    picIconsList->setBorderStyle(0);
    // Plain pixels again, because the container picIconsListBase was switched to pixel scale
    // above.
    picIconsList->Move(0, 0, 583, 443);
    picIconsList->setBackColor(0xFFFFFF);
    picIconsList->setForeColor(0);
    picIconsList->setAutoRedraw(true);
    VsrIconsList = std::make_unique<ui::VScrollBar>(frame, QStringLiteral("VsrIconsList"));
    lblRemarks = std::make_unique<ui::Label>(frame, QStringLiteral("lblRemarks"));
    lblRemarks->Move(8 * tx, 470 * ty, 300 * tx, 18 * ty);
    lblRemarks->setCaption(QStringLiteral("Remarks: Bracket value if any is BPP"));
    lblTotal = std::make_unique<ui::Label>(frame, QStringLiteral("lblTotal"));
    lblTotal->Move(517 * tx, 470 * ty, 88 * tx, 18 * ty);
    lblTotal->setFontBold(true);
    cboPanelNum = std::make_unique<ui::ComboBox>(*this, QStringLiteral("cboPanelNum"), 2);
    cboPanelNum->Move(294, 474, 53, 21);
    cboPanelNum->setToolTipText(QStringLiteral("Select panel number"));
    cmdNextPanel = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdNextPanel"));
    cmdNextPanel->Move(348, 474, 17, 21);
    cmdNextPanel->setCaption(QStringLiteral(">"));
    cmdNextPanel->setToolTipText(QStringLiteral("Next panel"));
    cmdSelect = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdSelect"));
    cmdSelect->Move(246, 538, 75, 35);
    cmdSelect->setCaption(QStringLiteral("Select"));
    cmdSelect->setToolTipText(QStringLiteral("Select current icon"));
    cmdClose = std::make_unique<ui::CommandButton>(*this, QStringLiteral("cmdClose"));
    cmdClose->Move(326, 538, 75, 35);
    cmdClose->setCaption(QStringLiteral("Close"));
    setCancelButton(cmdClose.get());
    cmdClose->setToolTipText(QStringLiteral("Close "));
    picAuto = std::make_unique<ui::PictureBox>(*this, QStringLiteral("picAuto"));
    picAuto->setScaleMode(ui::vbPixels);
    picAuto->setBorderStyle(0);
    picAuto->setAutoRedraw(true);
    picAuto->setVisible(false);

    // Handlers are connected last, once the controls they use exist.
    cmdSelect->Click.connect([this] { cmdSelect_Click(); });
    cmdClose->Click.connect([this] { cmdClose_Click(); });
    cboPanelNum->Click.connect([this] { cboPanelNum_Click(); });
    cmdNextPanel->Click.connect([this] { cmdNextPanel_Click(); });
    picIconsList->MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picIconsList_MouseUp(b, s, x, y); });
    VsrIconsList->Change.connect([this] { VsrIconsList_Change(); });
    wheel = std::make_unique<ui::WheelScroll>(
        nullptr, VsrIconsList.get(), [this](Qt::Orientation) { return picIconsListBase->ScaleHeight(); },
        std::initializer_list<ui::Control *>{picIconsList.get(), picIconsListBase.get()});
    VsrIconsList->Scroll.connect([this] { VsrIconsList_Scroll(); });
}

frmQvIconThumbnail::~frmQvIconThumbnail() = default;

// Looks the extractor window up afresh on each call instead of keeping a pointer; the result is
// null when no such form is found, so callers have to test it.
frmQvIconLibExt *frmQvIconThumbnail::Extractor() const {
    return dynamic_cast<frmQvIconLibExt *>(ui::Forms::Find(QStringLiteral("frmQvIconLibExt")));
}

QString frmQvIconThumbnail::CellCaption(int32_t inWidth, int32_t inHeight, int32_t inBPP) {
    QString c = QString::number(inWidth) + QLatin1Char('x') + QString::number(inHeight);
    if (inBPP == 1 || inBPP == 4 || inBPP == 8 || inBPP == 24 || inBPP == 32)
        c += QStringLiteral(" (") + QString::number(inBPP) + QLatin1Char(')');
    return c;
}

// Works out the grid from the list's size, so it has to run before any drawing or hit-testing.
// busyLoading stays set meanwhile, which makes mouse clicks and picture loading return at once.
void frmQvIconThumbnail::Form_Load() {
    busyLoading = true;
    firstActivation = true;
    Move((ui::Screen::Width() - Width()) / 2, (ui::Screen::Height() - Height()) / 2);
    picAuto->setAutoSize(true);
    picAuto->setVisible(false);
    // 384 is 8 columns of 48 pixels, and 240 below is 5 rows of 48; what remains is shared out as
    // gaps. A list 583 pixels wide gives (583 - 384) / 8 = 24.875.
    float gx = float((picIconsList->ScaleWidth() - 384) / 8);
    float gy = float((picIconsListBase->ScaleHeight() - 240) / 5);
    picIconsList->Move(0, 0);
    // Five rows of gap plus 48 add up to the inner height of picIconsListBase again, so the scroll
    // range set up below normally comes out as 0.
    picIconsList->setHeight(5 * (gy + 48));
    // One pixel less than the computed gap, so the drawn cells are 71.875 pixels apart for a 583
    // pixel list and eight of them end inside its right edge.
    gapX = gx - 1;
    gapY = gy - 1;
    baseCellWidth = float(picIconsListBase->ScaleWidth() / 8);
    baseCellHeight = float(picIconsListBase->ScaleHeight() / 5);
    const double tx = ui::Screen::TwipsPerPixelX();
    VsrIconsList->Move(picIconsListBase->Left() + picIconsListBase->Width(), picIconsListBase->Top(), 17 * tx,
                       picIconsListBase->Height());
    // Needs the list height and gapY set above.
    SetUpListScrollBar();
    rowCount = int32_t(gIndividualRows.size());
    lblTotal->setCaption(QStringLiteral("Total: ") + QString::number(rowCount));
    // gdipStarted records that this window owns a GDI+ start, which Form_Unload must pair with a
    // stop. If the start fails, the global flag is turned off and PNG items are no longer decoded.
    if (gGdiPlusAvailable) {
        if (GdiplusStart(gdipToken))
            gdipStarted = true;
        else
            gGdiPlusAvailable = false;
    }
    busyLoading = false;
}

// The bar counts in pixels: its maximum is the part of the list that doesn't fit in the base, a
// small step is one row and a large step two.
void frmQvIconThumbnail::SetUpListScrollBar() {
    const int32_t max = Near(picIconsList->ScaleHeight() - picIconsListBase->ScaleHeight());
    if (max > 0) {
        VsrIconsList->setMax(max);
        VsrIconsList->setSmallChange(Near(gapY + 48));
        VsrIconsList->setLargeChange(2 * VsrIconsList->SmallChange());
    } else {
        VsrIconsList->setMax(0);
    }
}

// Does its work on the first activation only; later ones, such as returning from another window,
// must not redraw or lose the user's choice.
void frmQvIconThumbnail::Form_Activate() {
    if (!firstActivation)
        return;
    firstActivation = false;
    frmQvIconLibExt *x = Extractor();
    if (!x) {
        Unload();
        return;
    }
    ui::ListBox &all = *x->lisIcons, &filtered = *x->lisIconsFiltered;
    bool nothing;
    // In mode "1" a visible list without a selection, or no visible list at all, ends the window
    // with pick 0. In the other mode only the unfiltered list is tested.
    if (gDialogString == QLatin1String("1"))
        nothing = (all.Visible() && all.ListIndex() < 0) ||
                  (filtered.Visible() && filtered.ListIndex() < 0) || (!all.Visible() && !filtered.Visible());
    else
        nothing = all.Visible() && all.ListIndex() < 0;
    if (nothing) {
        gThumbnailPick = 0;
        Unload();
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    lastRow = int32_t(gIndividualRows.size()) - 1;
    // Setting ListIndex raises Click, which would draw a panel; the flag holds that back until the
    // list is complete and the right panel is known.
    fillingPanels = true;
    cboPanelNum->Clear();
    // Division rounded up: 41 rows give (41 + 39) / 40 = 2 panels. With no rows, lastRow is -1 and
    // the maximum still leaves one panel to select.
    const int32_t panels = std::max(1, (lastRow + 1 + kPerPanel - 1) / kPerPanel);
    for (int32_t p = 1; p <= panels; ++p)
        cboPanelNum->AddItem(QString::number(p));
    cboPanelNum->setListIndex(0);
    fillingPanels = false;
    startPosition = all.Visible() ? all.ListIndex() + 1 : filtered.ListIndex() + 1;
    // Turns the selected row, counted from 1, into a panel index from 0: row 85 gives (85 + 39) /
    // 40 - 1 = 2. Without a selection startPosition is 0 and the maximum keeps the index at 0.
    const int32_t p = std::max(0, (startPosition + kPerPanel - 1) / kPerPanel - 1);
    if (p < cboPanelNum->ListCount()) {
        fillingPanels = true;
        cboPanelNum->setListIndex(p);
        fillingPanels = false;
        DrawListingPanel();
        // Place within the panel, from 1 to 40. Row 85 gives 5, so column 4 and row 0; row 80
        // leaves remainder 0, which stands for the last cell, 40, so column 7 and row 4.
        int32_t q = startPosition < kPerPanel ? startPosition : startPosition % kPerPanel;
        if (startPosition >= kPerPanel && q == 0)
            q = kPerPanel;
        const int32_t col = q > 0 ? (q - 1) % 8 : 0, row = q > 0 ? (q - 1) / 8 : 0;
        // Picks the cell through the normal click path, 16 pixels inside it. fillingPanels must be
        // off by now, or the click would be ignored.
        picIconsList_MouseUp(ui::vbLeftButton, 0, float(col) * baseCellWidth + 16,
                             float(row) * baseCellHeight + 16);
    } else {
        fillingPanels = true;
        cboPanelNum->setListIndex(0);
        fillingPanels = false;
        DrawListingPanel();
        picIconsList_MouseUp(ui::vbLeftButton, 0, 5, 5);
    }
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Redraws the whole panel named in cboPanelNum and drops the current choice. Select and Close are
// disabled for the duration because DoEvents runs inside the loop and either would unload the
// window.
void frmQvIconThumbnail::DrawListingPanel() {
    cmdSelect->setEnabled(false);
    cmdClose->setEnabled(false);
    picIconsList->setFontName(QStringLiteral("Arial"));
    picIconsList->setFontSize(7);
    const int32_t first = (cboPanelNum->Text().toInt() - 1) * kPerPanel;
    // The last panel may be partly filled: with 85 rows, panel 3 starts at 80 and holds min(40, 84
    // - 80 + 1) = 5. CellAtPoint uses this count to reject empty cells.
    panelItemCount = std::min(kPerPanel, lastRow - first + 1);
    // Cls leaves an assigned Picture in place, and the previous panel was stored as one, so it has
    // to be removed first.
    picIconsList->setPicture(nullptr);
    picIconsList->Cls();
    VsrIconsList->setValue(0);
    chosenItem = 0;
    // The outline has gone with the old contents; if the flag stayed set, the next choice would
    // paint a white box over the new panel.
    outlineShown = false;
    const int32_t keptBack = picAuto->BackColor();
    // picAuto borrows the list's background colour so that areas the icon leaves uncovered match
    // the cell; the old colour is put back after the loop.
    picAuto->setBackColor(picIconsList->BackColor());
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int keptMode = gdi::SetStretchBltMode(picIconsList->hDC(), gdi::HALFTONE);
    const bool singles = gDialogString == QLatin1String("1");
    frmQvIconLibExt *x = Extractor();
    const double textH = picIconsList->TextHeight(QStringLiteral("X"));
    int32_t c = 1, r = 1;
    for (int32_t k = std::max(0, first); k <= lastRow && k - first < kPerPanel; ++k) {
        const IndividualRow &row = gIndividualRows[size_t(k)];
        // Cell origin from the unrounded spacing, rounded only at the end so that errors don't add
        // up: column 3 of a 583 pixel list starts at 2 * 71.875 = 143.75, so 144.
        const int32_t x0 = Near((gapX + 48) * float(c - 1)), y0 = Near((gapY + 48) * float(r - 1));
        const int32_t ax = Near(gapX / 4 + float(x0)), ay = Near(gapY / 4 + float(y0));
        const int32_t py = Near(textH + ay + 12);
        picAuto->setPicture(nullptr);
        picAuto->Cls();
        bool have = false;
        // Either way the picture ends up in picAuto. On failure the cell still gets its number and
        // caption.
        if (singles)
            have = LoadIndividualPicture(row.RecordNumber);
        else if (x)
            have = x->DispImageOfSelectedOnListForGroup(row.ListPos, *picAuto);
        const int32_t keptFore = picIconsList->ForeColor();
        picIconsList->setForeColor(0x0000FF);
        picIconsList->setCurrentX(ax + 4);
        picIconsList->setCurrentY(ay + 4);
        picIconsList->Print(QString::number(row.ListPos + 1));
        picIconsList->setForeColor(keptFore);
        if (have) {
            const int32_t w = Near(picAuto->ScaleWidth()), h = Near(picAuto->ScaleHeight());
            // Only a picture under 32 on both sides keeps its size and is centred: 16 x 16 is
            // shifted by 8 each way. Anything else is stretched to 32 x 32 without keeping its
            // proportions, so 16 x 32 is widened.
            if (w < 32 && h < 32)
                gdi::BitBlt(picIconsList->hDC(), ax + 12 + (32 - w) / 2, py + (32 - h) / 2, w, h,
                            picAuto->hDC(), 0, 0, gdi::SRCCOPY);
            else
                gdi::StretchBlt(picIconsList->hDC(), ax + 12, py, 32, 32, picAuto->hDC(), 0, 0, w, h,
                                gdi::SRCCOPY);
        }
        picIconsList->setForeColor(0);
        picIconsList->setCurrentX(ax + 6);
        picIconsList->setCurrentY(py + 40);
        picIconsList->Print(CellCaption(row.Width, row.Height, row.BPP));
        picIconsList->setForeColor(keptFore);
        if (++c > 8) {
            c = 1;
            ++r;
        }
        // Lets the window repaint between cells; other handlers can run here as well.
        ui::DoEvents();
    }
    gdi::SetStretchBltMode(picIconsList->hDC(), keptMode);
    ui::Screen::setMousePointer(ui::vbDefault);
    picAuto->setBackColor(keptBack);
    // Stores the finished drawing as the Picture, so that it becomes the list's lasting
    // background.
    picIconsList->setPicture(picIconsList->Image());
    picIconsList->Refresh();
    cmdNextPanel->setEnabled(cboPanelNum->ListCount() > 1);
    cmdSelect->setEnabled(true);
    cmdClose->setEnabled(true);
}

// Guards against re-entry: MakeIndividualPicture pumps events, and a second call arriving
// meanwhile returns false instead of overwriting the shared picture globals.
bool frmQvIconThumbnail::LoadIndividualPicture(int32_t inRecord) {
    if (busyLoading)
        return false;
    busyLoading = true;
    const bool ok = MakeIndividualPicture(inRecord);
    busyLoading = false;
    return ok;
}

// Builds the icon file for one record, decodes it into gItemPictures[0] and paints it on picAuto.
// It returns false if the file can't be formed or yields no picture. Call it through
// LoadIndividualPicture, which sets the busy flag.
bool frmQvIconThumbnail::MakeIndividualPicture(int32_t inRecord) {
    gItemPictures.assign(1, nullptr);
    ui::DoEvents();
    picAuto->setPicture(nullptr);
    picAuto->Cls();
    ui::DoEvents();
    ItemImage item;
    if (!FormIndividualFile(inRecord, item))
        return false;
    gIndividualFileBytes = item.file;
    int32_t w = item.width, h = item.height;
    if (item.isPNG) {
        // The 256 only sizes the empty box if decoding gives nothing. In a one-image icon file the
        // PNG data follows a 6-byte header and a 16-byte directory entry, hence the 22 bytes
        // skipped.
        w = h = 256;
        if (gGdiPlusAvailable)
            gItemPictures[0] = PNGItemPicture(std::span<const uint8_t>(item.file).subspan(22));
    } else {
        gItemPictures[0] = IconResourceToPicture(gIndividualFileBytes, 0xFFFFFF);
    }
    gResBytes.clear();
    const std::shared_ptr<clsDIB> pic = gItemPictures[0];
    if (!pic || !pic->DIBhDC()) {
        // The size a bitmap header without a picture states (up to 32767 a side) is no size to give
        // a box of pixels; the icon item's is the most.
        SizePictureBoxClient(*picAuto, std::clamp(w, 0, 256), std::clamp(h, 0, 256));
        return false;
    }
    // The box must have the picture's exact size before the copy, since DrawListingPanel reads the
    // source width and height back from its scale.
    SizePictureBoxClient(*picAuto, pic->DIBWidth(), pic->DIBHeight());
    picAuto->Cls();
    gdi::BitBlt(picAuto->hDC(), 0, 0, pic->DIBWidth(), pic->DIBHeight(), pic->DIBhDC(), 0, 0, gdi::SRCCOPY);
    picAuto->setPicture(picAuto->Image());
    return true;
}

// Maps a point to a cell and sets hitColumn, hitRow and chosenItem. For a 583 pixel list a column
// is 73 wide, so X 72 is column 1 and X 73 is column 2. A point past the last column still counts
// as column 8.
void frmQvIconThumbnail::CellAtPoint(float X, float Y) {
    const int32_t cw = Near(picIconsList->ScaleWidth() / 8), ch = Near(picIconsList->ScaleHeight() / 5);
    hitColumn = 8;
    for (int32_t c = 1; c <= 8; ++c)
        if (X < float(c * cw)) {
            hitColumn = c;
            break;
        }
    // Row 6 means below the grid: its positions start at 41, above any panelItemCount, so nothing
    // is chosen.
    hitRow = 6;
    for (int32_t r = 1; r <= 5; ++r)
        if (Y < float(r * ch)) {
            hitRow = r;
            break;
        }
    const int32_t position = (hitRow - 1) * 8 + hitColumn;
    // Numbered from 1 across all panels: panel 3, row 2, column 4 is position 12 and item 2 * 40 +
    // 12 = 92. An empty cell gives 0.
    chosenItem = position > panelItemCount ? 0 : (cboPanelNum->Text().toInt() - 1) * kPerPanel + position;
}

// Moves the red box to the cell last found by CellAtPoint, removing the earlier box first so that
// only one is on show.
void frmQvIconThumbnail::DrawChoiceOutline() {
    if (outlineShown)
        EraseChoiceOutline();
    const int32_t left = Near((gapX + 48) * float(hitColumn - 1));
    const int32_t top = Near((gapY + 48) * float(hitRow - 1) + 2);
    // The limits keep the right and bottom edges on the list's last pixel column and row at the
    // furthest.
    const int32_t right = std::min(Near(left + 48 + gapX), Near(picIconsList->ScaleWidth()) - 1);
    const int32_t bottom = std::min(Near(top + 48 + gapY + 1), Near(picIconsList->ScaleHeight()) - 1);
    picIconsList->Line(left, top, right, bottom, 0x0000FF, ui::Canvas::LineKind::Box);
    // Kept so that erasing retraces exactly the same box, even after hitColumn and hitRow have
    // changed.
    outlineRect[0] = left;
    outlineRect[1] = top;
    outlineRect[2] = right;
    outlineRect[3] = bottom;
    outlineShown = true;
    picIconsList->Refresh();
}

// Overdraws the stored box in white, the list's background colour, so the outline should run where
// no thumbnail or text lies.
void frmQvIconThumbnail::EraseChoiceOutline() {
    picIconsList->Line(outlineRect[0], outlineRect[1], outlineRect[2], outlineRect[3], 0xFFFFFF,
                       ui::Canvas::LineKind::Box);
    outlineShown = false;
    picIconsList->Refresh();
}

// Also called directly by Form_Activate to pick the starting cell. Clicking an empty cell clears
// both the choice and its outline.
void frmQvIconThumbnail::picIconsList_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (busyLoading || fillingPanels || Button != ui::vbLeftButton)
        return;
    if (cboPanelNum->ListCount() == 0) {
        picIconsList->setPicture(nullptr);
        picIconsList->Cls();
        return;
    }
    if (!(X > 0 && X < picIconsList->ScaleWidth() && Y > 0 && Y < picIconsList->ScaleHeight()))
        return;
    CellAtPoint(X, Y);
    if (chosenItem != 0)
        DrawChoiceOutline();
    else if (outlineShown)
        EraseChoiceOutline();
}

void frmQvIconThumbnail::cmdSelect_Click() {
    if (chosenItem == 0) {
        ui::MsgBox(QStringLiteral("No icon selected yet.\r\n"), ui::vbExclamation | ui::vbOKOnly,
                   QStringLiteral("Quillora"));
        return;
    }
    gThumbnailPick = chosenItem;
    Unload();
}

void frmQvIconThumbnail::cmdClose_Click() {
    gThumbnailPick = 0;
    Unload();
}

// Ignores the index changes made while Form_Activate fills the list; otherwise a new panel number
// redraws the grid.
void frmQvIconThumbnail::cboPanelNum_Click() {
    if (fillingPanels)
        return;
    if (cboPanelNum->Text().toInt() > 0)
        DrawListingPanel();
}

void frmQvIconThumbnail::cmdNextPanel_Click() {
    const int32_t n = cboPanelNum->ListCount();
    if (n == 0)
        return;
    const int32_t i = cboPanelNum->ListIndex();
    // Wraps from the last panel to the first. The redraw comes from the Click that this assignment
    // raises, so no drawing call is needed here.
    cboPanelNum->setListIndex(i >= n - 1 ? 0 : i + 1);
}

void frmQvIconThumbnail::VsrIconsList_Change() {
    // Scrolls by sliding the tall list up inside its base: a value of 88 puts its top at -88
    // pixels.
    picIconsList->setTop(-VsrIconsList->Value());
}

// Scroll comes while the thumb is being dragged and Change once it is released, so the list
// follows the drag.
void frmQvIconThumbnail::VsrIconsList_Scroll() {
    VsrIconsList_Change();
}

// Key preview, set in the constructor, brings the arrow keys here first. Each press moves one row
// and is held between 0 and the bar's maximum.
void frmQvIconThumbnail::Form_KeyDown(int16_t &KeyCode, int16_t) {
    if (KeyCode == ui::vbKeyUp)
        VsrIconsList->setValue(std::max(0, VsrIconsList->Value() - VsrIconsList->SmallChange()));
    else if (KeyCode == ui::vbKeyDown)
        VsrIconsList->setValue(
            std::min(VsrIconsList->Max(), VsrIconsList->Value() + VsrIconsList->SmallChange()));
}

// Stops GDI+ only if Form_Load started it, and clears the flag so that a second unload can't stop
// it twice.
void frmQvIconThumbnail::Form_Unload(int16_t &) {
    if (gdipStarted) {
        GdiplusStop(gdipToken);
        gdipStarted = false;
    }
}

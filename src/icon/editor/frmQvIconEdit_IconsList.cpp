// The icons-list panel: shell icons of a file type (source 1) or of the desktop's files (source 2)
// in panels of 48 and pages of 12 cells of 48 x 48 pixels, the paging controls, the click that loads
// a listed icon into the current container, and the two sources.
//
// On this desktop a file type's icon is the icon theme's icon for the MIME type its name shows, a
// launcher's (.desktop) the one its Icon key names; a shortcut is a symbolic link. The icon's alpha
// gives its AND mask (alpha 0 transparent).
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QMimeDatabase>
#include <QSettings>

#include <cmath>

namespace {

// These two values are state as well as looks: cmdNextPage_Click finds the current page by looking
// for the button whose BackColor equals kPageOn. Giving a page button some other highlight colour
// would make it look like no page is current.
constexpr int32_t kPageOff = 0xC0C0C0, kPageOn = 0xFFFF80;

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int32_t roundEven(double v) {
    return int32_t(std::nearbyint(v));
}

// The icon over a colour, into a picture box of the icon's size.
void putIcon(ui::PictureBox &box, const QImage &icon, int32_t back) {
    // The box takes the icon's size, so a caller that needs fixed dimensions must crop or pad the
    // icon first, as LoadListedIcon does.
    SizePictureBoxClient(box, icon.width(), icon.height());
    box.setBackColor(back);
    box.Cls();
    const gdi::HDC dc = box.hDC();
    // Box colours keep red in the low byte, while QRgb keeps it in the third; hence the channels
    // are taken apart here and packed again at SetPixelV.
    const int32_t br = back & 0xFF, bg = (back >> 8) & 0xFF, bb = (back >> 16) & 0xFF;
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x) {
            const QRgb p = icon.pixel(x, y);
            const int a = qAlpha(p);
            // Adding 127 before the division rounds to the nearest value. Red 200 at alpha 128
            // over 255 gives (25600 + 32385 + 127) / 255 = 227. Alpha 255 returns the icon's own
            // channel exactly and alpha 0 the back colour.
            const int r = (qRed(p) * a + br * (255 - a) + 127) / 255;
            const int g = (qGreen(p) * a + bg * (255 - a) + 127) / 255;
            const int b = (qBlue(p) * a + bb * (255 - a) + 127) / 255;
            gdi::SetPixelV(dc, x, y, uint32_t(r | g << 8 | b << 16));
        }
    box.setPicture(box.Image());
}

// Only names longer than ten characters are cut, so a caption has at most twelve characters, dots
// included.
QString captionOf(const QString &path) {
    QString c = ParseFilePath(path, 5);
    if (c.size() > 10)
        c = c.left(10) + QStringLiteral("..");
    return c;
}

} // namespace

// ---- the panel's controls -------------------------------------------------------------------------

void frmQvIconEdit::buildIconsListPanel() {
    // Controls inside the frame are placed in twips, 15 to a pixel. The viewport, scroll bar and
    // combo are placed in pixels, so the two kinds of coordinates must not be mixed.
    const auto tw = [](int px) { return px * 15; };
    ui::Frame &f = fraPanel(1);
    for (int16_t i = 0; i <= 1; ++i) {
        ui::Label &l = lblExtract.Add(i, f);
        l.Move(tw(8), tw(16 + 16 * i), tw(210), tw(15));
    }
    lblExtract(1).setAlignment(1);
    // The scroll bar's parent is the form and not the frame, so it doesn't follow the panel by
    // itself: PlaceIconsListControls has to move it, show it and hide it. It must exist before
    // SetIconsListScrollRange runs below.
    VsrIconsList = std::make_unique<ui::VScrollBar>(*this, QStringLiteral("VsrIconsList"));
    VsrIconsList->setVisible(false);
    cmdNextPanel = std::make_unique<ui::CommandButton>(f, QStringLiteral("cmdNextPanel"));
    cmdNextPanel->setCaption(QStringLiteral(">>"));
    cmdNextPanel->setToolTipText(QStringLiteral("Next panel"));
    cmdNextPanel->Move(tw(70), tw(306), tw(28), tw(22));
    cmdNextPage = std::make_unique<ui::CommandButton>(f, QStringLiteral("cmdNextPage"));
    cmdNextPage->setCaption(QStringLiteral(">"));
    cmdNextPage->setToolTipText(QStringLiteral("Next page"));
    cmdNextPage->Move(tw(100), tw(306), tw(22), tw(22));
    static const char *tips[4] = {"Page 1", "Page 2", "Page 3", "Pag 4"};
    // The index is zero-based throughout, while the caption shows it plus one; cmdPageRef_Click
    // receives the zero-based one.
    for (int16_t i = 0; i <= 3; ++i) {
        ui::CommandButton &b = cmdPageRef.Add(i, f);
        b.setCaption(QString::number(i + 1));
        b.setFontBold(true);
        b.setToolTipText(QString::fromLatin1(tips[i]));
        b.setBackColor(kPageOff);
        b.Move(tw(126 + 22 * i), tw(306), tw(20), tw(22));
    }
    cmdPrintIconsList = std::make_unique<ui::CommandButton>(f, QStringLiteral("cmdPrintIconsList"));
    cmdPrintIconsList->setCaption(QStringLiteral("P"));
    cmdPrintIconsList->setToolTipText(QStringLiteral("Print icons in current panel of Icons List"));
    cmdPrintIconsList->Move(tw(8), tw(306), tw(24), tw(22));
    cmdInvokeFolderOrFileDialog =
        std::make_unique<ui::CommandButton>(f, QStringLiteral("cmdInvokeFolderOrFileDialog"));
    cmdInvokeFolderOrFileDialog->setCaption(QStringLiteral("..."));
    cmdInvokeFolderOrFileDialog->setToolTipText(QStringLiteral("Invoke file/folder dialog"));
    cmdInvokeFolderOrFileDialog->Move(tw(190), tw(14), tw(28), tw(20));
    cmdInvokeFolderOrFileDialog->setVisible(false);
    cboPanelNum.setToolTipText(QStringLiteral("Select panel number"));

    // The viewport and the list picture of 16 rows.
    picIconsListBase.setScaleMode(ui::vbPixels);
    picIconsListBase.setBorderStyle(0);
    picIconsListBase.Move(0, 0, 204, 256);
    picIconsList.setScaleMode(ui::vbPixels);
    picIconsList.setAutoRedraw(true);
    picIconsList.setBorderStyle(0);
    picIconsList.setBackColor(0xFFFFFF);
    picIconsList.setToolTipText(QStringLiteral("To load panel, select container then click image.  To load "
                                               "editing area, right-click image."));
    // The height of 100 is provisional; it is replaced below once the row spacing is known. The
    // width must be final here, since the column gap is computed from it.
    picIconsList.Move(0, 0, picIconsListBase.ScaleWidth(), 100);
    // With a width of 204 the three 48-pixel cells leave 60 pixels, 20 per column; less 1 the gap
    // is 19, so columns start at 0, 67 and 134.
    IconsListGapX = float((picIconsList.ScaleWidth() - 144) / 3 - 1);
    // Four rows fill the viewport: (256 - 192) / 4 = 16, which makes the list 16 * 64 = 1024
    // pixels high. The stored gap is one less, 15, so drawn rows start every 63 pixels.
    const double g = (picIconsListBase.ScaleHeight() - 192) / 4;
    picIconsList.setHeight(16 * (g + 48));
    IconsListGapY = float(g - 1);
    // This reads the list's height and IconsListGapY, so both must be set by now.
    // ShowIconsListControls, next, dereferences the buttons created above.
    SetIconsListScrollRange();
    ShowIconsListControls(false);

    // The handlers are connected last, so none of them runs while the controls are still being set
    // up.
    picIconsList.MouseUp.connect(
        [this](int16_t b, int16_t s, float x, float y) { picIconsList_MouseUp(b, s, x, y); });
    cboPanelNum.Click.connect([this] { cboPanelNum_Click(); });
    cmdNextPanel->Click.connect([this] { cmdNextPanel_Click(); });
    cmdNextPage->Click.connect([this] { cmdNextPage_Click(); });
    // One handler serves the four page buttons and is told which one by its index.
    cmdPageRef.connect(&ui::Control::Click, [this](int16_t i) { cmdPageRef_Click(i); });
    cmdPrintIconsList->Click.connect([this] { cmdPrintIconsList_Click(); });
    cmdInvokeFolderOrFileDialog->Click.connect([this] { cmdInvokeFolderOrFileDialog_Click(); });
    VsrIconsList->Change.connect([this] { VsrIconsList_Change(); });
    // The wheel helper gets a bare pointer to the scroll bar, so the bar has to be created before
    // it.
    iconsListWheel = std::make_unique<ui::WheelScroll>(
        nullptr, VsrIconsList.get(), [this](Qt::Orientation) { return picIconsListBase.ScaleHeight(); },
        std::initializer_list<ui::Control *>{&picIconsList, &picIconsListBase});
    // Scroll shares the handler of Change, so the list follows the thumb while it is still being
    // dragged.
    VsrIconsList->Scroll.connect([this] { VsrIconsList_Change(); });
}

// The viewport, its scroll bar and the panel combo lie on the window over the panel's area.
void frmQvIconEdit::PlaceIconsListControls(bool inVisible) {
    // Hiding covers the combo too, but showing leaves it alone: ShowIconsListControls decides
    // that, and it looks at the viewport's visibility. Call this method first when opening the
    // panel, otherwise the combo stays hidden.
    picIconsListBase.setVisible(inVisible);
    VsrIconsList->setVisible(inVisible);
    if (!inVisible) {
        cboPanelNum.setVisible(false);
        return;
    }
    QWidget *panel = fraPanel(1).widget();
    // The frame's origin is translated into window coordinates. If either widget is missing the
    // origin falls back to 0,0.
    const QPoint o = panel && clientWidget() ? panel->mapTo(clientWidget(), QPoint(0, 0)) : QPoint();
    picIconsListBase.Move(o.x() + 6, o.y() + 44, 204, 256);
    VsrIconsList->Move(o.x() + 210, o.y() + 44, 14, 256);
    cboPanelNum.Move(o.x() + 36, o.y() + 306, 32, 22);
    // The three are siblings of the frame, so they are brought to the front to avoid being covered
    // by it.
    picIconsListBase.ZOrder(0);
    VsrIconsList->ZOrder(0);
    cboPanelNum.ZOrder(0);
}

// ---- the model ----------------------------------------------------------------------------------------

void frmQvIconEdit::ClearIconsList() {
    // IconsListLastIndex is zero-based, and the list restarts with one blank entry to match index
    // 0. ListFolderIcons overwrites that entry with the first file it keeps instead of appending.
    // An empty combo is what the handlers take as nothing listed.
    IconsListLastIndex = 0;
    IconsListItems.assign(1, IconsListItem{});
    picIconsList.setPicture(nullptr);
    picIconsList.Cls();
    cboPanelNum.Clear();
}

void frmQvIconEdit::ShowIconsListControls(bool inVisible) {
    lblExtract(1).setCaption(QString());
    cmdPrintIconsList->setVisible(inVisible);
    // The combo lies on the window, so showing it without the viewport would leave it floating
    // over another panel.
    cboPanelNum.setVisible(inVisible && picIconsListBase.Visible());
    cmdNextPanel->setVisible(inVisible);
    cmdNextPage->setVisible(inVisible);
    for (int16_t i = 0; i <= 3; ++i)
        cmdPageRef(i).setVisible(inVisible);
}

// The range is the part of the list below the viewport less 16 pixels: 1024 - 256 - 16 = 752. A
// small step is one drawn row, 63 pixels, and a large one two rows.
void frmQvIconEdit::SetIconsListScrollRange() {
    int32_t max = roundEven(picIconsList.ScaleHeight() - picIconsListBase.ScaleHeight() - 16);
    if (max > 0) {
        const int32_t small = roundEven(IconsListGapY + 48);
        VsrIconsList->setMax(max);
        VsrIconsList->setSmallChange(small);
        VsrIconsList->setLargeChange(2 * small);
    } else {
        VsrIconsList->setMax(0);
    }
}

void frmQvIconEdit::FillPanelNumbers(int16_t lastIndex) {
    if (lastIndex < 0)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    VsrIconsList->setValue(0);
    // Selecting an entry raises the combo's Click, which would draw the panel. The flag holds that
    // back, because ListFolderIcons sets IconsListSource only after this method and then draws by
    // itself.
    IconsListFilling = true;
    ShowIconsListControls(true);
    cboPanelNum.Clear();
    const int32_t n = int32_t(lastIndex) + 1;
    // A started panel counts as a whole one: 48 items give 1 panel, 49 give 2.
    const int32_t k = n / 48 + (n % 48 > 0 ? 1 : 0);
    for (int32_t i = 1; i <= k; ++i)
        cboPanelNum.AddItem(QString::number(i));
    if (cboPanelNum.ListCount() > 0)
        cboPanelNum.setListIndex(0);
    IconsListFilling = false;
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Returns the zero-based index of the panel's first item, read from the combo's text: panel 2
// gives 48. The combo must therefore be filled and selected before anything is drawn or
// hit-tested.
int32_t frmQvIconEdit::FirstItemOfPanel() {
    return roundEven((cboPanelNum.Text().toDouble() - 1) * 48);
}

// Only 1 asks for 16 pixels; other values give 32. The result is a null image when the theme has
// nothing suitable, and callers must test for that.
QImage frmQvIconEdit::GetAssociatedIcon(const QString &inPath, int32_t inSize) {
    const int s = inSize == 1 ? 16 : 32;
    QIcon icon;
    if (inPath.endsWith(QLatin1String(".desktop"), Qt::CaseInsensitive) && QFileInfo(inPath).isFile()) {
        // A launcher has the layout of an INI file, so the key is read as group and name. An
        // absolute Icon value is opened as a file; otherwise it is looked up in the theme.
        QSettings desktop(inPath, QSettings::IniFormat);
        const QString name = desktop.value(QStringLiteral("Desktop Entry/Icon")).toString().trimmed();
        if (!name.isEmpty())
            icon = QFileInfo(name).isAbsolute() ? QIcon(name) : QIcon::fromTheme(name);
    }
    // This is also the fallback for a launcher without a usable Icon key, which then gets the icon
    // of its own file type.
    if (icon.isNull()) {
        // The type that the name shows, never the content.
        static const QMimeDatabase db;
        const QMimeType t = db.mimeTypeForFile(QFileInfo(inPath).fileName(), QMimeDatabase::MatchExtension);
        icon = QIcon::fromTheme(t.iconName());
        if (icon.isNull())
            icon = QIcon::fromTheme(t.genericIconName());
    }
    if (icon.isNull())
        return QImage();
    // The ratio of 1.0 keeps the pixmap in plain pixels on scaled displays. QIcon doesn't enlarge,
    // so the image can be smaller than asked; DrawIconsListPage checks the size and LoadListedIcon
    // pads it.
    const QImage img = icon.pixmap(QSize(s, s), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    return img;
}

// ---- drawing a panel ------------------------------------------------------------------------------------

void frmQvIconEdit::DrawIconsListPage() {
    // Needs the source, the item list and the combo's selection in place. It walks the chosen
    // panel's items, records in each whether an icon could be drawn, and finally resets the page
    // buttons to page 1.
    if (IconsListSource != 1 && IconsListSource != 2)
        return;
    QFont font(QStringLiteral("Arial"));
    font.setPointSizeF(7);
    picIconsList.setFont(font);
    const int32_t first = FirstItemOfPanel();
    // With 50 items, panel 2 starts at index 48 and holds 49 - 48 + 1 = 2 icons, so the caption
    // reads 2/50.
    IconsOnPanel = int16_t(std::min<int32_t>(48, IconsListLastIndex - first + 1));
    lblExtract(1).setCaption(QStringLiteral("Icons  %1/%2").arg(IconsOnPanel).arg(IconsListLastIndex + 1));
    picIconsList.setPicture(nullptr);
    picIconsList.Cls();
    // Going back to the top fires VsrIconsList_Change, which clears the page highlights. The
    // highlight for page 1 is therefore set after the loop.
    VsrIconsList->setValue(0);
    int32_t c = 1, r = 1;
    // picAuto serves as scratch space for each icon and putIcon changes its back colour, so the
    // old colour is kept and put back at the end.
    const int32_t autoBack = picAuto.BackColor();
    const int32_t back = picIconsList.BackColor();
    picAuto.setBackColor(back);
    ui::Screen::setMousePointer(ui::vbHourglass);
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    const int32_t last = std::min<int32_t>(IconsListLastIndex, first + 47);
    // The lower bound ends the loop at once if the combo gave a negative start. The list's size is
    // read again on each pass, since DoEvents below can run other handlers.
    for (int32_t i = first; i <= last && i >= 0 && i < int32_t(IconsListItems.size()); ++i) {
        if (IconsOnPanel > 0)
            UpdateProgressBar(picProgressContainer, picProgress,
                              roundEven((i - first + 1) * 100.0 / IconsOnPanel), true);
        IconsListCellLeft = (IconsListGapX + 48) * float(c - 1);
        IconsListCellTop = (IconsListGapY + 48) * float(r - 1);
        // The cell's contents are inset by a quarter of the gap: in column 2, 67 + 19 / 4 = 71.75
        // rounds to 72, and the icon starts 6 further, at 78. The icon's top also leaves room for
        // one line of text.
        const int32_t tx = roundEven(IconsListGapX / 4 + IconsListCellLeft);
        const int32_t ty = roundEven(IconsListGapY / 4 + IconsListCellTop);
        const int32_t ix = tx + 6;
        const int32_t iy = roundEven(picIconsList.TextHeight(QStringLiteral("X")) + ty + 6);
        picAuto.setPicture(nullptr);
        QImage icon;
        bool accepted = false;
        // Both entries of source 1 name the same file and differ only in size: index 0 asks for 32
        // pixels and index 1 for 16. LoadListedIcon must keep the same order.
        if (IconsListSource == 1) {
            icon = GetAssociatedIcon(IconsListItems[0].FileSpec.trimmed(), i == 0 ? 0 : 1);
            accepted =
                !icon.isNull() && icon.width() == icon.height() && (icon.width() == 16 || icon.width() == 32);
        } else {
            const QString path = IconsListItems[size_t(i)].FileSpec.trimmed();
            picIconsList.setCurrentX(tx + 1);
            picIconsList.setCurrentY(ty + 1);
            picIconsList.Print(captionOf(path), false);
            icon = GetAssociatedIcon(path, 0);
            // The desktop source accepts exactly 32 x 32; a smaller theme icon counts as invalid
            // and gets the empty box.
            accepted = !icon.isNull() && icon.width() == 32 && icon.height() == 32;
        }
        if (accepted) {
            putIcon(picAuto, icon, back);
            // picIconsList_MouseUp refuses an item without this mark, so it has to be settled for
            // each cell drawn.
            IconsListItems[size_t(i)].Valid = true;
            gdi::BitBlt(picIconsList.hDC(), ix, iy, icon.width(), icon.height(), picAuto.hDC(), 0, 0,
                        gdi::SRCCOPY);
        } else {
            IconsListItems[size_t(i)].Valid = false;
            picIconsList.Line(ix, iy, ix + 32, iy + 32, picIconsList.ForeColor(), ui::Canvas::LineKind::Box);
        }
        picIconsList.Refresh();
        if (++c > 3) {
            c = 1;
            ++r;
        }
        // Lets the window repaint so that icons appear one by one; pending events, clicks
        // included, are handled here as well.
        ui::DoEvents();
    }
    ResetProgressBar(picProgressContainer, picProgress, false, false);
    ui::Screen::setMousePointer(ui::vbDefault);
    picAuto.setBackColor(autoBack);
    picAuto.setPicture(nullptr);
    picIconsList.setPicture(picIconsList.Image());
    picIconsList.Refresh();
    cmdNextPanel->setEnabled(cboPanelNum.ListCount() > 1);
    // Pages hold 12 icons: 48 give 4 pages and 2 give 1. Buttons beyond that are disabled, which
    // cmdNextPage_Click reads as the end of the panel.
    const int32_t pages = IconsOnPanel / 12 + (IconsOnPanel % 12 > 0 ? 1 : 0);
    for (int16_t k = 0; k <= 3; ++k) {
        cmdPageRef(k).setBackColor(kPageOff);
        cmdPageRef(k).setEnabled(k < pages);
    }
    cmdPageRef(0).setBackColor(kPageOn);
    cmdNextPage->setEnabled(!(cboPanelNum.ListCount() == 1 && pages == 0));
    // The cell position fields now hold the last drawn cell and not a marked one. Without this
    // reset the next click would erase a box around the wrong cell.
    IconsListMarkShown = false;
}

// ---- scrolling, pages and panels
// ---------------------------------------------------------------------------

void frmQvIconEdit::ScrollIconsListToPage(int16_t inPage) {
    // A third of the range is one page: 752 / 3 = 250 in whole numbers, so pages scroll to 0, 250,
    // 500 and 750. Four drawn rows take 252 pixels, so each page starts just above its first row.
    VsrIconsList->setValue(inPage * (VsrIconsList->Max() / 3));
}

void frmQvIconEdit::VsrIconsList_Change() {
    // Scrolling by hand leaves no page highlighted. When a page button or the next-page button
    // moves the bar, SettingControls is on and the highlight they set survives.
    if (!SettingControls)
        for (int16_t k = 0; k <= 3; ++k)
            cmdPageRef(k).setBackColor(kPageOff);
    // The viewport stays put and the whole list slides up behind it.
    picIconsList.setTop(-VsrIconsList->Value());
}

void frmQvIconEdit::cmdPageRef_Click(int16_t Index) {
    if (cboPanelNum.ListCount() == 0 || SettingControls)
        return;
    // Has to be set before the bar moves, or VsrIconsList_Change would clear the highlight chosen
    // here.
    SettingControls = true;
    for (int16_t k = 0; k <= 3; ++k)
        cmdPageRef(k).setBackColor(kPageOff);
    cmdPageRef(Index).setBackColor(kPageOn);
    ScrollIconsListToPage(Index);
    picIconsList.SetFocus();
    SettingControls = false;
}

void frmQvIconEdit::SelectNextPanelNumber() {
    const int32_t n = cboPanelNum.ListCount();
    if (n == 0)
        return;
    // Wraps from the last panel to the first: with 3 panels index 2 goes to 0. Changing the
    // selection raises the combo's Click, and that is what draws the panel.
    cboPanelNum.setListIndex((cboPanelNum.ListIndex() + 1) % n);
}

void frmQvIconEdit::cmdNextPage_Click() {
    if (SettingControls)
        return;
    SettingControls = true;
    // If no button is highlighted, as after scrolling by hand, page 1 is assumed and the click
    // goes on to page 2.
    int16_t p = 0;
    for (int16_t k = 0; k <= 3; ++k)
        if (cmdPageRef(k).BackColor() == kPageOn) {
            p = k;
            break;
        }
    const auto toFirstPage = [this] {
        for (int16_t k = 0; k <= 3; ++k)
            cmdPageRef(k).setBackColor(kPageOff);
        cmdPageRef(0).setBackColor(kPageOn);
        VsrIconsList->setValue(0);
    };
    // After page 4 comes the next panel, or page 1 again when there is only one panel;
    // DrawIconsListPage enables cmdNextPanel only for more than one.
    if (p == 3) {
        if (cmdNextPanel->Enabled())
            SelectNextPanelNumber();
        else
            toFirstPage();
    } else {
        for (int16_t k = 0; k <= 3; ++k)
            cmdPageRef(k).setBackColor(kPageOff);
        // A disabled page button means this panel has no more icons. With 50 icons, a click on
        // page 1 of panel 2 finds page 2 disabled and moves on to panel 1.
        if (cmdPageRef(int16_t(p + 1)).Enabled()) {
            cmdPageRef(int16_t(p + 1)).setBackColor(kPageOn);
            ScrollIconsListToPage(int16_t(p + 1));
        } else if (cmdNextPanel->Enabled()) {
            SelectNextPanelNumber();
        } else {
            toFirstPage();
        }
        picIconsList.SetFocus();
    }
    SettingControls = false;
}

void frmQvIconEdit::cboPanelNum_Click() {
    // The filling flag keeps out selections made by code that draws the panel itself afterwards.
    // SettingControls isn't tested here, so the next-panel and next-page buttons still get their
    // drawing.
    if (IconsListSource != 0 && !IconsListFilling && cboPanelNum.ListCount() > 0)
        DrawIconsListPage();
}

void frmQvIconEdit::cmdNextPanel_Click() {
    if (IconsListSource == 0 || SettingControls || cboPanelNum.ListCount() == 0)
        return;
    SettingControls = true;
    SelectNextPanelNumber();
    SettingControls = false;
}

// ---- source 1: the icons of a file type -------------------------------------------------------------------

void frmQvIconEdit::ShowAssociatedIcons(const QString &source) {
    IconsListLastIndex = 1;
    VsrIconsList->setValue(0);
    // Stays on until the panel is drawn, so that selecting the combo's entry doesn't start a
    // drawing of its own. The entry must be there first, because the first item is worked out from
    // its text.
    IconsListFilling = true;
    ShowIconsListControls(true);
    cboPanelNum.Clear();
    cboPanelNum.AddItem(QStringLiteral("1"));
    cboPanelNum.setListIndex(0);
    IconsListSource = 1;
    // Two entries for one path, matching the last index of 1: the first stands for the large icon,
    // the second for the small one.
    IconsListItems.assign(2, IconsListItem{source, true});
    DrawIconsListPage();
    IconsListFilling = false;
    lblForExtendedFrame.setCaption(QStringLiteral("Source:  ") + source);
}

QString frmQvIconEdit::AskIconsListFile() {
    return ShowOpenFileDialog(int32_t(hWnd()), QStringLiteral("(*.exe)|*.exe|(*.*)|*.*|"), QString());
}

void frmQvIconEdit::ExtractAssociatedIcons() {
    const QString path = AskIconsListFile();
    if (path.isEmpty())
        return;
    // Files with the .ico extension are turned away before the panel opens, so the list shown so
    // far stays as it is.
    if (path.size() > 4 && path.right(4).toUpper() == QLatin1String(".ICO")) {
        ui::MsgBox(
            QStringLiteral("Please run File Open function instead in order to\r\nensure alpha effects, "
                           "if any, of icon file"),
            ui::vbInformation, kTitle);
        return;
    }
    lblExtract(0).setCaption(QStringLiteral("Icons Associated With File"));
    ShowPanel(1);
    // The viewport is shown first and the paging controls stay hidden until ShowAssociatedIcons
    // has a source to list.
    PlaceIconsListControls(true);
    ShowIconsListControls(false);
    cmdInvokeFolderOrFileDialog->setVisible(true);
    picIconsList.setPicture(nullptr);
    cboPanelNum.Clear();
    ShowAssociatedIcons(path);
}

void frmQvIconEdit::cmdInvokeFolderOrFileDialog_Click() {
    if (IconsListSource != 1)
        return;
    const QString path = AskIconsListFile();
    if (path.isEmpty())
        return;
    ShowAssociatedIcons(path);
}

// ---- source 2: the desktop's files
// ---------------------------------------------------------------------------

void frmQvIconEdit::ExtractDesktopIcons() {
    if (DesktopFolder.isEmpty()) {
        ui::MsgBox(QStringLiteral("No desktop shortcut icon files found"), ui::vbOKOnly, kTitle);
        return;
    }
    lblExtract(0).setCaption(QStringLiteral("Desktop Icons"));
    ShowPanel(1);
    PlaceIconsListControls(true);
    ShowIconsListControls(false);
    // The file dialog button belongs to source 1 only; here the folder is fixed.
    cmdInvokeFolderOrFileDialog->setVisible(false);
    picIconsList.setPicture(nullptr);
    cboPanelNum.Clear();
    ListFolderIcons(DesktopFolder);
}

void frmQvIconEdit::ListFolderIcons(const QString &inFolder) {
    ClearIconsList();
    // Plain files only: no hidden files and no folders (links to folders are folders).
    const QFileInfoList entries =
        QDir(inFolder).entryInfoList(QDir::Files | QDir::NoDotAndDotDot, QDir::NoSort);
    QStringList names;
    for (const QFileInfo &fi : entries)
        names << fi.fileName();
    if (names.isEmpty()) {
        ui::MsgBox(inFolder + QStringLiteral("\r\nNo icons found in folder"));
        ShowPanel(0);
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    bool firstKept = true;
    for (const QString &name : names) {
        // Skips icon files and any name of four characters or fewer.
        if (name.size() <= 4 || name.right(4).toUpper() == QLatin1String(".ICO"))
            continue;
        QString full = inFolder;
        if (!full.endsWith(QLatin1Char('/')))
            full += QLatin1Char('/');
        full += name;
        // When a target is found it replaces the file's own path, so the caption, the drawn icon
        // and the later load all follow the target.
        const QString target = ResolveShortcutTarget(full);
        if (!target.isEmpty())
            full = target;
        if (firstKept) {
            // The first file takes the blank entry left by ClearIconsList and doesn't raise the
            // index. Three files thus give three entries and a last index of 2.
            IconsListItems[0] = IconsListItem{full, true};
            firstKept = false;
        } else {
            IconsListItems.push_back(IconsListItem{full, true});
            ++IconsListLastIndex;
        }
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    // The order matters: the combo is filled while drawing is held back, then the source is set,
    // then the panel is drawn once.
    FillPanelNumbers(IconsListLastIndex);
    IconsListSource = 2;
    DrawIconsListPage();
    lblForExtendedFrame.setCaption(QStringLiteral("Source:  ") + inFolder);
}

QString frmQvIconEdit::ResolveShortcutTarget(const QString &inPath) {
    // A path that doesn't end in LNK is tested with .lnk appended, so notes is looked up as
    // notes.lnk. An empty result tells the caller to keep the original path.
    QString link = inPath;
    if (link.right(3).toUpper() != QLatin1String("LNK"))
        link += QStringLiteral(".lnk");
    const QFileInfo fi(link);
    if (!fi.isSymLink())
        return QString();
    return fi.symLinkTarget();
}

// ---- choosing a listed icon
// ---------------------------------------------------------------------------------

void frmQvIconEdit::HitTestIconsList(float X, float Y) {
    // The hit grid divides the whole list evenly: 204 / 3 = 68 by 1024 / 16 = 64 pixels.
    const int32_t colW = roundEven(picIconsList.ScaleWidth() / 3);
    const int32_t rowH = roundEven(picIconsList.ScaleHeight() / 16);
    const int32_t first = FirstItemOfPanel();
    int16_t col = 1;
    while (col < 3 && X >= float(colW * col))
        ++col;
    int16_t row = 1;
    // The row can reach 17 for a point below the last row; its item number is then above 48 and
    // the test at the end turns it into no hit.
    while (row <= 16 && Y >= float(rowH * row))
        ++row;
    IconsListHitColumn = col;
    IconsListHitRow = row;
    const int32_t n = 3 * (row - 1) + col;
    // The result is one-based over the whole list, with 0 for an empty cell. The point 70,130 is
    // column 2, row 3, so n = 3 * 2 + 2 = 8; on panel 2 that is item 48 + 8 = 56.
    IconsListHitItem = n > IconsOnPanel ? int16_t(0) : int16_t(first + n);
}

void frmQvIconEdit::EraseIconsListSelection() {
    // Erases by drawing the same box in the back colour, so the cell fields must still hold the
    // marked cell.
    picIconsList.Line(IconsListCellLeft, IconsListCellTop, IconsListCellLeft + 48 + IconsListGapX,
                      IconsListCellTop + 48 + IconsListGapY, picIconsList.BackColor(),
                      ui::Canvas::LineKind::Box);
    IconsListMarkShown = false;
}

void frmQvIconEdit::DrawIconsListSelection() {
    if (cboPanelNum.ListCount() == 0) {
        picIconsList.setPicture(nullptr);
        picIconsList.Cls();
        return;
    }
    // The old mark goes first, because the lines below overwrite the cell position it is erased
    // by.
    if (IconsListMarkShown)
        EraseIconsListSelection();
    IconsListMarkShown = true;
    IconsListCellLeft = (IconsListGapX + 48) * float(IconsListHitColumn - 1);
    IconsListCellTop = (IconsListGapY + 48) * float(IconsListHitRow - 1);
    const double right =
        std::min<double>(IconsListCellLeft + 48 + IconsListGapX, picIconsList.ScaleWidth() - 1);
    const double bottom =
        std::min<double>(IconsListCellTop + 48 + IconsListGapY, picIconsList.ScaleHeight() - 1);
    picIconsList.Line(IconsListCellLeft, IconsListCellTop, right, bottom, 0x0000FF,
                      ui::Canvas::LineKind::Box);
}

void frmQvIconEdit::picIconsList_MouseUp(int16_t Button, int16_t, float X, float Y) {
    // A button released outside the list after a drag chooses nothing.
    if (!(X > 0 && X < picIconsList.ScaleWidth() && Y > 0 && Y < picIconsList.ScaleHeight()))
        return;
    if (cboPanelNum.ListCount() == 0) {
        picIconsList.setPicture(nullptr);
        picIconsList.Cls();
        return;
    }
    HitTestIconsList(X, Y);
    if (IconsListHitItem == 0 || IconsListHitItem > int32_t(IconsListItems.size()))
        return;
    const IconsListItem &item = IconsListItems[size_t(IconsListHitItem - 1)];
    // An item whose cell shows the empty box can't be loaded.
    if (!item.Valid) {
        ui::MsgBox(InvalidFileMessage.isEmpty() ? QStringLiteral("Invalid icon/cursor file.\r\n\r\n")
                                                : InvalidFileMessage,
                   ui::vbExclamation, kTitle);
        return;
    }
    const QString path = item.FileSpec.trimmed();
    if (!FileExists(path)) {
        ui::MsgBox(path + QStringLiteral(" file missing.\r\n"), ui::vbExclamation, kTitle);
        return;
    }
    // The listed icon would replace the current container's icon: one that was never saved, or was
    // changed since, is not lost without a question.
    const IconContainer &cur = Containers[size_t(CurrentContainer)];
    if (cur.Occupied && (cur.Changed || cur.Unsaved) &&
        ui::MsgBox(QStringLiteral("The icon in container %1 is not saved to a file.\r\n\r\nReplace it?")
                       .arg(CurrentContainer + 1),
                   ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
        return;
    // The mark is moved only after all refusals and the question, so a cancelled choice leaves the
    // former one marked.
    DrawIconsListSelection();
    const bool loaded = LoadListedIcon(IconsListHitItem);
    // The right button also closes the panel and carries on towards the editing area, but only if
    // an icon was actually loaded.
    if (loaded && Button == 2) {
        ShowPanel(0);
        ui::DoEvents();
        ChoosePaletteForIcon();
    }
}

bool frmQvIconEdit::LoadListedIcon(int16_t itemNumber) {
    // The item number is one-based, as HitTestIconsList gives it, so 0 is rejected here too.
    if (IconsListSource == 0 || itemNumber < 1 || itemNumber > int32_t(IconsListItems.size()))
        return false;
    const QString path = IconsListItems[size_t(itemNumber - 1)].FileSpec.trimmed();
    const QString name = ParseFilePath(path, 5);
    QString spec;
    QImage icon;
    if (IconsListSource == 1) {
        const int s = itemNumber == 1 ? 32 : 16;
        SizePictureBoxClient(picImageTemp, s, s);
        SizePictureBoxClient(picMaskTemp, s, s);
        icon = GetAssociatedIcon(path, itemNumber == 1 ? 0 : 1);
        // The text becomes the container's FileSpec, with _1 or _2 telling the two sizes apart;
        // nothing is written to disk here.
        spec = QDir(UserStartFolder(QString()))
                   .filePath(name + QStringLiteral("_") + QString::number(itemNumber));
    } else {
        SizePictureBoxClient(picImageTemp, 32, 32);
        SizePictureBoxClient(picMaskTemp, 32, 32);
        icon = GetAssociatedIcon(path, 0);
        spec = QDir(UserStartFolder(QString())).filePath(name + QStringLiteral("_Extract"));
    }
    if (icon.isNull()) {
        ShowErrorMessage(QStringLiteral("GET_FROM_ICONLIST_TO_PANEL"), 91,
                         QStringLiteral("Object variable or With block variable not set"));
        return false;
    }
    // Image and mask must have the size of the temporary boxes. Copying a larger rectangle pads
    // with transparent pixels at the right and bottom, which the mask loop below then marks as
    // transparent.
    if (icon.width() != int(picImageTemp.ScaleWidth()) || icon.height() != int(picImageTemp.ScaleHeight()))
        icon = icon.copy(0, 0, int(picImageTemp.ScaleWidth()), int(picImageTemp.ScaleHeight()));
    // White is the backdrop here because the same white is passed to LoadPicturesToContainer as
    // the transparent colour. Partly transparent pixels are blended with white and stay opaque in
    // the mask.
    putIcon(picImageTemp, icon, 0xFFFFFF);
    picMaskTemp.setBackColor(0);
    picMaskTemp.Cls();
    const gdi::HDC mdc = picMaskTemp.hDC();
    for (int y = 0; y < icon.height(); ++y)
        for (int x = 0; x < icon.width(); ++x)
            gdi::SetPixelV(mdc, x, y, qAlpha(icon.pixel(x, y)) == 0 ? 0xFFFFFFu : 0u);
    picMaskTemp.setPicture(picMaskTemp.Image());
    LoadPicturesToContainer(picImageTemp, picMaskTemp, spec, true, 0xFFFFFF);
    return true;
}

void frmQvIconEdit::LoadPicturesToContainer(ui::PictureBox &image, ui::PictureBox &mask, const QString &text,
                                            bool makeTransparent, int32_t transparentColour) {
    // Sides from 8 to 128 are accepted. Anything else returns before the current container is
    // touched.
    const int32_t w = roundEven(image.ScaleWidth()), h = roundEven(image.ScaleHeight());
    if (w < 8 || w > 128 || h < 8 || h > 128) {
        ui::MsgBox(QStringLiteral("Width and height of this image not 16x16, 24x24, 32x32 or 48x48"),
                   ui::vbExclamation, kTitle);
        return;
    }
    const int16_t c = CurrentContainer;
    ResetContainerPictures(w, h);
    SetEditingSize(w, h);
    CopyPictureBoxImage(image, picPanelImage(c));
    CopyPictureBoxImage(mask, picPanelMask(c));
    // Transparent pixels become black in the image, so that under the AND mask they leave the
    // background unchanged. Both the colour and the mask are tested, so opaque white inside the
    // icon stays white.
    if (makeTransparent) {
        const gdi::HDC dc = picPanelImage(c).hDC();
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y)
                if (int32_t(gdi::GetPixel(image.hDC(), x, y) & 0xFFFFFF) == transparentColour &&
                    (gdi::GetPixel(mask.hDC(), x, y) & 0xFFFFFF) == 0xFFFFFF)
                    gdi::SetPixelV(dc, x, y, 0);
        picPanelImage(c).setPicture(picPanelImage(c).Image());
    }
    const QString source = text.isEmpty() ? QStringLiteral("Extracted") : text;
    // Colours are counted in the picture passed in, before its transparent pixels turned black, so
    // a white backdrop is part of the count.
    const int32_t colours = ICO.GetColorBitCount_Image(image);
    IconContainer &r = Containers[size_t(c)];
    // Position is the one field carried over; assigning a fresh record clears the rest, including
    // any alpha state of the previous icon.
    const int16_t pos = r.Position;
    r = IconContainer{};
    r.Position = pos;
    r.Occupied = true;
    r.InEditingArea = false;
    r.Source = QStringLiteral("Extraction");
    r.IconWidth = int16_t(w);
    r.IconHeight = int16_t(h);
    r.ColorCount = r.HeaderColorCount = colours;
    r.BPP = r.HeaderBPP = ColorCountToBPP(colours);
    r.FileSpec = source;
    // Makes the next click on a listed icon ask before replacing this one, even though nothing has
    // been edited yet.
    r.Unsaved = true;
    r.Changed = false;
    InitAlphaArrays();
    RebuildContainerIcon();
}

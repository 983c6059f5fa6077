// The icon editor's Edit menu: undo, undo all and redo, reloading the stored icon, cutting,
// erasing and copying the icon or its region to the desktop's clipboard (transparent pixels in the
// key grey), pasting a clipboard picture as a floating region, cropping, clearing the clipboard,
// copies between containers and clearing the current one. The menu bar's Edit, Inquiry and Help
// titles are made here.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QImage>

#include <cmath>
#include <cstring>
#include <initializer_list>
#include <new>
#include <vector>

namespace {

// Turns the choices of the Edit menu into changes of the icon being edited, and builds and wires
// the menus around it. One click handler dispatches on the entry's index. Cutting and cropping
// change the colour plane picImage and the mask picMask together, then recompose and magnify the
// icon and save an undo snapshot. A region has buffers of its own, and a pasted one also keeps
// copies of both planes, so that cutting it can bring them back. Copies between containers work on
// the stored panel pictures, so pending edits must be committed before the current container is
// read.
constexpr int64_t kLargestPaste = 3000000;

int32_t clientW(const ui::PictureBox &b) {
    return num::CLng(b.ScaleWidth());
}
int32_t clientH(const ui::PictureBox &b) {
    return num::CLng(b.ScaleHeight());
}

int32_t N(float v) {
    return int32_t(std::nearbyint(v));
}

// Indices run from 0 in the order of the captions, and a "-" separator uses one up too.
void items(ui::ControlArray<ui::Menu> &arr, ui::Menu &parent, std::initializer_list<const char *> caps) {
    int16_t i = 0;
    for (const char *c : caps)
        arr.Add(i++, parent).setCaption(QString::fromUtf8(c));
}

QKeySequence ctrl(Qt::Key k) {
    return QKeySequence(Qt::CTRL | k);
}

// The box's whole client area as the clipboard's picture (the clipboard was emptied before).
bool putOnClipboard(ui::PictureBox &b, uint32_t owner) {
    const int32_t w = clientW(b), h = clientH(b);
    if (w < 1 || h < 1)
        return false;
    sys::ClipImage ci;
    ci.width = w;
    ci.height = h;
    ci.bgra.resize(size_t(w) * size_t(h) * 4);
    // The pixels are gathered before the clipboard is opened, so it is held only for the
    // hand-over.
    const gdi::HDC dc = b.hDC();
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = gdi::GetPixel(dc, x, y);
            uint8_t *p = &ci.bgra[(size_t(y) * size_t(w) + size_t(x)) * 4];
            // GetPixel gives 0x00BBGGRR while the clipboard image wants blue first: pure red,
            // 0x0000FF, is stored as 0, 0, 255, 255. The fourth byte is fixed, so every pixel goes
            // out opaque.
            p[0] = uint8_t(c >> 16);
            p[1] = uint8_t(c >> 8);
            p[2] = uint8_t(c);
            p[3] = 255;
        }
    if (!sys::OpenClipboard(owner))
        return false;
    const bool ok = sys::SetClipboardImage(ci);
    // Closed whether or not the image was accepted; only ok tells the caller about that.
    sys::CloseClipboard();
    return ok;
}

// Leaves the clipboard as it is, without a word, when it cannot be opened.
void emptyClipboard(uint32_t owner) {
    if (sys::OpenClipboard(owner)) {
        sys::EmptyClipboard();
        sys::CloseClipboard();
    }
}

// The clipboard's picture in the first of the formats bitmap, metafile picture, DIB and palette it
// offers; false when it holds none.
bool readClipboardPicture(QImage &out, uint32_t owner) {
    if (!ClipboardHasPicture())
        return false;
    sys::ClipImage clip;
    const bool opened = sys::OpenClipboard(owner);
    const bool got = opened && sys::GetClipboardImage(clip);
    if (opened)
        sys::CloseClipboard();
    // The image below is laid over these bytes without a copy, so their number must match width *
    // height * 4 exactly or rows would be read past the end.
    if (!got || clip.width <= 0 || clip.height <= 0 ||
        clip.bgra.size() != size_t(clip.width) * size_t(clip.height) * 4)
        return false;
    // The picture's bytes move into the image, which frees them with itself.
    auto *bytes = new std::vector<uint8_t>(std::move(clip.bgra));
    // QImage only refers to the buffer it is given, so the vector lives on the heap and is deleted
    // by the clean-up function once the last image sharing it is gone.
    out = QImage(
        bytes->data(), clip.width, clip.height, clip.width * 4, QImage::Format_RGB32,
        [](void *p) { delete static_cast<std::vector<uint8_t> *>(p); }, bytes);
    return !out.isNull();
}

// 0x00BBGGRR of a QImage pixel.
uint32_t bgrOf(QRgb c) {
    // QRgb holds red in the high colour byte and the drawing calls want it in the low one:
    // 0xFFFF0000 becomes 0x000000FF.
    return uint32_t(qRed(c)) | uint32_t(qGreen(c)) << 8 | uint32_t(qBlue(c)) << 16;
}

// Fills the top-left w x h pixels of a box's drawing surface row by row (the rows in the layout of a
// QImage's RGB32 pixels, the fourth byte 0), as drawing through its context would; pixel by pixel
// through the context when the surface cannot be reached so.
template <class F> void writePixels(ui::PictureBox &b, int32_t w, int32_t h, F fillRow) {
    const gdi::HDC dc = b.hDC();
    gdi::BitmapView v;
    // Rows are written straight into memory only if a pixel takes four bytes and the surface holds
    // at least w x h of them; otherwise the writes would go out of bounds or have the wrong
    // layout.
    if (gdi::GetBitmapView(gdi::GetSelectedBitmap(dc), v) && v.bpp == 32 && v.bits && v.width >= w &&
        v.height >= h) {
        for (int32_t y = 0; y < h; ++y) {
            // A bottom-up bitmap stores its last row first: at height 32, row 0 of the picture is
            // row 31 in memory.
            auto *row = reinterpret_cast<uint32_t *>(v.bits + size_t(v.topDown ? y : v.height - 1 - y) *
                                                                  size_t(v.stride));
            fillRow(y, row);
            // fillRow may copy QImage pixels whole, with 255 in the fourth byte, so that byte is
            // cleared here for every caller.
            for (int32_t x = 0; x < w; ++x)
                row[x] &= 0x00FFFFFFu;
        }
        return;
    }
    std::vector<uint32_t> row(size_t(std::max(w, 0)));
    for (int32_t y = 0; y < h; ++y) {
        fillRow(y, row.data());
        // The row holds 0x00RRGGBB words, so red and blue change places for SetPixelV.
        for (int32_t x = 0; x < w; ++x)
            gdi::SetPixelV(dc, x, y, bgrOf(row[size_t(x)]));
    }
}

} // namespace

// ---- the menus ---------------------------------------------------------------------------------------

void frmQvIconEdit::buildEditMenus() {
    mnuEdit.setCaption(QStringLiteral("&Edit"));
    // The position in this list is the entry's identity: the shortcuts below, mnuEdit_Click and
    // mnuEditSub_Click all use the bare index. An entry put in the middle shifts the later ones,
    // and all three places have to follow.
    items(mnuEditSub, mnuEdit,
          {"Undo &All",
           "&Undo",
           "&Redo",
           "-",
           "Reloa&d From Icons Panel",
           "-",
           "Cu&t && Copy",
           "Cut/&Erase Region",
           "&Copy  (Whole Or Region)",
           "Copy With Alpha Effects If 32-BPP  (Whole Only)",
           "&Paste Transparent (per Screen Color)",
           "Paste Tran&sparent (per Top Pixel)",
           "Paste Opa&que",
           "-",
           "Cr&op",
           "-",
           "C&lear Clipboard",
           "-",
           "Copy To A&nother Container",
           "Copy &From Another Container",
           "Clear Conta&iner"});
    mnuEditSub(0).setShortcut(ctrl(Qt::Key_Y));
    mnuEditSub(1).setShortcut(ctrl(Qt::Key_Z));
    mnuEditSub(2).setShortcut(ctrl(Qt::Key_R));
    mnuEditSub(6).setShortcut(ctrl(Qt::Key_X));
    mnuEditSub(7).setShortcut(ctrl(Qt::Key_U));
    mnuEditSub(8).setShortcut(ctrl(Qt::Key_C));
    mnuEditSub(10).setShortcut(ctrl(Qt::Key_V));
    // Entries 18 and 19 carry one sub-entry per container. The index passed to the handlers counts
    // from 0, the number shown to the user from 1.
    for (int16_t i = 0; i < kContainers; ++i) {
        mnuEditSubCopyToContainer.Add(i, mnuEditSub(18))
            .setCaption(QStringLiteral("To Container &") + QString::number(i + 1));
        mnuEditSubCopyFromContainer.Add(i, mnuEditSub(19))
            .setCaption(QStringLiteral("From Container &") + QString::number(i + 1));
    }
    mnuEdit.placeAfter(mnuFile);

    mnuInquiry.setCaption(QStringLiteral("&Inquiry"));
    items(mnuInquirySub, mnuInquiry,
          {"&General Properties", "-", "&Number Of Colors Used", "Number Of B&ytes If Saved To File", "-",
           "&Original Header Entry  (If Diff To Image Data) ....", "-",
           "&Show Icons/Cursors In Current Multi-Item File ....", "-",
           "&Preview With Different Screen Colors ....", "&View Current Icon/Cursor With Alpha Effects",
           "&Reveal Hotspot Of Original Cursor"});
    mnuInquirySub(0).setShortcut(ctrl(Qt::Key_Q));
    mnuInquirySub(7).setShortcut(ctrl(Qt::Key_M));
    mnuInquirySub(9).setShortcut(ctrl(Qt::Key_P));
    mnuInquirySub(10).setShortcut(ctrl(Qt::Key_A));
    mnuInquirySub(11).setShortcut(ctrl(Qt::Key_H));
    mnuInquiry.placeAfter(mnuToolBox);

    mnuHelp.setCaption(QStringLiteral("&Help"));
    mnuHelpSub.Add(0, mnuHelp).setCaption(QStringLiteral("&Help ...."));
    mnuHelpSub(0).setShortcut(QKeySequence(Qt::Key_F1));
    // The order matters: Options is placed after Inquiry, which already has its place, and Help
    // after Options.
    mnuOptions.placeAfter(mnuInquiry);
    mnuHelp.placeAfter(mnuOptions);
}

// The handlers of control arrays receive the index of the element that fired; the mouse-move ones
// drop the button and position, and those of the separators and the toolbar the index too.
void frmQvIconEdit::connectEditHandlers() {
    mnuEdit.Click.connect([this] { mnuEdit_Click(); });
    mnuEditSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuEditSub_Click(i); });
    mnuEditSubCopyToContainer.connect(&ui::Menu::Click,
                                      [this](int16_t i) { mnuEditSubCopyToContainer_Click(i); });
    mnuEditSubCopyFromContainer.connect(&ui::Menu::Click,
                                        [this](int16_t i) { mnuEditSubCopyFromContainer_Click(i); });
    mnuInquiry.Click.connect([this] { mnuInquiry_Click(); });
    mnuInquirySub.connect(&ui::Menu::Click, [this](int16_t i) { mnuInquirySub_Click(i); });
    mnuOptions.Click.connect([this] { mnuOptions_Click(); });
    mnuOptionsSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuOptionsSub_Click(i); });
    mnuOptionsStartScreenSub.connect(&ui::Menu::Click,
                                     [this](int16_t i) { mnuOptionsStartScreenSub_Click(i); });
    mnuOptionsSubGrid.connect(&ui::Menu::Click, [this](int16_t i) { mnuOptionsSubGrid_Click(i); });
    mnuHelpSub.connect(&ui::Menu::Click, [this](int16_t i) { mnuHelpSub_Click(i); });
    Timer1.Tick.connect([this] { Timer1_Timer(); });
    cmdTB.connect(&ui::Control::Click, [this](int16_t i) { cmdTB_Click(i); });
    cmdTB.connect(&ui::Control::MouseMove,
                  [this](int16_t i, int16_t, int16_t, float, float) { cmdTB_MouseMove(i); });
    cmdTBSep.connect(&ui::Control::MouseMove,
                     [this](int16_t, int16_t, int16_t, float, float) { cmdTBSep_MouseMove(); });
    picToolbar.connect(&ui::Control::MouseMove,
                       [this](int16_t, int16_t, int16_t, float, float) { picToolbar_MouseMove(); });
}

// Sets the entries' states when the menu is opened. mnuEditSub_Click tests the undo, region and
// clipboard conditions again, so it does not rely on these states being up to date.
void frmQvIconEdit::mnuEdit_Click() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool E = r.InEditingArea;
    // While panel 1 is shown the entries depend only on whether the icon is in the editing area,
    // except clearing the clipboard, which stays available. Indices 3, 5, 13 and 15 are
    // separators.
    if (ShownPanel() == 1) {
        for (int16_t i = 0; i <= 20; ++i)
            if (i != 3 && i != 5 && i != 13 && i != 15)
                mnuEditSub(i).setEnabled(E);
        mnuEditSub(16).setEnabled(true);
        return;
    }
    const bool clip = ClipboardHasPicture();
    // The first undo entry is the state to go back to, so a single entry leaves nothing to undo.
    mnuEditSub(0).setEnabled(E && UndoList.size() > 1);
    mnuEditSub(1).setEnabled(E && UndoList.size() > 1);
    mnuEditSub(2).setEnabled(E && !RedoList.empty());
    for (int16_t i : {4, 8, 18})
        mnuEditSub(i).setEnabled(E);
    for (int16_t i : {6, 7, 14})
        mnuEditSub(i).setEnabled(E && RegionExists);
    mnuEditSub(9).setEnabled(E && r.HasAlpha && !RegionExists);
    // These do not ask for an icon in the editing area: pasting can create one in an empty
    // container, and clearing the clipboard needs none.
    for (int16_t i : {10, 11, 12, 16})
        mnuEditSub(i).setEnabled(clip);
    // Copying from another container needs at least one occupied container besides the current
    // one.
    bool other = false;
    for (int16_t i = 0; i < kContainers; ++i)
        if (i != CurrentContainer && Containers[size_t(i)].Occupied)
            other = true;
    mnuEditSub(19).setEnabled(other);
    mnuEditSub(20).setEnabled(r.Occupied);
    if (mnuEditSub(18).Enabled())
        for (int16_t i = 0; i < kContainers; ++i)
            mnuEditSubCopyToContainer(i).setEnabled(i != CurrentContainer);
    if (mnuEditSub(19).Enabled())
        for (int16_t i = 0; i < kContainers; ++i)
            mnuEditSubCopyFromContainer(i).setEnabled(i != CurrentContainer &&
                                                      Containers[size_t(i)].Occupied);
}

void frmQvIconEdit::mnuEditSub_Click(int16_t Index) {
    // Undo, the clipboard and the crop work on the icon the user sees: a stroke still held is in
    // it first, its own undo step.
    finishStrokeBeforeChange();
    // Every entry but clearing the clipboard acts on the icon itself, so an open panel is closed
    // first.
    if (Index != 16 && ShownPanel() != 0)
        ShowPanel(0);
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    // Read only after the stroke is finished and the panel closed, so it reflects the state the
    // command will meet.
    const bool E = r.InEditingArea;
    switch (Index) {
    case 0:
        if (E && UndoList.size() >= 2)
            UndoAllSteps();
        break;
    case 1:
        if (E && UndoList.size() >= 2)
            UndoOneStep();
        break;
    case 2:
        if (E && !RedoList.empty())
            RedoOneStep();
        break;
    case 4:
        if (E)
            ReloadFromContainer();
        break;
    case 6:
    case 7:
        // Both entries remove the region; only 6 copies it to the clipboard beforehand.
        if (E && RegionExists)
            CutRegion(Index == 6);
        break;
    case 8:
        if (!E)
            break;
        // The question concerns only a whole 32-BPP icon, since a region cannot be copied with its
        // alpha effects. Answering No leaves the clipboard untouched.
        if (r.HasAlpha && !RegionExists) {
            const QString q =
                QStringLiteral("Current icon is of 32-BPP, since you copy whole image you can select ") +
                QStringLiteral("\"Copy With Alpha Effects\"") +
                QStringLiteral(" submenu instead.  However, if ") +
                QStringLiteral("you are to paste back to the current icon after copying, then you "
                               "should just ") +
                QStringLiteral("proceed to copy without alpha effects.") + kCrLf + kCrLf +
                QStringLiteral("Proceed still?");
            if (ui::MsgBox(q, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
                break;
        }
        CopyIconToClipboard();
        break;
    case 9:
        if (E && r.HasAlpha && !r.AlphaReplaced && !RegionExists)
            CopyWithAlphaEffects();
        break;
    case 10:
    case 11:
    case 12:
        if (!ClipboardHasNoPicture())
            PasteFromClipboard(int16_t(Index - 10));
        break;
    case 14:
        if (E && RegionExists)
            CropToRegion();
        break;
    case 16:
        ClearClipboard();
        break;
    case 20:
        AskClearContainer();
        break;
    // Entries 18 and 19 have no case: their sub-entries do the work through handlers of their own.
    default:
        break;
    }
}

// ---- undo --------------------------------------------------------------------------------------------

void frmQvIconEdit::UndoOneStep() {
    if (UndoList.size() < 2)
        return;
    // Snapshots are numbered from 1 with the current state last, so of three the second is
    // restored.
    UndoToSnapshot(int16_t(UndoList.size() - 1), false);
    ResetToolState();
    ComposeIcon();
    MagnifyIcon();
}

void frmQvIconEdit::UndoAllSteps() {
    if (UndoList.size() < 2)
        return;
    // Asked before anything changes, because the steps cannot be redone afterwards.
    if (ui::MsgBox(QStringLiteral("There will not be Redo after Undo All.  Sure to Undo All?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    UndoToSnapshot(1, true);
    ResetToolState();
    ComposeIcon();
    MagnifyIcon();
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // The restored alpha plane may differ from the one before, so the flag is worked out anew: a
    // plane with one single value throughout counts as replaced.
    if (r.HasAlpha)
        r.AlphaReplaced = CountPictureColors(picAlpha) == 1;
    UpdateToolbarState();
}

void frmQvIconEdit::RedoOneStep() {
    if (RedoList.empty())
        return;
    ResetToolState();
    RedoSnapshot();
    ComposeIcon();
    MagnifyIcon();
}

// ---- cut, copy, crop -----------------------------------------------------------------------------------

void frmQvIconEdit::CutRegion(bool withCopy) {
    if (!RegionExists)
        return;
    // Must come before the erasing: the copy reads the region's buffers and takes the whole icon
    // if RegionExists is no longer set.
    if (withCopy)
        CopyIconToClipboard();
    // A pasted region floats above the icon, so removing it means restoring both planes as
    // PasteFromClipboard saved them. Blanking the rectangle instead would also wipe the icon's own
    // pixels beneath it.
    if (RegionIsPasted) {
        ResetToolState();
        CopyPictureBoxImage(picImageSnap, picImage);
        CopyPictureBoxImage(picMaskSnap, picMask);
    } else {
        // The corners are read before ResetToolState is called. Both belong to the box: from 2 to
        // 5, four columns are erased.
        const int32_t x1 = N(IconRectX1), y1 = N(IconRectY1), x2 = N(IconRectX2), y2 = N(IconRectY2);
        picImage.Line(x1, y1, x2, y2, 0, ui::Canvas::LineKind::BoxFill);
        picMask.Line(x1, y1, x2, y2, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
        ResetToolState();
    }
    ComposeIcon();
    MagnifyIcon();
    Containers[size_t(CurrentContainer)].Changed = true;
    // Comes after both planes are changed, so that the new undo state holds the icon without the
    // region.
    SaveUndoSnapshot();
}

void frmQvIconEdit::CopyIconToClipboard() {
    // Emptied first in either case; if no picture can be put there afterwards, the clipboard stays
    // empty.
    emptyClipboard(hWnd());
    if (RegionExists) {
        MatchPictureBoxSize(picImageRegion, picTemp);
        const int32_t w = clientW(picTemp), h = clientH(picTemp);
        // Where the mask is 0, the AND clears the pixel and the XOR then puts in the region's
        // colour: 0 XOR 0x0000FF is 0x0000FF. Where the mask is white, old content of picTemp
        // would show through, but the loop below overwrites those pixels.
        gdi::BitBlt(picTemp.hDC(), 0, 0, w, h, picMaskRegion.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(picTemp.hDC(), 0, 0, w, h, picImageRegion.hDC(), 0, 0, gdi::SRCINVERT);
        const gdi::HDC dc = picTemp.hDC(), mdc = picMaskRegion.hDC();
        // Transparent pixels become the key grey, the colour that paste mode 0 turns back into
        // transparency.
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y)
                if ((gdi::GetPixel(mdc, x, y) & 0xFFFFFF) == 0xFFFFFF)
                    gdi::SetPixelV(dc, x, y, uint32_t(kGrey));
        picTemp.setPicture(picTemp.Image());
        putOnClipboard(picTemp, hWnd());
    } else {
        // Without a region the composed icon is copied, not the colour plane.
        putOnClipboard(PicIcon, hWnd());
    }
    UpdateToolbarState();
}

void frmQvIconEdit::CopyWithAlphaEffects() {
    if (!Containers[size_t(CurrentContainer)].HasAlpha || RegionExists)
        return;
    emptyClipboard(hWnd());
    // The alpha effects are blended into the colours over the key grey, since putOnClipboard
    // writes every pixel as opaque. If rendering fails, the clipboard stays empty.
    if (RenderIconOnColor(picTemp, kGrey))
        putOnClipboard(picTemp, hWnd());
}

void frmQvIconEdit::CropToRegion() {
    if (!RegionExists)
        return;
    const int32_t w = clientW(picImage), h = clientH(picImage);
    const gdi::HDC idc = picImage.hDC(), mdc = picMask.hDC();
    // The icon keeps its size; everything outside the rectangle becomes transparent. The edges
    // belong to the region: with X from 4 to 10, columns 4 to 10 stay. The tool state is reset
    // only after the loop, which still needs the rectangle.
    for (int32_t x = 0; x < w; ++x)
        for (int32_t y = 0; y < h; ++y)
            if (float(x) < IconRectX1 || float(x) > IconRectX2 || float(y) < IconRectY1 ||
                float(y) > IconRectY2) {
                gdi::SetPixelV(idc, x, y, 0);
                gdi::SetPixelV(mdc, x, y, 0xFFFFFF);
            }
    ResetToolState();
    ComposeIcon();
    MagnifyIcon();
    Containers[size_t(CurrentContainer)].Changed = true;
    SaveUndoSnapshot();
}

void frmQvIconEdit::ClearClipboard() {
    emptyClipboard(hWnd());
    UpdateToolbarState();
}

// ---- paste ---------------------------------------------------------------------------------------------

void frmQvIconEdit::PasteFromClipboard(int16_t mode) {
    const QString failed = QStringLiteral("Failed to paste the image, probably it is too big") + kCrLf;
    try {
        // Edits in progress are stored in the container before the paste starts to change the
        // editing boxes.
        CommitEditsToContainer();
        picAuto.setPicture(nullptr);
        QImage clip;
        // Without a readable picture the paste ends silently, before any region or icon is made.
        if (!readClipboardPicture(clip, hWnd()))
            return;
        const int32_t W = clip.width(), H = clip.height();
        // Multiplied in 64 bits, as a large width and height could overflow 32. The limit itself
        // is allowed: 2000 x 1500 is exactly 3000000 and passes, 2000 x 1501 is refused.
        if (int64_t(W) * int64_t(H) > kLargestPaste) {
            ui::MsgBox(QStringLiteral("This bitmap is too big for pasting and resizing into an icon") + kCrLf,
                       ui::vbInformation | ui::vbOKOnly, kTitle);
            picAuto.setPicture(nullptr);
            return;
        }
        // picAuto, the picture's holder, keeps nothing more: the picture is read from its image.
        const QString size = QString::number(W) + QStringLiteral("x") + QString::number(H);
        bool full = true;
        // With an icon present, the user decides whether a larger picture keeps its full size as a
        // region reaching beyond the icon or is cut to the icon. A picture that fits is taken
        // whole without a question.
        if (Containers[size_t(CurrentContainer)].Occupied) {
            if (W > clientW(picImage) || H > clientH(picImage))
                full =
                    ui::MsgBox(QStringLiteral("Image size is of ") + size + QStringLiteral("; larger then") +
                                   QStringLiteral(" current icon. ") +
                                   QStringLiteral("Allow full image to come in (otherwise cut to fit in)?") +
                                   kCrLf + kCrLf +
                                   QStringLiteral("(In either case, you may drag the pasted image to any "
                                                  "position.)"),
                               ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes;
        } else {
            if (IsIconSizeInvalid(W, H) &&
                ui::MsgBox(QStringLiteral("Image size is of ") + size + kCrLf + kCrLf +
                               QStringLiteral("Since no current icon yet, tentatively create one?"),
                           ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo) {
                picAuto.setPicture(nullptr);
                return;
            }
            // The smallest of 16, 24, 32 and 48 that holds both sides, with 48 as the ceiling: 20
            // x 10 gives 24, while 100 x 40 gives 48 and is cut to 48 x 40 below.
            const int32_t side = (W > 32 || H > 32)   ? 48
                                 : (W > 24 || H > 24) ? 32
                                 : (W > 16 || H > 16) ? 24
                                                      : 16;
            InitNewIconRecord(side, side);
            // The new icon starts fully transparent, black in the colour plane and white in the
            // mask, and is stored in its container before it becomes the one being edited.
            picImage.Line(0, 0, side - 1, side - 1, 0, ui::Canvas::LineKind::BoxFill);
            picMask.Line(0, 0, side - 1, side - 1, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
            picImage.setPicture(picImage.Image());
            picMask.setPicture(picMask.Image());
            StoreEditingToContainer();
            ComposeIcon();
            SetEditingContainer();
            ui::DoEvents();
            full = false;
        }
        ui::Screen::setMousePointer(ui::vbHourglass);
        // Never more than the picture itself offers, so the row copies below stay within its scan
        // lines.
        const int32_t w = full ? W : std::min(W, clientW(picImage));
        const int32_t h = full ? H : std::min(H, clientH(picImage));
        // The top-left w x h pixels, a plain copy.
        SizePictureBoxClient(picTemp, w, h);
        writePixels(picTemp, w, h, [&](int32_t y, uint32_t *row) {
            std::memcpy(row, clip.constScanLine(y), size_t(w) * 4);
        });

        picDisp.Cls();
        DeselectAllTools();
        // The region tool is selected as if clicked, so that the pasted picture can be dragged
        // like any other region; its rectangle starts at the top-left corner.
        imgTool_Click(kToolRegion);
        SetRegionStartPoint(0, 0);
        SetRegionRectFromPicture(picTemp, 0, 0);

        const int32_t cw = clientW(picTemp), ch = clientH(picTemp);
        SizePictureBoxClient(picImageRegion, cw, ch);
        SizePictureBoxClient(picMaskRegion, cw, ch);
        // The limits follow the pasted size (the region buffers are sized for it only now).
        ComputeRegionDragLimits();
        RegionIsTransparent = mode != 2;
        // Pixels of the picture kept as they are, or those of the key colour (the screen grey, or
        // the top-left pixel) left transparent: black in the colour plane, white in the mask.
        const uint32_t K = mode == 0 ? uint32_t(kGrey) : bgrOf(clip.pixel(0, 0));
        const uint32_t black = 0, white = 0x00FFFFFF;
        // Both buffers are filled by the same test, which keeps them matched. In mode 1 with a
        // white top-left pixel, every white pixel becomes black here and white in the mask; the
        // others keep their colour and get a black mask. In mode 2 the key plays no part.
        writePixels(picImageRegion, cw, ch, [&](int32_t y, uint32_t *row) {
            const QRgb *src = reinterpret_cast<const QRgb *>(clip.constScanLine(y));
            for (int32_t x = 0; x < cw; ++x)
                row[x] = mode == 2 || bgrOf(src[x]) != K ? (src[x] & 0x00FFFFFFu) : black;
        });
        writePixels(picMaskRegion, cw, ch, [&](int32_t y, uint32_t *row) {
            const QRgb *src = reinterpret_cast<const QRgb *>(clip.constScanLine(y));
            for (int32_t x = 0; x < cw; ++x)
                row[x] = mode == 2 || bgrOf(src[x]) != K ? black : white;
        });
        // Taken while picImage and picMask still lack the pasted region, which is placed on them
        // further down.
        SaveUndoSnapshot();
        RegionIsPasted = true;
        RegionExists = true;
        // Copies of both planes without the region, needed by CutRegion to take the pasted region
        // away again. They must be made before PlaceRegionOnImage.
        MatchPictureBoxSize(picImage, picImageSnap);
        MatchPictureBoxSize(picMask, picMaskSnap);
        CopyPictureBoxImage(picImage, picImageSnap);
        CopyPictureBoxImage(picMask, picMaskSnap);
        Containers[size_t(CurrentContainer)].Changed = true;
        PlaceRegionOnImage();
        Timer1.setEnabled(true);
        ui::Screen::setMousePointer(ui::vbDefault);
    } catch (const std::bad_alloc &) {
        // An allocation that fails after the hourglass was set skips the normal reset, so the
        // pointer is restored here before the message.
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(failed, ui::vbOKOnly, kTitle);
    }
}

// ---- containers ----------------------------------------------------------------------------------------

namespace {

// Copies what describes the icon, but not the state of the container it came from. The target
// counts as occupied, unchanged, not in the editing area and not part of a multi-item file, while
// Unsaved travels along, so an icon that was never saved is still known as such.
void copyRecord(const IconContainer &from, IconContainer &to) {
    to.Source = from.Source;
    to.ColorCount = from.ColorCount;
    to.BPP = from.BPP;
    to.HasAlpha = from.HasAlpha;
    to.AlphaReplaced = from.AlphaReplaced;
    to.HeaderColorCount = from.HeaderColorCount;
    to.HeaderBPP = from.HeaderBPP;
    to.IconWidth = from.IconWidth;
    to.IconHeight = from.IconHeight;
    to.FileSpec = from.FileSpec;
    to.IsCursor = from.IsCursor;
    to.HotspotX = from.HotspotX;
    to.HotspotY = from.HotspotY;
    to.Unsaved = from.Unsaved;
    to.Occupied = true;
    to.MultiItem = false;
    to.MultiItemIndex = 0;
    to.InEditingArea = false;
    to.Changed = false;
}

void copyAlpha(bool hasAlpha, const Array2D<uint8_t> &from, Array2D<uint8_t> &toStored,
               Array2D<uint8_t> &toWorking, int32_t w, int32_t h) {
    // Positions the source does not cover are filled with 255, fully opaque. Source and target
    // must be different arrays, because the target is resized before the source is read.
    if (hasAlpha) {
        toStored.redim(0, w - 1, 0, h - 1);
        for (int32_t x = 0; x < w; ++x)
            for (int32_t y = 0; y < h; ++y)
                toStored(x, y) = from.inside(x, y) ? from(x, y) : uint8_t(255);
    } else {
        // Without alpha both arrays of the target shrink to a single element, so no values of its
        // former icon remain.
        toStored.redim(0, 0, 0, 0);
        toWorking.redim(0, 0, 0, 0);
    }
}

} // namespace

void frmQvIconEdit::mnuEditSubCopyToContainer_Click(int16_t Index) {
    if (Index < 0 || Index >= kContainers || !Containers[size_t(CurrentContainer)].InEditingArea)
        return;
    if (Index == CurrentContainer) {
        ui::MsgBox(QStringLiteral("Cannot copy to current container itself"), ui::vbOKOnly, kTitle);
        return;
    }
    const IconContainer &t = Containers[size_t(Index)];
    // A target holding unsaved work gets a warning in place of the plain question, since its icon
    // is about to be replaced.
    const QString q =
        t.Occupied && (t.Changed || t.Unsaved)
            ? QStringLiteral("You have not saved the icon in target container yet.  Proceed still?")
            : QStringLiteral("Copy current icon to Container ") + QString::number(Index + 1) +
                  QStringLiteral(".  Proceed?");
    if (ui::MsgBox(q + kCrLf, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    // The copies below read the stored panel pictures of the current container, so without this
    // the latest edits would be missing from the target.
    CommitEditsToContainer();
    const int16_t c = CurrentContainer;
    const int32_t w = clientW(picImage), h = clientH(picImage);
    for (auto *arr : {&picPanelIcon, &picPanelImage, &picPanelMask}) {
        (*arr)(Index).setPicture(nullptr);
        SizePictureBoxClient((*arr)(Index), w, h);
        CopyPictureBoxImage((*arr)(c), (*arr)(Index));
    }
    // The picture shown in the panel has a size of its own, which need not be the icon's, so it is
    // sized separately and centred in its frame again.
    ui::PictureBox &show = picPanelShow(Index);
    SizePictureBoxClient(show, clientW(picPanelShow(c)), clientH(picPanelShow(c)));
    CopyPictureBoxImage(picPanelShow(c), show);
    ui::PictureBox &frame = picPanelShowContainer(Index);
    show.Move((frame.Width() - show.Width()) / 2, (frame.Height() - show.Height()) / 2);
    copyRecord(Containers[size_t(c)], Containers[size_t(Index)]);
    copyAlpha(Containers[size_t(c)].HasAlpha, StoredAlpha[size_t(c)], StoredAlpha[size_t(Index)],
              WorkingAlpha[size_t(Index)], w, h);
}

void frmQvIconEdit::mnuEditSubCopyFromContainer_Click(int16_t Index) {
    if (Index < 0 || Index >= kContainers)
        return;
    if (!Containers[size_t(Index)].Occupied) {
        ui::MsgBox(QStringLiteral("Cannot copy from empty container"), ui::vbOKOnly, kTitle);
        return;
    }
    // A container copied onto itself would first lose its own pictures.
    if (Index == CurrentContainer)
        return;
    if (ui::MsgBox(QStringLiteral("Copy from Container ") + QString::number(Index + 1) +
                       QStringLiteral(" to current container.  Proceed?") + kCrLf,
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    const int16_t c = CurrentContainer;
    const IconContainer &s = Containers[size_t(Index)];
    // The size comes from the source's record; the current container's pictures and the editing
    // boxes are brought to it before anything is copied in.
    const int32_t w = s.IconWidth, h = s.IconHeight;
    ResetContainerPictures(w, h);
    SetEditingSize(w, h);
    for (auto *arr : {&picPanelImage, &picPanelMask, &picPanelIcon})
        CopyPictureBoxImage((*arr)(Index), (*arr)(c));
    SizePictureBoxClient(picPanelShow(c), clientW(picPanelShow(Index)), clientH(picPanelShow(Index)));
    CopyPictureBoxImage(picPanelShow(Index), picPanelShow(c));
    copyRecord(s, Containers[size_t(c)]);
    copyAlpha(s.HasAlpha, StoredAlpha[size_t(Index)], StoredAlpha[size_t(c)], WorkingAlpha[size_t(c)], w, h);
    // Comes last, when pictures, record and alpha are all in place: copyRecord has left the
    // container marked as not being edited, and this runs the same handler as a click on its
    // picture.
    picPanelShow_Click(c);
}

void frmQvIconEdit::AskClearContainer() {
    // The user meets one kind of question, not both: a modified icon brings up the offer to save,
    // where the answers 0 and 1 keep the icon in place, and an unmodified one only a plain
    // confirmation.
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        if (a == 0 || a == 1)
            return;
    } else if (ui::MsgBox(QStringLiteral("Clear current icon from container.  Proceed?") + kCrLf,
                          ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo) {
        return;
    }
    // The container is emptied first, so that the palette and the toolbar are set for the empty
    // state.
    ResetToEmptyContainer();
    ChoosePaletteForIcon();
    UpdateToolbarState();
    imgGetColorChart_Click(1);
}

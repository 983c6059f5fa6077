// The icons panel (selecting, committing and reloading containers, dropped files, the one-item
// hand-over of the multi-image window, the canvas pop-up menu) and the side panels' switcher.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace {

// An icon or cursor file name, as the drop accepts it.
bool isIconFileName(const QString &name) {
    // Case does not matter, and the length test asks for at least one character before the
    // extension, so a bare ".ico" is refused.
    const QString up = name.toUpper();
    return name.size() > 4 && (up.endsWith(QLatin1String(".ICO")) || up.endsWith(QLatin1String(".CUR")));
}

// A file directly inside the private temporary folder (never a link or a folder).
bool isInsideTempFolder(const QString &path) {
    // Both folders are compared in canonical form, so a link or another spelling in the path does
    // not hide a match. A path that does not exist gives an empty text; without the two tests, two
    // empty ones would count as equal. LoadFromMultiIcon deletes files on the strength of this
    // answer.
    const QFileInfo fi(path);
    const QString dir = QFileInfo(fi.absolutePath()).canonicalFilePath();
    const QString temp = QFileInfo(ProgramTempFolder()).canonicalFilePath();
    return !dir.isEmpty() && !temp.isEmpty() && dir == temp && !fi.isSymLink() && !fi.isDir();
}

} // namespace

// ---- selecting a container ----------------------------------------------------------------------------

void frmQvIconEdit::picPanelShow_Click(int16_t Index) {
    // Makes a container current and brings its icon into the editing area. During successive
    // loading, panel 1, it only marks the container as current and loads nothing.
    if (Index < 0 || Index >= kContainers)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    const int16_t panel = ShownPanel();
    // Pending edits belong to the container that is still current, so they are committed before
    // CurrentContainer changes below. From another side panel, ShowPanel(0) does that panel's
    // leaving steps, which for 16 and 18 include the commit.
    if (panel == 0) {
        if (CurrentIconIsModified())
            CommitEditsToContainer();
    } else if (panel != 1) {
        ShowPanel(0);
    }
    CurrentContainer = Index;
    HighlightContainerNumber(Index);
    for (int16_t i = 0; i < kContainers; ++i)
        lblPanelIcon(i).setForeColor(i == Index ? 0xFF0000 : 0x404040);
    UpdateCanvasScrollBars();
    // The early way out has to give the mouse pointer back itself.
    if (ShownPanel() == 1) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return;
    }
    const IconContainer &r = Containers[size_t(Index)];
    if (r.Occupied) {
        // The editing size is set before the pictures are copied, and the icon is composed from
        // both planes before the zoom is worked out.
        SetEditingSize(r.IconWidth, r.IconHeight);
        CopyPictureBoxImage(picPanelImage(Index), picImage);
        CopyPictureBoxImage(picPanelMask(Index), picMask);
        ComposeIcon();
        ComputeZoomFactor();
        SetEditingContainer();
    } else {
        // An empty container leaves nothing to enlarge or move, so those controls are disabled
        // after the editing area is reset.
        ResetToEmptyContainer();
        imgGetColorChart_Click(1);
        ComputeZoomFactor();
        RefreshCanvas();
        optEnlarge(0).setValue(true);
        for (int16_t i = 0; i <= 1; ++i) {
            optEnlarge(i).setEnabled(false);
            cmdMoveTo(i).setEnabled(false);
        }
    }
    ChoosePaletteForIcon();
    UpdateToolbarState();
    if (Containers[size_t(Index)].HasAlpha)
        FlashAlphaIndicator();
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::picPanelShowContainer_Click(int16_t Index) {
    const int16_t i = Index;
    picPanelShow_Click(i);
}

void frmQvIconEdit::picPanelShow_DblClick(int16_t Index) {
    if (ShownPanel() != 1)
        return;
    picIconsList.setPicture(nullptr);
    cboPanelNum.Clear();
    // Ends the loading session first. picPanelShow_Click loads nothing while panel 1 is shown, so
    // the click must follow the switch.
    ShowPanel(0);
    ui::DoEvents();
    picPanelShow_Click(Index);
}

// ---- committing and reloading -------------------------------------------------------------------------

void frmQvIconEdit::CommitEditsToContainer() {
    // During successive loading the editing area holds no icon, so there is nothing to commit.
    if (ShownPanel() == 1)
        return;
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (r.Occupied) {
        // The alpha values are stored even when Changed is false; the pictures go back only when
        // it is true.
        if (r.HasAlpha)
            CopyWorkingAlphaToStored();
        if (r.Changed) {
            StoreEditingToContainer();
            SetEditingContainer();
        }
    } else {
        ResetToEmptyContainer();
    }
    UpdateToolbarState();
}

// Drops the edits by copying the stored pictures and alpha values over the working ones, the
// opposite direction to CommitEditsToContainer. The editing size is not set here, so the container
// must be the one already being edited.
void frmQvIconEdit::ReloadFromContainer() {
    const int16_t c = CurrentContainer;
    CopyPictureBoxImage(picPanelImage(c), picImage);
    CopyPictureBoxImage(picPanelMask(c), picMask);
    ComposeIcon();
    SetEditingContainer();
    CopyStoredAlphaToWorking();
}

void frmQvIconEdit::imgUpdIconsPanel_Click(int16_t Index) {
    if (ShownPanel() == 1) {
        ui::MsgBox(QStringLiteral("Not available during successive loading."), ui::vbInformation);
        return;
    }
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!r.Occupied) {
        ui::MsgBox(QStringLiteral("Current container has no icon yet."), ui::vbInformation, kTitle);
        return;
    }
    if (!r.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon loaded in Editing Area yet."), ui::vbInformation, kTitle);
        return;
    }
    // Index 0 goes through the click on the current container, which commits modified edits when
    // panel 0 is shown and then loads the result. Any other index reloads the stored icon over the
    // edits.
    if (Index == 0) {
        picPanelShow_Click(CurrentContainer);
    } else {
        if (ShownPanel() != 0)
            ShowPanel(0);
        ReloadFromContainer();
    }
}

// A container counts only when it is marked occupied and its icon picture exists as well.
int16_t frmQvIconEdit::CountOccupiedContainers() {
    int16_t n = 0;
    for (int16_t i = 0; i < kContainers; ++i)
        if (Containers[size_t(i)].Occupied && picPanelIcon(i).Picture())
            ++n;
    return n;
}

// ---- dropped files ------------------------------------------------------------------------------------

void frmQvIconEdit::picPanelShow_OLEDragOver(int16_t, const QStringList &Data, int32_t &Effect) {
    // Effect 0 refuses the drop. Just the first of several files is looked at, here and in the
    // drop itself.
    if (Data.isEmpty() || !isIconFileName(Data.first()))
        Effect = 0;
}

void frmQvIconEdit::picPanelShow_OLEDragDrop(int16_t Index, const QStringList &Data, int32_t &) {
    if (Data.isEmpty() || Index < 0 || Index >= kContainers)
        return;
    const QString path = Data.first();
    if (path.size() < 5 || !isIconFileName(path))
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    // Remembered so that a refused question or a failed load can return to the container that was
    // current before the drop.
    const int16_t before = CurrentContainer;
    // The container under the drop becomes current as a click makes it (the current icon's edits
    // are committed to their own container first); the question is then about the icon that the
    // file would replace.
    if (Index != CurrentContainer || CurrentIconIsModified())
        picPanelShow_Click(Index);
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        // An answer below 2 gives up the drop. The container is switched back only if the drop had
        // changed it.
        if (a < 2) {
            if (CurrentContainer != before)
                picPanelShow_Click(before);
            return;
        }
    }
    DeselectAllTools();
    if (LoadIconFile(path, true, false, 1, true)) {
        // The click on the container just filled shows the new icon in the editing area.
        picPanelShow_Click(CurrentContainer);
        ChoosePaletteForIcon();
    } else if (CurrentContainer != before) {
        picPanelShow_Click(before);
    }
}

// ---- one item of a multi-image file --------------------------------------------------------------------

void frmQvIconEdit::LoadFromMultiIcon(const QString &inFileSpec, int16_t inPanelRef) {
    ui::DoEvents();
    // The length test guarantees a name in front of a three-letter extension, which the next step
    // relies on to choose between the icon and the cursor loader.
    if (inPanelRef < 0 || inPanelRef > kContainers - 1 || inFileSpec.size() <= 4 || !FileExists(inFileSpec))
        return;
    bool ok;
    if (inFileSpec.right(3).toUpper() == QLatin1String("ICO"))
        ok = LoadIconFile(inFileSpec, false, false, 1, false);
    else
        ok = LoadCursorFile(inFileSpec, false);
    // Only the one-item file that the multi-image window left in the private temporary folder is
    // removed, never a file of the user's; a load the user refused has failed in nothing.
    if (!ok && ReplaceRefused) {
        if (isInsideTempFolder(inFileSpec))
            DeleteFileIfAllowed(inFileSpec);
        return;
    }
    if (ok) {
        if (isInsideTempFolder(inFileSpec))
            DeleteFileIfAllowed(inFileSpec);
        // The container is told the multi-image file and the entry number instead of the file just
        // loaded, because that one may have been deleted above. The loader has set its own values
        // by now, so these must come after it.
        IconContainer &r = Containers[size_t(CurrentContainer)];
        r.FileSpec = gFileToOpen;
        r.MultiItem = true;
        r.MultiItemIndex = gMultiIconEntryIndex;
        lblStatusPanel(0).setCaption(gFileToOpen);
        UpdateToolbarState();
    } else {
        ui::MsgBox(QStringLiteral("Failed to load selected item."), ui::vbOKOnly, kTitle);
    }
}

// ---- marks and the pop-up menu ---------------------------------------------------------------------------

void frmQvIconEdit::HighlightContainerNumber(int16_t inCurrent) {
    // All the containers are redrawn, so the old mark disappears along with drawing the new one.
    // Colours have red in the lowest byte: the current container gets a blue border, 0xFF0000, and
    // the number is printed in red, 0x0000FF. Numbers shown start at 1, so container 0 reads "1".
    for (int16_t i = 0; i < kContainers; ++i) {
        ui::PictureBox &f = picPanelShowContainer(i);
        const bool cur = i == inCurrent;
        f.setPicture(nullptr);
        f.setBackColor(cur ? 0xFFFFFF : 0xE0E0E0);
        const int32_t border = cur ? 0xFF0000 : 0xFFFFFF;
        DrawBoxBorder(f, border);
        f.setCurrentX(1);
        f.setCurrentY(1);
        f.setForeColor(0x0000FF);
        QFont font(QStringLiteral("Arial"));
        font.setPointSizeF(7);
        f.setFont(font);
        f.Print(QString::number(i + 1), false);
        f.setPicture(f.Image());
    }
}

// The far corner is one less than the size, as coordinates start at 0: in a box 40 wide the right
// edge is drawn at 39. A line at 40 would fall outside.
void frmQvIconEdit::DrawBoxBorder(ui::PictureBox &inBox, int32_t inColor) {
    inBox.Line(0, 0, inBox.ScaleWidth() - 1, inBox.ScaleHeight() - 1, inColor, ui::Canvas::LineKind::Box);
}

void frmQvIconEdit::picDispContainer_MouseDown(int16_t, int16_t Button, int16_t, float, float) {
    // The left button only ends the region; any other button opens the menu. The items are enabled
    // just before, so the menu appears with the states of the current container.
    if (Button == 1) {
        EndRegion();
        return;
    }
    mnuPopUp.setVisible(false);
    EnablePopupMenuItems();
    PopupMenu(mnuPopUp);
}

void frmQvIconEdit::EnablePopupMenuItems() {
    // No icon is being edited during successive loading, so these five are disabled whatever the
    // container holds. Item 0 is not touched here.
    if (ShownPanel() == 1) {
        for (int16_t i : {1, 3, 5, 7, 9})
            mnuPopUpSub(i).setEnabled(false);
        return;
    }
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool e = r.Occupied;
    mnuPopUpSub(1).setEnabled(e);
    mnuPopUpSub(5).setEnabled(e);
    // Beyond an occupied container, item 3 needs an icon taken from a multi-image file, item 7 an
    // alpha channel that has not been replaced, and item 9 a cursor.
    mnuPopUpSub(3).setEnabled(r.MultiItem ? e : false);
    mnuPopUpSub(7).setEnabled(!r.AlphaReplaced && r.HasAlpha ? e : false);
    mnuPopUpSub(9).setEnabled(r.IsCursor ? e : false);
}

void frmQvIconEdit::mnuPopUpSub_Click(int16_t Index) {
    // The pop-up has no actions of its own: its items forward to the handlers of the File and
    // Inquiry menus, so the numbers passed on must follow the order of those menus.
    switch (Index) {
    case 0:
        mnuFileSub_Click(1);
        break;
    case 1:
        mnuInquirySub_Click(0);
        break;
    case 3:
        mnuInquirySub_Click(7);
        break;
    case 5:
        mnuInquirySub_Click(9);
        break;
    case 7:
        mnuInquirySub_Click(10);
        break;
    case 9:
        mnuInquirySub_Click(11);
        break;
    default:
        break;
    }
}

// ---- side panels -----------------------------------------------------------------------------------------

int16_t frmQvIconEdit::ShownPanel() const {
    return shownPanel_;
}

// The single place where panels change: it runs the leaving steps of the old panel, resets shared
// state, swaps the frames and then prepares the new panel. Asking for the panel already shown does
// nothing, so a caller that needs a fresh start goes through panel 0 first.
void frmQvIconEdit::ShowPanel(int16_t inPanel) {
    if (inPanel < 0 || inPanel > 18 || inPanel == shownPanel_)
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // shownPanel_ still names the old panel here, and the commits depend on it: on the way from 16
    // to 1, CommitEditsToContainer would return at once if the number had already changed.
    switch (shownPanel_) {
    case 1:
        ReloadEditingFromContainer();
        ClearIconsList();
        PlaceIconsListControls(false);
        break;
    case 8:
        // The circle border's working pictures are released, and the ready flag falls with them so
        // that it does not outlive them.
        for (ui::PictureBox *b : {&picImageTemp, &picMaskTemp, &picMaskRegion, &picImageRegion, &picTemp})
            b->setPicture(nullptr);
        CircleBorderReady = false;
        break;
    case 16:
        CommitEditsToContainer();
        picImageSnap.setPicture(nullptr);
        picMaskSnap.setPicture(nullptr);
        break;
    case 18:
        CommitEditsToContainer();
        break;
    default:
        break;
    }
    FileByteBuffer.assign(1, 0);
    CursorHotspotBlink.ForgetPress(); // a press of the panel left behind is not carried out
    // Cleared on every switch, so an effect has to set its own state after calling ShowPanel, not
    // before.
    ShadeEffectKind = 0;
    IconsListKind = 0;
    IconsListSource = 0;
    for (int16_t i = 0; i <= 18; ++i)
        fraPanel(i).setVisible(false);
    fraPanel(inPanel).setVisible(true);
    // Set before the calls below, so that anything that asks ShownPanel gets the new panel.
    shownPanel_ = inPanel;
    DeselectAllTools();
    UpdateToolbarState();
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    switch (inPanel) {
    case 1:
        ShowPixelInfoLabels(false);
        StartSuccessiveLoading();
        break;
    case 2: {
        for (int16_t i = 0; i <= 1; ++i)
            cboCursorHotSpot(i).Clear();
        // Entry n of each list is coordinate n, so the hotspot can be used directly as the list
        // index. A width of 32 gives 0 to 31, and a stored hotspot of 40 falls back to 0 because
        // it has no entry.
        for (int x = 0; x < r.IconWidth; ++x)
            cboCursorHotSpot(0).AddItem(QString::number(x));
        for (int y = 0; y < r.IconHeight; ++y)
            cboCursorHotSpot(1).AddItem(QString::number(y));
        int32_t hx = r.HotspotX, hy = r.HotspotY;
        if (hx > r.IconWidth - 1)
            hx = 0;
        if (hy > r.IconHeight - 1)
            hy = 0;
        cboCursorHotSpot(0).setListIndex(hx);
        cboCursorHotSpot(1).setListIndex(hy);
        BlinkHotspotPixel(hx, hy);
        break;
    }
    case 4: {
        // A cutoff is offered only while the icon's alpha channel is present and not replaced.
        const bool cutoff = r.HasAlpha && !r.AlphaReplaced;
        ckbRotateApplyCutOff.setVisible(cutoff);
        cboRotateAlphaCutoff.setVisible(cutoff);
        if (cutoff) {
            ckbRotateApplyCutOff.setValue(1);
            cboRotateAlphaCutoff.Clear();
            for (int k = 1; k <= 60; ++k)
                cboRotateAlphaCutoff.AddItem(QString::number(k));
            // The list starts at 1, so index 24 selects a cutoff of 25.
            cboRotateAlphaCutoff.setListIndex(24);
        }
        break;
    }
    case 6:
        cmdEditAlphaChannel.setEnabled(r.HasAlpha);
        break;
    case 8: {
        // The earlier value is put back instead of false, so a caller that had already raised
        // IgnoreEvents keeps it raised.
        const bool ie = IgnoreEvents;
        IgnoreEvents = true;
        picCircleBorderColor.setBackColor(0x808080);
        picCircleBorderColor.setToolTipText(QStringLiteral("RGB(128, 128, 128)"));
        optCircleBorder(0).setValue(true);
        IgnoreEvents = ie;
        break;
    }
    case 16:
        // The planes stay as they are (after a save nothing is committed and the undo list may hold
        // older states, which must not come back); only the redo list is emptied.
        CommitEditsToContainer();
        ClearRedoList();
        UpdateToolbarState();
        BeginShiftImage();
        break;
    case 18: {
        cboResizeIcon.Clear();
        for (const char *t :
             {" 16 x 16", " 24 x 24", " 32 x 32", " 48 x 48", " 64 x 64", " 96 x 96", " 128 x 128"})
            cboResizeIcon.AddItem(QString::fromLatin1(t));
        // The result is the position in the list above: 48 gives 3 and 128 gives 6. Other widths,
        // 16 and 24 among them, give -1 and so no selection; mnuEffects_Click enables resizing for
        // the five widths found here only.
        const int pos = r.IconWidth == 32    ? 2
                        : r.IconWidth == 48  ? 3
                        : r.IconWidth == 64  ? 4
                        : r.IconWidth == 96  ? 5
                        : r.IconWidth == 128 ? 6
                                             : -1;
        cboResizeIcon.setListIndex(pos);
        if (!gGdiPlusAvailable) {
            ckbResizeIconUseGFIplus.setValue(0);
            ckbResizeIconUseGFIplus.setEnabled(false);
        }
        break;
    }
    default:
        // Panels without a case of their own share these steps; only the return to panel 0 also
        // chooses the palette again.
        if (inPanel == 0)
            ChoosePaletteForIcon();
        ShowPixelInfoLabels(true);
        ShowToolsFrame(Containers[size_t(CurrentContainer)].InEditingArea);
        break;
    }
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvIconEdit::StartSuccessiveLoading() {
    // Empties the editing area for a loading session. The icon itself stays in its container: a
    // changed one is stored first, and only then are the working pictures cleared.
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (r.Occupied && r.InEditingArea) {
        if (r.Changed) {
            if (r.HasAlpha)
                CopyWorkingAlphaToStored();
            // The list panel is already shown; the commit is made all the same.
            const int16_t keep = shownPanel_;
            // The member is written directly and put back afterwards. Calling ShowPanel(0) instead
            // would run the leaving steps of panel 1 in the middle of entering it.
            shownPanel_ = 0;
            StoreEditingToContainer();
            shownPanel_ = keep;
        }
        // From here on the container is occupied but not being edited, which the menus and
        // imgUpdIconsPanel_Click test.
        r.InEditingArea = false;
    }
    for (ui::PictureBox *b : {&picMask, &picImage, &PicIcon})
        b->setPicture(nullptr);
    ShowEmptyCanvas();
    ClearStatusPanels();
    lblStatusPanel(0).setCaption(QStringLiteral("[Successive Loading Session]"));
    ShowToolsFrame(false);
    ResetToolState();
    UpdateToolbarState();
}

// Fills the editing area again when panel 1 is left. The current container may have changed during
// the session, so the editing size is set anew from it before the pictures are copied.
void frmQvIconEdit::ReloadEditingFromContainer() {
    const int16_t c = CurrentContainer;
    IconContainer &r = Containers[size_t(c)];
    if (r.Occupied) {
        SetEditingSize(r.IconWidth, r.IconHeight);
        CopyPictureBoxImage(picPanelImage(c), picImage);
        CopyPictureBoxImage(picPanelMask(c), picMask);
        ComposeIcon();
        SetEditingContainer();
    } else {
        picDisp.setPicture(nullptr);
        ClearContainer();
        // An empty container gets the default size of 32 x 32, in its record and in the editing
        // area alike. This follows ClearContainer so that clearing cannot undo it.
        r.IconWidth = 32;
        r.IconHeight = 32;
        SetEditingSize(32, 32);
        DeselectAllTools();
        ClearStatusPanels();
    }
}

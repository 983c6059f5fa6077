// The icon editor's File menu: its enabling and dispatch, opening icon and cursor files into the
// current container, the recent-file list and the hand-over of a multi-item file to the chooser.
//
// A file is decoded into pictures of its own first; only a decode that succeeded empties and fills
// the container, so a file that cannot be read leaves the container, its pictures and its alpha
// arrays as they were.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/MemoryIconPicture.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "icon/iconfiles/frmQvIconGenMulti.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <memory>

namespace {

// Loads an icon or cursor by reading a summary of the file, decoding one entry into memory
// pictures and moving the result into the current container through CommitDecodedIcon. The menu
// handlers stand in front of this: they ask about unsaved changes, then open, save or hand over
// the icon. Multi-item files opened with messages on go to a modal chooser instead. Requests to
// that window travel in globals such as gFileToOpen and gIconDialogMode, and decoded alpha arrives
// in gAlphaPlane, which a failed load therefore has to put back.
const QString kHistorySection = QStringLiteral("File History Icon Editor");

QString iniPath() {
    // The name is appended without a separator, so gDataFolder has to end with one.
    return gDataFolder + QStringLiteral("Quillora.ini");
}

} // namespace

// An entry decoded apart from the window: its planes, its alpha and the record it will write.
struct frmQvIconEdit::DecodedIcon {
    int32_t w = 0, h = 0;
    std::unique_ptr<MemoryIconPicture> image, mask;
    // A copy of gAlphaPlane taken right after decoding, so the result no longer depends on the
    // global.
    Array2D<uint8_t> alpha;
    // Its Position is not used: CommitDecodedIcon keeps that of the container being filled.
    IconContainer rec;
};

// ---- the File menu ---------------------------------------------------------------------------------

void frmQvIconEdit::mnuFile_Click() {
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    const bool O = r.Occupied;
    // Items 6 and 9 exclude each other: an icon from a multi-item file can be replaced in that
    // file, but the plain save is left to single icons.
    mnuFileSub(6).setEnabled(O && !r.MultiItem);
    for (int16_t i : {7, 10, 15, 16, 17, 18})
        mnuFileSub(i).setEnabled(O);
    mnuFileSub(9).setEnabled(O && r.MultiItem);
    mnuFileSub(11).setEnabled(O && CountOccupiedContainers() >= 2);
    // The same two sizes, 32x32 and 48x48, are tested again in mnuFileSub_Click before panel 2 is
    // shown.
    mnuFileSub(13).setEnabled(
        O && ((r.IconWidth == 32 && r.IconHeight == 32) || (r.IconWidth == 48 && r.IconHeight == 48)));
    mnuFileSub(22).setEnabled(r.InEditingArea);
    const bool list = ShownPanel() == 1;
    // With panel 1 shown, printing needs at least one entry in cboPanelNum; with any other panel
    // it needs an icon in the container. The two print subitems below follow the same split, so at
    // most one of them is enabled.
    const bool print = (list && cboPanelNum.ListCount() >= 1) || (!list && O);
    mnuFileSub(24).setEnabled(print);
    if (print) {
        mnuFileSubPrintSub(0).setEnabled(!list && O);
        mnuFileSubPrintSub(1).setEnabled(list && cboPanelNum.ListCount() >= 1);
    }
}

void frmQvIconEdit::mnuFileSub_Click(int16_t Index) {
    // The File commands write, hand over or replace the icon the user sees: a stroke still held is
    // in it first, as its release would put it there.
    finishStrokeBeforeChange();
    // These indexes have no action of their own and leave before the panel is switched.
    switch (Index) {
    case 0:
    case 2:
    case 4:
    case 18:
    case 20:
    case 24:
        return;
    default:
        break;
    }
    // The remaining commands start from panel 0; item 13 then moves on to panel 2 itself.
    if (ShownPanel() != 0)
        ShowPanel(0);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // Commands 1 and 3 work without an icon in the editing area, and 22 has its own message for
    // that case, so they are handled before the common test further down.
    switch (Index) {
    case 1:
        if (CurrentIconIsModified()) {
            // Answers 0 and 1 stop the opening; with any other answer it goes ahead.
            const int16_t a = AskSaveCurrentIcon(QString());
            if (a == 0 || a == 1)
                return;
        }
        OpenIconOrCursorFile();
        return;
    case 3:
        ShowGenerateMultiItemsWindow();
        return;
    case 22: {
        if (!r.InEditingArea) {
            ui::MsgBox(QStringLiteral("No icon loaded in Editing Area yet."),
                       ui::vbOKOnly | ui::vbSystemModal, kTitle);
            return;
        }
        if (!ConfirmExitEditor(
                QStringLiteral("Load current icon as bitmap to program main screen and exit Icon Editor?")))
            return;
        EndRegion();
        // Both values are kept because every exit below that hands nothing over must restore them.
        const int16_t flagBefore = gDialogFlag;
        const QString fileBefore = gFileToOpen;
        gDialogFlag = -1;
        gFileToOpen = ProgramTempFolder() + QStringLiteral("tmpFromIconEdit.bmp");
        // Transparent parts become white here, since the bitmap handed over has no transparency of
        // its own.
        if (!RenderIconOnColor(picTemp, 0xFFFFFF)) {
            gDialogFlag = flagBefore;
            gFileToOpen = fileBefore;
            ui::MsgBox(QStringLiteral("Failed to save this file."), ui::vbOKOnly, kTitle);
            return;
        }
        if (!SaveAsBitmap(picTemp, gFileToOpen, false)) {
            // Nothing was written: nothing is handed over and the editor stays open.
            gDialogFlag = flagBefore;
            gFileToOpen = fileBefore;
            return;
        }
        // The bitmap is the icon on white, not the icon: the unsaved icons stay unsaved, and the
        // question just answered about them is not asked again by the closing.
        const int32_t modeBefore = gOpenMode;
        // Set only once the bitmap is on disk, so the two failures above have no mode to restore.
        gOpenMode = 9;
        // Raised only around Unload, so that a later attempt to close asks its question again.
        ExitConfirmed = true;
        const bool closed = Unload();
        ExitConfirmed = false;
        if (!closed) {
            // The editor stays: nothing is handed over.
            gDialogFlag = flagBefore;
            gFileToOpen = fileBefore;
            gOpenMode = modeBefore;
        }
        return;
    }
    default:
        break;
    }
    if (!r.InEditingArea) {
        ui::MsgBox(QStringLiteral("No icon in Editing Area yet"), ui::vbOKOnly, kTitle);
        return;
    }
    switch (Index) {
    case 6:
        // An index of 0 or more means the path was found among the containers' multi-item files.
        // The save then takes the same road as item 7 instead of writing straight to that path.
        if (FindContainerByMultiFile(r.FileSpec.trimmed()) >= 0)
            SaveCurrentIconAs(1);
        else
            SaveCurrentIcon();
        break;
    case 7:
        SaveCurrentIconAs(1);
        break;
    case 9:
    case 10:
    case 11:
        // The conditions of mnuFile_Click are tested again, because the enabling is worked out
        // when the menu opens and this handler can be called without that.
        if (Index == 9 && !r.MultiItem)
            break;
        if (Index == 11 && CountOccupiedContainers() < 2)
            break;
        // Pending edits are stored in the container before any of the three multi-icon routes
        // starts.
        CommitEditsToContainer();
        ResetToolState();
        if (Index == 9)
            doMnuFileSaveMultiIconReplace();
        else if (Index == 10)
            doMnuFileSaveMultiIconAddTo();
        else
            ShowNewMultiIconWindow();
        break;
    case 13:
        if ((r.IconWidth == 32 && r.IconHeight == 32) || (r.IconWidth == 48 && r.IconHeight == 48))
            ShowPanel(2);
        else
            ui::MsgBox(QStringLiteral("For cursor of 32x32 or 48x48 only"), ui::vbOKOnly, kTitle);
        break;
    case 15:
        SaveCurrentIconAs(3);
        break;
    case 16:
        // Item 16 is enabled for any occupied container, so a missing alpha channel is explained
        // here and not by a greyed entry.
        if (r.HasAlpha)
            SaveCurrentIconAs(4);
        else
            ui::MsgBox(
                QStringLiteral("Current image without alpha. \r\n(You may use Alpha menu to create alpha "
                               "channel first)"),
                ui::vbOKOnly, kTitle);
        break;
    case 17:
        SaveCurrentIconAs(5);
        break;
    default:
        break;
    }
}

void frmQvIconEdit::ShowGenerateMultiItemsWindow() {
    if (!gGdiPlusAvailable) {
        ReportGdiplusMissing(QString());
        return;
    }
    auto form = WindowRegistry::NewForm(QStringLiteral("frmQvIconGenMulti"));
    if (!form) {
        WindowRegistry::ReportNotAvailable(QStringLiteral("frmQvIconGenMulti"));
        return;
    }
    // The files open in the containers, which a new multi-icon file may not overwrite.
    ui::ListBox &unallowed = *static_cast<frmQvIconGenMulti &>(*form).lisUnallowedFileSpec;
    unallowed.Clear();
    for (const IconContainer &c : Containers) {
        // Empty and untitled containers have no file to protect. The comparison ignores case, so
        // "Untitled" is skipped too.
        const QString path = c.FileSpec.trimmed();
        if (!path.isEmpty() && path.compare(QStringLiteral("UNTITLED"), Qt::CaseInsensitive) != 0)
            unallowed.AddItem(path);
    }
    form->Show(ui::vbModal);
    // A modal window that was only hidden is still loaded when Show returns and is unloaded here.
    if (form->IsLoaded())
        form->Unload();
}

void frmQvIconEdit::mnuFileMultiSub_Click(int16_t Index) {
    if (!gDialog)
        return;
    const QString path =
        gDialog->ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("Icon files (*.ico)|*.ico|"), false,
                          true, false, false, 1);
    // Covers a cancelled dialog as well as a bare extension: ".ico" alone has 4 characters.
    if (path.size() <= 4)
        return;
    // The chooser takes its file from gFileToOpen, so the earlier value is set aside and restored
    // once the window has closed.
    const QString kept = gFileToOpen;
    gFileToOpen = path;
    gDialogString.clear();
    // Index 0 opens the chooser in mode 3 and any other index in mode 4; ShowMultiItemFileWindow
    // uses mode 0 for ordinary opening.
    gIconDialogMode = Index == 0 ? 3 : 4;
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti"));
    gFileToOpen = kept;
    SetFocus();
}

void frmQvIconEdit::cmdShowHotspot_Click() {
    // The list positions serve directly as pixel coordinates, so the first entry of each list
    // stands for 0.
    if (ShownPanel() == 2)
        BlinkHotspotPixel(cboCursorHotSpot(0).ListIndex(), cboCursorHotSpot(1).ListIndex());
}

// ---- opening --------------------------------------------------------------------------------------

void frmQvIconEdit::OpenIconOrCursorFile() {
    if (!gDialog)
        return;
    const QString path = gDialog->ShowOpen(
        int32_t(hWnd()), QString(),
        QStringLiteral("Icon/cursor files (*.ico, *.cur)|*.ico;*.cur|Icon files (*.ico)|*.ico|") +
            QStringLiteral("Cursor files (*.cur)|*.cur|"),
        false, true, false, false, 1);
    if (path.size() <= 4)
        return;
    // Any ending other than .ico counts as a cursor, including one typed by hand.
    const int16_t kind = path.right(4).toUpper() == QLatin1String(".ICO") ? 1 : 2;
    // A true result can also mean that the file went to the chooser, not only that it was loaded
    // here.
    if (LoadIconFile(path, true, false, kind, true)) {
        LastIconFile = path;
        UpdateToolbarState();
        ChoosePaletteForIcon();
    }
}

// Returns false only when the user keeps the present icon; nothing has been changed by then, and
// the callers restore gAlphaPlane. A failed alpha copy does not fail the load, it only drops the
// alpha.
bool frmQvIconEdit::CommitDecodedIcon(DecodedIcon &d, bool inShowMessages) {
    // The decode succeeded: the icon it replaces is not given up without the question, whichever
    // road brought the file; then the container is emptied and filled.
    if (!MayReplaceCurrentIcon())
        return false;
    ResetToolState();
    ClearContainer();
    picDisp.setPicture(nullptr);
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // Position belongs to the container and not to the icon, and assigning the whole record would
    // overwrite it.
    const int16_t pos = r.Position;
    r = d.rec;
    r.Position = pos;
    r.IconWidth = int16_t(d.w);
    r.IconHeight = int16_t(d.h);
    // The pictures and the editing size must have the new dimensions before the bits are copied
    // in.
    ResetContainerPictures(d.w, d.h);
    SetEditingSize(d.w, d.h);
    picImage.setPicture(nullptr);
    picMask.setPicture(nullptr);
    // The bits are copied because the pictures in d are destroyed together with it.
    gdi::BitBlt(picImage.hDC(), 0, 0, d.w, d.h, d.image->hDC(), 0, 0, gdi::SRCCOPY);
    gdi::BitBlt(picMask.hDC(), 0, 0, d.w, d.h, d.mask->hDC(), 0, 0, gdi::SRCCOPY);
    picImage.setPicture(picImage.Image());
    picMask.setPicture(picMask.Image());
    // The global is filled first, since CopyGlobalAlphaToContainer has no argument through which
    // it could receive d.alpha.
    gAlphaPlane = d.alpha;
    if (InitAlphaArrays() && r.HasAlpha) {
        if (!CopyGlobalAlphaToContainer()) {
            if (inShowMessages)
                ui::MsgBox(QStringLiteral("Failed to copy the Alpha Channel values to record.\r\n"),
                           ui::vbInformation | ui::vbSystemModal, kTitle);
            // The icon stays loaded but counts as having no alpha, and the global plane shrinks to
            // a single element so that it does not keep the unused values.
            r.HasAlpha = false;
            gAlphaPlane.redim(0, 0, 0, 0);
        }
    } else if (r.HasAlpha) {
        // The alpha arrays could not be prepared, so the flag is withdrawn here as well, without a
        // message.
        r.HasAlpha = false;
    }
    return true;
}

// True means the icon was loaded or the file was passed to the chooser. With inShowMessages false
// nothing is asked about size or multiple items, and the entry named by the summary is decoded
// directly.
bool frmQvIconEdit::LoadIconFile(const QString &inFileSpec, bool inShowMessages, bool inToMultiItemWindow,
                                 int16_t inKind, bool inAddToHistory) {
    // Cleared first, so that a refusal left from an earlier load is not taken for one of this
    // load.
    ReplaceRefused = false;
    // The extension counts as well as inKind, because the recent-file menu passes kind 1 for every
    // file. The length test requires at least one character before ".cur".
    const bool cursor =
        inKind == 2 || (inFileSpec.size() >= 5 && inFileSpec.right(4).toUpper() == QLatin1String(".CUR"));
    const QStringList f =
        GetIconFileSummary(inFileSpec, IcoInfoHeader, IcoInfoEntries, cursor, cursor).split(QLatin1Char('/'));
    // The summary is split at slashes and read by position: 2 is the entry, 3 and 4 its width and
    // height, 5 and 6 the colours and depth used for icons, 7 and 8 the header's values. Fewer
    // than ten fields end the load without a message.
    if (f.size() < 10)
        return false;
    auto invalid = [&] {
        if (inShowMessages)
            ui::MsgBox(inFileSpec + QStringLiteral("\r\n\r\n") + InvalidFileMessage,
                       ui::vbInformation | ui::vbSystemModal, kTitle);
        return false;
    };
    // A zero in field 0 or 1 is accepted if field 9 is not zero; such a file is then treated as
    // multi-item.
    if ((f[0] == QLatin1String("0") || f[1] == QLatin1String("0")) && f[9] == QLatin1String("0"))
        return invalid();
    const int32_t entry = f[2].toInt(), w = f[3].toInt(), h = f[4].toInt();
    // Fields 0, 1 and 9 reading "1", "1" and "0" with a valid size give a single icon. The same
    // fields with an invalid size, a "2" in field 0 or anything but "0" in field 9 give a
    // multi-item file.
    bool multi = false;
    if (f[9] != QLatin1String("0"))
        multi = true;
    else if (f[0] == QLatin1String("1") && f[1] == QLatin1String("1") && IsIconSizeInvalid(w, h))
        multi = true;
    else if (f[0] == QLatin1String("2"))
        multi = true;
    // A 48 by 32 icon is asked about when messages are on; a silent load accepts it unasked.
    if (w != h && inShowMessages) {
        const QString q = QStringLiteral("Width and height are different:   ") + QString::number(w) +
                          QStringLiteral(" by ") + QString::number(h) + QStringLiteral("\r\nProceed still?");
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbInformation | ui::vbSystemModal, kTitle) == ui::vbNo)
            return false;
    }
    int32_t colors, bpp;
    int32_t hx = 0, hy = 0;
    if (cursor) {
        colors = f[7].toInt();
        bpp = f[8].toInt();
        // In a cursor file the directory fields that hold planes and bit count for icons hold the
        // hotspot's x and y. The range test keeps a bad entry number from indexing past the list.
        if (entry >= 0 && size_t(entry) < IcoInfoEntries.size()) {
            hx = IcoInfoEntries[size_t(entry)].wPlanes;
            hy = IcoInfoEntries[size_t(entry)].wBitCount;
        }
        // A hotspot outside the image falls back to 0: x = 32 in a 32-pixel-wide cursor becomes 0,
        // while 31 is kept.
        if (hx >= w)
            hx = 0;
        if (hy >= h)
            hy = 0;
    } else {
        colors = f[5].toInt();
        bpp = f[6].toInt();
    }
    // A depth that is not a palette depth is derived from the colour count, so 256 colours with a
    // depth of 0 give 8. Depths 1, 4 and 8 are kept, and so is any depth whose colour count is not
    // 2, 16 or 256.
    if (colors > 0 && bpp != 1 && bpp != 4 && bpp != 8) {
        if (colors == 2)
            bpp = 1;
        else if (colors == 16)
            bpp = 4;
        else if (colors == 256)
            bpp = 8;
    }
    // In a silent load a multi-item file does not open the chooser unless the caller asks for it
    // through inToMultiItemWindow.
    if (inToMultiItemWindow || (inShowMessages && multi)) {
        gFileToOpen = inFileSpec;
        ShowMultiItemFileWindow(inFileSpec);
    } else {
        // Tested only on this branch, because a file whose summary gives an invalid size may still
        // be offered in the chooser.
        if (IsIconSizeInvalid(w, h))
            return invalid();
        // Decode apart from the container.
        ui::Screen::setMousePointer(ui::vbHourglass);
        DecodedIcon d;
        d.w = w;
        d.h = h;
        // Black image and white mask together mean transparent in the usual icon scheme, so a
        // pixel the decoder leaves alone shows nothing.
        d.image = std::make_unique<MemoryIconPicture>(w, h, 0x000000);
        d.mask = std::make_unique<MemoryIconPicture>(w, h, 0xFFFFFF);
        // Decoding delivers its alpha in the global plane, which may still belong to the present
        // icon. This copy goes back if the decode fails or the user refuses the replacement.
        const Array2D<uint8_t> alphaBefore = gAlphaPlane;
        const bool drawn = DrawIconEntryToPictures(inFileSpec, *d.image, *d.mask, IcoInfoHeader,
                                                   IcoInfoEntries, entry, true, false, 2, 1, inKind, 0, 0);
        // Reset before the result is looked at, so no message appears under the hourglass.
        ui::Screen::setMousePointer(ui::vbDefault);
        if (!drawn) {
            gAlphaPlane = alphaBefore;
            if (inShowMessages)
                ui::MsgBox(inFileSpec + QStringLiteral("\r\nFailed to load this file"),
                           ui::vbInformation | ui::vbSystemModal, kTitle);
            return false;
        }
        d.alpha = gAlphaPlane;
        IconContainer &rec = d.rec;
        rec.Occupied = true;
        rec.Source = cursor ? QStringLiteral("CUR file") : QStringLiteral("ICO file");
        rec.ColorCount = colors;
        rec.BPP = int16_t(bpp);
        // A 32-bit entry keeps that depth only if its alpha plane has as many elements in the
        // first dimension as the icon is wide. Otherwise it is recorded as 24 bits and HasAlpha
        // becomes false on the next line.
        if (rec.BPP == 32 && !(d.alpha.dimensioned() && d.alpha.count(1) == w))
            rec.BPP = 24;
        rec.HasAlpha = rec.BPP == 32;
        // The header's own values are kept beside the ones in use, so that the end of this method
        // can report a difference.
        rec.HeaderColorCount = f[7].toInt();
        rec.HeaderBPP = int16_t(f[8].toInt());
        rec.FileSpec = inFileSpec;
        rec.MultiItem = multi;
        rec.IsCursor = cursor;
        rec.HotspotX = int16_t(hx);
        rec.HotspotY = int16_t(hy);
        if (!CommitDecodedIcon(d, inShowMessages)) {
            gAlphaPlane = alphaBefore;
            return false;
        }
        ComputeZoomFactor();
        StoreEditingToContainer();
        // With panel 1 shown, the container is filled but not composed or made the editing one.
        if (ShownPanel() != 1) {
            ComposeIcon();
            SetEditingContainer();
        }
        if (inAddToHistory)
            AddToIconFileHistory(inFileSpec);
    }
    // Both branches arrive here. After the chooser this looks at whatever the current container
    // holds by then.
    const IconContainer &r = Containers[size_t(CurrentContainer)];
    if (r.HasAlpha) {
        FlashAlphaIndicator();
        if (inShowMessages)
            RemindIconHasAlpha();
    }
    // Cursors are left out because their header fields carry the hotspot in place of planes and
    // depth. For an icon one difference is enough: a depth lowered from 32 to 24 above no longer
    // equals a header value of 32.
    if (r.IsCursor || (r.ColorCount == r.HeaderColorCount && r.BPP == r.HeaderBPP) || !inShowMessages)
        return true;
    const QString q = QStringLiteral("\"");
    ui::MsgBox(
        QStringLiteral("Reminder:   Header entries in original file found to be discrepant (hence you ") +
            QStringLiteral(
                "see an asterisk in Status Bar).  To view original header entries, run Inquiry -- ") +
            QStringLiteral(
                "Original Header Entry   (You may salvage it to a single-icon file by trying out ") +
            q + QStringLiteral("Base on IDE") + q + QStringLiteral(", ") + q + QStringLiteral("Base on BIH") +
            q + QStringLiteral(" & ") + q + QStringLiteral("BIH BPP + Actual Image") + q +
            QStringLiteral(" options there)") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("(To remove Reminder, untick the related Option submenu)"),
        ui::vbInformation | ui::vbSystemModal, kTitle);
    return true;
}

// The shorter road for cursors: no chooser, no question about unequal sides and no entry in the
// recent files. It shares CommitDecodedIcon with LoadIconFile.
bool frmQvIconEdit::LoadCursorFile(const QString &inFileSpec, bool inShowMessages) {
    ReplaceRefused = false;
    const QStringList f =
        GetCursorFileSummary(inFileSpec, CurInfoHeader, CurInfoEntries).split(QLatin1Char('/'));
    // Eight fields are required; those used are 1 for colours, 2 for depth, 3 and 4 for the size,
    // and 5 and 6 for the hotspot.
    if (f.size() < 8 || f[0] == QLatin1String("0")) {
        if (inShowMessages)
            ui::MsgBox(inFileSpec + QStringLiteral("\r\nInvalid cursor file"),
                       ui::vbInformation | ui::vbSystemModal, kTitle);
        return false;
    }
    const int32_t colors = f[1].toInt(), w = f[3].toInt(), h = f[4].toInt();
    int32_t bpp = f[2].toInt();
    if (IsIconSizeInvalid(w, h))
        return false;
    // A colour count of -1 stands for true colour, which fits only 24 or 32 bits. The test applies
    // only with messages on; a silent load goes on to the decoder.
    if (inShowMessages && colors == -1 && bpp != 24 && bpp != 32) {
        ui::MsgBox(inFileSpec + QStringLiteral("\r\nIncoming icon is a True Color icon") +
                       QStringLiteral(" but not of 24 BPP or 32 BPP.") + QStringLiteral("\r\n"),
                   ui::vbInformation | ui::vbSystemModal, kTitle);
        return false;
    }
    DecodedIcon d;
    d.w = w;
    d.h = h;
    d.image = std::make_unique<MemoryIconPicture>(w, h, 0x000000);
    d.mask = std::make_unique<MemoryIconPicture>(w, h, 0xFFFFFF);
    // Restored after a failed decode or a refused replacement, as in LoadIconFile.
    const Array2D<uint8_t> alphaBefore = gAlphaPlane;
    if (!DrawCursorEntryToPictures(inFileSpec, *d.image, *d.mask, CurInfoHeader, CurInfoEntries, 0, 1, 0,
                                   0)) {
        gAlphaPlane = alphaBefore;
        if (inShowMessages)
            ui::MsgBox(QStringLiteral("Failed to load this cursor"), ui::vbInformation | ui::vbSystemModal,
                       kTitle);
        return false;
    }
    d.alpha = gAlphaPlane;
    IconContainer &rec = d.rec;
    rec.Occupied = true;
    rec.Source = QStringLiteral("CUR file");
    rec.ColorCount = colors;
    rec.BPP = int16_t(bpp);
    // Same rule as in LoadIconFile: without an alpha plane of the icon's width, 32 bits are
    // recorded as 24.
    if (rec.BPP == 32 && !(d.alpha.dimensioned() && d.alpha.count(1) == w))
        rec.BPP = 24;
    rec.HasAlpha = rec.BPP == 32;
    // Copied after the depth was settled, so a cursor loaded this way shows no difference between
    // header and content.
    rec.HeaderColorCount = rec.ColorCount;
    rec.HeaderBPP = rec.BPP;
    rec.FileSpec = inFileSpec;
    rec.IsCursor = true;
    rec.HotspotX = int16_t(f[5].toInt());
    rec.HotspotY = int16_t(f[6].toInt());
    // On refusal the old icon stays in its container, so the global plane has to match it again.
    if (!CommitDecodedIcon(d, inShowMessages)) {
        gAlphaPlane = alphaBefore;
        return false;
    }
    StoreEditingToContainer();
    if (ShownPanel() != 1) {
        ComposeIcon();
        SetEditingContainer();
    }
    if (Containers[size_t(CurrentContainer)].HasAlpha && inShowMessages)
        RemindIconHasAlpha();
    return true;
}

void frmQvIconEdit::RemindIconHasAlpha() {
    // Item 9 of the Options menu switches this reminder; item 8 does the same for the bitmap
    // reminder below.
    if (!mnuOptionsSub(9).Checked())
        return;
    ui::MsgBox(
        QStringLiteral("Reminder:  Incoming icon is with Alpha Channel.  To view the icon with ") +
            QStringLiteral("alpha effects, hold down the View Alpha button next to Icon image OR click Alpha "
                           "menu ") +
            QStringLiteral("to invoke the Alpha Channel View/Edit screen.") + QStringLiteral("\r\n\r\n") +
            QStringLiteral("(To remove Reminder, untick the related Option submenu)"),
        ui::vbInformation | ui::vbSystemModal, kTitle);
}

void frmQvIconEdit::RemindTransparentAreaIfBitmap() {
    if (!mnuOptionsSub(8).Checked())
        return;
    ui::MsgBox(QStringLiteral("Reminder:  Since the incoming image is of bitmap format, ") +
                   QStringLiteral("use Erase, Fill (+Shift Key) and/or Replace Color (+Shift Key) tool ") +
                   QStringLiteral("to create transparent area(s).") + QStringLiteral("\r\n\r\n") +
                   QStringLiteral("(To remove Reminder, untick the related Option submenu)"),
               ui::vbInformation | ui::vbSystemModal, kTitle);
}

// ---- recent files -----------------------------------------------------------------------------------

void frmQvIconEdit::LoadIconFileHistory() {
    const QString ini = iniPath();
    // Without the ini file the list and the menu stay as they are.
    if (!FileExists(ini))
        return;
    // Emptied first, so that places beyond the entries read stay empty, which
    // mnuFileHistoryIconEditor_Click tests for.
    for (QString &e : gFileHistoryIconEditor)
        e.clear();
    int n = 0;
    // The keys are "1." to "8.". Blank ones are skipped and the rest close up: with only "1." and
    // "3." filled, the files take places 0 and 1 and menu items 1 and 2.
    for (int k = 1; k <= 8; ++k) {
        const QString v =
            ReadIniString(kHistorySection, QString::number(k) + QStringLiteral("."), QString(), ini)
                .trimmed();
        ui::DoEvents();
        if (v.isEmpty())
            continue;
        gFileHistoryIconEditor[size_t(n)] = v;
        ui::Menu &m = mnuFileHistoryIconEditor(int16_t(n + 1));
        // The ampersand makes the number the access key. Only the caption is shortened; the array
        // keeps the full path for opening.
        m.setCaption(QStringLiteral("&") + QString::number(n + 1) + QStringLiteral(" ") +
                     ShortenPathForDisplay(v, 80));
        m.setVisible(true);
        m.setEnabled(true);
        ++n;
    }
    if (n > 0) {
        // Item 0 holds no file and is shown only when at least one entry follows it.
        mnuFileHistoryIconEditor(0).setVisible(true);
        mnuFileHistoryIconEditor(0).setEnabled(true);
        // Items beyond the last entry may still be visible from a longer list. With n = 3 this
        // hides 4 to 8.
        for (int i = n + 1; i <= 8; ++i) {
            mnuFileHistoryIconEditor(int16_t(i)).setVisible(false);
            mnuFileHistoryIconEditor(int16_t(i)).setEnabled(false);
        }
    } else {
        for (int i = 0; i <= 8; ++i) {
            mnuFileHistoryIconEditor(int16_t(i)).setVisible(false);
            mnuFileHistoryIconEditor(int16_t(i)).setEnabled(false);
        }
    }
}

void frmQvIconEdit::AddToIconFileHistory(const QString &inFileSpec) {
    // The ini file is written first and the menu rebuilt from it, so both show the same order.
    PutPathFirstInIniList(kHistorySection, inFileSpec, 8, iniPath());
    LoadIconFileHistory();
}

void frmQvIconEdit::mnuFileHistoryIconEditor_Click(int16_t Index) {
    // The range test protects the array access below, where item 1 reads element 0.
    if (Index < 1 || Index > 8)
        return;
    const QString path = gFileHistoryIconEditor[size_t(Index - 1)];
    if (path.isEmpty() || mnuFileHistoryIconEditor(Index).Caption().isEmpty())
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    // The question comes before the file is looked for, so a missing file is reported only after
    // the user has answered it.
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        if (a == 0 || a == 1)
            return;
    }
    if (FileExists(path)) {
        // Kind 1 is passed even for cursors; LoadIconFile recognises those by their extension.
        if (LoadIconFile(path, true, false, 1, true)) {
            LastIconFile = path;
            ChoosePaletteForIcon();
        }
    } else {
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
    }
}

// ---- the multi-item chooser --------------------------------------------------------------------------

void frmQvIconEdit::ShowMultiItemFileWindow(const QString &inFileSpec) {
    // The chooser is told the current container as text in gDialogString; mnuFileMultiSub_Click
    // leaves that string empty.
    gDialogString = QString::number(CurrentContainer);
    gIconDialogMode = 0;
    gFileToOpen = inFileSpec;
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti"));
    SetFocus();
    // The file joins the recent list whatever was done in the chooser, whose result is not looked
    // at here.
    AddToIconFileHistory(inFileSpec);
    UpdateToolbarState();
    ChoosePaletteForIcon();
}

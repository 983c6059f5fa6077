// Saving the current icon as a file of its own: File > Save and Save As (one-icon .ico), the
// shared save-as routine with its default names and overwrite questions, the icon write with its
// record update, and the cursor write that keeps a cursor a cursor. Every writer below writes a
// temporary file beside the target and renames it over the target only when the write succeeded,
// so a failed save leaves the old file as it was.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFileInfo>

namespace {

// Cursors are saved in two square sizes here, 32x32 and 48x48. Both sides are tested, so 32x48 is
// refused as well.
bool cursorSize(const IconContainer &r) {
    return (r.IconWidth == 32 && r.IconHeight == 32) || (r.IconWidth == 48 && r.IconHeight == 48);
}

} // namespace

// Saves in place only when the record holds a single image and its file still exists. Every other
// case goes to SaveCurrentIconAs in mode 1, the .ico save.
void frmQvIconEdit::SaveCurrentIcon() {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const QString spec = r.FileSpec.trimmed();
    // Cleared first, so each early return below reports that nothing was written; only a
    // successful write sets it to true.
    LastSaveWritten = false;
    // A file with several images is not overwritten from here, because the writers below put a
    // single image in the file and the others would be lost.
    if (!r.MultiItem && FileExists(spec)) {
        // A cursor stays a cursor with its hotspot; a cursor of a size that cursors cannot have
        // goes to Save As rather than becoming an icon under the cursor's name.
        if (r.IsCursor && !cursorSize(r)) {
            // Tested before the overwrite question, so the user is not asked about a file this
            // path will not write.
            SaveCurrentIconAs(1);
            return;
        }
        if (ui::MsgBox(QStringLiteral("Overwrite existing file?"), ui::vbYesNo | ui::vbQuestion, kTitle) ==
            ui::vbNo)
            return;
        if (r.IsCursor) {
            // Pending edits go into the container before the write, otherwise the file would miss
            // them.
            CommitEditsToContainer();
            ResetToolState();
            LastIconFile = spec;
            // Uses the hotspot kept in the record, whereas Save As in mode 2 takes it from the two
            // hotspot boxes. SaveCursorFile shows no message of its own, so the failure is
            // reported here.
            if (SaveCursorFile(spec, r.HotspotX, r.HotspotY)) {
                LastSaveWritten = true;
            } else {
                ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to save curosr"), spec),
                           ui::vbExclamation, kTitle);
            }
            UpdateToolbarState();
            return;
        }
        // SaveIconFile reports its own failure, so its result is only recorded.
        LastSaveWritten = SaveIconFile(spec);
        return;
    }
    SaveCurrentIconAs(1);
}

// inMode chooses what is written: 1 the icon as .ico, 2 a cursor, 3 the icon drawn on white as a
// bitmap, 4 the image with its alpha as a bitmap, 5 the mask as a bitmap. The steps run in a fixed
// order: default name, file dialog, overwrite checks, commit of edits, write. LastSaveWritten
// tells the caller whether a file was written, and SaveCancelled is set when the user backs out of
// the dialog or the overwrite question.
void frmQvIconEdit::SaveCurrentIconAs(int16_t inMode) {
    LastSaveWritten = false;
    IconContainer &r = Containers[size_t(CurrentContainer)];
    if (!fraPanel(0).Visible() && !picANIContainer(0).Visible())
        ShowPanel(0);
    if ((inMode == 1 || inMode == 2) && r.MultiItem)
        ui::MsgBox(
            QStringLiteral("Reminder:  The original icon/cursor file contains multiple icons/cursors.") +
                QStringLiteral("\r\n\r\nPlease save to a different name to avoid overwriting it."),
            ui::vbOKOnly | ui::vbInformation, kTitle);
    // Mode 4 is refused before the dialog opens, so the alpha bitmap write further down can count
    // on an alpha channel.
    if (inMode == 4 && !r.HasAlpha) {
        ui::MsgBox(QStringLiteral("Current image without alpha.\r\n(You may use Alpha menu to create alpha "
                                  "channel first)"),
                   ui::vbOKOnly, kTitle);
        return;
    }
    const QString spec = r.FileSpec.trimmed();
    QString name, folder;
    // A spec without a dot, such as the "Untitled" of a new icon, is no file path: it becomes the
    // proposed name whole and the folder stays empty.
    if (spec.contains(QLatin1Char('.'))) {
        name = ParseFilePath(spec, 5);
        folder = ParseFilePath(spec, 3);
        // Drops the trailing slash, but the length test keeps a bare "/" so that the root folder
        // does not turn into an empty text.
        if (folder.length() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
    } else {
        name = spec;
    }
    // The suffix keeps the proposed name apart from the source file. With the name "app", a 32x32
    // item of 16 colours from a multi-image file gives "app_32x32_16", and one with ColorCount -1
    // and 32 bits gives "app_32x32_32bpp". The mask suffix takes precedence, giving "app_Mask" in
    // either case.
    if (inMode == 5)
        name += QStringLiteral("_Mask");
    else if (r.MultiItem)
        name += QStringLiteral("_%1x%2_").arg(r.IconWidth).arg(r.IconHeight) +
                (r.ColorCount == -1 ? QString::number(r.BPP) + QStringLiteral("bpp")
                                    : QString::number(r.ColorCount));
    QString filter, ext;
    switch (inMode) {
    case 1:
        filter = QStringLiteral("Icon files (*.ico)|*.ico|");
        ext = QStringLiteral("ico");
        break;
    case 2:
        filter = QStringLiteral("cursor files (*.cur)|*.cur|");
        ext = QStringLiteral("cur");
        break;
    default:
        filter = QStringLiteral("Bitmap files (*.bmp)|*.bmp|(*.*)|*.*|");
        ext = QStringLiteral("bmp");
        break;
    }
    QString path;
    // Repeats only when the chosen file is refused because its icons are loaded; every other
    // outcome leaves the loop or the method.
    for (;;) {
        path = gDialog ? gDialog->ShowSave(int32_t(hWnd()), name, filter, ext, false, QString(), 1, folder)
                       : QString();
        // An empty path means the dialog was cancelled or there is no dialog object; both count as
        // a cancelled save.
        if (path.isEmpty()) {
            SaveCancelled = true;
            return;
        }
        if (!FileExists(path))
            break;
        if (FindContainerByMultiFile(path) >= 0) {
            ui::MsgBox(
                QStringLiteral("File has one of more icons currently loaded in Icons Panel, not allowed ") +
                    QStringLiteral(" to overwrite it."),
                ui::vbOKOnly | ui::vbInformation, kTitle);
            // The refused path becomes the next proposal, so the user can alter it instead of
            // typing it again.
            name = path;
            continue;
        }
        // Answering No ends the whole save; it does not bring the dialog back.
        if (ui::MsgBox(QStringLiteral("Overwrite existing file?"), ui::vbYesNo | ui::vbQuestion, kTitle) ==
            ui::vbNo) {
            SaveCancelled = true;
            return;
        }
        break;
    }
    // Done only once the target is settled, so a cancelled dialog leaves the edits and the tool in
    // use as they were.
    CommitEditsToContainer();
    ResetToolState();
    LastIconFile = path;
    switch (inMode) {
    case 1:
        LastSaveWritten = SaveIconFile(LastIconFile);
        UpdateToolbarState();
        break;
    case 2: {
        // A box text that is not a whole number converts to 0, which puts that coordinate at the
        // left or top edge.
        const int16_t x = int16_t(cboCursorHotSpot(0).Text().toInt());
        const int16_t y = int16_t(cboCursorHotSpot(1).Text().toInt());
        if (!SaveCursorFile(LastIconFile, x, y)) {
            ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to save curosr"), LastIconFile),
                       ui::vbExclamation, kTitle);
            break;
        }
        LastSaveWritten = true;
        UpdateToolbarState();
        break;
    }
    case 3:
        if (!RenderIconOnColor(picTemp, 0xFFFFFF)) {
            // Nothing of the icon could be drawn: an empty picture is never written as the icon.
            ui::MsgBox(QStringLiteral("Failed to save this file."), ui::vbOKOnly, kTitle);
            break;
        }
        LastSaveWritten = SaveAsBitmap(picTemp, LastIconFile, false);
        UpdateToolbarState();
        break;
    case 4:
        LastSaveWritten = SaveAsBitmap(picImage, LastIconFile, true);
        UpdateToolbarState();
        break;
    case 5: {
        picMask.setPicture(picMask.Image());
        // A single colour means the mask does not separate transparent from opaque pixels, hence
        // the question. Answering No leaves LastSaveWritten false and writes nothing.
        if (CountPictureColors(picMask) == 1 &&
            ui::MsgBox(QStringLiteral("Current mask has a single color only (probably it is ") +
                           QStringLiteral("derived from an imported non-icon file, without any ") +
                           QStringLiteral("transparent area).   Proceed still?"),
                       ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
            break;
        LastSaveWritten = SaveAsBitmap(picMask, LastIconFile, false);
        UpdateToolbarState();
        break;
    }
    default:
        break;
    }
}

// Writes the current icon and, only on success, rewrites its record to describe the new file. On
// failure it shows the message itself and leaves the record's fields alone.
bool frmQvIconEdit::SaveIconFile(const QString &inFileSpec) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const size_t c = size_t(CurrentContainer);
    bool as32 = false;
    int32_t colors = -1;
    // The 32-bit form needs all three: an alpha channel, one that has not been replaced, and
    // SetAlphaBytes accepting the working bytes.
    if (r.HasAlpha && !r.AlphaReplaced)
        as32 = ICO.SetAlphaBytes(WorkingAlpha[c]);
    if (!as32)
        colors = ICO.GetColorBitCount_Image(picImage);
    // Only 2, 16 and 256 are kept as colour counts. Anything else becomes -1, for which the
    // default name in SaveCurrentIconAs shows bits per pixel instead.
    if (colors != 2 && colors != 16 && colors != 256)
        colors = -1;
    PictureBoxIconPicture mask(picMask);
    if (!ICO.SaveIcon(picImage, mask, inFileSpec, as32)) {
        // The message as it stands, then the file and the system's own reason. A file that is not
        // there counts as protected, but is no read-only file: when its folder is there and may not
        // be written, the message says so.
        const QFileInfo target(inFileSpec);
        QString text = QStringLiteral("Failed to save this icon");
        if (target.exists() && IsFileProtected(inFileSpec))
            text = QStringLiteral("File is read-only\r\n\r\nYou may save it under") +
                   QStringLiteral(" a different file name or reset the file attributes.");
        else if (!target.exists() && target.dir().exists() && !sys::WriteObstacle(inFileSpec).isEmpty())
            text += QStringLiteral("\r\nThe folder cannot be written.");
        ui::MsgBox(sys::SaveFailedMessage(text, inFileSpec), ui::vbExclamation, kTitle);
        return false;
    }
    r.FileSpec = inFileSpec;
    r.Source = QStringLiteral("ICO file");
    r.ColorCount = as32 ? -1 : colors;
    r.BPP = as32 ? int16_t(32) : ColorCountToBPP(r.ColorCount);
    r.HeaderColorCount = r.ColorCount;
    r.HeaderBPP = r.BPP;
    // The record now stands for a file with one icon, so the next Save may overwrite it in place.
    // A former cursor becomes an icon here and loses its hotspot.
    r.MultiItem = false;
    r.MultiItemIndex = 0;
    r.IsCursor = false;
    r.HotspotX = r.HotspotY = 0;
    r.Unsaved = false;
    r.Changed = false;
    // If the alpha was not written, the record stops claiming it, so that it agrees with the file.
    r.HasAlpha = as32;
    lblStatusPanel(1).setCaption(QString());
    StoreEditingToContainer();
    SetEditingContainer();
    AddToIconFileHistory(inFileSpec);
    return true;
}

// Returns false before touching the record when the write fails, and leaves the message to the
// caller.
bool frmQvIconEdit::SaveCursorFile(const QString &inFileSpec, int16_t inX, int16_t inY) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    bool as32 = false;
    if (r.HasAlpha && !r.AlphaReplaced)
        as32 = ICO.SetAlphaBytes(WorkingAlpha[size_t(CurrentContainer)]);
    if (!ICO.SaveCursor(picImage, picMask, inFileSpec, inX, inY, as32))
        return false;
    r.HotspotX = inX;
    r.HotspotY = inY;
    StoreEditingToContainer();
    SetEditingContainer();
    // Cleared after the store and reload, so nothing those two calls do can leave the saved cursor
    // marked as changed.
    r.Changed = false;
    return true;
}

// ---- File > New -------------------------------------------------------------------------------------

void frmQvIconEdit::mnuFileNewSub_Click(int16_t Index) {
    if (Index < 0 || Index > 7)
        return;
    if (ShownPanel() != 0)
        ShowPanel(0);
    // Answers 0 and 1 end the command while the current icon is still intact; any other answer
    // lets the new icon replace it.
    if (CurrentIconIsModified()) {
        const int16_t a = AskSaveCurrentIcon(QString());
        if (a == 0 || a == 1)
            return;
    }
    static const int32_t sizes[8] = {0, 16, 24, 32, 48, 64, 96, 128};
    int32_t w = sizes[Index], h = sizes[Index];
    if (Index == 0) {
        // Emptied beforehand, so that a size window closed without a choice is recognised by the
        // text still being empty.
        gDialogString.clear();
        gIconDialogMode = 0;
        WindowRegistry::ShowModal(QStringLiteral("frmQvIconSizeOfNew"));
        if (gDialogString.isEmpty())
            return;
        // The text is width/height: "40/24" gives 40 by 24. A missing part reads as 0 and goes
        // through the size check like any other number.
        const QStringList parts = gDialogString.split(QLatin1Char('/'));
        w = parts.value(0).trimmed().toInt();
        h = parts.value(1).trimmed().toInt();
        // The size window returns only sizes it accepts; anything else from it is refused here.
        if (IsIconSizeInvalid(w, h))
            return;
    }
    InitNewIconRecord(w, h);
    fillNewPlanes(w, h);
    StoreEditingToContainer();
    ComposeIcon();
    ComputeZoomFactor();
    SetEditingContainer();
    imgGetColorChart_Click(1);
}

void frmQvIconEdit::InitNewIconRecord(int32_t w, int32_t h) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const int16_t pos = r.Position;
    // Resets every field to its default, so the container's Position has to be carried across by
    // hand.
    r = IconContainer{};
    r.Position = pos;
    r.Occupied = true;
    r.Source = QStringLiteral("New icon");
    r.ColorCount = r.HeaderColorCount = 0;
    r.BPP = r.HeaderBPP = 24;
    r.InEditingArea = true;
    r.IconWidth = int16_t(w);
    r.IconHeight = int16_t(h);
    r.FileSpec = QStringLiteral("Untitled");
    InitAlphaArrays();
    ResetContainerPictures(w, h);
    SetEditingSize(w, h);
}

// Black image and white mask together make a fully transparent icon: in the Windows icon scheme a
// white mask pixel keeps the screen, and black adds nothing to it.
void frmQvIconEdit::fillNewPlanes(int32_t w, int32_t h) {
    picImage.Line(0, 0, w, h, 0, ui::Canvas::LineKind::BoxFill);
    picMask.Line(0, 0, w, h, 0xFFFFFF, ui::Canvas::LineKind::BoxFill);
}

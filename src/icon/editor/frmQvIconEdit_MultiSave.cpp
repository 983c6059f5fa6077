// Writing the current icon into existing multi-image files at byte level: the raw reader and the
// three writers (replace one image, insert one image, write the raw arrays back), the bitmap-header
// look-up of one image, the two File menu actions that replace or insert through the multi-image
// window, and the append of a cursor to a cursor file from the "Save as cursor" panel.
//
// The other images of a file are never decoded: their bytes and directory fields are carried over
// as read and only the offsets are recomputed. Every rewrite goes through a temporary file beside
// the target that is renamed over it, so a failed write leaves the old file whole.
#include "icon/editor/IconMultiPreview.h"
#include "core/ProgramText.h"
#include "icon/editor/frmQvIconEdit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/basICOaux.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <cmath>

// Hands the preview to the modal window: PrepareIconForMultiWindow sets it just before showing the
// window and resets it afterwards. The two sizes below keep their last values.
gdi::PicturePtr gIconMultiPreview;
int32_t gIconMultiPreviewWidth = 0;
int32_t gIconMultiPreviewHeight = 0;

namespace {

void warn(const QString &text) {
    ui::MsgBox(text, ui::vbExclamation, kTitle);
}

// The header, the directory and the items laid down contiguously in directory order. False when
// an item holds fewer bytes than its entry states (nothing is read past an item's end).
bool contiguousFileBytes(const IconDirHeader &h, std::vector<IconDirEntry> entries,
                         const std::vector<std::span<const uint8_t>> &items, std::vector<uint8_t> &out) {
    if (items.size() != entries.size())
        return false;
    // Six header bytes plus 16 per entry: with two entries the first item starts at 38. The sums
    // are 64-bit, so large item sizes cannot wrap them.
    uint64_t total = 6 + 16 * uint64_t(entries.size());
    for (const IconDirEntry &e : entries)
        total += e.dwBytesInRes;
    io::ByteWriter w;
    w.reserve(size_t(total));
    w.u16le(h.idReserved);
    w.u16le(h.idType);
    // The count written is the number of entries passed in. The header's own idCount is not used
    // here.
    w.u16le(uint16_t(entries.size()));
    uint64_t offset = 6 + 16 * uint64_t(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // The offset is tested before it is narrowed to the 32-bit directory field. An early
        // return leaves the caller's output vector untouched.
        if (items[i].size() < entries[i].dwBytesInRes || offset > 0xFFFFFFFFu)
            return false;
        entries[i].dwImageOffset = uint32_t(offset);
        offset += entries[i].dwBytesInRes;
    }
    // The directory precedes the items in the file, so it can be written only after the loop above
    // has settled every offset.
    for (const IconDirEntry &e : entries) {
        w.u8(e.bWidth);
        w.u8(e.bHeight);
        w.u8(e.bColorCount);
        w.u8(e.bReserved);
        w.u16le(e.wPlanes);
        w.u16le(e.wBitCount);
        w.u32le(e.dwBytesInRes);
        w.u32le(e.dwImageOffset);
    }
    for (size_t i = 0; i < entries.size(); ++i)
        w.bytes(items[i].first(entries[i].dwBytesInRes));
    out = std::move(w.buffer());
    return true;
}

// The spans are views and copy nothing, so the item vectors must outlive them and must not be
// resized while they are in use.
std::vector<std::span<const uint8_t>> spansOf(const std::vector<std::vector<uint8_t>> &items) {
    std::vector<std::span<const uint8_t>> out;
    out.reserve(items.size());
    for (const auto &i : items)
        out.emplace_back(i);
    return out;
}

// Copies field for field into the structure GetEntryColorCount takes, where sizes and offsets are
// signed. ReadIconFileRaw has already refused entries whose values would turn negative.
std::vector<ICONDIRENTRY> asIconDirEntries(const std::vector<IconDirEntry> &in) {
    std::vector<ICONDIRENTRY> out(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        out[i].bWidth = in[i].bWidth;
        out[i].bHeight = in[i].bHeight;
        out[i].bColorCount = in[i].bColorCount;
        out[i].bReserved = in[i].bReserved;
        out[i].wPlanes = in[i].wPlanes;
        out[i].wBitCount = in[i].wBitCount;
        out[i].dwBytesInRes = int32_t(in[i].dwBytesInRes);
        out[i].dwImageOffset = int32_t(in[i].dwImageOffset);
    }
    return out;
}

} // namespace

// ---- the raw reader and writers -----------------------------------------------------------------------

void frmQvIconEdit::EmptyRawIconArrays() {
    // IcoNewItem and IcoNewEntry are left alone: the new image has to survive while the raw arrays
    // are refilled from another file, so callers clear IcoNewItem themselves.
    IcoRawHeader = IconDirHeader{};
    IcoRawEntries.clear();
    IcoRawItems.clear();
}

// Returns the number of entries, or 0 on failure. There is one set of raw arrays, so reading a
// second file replaces the first. If the file cannot be read at all, the arrays still hold what
// was there before, so callers must go by the result.
int16_t frmQvIconEdit::ReadIconFileRaw(const QString &inFileSpec) {
    // The whole file is read once; every count, offset and size is then checked against its length
    // before anything is allocated for it.
    const auto bytes = sys::ReadFileBytes(inFileSpec, int64_t(MultiIconFile::kMaxTotalItemBytes) + (1 << 20));
    if (!bytes)
        return 0;
    // Used once the header has been stored: entries, items and count are reset together, so no
    // partly read directory is left behind.
    const auto failRead = [this] {
        IcoRawItems.clear();
        IcoRawEntries.clear();
        IcoRawHeader.idCount = 0;
        return int16_t(0);
    };
    io::ByteReader r(*bytes);
    IconDirHeader h;
    h.idReserved = r.u16le();
    h.idType = r.u16le();
    h.idCount = r.i16le();
    IcoRawHeader = h;
    // Type 1 is an icon file and type 2 a cursor file. The count is read as signed, so a stored
    // value above 32767 comes out negative and is refused here too.
    if (r.failed() || h.idReserved != 0 || (h.idType != 1 && h.idType != 2) || h.idCount < 1)
        return failRead();
    // Each directory entry takes 16 bytes, so three entries need 48 more bytes in the file before
    // the vector is sized.
    if (!r.has(size_t(h.idCount) * 16))
        return failRead();
    std::vector<IconDirEntry> entries(size_t(h.idCount));
    uint64_t total = 0;
    for (IconDirEntry &e : entries) {
        e.bWidth = r.u8();
        e.bHeight = r.u8();
        e.bColorCount = r.u8();
        e.bReserved = r.u8();
        // In a cursor file these two fields hold the hotspot. They are carried as plain numbers,
        // which keeps the hotspots of the other cursors intact through a rewrite.
        e.wPlanes = r.u16le();
        e.wBitCount = r.u16le();
        e.dwBytesInRes = r.u32le();
        e.dwImageOffset = r.u32le();
        // The signed view turns values above 2147483647 negative, and those are refused. The end
        // is summed in 64 bits: in a 1000 byte file, offset 900 with size 100 passes and size 101
        // fails.
        const int32_t size = int32_t(e.dwBytesInRes), offset = int32_t(e.dwImageOffset);
        if (r.failed() || size <= 0 || offset < 0 || uint64_t(offset) + uint64_t(size) > bytes->size())
            return failRead();
        // Entries may overlap, so their sizes can add up to more than the file's length. This
        // total limits what the copies below can take.
        total += uint64_t(size);
        if (total > MultiIconFile::kMaxTotalItemBytes)
            return failRead();
    }
    // Entries may all name one item: their pictures together stay within the picture limit, as the
    // byte model's reader holds them, before any item is copied.
    int64_t pixels = 0;
    for (const IconDirEntry &e : entries) {
        pixels += MultiIconFile::ItemPixels(r.at(e.dwImageOffset, e.dwBytesInRes));
        if (pixels > MultiIconFile::kMaxTotalPixels)
            return failRead();
    }
    std::vector<std::vector<uint8_t>> items(entries.size());
    for (size_t i = 0; i < entries.size(); ++i) {
        // The range lies within the file's bytes because the directory loop checked each offset
        // and size against the file length.
        const auto *p = bytes->data() + entries[i].dwImageOffset;
        items[i].assign(p, p + entries[i].dwBytesInRes);
    }
    // Entries and items are moved in together, after every check has passed, so index i names the
    // same image in both.
    IcoRawEntries = std::move(entries);
    IcoRawItems = std::move(items);
    return h.idCount;
}

// Needs matching IcoRawEntries and IcoRawItems. The items are dropped whether or not the write
// worked, while the entries stay, so another write needs a fresh read first.
bool frmQvIconEdit::WriteIconFileRaw(const QString &inFileSpec) {
    std::vector<uint8_t> out;
    const bool ok = contiguousFileBytes(IcoRawHeader, IcoRawEntries, spansOf(IcoRawItems), out) &&
                    sys::WriteFileAtomic(inFileSpec, out);
    IcoRawItems.clear();
    return ok;
}

// Expects the target in the raw arrays and the new image in IcoNewItem and IcoNewEntry. The edits
// go to copies, so IcoRawEntries still describes the old file afterwards.
bool frmQvIconEdit::WriteReplacedIconFile(const QString &inFileSpec, int16_t inIndex) {
    if (inIndex < 0 || inIndex >= int32_t(IcoRawEntries.size()) || IcoNewItem.empty())
        return false;
    // The new entry takes its fields from the one-image file the save just wrote, so directory and
    // data agree whatever depth the save settled on.
    std::vector<IconDirEntry> entries = IcoRawEntries;
    IconDirEntry &e = entries[size_t(inIndex)];
    // bReserved and wPlanes keep the values of the entry being replaced. The offset needs no care,
    // as contiguousFileBytes recomputes it for all entries.
    e.bWidth = IcoNewEntry.bWidth;
    e.bHeight = IcoNewEntry.bHeight;
    e.bColorCount = IcoNewEntry.bColorCount;
    e.wBitCount = IcoNewEntry.wBitCount;
    e.dwBytesInRes = uint32_t(IcoNewItem.size());
    std::vector<std::span<const uint8_t>> items = spansOf(IcoRawItems);
    // Only the view is redirected to the new bytes. IcoNewItem must therefore stay unchanged until
    // the file bytes have been built.
    items[size_t(inIndex)] = IcoNewItem;
    std::vector<uint8_t> out;
    const bool ok = contiguousFileBytes(IcoRawHeader, std::move(entries), items, out) &&
                    sys::WriteFileAtomic(inFileSpec, out);
    IcoRawItems.clear();
    return ok;
}

// Inserts the one image of tempPath before entry position of targetPath; a position equal to the
// entry count appends. The temporary file is read first and the target second, because both pass
// through the same raw arrays. The target ends up in them for the insertion.
bool frmQvIconEdit::WriteMultiIconFile(int16_t position, const QString &tempPath, const QString &targetPath,
                                       int32_t width, int32_t height, int32_t colourCount, int16_t bitCount) {
    if (ReadIconFileRaw(tempPath) < 1) {
        warn(QStringLiteral("Failed to save current icon - load preparation"));
        return false;
    }
    // Copied out now, since reading the target overwrites the raw arrays.
    IcoNewItem = IcoRawItems[0];
    const IconDirEntry tempEntry = IcoRawEntries[0];
    DeleteFileIfAllowed(tempPath);
    if (ReadIconFileRaw(targetPath) == 0) {
        warn(QStringLiteral("Failed to open ") + targetPath);
        IcoNewItem.clear();
        return false;
    }
    const int32_t count = int32_t(IcoRawEntries.size());
    if (position < 0 || position > count) {
        warn(QStringLiteral("Discrepancy found in the position ref to add in ") + targetPath);
        IcoNewItem.clear();
        EmptyRawIconArrays();
        return false;
    }
    // From here each way out has to set the default pointer again, before any message is shown.
    ui::Screen::setMousePointer(ui::vbHourglass);
    IconDirEntry n;
    // The directory field is one byte, and 0 stands for 256 in this format: a width of 256 becomes
    // 0, while 64 stays 64.
    n.bWidth = uint8_t(width & 0xFF);
    n.bHeight = uint8_t(height & 0xFF);
    n.bReserved = 0;
    n.wPlanes = 1;
    n.dwBytesInRes = uint32_t(IcoNewItem.size());
    switch (colourCount) {
    case 2:
        n.bColorCount = 2;
        n.wBitCount = 1;
        break;
    case 16:
        n.bColorCount = 16;
        n.wBitCount = 4;
        break;
    case 256:
        // 256 does not fit in the one-byte field, so it is written as 0 and the bit count alone
        // tells the depth.
        n.bColorCount = 0;
        n.wBitCount = 8;
        break;
    // Also reached with -1, the class PrepareIconForMultiWindow gives an alpha icon; its depth
    // then comes from bitCount.
    default:
        n.bColorCount = 0;
        n.wBitCount = uint16_t(bitCount);
        break;
    }
    // When the save settled on another depth than asked (an alpha plane it could not take), the
    // bit count of the image written stands in the entry.
    if (tempEntry.wBitCount != 0 && tempEntry.wBitCount != n.wBitCount) {
        // If 32 bits were asked for and the temporary file says 24, the entry says 24. A temporary
        // entry with a bit count of 0 states nothing and is passed over.
        n.wBitCount = tempEntry.wBitCount;
        n.bColorCount = tempEntry.bColorCount;
    }
    // Both vectors take the insertion at the same index, or directory and data would no longer
    // pair up. With position 1 in a file of three, the old images 1 and 2 become 2 and 3.
    IcoRawEntries.insert(IcoRawEntries.begin() + position, n);
    IcoRawItems.insert(IcoRawItems.begin() + position, IcoNewItem);
    IcoRawHeader.idCount = int16_t(count + 1);
    if (!WriteIconFileRaw(targetPath)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        warn(sys::SaveFailedMessage(IsFileProtected(targetPath)
                                        ? QStringLiteral("File is read-only")
                                        : QStringLiteral("Failed to save current icon - writing"),
                                    targetPath));
        EmptyRawIconArrays();
        IcoNewItem.clear();
        return false;
    }
    EmptyRawIconArrays();
    IcoNewItem.clear();
    // WriteIconFileRaw works out new offsets in a copy and drops the items, so the directory is
    // read back from disk before the containers are matched against it.
    if (ReadIconFileRaw(targetPath) == 0) {
        ui::Screen::setMousePointer(ui::vbDefault);
        warn(QStringLiteral("Failed to open ") + targetPath);
        return false;
    }
    ReindexContainersOf(targetPath);
    EmptyRawIconArrays();
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

// After an insertion the item numbers held by other containers on the same file may be out of
// date. Each is matched again by width, height and colour depth, and the first fitting entry wins.
// IcoRawEntries must hold the directory of targetPath as it now stands.
void frmQvIconEdit::ReindexContainersOf(const QString &targetPath) {
    const std::vector<ICONDIRENTRY> dir = asIconDirEntries(IcoRawEntries);
    for (int16_t c = 0; c < kContainers; ++c) {
        if (c == CurrentContainer)
            continue;
        IconContainer &r = Containers[size_t(c)];
        if (r.FileSpec.trimmed().compare(targetPath, Qt::CaseInsensitive) != 0)
            continue;
        for (size_t i = 0; i < IcoRawEntries.size(); ++i) {
            const IconDirEntry &e = IcoRawEntries[i];
            if (e.bWidth != r.IconWidth || e.bHeight != r.IconHeight)
                continue;
            bool match;
            // Small colour counts can be settled from the directory. For the rest, 0 and 16
            // included, the image's own bitmap header is read, since a count of 0 does not tell 8,
            // 24 and 32 bits apart.
            if (e.bColorCount >= 1 && e.bColorCount <= 8) {
                match = GetEntryColorCount(dir, int32_t(i), e.bColorCount) == r.ColorCount;
            } else {
                const QStringList f = ReadEntryBitmapInfo(targetPath, int32_t(i)).split(QLatin1Char('/'));
                // The fourth part is the bit count: "32/32/16/4" gives 4. The failure answer
                // "0/0/0/0" gives 0.
                const int32_t bc = f.value(3).toInt();
                // A 32-bit image fits only a container with alpha, and other depths only one
                // without, so an alpha icon is not tied to a plain image of the same size.
                match = bc == r.BPP && ((bc == 32 && r.HasAlpha) || (bc != 32 && !r.HasAlpha));
            }
            if (match) {
                r.MultiItem = true;
                r.MultiItemIndex = int16_t(i);
                break;
            }
        }
    }
}

// Answers "width/height/colours/bits" from the bitmap header of one image, or four zeros on any
// failure. It opens the file itself and leaves the raw arrays alone, so it can be called while
// they are in use. Cursor files are refused by the type test.
QString frmQvIconEdit::ReadEntryBitmapInfo(const QString &inFileSpec, int32_t inIndex) {
    const QString none = QStringLiteral("0/0/0/0");
    const auto bytes = sys::ReadFileBytes(inFileSpec, int64_t(MultiIconFile::kMaxTotalItemBytes));
    if (!bytes)
        return none;
    io::ByteReader r(*bytes);
    r.u16le();
    const uint16_t type = r.u16le();
    const int16_t count = r.i16le();
    if (r.failed() || count <= 0 || type != 1 || inIndex < 0 || inIndex + 1 > count)
        return none;
    // The first entry is checked whatever index was asked for, and a bad one rejects the whole
    // file.
    const uint8_t w0 = r.u8(), h0 = r.u8();
    // Passes over colour count, reserved byte, planes and bit count (1 + 1 + 2 + 2 bytes) to reach
    // the size field.
    r.skip(6);
    const int32_t size0 = r.i32le(), offset0 = r.i32le();
    if (r.failed() || w0 == 0 || h0 == 0 || size0 <= 0 || offset0 <= 0)
        return none;
    // The image offset sits 12 bytes into an entry: for index 2 the position is 6 + 32 + 12 = 50.
    if (!r.seek(6 + 16 * size_t(inIndex) + 12))
        return none;
    const uint32_t offset = r.u32le();
    // 40 bytes is the length of a BITMAPINFOHEADER, the structure whose fields are read next.
    if (r.failed() || !r.seek(offset) || !r.has(40))
        return none;
    r.u32le();
    const int32_t bw = r.i32le(), bh = r.i32le();
    r.u16le();
    const int32_t bc = r.u16le();
    if (r.failed())
        return none;
    // The height in an icon's bitmap header counts the colour rows and the mask rows together, so
    // a stored 64 means an icon 32 high.
    const int32_t h = int32_t(std::nearbyint(double(bh) / 2.0));
    return QStringLiteral("%1/%2/%3/%4").arg(bw).arg(h).arg(BPPToColorCount(bc)).arg(bc);
}

// ---- replacing and inserting through the multi-image window ---------------------------------------------

bool frmQvIconEdit::PrepareIconForMultiWindow(int16_t inMode, int16_t &outBitCount, int32_t &outColorClass) {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    // An alpha icon without a colour count takes its depth from the header and gets class -1. For
    // other icons the colours in the image are counted and turned into a depth, 16 colours giving
    // 4 bits.
    if (r.ColorCount == -1 && r.HasAlpha) {
        outBitCount = r.HeaderBPP;
        outColorClass = -1;
    } else {
        outColorClass = ICO.GetColorBitCount_Image(picImage);
        outBitCount = ColorCountToBPP(outColorClass);
    }
    if (outBitCount == 32 && !CopyWorkingAlphaToGlobal()) {
        gAlphaPlane.redim(0, 0, 0, 0);
        warn(QStringLiteral("Failed to copy alpha values for current icon.\r\n"));
        EmptyRawIconArrays();
        return false;
    }
    if (outBitCount == 32) {
        // The scratch box is sized and cleared before drawing, so nothing of an earlier, perhaps
        // larger, preview remains in it.
        SizePictureBoxClient(picTemp, picImage.ScaleWidth(), picImage.ScaleHeight());
        picTemp.Cls();
        PictureBoxIconPicture out(picTemp);
        DrawAlphaPreviewOnColor(picMask, picImage, out, 0xC0C0C0);
        picTemp.setPicture(picTemp.Image());
        gIconMultiPreview = picTemp.Picture();
    } else {
        // A box that was only drawn on may have no picture set; its image is used then.
        gIconMultiPreview = PicIcon.Picture() ? PicIcon.Picture() : PicIcon.Image();
    }
    gIconMultiPreviewWidth = int32_t(PicIcon.ScaleWidth());
    gIconMultiPreviewHeight = int32_t(PicIcon.ScaleHeight());
    // The window gets its input through these globals, so they must all be set before ShowModal.
    gImageWidth = gIconMultiPreviewWidth;
    gImageHeight = gIconMultiPreviewHeight;
    gIconBPP = outBitCount;
    gIconDialogMode = inMode;
    // Cleared beforehand so that an empty string after the window closes means no choice was made.
    gDialogString.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti"));
    gIconMultiPreview.reset();
    ui::DoEvents();
    SetFocus();
    // gAlphaPlane is shared, so it is filled again from this container's working alpha once the
    // window has closed.
    if (outBitCount == 32)
        CopyWorkingAlphaToGlobal();
    // True says only that the window was shown. Callers must still test gDialogString for a
    // choice.
    return true;
}

// The chosen image is replaced in steps that share the raw arrays: read the target, ask for the
// index, save the icon as a one-image temporary file, take its item and entry, read the target
// again and write it with that one image exchanged.
void frmQvIconEdit::doMnuFileSaveMultiIconReplace() {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    const QString path = r.FileSpec.trimmed();
    r.FileSpec = path;
    if (!FileExists(path)) {
        warn(path + QStringLiteral("\r\nfile can no longer be found!"));
        return;
    }
    if (ReadIconFileRaw(path) == 0) {
        EmptyRawIconArrays();
        warn(QStringLiteral("Failed to open ") + path);
        return;
    }
    gFileToOpen = path;
    int16_t bits = 0;
    int32_t colours = 0;
    if (!PrepareIconForMultiWindow(2, bits, colours))
        return;
    if (gDialogString.isEmpty()) {
        EmptyRawIconArrays();
        return;
    }
    const int32_t index = gDialogString.trimmed().toInt();
    const QString temp = ProgramTempFolder() + QStringLiteral("iemultitemp.ico");
    bool as32 = false;
    // Alpha goes to the encoder only while the container's plane is still in force. If
    // SetAlphaBytes declines it, as32 stays false and the icon is saved without it.
    if (r.HasAlpha && !r.AlphaReplaced)
        as32 = ICO.SetAlphaBytes(WorkingAlpha[size_t(CurrentContainer)]);
    PictureBoxIconPicture mask(picMask);
    if (!ICO.SaveIcon(picImage, mask, temp, as32)) {
        warn(QStringLiteral("Failed to save current icon to temp file."));
        EmptyRawIconArrays();
        return;
    }
    if (ReadIconFileRaw(temp) == 0) {
        warn(QStringLiteral("Failed to save current icon - at loading preparation stage"));
        IcoNewItem.clear();
        DeleteFileIfAllowed(temp);
        return;
    }
    // Item and entry are taken as a pair from the temporary file before the next read replaces the
    // arrays.
    IcoNewItem = IcoRawItems[0];
    IcoNewEntry = IcoRawEntries[0];
    // The arrays hold the temporary file at this point, so the target has to be loaded again
    // before it can be rewritten.
    if (ReadIconFileRaw(path) == 0) {
        warn(QStringLiteral("Failed to save current icon - at re-opening original file stage"));
        EmptyRawIconArrays();
        IcoNewItem.clear();
        DeleteFileIfAllowed(temp);
        return;
    }
    // Checked against the fresh directory, as the file may have changed while the window was open.
    // With three entries, 0 to 2 are valid.
    if (index < 0 || index > int32_t(IcoRawEntries.size()) - 1) {
        ui::MsgBox(QStringLiteral("Replacing index is greater than icon entries in file. ") +
                       QStringLiteral("Cannot proceed to save.\r\n"),
                   ui::vbOKOnly, kTitle);
        EmptyRawIconArrays();
        IcoNewItem.clear();
        DeleteFileIfAllowed(temp);
        return;
    }
    if (WriteReplacedIconFile(path, int16_t(index))) {
        AddToIconFileHistory(path);
        EmptyRawIconArrays();
        IcoNewItem.clear();
    } else {
        warn(sys::SaveFailedMessage(QStringLiteral("Failed to save current icon to designated file."), path));
        EmptyRawIconArrays();
    }
    DeleteFileIfAllowed(temp);
}

// Adds the current icon to a file the user picks, or to a copy of it. The file is read once up
// front so that an unreadable choice ends before the window opens; WriteMultiIconFile later reads
// it anew.
void frmQvIconEdit::doMnuFileSaveMultiIconAddTo() {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    r.FileSpec = r.FileSpec.trimmed();
    QString proposed;
    if (gFileToOpen.size() > 5 && gFileToOpen.right(4).toUpper() == QLatin1String(".ICO"))
        proposed = ParseFilePath(gFileToOpen, 4);
    // Without a dialog object the name is empty, which ends the action just as a cancelled dialog
    // does.
    const QString chosen =
        gDialog ? gDialog->ShowOpen(int32_t(hWnd()), proposed, QStringLiteral("Icon files (*.ico)|*.ico|"),
                                    false, true, false, false, 1, QString(), QString(), QString(),
                                    QStringLiteral("Select ico file to add to"))
                : QString();
    if (chosen.isEmpty())
        return;
    if (ReadIconFileRaw(chosen) == 0) {
        EmptyRawIconArrays();
        warn(QStringLiteral("Failed to open ") + chosen);
        return;
    }
    gFileToOpen = chosen;
    int16_t bits = 0;
    int32_t colours = 0;
    if (!PrepareIconForMultiWindow(1, bits, colours))
        return;
    if (gDialogString.isEmpty()) {
        EmptyRawIconArrays();
        return;
    }
    // The answer is "option/position": "1/3" inserts at 3 in the chosen file, "2/0" asks for a new
    // name and inserts at 0 in that copy. A missing part counts as 0.
    const QStringList answer = gDialogString.split(QLatin1Char('/'));
    const int32_t option = answer.value(0).trimmed().toInt();
    const int32_t position = answer.value(1).trimmed().toInt();
    if (option == 2) {
        QString folder = ParseFilePath(gFileToOpen, 3);
        // The length test keeps a lone "/" whole, which would otherwise become an empty folder.
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
        QString proposedName = gFileToOpen;
        const QString newName = gDialog ? gDialog->ShowSave(int32_t(hWnd()), proposedName,
                                                            QStringLiteral("Icon files (*.ico)|*.ico|"),
                                                            QStringLiteral("ico"), true, QString(), 1, folder)
                                        : QString();
        if (newName.isEmpty()) {
            EmptyRawIconArrays();
            return;
        }
        // Giving the original's own name skips the copy, and the icon goes into the original
        // itself.
        if (newName != gFileToOpen) {
            // A copy that failed would have the icon inserted into nothing: stop here instead.
            if (!CopyFileBinary(gFileToOpen, newName) || !FileExists(newName)) {
                warn(QStringLiteral("Failed to copy ") + gFileToOpen + QStringLiteral("\r\nto ") + newName);
                EmptyRawIconArrays();
                return;
            }
            ui::DoEvents();
        }
        // From here the insertion, the messages and the history all refer to the copy, and the
        // chosen original keeps its bytes.
        gFileToOpen = newName;
    }
    const QString temp = ProgramTempFolder() + QStringLiteral("iemultitemp.ico");
    bool as32 = false;
    if (r.HasAlpha && !r.AlphaReplaced)
        as32 = ICO.SetAlphaBytes(WorkingAlpha[size_t(CurrentContainer)]);
    PictureBoxIconPicture mask(picMask);
    if (!ICO.SaveIcon(picImage, mask, temp, as32)) {
        warn(QStringLiteral("Failed to save current icon to temp file."));
        EmptyRawIconArrays();
        DeleteFileIfAllowed(temp);
        return;
    }
    if (WriteMultiIconFile(int16_t(position), temp, gFileToOpen, int32_t(PicIcon.ScaleWidth()),
                           int32_t(PicIcon.ScaleHeight()), colours, bits)) {
        // Done only after a successful write, so after a failure the container still counts as
        // changed.
        LastIconFile = gFileToOpen;
        r.Changed = false;
        ChoosePaletteForIcon();
        AddToIconFileHistory(gFileToOpen);
    } else {
        warn(sys::SaveFailedMessage(QStringLiteral("Failed to save current icon to designated file."),
                                    gFileToOpen));
    }
    EmptyRawIconArrays();
    // WriteMultiIconFile deletes the temporary file once it has read it. This call covers the case
    // where that read failed.
    DeleteFileIfAllowed(temp);
    UpdateToolbarState();
}

// ---- adding a cursor to a cursor file --------------------------------------------------------------------

void frmQvIconEdit::cmdAddToCurFile_Click() {
    IconContainer &r = Containers[size_t(CurrentContainer)];
    r.FileSpec = r.FileSpec.trimmed();
    const QString target =
        gDialog ? gDialog->ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("Cursor files (*.cur)|*.cur"),
                                    false, true, false, false, 1, QString(), QString(), QString(),
                                    QStringLiteral("Select cur file to add to"))
                : QString();
    if (target.isEmpty())
        return;
    if (target == r.FileSpec) {
        ui::MsgBox(QStringLiteral("Cannot add to original file itself from current panel."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    const QString temp = ProgramTempFolder() + QStringLiteral("tmpAddCurToFile.cur");
    // Text that is not a number gives 0, so an empty hotspot box means the left or top edge.
    const int16_t x = int16_t(cboCursorHotSpot(0).Text().toInt());
    const int16_t y = int16_t(cboCursorHotSpot(1).Text().toInt());
    int32_t colours = ICO.GetColorBitCount_Image(picImage);
    bool as32 = false;
    if (r.HasAlpha && !r.AlphaReplaced) {
        // Class -1 makes AppendCursorToFile write a colour count of 0 in the directory entry.
        colours = -1;
        as32 = ICO.SetAlphaBytes(WorkingAlpha[size_t(CurrentContainer)]);
    }
    // The temporary cursor is written before the target is examined, so each refusal below has to
    // delete it.
    if (!ICO.SaveCursor(picImage, picMask, temp, x, y, as32)) {
        warn(QStringLiteral("Failed to save to temp file"));
        return;
    }
    ICONDIR header{};
    std::vector<ICONDIRENTRY> entries;
    const QString summary = GetIconFileSummary(target, header, entries, false, false);
    if (summary.section(QLatin1Char('/'), 0, 0) == QLatin1String("0")) {
        DeleteFileIfAllowed(temp);
        ui::MsgBox(QStringLiteral("Destination file does not contain any valid icon.  Cannot proceed."),
                   ui::vbInformation, kTitle);
        return;
    }
    // An icon file under a cursor's name would take a cursor entry whose hotspot lands in its
    // planes and bit-count fields: only a cursor file takes one.
    if (header.idType != 2) {
        DeleteFileIfAllowed(temp);
        ui::MsgBox(target + QStringLiteral("\r\nis not a cursor file.  Cannot proceed."), ui::vbInformation,
                   kTitle);
        return;
    }
    // A file with five entries can take a sixth; one with six is refused.
    if (header.idCount >= 6) {
        DeleteFileIfAllowed(temp);
        ui::MsgBox(QStringLiteral("There are already ") + QString::number(header.idCount) +
                       QStringLiteral(" entries in file.  Not allowable."),
                   ui::vbOKOnly, kTitle);
        return;
    }
    const bool ok = AppendCursorToFile(temp, target, int32_t(picImage.ScaleWidth()),
                                       int32_t(picImage.ScaleHeight()), colours, x, y);
    ui::MsgBox(ok ? QStringLiteral("Save to ") + target
                  : sys::SaveFailedMessage(QStringLiteral("Failed to save to ") + target, target),
               ui::vbOKOnly, kTitle);
    if (ok) {
        r.Changed = false;
        UpdateToolbarState();
    }
}

// The new cursor goes to the end, so the existing images keep their numbers and no container has
// to be matched again. As with icons, the temporary file is read first and its item set aside
// before the target fills the raw arrays.
bool frmQvIconEdit::AppendCursorToFile(const QString &inTempFile, const QString &inTarget, int32_t inWidth,
                                       int32_t inHeight, int32_t inColorClass, int16_t inX, int16_t inY) {
    if (ReadIconFileRaw(inTempFile) < 1) {
        warn(QStringLiteral("Failed to save current cursor - load preparation"));
        return false;
    }
    IcoNewItem = IcoRawItems[0];
    DeleteFileIfAllowed(inTempFile);
    if (ReadIconFileRaw(inTarget) == 0) {
        warn(QStringLiteral("Failed to open ") + inTarget);
        IcoNewItem.clear();
        return false;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    IconDirEntry n;
    n.bWidth = uint8_t(inWidth & 0xFF);
    n.bHeight = uint8_t(inHeight & 0xFF);
    // Only 2 and 16 are stated in the entry. 256 does not fit in the byte and -1 has no count, so
    // both become 0.
    n.bColorCount = inColorClass == 2 ? 2 : inColorClass == 16 ? 16 : 0;
    n.bReserved = 0;
    // A cursor entry keeps its hotspot where an icon entry has planes and bit count: hotspot 5, 7
    // gives wPlanes 5 and wBitCount 7.
    n.wPlanes = uint16_t(inX);
    n.wBitCount = uint16_t(inY);
    n.dwBytesInRes = uint32_t(IcoNewItem.size());
    IcoRawEntries.push_back(n);
    IcoRawItems.push_back(IcoNewItem);
    // Keeps the stored header in step with the entries, although the writer takes its count from
    // the entries themselves.
    IcoRawHeader.idCount = int16_t(IcoRawEntries.size());
    const bool ok = WriteIconFileRaw(inTarget);
    // Restored before the failure message, so the message box does not appear under an hourglass.
    ui::Screen::setMousePointer(ui::vbDefault);
    if (!ok)
        warn(sys::SaveFailedMessage(IsFileProtected(inTarget)
                                        ? QStringLiteral("File is read-only")
                                        : QStringLiteral("Failed to save current icon - writing"),
                                    inTarget));
    EmptyRawIconArrays();
    IcoNewItem.clear();
    return ok;
}

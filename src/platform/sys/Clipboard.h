#pragma once
// The clipboard: one process-wide clipboard that a window opens, empties, fills and closes, as the
// program's windows expect of it. Pictures are held in a neutral form (ClipImage) that knows
// nothing of the raster layer; platform/gdi turns bitmaps into it and back.
//
// When a QGuiApplication exists, pictures placed here are also handed to the desktop's clipboard
// (QClipboard, as opaque RGB images), and pictures another program placed on the desktop's
// clipboard are read from it (Qt's image type, or an encoded PNG, BMP, JPEG, GIF or TIFF picture). Without
// one (headless tools, tests) an in-process store serves alone.
//
// Opening is per owner: an owner id (a window id, or 0 for "this task") holds the clipboard open
// until it closes it; while it is open, no other owner can open it. Everything runs on one thread.
#include <QString>

#include <cstdint>
#include <vector>

namespace sys {

// Standard clipboard formats.
enum : uint32_t {
    CF_TEXT = 1,
    CF_BITMAP = 2,
    CF_METAFILEPICT = 3,
    CF_DIB = 8,
    CF_PALETTE = 9,
    CF_ENHMETAFILE = 14,
};

// A picture on the clipboard: rows top-down, 4 bytes a pixel (blue, green, red, fourth byte),
// no padding; bgra.size() == 4 * width * height.
struct ClipImage {
    int width = 0, height = 0;
    std::vector<uint8_t> bgra;
};

// Opens the clipboard for owner; false when another owner holds it open (the same owner may open
// it again).
bool OpenClipboard(uint64_t owner);
// Closes it; false when it was not open (or is held open by another window, see below).
bool CloseClipboard();
// Frees everything on the clipboard; only while this process has it open.
bool EmptyClipboard();
// The owner that holds the clipboard open, 0 when it is closed or was opened without a window.
uint64_t GetOpenClipboardWindow();
// True while this process has the clipboard open (with or without a window).
bool IsClipboardOpen();
// True when the clipboard offers data in the format. A picture is offered as CF_BITMAP and CF_DIB;
// nothing here produces metafiles or palettes, so those formats are offered only if a later
// extension places them.
bool IsClipboardFormatAvailable(uint32_t format);

// Places a picture (replacing any picture there); only while the clipboard is open. False, and
// nothing changed, for an image whose size and bytes do not agree.
bool SetClipboardImage(const ClipImage &image);
// Reads the clipboard's picture; only while the clipboard is open. False when it holds none.
bool GetClipboardImage(ClipImage &out);
// Places text beside the picture (replacing any text there); both stay until the clipboard is
// emptied. Only while the clipboard is open.
bool SetClipboardText(const QString &text);
// Reads the clipboard's text; only while the clipboard is open. False when it holds none.
bool GetClipboardText(QString &out);

// Counts changes of the clipboard's contents (every empty and every placement, also those made
// by other programs on the desktop's clipboard as far as they can be seen).
uint64_t GetClipboardSequenceNumber();

// Called whenever the clipboard's contents are freed or replaced, so that layers above can release
// objects they made from them. The listeners are never removed.
using ClipboardListener = void (*)();
void AddClipboardChangeListener(ClipboardListener listener);

// Test hook: makes it look as if another window (otherOwner, non-zero) held the clipboard open;
// 0 lets go of it again. While held, OpenClipboard fails and GetOpenClipboardWindow answers
// otherOwner.
void SimulateClipboardHeldByOtherWindow(uint64_t otherOwner);

} // namespace sys

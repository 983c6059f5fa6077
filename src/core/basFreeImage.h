#pragma once
// The FreeImage adapter: opens the image files the program's own codecs do not read (JPEG 2000,
// PSD, PICT, JNG, PBM/PGM/PPM, HDR, EXR and the rest FreeImage knows) and delivers each as a 32-bit
// bitmap. The library is opened at run time (dlopen) from the program's folder first, then the
// system's; every call goes through that handle, and without it the program runs with fewer
// formats. Nothing here shows a message.
#include "platform/gdi/PixelLimit.h"

#include <QString>

#include <cstdint>

class clsDIB;

// Loads the file into inDIB (recreated: 32 bits, bottom-up, image size). inAlpha: composite a
// 32-bit image over inBgdColor by its alpha (False keeps the alpha bytes). The outputs are written
// only on success: the size and the depth of the file as loaded. The size the header announces
// (FreeImagePictureSize) is held to the caller's limit before the pixels are read: beyond it the
// load is false, with *outOverLimit true where the caller asks.
bool FreeImageLoadToDIB(const QString &inFileSpec, clsDIB &inDIB, bool inAlpha, int32_t &outWidth,
                        int32_t &outHeight, int32_t &outBPP, const gdi::PixelLimit &inLimit,
                        int32_t inBgdColor = 0xFFFFFF, bool *outOverLimit = nullptr);
// The picture size the file's header announces, read without its pixels where the format allows;
// false when the library is absent or cannot read the file.
bool FreeImagePictureSize(const QString &inFileSpec, int64_t &outWidth, int64_t &outHeight);
// True when the library can read the format code.
bool FreeImageCanRead(int32_t inFormat);

// The start-up's presence test: gFreeImagePath (the library file found: the program folder's
// "libfreeimage.so.3", else the system's), gFreeImageAvailable (found, and the system version code
// gWinVersion is 5 or more) and gFreeImageVersion (the library's own version text; empty when
// absent). No message.
void TestFreeImagePresence();
// Keeping the library loaded while the main window lives: gFreeImageModule holds the handle.
bool FreeImagePreload();
void FreeImageFreeModule();

// For tests: makes the library absent for the presence test and for every call (and back).
void SetFreeImageForcedAbsent(bool inAbsent);

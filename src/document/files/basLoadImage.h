#pragma once
// The shared image loader of the document window: reads an image file of any format the program
// reads into a caller's bitmap at 32 bits per pixel, transparent parts laid over white. Silent:
// true or false, no message. The route is the one of the format the file's first bytes name, or of
// its extension where they name none; every route applies the size limits before it allocates the
// image. Alpha (PNG, TGA, BMP, icons) is laid over white as the document lays it.
#include "codecs/basImageSize.h"

#include <QString>

#include <cstdint>

class clsDIB;

// The tone-mapping operator of high-dynamic-range files (0: Drago), set by the loader.
extern int32_t gToneMapOperator;

// inAllowedExt: the document's allowed-extension list ("*.bmp;*.png;..."). inDIB is written only on
// success. A 32-bit BMP with alpha leaves its alpha in gAlphaPlane; other routes leave one element
// there (icons: what the icon loader left).
bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB, const QString &inAllowedExt);

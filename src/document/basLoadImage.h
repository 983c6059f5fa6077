#pragma once
// The shared image loader of the document window: reads an image file of any format the program
// reads into a caller's bitmap at 32 bits per pixel, transparent parts laid over white. Silent:
// true or false, no message. The route is chosen by the file's extension; every route applies the
// size limits before it allocates the image.
#include <QString>

#include <cstdint>

class clsDIB;

// The tone-mapping operator of high-dynamic-range files (0: Drago), set by the loader.
extern int32_t gToneMapOperator;

// Sides 1 to 32760 pixels and at most 25,000,000 pixels.
bool PassesImageSizeTest(int64_t inW, int64_t inH);

// inAllowedExt: the document's allowed-extension list ("*.bmp;*.png;..."). inDIB is written only on
// success. A 32-bit BMP with alpha leaves its alpha in gAlphaPlane; other routes leave one element
// there (icons: what the icon loader left).
bool LoadImageFromFileToDIB(const QString &inFileSpec, clsDIB &inDIB, const QString &inAllowedExt);

// The sizes the routes read from a file's header before decoding; false when the header cannot be
// read. Exposed for tests.
bool PeekImageSize(const QString &inFileSpec, const QString &inExt, int64_t &outW, int64_t &outH);

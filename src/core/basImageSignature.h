#pragma once
// The picture format a file's first bytes name, whatever its extension says: the openers fall back
// on it when the decoder of a file's extension refuses the file (a JPEG photo saved as .png, a GIF
// renamed .bmp).
#include "platform/gdiplus/PictureFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

enum class ImageSignature { None, PNG, JPEG, GIF, BMP, TIFF };

// The bytes the probe looks at (a bitmap's header size ends at byte 18).
inline constexpr size_t kImageSignatureBytes = gdiplus::kPictureFormatBytes;

// The format the bytes begin with: the PNG signature, a JPEG start of image followed by a marker,
// "GIF87a" or "GIF89a", "BM" with a known bitmap header size, or a TIFF byte-order mark with 42.
ImageSignature ImageSignatureOf(std::span<const uint8_t> inHead);
// The same for the first bytes of a file; None when it cannot be read.
ImageSignature ImageSignatureOfFile(const QString &inFileSpec);

// The upper-case extension with its dot that the openers dispatch a format by (".PNG", ".JPG",
// ".GIF", ".BMP", ".TIF"); empty for None.
QString SignatureExtension(ImageSignature inKind);
// Whether an upper-case extension with its dot (".JPEG", ".TIFF", ".APNG" ...) is one of the
// format's own; false for None.
bool ExtensionOfSignature(const QString &inExt, ImageSignature inKind);

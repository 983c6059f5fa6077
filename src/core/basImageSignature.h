#pragma once
// The picture format a file's first bytes name, whatever its extension says, and the reader a file
// goes to by it: a JPEG photo saved as .png, a PNG downloaded as .jpg or a GIF renamed .bmp is read
// by the reader of its bytes on every road. The name decides only where the bytes name none of
// these formats (TGA, PCX, metafiles, animated cursors, the optional library's formats).
#include "platform/gdiplus/PictureFile.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <span>

// The formats a file's first bytes can name: the platform picture loader's own.
using ImageSignature = gdiplus::PictureFormat;

// The format the bytes begin with (gdiplus::PictureFormatOf): PNG, JPEG, GIF, BMP, TIFF, an icon or
// a cursor directory.
inline ImageSignature ImageSignatureOf(std::span<const uint8_t> inHead) {
    return gdiplus::PictureFormatOf(inHead);
}
// The same for the first bytes of a file (gdiplus::PictureFormatOfFile: past any number of fill
// bytes, in bounded memory); None when it cannot be read.
ImageSignature ImageSignatureOfFile(const QString &inFileSpec);

// The upper-case extension with its dot that the openers dispatch a format by (".PNG", ".JPG",
// ".GIF", ".BMP", ".TIF", ".ICO", ".CUR"); empty for None.
QString SignatureExtension(ImageSignature inKind);
// Whether an extension with its dot (".JPEG", ".TIFF", ".APNG" ...) is one of the format's own, in
// any case; an icon's and a cursor's names are both theirs (whether the file is read as an icon or
// as a cursor is then the name's). False for None.
bool ExtensionOfSignature(const QString &inExt, ImageSignature inKind);

// The upper-case extension with its dot whose reader is to read a file named with inExt (any
// case) whose first bytes are inHead (all of them are looked at, as a JPEG's fill bytes may run on):
// the extension of the format the bytes name (SignatureExtension) when inExt is none of that
// format's own, else inExt upper-cased.
QString ReadingExtension(std::span<const uint8_t> inHead, const QString &inExt);
// The same for a file, by its own extension (ParseFilePath's) unless inExt is given; a file that
// cannot be read keeps its name's extension.
QString ReadingExtension(const QString &inFileSpec, const QString &inExt = QString());
// The file's reading extension when the list inAllowed (".BMP/.GIF/...", any case) holds it, else
// inExt as given: a window reads a file by its bytes only through the formats it takes.
QString ReadingExtensionWithin(const QString &inFileSpec, const QString &inExt, const QString &inAllowed);

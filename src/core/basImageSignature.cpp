// The picture format named by a file's first bytes, and the extensions that go with it.
#include "core/basImageSignature.h"

#include "core/basQvMainPro.h"

ImageSignature ImageSignatureOfFile(const QString &inFileSpec) {
    return gdiplus::PictureFormatOfFile(inFileSpec);
}

namespace {

// Both ReadingExtension overloads end here. PNG bytes under ".jpg" give ".PNG", as ".JPG" is not
// one of that format's names; under ".Apng" the name's own ".APNG" stays.
QString ReadingExtensionOf(ImageSignature inKind, const QString &inExt) {
    const QString own = inExt.toUpper();
    return inKind == ImageSignature::None || ExtensionOfSignature(own, inKind) ? own
                                                                               : SignatureExtension(inKind);
}

} // namespace

QString ReadingExtension(std::span<const uint8_t> inHead, const QString &inExt) {
    return ReadingExtensionOf(ImageSignatureOf(inHead), inExt);
}

QString ReadingExtension(const QString &inFileSpec, const QString &inExt) {
    // Only a null inExt asks for the path's extension; an empty one that is not null stands for a
    // name without any. ParseFilePath gives none for a relative path.
    return ReadingExtensionOf(ImageSignatureOfFile(inFileSpec),
                              inExt.isNull() ? ParseFilePath(inFileSpec, 6) : inExt);
}

QString ReadingExtensionWithin(const QString &inFileSpec, const QString &inExt, const QString &inAllowed) {
    const QString reading = ReadingExtension(inFileSpec, inExt);
    // A substring test against upper-cased text, so the list's separator does not matter and
    // ".TIF" is also found in a list that has only ".TIFF".
    return inAllowed.toUpper().contains(reading) ? reading : inExt;
}

// ReadingExtensionOf hands this out in place of a wrong name, so each result has to be one that
// ExtensionOfSignature accepts for the same format.
QString SignatureExtension(ImageSignature inKind) {
    switch (inKind) {
    case ImageSignature::PNG:
        return QStringLiteral(".PNG");
    case ImageSignature::JPEG:
        return QStringLiteral(".JPG");
    case ImageSignature::GIF:
        return QStringLiteral(".GIF");
    case ImageSignature::BMP:
        return QStringLiteral(".BMP");
    case ImageSignature::TIFF:
        return QStringLiteral(".TIF");
    case ImageSignature::ICO:
        return QStringLiteral(".ICO");
    case ImageSignature::CUR:
        return QStringLiteral(".CUR");
    case ImageSignature::None:
        break;
    }
    return {};
}

bool ExtensionOfSignature(const QString &inExt, ImageSignature inKind) {
    const QString e = inExt.toUpper();
    switch (inKind) {
    case ImageSignature::PNG:
        return e == QLatin1String(".PNG") || e == QLatin1String(".APNG");
    case ImageSignature::JPEG:
        return e == QLatin1String(".JPG") || e == QLatin1String(".JPEG") || e == QLatin1String(".JPE");
    case ImageSignature::GIF:
        return e == QLatin1String(".GIF");
    case ImageSignature::BMP:
        return e == QLatin1String(".BMP");
    case ImageSignature::TIFF:
        return e == QLatin1String(".TIF") || e == QLatin1String(".TIFF");
    // Sharing one case lets the name decide between the two: cursor bytes named ".ico" keep
    // ".ICO", while the same bytes named ".bmp" become ".CUR".
    case ImageSignature::ICO:
    case ImageSignature::CUR:
        return e == QLatin1String(".ICO") || e == QLatin1String(".CUR");
    case ImageSignature::None:
        break;
    }
    return false;
}

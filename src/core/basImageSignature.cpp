// The picture format named by a file's first bytes (the platform's picture loader reads the same).
#include "core/basImageSignature.h"

#include <QFile>

#include <array>

ImageSignature ImageSignatureOf(std::span<const uint8_t> inHead) {
    switch (gdiplus::PictureFormatOf(inHead)) {
    case gdiplus::PictureFormat::PNG:
        return ImageSignature::PNG;
    case gdiplus::PictureFormat::JPEG:
        return ImageSignature::JPEG;
    case gdiplus::PictureFormat::GIF:
        return ImageSignature::GIF;
    case gdiplus::PictureFormat::BMP:
        return ImageSignature::BMP;
    case gdiplus::PictureFormat::TIFF:
        return ImageSignature::TIFF;
    case gdiplus::PictureFormat::None:
        break;
    }
    return ImageSignature::None;
}

ImageSignature ImageSignatureOfFile(const QString &inFileSpec) {
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly))
        return ImageSignature::None;
    std::array<uint8_t, kImageSignatureBytes> head{};
    const qint64 got = f.read(reinterpret_cast<char *>(head.data()), qint64(head.size()));
    return got > 0 ? ImageSignatureOf(std::span<const uint8_t>(head.data(), size_t(got)))
                   : ImageSignature::None;
}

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
    case ImageSignature::None:
        break;
    }
    return false;
}

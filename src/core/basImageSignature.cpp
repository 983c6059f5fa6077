// The picture format named by a file's first bytes.
#include "core/basImageSignature.h"

#include <QFile>

#include <array>
#include <cstring>

namespace {

bool Starts(std::span<const uint8_t> b, const char *sig, size_t n) {
    return b.size() >= n && std::memcmp(b.data(), sig, n) == 0;
}

} // namespace

ImageSignature ImageSignatureOf(std::span<const uint8_t> inHead) {
    const auto b = inHead;
    if (Starts(b, "\x89PNG\r\n\x1A\n", 8))
        return ImageSignature::PNG;
    if (b.size() >= 4 && b[0] == 0xFF && b[1] == 0xD8 && b[2] == 0xFF && b[3] != 0xFF && b[3] != 0)
        return ImageSignature::JPEG;
    if (Starts(b, "GIF87a", 6) || Starts(b, "GIF89a", 6))
        return ImageSignature::GIF;
    if (Starts(b, "II*\0", 4) || Starts(b, "MM\0*", 4))
        return ImageSignature::TIFF;
    if (Starts(b, "BM", 2) && b.size() >= 18) {
        // Two letters alone name too many files: the header that follows must be one of the
        // bitmap headers (core, info, the two Adobe ones, OS/2 2, v4, v5).
        const uint32_t header =
            uint32_t(b[14]) | uint32_t(b[15]) << 8 | uint32_t(b[16]) << 16 | uint32_t(b[17]) << 24;
        for (uint32_t known : {12u, 16u, 40u, 52u, 56u, 64u, 108u, 124u})
            if (header == known)
                return ImageSignature::BMP;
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

#pragma once
// The reference fixtures of testdata/reference (palette PNGs with partial alpha, grey and 32-bit
// TGAs, each TGA with a PNG of the same samples beside it, all written by make_fixtures.py with
// zlib and struct) and ImageMagick as the outside decoder that composes them over white. A picture
// of ours is compared with that composite under the program's alpha rule: the alpha in whole
// percent steps, and an alpha of 25 or less showing the background.
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

namespace reftest {

inline QString Fixture(const QString &name) {
    return QStringLiteral(QUILLORA_SOURCE_DIR "/src/codecs/testdata/reference/") + name;
}

inline bool HaveMagick() {
    return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty();
}

// ImageMagick's output for the file and the operations, as bytes of `channels` a pixel.
inline std::vector<uint8_t> Magick(const QString &file, const QStringList &ops, const char *layout) {
    QProcess p;
    p.start(QStringLiteral("convert"), QStringList{file} + ops +
                                           QStringList{QStringLiteral("-depth"), QStringLiteral("8"),
                                                       QString::fromLatin1(layout) + QStringLiteral(":-")});
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return {};
    const QByteArray b = p.readAllStandardOutput();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// The colour of pixel (x, y) of our picture, 0x00RRGGBB.
using PixelOf = std::function<uint32_t(int32_t, int32_t)>;

// Compares our w x h picture with the reference file composed over white by ImageMagick: where
// the file's alpha is 25 or less ours must be white; elsewhere each channel within 3 of the
// composite (whole percent steps of alpha against exact fractions, and the two roundings). Empty
// when they agree, else the first disagreement and the count.
inline std::string OverWhiteMismatch(const PixelOf &ours, int32_t w, int32_t h, const QString &reference) {
    const auto flat =
        Magick(reference,
               {QStringLiteral("-background"), QStringLiteral("white"), QStringLiteral("-flatten")}, "rgb");
    const auto rgba = Magick(reference, {}, "rgba");
    const size_t n = size_t(w) * size_t(h);
    if (flat.size() != n * 3 || rgba.size() != n * 4)
        return "ImageMagick did not read " + reference.toStdString() + " at " + std::to_string(w) + " x " +
               std::to_string(h);
    std::string first;
    int bad = 0;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const size_t i = size_t(y) * size_t(w) + size_t(x);
            const uint32_t got = ours(x, y);
            const int alpha = rgba[i * 4 + 3];
            bool ok = true;
            for (int c = 0; c < 3; ++c) {
                const int mine = int((got >> (16 - 8 * c)) & 0xFF);
                ok = ok && (alpha <= 25 ? mine == 255 : std::abs(mine - int(flat[i * 3 + size_t(c)])) <= 3);
            }
            if (!ok && bad++ == 0) {
                char text[160];
                std::snprintf(text, sizeof text, "(%d, %d) alpha %d: ours %06X, over white %02X%02X%02X", x,
                              y, alpha, got, flat[i * 3], flat[i * 3 + 1], flat[i * 3 + 2]);
                first = text;
            }
        }
    return bad ? first + " (" + std::to_string(bad) + " pixels)" : std::string();
}

// The fixtures that open over white, each with the file whose composite is its reference.
struct OverWhiteCase {
    QString file, reference;
    int32_t w, h;
};
inline std::vector<OverWhiteCase> OverWhiteCases() {
    std::vector<OverWhiteCase> out = {
        {Fixture(QStringLiteral("palette8-partial-alpha.png")),
         Fixture(QStringLiteral("palette8-partial-alpha.png")), 32, 24},
        {Fixture(QStringLiteral("palette4-partial-alpha.png")),
         Fixture(QStringLiteral("palette4-partial-alpha.png")), 19, 11},
        {Fixture(QStringLiteral("rgba32-raw-bottom.tga")), Fixture(QStringLiteral("rgba32.png")), 13, 7},
    };
    for (const char *bits : {"16", "8"})
        for (const char *kind : {"raw", "rle"})
            for (const char *origin : {"bottom", "top"})
                out.push_back({Fixture(QStringLiteral("grey%1-%2-%3.tga").arg(bits, kind, origin)),
                               Fixture(QStringLiteral("grey%1.png").arg(bits)), 13, 7});
    return out;
}

// The BMPs with alpha, each with the PNG of its samples: 32 bits under every information header
// (alpha in the fourth byte, by alpha bit fields after a 40-byte header or by an alpha mask in the
// header) and 16 bits with A1R5G5B5 and A4R4G4B4 masks (V4 and V5), each stored from the bottom
// row and from the top row; and a 16-bit file whose alpha bits are all clear, shown opaque.
inline std::vector<OverWhiteCase> BmpOverWhiteCases() {
    std::vector<OverWhiteCase> out;
    for (const char *origin : {"bottom", "top"}) {
        for (const char *kind : {"40-rgb", "40-alphabitfields", "56-bitfields", "108-bitfields", "124-rgb"})
            out.push_back({Fixture(QStringLiteral("rgba32-%1-%2.bmp").arg(kind, origin)),
                           Fixture(QStringLiteral("rgba32.png")), 13, 7});
        for (const char *kind : {"argb1555", "argb4444"})
            for (const char *header : {"108", "124"})
                out.push_back({Fixture(QStringLiteral("%1-%2-%3.bmp").arg(kind, header, origin)),
                               Fixture(QStringLiteral("%1.png").arg(kind)), 13, 7});
    }
    out.push_back({Fixture(QStringLiteral("argb1555-108-zero-alpha.bmp")),
                   Fixture(QStringLiteral("argb1555-opaque.png")), 13, 7});
    return out;
}

// The stored colours of the file, its alpha left out (what a single key colour keeps).
inline std::vector<uint32_t> StoredColours(const QString &file) {
    const auto rgb = Magick(file, {QStringLiteral("-alpha"), QStringLiteral("off")}, "rgb");
    std::vector<uint32_t> out;
    for (size_t i = 0; i + 2 < rgb.size(); i += 3)
        out.push_back(uint32_t(rgb[i]) << 16 | uint32_t(rgb[i + 1]) << 8 | rgb[i + 2]);
    return out;
}

} // namespace reftest

/*
 * Starts and stops the layer around each test, and builds, reads back and compares pixels.
 * Pattern, PatternImage and At agree on one 32-bit packing, blue in the low byte and alpha in the
 * high one, so their values compare directly or through ChannelDiff. ConvertToRGBA puts red first,
 * so its bytes need reordering before such a comparison.
 */
#pragma once
// Helpers of the layer's tests: a started session, images with known pixels, files in a private
// temporary folder, and the outside tools.
#include "platform/gdiplus/Gdiplus.h"
#include "platform/gdiplus/Image.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

namespace gptest {

class Session : public ::testing::Test {
protected:
    void SetUp() override {
        gdiplus::SetPresence(gdiplus::Presence::Present);
        const gdiplus::GdiplusStartupInput in;
        ASSERT_EQ(gdiplus::GdiplusStartup(&token_, &in, nullptr), gdiplus::Status::Ok);
        ASSERT_TRUE(dir_.isValid());
    }
    void TearDown() override { gdiplus::GdiplusShutdown(token_); }
    QString path(const QString &name) const { return dir_.filePath(name); }
    // Starts at zero because GoogleTest runs TearDown even after a fatal failure in SetUp, so
    // shutdown gets a defined value.
    uintptr_t token_ = 0;
    QTemporaryDir dir_;
};

// A deterministic colourful pattern, straight blue, green, red, alpha.
inline uint32_t Pattern(int32_t x, int32_t y, bool alpha = false) {
    // Pixel (1, 2) gives blue 59, green 63 and red 57: 0xFF393F3B when opaque.
    const uint32_t b = uint32_t(x * 37 + y * 11) & 0xFF, g = uint32_t(x * 5 + y * 29) & 0xFF,
                   r = uint32_t((x ^ y) * 19) & 0xFF;
    const uint32_t a = alpha ? uint32_t((x * 13 + y * 7) & 0xFF) : 255;
    return b | g << 8 | r << 16 | a << 24;
}

inline std::unique_ptr<gdiplus::Image> PatternImage(int32_t w, int32_t h, gdiplus::PixelFormat f,
                                                    bool alpha = false) {
    auto img = gdiplus::Image::Create(w, h, f);
    if (!img)
        return img;
    gdiplus::PixelStore &px = img->pixels();
    const int bpp = gdiplus::BitsOf(f) / 8;
    for (int32_t y = 0; y < h; ++y)
        for (int32_t x = 0; x < w; ++x) {
            const uint32_t c = Pattern(x, y, alpha);
            // Copies the low bytes of c, so three-byte pixels drop alpha; bpp must not exceed 4,
            // the size of c.
            std::memcpy(px.row(y) + x * bpp, &c, size_t(bpp));
        }
    return img;
}

// Straight BGRA of pixel (x, y).
inline uint32_t At(const gdiplus::PixelStore &px, int32_t x, int32_t y) {
    std::vector<uint8_t> row(size_t(px.width()) * 4);
    px.readStraight(y, row.data());
    uint32_t v;
    std::memcpy(&v, &row[size_t(4 * x)], 4);
    return v;
}

inline bool HaveConvert() {
    return !QStandardPaths::findExecutable("convert").isEmpty();
}

// ImageMagick's reading of a file: straight RGBA bytes, top row first.
inline std::vector<uint8_t> ConvertToRGBA(const QString &file, int32_t &w, int32_t &h) {
    QProcess p;
    // "[0]" picks the first frame; the sizes of several would run together in the output.
    p.start("identify", {"-format", "%w %h", file + "[0]"});
    p.waitForFinished(30000);
    const QStringList wh = QString::fromLatin1(p.readAllStandardOutput()).split(' ');
    // Without two fields the result is empty and w and h keep their old values.
    if (wh.size() < 2)
        return {};
    w = wh[0].toInt(), h = wh[1].toInt();
    p.start("convert", {file + "[0]", "-depth", "8", "rgba:-"});
    p.waitForFinished(30000);
    const QByteArray b = p.readAllStandardOutput();
    return std::vector<uint8_t>(b.begin(), b.end());
}

inline int ChannelDiff(uint32_t a, uint32_t b) {
    int m = 0;
    // Takes the largest difference of the four channels, alpha included: 0xFF102030 against
    // 0xFF12202D gives 3.
    for (int k = 0; k < 32; k += 8)
        m = std::max(m, std::abs(int((a >> k) & 0xFF) - int((b >> k) & 0xFF)));
    return m;
}

} // namespace gptest

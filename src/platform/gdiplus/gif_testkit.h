#pragma once
// GIF files of many frames for the tests of every road that reads a GIF: the found one-image file of
// a white 5,000 x 5,000 picture with its image repeated (a file over 2 MB of many large frames), a
// legal animation over 2 MB written by giflib whose frames differ in place, colour tables,
// transparency, interlacing and disposal methods, and ImageMagick's composed frames of a file to
// compare a decoder's with.
#include <gif_lib.h>

#include <QByteArray>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

namespace giftestkit {

// A giflib writer of a file into bytes (closed with EGifCloseFile).
inline GifFileType *WriterInto(std::vector<uint8_t> &bytes) {
    int err = 0;
    return EGifOpen(
        &bytes,
        [](GifFileType *gif, const GifByteType *d, int n) {
            auto *v = static_cast<std::vector<uint8_t> *>(gif->UserData);
            v->insert(v->end(), d, d + n);
            return n;
        },
        &err);
}

// The found file: a 5,000 x 5,000 screen of two colours, a graphic control extension and one white
// image of 16,937 bytes of LZW data.
inline QString FoundWhiteImage() {
    return QStringLiteral(QUILLORA_TESTDATA_DIR
                          "/found/gif-5000x5000-white-one-image-16937-bytes-of-lzw.gif");
}

inline constexpr int32_t kWhiteSide = 5000;

// The image of a one-image file with a two-colour table: its bytes from the image separator to the
// trailer (the extensions before it left out); empty when the file is not laid out so.
inline std::vector<uint8_t> ImageBlockOf(const std::vector<uint8_t> &b) {
    size_t image = 19; // the screen and its two-colour table
    while (image + 2 < b.size() && b[image] == 0x21) {
        for (image += 2; image < b.size() && b[image] != 0;)
            image += size_t(b[image]) + 1;
        ++image; // the block terminator
    }
    if (b.size() < 32 || image >= b.size() - 1 || b[image] != 0x2C || b.back() != 0x3B)
        return {};
    return std::vector<uint8_t>(b.begin() + long(image), b.end() - 1);
}

inline std::vector<uint8_t> FoundWhiteBytes() {
    QFile f(FoundWhiteImage());
    const QByteArray b = f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// A white image of w x h on the found file's two colours, written by giflib (its image block).
inline std::vector<uint8_t> WhiteImageBlock(int w, int h) {
    std::vector<uint8_t> bytes;
    GifFileType *g = WriterInto(bytes);
    if (!g)
        return {};
    GifColorType colours[2] = {{255, 255, 255}, {0, 0, 0}};
    ColorMapObject *map = GifMakeMapObject(2, colours);
    bool ok = EGifPutScreenDesc(g, w, h, 1, 0, map) == GIF_OK &&
              EGifPutImageDesc(g, 0, 0, w, h, false, nullptr) == GIF_OK;
    const std::vector<GifPixelType> line(size_t(w), 0);
    for (int y = 0; ok && y < h; ++y)
        ok = EGifPutLine(g, const_cast<GifPixelType *>(line.data()), w) == GIF_OK;
    GifFreeMapObject(map);
    if (int err = 0; EGifCloseFile(g, &err) != GIF_OK || !ok)
        return {};
    return ImageBlockOf(bytes);
}

// The found file's screen with the given images, each after a graphic control extension that keeps
// the frame; empty when the found file cannot be read.
inline std::vector<uint8_t> WhiteFrames(const std::vector<std::vector<uint8_t>> &images) {
    const std::vector<uint8_t> found = FoundWhiteBytes();
    if (found.size() < 19)
        return {};
    std::vector<uint8_t> out(found.begin(), found.begin() + 19);
    const uint8_t control[] = {0x21, 0xF9, 4, 1 << 2, 10, 0, 0, 0}; // do not dispose, 0.1 s
    for (const auto &image : images) {
        if (image.empty())
            return {};
        out.insert(out.end(), std::begin(control), std::end(control));
        out.insert(out.end(), image.begin(), image.end());
    }
    out.push_back(0x3B);
    return out;
}

// The found file with its image repeated `copies` times (160 copies make 2.7 MB).
inline std::vector<uint8_t> RepeatedWhiteImage(int copies) {
    return WhiteFrames(std::vector<std::vector<uint8_t>>(size_t(copies), ImageBlockOf(FoundWhiteBytes())));
}

// Under 2 MB, within the program's own GIF reader's limits: the found file's image, then 119 white
// frames of 2,000 x 1,500 (the most pixels a later frame may have there).
inline std::vector<uint8_t> WhiteFramesUnderTwoMegabytes() {
    std::vector<std::vector<uint8_t>> images(120, WhiteImageBlock(2000, 1500));
    images[0] = ImageBlockOf(FoundWhiteBytes());
    return WhiteFrames(images);
}

// A legal animation of 640 x 480 over 2 MB, written by giflib: frames of pseudo-random pixels
// (little that LZW can shorten) on the screen's colour table and on tables of their own, whole and
// partial, some interlaced, with transparent colours (a frame left half transparent in blocks) and
// every disposal method, each frame in the place where the one before it was disposed of.
inline constexpr int32_t kAnimationWidth = 640, kAnimationHeight = 480;
inline std::vector<uint8_t> LegalAnimation() {
    std::vector<uint8_t> bytes;
    GifFileType *g = WriterInto(bytes);
    if (!g)
        return {};
    std::mt19937 random(96);
    const auto table = [&](int n) {
        std::vector<GifColorType> c(static_cast<size_t>(n));
        for (auto &e : c)
            e = GifColorType{uint8_t(random()), uint8_t(random()), uint8_t(random())};
        return c;
    };
    std::vector<GifColorType> screen = table(256);
    ColorMapObject *global = GifMakeMapObject(256, screen.data());
    EGifSetGifVersion(g, true);
    bool ok = EGifPutScreenDesc(g, kAnimationWidth, kAnimationHeight, 8, 0, global) == GIF_OK;
    struct Frame {
        int x, y, w, h;
        int disposal, transparent, localColours;
        bool interlaced, halfTransparent;
    };
    const Frame frames[] = {
        {0, 0, 640, 480, DISPOSE_DO_NOT, 7, 0, true, false},
        {100, 50, 300, 200, DISPOSE_BACKGROUND, 3, 128, false, false},
        {200, 150, 400, 300, DISPOSE_PREVIOUS, NO_TRANSPARENT_COLOR, 256, true, false},
        {0, 0, 640, 480, DISPOSE_DO_NOT, 0, 0, false, true},
        {500, 400, 140, 80, DISPOSE_PREVIOUS, 5, 16, false, false},
        {0, 0, 640, 480, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, 256, true, false},
        {10, 10, 50, 50, DISPOSAL_UNSPECIFIED, 1, 0, false, false},
        {0, 0, 640, 480, DISPOSE_DO_NOT, 9, 64, false, true},
        {320, 240, 320, 240, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 0, true, false},
        {0, 0, 640, 480, DISPOSE_PREVIOUS, 2, 32, true, true},
        {64, 48, 512, 384, DISPOSE_BACKGROUND, NO_TRANSPARENT_COLOR, 0, false, false},
        {0, 0, 640, 480, DISPOSE_DO_NOT, NO_TRANSPARENT_COLOR, 0, false, false},
    };
    for (const Frame &f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, 5, f.transparent};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        ok = ok && EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext) == GIF_OK;
        std::vector<GifColorType> own;
        if (f.localColours)
            own = table(f.localColours);
        ColorMapObject *local = f.localColours ? GifMakeMapObject(f.localColours, own.data()) : nullptr;
        ok = ok && EGifPutImageDesc(g, f.x, f.y, f.w, f.h, f.interlaced, local) == GIF_OK;
        if (local)
            GifFreeMapObject(local);
        const int colours = f.localColours ? f.localColours : 256;
        std::vector<std::vector<GifPixelType>> rows(size_t(f.h), std::vector<GifPixelType>(size_t(f.w)));
        for (int y = 0; y < f.h; ++y)
            for (int x = 0; x < f.w; ++x) {
                const bool clear = f.halfTransparent && ((x / 40 + y / 30) % 2 == 0);
                rows[size_t(y)][size_t(x)] =
                    GifPixelType(clear ? f.transparent : int(random() % unsigned(colours)));
            }
        static const int kStart[4] = {0, 4, 2, 1}, kStep[4] = {8, 8, 4, 2};
        for (int pass = 0; pass < (f.interlaced ? 4 : 1); ++pass)
            for (int y = f.interlaced ? kStart[pass] : 0; ok && y < f.h; y += f.interlaced ? kStep[pass] : 1)
                ok = EGifPutLine(g, rows[size_t(y)].data(), f.w) == GIF_OK;
    }
    GifFreeMapObject(global);
    if (int err = 0; EGifCloseFile(g, &err) != GIF_OK || !ok)
        return {};
    return bytes;
}

// ImageMagick's frames of the file composed on its screen (-coalesce): straight RGBA bytes of
// width x height each, top row first; empty when ImageMagick cannot read it.
inline std::vector<std::vector<uint8_t>> CoalescedByImageMagick(const QString &file, int32_t width,
                                                                int32_t height) {
    QProcess p;
    p.start(QStringLiteral("convert"), {file, QStringLiteral("-coalesce"), QStringLiteral("-depth"),
                                        QStringLiteral("8"), QStringLiteral("rgba:-")});
    if (!p.waitForFinished(120000) || p.exitCode() != 0)
        return {};
    const QByteArray b = p.readAllStandardOutput();
    const size_t frame = size_t(width) * size_t(height) * 4;
    std::vector<std::vector<uint8_t>> frames;
    for (size_t at = 0; at + frame <= size_t(b.size()); at += frame)
        frames.emplace_back(b.begin() + qsizetype(at), b.begin() + qsizetype(at + frame));
    return frames;
}

} // namespace giftestkit

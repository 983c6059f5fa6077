// The decoders and encoders against the outside world: files written by the real libraries (and by
// Qt, and ImageMagick) are read by ours, and what ours write is read back by them.
#include "platform/gdi/gdi_testkit.h"
#include "platform/gdiplus/Codecs.h"
#include "platform/gdiplus/Stream.h"
#include "platform/gdiplus/gdiplus_testkit.h"
#include "platform/gdiplus/gif_testkit.h"
#include "platform/gdiplus/jpeg_testkit.h"
#include "platform/gdiplus/tiff_testkit.h"
#include "platform/sys/FileIO.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <gif_lib.h>
#include <tiffio.h>

#include <algorithm>
#include <array>
#include <cstring>

using namespace gdiplus;
using gptest::At;
using gptest::Pattern;

namespace {

std::unique_ptr<Image> Load(const std::vector<uint8_t> &bytes) {
    auto s = Stream::FromBytes(bytes);
    return s ? Image::FromStream(*s, kLayerLimit) : nullptr;
}

std::vector<uint8_t> Save(const Image &img, const CLSID &enc, int32_t param = -1,
                          const GUID *which = nullptr) {
    EncoderParameters p;
    if (which) {
        p.Count = 1;
        p.Parameter[0].Guid = *which;
        p.Parameter[0].NumberOfValues = 1;
        p.Parameter[0].Value = &param;
    }
    std::vector<uint8_t> out;
    EXPECT_EQ(img.SaveToBytes(out, enc, &p), Status::Ok);
    return out;
}

uint32_t QtPixel(const QImage &q, int x, int y) {
    return uint32_t(q.pixel(x, y));
} // 0xAARRGGBB
// Our straight BGRA value as Qt's 0xAARRGGBB: the same number.

using Session = gptest::Session;

} // namespace

TEST_F(Session, PngSuiteDecodesAsQtReadsIt) {
    const QDir dir(QString(QUILLORA_TESTDATA_DIR) + "/pngsuite/png");
    const QStringList files = dir.entryList({"*.png"}, QDir::Files);
    ASSERT_GT(files.size(), 100);
    int compared = 0;
    for (const QString &f : files) {
        auto bytes = sys::ReadFileBytes(dir.filePath(f));
        ASSERT_TRUE(bytes);
        auto img = Load(*bytes);
        QImage q(dir.filePath(f));
        if (f.startsWith('x')) { // the corrupt files
            EXPECT_EQ(img, nullptr) << f.toStdString();
            continue;
        }
        ASSERT_NE(img, nullptr) << f.toStdString();
        ASSERT_FALSE(q.isNull()) << f.toStdString();
        q = q.convertToFormat(QImage::Format_ARGB32);
        ASSERT_EQ(int(img->GetWidth()), q.width());
        ASSERT_EQ(int(img->GetHeight()), q.height());
        const bool sixteen = f.contains("16");
        // Qt misreads 16-bit colour files with a transparent colour: there ImageMagick judges the
        // alpha (its colours are gamma-converted, so they are not compared).
        std::vector<uint8_t> im;
        if (sixteen && f.startsWith("tb")) {
            if (!gptest::HaveConvert())
                continue;
            int32_t iw = 0, ih = 0;
            im = gptest::ConvertToRGBA(dir.filePath(f), iw, ih);
            ASSERT_EQ(im.size(), size_t(q.width()) * q.height() * 4);
        }
        int worst = 0;
        for (int y = 0; y < q.height(); ++y)
            for (int x = 0; x < q.width(); ++x) {
                uint32_t ours = At(img->pixels(), x, y), theirs = QtPixel(q, x, y);
                if (!im.empty()) {
                    const uint8_t *p = &im[size_t(y * q.width() + x) * 4];
                    worst = std::max(worst, std::abs(int(ours >> 24) - int(p[3])));
                    continue;
                }
                if ((ours >> 24) == 0 && (theirs >> 24) == 0)
                    continue; // colour under alpha 0 is free
                worst = std::max(worst, gptest::ChannelDiff(ours, theirs));
            }
        EXPECT_LE(worst, sixteen ? 1 : 0) << f.toStdString();
        ++compared;
    }
    EXPECT_GT(compared, 100);
}

TEST_F(Session, PngEncoderAtEveryKind) {
    // Indexed at 1, 4 and 8 bits with transparency in the palette, 24-bit, 32-bit with alpha.
    for (PixelFormat f : {PixelFormat1bppIndexed, PixelFormat4bppIndexed, PixelFormat8bppIndexed}) {
        auto img = Image::Create(13, 7, f);
        ASSERT_NE(img, nullptr);
        PixelStore &px = img->pixels();
        const uint32_t n = 1u << BitsOf(f);
        for (uint32_t k = 0; k < n; ++k)
            px.palette[k] = MakeARGB(k == 1 ? 0 : 255, uint8_t(k * 7), uint8_t(k * 3), uint8_t(255 - k));
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x)
                px.setIndex(x, y, uint32_t(x + y) % n);
        const auto bytes = Save(*img, EncoderPNG);
        QImage q;
        ASSERT_TRUE(q.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
        q = q.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 7; ++y)
            for (int x = 0; x < 13; ++x) {
                const uint32_t want = px.palette[(x + y) % n];
                if ((want >> 24) == 0)
                    EXPECT_EQ(qAlpha(q.pixel(x, y)), 0);
                else
                    EXPECT_EQ(QtPixel(q, x, y), want) << BitsOf(f) << " " << x << "," << y;
            }
        auto back = Load(bytes); // and ours keeps it indexed
        ASSERT_NE(back, nullptr);
        EXPECT_EQ(back->GetPixelFormat(), PixelFormat8bppIndexed);
    }
    for (bool alpha : {false, true}) {
        auto img = gptest::PatternImage(17, 9, alpha ? PixelFormat32bppARGB : PixelFormat24bppRGB, alpha);
        const auto bytes = Save(*img, EncoderPNG);
        QImage q;
        ASSERT_TRUE(q.loadFromData(bytes.data(), int(bytes.size()), "PNG"));
        EXPECT_EQ(q.hasAlphaChannel(), alpha);
        q = q.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < 9; ++y)
            for (int x = 0; x < 17; ++x)
                EXPECT_EQ(QtPixel(q, x, y), Pattern(x, y, alpha));
    }
}

TEST_F(Session, JpegBothWaysAndTheQualityParameter) {
    auto img = gptest::PatternImage(40, 24, PixelFormat24bppRGB);
    const auto q90 = Save(*img, EncoderJPEG, 90, &EncoderQuality);
    const auto q50 = Save(*img, EncoderJPEG, 50, &EncoderQuality);
    const auto dflt = Save(*img, EncoderJPEG);
    EXPECT_GT(q90.size(), q50.size());
    EXPECT_EQ(dflt, Save(*img, EncoderJPEG, 75, &EncoderQuality)); // the default quality is 75
    std::vector<uint8_t> out;
    EncoderParameters bad;
    int32_t v = 101;
    bad.Count = 1, bad.Parameter[0] = {EncoderQuality, 1, EncoderParameterValueType::Long, &v};
    EXPECT_EQ(img->SaveToBytes(out, EncoderJPEG, &bad), Status::InvalidParameter);

    QImage q;
    ASSERT_TRUE(q.loadFromData(q90.data(), int(q90.size()), "JPEG"));
    auto ours = Load(q90);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->GetRawFormat(), ImageFormatJPEG);
    EXPECT_EQ(ours->GetPixelFormat(), PixelFormat24bppRGB);
    q = q.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < 24; ++y)
        for (int x = 0; x < 40; ++x)
            EXPECT_LE(gptest::ChannelDiff(At(ours->pixels(), x, y), QtPixel(q, x, y)), 1);
    // Qt's writing read by ours.
    QImage src(20, 10, QImage::Format_RGB32);
    src.fill(QColor(200, 40, 90));
    QByteArray qb;
    {
        QBuffer buf(&qb);
        buf.open(QIODevice::WriteOnly);
        ASSERT_TRUE(src.save(&buf, "JPEG", 95));
    }
    auto fromQt = Load(std::vector<uint8_t>(qb.begin(), qb.end()));
    ASSERT_NE(fromQt, nullptr);
    EXPECT_LE(gptest::ChannelDiff(At(fromQt->pixels(), 10, 5), 0xFFC8285A), 3);
}

// A progressive JPEG is read whole, scan by scan, before its first row: a file of more scans than
// the bound is refused by every entry of the codec once the scan past the bound begins, one at the
// bound reads as Qt's libjpeg reads it, and the found file of 5,000 scans over 4000 x 4000 is
// refused within the memory of its picture.
TEST_F(Session, JpegsOfMoreScansThanTheBoundAreRefused) {
    const auto decodeInto = [](const std::vector<uint8_t> &b) {
        std::vector<uint8_t> mem;
        const Status s = Image::DecodeInto(
            b,
            [&mem](int32_t w, int32_t h, bool, Image::Placement &where) {
                mem.assign(size_t(w) * size_t(h) * 4, 0);
                where.top = mem.data();
                where.step = w * 4;
                return true;
            },
            kLayerLimit);
        return s == Status::Ok;
    };
    const auto entries = [&](const std::vector<uint8_t> &b) {
        return std::array<bool, 3>{Load(b) != nullptr, decodeInto(b),
                                   !DecodeJPEGToImage(b, kLayerLimit).isNull()};
    };
    for (const int scans : {kMaxJpegScans, kMaxJpegScans + 1}) {
        SCOPED_TRACE(scans);
        const std::vector<uint8_t> bytes = jpegtest::ProgressiveJPEG(48, 40, scans);
        const bool within = scans <= kMaxJpegScans;
        EXPECT_EQ(entries(bytes), (std::array<bool, 3>{within, within, within}));
        QImage q;
        ASSERT_TRUE(q.loadFromData(bytes.data(), int(bytes.size()), "JPEG")) << "a valid file";
        if (within) {
            const QImage ours = DecodeJPEGToImage(bytes, kLayerLimit);
            ASSERT_EQ(ours.size(), QSize(48, 40));
            EXPECT_EQ(ours, q.convertToFormat(QImage::Format_RGB32));
        }
    }
    const auto found = sys::ReadFileBytes(jpegtest::FoundManyScans());
    ASSERT_TRUE(found);
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    // The picture alone takes 64 MB at 32 bits, libjpeg's coefficients of a progressive file 48 MB.
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(200) << 20, [&] {
        return entries(*found) == std::array<bool, 3>{false, false, false} &&
               !Image::FromFile(jpegtest::FoundManyScans(), kLayerLimit);
    }));
}

namespace {

// A GIF of a 4 x 4 screen written by giflib: frame 0 red all over; frame 1 a green 2 x 2 square at
// (1, 1) disposed to the background; frame 2 a blue pixel at (0, 0) kept; frame 3 a 2 x 1 white
// strip at (2, 3) restored to the previous picture; frame 4 one yellow pixel at (3, 0).
std::vector<uint8_t> FiveFrameGif() {
    std::vector<uint8_t> bytes;
    int err = 0;
    GifFileType *g = giftestkit::WriterInto(bytes);
    GifColorType colors[8] = {{255, 0, 0},   {0, 255, 0}, {0, 0, 255}, {255, 255, 255},
                              {255, 255, 0}, {0, 0, 0},   {0, 0, 0},   {0, 0, 0}};
    ColorMapObject *map = GifMakeMapObject(8, colors);
    EGifSetGifVersion(g, true);
    EGifPutScreenDesc(g, 4, 4, 8, 0, map);
    struct F {
        int x, y, w, h, index, disposal;
    } frames[] = {{0, 0, 4, 4, 0, DISPOSE_DO_NOT},
                  {1, 1, 2, 2, 1, DISPOSE_BACKGROUND},
                  {0, 0, 1, 1, 2, DISPOSE_DO_NOT},
                  {2, 3, 2, 1, 3, DISPOSE_PREVIOUS},
                  {3, 0, 1, 1, 4, DISPOSE_DO_NOT}};
    for (const F &f : frames) {
        GraphicsControlBlock gcb{f.disposal, false, 10, NO_TRANSPARENT_COLOR};
        GifByteType ext[4];
        EGifGCBToExtension(&gcb, ext);
        EGifPutExtension(g, GRAPHICS_EXT_FUNC_CODE, 4, ext);
        EGifPutImageDesc(g, f.x, f.y, f.w, f.h, false, nullptr);
        std::vector<GifPixelType> line(size_t(f.w), GifPixelType(f.index));
        for (int y = 0; y < f.h; ++y)
            EGifPutLine(g, line.data(), f.w);
    }
    EGifCloseFile(g, &err);
    GifFreeMapObject(map);
    return bytes;
}

// The GIF with the data sub-blocks of its image number `image` (from 0) replaced by `blocks` (the
// terminator stays).
std::vector<uint8_t> WithImageDataOf(std::vector<uint8_t> b, int image, const std::vector<uint8_t> &blocks) {
    const auto table = [&](uint8_t packed) { return (packed & 0x80) ? size_t(3) << ((packed & 7) + 1) : 0; };
    const auto skipBlocks = [&](size_t p) {
        while (p < b.size() && b[p] != 0)
            p += size_t(b[p]) + 1;
        return p;
    };
    for (size_t p = 13 + table(b[10]); p < b.size();) {
        if (b[p] == 0x21) {
            p = skipBlocks(p + 2) + 1;
            continue;
        }
        const size_t data = p + 10 + table(b[p + 9]) + 1; // after the minimum code size
        const size_t end = skipBlocks(data);
        if (image-- == 0) {
            b.erase(b.begin() + long(data), b.begin() + long(end));
            b.insert(b.begin() + long(data), blocks.begin(), blocks.end());
            return b;
        }
        p = end + 1;
    }
    return {};
}

} // namespace

TEST_F(Session, GifFramesAreComposited) {
    auto img = Load(FiveFrameGif());
    ASSERT_NE(img, nullptr);
    uint32_t n = 0;
    EXPECT_EQ(img->GetFrameCount(FrameDimensionPage, &n), Status::InvalidParameter);
    ASSERT_EQ(img->GetFrameCount(FrameDimensionTime, &n), Status::Ok);
    EXPECT_EQ(n, 5u);
    EXPECT_EQ(img->GetPixelFormat(), PixelFormat8bppIndexed); // frame 0 covers the screen
    const uint32_t red = 0xFFFF0000, green = 0xFF00FF00, blue = 0xFF0000FF, white = 0xFFFFFFFF,
                   yellow = 0xFFFFFF00;
    ASSERT_EQ(img->SelectActiveFrame(FrameDimensionTime, 1), Status::Ok);
    EXPECT_EQ(At(img->pixels(), 1, 1), green);
    EXPECT_EQ(At(img->pixels(), 0, 0), red);
    ASSERT_EQ(img->SelectActiveFrame(FrameDimensionTime, 2), Status::Ok);
    EXPECT_EQ(At(img->pixels(), 0, 0), blue);
    EXPECT_EQ(At(img->pixels(), 1, 1) >> 24, 0u); // the square went back to the (transparent) background
    EXPECT_EQ(At(img->pixels(), 3, 3), red);
    ASSERT_EQ(img->SelectActiveFrame(FrameDimensionTime, 3), Status::Ok);
    EXPECT_EQ(At(img->pixels(), 2, 3), white);
    ASSERT_EQ(img->SelectActiveFrame(FrameDimensionTime, 4), Status::Ok);
    EXPECT_EQ(At(img->pixels(), 2, 3), red); // restored to what was there before frame 3
    EXPECT_EQ(At(img->pixels(), 3, 0), yellow);
    EXPECT_EQ(At(img->pixels(), 0, 0), blue);
    EXPECT_EQ(img->SelectActiveFrame(FrameDimensionTime, 5), Status::InvalidParameter);
    // Cut inside the last frame: the whole frames before it stay.
    auto cut = FiveFrameGif();
    cut.resize(cut.size() - 3); // the trailer, the end of the data and one byte of the last frame
    auto partial = Load(cut);
    ASSERT_NE(partial, nullptr);
    ASSERT_EQ(partial->GetFrameCount(FrameDimensionTime, &n), Status::Ok);
    EXPECT_EQ(n, 4u);
    // Frame 2's data ending before its pixel (a clear code, then the end code): the file's frames
    // are all there, but that frame and those composed over it cannot be shown; the frames before
    // it still show, however often they are asked for.
    auto broken = Load(WithImageDataOf(FiveFrameGif(), 2, {1, 0x98}));
    ASSERT_NE(broken, nullptr);
    ASSERT_EQ(broken->GetFrameCount(FrameDimensionTime, &n), Status::Ok);
    EXPECT_EQ(n, 5u);
    ASSERT_EQ(broken->SelectActiveFrame(FrameDimensionTime, 1), Status::Ok);
    EXPECT_EQ(broken->SelectActiveFrame(FrameDimensionTime, 2), Status::GenericError);
    EXPECT_EQ(broken->SelectActiveFrame(FrameDimensionTime, 4), Status::GenericError);
    EXPECT_EQ(At(broken->pixels(), 1, 1), green) << "frame 1 stays shown";
    ASSERT_EQ(broken->SelectActiveFrame(FrameDimensionTime, 0), Status::Ok);
    ASSERT_EQ(broken->SelectActiveFrame(FrameDimensionTime, 1), Status::Ok);
    EXPECT_EQ(At(broken->pixels(), 1, 1), green);
    EXPECT_EQ(At(broken->pixels(), 0, 0), red);
}

namespace {

// A one-image GIF of a 2 x 2 screen whose image announces width x height pixels, over LZW data of
// minimum code size 2 that decodes to about that many pixels of index 0 (the strings grow one
// pixel a code until the table is full, then its longest string is repeated), or fewer.
std::vector<uint8_t> AnnouncedGif(int width, int height, int64_t pixels) {
    std::vector<uint8_t> data;
    uint32_t acc = 0;
    int bits = 0, codeWidth = 3, next = 6;
    const auto put = [&](int code) {
        acc |= uint32_t(code) << bits;
        for (bits += codeWidth; bits >= 8; bits -= 8, acc >>= 8)
            data.push_back(uint8_t(acc));
    };
    put(4);
    put(0);
    int64_t made = 1; // pixels of the codes so far
    for (int64_t length = 2; made < pixels && next < 4095; ++length) {
        put(next++); // the string before it and its first pixel again
        made += length;
        if (next > (1 << codeWidth) - 1 && codeWidth < 12)
            ++codeWidth;
    }
    for (; made < pixels; made += 4092)
        put(4094);
    put(5);
    if (bits > 0)
        data.push_back(uint8_t(acc));
    std::vector<uint8_t> b = {'G', 'I', 'F', '8', '9', 'a', 2, 0, 2, 0, 0x80, 0, 0, 0, 0, 0, 255, 255, 255};
    const uint8_t desc[] = {
        0x2C, 0, 0, 0, 0, uint8_t(width), uint8_t(width >> 8), uint8_t(height), uint8_t(height >> 8), 0, 2};
    b.insert(b.end(), std::begin(desc), std::end(desc));
    for (size_t at = 0; at < data.size(); at += 255) {
        const size_t n = std::min<size_t>(255, data.size() - at);
        b.push_back(uint8_t(n));
        b.insert(b.end(), data.begin() + long(at), data.begin() + long(at + n));
    }
    b.push_back(0);
    b.push_back(0x3B);
    return b;
}

} // namespace

// An image larger than the screen decodes within the limits, its part on the screen shown; one
// beyond the limits (400,000,000 pixels over 33 KB of data that decode to 67,000,000 of them) is
// refused before the library makes room for it or decodes a pixel.
TEST_F(Session, GifImagesBeyondTheLimitsAreRefusedBeforeTheyAreRead) {
    auto larger = Load(AnnouncedGif(300, 200, 300 * 200));
    ASSERT_NE(larger, nullptr);
    EXPECT_EQ(larger->GetWidth(), 2u);
    EXPECT_EQ(At(larger->pixels(), 1, 1), 0xFF000000u);

    const auto bomb = AnnouncedGif(20000, 20000, 67000000);
    EXPECT_LT(bomb.size(), 40000u);
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(16) << 20, [&] { return Load(bomb) == nullptr; }))
        << "the image was not refused, or its refusal took 16 MB or more";
}

namespace {

// Whether every pixel of the frame is opaque white.
bool AllWhite(const PixelStore &px) {
    std::vector<uint8_t> row(size_t(px.width()) * 4);
    for (int32_t y = 0; y < px.height(); ++y) {
        px.readStraight(y, row.data());
        if (std::any_of(row.begin(), row.end(), [](uint8_t v) { return v != 0xFF; }))
            return false;
    }
    return px.width() > 0;
}

// The pixels of the frame that differ from ImageMagick's (straight RGBA): a pixel it leaves fully
// transparent is one of ours of alpha 0, any other is the same opaque colour.
int64_t DifferencesFrom(const PixelStore &px, const std::vector<uint8_t> &rgba) {
    if (rgba.size() != size_t(px.width()) * size_t(px.height()) * 4)
        return -1;
    std::vector<uint8_t> row(size_t(px.width()) * 4);
    int64_t differ = 0;
    for (int32_t y = 0; y < px.height(); ++y) {
        px.readStraight(y, row.data());
        const uint8_t *theirs = rgba.data() + size_t(y) * row.size();
        for (size_t x = 0; x < row.size(); x += 4) {
            const uint8_t *ours = &row[x], *im = theirs + x;
            const bool same =
                im[3] == 0 ? ours[3] == 0
                           : ours[3] == im[3] && ours[2] == im[0] && ours[1] == im[1] && ours[0] == im[2];
            differ += same ? 0 : 1;
        }
    }
    return differ;
}

} // namespace

// A file of 160 frames of a white 5,000 x 5,000 picture (2.7 MB) costs the frames asked for, not
// all of them (4 GB when each was read whole): the first frame, then the next two in turn, each
// white all over, within 400 MB.
TEST_F(Session, AGifOfManyLargeFramesCostsOnlyTheFramesAskedFor) {
    const auto bytes = giftestkit::RepeatedWhiteImage(160);
    ASSERT_GT(bytes.size(), 2600000u);
    EXPECT_TRUE(gditest::RunsWithinResident(size_t(400) << 20, [&] {
        auto img = Load(bytes);
        uint32_t n = 0;
        if (!img || img->GetFrameCount(FrameDimensionTime, &n) != Status::Ok || n != 160 ||
            img->GetWidth() != 5000 || img->GetHeight() != 5000 || !AllWhite(img->pixels()))
            return std::fprintf(stderr, "the first frame is not all there (%u frames)\n", n), false;
        for (uint32_t k : {1u, 2u})
            if (img->SelectActiveFrame(FrameDimensionTime, k) != Status::Ok || !AllWhite(img->pixels()))
                return std::fprintf(stderr, "frame %u is not all there\n", k), false;
        return true;
    })) << "failed, or took 400 MB or more";
}

// A legal animation over 2 MB (frames whole and partial, on their own colour tables and on the
// screen's, transparent in places, interlaced, disposed of in each way) shows every frame as
// ImageMagick composes it: frames asked for in turn, and in any order.
TEST_F(Session, AnimatedGifOverTwoMegabytesShowsEveryFrameAsImageMagickComposesIt) {
    if (!gptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const auto bytes = giftestkit::LegalAnimation();
    ASSERT_GT(bytes.size(), 2000000u);
    QFile f(path("anim.gif"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
    f.close();
    const auto theirs = giftestkit::CoalescedByImageMagick(f.fileName(), giftestkit::kAnimationWidth,
                                                           giftestkit::kAnimationHeight);
    ASSERT_EQ(theirs.size(), 12u);
    for (const std::vector<uint32_t> &order : {std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11},
                                               std::vector<uint32_t>{5, 2, 8, 7, 3, 11, 4, 0, 10, 9, 6, 1}}) {
        auto img = Load(bytes);
        ASSERT_NE(img, nullptr);
        uint32_t n = 0;
        ASSERT_EQ(img->GetFrameCount(FrameDimensionTime, &n), Status::Ok);
        EXPECT_EQ(n, 12u);
        uint32_t before = 0;
        for (uint32_t k : order) {
            SCOPED_TRACE("frame " + std::to_string(k) + " after frame " + std::to_string(before));
            ASSERT_EQ(img->SelectActiveFrame(FrameDimensionTime, k), Status::Ok);
            EXPECT_EQ(DifferencesFrom(img->pixels(), theirs[k]), 0);
            before = k;
        }
    }
}

TEST_F(Session, GifEncoderReadBackByGiflib) {
    // Few colours: exact palette, the transparent pixels on an entry of their own.
    auto img = Image::Create(6, 3, PixelFormat32bppARGB);
    PixelStore &px = img->pixels();
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 6; ++x) {
            const uint32_t c = x == 0 ? 0x00000000 : (x < 3 ? 0xFF102030 : 0xFFFFEEDD);
            std::memcpy(px.row(y) + 4 * x, &c, 4);
        }
    const auto bytes = Save(*img, EncoderGIF);
    struct Reader {
        const std::vector<uint8_t> *b;
        size_t pos = 0;
    } rd{&bytes};
    int err = 0;
    GifFileType *g = DGifOpen(
        &rd,
        [](GifFileType *gif, GifByteType *d, int n) {
            auto *r = static_cast<Reader *>(gif->UserData);
            const int k = int(std::min<size_t>(size_t(n), r->b->size() - r->pos));
            std::memcpy(d, r->b->data() + r->pos, size_t(k));
            r->pos += size_t(k);
            return k;
        },
        &err);
    ASSERT_NE(g, nullptr);
    ASSERT_EQ(DGifSlurp(g), GIF_OK);
    ASSERT_EQ(g->ImageCount, 1);
    GraphicsControlBlock gcb;
    ASSERT_EQ(DGifSavedExtensionToGCB(g, 0, &gcb), GIF_OK);
    const ColorMapObject *m = g->SColorMap;
    const GifByteType *bits = g->SavedImages[0].RasterBits;
    EXPECT_EQ(bits[0], gcb.TransparentColor);
    const GifColorType c1 = m->Colors[bits[1]], c2 = m->Colors[bits[5]];
    EXPECT_EQ((std::array<int, 3>{c1.Red, c1.Green, c1.Blue}), (std::array<int, 3>{0x10, 0x20, 0x30}));
    EXPECT_EQ((std::array<int, 3>{c2.Red, c2.Green, c2.Blue}), (std::array<int, 3>{0xFF, 0xEE, 0xDD}));
    DGifCloseFile(g, &err);
    // Many colours: the fixed 216-colour cube, nearest colour.
    auto photo = gptest::PatternImage(64, 64, PixelFormat24bppRGB);
    auto back = Load(Save(*photo, EncoderGIF));
    ASSERT_NE(back, nullptr);
    for (int y = 0; y < 64; y += 9)
        for (int x = 0; x < 64; x += 7)
            EXPECT_LE(gptest::ChannelDiff(At(back->pixels(), x, y), Pattern(x, y)), 26);
}

namespace {

// Reads a TIFF file with libtiff's RGBA reader: 0xAABBGGRR values, top row first.
std::vector<uint32_t> TiffRGBA(const QString &file, uint32_t &w, uint32_t &h, uint16_t &bps, uint16_t &spp,
                               int page = 0) {
    TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "r");
    if (!t)
        return {};
    TIFFSetDirectory(t, tdir_t(page));
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &bps);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    std::vector<uint32_t> v(size_t(w) * h);
    TIFFReadRGBAImageOriented(t, w, h, v.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(t);
    return v;
}

uint32_t FromTiff(uint32_t v) { // to straight 0xAARRGGBB
    return TIFFGetA(v) << 24 | TIFFGetR(v) << 16 | TIFFGetG(v) << 8 | TIFFGetB(v);
}

} // namespace

TEST_F(Session, TiffAtEveryDepthReadBackByLibtiff) {
    auto rgb = gptest::PatternImage(19, 11, PixelFormat24bppRGB);
    auto argb = gptest::PatternImage(19, 11, PixelFormat32bppARGB, true);
    auto idx4 = Image::Create(19, 11, PixelFormat4bppIndexed);
    auto idx8 = Image::Create(19, 11, PixelFormat8bppIndexed);
    auto bw = Image::Create(19, 11, PixelFormat1bppIndexed);
    for (auto *i : {idx4.get(), idx8.get(), bw.get()}) {
        PixelStore &px = i->pixels();
        const uint32_t n = uint32_t(px.palette.size());
        for (uint32_t k = 0; k < n; ++k)
            px.palette[k] = MakeARGB(255, uint8_t(k * 17), uint8_t(255 - k), uint8_t(k * 5));
        if (n == 2)
            px.palette = {0xFF000000, 0xFFFFFFFF};
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 19; ++x)
                px.setIndex(x, y, uint32_t(x * 3 + y) % n);
    }
    struct Case {
        Image *img;
        int32_t depth;
        uint16_t bps, spp;
    } cases[] = {{rgb.get(), 24, 8, 3},
                 {argb.get(), 32, 8, 4},
                 {idx8.get(), 8, 8, 1},
                 {idx4.get(), 4, 4, 1},
                 {bw.get(), 1, 1, 1}};
    for (const Case &c : cases) {
        const QString file = path(QString("d%1.tif").arg(c.depth));
        int32_t depth = c.depth;
        EncoderParameters p;
        p.Count = 1, p.Parameter[0] = {EncoderColorDepth, 1, EncoderParameterValueType::Long, &depth};
        ASSERT_EQ(c.img->Save(file, EncoderTIFF, &p), Status::Ok) << c.depth;
        uint32_t w = 0, h = 0;
        uint16_t bps = 0, spp = 0;
        const auto v = TiffRGBA(file, w, h, bps, spp);
        ASSERT_EQ(w, 19u);
        ASSERT_EQ(h, 11u);
        EXPECT_EQ(bps, c.bps) << c.depth;
        EXPECT_EQ(spp, c.spp) << c.depth;
        for (int y = 0; y < 11; ++y)
            for (int x = 0; x < 19; ++x) {
                const uint32_t want = At(c.img->pixels(), x, y), got = FromTiff(v[size_t(y) * 19 + x]);
                if (c.depth == 32) // libtiff premultiplies on reading: compare premultiplied
                    EXPECT_LE(gptest::ChannelDiff(got,
                                                  [&] {
                                                      const uint32_t a = want >> 24;
                                                      uint32_t r = a << 24;
                                                      for (int k = 0; k < 24; k += 8)
                                                          r |= ((((want >> k) & 0xFF) * a + 127) / 255) << k;
                                                      return r;
                                                  }()),
                              1);
                else
                    EXPECT_EQ(got, want) << c.depth << " " << x << "," << y;
            }
        // And ours reads its own file back the same.
        auto back = Image::FromFile(file, kLayerLimit);
        ASSERT_NE(back, nullptr);
        for (int y = 0; y < 11; y += 3)
            for (int x = 0; x < 19; x += 4)
                EXPECT_EQ(At(back->pixels(), x, y), At(c.img->pixels(), x, y)) << c.depth;
    }
}

TEST_F(Session, MultiPageTiffWrittenByLibtiff) {
    const QString file = path("two.tif");
    TIFF *t = TIFFOpen(file.toLocal8Bit().constData(), "w");
    ASSERT_NE(t, nullptr);
    const int sizes[2][2] = {{8, 8}, {6, 4}};
    for (int page = 0; page < 2; ++page) {
        const int w = sizes[page][0], h = sizes[page][1];
        TIFFSetField(t, TIFFTAG_IMAGEWIDTH, w);
        TIFFSetField(t, TIFFTAG_IMAGELENGTH, h);
        TIFFSetField(t, TIFFTAG_BITSPERSAMPLE, 8);
        TIFFSetField(t, TIFFTAG_SAMPLESPERPIXEL, 3);
        TIFFSetField(t, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
        TIFFSetField(t, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(t, TIFFTAG_COMPRESSION, page ? COMPRESSION_DEFLATE : COMPRESSION_NONE);
        TIFFSetField(t, TIFFTAG_SUBFILETYPE, FILETYPE_PAGE);
        std::vector<uint8_t> row(size_t(w) * 3);
        for (int x = 0; x < w; ++x)
            row[3 * x] = page ? 0 : 255, row[3 * x + 2] = page ? 255 : 0;
        for (int y = 0; y < h; ++y)
            TIFFWriteScanline(t, row.data(), uint32_t(y), 0);
        TIFFWriteDirectory(t);
    }
    TIFFClose(t);
    auto img = Image::FromFile(file, kLayerLimit);
    ASSERT_NE(img, nullptr);
    uint32_t n = 0;
    ASSERT_EQ(img->GetFrameCount(FrameDimensionPage, &n), Status::Ok);
    EXPECT_EQ(n, 2u);
    EXPECT_EQ(img->GetFrameCount(FrameDimensionTime, &n), Status::InvalidParameter);
    EXPECT_EQ(At(img->pixels(), 3, 3), 0xFFFF0000u);
    ASSERT_EQ(img->SelectActiveFrame(FrameDimensionPage, 1), Status::Ok);
    EXPECT_EQ(img->GetWidth(), 6u);
    EXPECT_EQ(img->GetHeight(), 4u);
    EXPECT_EQ(At(img->pixels(), 5, 3), 0xFF0000FFu);
}

// Pages at 16 bits a sample go through libtiff's general reader: whole ones decode to every pixel,
// and a page whose strip does not decode (broken LZW or Deflate bytes, a compression nobody knows)
// fails instead of giving a black picture.
TEST_F(Session, TiffPagesThatDoNotDecodeAreRefused) {
    const int W = 17, H = 9;
    for (uint16_t compression : {uint16_t(COMPRESSION_NONE), uint16_t(COMPRESSION_LZW),
                                 uint16_t(COMPRESSION_DEFLATE), uint16_t(COMPRESSION_ADOBE_DEFLATE)}) {
        SCOPED_TRACE(compression);
        const QString whole = path("whole.tif");
        ASSERT_TRUE(tifftest::Write16BitRGB(whole, W, H, compression));
        auto img = Image::FromFile(whole, kLayerLimit);
        ASSERT_NE(img, nullptr);
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x)
                ASSERT_EQ(At(img->pixels(), x, y) & 0xFFFFFF, uint32_t(tifftest::Channel(x, y, 0)) << 16 |
                                                                  uint32_t(tifftest::Channel(x, y, 1)) << 8 |
                                                                  tifftest::Channel(x, y, 2))
                    << x << "," << y;
        if (compression == COMPRESSION_NONE) {
            ASSERT_TRUE(tifftest::SetCompressionCode(whole, 33000));
        } else {
            ASSERT_TRUE(tifftest::BreakFirstStrip(whole));
        }
        EXPECT_EQ(Image::FromFile(whole, kLayerLimit), nullptr);
    }
}

// Files of 200 bytes or fewer whose chunks or tags claim far more than their pictures (testdata/):
// a page of 65535 x 900 pixels of 65535 samples (strips of 171 GB), PNG text chunks that announce
// 1 GB and 2 GB, pages of 65535 samples a pixel with strips just under the 1 GiB an allocation may
// take, a 16384 x 16384 page whose strip is not there, a small page in one huge tile. Each is
// refused, from a file and from memory, before memory is set aside for it; a PNG whose text chunks
// are all there opens.
TEST_F(Session, FilesClaimingMoreThanTheirPictureAreRefusedWithoutItsMemory) {
    const QString dir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/gdiplus/testdata/");
    QStringList files{tifftest::HugeStripFixture()};
    for (const char *size : {"1g", "2g"})
        for (const char *kind : {"tEXt", "zTXt", "iTXt"})
            files << dir + QStringLiteral("text-claims-%1-%2.png").arg(size, kind);
    files << dir + "wide-samples-5000.tif" << dir + "wide-samples-16384.tif" << dir + "page-without-data.tif"
          << dir + "tile-over-small-page.tif";
    bool peakUnknown = false;
    for (const QString &file : files) {
        SCOPED_TRACE(file.toStdString());
        const std::vector<uint8_t> bytes = sys::ReadFileBytes(file).value_or(std::vector<uint8_t>{});
        ASSERT_FALSE(bytes.empty());
        ASSERT_LE(bytes.size(), 200u);
        std::unique_ptr<Image> fromFile, fromMemory;
        const int64_t grown = tifftest::PeakMemoryGrowth([&] {
            fromFile = Image::FromFile(file, kLayerLimit);
            fromMemory = Image::FromStream(*Stream::FromBytes(bytes), kLayerLimit);
        });
        EXPECT_EQ(fromFile, nullptr);
        EXPECT_EQ(fromMemory, nullptr);
        if (grown >= 0)
            EXPECT_LT(grown, int64_t(32) << 20) << "the refusal took " << grown / 1024 << " kB";
        else
            peakUnknown = true;
    }
    auto real = Image::FromFile(dir + "text-real.png", kLayerLimit);
    ASSERT_NE(real, nullptr);
    EXPECT_EQ(real->GetWidth(), 1u);
    EXPECT_EQ(At(real->pixels(), 0, 0) & 0xFFFFFF, 0x0000FFu);
    if (peakUnknown)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
}

namespace {

// The largest difference of a channel between a page read and want(x, y) (straight 0xAARRGGBB);
// -1 when the page was not read, or not at w x h.
template <class F> int WorstDiff(const std::unique_ptr<Image> &img, int w, int h, F want) {
    if (!img || int(img->GetWidth()) != w || int(img->GetHeight()) != h)
        return -1;
    std::vector<uint32_t> row(static_cast<size_t>(w));
    int worst = 0;
    for (int y = 0; y < h; ++y) {
        img->pixels().readStraight(y, reinterpret_cast<uint8_t *>(row.data()));
        for (int x = 0; x < w; ++x)
            worst = std::max(worst, gptest::ChannelDiff(row[size_t(x)], want(x, y)));
    }
    return worst;
}

// The pages of tiff_testkit: opaque grey of Channel 0 at 16 bits with alpha (in a strip or a tile)
// or at 8 bits through JPEG, bilevel.
enum class PageKind { GreyAlpha16, TiledGreyAlpha16, Bilevel, JpegGrey };
uint32_t Want(PageKind k, int32_t x, int32_t y) {
    const uint32_t g = tifftest::Channel(x, y, 0);
    if (k == PageKind::Bilevel)
        return tifftest::Black(x, y) ? 0xFF000000u : 0xFFFFFFFFu;
    return 0xFF000000u | g << 16 | g << 8 | g;
}

} // namespace

// What a strip costs follows what its bytes can decode to, for each compression libtiff reads with
// a bound: a 64 x 48 page in one strip (or tile), written by libtiff, reads back whole; the same
// file whose tags claim a 16384 x 16384 page (the found file's layout: for 16 bits of grey and
// alpha a strip of a gigabyte, for the JPEG and bilevel pages a page that libtiff fills out with
// blank rows) is refused with next to no memory. Before, the claims took up to a gigabyte (JPEG
// nearly two), and the Group 4 and JPEG pages opened.
TEST_F(Session, TiffStripsClaimingMoreThanTheirBytesCanDecodeToAreRefusedWithinTheirBytes) {
    const struct {
        const char *name;
        uint16_t compression;
        PageKind kind;
    } cases[] = {
        {"none", COMPRESSION_NONE, PageKind::GreyAlpha16},
        {"LZW", COMPRESSION_LZW, PageKind::GreyAlpha16},
        {"PackBits", COMPRESSION_PACKBITS, PageKind::GreyAlpha16},
        {"Deflate", COMPRESSION_DEFLATE, PageKind::GreyAlpha16},
        {"Adobe Deflate", COMPRESSION_ADOBE_DEFLATE, PageKind::GreyAlpha16},
        {"ZSTD", COMPRESSION_ZSTD, PageKind::GreyAlpha16},
        {"LZMA", COMPRESSION_LZMA, PageKind::GreyAlpha16},
        {"Deflate, a tile", COMPRESSION_DEFLATE, PageKind::TiledGreyAlpha16},
        {"CCITT RLE", COMPRESSION_CCITTRLE, PageKind::Bilevel},
        {"CCITT Group 3", COMPRESSION_CCITTFAX3, PageKind::Bilevel},
        {"CCITT Group 4", COMPRESSION_CCITTFAX4, PageKind::Bilevel},
        {"JPEG", COMPRESSION_JPEG, PageKind::JpegGrey},
    };
    const int W = 64, H = 48;
    bool peakUnknown = false;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString file = path(QStringLiteral("page.tif"));
        const bool written = c.kind == PageKind::GreyAlpha16 || c.kind == PageKind::TiledGreyAlpha16
                                 ? tifftest::Write16BitGreyAlpha(file, W, H, c.compression,
                                                                 c.kind == PageKind::TiledGreyAlpha16)
                             : c.kind == PageKind::Bilevel ? tifftest::WriteBilevel(file, W, H, c.compression)
                                                           : tifftest::WriteGrey(file, W, H, c.compression);
        ASSERT_TRUE(written);
        const int worst = WorstDiff(Image::FromFile(file, kLayerLimit), W, H,
                                    [&](int x, int y) { return Want(c.kind, x, y); });
        ASSERT_GE(worst, 0) << "not read back whole";
        EXPECT_LE(worst, c.kind == PageKind::JpegGrey ? 8 : 0);

        ASSERT_TRUE(tifftest::ClaimPageSize(file, 16384, 16384));
        std::unique_ptr<Image> claimed;
        const int64_t grown =
            tifftest::PeakMemoryGrowth([&] { claimed = Image::FromFile(file, kLayerLimit); });
        EXPECT_EQ(claimed, nullptr);
        if (grown >= 0)
            EXPECT_LT(grown, int64_t(8) << 20) << "the refusal took " << grown / 1024 << " kB";
        else
            peakUnknown = true;
    }
    if (peakUnknown)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
}

// A strip is coded arithmetically only when its frame says so: a Huffman-coded strip with a segment
// that conditions an arithmetic coder before its frame, or in the page's JPEGTables (which libjpeg
// reads without complaint), reads back whole, and claiming a page of 16384 x 16384 it is held to
// Huffman coding's bound like any other. Before, the segment let the claim through to the decoder.
TEST_F(Session, AConditioningSegmentDoesNotMakeAHuffmanStripArithmetic) {
    const int W = 64, H = 48;
    const std::vector<uint8_t> jpeg =
        jpegtest::CompressedJPEG(W, H, 1, JCS_GRAYSCALE, [](int y, JSAMPLE *row) {
            for (int x = 0; x < W; ++x)
                row[x] = tifftest::Channel(x, y, 0);
        });
    const std::vector<uint8_t> dac = {0xFF, 0xCC, 0x00, 0x04, 0x00, 0x10}; // DC table 0, L 0, U 1
    std::vector<uint8_t> conditioned = jpeg;
    conditioned.insert(conditioned.begin() + 2, dac.begin(), dac.end());
    std::vector<uint8_t> tables = {0xFF, 0xD8};
    tables.insert(tables.end(), dac.begin(), dac.end());
    tables.insert(tables.end(), {0xFF, 0xD9});
    const QString file = path(QStringLiteral("dac.tif"));
    for (const bool inTables : {false, true}) {
        SCOPED_TRACE(inTables ? "in the tables" : "in the strip");
        ASSERT_TRUE(inTables ? tifftest::WriteJpegStrip(file, W, H, jpeg, tables)
                             : tifftest::WriteJpegStrip(file, W, H, conditioned));
        const int worst = WorstDiff(Image::FromFile(file, kLayerLimit), W, H,
                                    [](int x, int y) { return Want(PageKind::JpegGrey, x, y); });
        ASSERT_GE(worst, 0) << "not read back whole";
        EXPECT_LE(worst, 8);
        ASSERT_TRUE(tifftest::ClaimPageSize(file, 16384, 16384));
        std::unique_ptr<Image> claimed;
        const int64_t grown =
            tifftest::PeakMemoryGrowth([&] { claimed = Image::FromFile(file, kLayerLimit); });
        EXPECT_EQ(claimed, nullptr);
        if (grown >= 0) {
            EXPECT_LT(grown, int64_t(8) << 20) << "the refusal took " << grown / 1024 << " kB";
        }
    }
}

// Whether a strip codes arithmetically is its own frame header's to say: a page's JPEGTables that
// hold an arithmetic frame header (libjpeg takes no frame in the tables, so no strip of the page
// decodes) leave a Huffman-coded strip under Huffman coding's bound, and a colour page claiming
// 8192 x 8192 over that strip is refused before libtiff sets aside (and clears) a buffer for the
// strip. Before, the tables lifted the bound and the refusal came from the decoder, after that.
TEST_F(Session, AnArithmeticFrameInTheTablesDoesNotLiftAHuffmanStripsBound) {
    const int W = 64, H = 48;
    const std::vector<uint8_t> jpeg = jpegtest::CompressedJPEG(W, H, 3, JCS_RGB, [](int y, JSAMPLE *row) {
        for (int x = 0; x < W; ++x)
            for (int c = 0; c < 3; ++c)
                row[3 * x + c] = tifftest::Channel(x, y, c);
    });
    // start of image; an arithmetic sequential frame of three 8-bit components, 64 x 48, the first
    // sampled 2 x 2; end of image
    const std::vector<uint8_t> tables = {0xFF, 0xD8, 0xFF, 0xC9, 0x00, 0x11, 0x08, 0x00,
                                         0x30, 0x00, 0x40, 0x03, 0x01, 0x22, 0x00, 0x02,
                                         0x11, 0x01, 0x03, 0x11, 0x01, 0xFF, 0xD9};
    const QString file = path(QStringLiteral("arith-tables.tif"));
    ASSERT_TRUE(tifftest::WriteJpegStrip(file, W, H, jpeg, tables, 3));
    ASSERT_TRUE(tifftest::ClaimPageSize(file, 8192, 8192));
    std::unique_ptr<Image> claimed;
    const int64_t grown = tifftest::PeakMemoryGrowth([&] { claimed = Image::FromFile(file, kLayerLimit); });
    EXPECT_EQ(claimed, nullptr);
    if (grown < 0)
        GTEST_SKIP() << "the system does not tell the peak of the resident memory";
    EXPECT_LT(grown, int64_t(8) << 20) << "the refusal took " << grown / 1024 << " kB";
}

// Pages whose bytes do fill them still open: real-sized 16-bit pages in one LZW or Deflate strip,
// pixel for pixel; a 4000 x 4000 white page, as compressible as Deflate and LZW get; a flat
// JPEG page, Huffman-coded and coded arithmetically, which packs far more pixels a byte than
// Huffman coding can (its coding has no bound: the page bound holds); and for every compression
// libtiff writes here, pages of one value as compressible as it gets (Deflate, ZSTD and LZMA at
// their highest levels, PackBits runs of 128, all-white fax pages of a bit a row, flat JPEG in grey
// and at 4:2:0 with the tables in the strips), in many strips with a shorter last one, in tiles and
// in planes apart.
TEST_F(Session, TiffPagesWhoseBytesFillThemStillOpen) {
    const QString file = path(QStringLiteral("page.tif"));
    for (uint16_t compression : {uint16_t(COMPRESSION_LZW), uint16_t(COMPRESSION_DEFLATE)}) {
        SCOPED_TRACE(compression);
        ASSERT_TRUE(tifftest::Write16BitRGB(file, 1200, 900, compression));
        EXPECT_EQ(WorstDiff(Image::FromFile(file, kLayerLimit), 1200, 900,
                            [](int x, int y) {
                                return 0xFF000000u | uint32_t(tifftest::Channel(x, y, 0)) << 16 |
                                       uint32_t(tifftest::Channel(x, y, 1)) << 8 | tifftest::Channel(x, y, 2);
                            }),
                  0);
        ASSERT_TRUE(
            tifftest::detail::WritePage(file, 4000, 4000, 8, 3, PHOTOMETRIC_RGB, compression, false,
                                        [](int32_t, uint8_t *b) { std::fill(b, b + 12000, uint8_t(255)); }));
        EXPECT_EQ(
            WorstDiff(Image::FromFile(file, kLayerLimit), 4000, 4000, [](int, int) { return 0xFFFFFFFFu; }),
            0);
    }
    for (const bool arithmetic : {false, true}) {
        SCOPED_TRACE(arithmetic);
        const std::vector<uint8_t> jpeg = jpegtest::FlatGreyJPEG(2048, 2048, arithmetic);
        EXPECT_EQ(jpeg.size() * 512 < size_t(2048) * 2048, arithmetic)
            << "pixels a byte beyond Huffman coding";
        ASSERT_TRUE(tifftest::WriteJpegStrip(file, 2048, 2048, jpeg));
        const int worst =
            WorstDiff(Image::FromFile(file, kLayerLimit), 2048, 2048, [](int, int) { return 0xFFC8C8C8u; });
        ASSERT_GE(worst, 0) << "not read";
        EXPECT_LE(worst, 1);
    }
    using tifftest::FlatPage;
    const auto jpegInStrips = [](TIFF *t) { TIFFSetField(t, TIFFTAG_JPEGTABLESMODE, 0); };
    const auto jpeg420 = [](TIFF *t) {
        TIFFSetField(t, TIFFTAG_YCBCRSUBSAMPLING, 2, 2);
        TIFFSetField(t, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
        TIFFSetField(t, TIFFTAG_JPEGTABLESMODE, 0);
    };
    constexpr uint16_t kGrey = PHOTOMETRIC_MINISBLACK, kWhite0 = PHOTOMETRIC_MINISWHITE,
                       kRGB = PHOTOMETRIC_RGB, kYCbCr = PHOTOMETRIC_YCBCR;
    const uint32_t black = 0xFF000000u, white = 0xFFFFFFFFu, grey = 0xFF808080u;
    const struct {
        const char *name;
        FlatPage page;
        uint32_t want;
        int tolerance;
    } flat[] = {
        {"none", {2048, 2048, 8, 1, kGrey, COMPRESSION_NONE}, black, 0},
        {"LZW of constant bytes", {2048, 2048, 8, 1, kGrey, COMPRESSION_LZW}, black, 0},
        {"PackBits runs of 128", {2048, 2048, 8, 1, kGrey, COMPRESSION_PACKBITS}, black, 0},
        {"PackBits, bilevel", {2048, 4096, 1, 1, kWhite0, COMPRESSION_PACKBITS}, white, 0},
        {"Deflate at level 9",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_ADOBE_DEFLATE, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_ZIPQUALITY, 9); }},
         black,
         0},
        {"Deflate at level 12",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_DEFLATE, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_ZIPQUALITY, 12); }},
         black,
         0},
        {"ZSTD at level 22",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_ZSTD, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_ZSTD_LEVEL, 22); }},
         black,
         0},
        {"LZMA at preset 9",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_LZMA, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_LZMAPRESET, 9); }},
         black,
         0},
        {"PixarLog",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_PIXARLOG, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_PIXARLOGQUALITY, 9); }},
         black,
         1},
        {"SGILog",
         {2048, 2048, 16, 1, PHOTOMETRIC_LOGL, COMPRESSION_SGILOG, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_SGILOGDATAFMT, SGILOGDATAFMT_16BIT); }},
         black,
         1},
        {"WebP", {1024, 1024, 8, 3, kRGB, COMPRESSION_WEBP}, black, 2},
        {"LERC", {1024, 1024, 8, 1, kGrey, COMPRESSION_LERC}, black, 0},
        {"CCITT RLE, white", {1728, 2048, 1, 1, kWhite0, COMPRESSION_CCITTRLE}, white, 0},
        {"CCITT RLE/W, white", {1728, 2048, 1, 1, kWhite0, COMPRESSION_CCITTRLEW}, white, 0},
        {"Group 3, white", {2048, 2048, 1, 1, kWhite0, COMPRESSION_CCITTFAX3}, white, 0},
        {"Group 3 2-D, white",
         {2048, 2048, 1, 1, kWhite0, COMPRESSION_CCITTFAX3, 0, 0, false, 0,
          [](TIFF *t) { TIFFSetField(t, TIFFTAG_GROUP3OPTIONS, GROUP3OPT_2DENCODING); }},
         white,
         0},
        {"Group 4, white", {2048, 2048, 1, 1, kWhite0, COMPRESSION_CCITTFAX4}, white, 0},
        {"Group 4, white, a pixel wide", {1, 65535, 1, 1, kWhite0, COMPRESSION_CCITTFAX4}, white, 0},
        {"Group 4, white, strips of 1000 rows",
         {2048, 4500, 1, 1, kWhite0, COMPRESSION_CCITTFAX4, 1000},
         white,
         0},
        {"flat JPEG, grey", {2048, 2048, 8, 1, kGrey, COMPRESSION_JPEG, 0, 0, false, 128}, grey, 1},
        {"flat JPEG, grey, tables in the strip",
         {2048, 2048, 8, 1, kGrey, COMPRESSION_JPEG, 0, 0, false, 128, jpegInStrips},
         grey,
         1},
        {"flat JPEG at 4:2:0",
         {2048, 2048, 8, 3, kYCbCr, COMPRESSION_JPEG, 0, 0, false, 128, jpeg420},
         grey,
         1},
        {"flat JPEG at 4:2:0, strips of 16 rows, the last of one",
         {2000, 2001, 8, 3, kYCbCr, COMPRESSION_JPEG, 16, 0, false, 128, jpeg420},
         grey,
         1},
        {"flat JPEG, grey, tiles",
         {2000, 2000, 8, 1, kGrey, COMPRESSION_JPEG, 0, 256, false, 128, jpegInStrips},
         grey,
         1},
        {"LZW, strips of 7 rows, the last of 2", {1000, 1003, 8, 3, kRGB, COMPRESSION_LZW, 7}, black, 0},
        {"LZW, planes apart", {3000, 2001, 8, 3, kRGB, COMPRESSION_LZW, 64, 0, true}, black, 0},
        {"Deflate, planes apart, tiles",
         {3000, 2001, 8, 3, kRGB, COMPRESSION_ADOBE_DEFLATE, 0, 256, true},
         black,
         0},
        {"none, 16 bits, planes apart, strips of 10",
         {999, 1001, 16, 3, kRGB, COMPRESSION_NONE, 10, 0, true},
         black,
         0},
        {"Deflate, YCbCr at 4:2:0, strips of 17 rows",
         {2000, 1001, 8, 3, kYCbCr, COMPRESSION_ADOBE_DEFLATE, 17, 0, false, 128},
         grey,
         1},
        {"ZSTD, tiles of 16", {1024, 1024, 8, 1, kGrey, COMPRESSION_ZSTD, 0, 16}, black, 0},
    };
    for (const auto &c : flat) {
        SCOPED_TRACE(c.name);
        if (!TIFFIsCODECConfigured(c.page.compression))
            continue; // a libtiff built without it
        ASSERT_TRUE(tifftest::WriteFlatPage(file, c.page));
        const int worst = WorstDiff(Image::FromFile(file, kLayerLimit), int(c.page.w), int(c.page.h),
                                    [&](int, int) { return c.want; });
        ASSERT_GE(worst, 0) << "not read";
        EXPECT_LE(worst, c.tolerance);
    }
}

TEST_F(Session, BmpBothWays) {
    for (PixelFormat f : {PixelFormat24bppRGB, PixelFormat32bppARGB, PixelFormat8bppIndexed}) {
        auto img = gptest::PatternImage(9, 5, f == PixelFormat8bppIndexed ? PixelFormat24bppRGB : f,
                                        f == PixelFormat32bppARGB);
        if (f == PixelFormat8bppIndexed) {
            img = Image::Create(9, 5, f);
            for (size_t k = 0; k < 256; ++k)
                img->pixels().palette[k] = MakeARGB(255, uint8_t(k), uint8_t(k / 2), 7);
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 9; ++x)
                    img->pixels().setIndex(x, y, uint32_t(x * 20 + y));
        }
        const QString file = path("x.bmp");
        ASSERT_EQ(img->Save(file, EncoderBMP, nullptr), Status::Ok);
        QImage q(file);
        ASSERT_FALSE(q.isNull());
        q = q.convertToFormat(QImage::Format_ARGB32);
        auto back = Image::FromFile(file, kLayerLimit);
        ASSERT_NE(back, nullptr);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 9; ++x) {
                EXPECT_EQ(QtPixel(q, x, y) & 0xFFFFFF, At(img->pixels(), x, y) & 0xFFFFFF);
                EXPECT_EQ(At(back->pixels(), x, y) & 0xFFFFFF, At(img->pixels(), x, y) & 0xFFFFFF);
            }
    }
    // Qt's BMP read by ours (through the raster layer's loader).
    QImage src(5, 3, QImage::Format_RGB32);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            src.setPixel(x, y, Pattern(x, y));
    ASSERT_TRUE(src.save(path("qt.bmp"), "BMP"));
    auto ours = Image::FromFile(path("qt.bmp"), kLayerLimit);
    ASSERT_NE(ours, nullptr);
    EXPECT_EQ(ours->GetRawFormat(), ImageFormatBMP);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 5; ++x)
            EXPECT_EQ(At(ours->pixels(), x, y), Pattern(x, y));
}

TEST_F(Session, ImageMagickReadsWhatWeWrite) {
    if (!gptest::HaveConvert())
        GTEST_SKIP() << "ImageMagick is not installed";
    auto img = gptest::PatternImage(21, 13, PixelFormat32bppARGB, true);
    auto smooth = Image::Create(21, 13, PixelFormat24bppRGB); // JPEG keeps smooth pictures close
    for (int y = 0; y < 13; ++y)
        for (int x = 0; x < 21; ++x) {
            const uint8_t p[3] = {uint8_t(40 + 6 * x), uint8_t(200 - 9 * y), uint8_t(90 + 3 * (x + y))};
            std::memcpy(smooth->pixels().row(y) + 3 * x, p, 3);
        }
    struct Case {
        const char *name;
        CLSID enc;
        bool alpha;
        int tolerance;
    } cases[] = {{"a.png", EncoderPNG, true, 0},
                 {"a.tif", EncoderTIFF, true, 1},
                 {"a.bmp", EncoderBMP, true, 0},
                 {"a.jpg", EncoderJPEG, false, 12}};
    for (const Case &c : cases) {
        const Image &src = c.alpha ? *img : *smooth;
        ASSERT_EQ(src.Save(path(c.name), c.enc, nullptr), Status::Ok);
        int32_t w = 0, h = 0;
        const auto rgba = gptest::ConvertToRGBA(path(c.name), w, h);
        ASSERT_EQ(w, 21) << c.name;
        ASSERT_EQ(h, 13) << c.name;
        ASSERT_EQ(rgba.size(), size_t(21 * 13 * 4)) << c.name;
        int worst = 0;
        for (int y = 0; y < 13; ++y)
            for (int x = 0; x < 21; ++x) {
                const uint8_t *p = &rgba[size_t(y * 21 + x) * 4];
                const uint32_t want = At(src.pixels(), x, y);
                const uint32_t got =
                    uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[3]) << 24;
                if (!c.alpha) {
                    worst = std::max(worst, gptest::ChannelDiff(got & 0xFFFFFF, want & 0xFFFFFF));
                    continue;
                }
                if ((want >> 24) < 8)
                    continue; // colours under near-zero alpha carry no information
                worst = std::max(worst, gptest::ChannelDiff(got, want));
            }
        EXPECT_LE(worst, c.tolerance) << c.name;
    }
}

TEST_F(Session, HostileBytesAreRefused) {
    for (const char *head : {"\x89PNG\r\n\x1a\n", "GIF89a", "\xFF\xD8\xFF", "II*\0", "BM"}) {
        std::vector<uint8_t> b(head, head + std::strlen(head) + (head[0] == 'I' ? 1 : 0));
        b.resize(64, 0xFF);
        EXPECT_EQ(Load(b), nullptr) << head;
    }
    // A JPEG page of a million 16 x 16 tiles that all lie over the same 8 MB (the tables of their
    // places and sizes, no JPEG marker among them) fails at its first tile: each tile has far more
    // bytes than Huffman coding needs, so none is looked through for an arithmetic coder. Before,
    // each was, the 8 MB a million times over (hours).
    {
        const uint32_t side = 16384, tile = 16, tiles = (side / tile) * (side / tile);
        std::vector<uint8_t> b = {'I', 'I', 42, 0};
        const auto u16 = [&b](uint32_t v) { b.push_back(uint8_t(v)), b.push_back(uint8_t(v >> 8)); };
        const auto u32 = [&](uint32_t v) { u16(v & 0xFFFF), u16(v >> 16); };
        u32(8 + 8 * tiles); // the directory after the two tables
        for (uint32_t k = 0; k < tiles; ++k)
            u32(8); // each tile from the first byte of the tables ...
        for (uint32_t k = 0; k < tiles; ++k)
            u32(8 * tiles); // ... over both
        const uint32_t entries[][3] = {
            {256, 4, side}, {257, 4, side}, {258, 3, 8}, {259, 3, COMPRESSION_JPEG}, {262, 3, 1}, {277, 3, 1},
            {322, 3, tile}, {323, 3, tile}, {324, 4, 8}, {325, 4, 8 + 4 * tiles}};
        u16(10);
        for (const auto &[tag, type, value] : entries) {
            const uint32_t count = tag == 324 || tag == 325 ? tiles : 1;
            u16(tag), u16(type), u32(count);
            type == 3 ? (u16(value), u16(0)) : u32(value);
        }
        u32(0);
        EXPECT_EQ(Load(b), nullptr);
    }
    EXPECT_EQ(Load({}), nullptr);
    Status s = Status::Ok;
    EXPECT_EQ(Image::FromFile(path("missing.png"), kLayerLimit, &s), nullptr);
    EXPECT_EQ(s, Status::FileNotFound);
}

TEST_F(Session, RotateFlipAndViewsOverOutsideMemory) {
    std::vector<uint8_t> mem(3 * 2 * 4);
    for (int i = 0; i < 6; ++i)
        mem[size_t(4 * i)] = uint8_t(i); // blue = index, rows of 3
    auto view = Image::FromScan0(3, 2, 12, PixelFormat32bppARGB, mem.data());
    ASSERT_NE(view, nullptr);
    ASSERT_EQ(view->RotateFlip(RotateFlipType::RotateNoneFlipY), Status::Ok);
    EXPECT_EQ(mem[0], 3); // the caller's own memory turned
    EXPECT_EQ(view->RotateFlip(RotateFlipType::Rotate90FlipNone), Status::InvalidParameter);
    auto own = Image::Create(3, 2, PixelFormat24bppRGB);
    for (int i = 0; i < 6; ++i)
        own->pixels().row(i / 3)[3 * (i % 3)] = uint8_t(i);
    ASSERT_EQ(own->RotateFlip(RotateFlipType::Rotate90FlipNone), Status::Ok);
    ASSERT_EQ(own->GetWidth(), 2u);
    EXPECT_EQ(own->pixels().row(0)[0], 3); // clockwise: the bottom-left comes to the top-left
    EXPECT_EQ(own->pixels().row(0)[3], 0);
    EXPECT_EQ(own->pixels().row(2)[3], 2);
}

// A page shows as stored whatever its Orientation tag says and however it is stored: striped at 8
// and 16 bits a sample, tiled, grey, palette and with alpha, as ImageMagick reads the stored rows.
TEST_F(Session, TiffPagesShowAsStoredWhateverTheirOrientation) {
    ASSERT_TRUE(gptest::HaveConvert());
    const int W = 19, H = 11;
    auto src = gptest::PatternImage(W, H, PixelFormat32bppARGB, true);
    ASSERT_EQ(src->Save(path("src.png"), EncoderPNG, nullptr), Status::Ok);
    const struct {
        const char *name;
        QStringList ops;
    } layouts[] = {
        {"strip8", {"-alpha", "off", "-type", "TrueColor", "-depth", "8"}},
        {"strip16", {"-alpha", "off", "-type", "TrueColor", "-depth", "16"}},
        {"tiled", {"-alpha", "off", "-type", "TrueColor", "-depth", "8"}},
        {"grey", {"-alpha", "off", "-colorspace", "gray", "-type", "Grayscale", "-depth", "8"}},
        {"palette", {"-alpha", "off", "-colors", "16", "-type", "Palette", "-depth", "8"}},
        {"alpha", {"-type", "TrueColorAlpha", "-depth", "8"}},
    };
    // Two runs write every file, the tiled ones in the second (each clone states all its settings,
    // which outlive the parentheses); one run reads them all back.
    QStringList files,
        args[2] = {{path("src.png")}, {path("src.png"), "-define", "tiff:tile-geometry=16x16"}};
    for (const char *orient : {"TopLeft", "BottomRight", "BottomLeft", "RightTop"})
        for (const auto &l : layouts) {
            files << path(QString("%1-%2.tif").arg(l.name, orient));
            args[QLatin1String(l.name) == "tiled"] << "("
                                                   << "+clone" << l.ops << "-orient" << orient << "-write"
                                                   << files.back() << "+delete"
                                                   << ")";
        }
    for (QStringList &a : args)
        ASSERT_EQ(QProcess::execute("convert", a << "null:"), 0) << a.join(' ').toStdString();
    QProcess read;
    read.start("convert", QStringList(files) << "-depth"
                                             << "8"
                                             << "rgba:-");
    ASSERT_TRUE(read.waitForFinished(60000));
    const QByteArray all = read.readAllStandardOutput();
    const qsizetype frame = qsizetype(W) * H * 4;
    ASSERT_EQ(all.size(), frame * files.size());
    for (qsizetype n = 0; n < files.size(); ++n) {
        SCOPED_TRACE(files[n].toStdString());
        auto img = Image::FromFile(files[n], kLayerLimit);
        ASSERT_NE(img, nullptr);
        ASSERT_EQ(int(img->GetWidth()), W);
        ASSERT_EQ(int(img->GetHeight()), H);
        int worst = 0;
        for (int y = 0; y < H; ++y)
            for (int x = 0; x < W; ++x) {
                const auto *p =
                    reinterpret_cast<const uint8_t *>(all.constData() + n * frame + (y * W + x) * 4);
                const uint32_t want =
                    uint32_t(p[2]) | uint32_t(p[1]) << 8 | uint32_t(p[0]) << 16 | uint32_t(p[3]) << 24;
                if ((want >> 24) < 8)
                    continue; // colours under near-zero alpha carry no information
                worst = std::max(worst, gptest::ChannelDiff(At(img->pixels(), x, y), want));
            }
        EXPECT_LE(worst, 1);
    }
}

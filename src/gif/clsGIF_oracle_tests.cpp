// The outside world as the oracle: giflib, gifsicle and ImageMagick read what we write, and we read
// what they write with the same frames, palettes, delays and disposals.
#include "gif/clsGIF.h"

#include "core/clsPal.h"
#include "gif/GIFTestSupport.h"

#include <QFile>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <random>

using namespace giftest;

namespace {

// One image as giflib decoded it. Pixels hold one colour index per byte, left to right and top to
// bottom; DGifSlurp has already put interlaced rows back in order, so interlaced is just the flag.
struct RefFrame {
    int left = 0, top = 0, width = 0, height = 0;
    bool interlaced = false;
    std::vector<uint8_t> pixels;
    std::vector<int32_t> colours; // the colour table in use (local or global), RGB
    // These defaults stand for an image without a graphics control extension. -1 is also giflib's
    // NO_TRANSPARENT_COLOR, so "no extension" and "extension without transparency" look alike to
    // the comparison.
    int disposal = 0, delay = 0, transparent = -1;
    bool userInput = false;
};
// A whole file as giflib sees it. ok stays false unless the complete file was decoded, so check it
// before trusting the rest.
struct RefFile {
    bool ok = false;
    int width = 0, height = 0;
    // -1 means that no loop block was found. 0 has to stay apart from it, as 0 is a stored count
    // (loop forever).
    int loops = -1;
    QString comment;
    std::vector<RefFrame> frames;
};

// Packs each entry with red in the low byte, the layout of clsGIF's palette getters: red 1, green
// 2, blue 3 gives 0x030201. A null map gives an empty list, and the palette comparison then has
// nothing to check.
std::vector<int32_t> Colours(const ColorMapObject *map) {
    std::vector<int32_t> c;
    if (!map)
        return c;
    for (int i = 0; i < map->ColorCount; ++i)
        c.push_back(map->Colors[i].Red | (map->Colors[i].Green << 8) | (map->Colors[i].Blue << 16));
    return c;
}

// Collects the loop count and the comment from one list of extension blocks. It runs once per
// image and once for the blocks after the last image, adding to the same ref: a later loop block
// replaces an earlier count, while the first comment with text is kept.
void ScanExtensions(RefFile &ref, int count, const ExtensionBlock *blocks) {
    for (int i = 0; i < count; ++i) {
        const ExtensionBlock &b = blocks[i];
        // giflib splits an extension into its first sub-block, which carries the function code,
        // and further blocks for the rest. The name is therefore in block i and the count in block
        // i + 1, as 1, low byte, high byte: {1, 0xE8, 0x03} gives 0xE8 + 3 * 256 = 1000. The
        // length tests come before the bytes are read.
        if (b.Function == APPLICATION_EXT_FUNC_CODE && b.ByteCount >= 11 &&
            std::memcmp(b.Bytes, "NETSCAPE2.0", 11) == 0 && i + 1 < count && blocks[i + 1].ByteCount >= 3 &&
            blocks[i + 1].Bytes[0] == 1)
            ref.loops = blocks[i + 1].Bytes[1] | (blocks[i + 1].Bytes[2] << 8);
        if (b.Function == COMMENT_EXT_FUNC_CODE && ref.comment.isEmpty()) {
            QString text;
            // Joins the sub-blocks of one comment. j == i lets in the comment block itself, and
            // after it just continuation blocks count, so a second comment ends the loop. A
            // comment of 300 characters arrives as 255 + 45.
            for (int j = i; j < count && (j == i || blocks[j].Function == CONTINUE_EXT_FUNC_CODE); ++j)
                for (int k = 0; k < blocks[j].ByteCount; ++k) {
                    const uint8_t ch = blocks[j].Bytes[k];
                    // Keeps printable ASCII, line feed and carriage return, the characters that
                    // clsGIF's reader keeps. A tab or a byte such as 200 is dropped on both sides,
                    // or the comment texts would differ.
                    if ((ch >= 32 && ch <= 126) || ch == 10 || ch == 13)
                        text.append(QChar(ch));
                }
            ref.comment = text;
        }
    }
}

// Decodes the file in one go with DGifSlurp, then copies what the tests need into ref, because
// DGifCloseFile frees giflib's own structures. If opening or decoding fails, the result has ok
// false and no frames.
RefFile ReadWithGiflib(const QString &path) {
    RefFile ref;
    int err = 0;
    GifFileType *gif = DGifOpenFileName(path.toLocal8Bit().constData(), &err);
    if (!gif)
        return ref;
    if (DGifSlurp(gif) != GIF_OK) {
        // A failed DGifSlurp leaves the file open, so it still has to be closed here.
        DGifCloseFile(gif, &err);
        return ref;
    }
    ref.ok = true;
    ref.width = gif->SWidth;
    ref.height = gif->SHeight;
    for (int i = 0; i < gif->ImageCount; ++i) {
        const SavedImage &s = gif->SavedImages[i];
        RefFrame f;
        f.left = s.ImageDesc.Left;
        f.top = s.ImageDesc.Top;
        f.width = s.ImageDesc.Width;
        f.height = s.ImageDesc.Height;
        f.interlaced = s.ImageDesc.Interlace;
        // giflib stores one byte per pixel whatever the colour depth, so the raster is width *
        // height bytes long.
        f.pixels.assign(s.RasterBits, s.RasterBits + size_t(f.width) * size_t(f.height));
        // A local table takes precedence over the global one. With neither, Colours gets null and
        // returns an empty list.
        f.colours = Colours(s.ImageDesc.ColorMap ? s.ImageDesc.ColorMap : gif->SColorMap);
        GraphicsControlBlock gcb;
        // The call fails for an image that has no control extension. gcb is then not filled in, so
        // the defaults of RefFrame must stay.
        if (DGifSavedExtensionToGCB(gif, i, &gcb) == GIF_OK) {
            f.disposal = gcb.DisposalMode;
            f.delay = gcb.DelayTime;
            f.transparent = gcb.TransparentColor;
            f.userInput = gcb.UserInputFlag;
        }
        ScanExtensions(ref, s.ExtensionBlockCount, s.ExtensionBlocks);
        ref.frames.push_back(std::move(f));
    }
    // giflib keeps the extensions before an image with that image, and those after the last image
    // on the file itself. Scanning the latter last keeps file order, which decides which comment
    // is the first.
    ScanExtensions(ref, gif->ExtensionBlockCount, gif->ExtensionBlocks);
    DGifCloseFile(gif, &err);
    return ref;
}

// Our reading of a file against giflib's.
void ExpectSameAsGiflib(clsGIF &g, const RefFile &ref, bool checkLoops = true) {
    // A fatal assertion in a helper leaves the helper alone: the calling test is marked as failed
    // but runs on.
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ(g.BgdWidth(), ref.width);
    EXPECT_EQ(g.BgdHeight(), ref.height);
    // Must hold before the loop, which uses our frame count to index giflib's frames.
    ASSERT_EQ(size_t(g.FramesCount()), ref.frames.size());
    if (checkLoops && ref.loops >= 0) {
        // NetscapeLoops is a signed 16-bit value, so counts above 32767 come back negative, and
        // the reader caps them at 50,000. A stored 65535 reads as -15536, which the cast turns
        // back into 50000, equal to min(65535, 50000).
        EXPECT_EQ(uint16_t(g.NetscapeLoops()), std::min(ref.loops, 50000));
    }
    EXPECT_EQ(g.CommentText(), ref.comment);
    // clsGIF numbers frames from 1, the reference vector from 0.
    for (int16_t f = 1; f <= g.FramesCount(); ++f) {
        SCOPED_TRACE(testing::Message() << "frame " << f);
        const RefFrame &r = ref.frames[size_t(f - 1)];
        EXPECT_EQ(g.FrameLeft(f), r.left);
        EXPECT_EQ(g.FrameTop(f), r.top);
        ASSERT_EQ(g.FrameWidth(f), r.width);
        ASSERT_EQ(g.FrameHeight(f), r.height);
        EXPECT_EQ(g.FrameInterlaced(f), r.interlaced);
        EXPECT_EQ(g.FrameDelay(f), r.delay);
        EXPECT_EQ(g.FrameDisposalMethod(f), r.disposal);
        EXPECT_EQ(g.FrameUseTransparentColor(f), r.transparent >= 0);
        // Without transparency giflib reports -1 and clsGIF an index of 0, so the indexes can be
        // compared just for transparent frames.
        if (r.transparent >= 0) {
            EXPECT_EQ(g.FrameTransparentColorIndex(f), r.transparent);
        }
        const auto px = PixelsOf(g.FrameDIBXOR(f));
        ASSERT_EQ(px, r.pixels);
        // The colours come from LocalPaletteColor and not from the image's own table, because
        // masking sets the transparent entry of that table to 0. For a frame without a local table
        // the same getter returns the global colours.
        for (int16_t i = 0; i < int16_t(r.colours.size()); ++i)
            ASSERT_EQ(g.LocalPaletteColor(f, i), r.colours[size_t(i)]) << "entry " << i;
    }
}

// Repeatable random indexes below colours, which must be 1 to 256 as they are stored in bytes. The
// mt19937 sequence is fixed by the C++ standard and the remainder is taken by hand, so a seed
// gives the same picture on any platform.
std::vector<uint8_t> Noise(size_t n, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v)
        b = uint8_t(rng() % unsigned(colours));
    return v;
}
// Blocks of colour with some noise, so that LZW has strings to find and tables to fill.
std::vector<uint8_t> Picture(int w, int h, int colours, unsigned seed) {
    auto v = Noise(size_t(w) * size_t(h), colours, seed);
    // The picture is cut into blocks of 7 x 5 pixels; where block column + block row divides by 3
    // the noise stays, elsewhere one flat index covers the block. Block (0, 0) is noise; block (1,
    // 0) gets 1 * 3 + 0 = 3. The remainder by colours keeps each index inside the palette.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if ((x / 7 + y / 5) % 3 != 0)
                v[size_t(y) * size_t(w) + size_t(x)] = uint8_t(((x / 7) * 3 + y / 5) % colours);
    return v;
}

// A document with what an animation may hold: global and local palettes, interlace, every
// disposal, transparency, user input, offsets, a loop count and a comment.
std::vector<uint8_t> Showcase() {
    // The last argument of image is the LZW code size and has to cover the palette in use: 5 bits
    // for 32 colours, 4 for 16, 8 for 256. Tests depend on details here: five frames, loop count
    // 5, user input on frame 2, disposal 3 on frame 3, interlace on frames 2 and 4. Frame 5 is a
    // single pixel in the last corner of the 60 x 40 screen.
    return GifBuilder()
        .screen(60, 40, Ramp(32), 3)
        .netscape({1, 5, 0})
        .gce(1, 7)
        .image(0, 0, 60, 40, Picture(60, 40, 32, 1), {}, false, 5)
        .gce(2, 12, true, 3, true)
        .image(5, 6, 30, 20, Picture(30, 20, 16, 2), Ramp(16), true, 4)
        .gce(3, 100, true, 0)
        .image(10, 10, 20, 20, Picture(20, 20, 32, 3), {}, false, 5)
        .gce(0, 4)
        .image(0, 0, 60, 40, Noise(2400, 256, 4), Ramp(256), true, 8)
        .gce(1, 9, true, 1)
        .image(59, 39, 1, 1, {0}, {}, false, 5)
        .trailer()
        .data();
}

// Each test gets its own temporary directory, removed with the fixture, so tests can reuse names
// such as ours.gif without meeting each other's files.
class GifOracle : public testing::Test {
protected:
    // A fatal failure in SetUp makes googletest skip the test body, so no test runs without a
    // directory.
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char *name) const { return dir.filePath(name); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(GifOracle, GiflibReadsWhatWeWrite) {
    clsGIF g;
    ASSERT_EQ(Load(g, Showcase()), 0);
    ASSERT_TRUE(g.Save(path("ours.gif"), 0, QStringLiteral("Made by the tests")));
    const RefFile ref = ReadWithGiflib(path("ours.gif"));
    ASSERT_TRUE(ref.ok);
    EXPECT_EQ(ref.loops, 5);
    EXPECT_EQ(ref.comment, QStringLiteral("Made by the tests"));
    clsGIF back;
    ASSERT_EQ(back.LoadFromGIFFile(path("ours.gif")), 0);
    ExpectSameAsGiflib(back, ref);
    // ExpectSameAsGiflib does not compare the user input flag, so it is checked here on frame 2,
    // which sets it.
    EXPECT_TRUE(ref.frames[1].userInput);
    // Agreement with giflib shows just that both readers see the same file. This loop ties the
    // file back to the document that was saved, so a writer that altered pixels would be caught.
    for (int16_t f = 1; f <= 5; ++f)
        EXPECT_EQ(PixelsOf(back.FrameDIBXOR(f)), PixelsOf(g.FrameDIBXOR(f)));

    // One-image files, interlaced and not, forced to 256 entries or not.
    clsDIB img;
    ASSERT_TRUE(img.CreateBlankDIB(33, 21, 8, 0xFFFFFF, true));
    SetPixels(img, Picture(33, 21, 20, 9));
    clsPal pal;
    pal.CreateBlankPalette(20);
    for (int i = 0; i < 20; ++i)
        pal.setrgbR(uint8_t(i), uint8_t(i * 12));
    // The flag drives two arguments at once: interlacing and the forced 256-entry table. The
    // transparent colour 12 * 3 = 36 is pure red 36, the colour of entry 3, hence the index 3
    // expected below.
    for (bool interlaced : {false, true}) {
        ASSERT_TRUE(g.SaveGIFFrom_BPP8_DIB(path("one.gif"), img, pal, true, 12 * 3, interlaced, QString(),
                                           interlaced));
        const RefFile one = ReadWithGiflib(path("one.gif"));
        ASSERT_TRUE(one.ok);
        ASSERT_EQ(one.frames.size(), 1u);
        // The same expectation serves both passes, since giflib undoes the interlacing while it
        // reads.
        EXPECT_EQ(one.frames[0].pixels, PixelsOf(img));
        EXPECT_EQ(one.frames[0].transparent, 3);
        // Unforced, the 20 colours are rounded up to the next power of two, 32.
        EXPECT_EQ(one.frames[0].colours.size(), interlaced ? 256u : 32u);
    }
}

TEST_F(GifOracle, GifsicleFindsNothingToComplainAbout) {
    if (!HaveTool("gifsicle"))
        GTEST_SKIP() << "gifsicle is not installed";
    clsGIF g;
    ASSERT_EQ(Load(g, Showcase()), 0);
    // 300 characters do not fit in one sub-block of at most 255 bytes, so gifsicle also has to
    // accept a comment split in two.
    ASSERT_TRUE(g.Save(path("ours.gif"), 0, QString(300, QChar('x'))));
    QByteArray out, err;
    EXPECT_EQ(RunTool("gifsicle", {"--info", path("ours.gif")}, &out, &err), 0);
    // gifsicle reports its warnings on stderr, so the exit code alone would not show that it found
    // something odd.
    EXPECT_TRUE(err.isEmpty()) << err.constData();
    EXPECT_TRUE(out.contains("5 images")) << out.constData();
    EXPECT_TRUE(out.contains("loop count 5")) << out.constData();
    EXPECT_TRUE(out.contains("disposal previous")) << out.constData();
    EXPECT_TRUE(out.contains("interlaced")) << out.constData();

    // A one-image file as the converters write it (an 87a file with a control extension).
    clsDIB img;
    ASSERT_TRUE(img.CreateBlankDIB(8, 8, 8, 0xFFFFFF, true));
    clsPal two;
    two.CreatePalette2();
    ASSERT_TRUE(g.SaveGIFFrom_BPP8_DIB(path("blank.gif"), img, two));
    // err still belongs to the first run; clearing it makes the check below speak for blank.gif
    // alone.
    err.clear();
    EXPECT_EQ(RunTool("gifsicle", {"--info", path("blank.gif")}, &out, &err), 0);
    EXPECT_TRUE(err.isEmpty()) << err.constData();
}

TEST_F(GifOracle, ImageMagickComposesOurFramesAsWeDo) {
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    clsGIF g;
    ASSERT_EQ(Load(g, Showcase()), 0);
    ASSERT_TRUE(g.Save(path("ours.gif")));
    clsGIF back;
    ASSERT_EQ(back.LoadFromGIFFile(path("ours.gif")), 0);
    const auto ours = Composite(back);
    QByteArray raw;
    // -coalesce turns each frame into the full canvas as a viewer would show it, with disposals
    // applied. RGBA:- sends the canvases to stdout back to back, four bytes per pixel and no
    // header.
    ASSERT_EQ(RunTool("convert", {path("ours.gif"), "-coalesce", "-depth", "8", "RGBA:-"}, &raw), 0);
    const size_t frameBytes = size_t(60 * 40 * 4);
    // 60 * 40 * 4 = 9600 bytes per frame, so five frames make 48000. The size has to match before
    // the loop takes pointers into raw.
    ASSERT_EQ(size_t(raw.size()), frameBytes * ours.size());
    for (size_t f = 0; f < ours.size(); ++f) {
        // Differences are counted, so a wrong frame gives one message with a total instead of up
        // to 2400 failures.
        size_t differ = 0;
        for (size_t i = 0; i < size_t(60 * 40); ++i) {
            const auto *p = reinterpret_cast<const uint8_t *>(raw.constData()) + f * frameBytes + 4 * i;
            // Brings ImageMagick's pixel into the form Composite uses: 0 for a fully transparent
            // pixel, whatever colour lies beneath, else 0xFF on top and red in the low byte.
            // Opaque red becomes 0xFF0000FF.
            const uint32_t theirs = p[3] == 0 ? 0 : (0xFF000000u | p[0] | (p[1] << 8) | (p[2] << 16));
            if (theirs != ours[f][i])
                ++differ;
        }
        EXPECT_EQ(differ, 0u) << "frame " << f + 1;
    }
}

TEST_F(GifOracle, WeReadWhatImageMagickWrites) {
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    // One file with local tables, offsets, interlace, three disposals, transparency, a loop count and
    // comments; few colours, so that ImageMagick has nothing to quantise (its start-up is most of the
    // time this takes).
    const QStringList args = {"-delay",
                              "12",
                              "-dispose",
                              "None",
                              "-size",
                              "40x30",
                              "xc:red",
                              "-fill",
                              "blue",
                              "-draw",
                              "rectangle 5,5 20,20",
                              "-dispose",
                              "Background",
                              "-delay",
                              "30",
                              "(",
                              "-size",
                              "20x10",
                              "xc:yellow",
                              "-fill",
                              "green",
                              "-draw",
                              "rectangle 3,3 8,6",
                              "-repage",
                              "+5+7",
                              ")",
                              "-dispose",
                              "Previous",
                              "(",
                              "+antialias",
                              "-size",
                              "16x16",
                              "xc:none",
                              "-fill",
                              "navy",
                              "-draw",
                              "circle 8,8 8,2",
                              "-repage",
                              "+20+10",
                              ")",
                              "-interlace",
                              "GIF",
                              "-loop",
                              "3",
                              "-set",
                              "comment",
                              "IM comment",
                              path("im.gif")};
    QByteArray err;
    ASSERT_EQ(RunTool("convert", args, nullptr, &err), 0) << err.constData();
    clsGIF g;
    ASSERT_EQ(g.LoadFromGIFFile(path("im.gif")), 0);
    ExpectSameAsGiflib(g, ReadWithGiflib(path("im.gif")));
    EXPECT_GT(g.NetscapeLoops(), 0); // the count itself as giflib reads it, above
    EXPECT_EQ(g.CommentText(), QStringLiteral("IM comment"));
    // None, Background and Previous are stored as disposal 1, 2 and 3. These checks make sure the
    // file really holds the features asked for; the comparison with giflib would also pass if
    // ImageMagick had dropped one.
    EXPECT_EQ(g.FrameDisposalMethod(1), 1);
    EXPECT_EQ(g.FrameDisposalMethod(2), 2);
    EXPECT_EQ(g.FrameDisposalMethod(3), 3);
    EXPECT_EQ(g.FrameLeft(2), 5);
    // Frame 2 is yellow and green, which the red and blue of frame 1 do not offer, so it needs a
    // table of its own.
    EXPECT_TRUE(g.LocalPaletteUsed(2));
    EXPECT_TRUE(g.FrameInterlaced(1));
    EXPECT_TRUE(g.FrameUseTransparentColor(3));
    EXPECT_FALSE(g.FrameUseTransparentColor(1));
}

TEST_F(GifOracle, WeReadWhatGifsicleWrites) {
    if (!HaveTool("gifsicle"))
        GTEST_SKIP() << "gifsicle is not installed";
    // Inputs written by us: full frames on one palette that gifsicle then reworks.
    clsGIF src;
    GifBuilder b;
    b.screen(50, 40, Ramp(64));
    // The seed is the same for the six frames, so they differ just in a bar 12 wide and 10 high
    // that moves 5 pixels per frame, the last one covering x = 25 to 36. That gives gifsicle's
    // optimiser unchanged areas to cut away.
    for (int i = 0; i < 6; ++i) {
        auto px = Picture(50, 40, 64, 1);
        for (int y = 10; y < 20; ++y)
            for (int x = i * 5; x < i * 5 + 12; ++x)
                px[size_t(y * 50 + x)] = uint8_t(63 - i);
        b.gce(1, 10).image(0, 0, 50, 40, px, {}, false, 6);
    }
    ASSERT_EQ(Load(src, b.trailer().data()), 0);
    ASSERT_TRUE(src.Save(path("in.gif")));
    // A second input on 256 other colours: merged with the first, its frame needs a local table.
    std::vector<RGB> others;
    for (int i = 0; i < 256; ++i)
        others.push_back({uint8_t(i), 7, 200});
    clsGIF other;
    ASSERT_EQ(Load(other, GifBuilder()
                              .screen(50, 40, others)
                              .gce(2, 20)
                              .image(3, 4, 40, 30, Noise(1200, 256, 4), {}, true, 8)
                              .trailer()
                              .data()),
              0);
    ASSERT_TRUE(other.Save(path("in2.gif")));
    struct Case {
        const char *name;
        QStringList args;
    };
    // gifsicle counts frames from 0, and a frame option applies to the inputs after it. In
    // disp.gif frames #0 and #1 thus get disposal 2, #2 gets 3 and #3 gets 1, with a delay of 3
    // throughout; clsGIF numbers them 1 to 4.
    const Case cases[] = {
        {"o2.gif", {"-O2", path("in.gif")}},
        {"o3.gif", {"-O3", "--loopcount=7", path("in.gif")}},
        {"il.gif", {"--interlace", "--no-loopcount", "--comment", "gifsicle says hi", path("in.gif")}},
        {"disp.gif",
         {"--delay=3", "--disposal=background", path("in.gif"), "#0-1", "--disposal=previous", path("in.gif"),
          "#2", "--disposal=asis", "--transparent=#01FF00", path("in.gif"), "#3"}},
        {"local.gif", {"--careful", path("in.gif"), "#0", path("in2.gif"), "#0", path("in.gif"), "#1"}},
        {"crop.gif", {"--crop", "5,5+30x20", "--delay=250", "--loopcount=forever", path("in.gif")}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QByteArray err;
        QStringList args = c.args;
        args << "-o" << path(c.name);
        ASSERT_EQ(RunTool("gifsicle", args, nullptr, &err), 0) << err.constData();
        clsGIF g;
        ASSERT_EQ(g.LoadFromGIFFile(path(c.name)), 0);
        ExpectSameAsGiflib(g, ReadWithGiflib(path(c.name)));
        // What the viewer shows is what the source showed (after the crop, its part of it).
        if (std::string(c.name) != "crop.gif" && std::string(c.name) != "local.gif" &&
            std::string(c.name) != "disp.gif") {
            // Optimised frames may be smaller and partly transparent, so just the composed
            // canvases can be compared with the source. The excluded cases differ by design:
            // crop.gif has a smaller canvas, while local.gif and disp.gif hold a different set of
            // frames.
            EXPECT_EQ(Composite(g), Composite(src));
        }
    }
    // The loop proved agreement with giflib; from here the files are loaded again to check that
    // the options asked for are really in them.
    clsGIF g;
    ASSERT_EQ(g.LoadFromGIFFile(path("o3.gif")), 0);
    EXPECT_EQ(g.NetscapeLoops(), 7);
    ASSERT_EQ(g.LoadFromGIFFile(path("il.gif")), 0);
    EXPECT_EQ(g.CommentText(), QStringLiteral("gifsicle says hi"));
    ASSERT_EQ(g.LoadFromGIFFile(path("disp.gif")), 0);
    EXPECT_EQ(g.FrameDisposalMethod(1), 2);
    EXPECT_EQ(g.FrameDisposalMethod(3), 3);
    EXPECT_EQ(g.FrameDisposalMethod(4), 1);
    EXPECT_EQ(g.FrameDelay(1), 3);
    EXPECT_TRUE(g.FrameUseTransparentColor(4));
    ASSERT_EQ(g.LoadFromGIFFile(path("local.gif")), 0);
    EXPECT_FALSE(g.LocalPaletteUsed(1));
    EXPECT_TRUE(g.LocalPaletteUsed(2));
    // Frame 2 comes from in2.gif, whose image was placed at (3, 4).
    EXPECT_EQ(g.FrameLeft(2), 3);
}

TEST_F(GifOracle, WeReadWhatGiflibWrites) {
    // Two frames: one on the global map, one interlaced on a local map with a transparent colour.
    const std::string file = path("giflib.gif").toStdString();
    int err = 0;
    // false lets giflib overwrite an existing file.
    GifFileType *gif = EGifOpenFileName(file.c_str(), false, &err);
    ASSERT_NE(gif, nullptr);
    GifColorType g16[16], l4[4];
    for (int i = 0; i < 16; ++i)
        g16[i] = GifColorType{uint8_t(i * 16), uint8_t(255 - i), uint8_t(i)};
    for (int i = 0; i < 4; ++i)
        l4[i] = GifColorType{uint8_t(i), uint8_t(i * 60), 200};
    gif->SWidth = 24;
    gif->SHeight = 16;
    gif->SColorResolution = 8;
    gif->SBackGroundColor = 2;
    // GifMakeMapObject takes just powers of two as the count and returns null for others; 16 here
    // and 4 below qualify.
    gif->SColorMap = GifMakeMapObject(16, g16);
    const auto a = Picture(24, 16, 16, 5), c = Picture(10, 7, 4, 6);
    SavedImage first{};
    first.ImageDesc = GifImageDesc{0, 0, 24, 16, false, nullptr};
    first.RasterBits = const_cast<GifByteType *>(a.data());
    // GifMakeSavedImage copies the raster and the colour map into gif. The const_cast above is
    // there because the field is not const, and a and c remain ours.
    SavedImage *s1 = GifMakeSavedImage(gif, &first);
    SavedImage second{};
    second.ImageDesc = GifImageDesc{3, 4, 10, 7, true, GifMakeMapObject(4, l4)};
    second.RasterBits = const_cast<GifByteType *>(c.data());
    SavedImage *s2 = GifMakeSavedImage(gif, &second);
    // gif has its own copy of the local map by now, so the one made for the template must be freed
    // here.
    GifFreeMapObject(second.ImageDesc.ColorMap);
    // The fields are disposal, user input, delay and transparent index. The last argument of
    // EGifGCBToSavedExtension is the image number from 0, so the images have to be added first.
    GraphicsControlBlock gcb{2, false, 25, NO_TRANSPARENT_COLOR};
    EGifGCBToSavedExtension(&gcb, gif, 0);
    gcb = GraphicsControlBlock{3, false, 50, 2};
    EGifGCBToSavedExtension(&gcb, gif, 1);
    (void)s1;
    (void)s2;
    // EGifSpew writes the whole file and closes it on success, so the file is complete for the
    // readers and gif must not be used again.
    ASSERT_EQ(EGifSpew(gif), GIF_OK);
    clsGIF g;
    ASSERT_EQ(g.LoadFromGIFFile(path("giflib.gif")), 0);
    ExpectSameAsGiflib(g, ReadWithGiflib(path("giflib.gif")));
    EXPECT_EQ(g.BgdColorIndex(), 2);
    // c is in plain row order: giflib interlaces it while writing and our reader has to undo that.
    EXPECT_EQ(PixelsOf(g.FrameDIBXOR(2)), c);
}

TEST(GifOracleRootFirst, StreamsThatBeginWithARootReadAsGiflibReadsThem) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto path = [&](const char *name) { return dir.filePath(name); };
    // giflib's own animation of 15 frames of 30 x 20, each on a palette of its own, then the same
    // file with every stream begun straight with a root code (its first clear code left out), and
    // frames of one pixel, each stream a root and the end code. giflib reads the files alike; so do we.
    const std::string file = path("giflib15.gif").toStdString();
    int err = 0;
    GifFileType *gif = EGifOpenFileName(file.c_str(), false, &err);
    ASSERT_NE(gif, nullptr);
    gif->SWidth = 30;
    gif->SHeight = 20;
    gif->SColorResolution = 8;
    std::vector<std::vector<uint8_t>> pictures;
    // Even frames use 256 colours and odd ones 16, so both 8-bit and 4-bit code sizes occur. The
    // pixels are kept to check giflib's reading later.
    for (int f = 0; f < 15; ++f)
        pictures.push_back(Picture(30, 20, f % 2 ? 16 : 256, unsigned(40 + f)));
    for (int f = 0; f < 15; ++f) {
        GifColorType map[256];
        // The casts wrap at 256, so the tables differ from frame to frame; a 16-colour frame takes
        // the first 16 entries.
        for (int i = 0; i < 256; ++i)
            map[i] = GifColorType{uint8_t(i + f), uint8_t(255 - i), uint8_t(i * f)};
        SavedImage image{};
        image.ImageDesc = GifImageDesc{0, 0, 30, 20, f == 3, GifMakeMapObject(f % 2 ? 16 : 256, map)};
        image.RasterBits = pictures[size_t(f)].data();
        GifMakeSavedImage(gif, &image);
        GifFreeMapObject(image.ImageDesc.ColorMap);
        GraphicsControlBlock gcb{1, false, 7, NO_TRANSPARENT_COLOR};
        EGifGCBToSavedExtension(&gcb, gif, f);
    }
    ASSERT_EQ(EGifSpew(gif), GIF_OK);
    QFile in(path("giflib15.gif"));
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray written = in.readAll();
    const auto rootFirst = WithoutFirstClearCodes(std::vector<uint8_t>(written.begin(), written.end()));
    ASSERT_FALSE(rootFirst.empty());
    // A shorter file proves that codes were really removed; otherwise the test would pass on an
    // unchanged copy.
    ASSERT_LT(rootFirst.size(), size_t(written.size()));
    QFile out(path("root-first.gif"));
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(reinterpret_cast<const char *>(rootFirst.data()), qsizetype(rootFirst.size()));
    // Closing flushes the data to disk before giflib opens the file by name.
    out.close();
    const RefFile ref = ReadWithGiflib(path("root-first.gif"));
    ASSERT_TRUE(ref.ok);
    ASSERT_EQ(ref.frames.size(), 15u);
    // giflib has to recover the original pictures first. Only then is its reading of the altered
    // file a fit reference for ours.
    for (size_t f = 0; f < 15; ++f)
        ASSERT_EQ(ref.frames[f].pixels, pictures[f]) << "giflib, frame " << f + 1;
    clsGIF g;
    ASSERT_EQ(g.LoadFromGIFFile(path("root-first.gif")), 0);
    ExpectSameAsGiflib(g, ref);

    // With code size 2 the first codes are 3 bits wide, lowest bits first, 4 being clear and 5 the
    // end. 0x29 is 101 001 in binary: code 1, then 5. 0x2B is 101 011: code 3, then 5.
    const auto tiny = GifBuilder()
                          .screen(2, 1, Ramp(4))
                          .gce(1, 10)
                          .rawImage(0, 0, 1, 1, {0x29}, 2) // root 1, end code 5
                          .gce(1, 10)
                          .rawImage(1, 0, 1, 1, {0x2B}, 2) // root 3, end code 5
                          .trailer()
                          .data();
    QFile t(path("tiny.gif"));
    ASSERT_TRUE(t.open(QIODevice::WriteOnly));
    t.write(reinterpret_cast<const char *>(tiny.data()), qsizetype(tiny.size()));
    t.close();
    const RefFile tinyRef = ReadWithGiflib(path("tiny.gif"));
    ASSERT_EQ(tinyRef.frames.size(), 2u);
    EXPECT_EQ(tinyRef.frames[1].pixels, std::vector<uint8_t>{3});
    clsGIF h;
    ASSERT_EQ(h.LoadFromGIFFile(path("tiny.gif")), 0);
    ExpectSameAsGiflib(h, tinyRef);
}

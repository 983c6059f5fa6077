// The minimising steps against an outside compositor: animations made by ImageMagick and gifsicle
// (every disposal, transparency, local palettes, offsets, interlace) are minimised and rebuilt
// from their frame differences, and ImageMagick must compose every frame of the result to the same
// pixels as the input's. A minimised file is never larger than its input plus the blocks our writer
// always writes (a loop extension and a control extension before each image).
#include "gif/basGIFaniMinimize.h"

#include "gif/GIFTestSupport.h"
#include "gif/basGIFaniChangePal.h"

#include <QFile>
#include <QTemporaryDir>

#include <gif_lib.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <map>
#include <ostream>

using namespace giftest;

namespace {

using Frames = std::vector<std::vector<uint32_t>>;

// The frames of a w x h screen as ImageMagick composes them (-coalesce), one pixel 0xAABBGGRR each,
// every fully transparent pixel 0.
Frames Coalesce(const QString &file, int w, int h) {
    QByteArray raw;
    const size_t frameBytes = 4 * size_t(std::max(w, 0)) * size_t(std::max(h, 0));
    if (RunTool("convert", {file, "-coalesce", "-depth", "8", "RGBA:-"}, &raw) != 0 || frameBytes == 0 ||
        size_t(raw.size()) % frameBytes != 0)
        return {};
    Frames out(size_t(raw.size()) / frameBytes, std::vector<uint32_t>(frameBytes / 4));
    const auto *p = reinterpret_cast<const uint8_t *>(raw.constData());
    for (auto &frame : out)
        for (auto &px : frame) {
            px = p[3] == 0 ? 0 : uint32_t(p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24));
            p += 4;
        }
    return out;
}

void ExpectSameFrames(const Frames &in, const Frames &out) {
    ASSERT_FALSE(in.empty());
    ASSERT_EQ(out.size(), in.size());
    for (size_t f = 0; f < in.size(); ++f) {
        size_t differ = 0, first = 0;
        for (size_t i = 0; i < in[f].size(); ++i)
            if (in[f][i] != out[f][i] && differ++ == 0)
                first = i;
        EXPECT_EQ(differ, 0u) << "frame " << f + 1 << ", first at pixel " << first;
    }
}

// Bytes our writer adds to a file that lacks them: the loop extension (19 bytes) and a graphic
// control extension (8 bytes) before each image that has none.
size_t WriterBlocks(const QString &file) {
    int err = 0;
    GifFileType *gif = DGifOpenFileName(file.toLocal8Bit().constData(), &err);
    if (!gif)
        return 0;
    if (DGifSlurp(gif) != GIF_OK) {
        DGifCloseFile(gif, &err);
        return 0;
    }
    bool loop = false;
    auto scan = [&](int count, const ExtensionBlock *b) {
        for (int i = 0; i < count; ++i)
            loop = loop || (b[i].Function == APPLICATION_EXT_FUNC_CODE && b[i].ByteCount >= 11 &&
                            std::memcmp(b[i].Bytes, "NETSCAPE2.0", 11) == 0);
    };
    size_t add = 0;
    for (int i = 0; i < gif->ImageCount; ++i) {
        GraphicsControlBlock gcb;
        if (DGifSavedExtensionToGCB(gif, i, &gcb) != GIF_OK)
            add += 8;
        scan(gif->SavedImages[i].ExtensionBlockCount, gif->SavedImages[i].ExtensionBlocks);
    }
    scan(gif->ExtensionBlockCount, gif->ExtensionBlocks);
    DGifCloseFile(gif, &err);
    return add + (loop ? 0 : 19);
}

void RemoveUnusedEntries(clsGIF &g) {
    if (g.GlobalPaletteExists())
        RemoveUnusedGlobalPaletteEntries(g);
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        if (g.LocalPaletteUsed(f))
            RemoveUnusedLocalPaletteEntries(g, f);
}

size_t WrittenBytes(clsGIF &g) {
    std::vector<uint8_t> bytes;
    return g.SaveToBytes(bytes, 0, g.CommentText()) ? bytes.size() : 0;
}

// The Minimize panel's run, in its order, with every option that is about size alone ticked (not
// the removal of interlace, which changes the row order LZW sees and may cost a byte either way),
// and with "Remove unused palette entries" ticked or not: unticked, the unused entries go only
// before the slack areas are cropped and again before the palettes are merged. Merging local
// palettes must never make the file larger.
void MinimizeEverything(clsGIF &g, bool removeUnusedTicked) {
    RepairPaletteConsistency(g);
    if (removeUnusedTicked)
        RemoveUnusedEntries(g);
    if (g.GlobalPaletteExists())
        RectifyDuplicateGlobalPaletteEntries(g);
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        if (g.LocalPaletteUsed(f))
            RectifyDuplicateLocalPaletteEntries(g, f);
    RemoveUnusedEntries(g);
    RemoveSlackTransparentAreas(g);
    g.setCommentText(QString());
    if (!removeUnusedTicked)
        RemoveUnusedEntries(g);
    int16_t local = 0;
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        local = int16_t(local + (g.LocalPaletteUsed(f) ? 1 : 0));
    g.Remask_All_Frames();
    const size_t beforeMerge = WrittenBytes(g);
    const int16_t converted = ConvertAllFramesToGlobalPalette(g);
    EXPECT_LE(WrittenBytes(g), beforeMerge) << converted << " frames merged";
    if (converted >= local) {
        if (g.GlobalPaletteExists())
            MoveGlobalTransparentEntry(g, 0);
        for (int16_t f = 1; f <= g.FramesCount(); ++f)
            if (g.FrameUseTransparentColor(f))
                MoveLocalTransparentEntry(g, f, 0);
    }
    g.Remask_All_Frames();
}

struct Fixture {
    const char *name;
    // Tool runs that make the file, in order (a fixture may use the files of one before it); "@" at
    // the start of an argument or after a format prefix ("png8:@x.png") puts it in the test's folder.
    std::vector<std::pair<QString, QStringList>> steps;
};

// One frame: a background colour and a rectangle "x0,y0 x1,y1" in another colour.
QStringList Box(const char *size, const char *back, const char *fill, const char *rect) {
    return {"(", "-size", size, QString("xc:") + back, "-fill", fill, "-draw", QString("rectangle ") + rect,
            ")"};
}
QStringList Noise(const char *a, const char *b) {
    return {"(",          "-size",  "64x48",         "xc:",
            "+noise",     "Random", "-colorspace",   "Gray",
            "-threshold", "50%",    "+level-colors", QString(a) + "," + b,
            ")"};
}

// ImageMagick quantises every frame it writes from a picture of its own drawing, which takes its
// time; the frames are therefore drawn as palette PNGs first (fast), and gifsicle sets the
// transparent colours (black, where a frame has one) except in one file.
std::vector<Fixture> Fixtures() {
    QStringList frames = {"+antialias"};
    frames << Box("32x24", "white", "red", "2,2 29,21") << Box("32x24", "black", "blue", "10,8 20,16")
           << Box("32x24", "black", "green", "4,4 8,8") << Box("32x24", "black", "yellow", "14,3 27,9")
           << Box("32x24", "black", "magenta", "1,15 12,22") << "png8:@spr-%d.png";
    // Every disposal, each frame on a local palette of its own.
    const QStringList opaque = {"-delay",     "10",         "-dispose",   "None",       "@spr-0.png",
                                "-dispose",   "Background", "@spr-1.png", "-dispose",   "Previous",
                                "@spr-2.png", "-dispose",   "Undefined",  "@spr-3.png", "-dispose",
                                "None",       "@spr-4.png", "-loop",      "0",          "@opaque.gif"};
    // A restoring frame that the next frame covers, with a hole over it, then a sprite on a
    // transparent screen; local palettes, interlaced.
    QStringList covered = {"+antialias"};
    covered << Box("32x24", "white", "red", "2,2 29,21") << "-size"
            << "8x8"
            << "xc:green" << Box("32x24", "yellow", "black", "5,5 10,10")
            << Box("32x24", "black", "lime", "12,6 20,14") << "png8:@cov-%d.png";
    const QStringList coveredGif = {
        "-delay",     "10",   "-dispose",    "None",         "@cov-0.png",   "-dispose",
        "Background", "(",    "@cov-1.png",  "-repage",      "32x24+4+4",    ")",
        "-dispose",   "None", "(",           "@cov-2.png",   "-transparent", "black",
        ")",          "(",    "@cov-3.png",  "-transparent", "black",        ")",
        "-interlace", "GIF",  "@covered.gif"};
    // One global palette; red is transparent in frame 1 only, and a colour of frame 2.
    QStringList plain = {"+antialias"};
    plain << Box("16x16", "red", "blue", "4,4 11,11") << Box("16x16", "blue", "red", "1,1 2,2")
          << Box("16x16", "red", "blue", "2,2 5,5") << "png8:@re-%d.png";
    // Two-colour frames, each on a local palette of its own colours.
    QStringList noise = {"-seed", "7"};
    noise << Noise("red", "blue") << Noise("green", "yellow") << Noise("cyan", "magenta")
          << Noise("black", "white") << Noise("orange", "purple") << Noise("navy", "olive")
          << "png8:@noise-%d.png";
    return {
        {"opaque", {{"convert", frames}, {"convert", opaque}}},
        {"sprites",
         {{"gifsicle", {"@opaque.gif", "#0", "--transparent", "#000000", "#1-4", "-o", "@sprites.gif"}}}},
        {"sprites-O2", {{"gifsicle", {"-O2", "@sprites.gif", "-o", "@sprites-O2.gif"}}}},
        {"covered", {{"convert", covered}, {"convert", coveredGif}}},
        {"reuse",
         {{"convert", plain},
          {"convert", {"-delay", "5", "@re-0.png", "@re-1.png", "@re-2.png", "@plain.gif"}},
          {"gifsicle",
           {"@plain.gif", "--transparent", "#ff0000", "#0", "--no-transparent", "#1", "#2", "-o",
            "@reuse.gif"}}}},
        {"noise",
         {{"convert", noise},
          {"convert",
           {"-delay", "5", "@noise-0.png", "@noise-1.png", "@noise-2.png", "@noise-3.png", "@noise-4.png",
            "@noise-5.png", "@noise.gif"}}}},
    };
}

void PrintTo(const Fixture &f, std::ostream *os) {
    *os << f.name;
}

// The fixtures are made once for the suite (ImageMagick takes its time to write a GIF).
class MinimizeOracle : public testing::TestWithParam<Fixture> {
protected:
    static void SetUpTestSuite() {
        if (!HaveTool("convert") || !HaveTool("gifsicle"))
            return;
        dir = new QTemporaryDir;
        for (const Fixture &fx : Fixtures())
            for (auto [program, args] : fx.steps) {
                for (QString &a : args) {
                    const qsizetype at = a.indexOf('@');
                    if (at == 0 || (at > 0 && a[at - 1] == ':'))
                        a = a.left(at) + dir->filePath(a.mid(at + 1));
                }
                QByteArray err;
                if (RunTool(program, args, nullptr, &err) != 0)
                    errors += QString(fx.name) + ": " + QString::fromLocal8Bit(err) + "\n";
            }
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
        composed.clear();
    }
    void SetUp() override {
        if (!dir)
            GTEST_SKIP() << "ImageMagick or gifsicle is not installed";
        ASSERT_TRUE(dir->isValid());
        ASSERT_TRUE(errors.isEmpty()) << errors.toStdString();
        input = dir->filePath(QString(GetParam().name) + ".gif");
        clsGIF g;
        ASSERT_EQ(g.LoadFromGIFFile(input), 0);
        width = g.BgdWidth();
        height = g.BgdHeight();
        Frames &cached = composed[GetParam().name];
        if (cached.empty())
            cached = Coalesce(input, width, height);
        inFrames = cached;
        ASSERT_FALSE(inFrames.empty());
    }
    // Loads the input, runs the steps, saves and composes the result.
    void Run(const std::function<void(clsGIF &)> &steps, const char *suffix) {
        clsGIF g;
        ASSERT_EQ(g.LoadFromGIFFile(input), 0);
        steps(g);
        output = dir->filePath(QString(GetParam().name) + suffix);
        ASSERT_TRUE(g.Save(output, 0, g.CommentText()));
        ExpectSameFrames(inFrames, Coalesce(output, width, height));
    }
    static QTemporaryDir *dir;
    static QString errors;
    static std::map<std::string, Frames> composed; // the inputs' frames, composed once
    QString input, output;
    int width = 0, height = 0;
    Frames inFrames;
};
QTemporaryDir *MinimizeOracle::dir = nullptr;
QString MinimizeOracle::errors;
std::map<std::string, Frames> MinimizeOracle::composed;

} // namespace

TEST_P(MinimizeOracle, MinimisingKeepsEveryComposedPixelAndNeverGrows) {
    // Our writer codes every image at its table's width, where gifsicle takes the fewest bits its
    // pixels need: a file as gifsicle optimises it grows a little on any save. The bound is then
    // the document saved as it was read.
    clsGIF plain;
    ASSERT_EQ(plain.LoadFromGIFFile(input), 0);
    const qint64 bound =
        std::max(QFile(input).size() + qint64(WriterBlocks(input)), qint64(WrittenBytes(plain)));
    for (const bool removeUnused : {true, false}) {
        SCOPED_TRACE(removeUnused ? "unused entries removed first" : "unused entries removed after cropping");
        Run([&](clsGIF &g) { MinimizeEverything(g, removeUnused); }, "-min.gif");
        EXPECT_LE(QFile(output).size(), bound);
    }
}

TEST_P(MinimizeOracle, FrameDifferencesKeepEveryComposedPixelAndNeverGrow) {
    clsGIF plain;
    ASSERT_EQ(plain.LoadFromGIFFile(input), 0);
    const qint64 bound =
        std::max(QFile(input).size() + qint64(WriterBlocks(input)), qint64(WrittenBytes(plain)));
    Run([](clsGIF &g) { RebuildFramesPerFrameDifferences(g); }, "-diff.gif");
    EXPECT_LE(QFile(output).size(), bound);
}

INSTANTIATE_TEST_SUITE_P(Tools, MinimizeOracle, testing::ValuesIn(Fixtures()),
                         [](const testing::TestParamInfo<Fixture> &i) {
                             return QString(i.param.name).replace('-', '_').toStdString();
                         });

namespace {

// The palette work a save does before writing: the repair, unused entries removed, duplicate
// entries rectified, the transparent entries moved to 0, the masks rebuilt.
void RepairBeforeSave(clsGIF &g) {
    RepairPaletteConsistency(g);
    if (g.GlobalPaletteExists()) {
        RemoveUnusedGlobalPaletteEntries(g);
        RectifyDuplicateGlobalPaletteEntries(g);
    }
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        if (g.LocalPaletteUsed(f)) {
            RemoveUnusedLocalPaletteEntries(g, f);
            RectifyDuplicateLocalPaletteEntries(g, f);
        }
    if (g.GlobalPaletteExists())
        MoveGlobalTransparentEntry(g, 0);
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        if (g.FrameUseTransparentColor(f))
            MoveLocalTransparentEntry(g, f, 0);
    g.Remask_All_Frames();
}

// Pairs of entries with the same colour in the global palette and the local ones.
int IdenticalPairs(clsGIF &g) {
    auto pairs = [](auto colour, int n) {
        int k = 0;
        for (int i = 0; i < n; ++i)
            for (int j = i + 1; j < n; ++j)
                k += colour(i) == colour(j) ? 1 : 0;
        return k;
    };
    int k = g.GlobalPaletteExists()
                ? pairs([&](int i) { return g.GlobalPaletteColor(int16_t(i)); }, g.GlobalPaletteEntries())
                : 0;
    for (int16_t f = 1; f <= g.FramesCount(); ++f)
        if (g.LocalPaletteUsed(f))
            k += pairs([&](int i) { return g.LocalPaletteColor(f, int16_t(i)); }, g.LocalPaletteEntries(f));
    return k;
}

// Animations whose palettes hold the same colour twice, both entries shown.
std::vector<std::pair<const char *, std::vector<uint8_t>>> DuplicateFixtures() {
    const RGB red{255, 0, 0}, green{0, 200, 0}, blue{0, 0, 255}, white{255, 255, 255}, black{0, 0, 0};
    auto px = [](std::initializer_list<uint8_t> pattern, int n) {
        std::vector<uint8_t> out;
        while (out.size() < size_t(n))
            for (uint8_t v : pattern)
                out.push_back(v);
        out.resize(size_t(n));
        return out;
    };
    std::vector<std::pair<const char *, std::vector<uint8_t>>> out;
    // Local palettes: red twice and green twice, every entry used; the second frame makes its second
    // red transparent over the first frame and shows its first red, so that pair stays while its
    // greens are made distinct.
    out.emplace_back("local",
                     GifBuilder()
                         .screen(8, 4)
                         .gce(1, 10)
                         .image(0, 0, 8, 4, px({0, 1, 2, 3, 2, 1}, 32), {red, green, red, blue})
                         .gce(1, 10, true, 2)
                         .image(2, 1, 6, 3, px({0, 2, 1, 3, 2, 4}, 18), {red, green, red, green, white})
                         .trailer()
                         .data());
    // A global palette with red at 0 and 2: frame 1 is transparent on 2 and does not use 0, frame 2
    // shows both, frames 3 and 4 each show one of them; the pair is made distinct by moving the
    // shown pixels of one entry to the other.
    out.emplace_back("global", GifBuilder()
                                   .screen(6, 3, {red, green, red, blue, white})
                                   .gce(1, 10, true, 2)
                                   .image(0, 0, 6, 3, px({1, 2, 3, 2}, 18), {}, false, 3)
                                   .gce(1, 10)
                                   .image(1, 0, 5, 3, px({0, 2, 4, 3}, 15), {}, false, 3)
                                   .gce(1, 10)
                                   .image(0, 1, 4, 2, px({0, 1}, 8), {}, false, 3)
                                   .gce(1, 10)
                                   .image(2, 0, 4, 3, px({2, 4}, 12), {}, false, 3)
                                   .trailer()
                                   .data());
    // Black at 0 and 2 of a global palette, both used (black entries take part only when used).
    out.emplace_back("blacks", GifBuilder()
                                   .screen(5, 4, {black, white, black, red})
                                   .gce(1, 10)
                                   .image(0, 0, 5, 4, px({0, 1, 2, 3, 2}, 20), {}, false, 2)
                                   .gce(1, 10, true, 3)
                                   .image(1, 1, 4, 3, px({2, 3, 1, 0}, 12), {}, false, 2)
                                   .trailer()
                                   .data());
    return out;
}

} // namespace

// Saving and minimising give one of two identical entries a colour of its own; every pixel the
// viewer composes stays as it was.
TEST(MinimizeDuplicates, RectifyingKeepsEveryComposedPixel) {
    if (!HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick is not installed";
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    for (const auto &[name, bytes] : DuplicateFixtures()) {
        SCOPED_TRACE(name);
        const QString input = dir.filePath(QString(name) + ".gif");
        QFile f(input);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size()));
        f.close();
        clsGIF probe;
        ASSERT_EQ(Load(probe, bytes), 0);
        const int w = probe.BgdWidth(), h = probe.BgdHeight();
        const Frames before = Coalesce(input, w, h);
        const std::pair<const char *, std::function<void(clsGIF &)>> runs[] = {
            {"save", RepairBeforeSave},
            {"minimise", [](clsGIF &g) { MinimizeEverything(g, true); }},
        };
        for (const auto &[run, steps] : runs) {
            SCOPED_TRACE(run);
            clsGIF g;
            ASSERT_EQ(g.LoadFromGIFFile(input), 0);
            const int pairs = IdenticalPairs(g);
            steps(g);
            EXPECT_LT(IdenticalPairs(g), pairs) << "no pair was made distinct";
            const QString output = dir.filePath(QString(name) + "-" + run + ".gif");
            ASSERT_TRUE(g.Save(output, 0, g.CommentText()));
            ExpectSameFrames(before, Coalesce(output, w, h));
        }
    }
}

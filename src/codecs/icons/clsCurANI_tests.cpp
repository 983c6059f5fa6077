// Animated cursors built from known parts: frames of one or more images, rates, a sequence, an
// information list; every step, rate, group and frame the reader reports, the drawing of steps,
// the reports and messages, the extraction of frames and groups, and refusals of broken files.
#include "codecs/icons/AniSteps.h"
#include "codecs/icons/clsCurANI.h"

#include "codecs/basCodecMessage.h"
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/IconDrawing.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "platform/gdi/gdi_testkit.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace icotest;

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0;

int32_t FrameColor(int32_t k) {
    return Rgb(40 * (k + 1), 255 - 30 * k, 7 * k);
}

// A cursor file (type 2, or 1 for an icon) of square images of the given sizes, all of colour c,
// hotspot (hx, hy) in every entry.
Bytes Cursor(const std::vector<int32_t> &sizes, int32_t c, uint16_t type = 2, uint16_t hx = 3,
             uint16_t hy = 4) {
    std::vector<DirEntry> d;
    for (int32_t s : sizes) {
        BmpEntry e;
        e.w = e.h = s, e.bpp = 24;
        e.pixel = [c](int32_t, int32_t) { return uint32_t(c); };
        DirEntry de = Entry(e, type == 2 ? hx : 1);
        if (type == 2)
            de.bits = hy;
        d.push_back(de);
    }
    return IconFile(type, d);
}

class AniTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gGdiPlusAvailable = true;
        codecs::SetMessageHook([this](const QString &text, const QString &title, codecs::MsgIcon) {
            shown.push_back(text);
            titles.push_back(title);
        });
    }
    void TearDown() override { codecs::SetMessageHook({}); }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    // n frames of 32 x 32 (and 48 x 48 with `two`), colours FrameColor(k).
    std::vector<Bytes> Frames(int32_t n, bool two = false) {
        std::vector<Bytes> f;
        for (int32_t k = 0; k < n; ++k)
            f.push_back(Cursor(two ? std::vector<int32_t>{32, 48} : std::vector<int32_t>{32}, FrameColor(k)));
        return f;
    }
    QTemporaryDir dir;
    clsCurANI ani;
    std::vector<QString> shown, titles;
};

TEST_F(AniTest, StepsRatesAndSequence) {
    // Three frames, five steps through a sequence, a rate per step (300 is held to 90, not cut to
    // its low byte).
    const std::vector<uint32_t> seq = {2, 0, 1, 0, 2};
    const QString p = Write("a.ani", Riff({Anih(3, 5, 10, 3), Chunk("rate", U32s({0, 5, 120, 300, 90})),
                                           Chunk("seq ", U32s(seq)), FrameList(Frames(3))}));
    ASSERT_EQ(ani.OpenANI(p), 0);
    EXPECT_EQ(ani.FrameCount(), 5);
    EXPECT_EQ(ani.GroupCount(), 1);
    EXPECT_EQ(ani.FileSpec(), p);
    std::vector<uint8_t> rates;
    ani.GetJiffies(p, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{1, 5, 90, 90, 90}));

    // Every step draws its frame.
    clsDIB target;
    ASSERT_TRUE(target.CreateBlankDIB(32, 32, 32, kWhite));
    for (int32_t k = 0; k < 5; ++k) {
        int32_t w = 32, h = 32;
        ASSERT_TRUE(ani.FrameDraw(target.DIBhDC(), k, 3, w, h, kWhite));
        EXPECT_EQ(Px(target, 10, 10), FrameColor(int32_t(seq[size_t(k)]))) << k;
    }
    // A step outside the steps draws step 0; a size other than 32 or 48 becomes 32.
    int32_t w = 40, h = 40;
    ASSERT_TRUE(ani.FrameDraw(target.DIBhDC(), 9, 0, w, h, -1));
    EXPECT_EQ(w, 32);
    EXPECT_EQ(h, 32);
    EXPECT_EQ(Px(target, 10, 10), FrameColor(2));
    // The mask alone (all opaque: black).
    ASSERT_TRUE(ani.FrameDraw(target.DIBhDC(), 0, 1, w, h, kWhite));
    EXPECT_EQ(Px(target, 10, 10), kBlack);
}

TEST_F(AniTest, RatesFromTheHeaderAndManySteps) {
    // No rate chunk: every step gets the header's rate, held to 1 .. 90.
    const QString p = Write("b.ani", Riff({Anih(2, 2, 500), FrameList(Frames(2))}));
    ASSERT_EQ(ani.OpenANI(p), 0);
    std::vector<uint8_t> rates;
    ani.GetJiffies(p, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{90, 90}));
    const QString z = Write("z.ani", Riff({Anih(2, 2, 0), FrameList(Frames(2))}));
    ani.GetJiffies(z, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{1, 1}));

    // 130 steps are 130, not 1.
    std::vector<uint32_t> seq(130);
    for (size_t i = 0; i < seq.size(); ++i)
        seq[i] = uint32_t(i % 2);
    const QString m =
        Write("m.ani", Riff({Anih(2, 130, 6, 3), Chunk("seq ", U32s(seq)), FrameList(Frames(2))}));
    EXPECT_EQ(ani.GetFrameCount(m), 130);
    ani.GetJiffies(m, rates);
    EXPECT_EQ(rates.size(), 130u);
    EXPECT_EQ(rates[129], 6);

    // A plain cursor file has no animation: one step.
    EXPECT_EQ(ani.GetFrameCount(Write("c.cur", Cursor({32}, 0x123456))), 1);
}

TEST_F(AniTest, GroupsSizesHotspotsAndBitCounts) {
    // A frame of 16, 32 and 48 pixel images.
    const QString p =
        Write("g.ani", Riff({Anih(1, 1, 8), FrameList({Cursor({16, 32, 48}, 0x00FF00, 2, 5, 6)})}));
    EXPECT_EQ(ani.GetGroupCount(p, 0, false), 2);
    EXPECT_EQ(ani.GetGroupCount(p, 0, true), 3);
    EXPECT_EQ(ani.GetGroupCount(p, 1, true), 0); // no second frame
    int32_t w = -1, h = -1, x = -1, y = -1, bpp = -1;
    ani.GetFrameWidthAndHeight(p, w, h, 0);
    EXPECT_EQ(w, 16);
    EXPECT_EQ(h, 16);
    ani.GetFrameWidthAndHeight(p, w, h, 1);
    EXPECT_EQ(w, 32);
    ani.GetFrameWidthAndHeight(p, w, h, 7);
    EXPECT_EQ(w, 16);
    ani.getFrameHotspot(p, x, y, 1);
    EXPECT_EQ(x, 5);
    EXPECT_EQ(y, 6);
    ani.getFrameBPP(p, bpp, 0);
    EXPECT_EQ(bpp, 24);

    // One image of any size is one group; an icon frame leaves the hotspot alone.
    const QString one = Write("one.ani", Riff({Anih(1, 1, 8), FrameList({Cursor({20}, 0x00FF00, 1)})}));
    EXPECT_EQ(ani.GetGroupCount(one, 0, false), 1);
    x = y = -1;
    ani.getFrameHotspot(one, x, y, 0);
    EXPECT_EQ(x, -1);
    EXPECT_EQ(y, -1);
}

TEST_F(AniTest, OpenErrors) {
    EXPECT_EQ(ani.OpenANI(dir.filePath("none.ani")), clsCurANI::ErrFileNotFound);
    clsCurANI fresh;
    EXPECT_EQ(fresh.OpenANI(Write("short.ani", Riff({Anih(1, 1, 1)}))), clsCurANI::ErrUnexpected);
    Bytes notRiff = Riff({Anih(1, 1, 1), FrameList(Frames(1))});
    notRiff[0] = 'X';
    EXPECT_EQ(ani.OpenANI(Write("x.ani", notRiff)), clsCurANI::ErrNotRIFF);
    Bytes pad(400, 0);
    EXPECT_EQ(ani.OpenANI(Write("nolist.ani", Riff({Anih(1, 1, 1), Chunk("junk", pad)}))),
              clsCurANI::ErrGroupCount);
    // Another RIFF form with a frame list: the frames count, but it is no animated cursor.
    EXPECT_EQ(ani.OpenANI(Write("wave.ani", Riff({Anih(1, 1, 1), FrameList(Frames(1))}, "WAVE"))),
              clsCurANI::ErrFrameCount);
    // A sequence naming a frame that is not there.
    EXPECT_EQ(ani.OpenANI(
                  Write("seq.ani", Riff({Anih(2, 2, 1), Chunk("seq ", U32s({0, 5})), FrameList(Frames(2))}))),
              clsCurANI::ErrFrameCount);
    // A failed open keeps the code; a later good one does not reset it.
    const QString good = Write("good.ani", Riff({Anih(1, 1, 1), FrameList(Frames(1))}));
    EXPECT_EQ(ani.OpenANI(good), 0);
    EXPECT_EQ(ani.ErrorNum(), clsCurANI::ErrFrameCount);
}

TEST_F(AniTest, MessagesAndReports) {
    const std::vector<std::pair<int32_t, QString>> texts = {
        {1, "File not found."},
        {2, "File not beginning with RIFF."},
        {3, "Failed to obtain cursor group count."},
        {4, "Failed to obtain frame count."},
        {5, "Failed to get cursor handle."},
        {6, "Failed to get memory DC handle."},
        {99, "Unexpected error occurred on open file."},
        {7, ""},
    };
    for (const auto &[code, text] : texts) {
        shown.clear();
        ani.FlagErrMsgOpen(code);
        ASSERT_EQ(shown.size(), 1u);
        EXPECT_EQ(shown[0], "Error: " + QString::number(code) + "   " + text);
        EXPECT_EQ(titles.back(), "Quillora");
    }

    const QString p = Write("r.ani", Riff({Anih(1, 1, 12, 1), FrameList({Cursor({32}, 0x0000FF)})}));
    shown.clear();
    ani.showANIheader(p);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_TRUE(
        shown[0].startsWith("ANI HEADER:\r\n\r\nConstruc Size:  36\r\nHeader Size:  36\r\nFrames:  1\r\n"
                            "Steps:  1\r\nPlanes:  "))
        << shown[0].toStdString();
    EXPECT_TRUE(shown[0].endsWith("\r\nJiffies:  12\r\nType:  1"));
    EXPECT_EQ(ani.HeaderRecord().JifRate, 12);

    shown.clear();
    ani.showFrameBitmapInfo(p, 0);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0],
              "Bitmap info of Frame 1\r\n\r\nBIH size:   40\r\nWidth:   32\r\nHeight:   64   (height x 2)\r\n"
              "BPP (BitCount):   24\r\nPlanes:   1\r\nSizeImage:   0   (Be left 0 if uncompressed.   If "
              "calculated,  \r\n  then  Bytes Per Scanline  96  x   Height  32  =   3072)");
    shown.clear();
    ani.showFrameBitmapInfo(p, 3);
    EXPECT_TRUE(shown.empty());
    // A header whose size does not fit in 64 bits has nothing to report.
    gdi::BITMAPINFOHEADER huge;
    huge.biWidth = 0x7FFFFFFF, huge.biHeight = 0x7FFFFFFF, huge.biBitCount = 0x7FFF;
    EXPECT_TRUE(clsCurANI::FrameBitmapInfoText(0, huge).isEmpty());
}

TEST_F(AniTest, ExtractFrame) {
    const QString p = Write("e.ani", Riff({Anih(2, 2, 8), FrameList(Frames(2, true))}));
    const QString out = dir.filePath("f.cur");
    ASSERT_TRUE(ani.ExtractFrame(out, p, 1, 1));
    const Bytes f = ReadBytes(out);
    const Bytes src = Cursor({32, 48}, FrameColor(1));
    clsICO ico;
    ASSERT_TRUE(ico.OpenICO(out, 2, false));
    ASSERT_EQ(ico.IconCount(), 1);
    EXPECT_EQ(ico.IconWidth(0), 48);
    EXPECT_EQ(ico.DirectoryAsRead()[0].dwImageOffset, 22);
    EXPECT_EQ(int32_t(f.size()), 22 + ico.IconBytesInRes(0));
    EXPECT_EQ(Px(*ico.DIBXOR(0), 3, 3), FrameColor(1));

    // A group past the groups: the frame's whole icon data.
    ASSERT_TRUE(ani.ExtractFrame(out, p, 0, 5));
    EXPECT_EQ(ReadBytes(out), Cursor({32, 48}, FrameColor(0)));

    // An icon frame becomes a cursor with hotspot (0, 0).
    const QString ip = Write("i.ani", Riff({Anih(1, 1, 8), FrameList({Cursor({32}, 0x00FF00, 1)})}));
    ASSERT_TRUE(ani.ExtractFrame(out, ip, 0, 0));
    ASSERT_TRUE(ico.OpenICO(out, 2, false));
    EXPECT_EQ(ico.FileType(), 2);
    EXPECT_EQ(ico.HotSpotX(0), 0);
    EXPECT_EQ(ico.HotSpotY(0), 0);

    EXPECT_FALSE(ani.ExtractFrame(out, p, 2, 0));
}

TEST_F(AniTest, ExtractGroup) {
    // One image per frame: the whole file is copied.
    const QString single = Write("s.ani", Riff({Anih(2, 2, 8), FrameList(Frames(2))}));
    const QString out = dir.filePath("g.ani");
    ASSERT_TRUE(ani.ExtractGroup(out, single, 0));
    EXPECT_EQ(ReadBytes(out), ReadBytes(single));

    // An information list before "anih" and two images in every frame.
    const Bytes info =
        Chunk("LIST", Concat({Bytes{'I', 'N', 'F', 'O'},
                              Chunk("INAM", Bytes{'G', 'e', 'n', 'e', 'r', 'a', 't', 'e', 'd', 0})}));
    const Bytes src = Riff({info, Anih(3, 3, 8), Chunk("rate", U32s({4, 5, 6})), FrameList(Frames(3, true))});
    const QString p = Write("two.ani", src);
    ASSERT_TRUE(ani.ExtractGroup(out, p, 1));
    const Bytes g = ReadBytes(out);
    EXPECT_EQ(Bytes(g.begin() + 8, g.begin() + 12 + int64_t(info.size())),
              Bytes(src.begin() + 8, src.begin() + 12 + int64_t(info.size())));
    io::ByteReader r(g);
    r.seek(4);
    EXPECT_EQ(r.u32le(), g.size() - 8);
    ASSERT_EQ(ani.OpenANI(out), 0);
    EXPECT_EQ(ani.FrameCount(), 3);
    EXPECT_EQ(ani.GetGroupCount(out, 2, true), 1);
    int32_t w = 0, h = 0;
    ani.GetFrameWidthAndHeight(out, w, h, 0);
    EXPECT_EQ(w, 48);
    std::vector<uint8_t> rates;
    ani.GetJiffies(out, rates);
    EXPECT_EQ(rates, (std::vector<uint8_t>{4, 5, 6}));
    for (int32_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(ani.ExtractFrame(dir.filePath("k.cur"), out, k, 0));
        clsICO ico;
        ASSERT_TRUE(ico.OpenICO(dir.filePath("k.cur"), 2, false));
        EXPECT_EQ(Px(*ico.DIBXOR(0), 1, 1), FrameColor(k));
    }
    // The frame list's size agrees with the file too.
    size_t fram = 0;
    for (size_t i = 0; i + 8 <= g.size(); ++i)
        if (std::memcmp(g.data() + i, "framicon", 8) == 0) {
            fram = i;
            break;
        }
    ASSERT_GT(fram, 8u);
    io::ByteReader lr(g);
    lr.seek(fram - 4);
    EXPECT_EQ(lr.u32le(), g.size() - fram);

    EXPECT_FALSE(ani.ExtractGroup(dir.filePath("bad.ani"), p, 2));
    EXPECT_FALSE(QFile::exists(dir.filePath("bad.ani")));
}

TEST_F(AniTest, OddFramesPadBytesAndTheStepsFrames) {
    // Frames of odd length (a byte after the cursor data), each chunk followed by its pad byte, by
    // no pad byte, or written by our own writer; five steps over two frames by a sequence.
    std::vector<Bytes> frames = Frames(3);
    frames[0].push_back(0x55);
    frames[1].push_back(0x66);
    const std::vector<uint32_t> seq = {1, 0, 1, 1, 0};
    auto unpadded = [&] {
        Bytes list = {'f', 'r', 'a', 'm'};
        for (const Bytes &f : frames)
            list = Concat({list, Chunk("icon", f, false)});
        return Chunk("LIST", list);
    };
    auto rates = [](size_t n) { return std::vector<int32_t>(n, 6); };
    const auto written = BuildANIFileBytes(QStringLiteral("Odd"), QString(), frames, rates(3));
    ASSERT_TRUE(written);
    struct Case {
        const char *what;
        Bytes file;
        int32_t steps;
    } cases[] = {
        {"padded", Riff({Anih(3, 3, 6), FrameList(frames)}), 3},
        {"unpadded", Riff({Anih(3, 3, 6), unpadded()}), 3},
        {"our writer", *written, 3},
        {"sequence", Riff({Anih(3, 5, 6, 3), Chunk("seq ", U32s(seq)), FrameList(frames)}), 5},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const QString p = Write("odd.ani", c.file);
        ASSERT_EQ(ani.OpenANI(p), 0);
        ASSERT_EQ(ani.FrameCount(), c.steps);
        EXPECT_EQ(ani.GetGroupCount(p, 2, true), 1);
        for (int32_t k = 0; k < 3; ++k) {
            const QString out = dir.filePath(QStringLiteral("odd%1.cur").arg(k));
            ASSERT_TRUE(ani.ExtractFrame(out, p, k, -1)) << k;
            EXPECT_EQ(ReadBytes(out), frames[size_t(k)]) << k;
        }
        EXPECT_FALSE(ani.ExtractFrame(dir.filePath("x.cur"), p, 3, -1));
        // Every step names the frame it shows, and draws it.
        clsDIB target;
        ASSERT_TRUE(target.CreateBlankDIB(32, 32, 32, kWhite));
        for (int32_t k = 0; k < c.steps; ++k) {
            const int32_t f = c.steps == 5 ? int32_t(seq[size_t(k)]) : k;
            EXPECT_EQ(ani.StepFrame(k), f) << k;
            int32_t w = 32, h = 32;
            ASSERT_TRUE(ani.FrameDraw(target.DIBhDC(), k, 3, w, h, kWhite));
            EXPECT_EQ(Px(target, 10, 10), FrameColor(f)) << k;
        }
        EXPECT_EQ(ani.StepFrame(c.steps), -1);
        EXPECT_EQ(ani.StepFrame(-1), -1);
        // The frames of all steps at once, loading the file itself when another is loaded.
        ASSERT_EQ(ani.GetFrameCount(Write("other.ani", Riff({Anih(1, 1, 6), FrameList(Frames(1))}))), 1);
        const std::vector<int32_t> shown = AniStepFrames(ani, p);
        ASSERT_EQ(shown.size(), size_t(c.steps));
        for (int32_t k = 0; k < c.steps; ++k)
            EXPECT_EQ(shown[size_t(k)], c.steps == 5 ? int32_t(seq[size_t(k)]) : k) << k;
    }
    // Every rewritten frame of a group extraction stays reachable after odd frames.
    std::vector<Bytes> two = Frames(3, true);
    two[0].push_back(0x77);
    const QString p = Write("two.ani", Riff({Anih(3, 3, 6), FrameList(two)}));
    const QString g = dir.filePath("g.ani");
    ASSERT_TRUE(ani.ExtractGroup(g, p, 1));
    ASSERT_EQ(ani.OpenANI(g), 0);
    for (int32_t k = 0; k < 3; ++k) {
        ASSERT_TRUE(ani.ExtractFrame(dir.filePath("k.cur"), g, k, -1)) << k;
        clsICO ico;
        ASSERT_TRUE(ico.OpenICO(dir.filePath("k.cur"), 2, false));
        EXPECT_EQ(ico.IconWidth(0), 48);
        EXPECT_EQ(Px(*ico.DIBXOR(0), 1, 1), FrameColor(k));
    }
    // A sequence entry beyond the frames is refused at the open; no step then names a frame.
    const QString bad =
        Write("bad.ani", Riff({Anih(2, 3, 6, 3), Chunk("seq ", U32s({0, 2, 1})), FrameList(Frames(2))}));
    EXPECT_EQ(ani.OpenANI(bad), clsCurANI::ErrFrameCount);
    EXPECT_EQ(ani.StepFrame(0), -1);
    EXPECT_TRUE(AniStepFrames(ani, bad).empty());
    ani.ClearUp();
    EXPECT_EQ(ani.StepFrame(0), -1);
}

TEST_F(AniTest, HostileFramesEndTheWalk) {
    // A frame chunk whose size points back at itself, and a walk to a far frame.
    Bytes f = Riff({Anih(1, 1, 8), FrameList(Frames(1))});
    size_t fram = 0;
    for (size_t i = 0; i + 8 <= f.size(); ++i)
        if (std::memcmp(f.data() + i, "framicon", 8) == 0)
            fram = i;
    f[fram + 8] = 0xF8, f[fram + 9] = 0xFF, f[fram + 10] = 0xFF, f[fram + 11] = 0xFF; // -8
    const QString p = Write("h.ani", f);
    EXPECT_EQ(ani.GetGroupCount(p, 2000000000, true), 0);
    EXPECT_EQ(ani.GetGroupCount(p, 0, true), 0);
    EXPECT_NE(ani.OpenANI(p), 0);
    EXPECT_FALSE(ani.ExtractFrame(dir.filePath("o.cur"), p, 0, 0));
}

TEST_F(AniTest, FileRunReadsOnceAndAnswersAsWithoutIt) {
    const QString p = Write("run.ani", Riff({Anih(5, 5, 8), FrameList(Frames(5, true))}));
    const QString other = Write("other.ani", Riff({Anih(1, 1, 8), FrameList(Frames(1))}));
    // Without a run every query reads the file again.
    std::vector<Bytes> plain;
    int64_t before = ani.FileReads();
    for (int32_t k = 0; k < 5; ++k) {
        const QString out = dir.filePath(QStringLiteral("p%1.cur").arg(k));
        ASSERT_TRUE(ani.ExtractFrame(out, p, k, -1));
        plain.push_back(ReadBytes(out));
    }
    EXPECT_GE(ani.FileReads() - before, 10);
    {
        const clsCurANI::FileRun run(ani, p);
        before = ani.FileReads();
        for (int32_t k = 0; k < 5; ++k) {
            const QString out = dir.filePath(QStringLiteral("r%1.cur").arg(k));
            ASSERT_TRUE(ani.ExtractFrame(out, p, k, -1));
            EXPECT_EQ(ReadBytes(out), plain[size_t(k)]) << k;
        }
        EXPECT_EQ(ani.FileReads() - before, 1);
        // The bounds hold as before: no sixth frame, no group past the groups.
        EXPECT_FALSE(ani.ExtractFrame(dir.filePath("x.cur"), p, 5, -1));
        EXPECT_FALSE(ani.ExtractFrame(dir.filePath("x.cur"), p, -1, -1));
        EXPECT_FALSE(QFile::exists(dir.filePath("x.cur")));
        // Another file is read as always, and the run's file again at its next query.
        EXPECT_EQ(ani.GetGroupCount(other, 0, false), 1);
        EXPECT_EQ(ani.GetGroupCount(p, 0, false), 2);
        EXPECT_EQ(ani.FileReads() - before, 3);
        ani.ClearUp();
        EXPECT_EQ(ani.GetGroupCount(p, 0, false), 2);
        EXPECT_EQ(ani.FileReads() - before, 4);
    }
    // After the run a changed file is read anew.
    Write("run.ani", Riff({Anih(1, 1, 8), FrameList(Frames(1))}));
    EXPECT_EQ(ani.GetGroupCount(p, 0, false), 1);
    EXPECT_FALSE(ani.ExtractFrame(dir.filePath("y.cur"), p, 1, -1));
}

// Every pixel of two 32-bit pictures of one size.
bool SamePixels(const clsDIB &a, const clsDIB &b) {
    if (a.DIBWidth() != b.DIBWidth() || a.DIBHeight() != b.DIBHeight())
        return false;
    for (int32_t y = 0; y < a.DIBHeight(); ++y)
        for (int32_t x = 0; x < a.DIBWidth(); ++x)
            if (gdi::GetPixel(a.DIBhDC(), x, y) != gdi::GetPixel(b.DIBhDC(), x, y))
                return false;
    return true;
}

// Frames whose directories list 255 legal entries, all but the frame's own 32 x 32 bitmap naming one
// 256 x 256 PNG (254 pictures of 256 KB a frame from 8 KB of file). Each file opens, counts its
// steps and draws every step in a child whose resident memory may rise by 32 MB and which is ended
// after 30 s: decoding every entry of every frame took 66 MB a frame and 0.8 s a frame. Every step
// shows what the same animation of ordinary one-entry frames shows, pixel for pixel.
TEST_F(AniTest, FramesOfManyLegalEntriesCostTheEntryDrawn) {
    const struct Case {
        const char *name;
        int32_t frames, entries, bitmapAt;
    } cases[] = {{"10 frames, the bitmap first", 10, 255, 0},
                 {"100 frames, the bitmap first", 100, 255, 0},
                 {"100 frames, the bitmap last", 100, 255, 254},
                 {"500 frames, the bitmap first", 500, 255, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString many = Write("many.ani", ManyEntryCursor(c.frames, c.entries, c.bitmapAt));
        const QString plain = Write("plain.ani", ManyEntryCursor(c.frames, 1, 0));
        ASSERT_LT(QFileInfo(many).size(), int64_t(c.frames) * 9000);
        clsCurANI reference;
        ASSERT_EQ(reference.OpenANI(plain), 0);
        // Drawn at 32 every step and at 48 some; then the rates and the first frame's group 0.
        auto shownAsOrdinary = [&] {
            alarm(30);
            clsCurANI ani;
            if (ani.OpenANI(many) != 0 || ani.FrameCount() != c.frames || ani.GroupCount() != 1)
                return false;
            clsDIB got, want;
            for (int32_t k = 0; k < c.frames; ++k)
                for (int32_t side : {32, 48}) {
                    if (side == 48 && k % 25 != 0)
                        continue;
                    int32_t w = side, h = side, rw = side, rh = side;
                    if (!got.CreateBlankDIB(side, side, 32, kWhite) ||
                        !want.CreateBlankDIB(side, side, 32, kWhite))
                        return false;
                    if (!ani.FrameDraw(got.DIBhDC(), k, clsCurANI::DI_NORMAL, w, h, kWhite) ||
                        !reference.FrameDraw(want.DIBhDC(), k, clsCurANI::DI_NORMAL, rw, rh, kWhite) ||
                        !SamePixels(got, want)) {
                        std::fprintf(stderr, "step %d at %d differs\n", k, side);
                        return false;
                    }
                }
            std::vector<uint8_t> rates;
            ani.GetJiffies(many, rates);
            const QString one = dir.filePath("one.cur");
            const Bytes frame0 = ManyEntryFile(ManyEntryFirst(0), SolidPng256(), c.entries, c.bitmapAt);
            return rates == std::vector<uint8_t>(size_t(c.frames), 8) && ani.ExtractFrame(one, many, 0, 0) &&
                   ReadBytes(one) == SingleEntryOf(frame0, 0);
        };
        EXPECT_TRUE(gditest::RunsWithinResident(size_t(32) << 20, shownAsOrdinary));
    }
}

// The image an ordinary frame shows is the one the whole frame decoded showed: the nearest to the
// size drawn, the deeper among equals, the first among equals of one depth, a PNG image where PNG
// is decoded, at each size, flag and background; the entry is chosen from the headers alone.
TEST_F(AniTest, OrdinaryFramesShowTheImageTheWholeFrameShowed) {
    auto bmp = [](int32_t side, int32_t bpp, int32_t color, bool alpha = false) {
        BmpEntry e;
        e.w = e.h = side, e.bpp = bpp;
        e.palette = {color, Rgb(0, 0, 0), Rgb(255, 0, 0), Rgb(0, 255, 0)};
        e.pixel = [bpp, color](int32_t x, int32_t y) {
            return bpp <= 8 ? uint32_t((x / 4 + y / 4) % 3) : uint32_t(color + x + 3 * y);
        };
        e.alpha = [alpha](int32_t x, int32_t) { return uint8_t(alpha ? 40 + 6 * x : 255); };
        e.transparent = [](int32_t x, int32_t y) { return x == y; };
        return Entry(e);
    };
    DirEntry png48;
    png48.w = png48.h = 48, png48.bits = 32;
    png48.data = PngData(
        48, 48, [](int32_t x, int32_t y) { return Rgb(5 * x, 5 * y, 90); },
        [](int32_t x, int32_t) { return uint8_t(x < 8 ? 0 : 5 * x); });
    DirEntry big = bmp(256, 32, Rgb(10, 20, 30)), lying = bmp(64, 24, Rgb(200, 0, 0));
    lying.w = lying.h = 0; // states 0 x 0 over a 64 x 64 header: the reader keeps no image of it
    const struct Case {
        const char *name;
        std::vector<DirEntry> entries;
        uint16_t type;
    } cases[] = {
        {"16, 32 and 48 at 24 bits",
         {bmp(16, 24, Rgb(1, 2, 3)), bmp(32, 24, Rgb(9, 80, 7)), bmp(48, 24, 0x40)},
         2},
        {"32 at 4 bits and at 32 bits", {bmp(32, 4, Rgb(0, 0, 255)), bmp(32, 32, Rgb(50, 60, 70), true)}, 2},
        {"two 32 at 8 bits", {bmp(32, 8, Rgb(255, 255, 0)), bmp(32, 8, Rgb(0, 255, 255))}, 2},
        {"a PNG of 48 and a bitmap of 16", {bmp(16, 8, Rgb(3, 3, 3)), png48}, 2},
        {"64 alone, stretched", {bmp(64, 24, Rgb(100, 0, 100))}, 2},
        {"an icon frame of 1 bit and 32 bits",
         {bmp(32, 1, Rgb(255, 255, 255)), bmp(48, 32, Rgb(7, 7, 7))},
         1},
        {"256 at 32 bits, a skipped entry", {lying, big}, 2},
    };
    for (bool decodePNG : {true, false}) {
        gGdiPlusAvailable = decodePNG;
        for (const Case &c : cases) {
            SCOPED_TRACE(std::string(c.name) + (decodePNG ? "" : ", PNG not decoded"));
            const Bytes frame = IconFile(c.type, c.entries);
            const QString p = Write("o.ani", Riff({Anih(1, 1, 8), FrameList({frame})}));
            // The whole frame decoded, and its image chosen among the decoded ones.
            clsICO whole;
            ASSERT_TRUE(whole.OpenICOBytes(frame, int16_t(c.type), decodePNG, false, false, false, kBlack));
            ASSERT_EQ(ani.GetFrameCount(p), 1);
            for (int32_t side : {32, 48}) {
                int16_t best = -1;
                int64_t bestDist = 0;
                for (int16_t i = 0; i < whole.IconCount(); ++i) {
                    const IconEntryData *e = whole.Entry(i);
                    if (!e || e->Skipped || !e->DIBXOR.DIBhDIB())
                        continue;
                    const int64_t d =
                        std::abs(e->DIBXOR.DIBWidth() - side) + std::abs(e->DIBXOR.DIBHeight() - side);
                    if (best < 0 || d < bestDist ||
                        (d == bestDist && e->IconBPP > whole.Entry(best)->IconBPP))
                        best = i, bestDist = d;
                }
                ASSERT_GE(best, 0);
                for (int32_t flag : {1, 2, 3})
                    for (int32_t back : {kWhite, Rgb(0, 128, 255), -1}) {
                        clsDIB got, want;
                        ASSERT_TRUE(got.CreateBlankDIB(side, side, 32, Rgb(20, 40, 60)));
                        ASSERT_TRUE(want.CreateBlankDIB(side, side, 32, Rgb(20, 40, 60)));
                        int32_t w = side, h = side;
                        ASSERT_TRUE(ani.FrameDraw(got.DIBhDC(), 0, flag, w, h, back));
                        const gdi::HBRUSH brush = back >= 0 ? gdi::CreateSolidBrush(gdi::COLORREF(back)) : 0;
                        ASSERT_TRUE(DrawIconEntryAsPlatform(whole, best, want.DIBhDC(), side, side, brush,
                                                            flag & 1, flag & 2));
                        if (brush)
                            gdi::DeleteObject(brush);
                        EXPECT_TRUE(SamePixels(got, want)) << side << " " << flag << " " << back;
                    }
            }
        }
    }
    gGdiPlusAvailable = true;
}

} // namespace

// The icon loader for other windows: which entry it draws, when it asks the chooser and with what,
// the cancelled chooser, PNG entries with and without a decoder, and the background of alpha.
#include "codecs/icons/basICOaux.h"

#include "codecs/icons/clsICO_testkit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace icotest;

namespace {

constexpr int32_t kRed = Rgb(255, 0, 0), kBlue = Rgb(0, 0, 255), kWhite = 0xFFFFFF;

struct ChooserCall {
    QString file, caption;
    int32_t mode = -1;
    bool option = false;
};

class LoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gGdiPlusAvailable = true;
        SetIconEntryChooser({});
    }
    void TearDown() override {
        SetIconEntryChooser({});
        gGdiPlusAvailable = true;
    }
    // A chooser that records how it was called and answers with `answer`.
    void Chooser(const QString &answer) {
        SetIconEntryChooser([this, answer](const QString &caption) {
            calls.push_back({gFileToOpen, caption, gMultiIconPickMode, gMultiIconPickOption});
            EXPECT_TRUE(gDialogString.isEmpty());
            gDialogString = answer;
        });
    }
    QString Write(const QString &name, const Bytes &b) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(WriteBytes(p, b));
        return p;
    }
    int32_t Load(const QString &p, int16_t type, bool picker, bool png, int32_t bgd = kWhite) {
        return LoadIconFileToDIB(ico, p, out, type, picker, png, 0, false, false, bgd);
    }
    QTemporaryDir dir;
    clsICO ico;
    clsDIB out;
    std::vector<ChooserCall> calls;
};

DirEntry Solid(int32_t size, int32_t color, int32_t bpp = 24) {
    BmpEntry e;
    e.w = e.h = size, e.bpp = bpp;
    e.pixel = [color](int32_t, int32_t) { return uint32_t(color); };
    return Entry(e);
}

DirEntry PngEntry(int32_t size, int32_t color) {
    return DirEntry{uint8_t(size),
                    uint8_t(size),
                    0,
                    1,
                    32,
                    PngData(
                        size, size, [color](int32_t, int32_t) { return color; },
                        [](int32_t, int32_t) { return uint8_t(255); })};
}

TEST_F(LoaderTest, SingleImageNeedsNoChooser) {
    Chooser("0/00/16/16/-1/24/0");
    const QString p = Write("one.ico", IconFile(1, {Solid(16, kRed)}));
    EXPECT_EQ(Load(p, 1, true, true), 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(out.DIBWidth(), 16);
    EXPECT_EQ(out.DIBbpp(), 32);
    EXPECT_EQ(Px(out, 3, 3), kRed);
}

TEST_F(LoaderTest, ChooserGetsTheFileModeAndOption) {
    const QString p = Write("two.ico", IconFile(1, {Solid(16, kRed), Solid(32, kBlue)}));
    Chooser("0/01/32/32/-1/24/0");
    EXPECT_EQ(Load(p, 1, true, false), 1);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].file, p);
    EXPECT_EQ(calls[0].mode, 0);
    EXPECT_FALSE(calls[0].option);
    EXPECT_FALSE(calls[0].caption.isEmpty());
    EXPECT_EQ(Px(out, 3, 3), kBlue);

    // Closed without a choice: -2, the bitmap untouched.
    Chooser("");
    ASSERT_TRUE(out.CreateBlankDIB(5, 5, 32, kWhite));
    EXPECT_EQ(Load(p, 1, true, true), -2);
    EXPECT_EQ(out.DIBWidth(), 5);

    // Without a chooser, or without leave to show it, the rule's entry: the 32 x 32.
    SetIconEntryChooser({});
    EXPECT_EQ(Load(p, 1, true, false), 1);
    Chooser("0/00/16/16/-1/24/0");
    EXPECT_EQ(Load(p, 1, false, false), 1);
}

TEST_F(LoaderTest, CursorsUseModeThree) {
    const QString p = Write("three.cur", IconFile(2, {Solid(32, kRed), Solid(16, kBlue), Solid(48, kBlue)}));
    Chooser("0/02/48/48/-1/24/0");
    EXPECT_EQ(Load(p, 2, true, true), 2);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].mode, 3);
    EXPECT_FALSE(calls[0].option);
    EXPECT_EQ(out.DIBWidth(), 48);
    EXPECT_EQ(Load(p, 2, false, true), 0);
    EXPECT_EQ(out.DIBWidth(), 32);
    EXPECT_EQ(Load(Write("bad.cur", IconFile(1, {Solid(32, kRed)})), 2, false, true), -1);
}

TEST_F(LoaderTest, PngEntriesWithAndWithoutADecoder) {
    // Entry 0 is PNG, entry 1 the only bitmap.
    const QString p = Write("p.ico", IconFile(1, {PngEntry(32, kRed), Solid(16, kBlue)}));

    // With a decoder and PNG allowed, a file holding PNG offers the chooser; without it entry 0.
    Chooser("0/00/32/32/0/32/1");
    EXPECT_EQ(Load(p, 1, true, true), 0);
    EXPECT_EQ(calls.size(), 1u);
    EXPECT_TRUE(calls[0].option);
    EXPECT_EQ(Px(out, 1, 1), kRed);
    EXPECT_EQ(Load(p, 1, false, true), 0);

    // No decoder in the session: the chooser is offered for the bitmap at index 1...
    gGdiPlusAvailable = false;
    calls.clear();
    Chooser("0/01/16/16/-1/24/0");
    EXPECT_EQ(Load(p, 1, true, false), 1);
    EXPECT_EQ(calls.size(), 1u);
    // ...and without it the bitmap is drawn, whether or not the caller allows PNG.
    EXPECT_EQ(Load(p, 1, false, false), 1);
    EXPECT_EQ(Px(out, 1, 1), kBlue);
    EXPECT_EQ(Load(p, 1, false, true), 1);
    EXPECT_EQ(Px(out, 1, 1), kBlue);

    // PNG not allowed and the only entry PNG.
    gGdiPlusAvailable = true;
    EXPECT_EQ(Load(Write("only.ico", IconFile(1, {PngEntry(32, kRed)})), 1, false, false), -1);
    EXPECT_EQ(Load(dir.filePath("missing.ico"), 1, false, true), -1);
}

TEST_F(LoaderTest, AlphaIsDrawnOverTheBackground) {
    BmpEntry e;
    e.w = e.h = 16, e.bpp = 32;
    e.pixel = [](int32_t, int32_t) { return uint32_t(kRed); };
    e.alpha = [](int32_t x, int32_t) { return uint8_t(x < 8 ? 20 : 255); };
    const QString p = Write("a.ico", IconFile(1, {Entry(e)}));
    EXPECT_EQ(Load(p, 1, false, false, kWhite), 0);
    EXPECT_EQ(Px(out, 2, 2), kWhite);
    EXPECT_EQ(Px(out, 12, 2), kRed);
    EXPECT_EQ(Load(p, 1, false, false, kBlue), 0);
    EXPECT_EQ(Px(out, 2, 2), kBlue);
}

TEST(BPPToColorCount, Table) {
    for (const auto &[bits, count] : std::vector<std::pair<int32_t, int32_t>>{
             {1, 2}, {4, 16}, {8, 256}, {24, -1}, {32, -1}, {2, -1}, {0, -1}})
        EXPECT_EQ(BPPToColorCount(bits), count) << bits;
}

} // namespace

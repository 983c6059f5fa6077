// Icon entries are read within the bytes their directory gives them. A 32-bit entry whose writer
// left out the AND mask, wholly or in part, reads by its alpha as ImageMagick reads the same entry
// with its mask (a release may read a cut entry as it likes, or not at all), and a mask row that is
// not there is made from the alpha (transparent where the alpha is 0, there the colour black, as
// under a mask); entries below 32 bits still need their whole mask; an entry with its mask reads as
// before. Both readers: the icon file class and the editor's entry reader.
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO_testkit.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kWhite = 0xFFFFFF, kBlack = 0, kBlue = icotest::Rgb(0, 0, 255);

int32_t RgbOf(const uint8_t *q) {
    return icotest::Rgb(q[0], q[1], q[2]);
}

class WithoutMask : public ::testing::Test {
protected:
    struct File {
        const char *name;
        QString path;
        std::vector<bool> maskless; // per entry
    };
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        gGdiPlusAvailable = true;
        SetIconEntryChooser({});
        gAlphaPlane.redim(0, 0, 0, 0);
    }
    void TearDown() override { SetIconEntryChooser({}); }
    QString Write(const QString &name, const icotest::Bytes &b) {
        const QString p = dir.filePath(name);
        EXPECT_TRUE(icotest::WriteBytes(p, b));
        return p;
    }
    std::vector<File> Files() {
        return {
            {"found", icotest::FoundIconWithoutMasks(), {true, true}},
            {"two without masks", Write("two.ico", icotest::TwoEntriesWithoutMasks()), {true, true}},
            {"masked, then one without", Write("last.ico", icotest::MaskedThenMaskless()), {false, true}},
            {"one without, then masked", Write("first.ico", icotest::MasklessThenMasked()), {true, false}}};
    }
    // ImageMagick's reading of entry k, in a copy of the file whose masks are whole; the test is
    // skipped without ImageMagick.
    icotest::Bytes Oracle(const QString &path, int32_t k) {
        auto rgba = icotest::ImageMagickRGBAOfWhole(path, k, 16, 16);
        return rgba ? *rgba : icotest::Bytes(16 * 16 * 4, 0);
    }
    QTemporaryDir dir;
};

#define NEED_IMAGEMAGICK()                                                                                   \
    if (!icotest::HaveTool("convert"))                                                                       \
    GTEST_SKIP() << "ImageMagick's convert is not installed"

TEST_F(WithoutMask, TheIconClassReadsEachEntryByItsAlpha) {
    NEED_IMAGEMAGICK();
    for (const File &f : Files()) {
        SCOPED_TRACE(f.name);
        clsICO ico;
        ASSERT_TRUE(ico.OpenICO(f.path, 1, true));
        ASSERT_EQ(ico.IconCount(), 2);
        for (int16_t k = 0; k < 2; ++k) {
            if (!f.maskless[size_t(k)])
                continue;
            SCOPED_TRACE(k);
            const icotest::Bytes im = Oracle(f.path, k);
            ASSERT_EQ(ico.IconWidth(k), 16);
            ASSERT_EQ(ico.IconHeight(k), 16);
            const IconEntryData &e = *ico.Entry(k);
            ASSERT_EQ(e.AlphaPlane.count(1), 16);
            int wrongColour = 0, wrongAlpha = 0, wrongMask = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x) {
                    const uint8_t *q = &im[size_t(4 * (16 * y + x))];
                    // Transparent where ImageMagick's alpha is 0, whatever the colour; every other
                    // alpha (from 1) opaque in the mask, its colour kept.
                    const bool clear = q[3] == 0;
                    wrongColour += icotest::Px(e.DIBXOR, x, y) != (clear ? kBlack : RgbOf(q));
                    wrongAlpha += e.AlphaPlane(x, y) != q[3];
                    wrongMask += icotest::Px(e.DIBAND, x, y) != (clear ? kWhite : kBlack);
                }
            EXPECT_EQ(wrongColour, 0);
            EXPECT_EQ(wrongAlpha, 0);
            EXPECT_EQ(wrongMask, 0);
        }
    }
}

TEST_F(WithoutMask, TheLoaderLaysEachEntryOverItsBackgroundByItsAlpha) {
    NEED_IMAGEMAGICK();
    int32_t choice = 0;
    SetIconEntryChooser(
        [&choice](const QString &) { gDialogString = QStringLiteral("0/%1/16/16/-1/32/0").arg(choice); });
    for (const File &f : Files())
        for (int32_t k = 0; k < 2; ++k) {
            if (!f.maskless[size_t(k)])
                continue;
            SCOPED_TRACE(std::string(f.name) + " [" + std::to_string(k) + "]");
            const icotest::Bytes im = Oracle(f.path, k);
            for (const int32_t back : {kWhite, kBlue}) {
                clsICO ico;
                clsDIB out;
                choice = k;
                ASSERT_EQ(LoadIconFileToDIB(ico, f.path, out, 1, true, true, 0, true, false, back), k);
                int wrong = 0;
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 16; ++x)
                        wrong += icotest::Px(out, x, y) !=
                                 icotest::OverColour(&im[size_t(4 * (16 * y + x))], back);
                EXPECT_EQ(wrong, 0) << std::hex << back;
            }
        }
}

TEST_F(WithoutMask, TheEditorsReaderReadsEachEntryByItsAlpha) {
    NEED_IMAGEMAGICK();
    for (const File &f : Files())
        for (int32_t k = 0; k < 2; ++k) {
            if (!f.maskless[size_t(k)])
                continue;
            SCOPED_TRACE(std::string(f.name) + " [" + std::to_string(k) + "]");
            const icotest::Bytes im = Oracle(f.path, k);
            MemoryIconPicture img(16, 16), msk(16, 16);
            ICONDIR header;
            std::vector<ICONDIRENTRY> entries;
            // As the icon editor opens a file: the picture's size, mode 2, transparent alpha filled.
            ASSERT_TRUE(
                DrawIconEntryToPictures(f.path, img, msk, header, entries, k, true, false, 2, 1, 1, 0, 0));
            ASSERT_EQ(gAlphaPlane.count(1), 16);
            int wrongColour = 0, wrongAlpha = 0, wrongMask = 0;
            for (int32_t y = 0; y < 16; ++y)
                for (int32_t x = 0; x < 16; ++x) {
                    const uint8_t *q = &im[size_t(4 * (16 * y + x))];
                    const bool clear = q[3] == 0;
                    wrongColour += img.Pixel(x, y) != (clear ? kBlack : RgbOf(q));
                    wrongAlpha += gAlphaPlane(x, y) != (clear ? 255 : q[3]);
                    wrongMask += msk.Pixel(x, y) != (clear ? kWhite : kBlack);
                }
            EXPECT_EQ(wrongColour, 0);
            EXPECT_EQ(wrongAlpha, 0);
            EXPECT_EQ(wrongMask, 0);
        }
}

TEST_F(WithoutMask, AnEntryWithItsMaskReadsAsBefore) {
    // Mask bits on the diagonal, where the alpha is not 0: the mask still makes them transparent.
    const QString p =
        Write("masked.ico", icotest::IconFile(1, {icotest::Entry(icotest::DistinctEntry32(2))}));
    const icotest::BmpEntry e = icotest::DistinctEntry32(2);
    clsICO ico;
    ASSERT_TRUE(ico.OpenICO(p, 1, true));
    clsDIB out;
    ASSERT_EQ(LoadIconFileToDIB(ico, p, out, 1, false, true, 0, true, false, kBlue), 0);
    MemoryIconPicture img(16, 16), msk(16, 16);
    ICONDIR header;
    std::vector<ICONDIRENTRY> entries;
    ASSERT_TRUE(DrawIconEntryToPictures(p, img, msk, header, entries, 0, true, false, 2, 1, 1, 0, 0));
    int wrong = 0;
    for (int32_t y = 0; y < 16; ++y)
        for (int32_t x = 0; x < 16; ++x) {
            const uint8_t a = e.alpha(x, y);
            const int32_t c = int32_t(e.pixel(x, y));
            const bool masked = x == y;
            const uint8_t rgba[4] = {uint8_t(c), uint8_t(c >> 8), uint8_t(c >> 16), a};
            wrong += icotest::Px(*ico.DIBAND(0), x, y) != (masked ? kWhite : kBlack);
            wrong += icotest::Px(out, x, y) != (masked ? kBlue : icotest::OverColour(rgba, kBlue));
            wrong += msk.Pixel(x, y) != (masked ? kWhite : kBlack);
            wrong += img.Pixel(x, y) != (masked ? kBlack : c);
            wrong += gAlphaPlane(x, y) != (masked && a == 0 ? 255 : a);
        }
    EXPECT_EQ(wrong, 0);
}

TEST_F(WithoutMask, APartMaskCountsForTheRowsPresent) {
    // The first rows of the mask in the file are the bottom rows of the picture; the rows above
    // them are made from the alpha (0 on the top row only, from 1 up on the rows below it).
    for (const int32_t rows : {1, 8, 15}) {
        SCOPED_TRACE(rows);
        icotest::DirEntry d = icotest::Entry(icotest::DistinctEntry32(1, rows));
        const QString p =
            Write("part.ico", icotest::IconFile(1, {d, icotest::Entry(icotest::DistinctEntry32(3))}));
        clsICO ico;
        ASSERT_TRUE(ico.OpenICO(p, 1, true));
        MemoryIconPicture img(16, 16), msk(16, 16);
        ICONDIR header;
        std::vector<ICONDIRENTRY> entries;
        ASSERT_TRUE(DrawIconEntryToPictures(p, img, msk, header, entries, 0, true, false, 2, 1, 1, 0, 0));
        int wrong = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const bool masked = y >= 16 - rows ? x == y : y == 0;
                wrong += icotest::Px(*ico.DIBAND(0), x, y) != (masked ? kWhite : kBlack);
                wrong += msk.Pixel(x, y) != (masked ? kWhite : kBlack);
            }
        EXPECT_EQ(wrong, 0);
    }
}

TEST_F(WithoutMask, EntriesBelowThirtyTwoBitsNeedTheirWholeMask) {
    for (const int32_t bpp : {1, 4, 8, 24}) {
        SCOPED_TRACE(bpp);
        icotest::BmpEntry e;
        e.w = e.h = 16, e.bpp = bpp, e.palette = {kBlack, kWhite, kBlue};
        e.pixel = [bpp](int32_t x, int32_t y) {
            return uint32_t(bpp == 24 ? icotest::Rgb(x, y, 7) : (x + y) % 2);
        };
        e.transparent = [](int32_t x, int32_t y) { return x == y; };
        icotest::BmpEntry bare = e;
        bare.maskRows = 0;
        icotest::DirEntry lastRowUnpadded = icotest::Entry(e);
        lastRowUnpadded.data.resize(lastRowUnpadded.data.size() - 2);
        const struct {
            const char *name;
            icotest::Bytes file;
            bool opens;
        } cases[] = {
            {"with its mask", icotest::IconFile(1, {icotest::Entry(e), icotest::Entry(e)}), true},
            {"the last row's padding left out", icotest::IconFile(1, {icotest::Entry(e), lastRowUnpadded}),
             true},
            {"without it, another entry after it",
             icotest::IconFile(1, {icotest::Entry(bare), icotest::Entry(e)}), false},
            {"without it, at the end", icotest::IconFile(1, {icotest::Entry(e), icotest::Entry(bare)}),
             false},
        };
        for (const auto &c : cases) {
            SCOPED_TRACE(c.name);
            const QString p = Write("low.ico", c.file);
            clsICO ico;
            EXPECT_EQ(ico.OpenICO(p, 1, true), c.opens);
            MemoryIconPicture img(16, 16), msk(16, 16);
            ICONDIR header;
            std::vector<ICONDIRENTRY> entries;
            bool both = true;
            for (int32_t k = 0; k < 2; ++k)
                both = DrawIconEntryToPictures(p, img, msk, header, entries, k, true, false, 2, 1, 1, 0, 0) &&
                       both;
            EXPECT_EQ(both, c.opens);
        }
    }
}

} // namespace

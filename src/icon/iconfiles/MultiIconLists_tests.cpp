// The multi-item window's lines: each layout, which list an item joins in each mode, the preferred
// first line, duplicates of the editor's icon, full reference numbers and the refusal of an item of
// no known kind.
#include "icon/iconfiles/MultiIconLists.h"

#include "icon/iconfiles/MultiIconLines.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> Bitmap(int bpp) {
    std::vector<uint8_t> b(48, 0);
    b[0] = 40;
    b[14] = uint8_t(bpp);
    return b;
}
// The PNG signature and the start of the IHDR chunk, with zeros for the rest, its dimensions
// included.
std::vector<uint8_t> Png() {
    std::vector<uint8_t> b = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A, 0, 0, 0, 13, 'I', 'H', 'D', 'R'};
    b.resize(40, 0);
    return b;
}
struct Item {
    int w, h, bpp; // bpp 0: a PNG item of 32 bits
    // With 0 the count is left to follow from the depth, as 8 bits give 256 colours.
    int colors = 0;
    int hx = 0, hy = 0;
};
// Builds a model in memory, with no file, keeping the order of inItems, so that item k of the list
// becomes "Ref k+1".
MultiIconFile Model(const std::vector<Item> &inItems, bool cursor = false) {
    MultiIconFile m;
    m.mHeader.idType = cursor ? 2 : 1;
    for (const Item &it : inItems) {
        IconDirEntry e;
        // A side of 256 becomes 0 here, which BuildItemLists reads back as 256.
        e.bWidth = uint8_t(it.w & 0xFF);
        e.bHeight = uint8_t(it.h & 0xFF);
        e.bColorCount = uint8_t(it.colors);
        // For a cursor these two fields carry the hotspot, and the depth is then found only in the
        // item's bytes.
        e.wPlanes = uint16_t(cursor ? it.hx : 1);
        e.wBitCount = uint16_t(cursor ? it.hy : (it.bpp ? it.bpp : 32));
        std::vector<uint8_t> bytes = it.bpp ? Bitmap(it.bpp) : Png();
        // The size must be taken before the bytes are moved into the model.
        e.dwBytesInRes = uint32_t(bytes.size());
        EXPECT_TRUE(m.InsertItem(m.Count(), e, std::move(bytes)));
    }
    return m;
}

// Items 5 and 6 leave Icons for different reasons: one is a PNG, the other is too high at 256.
TEST(MultiIconLists, ModeZeroLayoutsAndTotals) {
    const MultiIconFile m =
        Model({{16, 16, 8}, {32, 32, 4}, {32, 32, 8, 0}, {48, 48, 32}, {256, 256, 0}, {16, 256, 24}});
    const auto l = multiicon::BuildItemLists(m, false, 0, 0, 0, 0);
    ASSERT_FALSE(l.Refused);
    ASSERT_EQ(l.Icons.size(), 4);
    // Of the three blanks before the size, two belong to the layout and one pads 32 to three
    // characters.
    EXPECT_EQ(l.Icons[2], QStringLiteral("Ref 3  \t08 BPP\t256-Color\t   32 x  32"));
    EXPECT_EQ(l.Icons[3], QStringLiteral("Ref 4  \t32 BPP\tWith Alpha\t   48 x  48"));
    ASSERT_EQ(l.OtherIcons.size(), 2);
    // In mode 0 a PNG line has no blanks between the reference and the tab, unlike the bitmap line
    // after it.
    EXPECT_EQ(l.OtherIcons[0],
              QStringLiteral("Ref 5\t32 BPP\t(PNG)\t256 x 256\t(\"Full List\" to view/save/add/convert...)"));
    EXPECT_EQ(l.OtherIcons[1],
              QStringLiteral("Ref 6  \t24 BPP\t----\t16 x 256\t(\"Full List\" to view/save/add/convert...)"));
    EXPECT_EQ(l.PreferredLine, 2); // the 8-bit 32 x 32 wins over the 4-bit one before it
    EXPECT_TRUE(l.ModeList.isEmpty());
    EXPECT_TRUE(l.ItemIsPNG[4]);
    // The per-item values are indexed by place in the file, not by line in Icons.
    EXPECT_EQ(l.ItemBPP[1], 4);
    EXPECT_EQ(l.ItemColors[1], 16);
}

TEST(MultiIconLists, PreferredLine) {
    struct Case {
        std::vector<Item> items;
        int preferred;
    } cases[] = {
        {{{32, 32, 4}, {32, 32, 24}, {32, 32, 8}}, 2},
        {{{32, 32, 4}, {32, 32, 24}}, 0},
        {{{16, 16, 4}, {48, 48, 8}}, -1},
        {{{256, 256, 8}, {16, 16, 4}, {32, 32, 24}}, 1}, // counted in lines of lisIcons(0)
    };
    for (const Case &c : cases)
        EXPECT_EQ(multiicon::BuildItemLists(Model(c.items), false, 0, 0, 0, 0).PreferredLine, c.preferred);
}

TEST(MultiIconLists, ColourTexts) {
    const MultiIconFile m = Model({{16, 16, 24}, {16, 16, 32}, {16, 16, 4, 0}, {16, 16, 4, 8}, {16, 16, 1}});
    // Mode 3 gives every item a line in ModeList, so line i belongs to item i.
    const auto l = multiicon::BuildItemLists(m, false, 3, 0, 0, 0);
    ASSERT_EQ(l.ModeList.size(), 5);
    const char *want[] = {"True-Color", "With Alpha", "16-Color", "16-Color", "2-Color"};
    // Tabs split a line into reference, depth, colour text and size, so field 2 is the colour
    // text.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(l.ModeList[i].split(QLatin1Char('\t'))[2], QString::fromLatin1(want[i])) << i;
}

TEST(MultiIconLists, CursorLinesShowHotspots) {
    // The second hotspot's y of 2 sits where an icon has its bit count; a depth read from there
    // would be 2 and not 32.
    const MultiIconFile m = Model({{32, 32, 4, 0, 5, 7}, {48, 48, 32, 0, 1, 2}}, true);
    const auto l = multiicon::BuildItemLists(m, true, 0, 0, 0, 0);
    ASSERT_EQ(l.Icons.size(), 2);
    EXPECT_EQ(l.Icons[0], QStringLiteral("Ref 1  \t04 BPP\tHotspot [5, 7]\t 32 x  32"));
    EXPECT_EQ(l.HotspotX[1], 1);
    EXPECT_EQ(l.HotspotY[1], 2);
    EXPECT_EQ(l.ItemBPP[1], 32); // a cursor's bit count is the item's own
}

TEST(MultiIconLists, WhichListsPerMode) {
    const MultiIconFile m = Model({{32, 32, 8}, {256, 256, 8}, {256, 256, 0}});
    struct Case {
        // In mode 0 the 256 x 256 bitmap and the PNG both go to OtherIcons. In modes 3 and 4 the
        // PNG is in ModeList only, which leaves one line in OtherIcons and three in ModeList.
        int16_t mode;
        int icons, other, modeList;
    } cases[] = {{0, 1, 2, 0}, {1, 3, 0, 0}, {2, 3, 0, 0}, {3, 1, 1, 3}, {4, 1, 1, 3}};
    for (const Case &c : cases) {
        const auto l = multiicon::BuildItemLists(m, false, c.mode, 0, 0, 0);
        EXPECT_EQ(l.Icons.size(), c.icons) << c.mode;
        EXPECT_EQ(l.OtherIcons.size(), c.other) << c.mode;
        EXPECT_EQ(l.ModeList.size(), c.modeList) << c.mode;
    }
    // In modes 1 and 2 the sizes are unpadded, and a PNG item has its own line.
    const auto l1 = multiicon::BuildItemLists(m, false, 1, 0, 0, 0);
    EXPECT_EQ(l1.Icons[1], QStringLiteral("Ref 2  \t08 BPP\t256-Color\t  256 x 256"));
    EXPECT_EQ(l1.Icons[2], QStringLiteral("Ref 3  \t32 BPP\t(PNG)\t  256 x 256"));
    const auto l0 = multiicon::BuildItemLists(Model({{32, 32, 8}}), false, 1, 0, 0, 0);
    EXPECT_EQ(l0.Icons[0], QStringLiteral("Ref 1  \t08 BPP\t256-Color\t  32 x 32"));
}

TEST(MultiIconLists, DuplicatesOfTheEditorsIcon) {
    const MultiIconFile m = Model({{16, 16, 8}, {32, 32, 4}, {32, 32, 8}, {32, 32, 0}, {32, 32, 8}});
    // Items 2 and 4, counted from 0, match 8 bits at 32 x 32; item 0 differs in size and item 1 in
    // depth.
    const auto l = multiicon::BuildItemLists(m, false, 1, 8, 32, 32);
    EXPECT_EQ(l.DuplicateCount, 2); // the PNG item never counts
    EXPECT_EQ(l.FirstDuplicate, 2);
    const auto none = multiicon::BuildItemLists(m, false, 2, 24, 32, 32);
    EXPECT_EQ(none.DuplicateCount, 0);
    EXPECT_EQ(none.FirstDuplicate, -1);
}

// Checks both ways past two digits: the line of item 120 is written in full, and "Ref 100" is read
// back as 100.
TEST(MultiIconLists, ReferenceNumbersInFull) {
    std::vector<Item> items(120, Item{16, 16, 4});
    const auto l = multiicon::BuildItemLists(Model(items), false, 3, 0, 0, 0);
    ASSERT_EQ(l.ModeList.size(), 120);
    EXPECT_TRUE(l.ModeList[119].startsWith(QStringLiteral("Ref 120  \t")));
    EXPECT_EQ(multiicon::RefNumber(l.ModeList[99]), 100);
}

// The damaged item is the middle one, so the good item after it must not appear either.
TEST(MultiIconLists, UnknownItemStopsTheBuild) {
    MultiIconFile m = Model({{32, 32, 8}, {64, 64, 8}, {48, 48, 8}});
    m.mItemBytes[1][0] = 0xFF; // first word neither a bitmap header nor the PNG signature
    m.mItemBytes[1][1] = 0x7F;
    // The first item is in both Icons and ModeList in mode 3, and only ModeList keeps it after the
    // refusal; in mode 1 Icons keeps it.
    const auto l3 = multiicon::BuildItemLists(m, false, 3, 0, 0, 0);
    EXPECT_TRUE(l3.Refused);
    EXPECT_EQ(l3.ModeList.size(), 1); // the lines before the refused item stay
    EXPECT_TRUE(l3.Icons.isEmpty());
    const auto l1 = multiicon::BuildItemLists(m, false, 1, 0, 0, 0);
    EXPECT_TRUE(l1.Refused);
    EXPECT_EQ(l1.Icons.size(), 1);
    MultiIconFile z = Model({{32, 32, 8}});
    // The item's bytes are still a valid bitmap here; the zero byte count in its entry is enough
    // for a refusal.
    z.mEntries[0].dwBytesInRes = 0;
    EXPECT_TRUE(multiicon::BuildItemLists(z, false, 0, 0, 0, 0).Refused);
    EXPECT_TRUE(multiicon::BuildItemLists(MultiIconFile(), false, 0, 0, 0, 0).Icons.isEmpty());
}

} // namespace

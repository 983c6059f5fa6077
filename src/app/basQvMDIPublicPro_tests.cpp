// The document registry, the open-file filters and the colour split.
#include "app/AppTestSupport.h"
#include "app/basQvMDIPublicPro.h"

#include "platform/ui/forms/Form.h"

using apptest::AppTest;

// Checks slot allocation, the open-document queries, the filter strings and the colour split. The
// registry tests work on the global vectors directly and expect them to be empty at the start, so
// that the first allocation yields slot 0.
TEST_F(AppTest, RegistrySlotsAreReusedLowestFirstAndGrowByOne) {
    EXPECT_EQ(AllocDocumentSlot(), 0);
    ASSERT_EQ(gDocSlots.size(), 1u);
    EXPECT_EQ(gDocSlots[0].Free, 0);
    EXPECT_EQ(AllocDocumentSlot(), 1);
    EXPECT_EQ(AllocDocumentSlot(), 2);
    // Imitates a closed document by setting the marks by hand; the window entry is not touched.
    gDocSlots[1].Free = -1;
    gDocSlots[1].Dirty = -1; // closed with its changes discarded
    EXPECT_EQ(AllocDocumentSlot(), 1);
    EXPECT_EQ(gDocSlots[1].Dirty, 0);
    // Slots 0 to 2 are in use again, so the registry has to grow.
    EXPECT_EQ(AllocDocumentSlot(), 3);
    EXPECT_EQ(gDocSlots.size(), 4u);
    EXPECT_EQ(gDocWindows.size(), 4u);
}

// No document window is made here, which shows that the queries look at the slot marks and the
// number of loaded forms only.
TEST_F(AppTest, AnyDocumentOpenNeedsAnotherLoadedWindowAndASlotInUse) {
    ui::Form main(QStringLiteral("frmQvMainPro"));
    main.Load();
    AllocDocumentSlot();
    EXPECT_FALSE(AnyDocumentOpen()); // only the main window is loaded
    EXPECT_EQ(CountOpenDocuments(), 0);
    ui::Form about(QStringLiteral("frmQvAboutPro"));
    about.Load();
    // Changes just one of the two conditions at a time, so a failure tells which one broke.
    gDocSlots[0].Free = -1;
    EXPECT_FALSE(AnyDocumentOpen()); // another window, but no slot in use
    gDocSlots[0].Free = 0;
    EXPECT_TRUE(AnyDocumentOpen());
    EXPECT_EQ(CountOpenDocuments(), 1);
}

// The tag is the slot number as text, by which a window can be traced back to its registry entry.
TEST_F(AppTest, CreateDocumentWindowTagsTheWindowWithItsSlot) {
    ui::Form main(QStringLiteral("frmQvMainPro"));
    main.Load();
    const int16_t a = CreateDocumentWindow();
    const int16_t b = CreateDocumentWindow();
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 1);
    ASSERT_TRUE(gDocWindows[1]);
    EXPECT_EQ(gDocWindows[1]->Tag(), QStringLiteral("1"));
    EXPECT_TRUE(gDocWindows[1]->IsLoaded());
    EXPECT_EQ(CountOpenDocuments(), 2);
}

// Runs both modes in one test because the strings are globals: the second call has to overwrite
// what the first one left.
TEST(OpenFileFilters, WithAndWithoutTheLibrary) {
    InitOpenFileFilters(true);
    EXPECT_TRUE(gPatternAllFormats.endsWith(QStringLiteral("*.hdr;*.exr")));
    EXPECT_TRUE(gPatternZlibFormats.startsWith(
        QStringLiteral("*.bmp;*.gif;*.jpg;*.jpeg;*.jpe;*.wmf;*.emf;*.png;*.apng;*.tga")));
    EXPECT_TRUE(gPatternZlibFormats.endsWith(QStringLiteral("*.exr")));
    EXPECT_TRUE(gPatternBasicFormats.contains(QStringLiteral("*.JP2;*.J2K")));
    EXPECT_TRUE(gLayerPatternGdiPlus.endsWith(QStringLiteral("*.ani")));
    EXPECT_TRUE(gOpenFilter.startsWith(QStringLiteral("(All supported formats)|")));
    EXPECT_TRUE(gOpenFilter.endsWith(QStringLiteral("(exr)|*.exr|")));
    // A copy is needed, as the next call assigns gOpenFilter anew.
    const QString withLib = gOpenFilter;
    InitOpenFileFilters(false);
    EXPECT_TRUE(gPatternAllFormats.endsWith(QStringLiteral("*.ani")));
    EXPECT_EQ(gPatternAllFormats, gLayerPatternGdiPlus);
    EXPECT_EQ(gOpenFilter, withLib);
    EXPECT_TRUE(gLayerOpenFilter.endsWith(QStringLiteral("(ani)|*.ani|")));
}

// 305419896 is 0x12345678: the top byte 0x12 is ignored and 0x78, 0x56, 0x34 give 120, 86, 52. For
// -1 the remainder is -1, which is clamped to 0.
TEST(SplitRGB, Table) {
    struct Case {
        int32_t c, r, g, b;
    } cases[] = {{1122867, 51, 34, 17}, {-1, 0, 0, 0}, {305419896, 120, 86, 52}, {0xFFFFFF, 255, 255, 255}};
    for (const Case &k : cases) {
        // Starting from 9, a value that no row expects, shows that each output is really written.
        int32_t r = 9, g = 9, b = 9;
        SplitRGB(k.c, r, g, b);
        EXPECT_EQ(r, k.r) << k.c;
        EXPECT_EQ(g, k.g) << k.c;
        EXPECT_EQ(b, k.b) << k.c;
    }
}

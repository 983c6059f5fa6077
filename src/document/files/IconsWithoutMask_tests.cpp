// File > Open of icons whose 32-bit entries have no AND mask: each entry the chooser picks shows as
// ImageMagick reads it, laid over the document's white by its alpha, with no message.
#include "document/frmQuillora_testkit.h"

#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO_testkit.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <gtest/gtest.h>

using doctest::DocumentTest;

TEST_F(DocumentTest, IconEntriesWithoutMaskOpenAsImageMagickReadsThem) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QString two = gDataFolder + QStringLiteral("two.ico"),
                  last = gDataFolder + QStringLiteral("last.ico"),
                  first = gDataFolder + QStringLiteral("first.ico");
    ASSERT_TRUE(icotest::WriteBytes(two, icotest::TwoEntriesWithoutMasks()));
    ASSERT_TRUE(icotest::WriteBytes(last, icotest::MaskedThenMaskless()));
    ASSERT_TRUE(icotest::WriteBytes(first, icotest::MasklessThenMasked()));
    // Each entry without a mask, those followed by another entry and those that end the file.
    const QString found = icotest::FoundIconWithoutMasks();
    const std::vector<std::pair<QString, int32_t>> entries = {{found, 0}, {found, 1}, {two, 0},
                                                              {two, 1},   {last, 1},  {first, 0}};
    frmQuillora *doc = Blank();
    ASSERT_NE(doc, nullptr);
    int32_t chosen = 0;
    const IconEntryChooser old = SetIconEntryChooser(
        [&chosen](const QString &) { gDialogString = QStringLiteral("0/%1/16/16/-1/32/0").arg(chosen); });
    for (const auto &[file, entry] : entries) {
        SCOPED_TRACE(file.toStdString() + " [" + std::to_string(entry) + "]");
        const auto im = icotest::ImageMagickRGBAOfWhole(file, entry, 16, 16);
        ASSERT_TRUE(im);
        chosen = entry;
        ui::MsgBoxService::ClearLog();
        if (!doc->LoadOpenFile(file, 1, false)) {
            ADD_FAILURE() << ui::MsgBoxService::Prompts().join("|").toStdString();
            continue;
        }
        EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        clsDIB &dib = doc->Viewport.DIB;
        ASSERT_EQ(dib.DIBWidth(), 16);
        ASSERT_EQ(dib.DIBHeight(), 16);
        int wrong = 0;
        for (int32_t y = 0; y < 16; ++y)
            for (int32_t x = 0; x < 16; ++x) {
                const int32_t want = icotest::OverColour(&(*im)[size_t(4 * (16 * y + x))], 0xFFFFFF);
                // PixelAt gives 0x00RRGGBB, the program's colours are 0x00BBGGRR.
                const uint32_t got = PixelAt(dib, x, y);
                wrong += icotest::Rgb(int(got >> 16), int((got >> 8) & 0xFF), int(got & 0xFF)) != want;
            }
        EXPECT_EQ(wrong, 0);
    }
    SetIconEntryChooser(old);
}

// The multi-item window on icons whose 32-bit entries have no AND mask: once the discrepancy of the
// byte count is accepted, each item's preview lays ImageMagick's reading over grey by its alpha.
#include "icon/iconfiles/frmQvIconMulti.h"

#include "app/AppTestSupport.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/MultiIconFile.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "icon/RegisterIconWindows.h"
#include "icon/iconfiles/MultiIconLines.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

constexpr int32_t kGrey = 0xC0C0C0; // the window's preview background

class MultiWithoutMask : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        gGdiPlusAvailable = true;
        tempBefore = gTempFolder;
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
    }
    void TearDown() override {
        gTempFolder = tempBefore;
        ui::Forms::clearModalDriver();
        ui::MsgBoxService::Reset();
        AppTest::TearDown();
    }
    QString tempBefore;
};

} // namespace

TEST_F(MultiWithoutMask, EachItemPreviewsAsImageMagickReadsIt) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    const QString two = gDataFolder + QStringLiteral("two.ico"),
                  last = gDataFolder + QStringLiteral("last.ico");
    ASSERT_TRUE(icotest::WriteBytes(two, icotest::TwoEntriesWithoutMasks()));
    ASSERT_TRUE(icotest::WriteBytes(last, icotest::MaskedThenMaskless()));
    const QString first = gDataFolder + QStringLiteral("first.ico");
    ASSERT_TRUE(icotest::WriteBytes(first, icotest::MasklessThenMasked()));
    const struct {
        QString file;
        std::vector<int32_t> items; // those without a mask
        int32_t asked;              // the first item whose byte count is not that of a whole entry
    } cases[] = {
        {icotest::FoundIconWithoutMasks(), {0, 1}, 0}, {two, {0, 1}, 0}, {last, {1}, 1}, {first, {0}, 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        ui::MsgBoxService::ClearLog();
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        gFileToOpen = c.file;
        gIconDialogMode = 0;
        gDialogString.clear();
        int previews = 0;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (f.Name() != QLatin1String("frmQvIconMulti"))
                return;
            auto &w = static_cast<frmQvIconMulti &>(f);
            ui::ListBox &list = w.lisIcons(0);
            ASSERT_EQ(list.ListCount(), 2);
            for (const int32_t k : c.items) {
                SCOPED_TRACE(k);
                const auto im = icotest::ImageMagickRGBA(c.file, k, 16, 16);
                ASSERT_TRUE(im);
                for (int32_t row = 0; row < list.ListCount(); ++row)
                    if (multiicon::RefNumber(list.List(row)) == k + 1)
                        list.setListIndex(row);
                w.lisIcons_Click(0);
                ui::PictureBox &box = w.picIconInFile(0);
                ASSERT_TRUE(box.Visible());
                int wrong = 0;
                for (int32_t y = 0; y < 16; ++y)
                    for (int32_t x = 0; x < 16; ++x)
                        wrong += int32_t(gdi::GetPixel(box.hDC(), x, y) & 0xFFFFFF) !=
                                 icotest::OverColour(&(*im)[size_t(4 * (16 * y + x))], kGrey);
                EXPECT_EQ(wrong, 0);
                ++previews;
            }
            w.cmdClose_Click(0);
        });
        EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti")));
        EXPECT_EQ(previews, int(c.items.size()));
        // The one question of the byte model, answered Yes; nothing else is said.
        ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
        EXPECT_EQ(ui::MsgBoxService::Prompts()[0], MultiIconFile::DiscrepancyPrompt(c.asked, 1128, 1064));
    }
}

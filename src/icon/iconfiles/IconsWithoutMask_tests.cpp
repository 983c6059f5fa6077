// The multi-item window on icons whose 32-bit entries have no AND mask: once the discrepancy of the
// byte count is accepted, each item's preview lays ImageMagick's reading over grey by its alpha.
// The generate-multi-items window shows such a master by its mask, made from the alpha: white where
// ImageMagick's alpha is 0, the colour elsewhere.
#include "icon/iconfiles/frmQvIconGenMulti.h"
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
                const auto im = icotest::ImageMagickRGBAOfWhole(c.file, k, 16, 16);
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

TEST_F(MultiWithoutMask, AGeneratorsMasterShowsTheShapeOfItsAlpha) {
    if (!icotest::HaveTool("convert"))
        GTEST_SKIP() << "ImageMagick's convert is not installed";
    // A 32 x 32 master (the window's smallest) without its mask: no pixel black, alpha 0 in a
    // diagonal band and the left column, 1 to 254 and 255 elsewhere.
    icotest::BmpEntry e;
    e.w = e.h = 32, e.bpp = 32, e.maskRows = 0;
    e.pixel = [](int32_t x, int32_t y) { return uint32_t(icotest::Rgb(8 * x + 1, 8 * y, 90)); };
    e.alpha = [](int32_t x, int32_t y) {
        return uint8_t(x == 0 || (x - y + 32) % 9 < 2 ? 0 : x > 24 ? 255 : (x * 32 + y) % 254 + 1);
    };
    const QString master = gDataFolder + QStringLiteral("master.ico");
    ASSERT_TRUE(icotest::WriteBytes(master, icotest::IconFile(1, {icotest::Entry(e)})));
    const auto im = icotest::ImageMagickRGBAOfWhole(master, 0, 32, 32);
    ASSERT_TRUE(im);
    frmQvIconGenMulti w;
    w.Form_Load();
    ASSERT_TRUE(w.LoadMasterImage(master));
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    int wrong = 0, clear = 0;
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x) {
            const uint8_t *q = &(*im)[size_t(4 * (32 * y + x))];
            const int32_t shown = q[3] == 0 ? 0xFFFFFF : icotest::Rgb(q[0], q[1], q[2]);
            clear += q[3] == 0;
            wrong += icotest::Px(w.mMasterDisplay, x, y) != shown;
            wrong += int32_t(gdi::GetPixel(w.picDisp->hDC(), x, y) & 0xFFFFFF) != shown;
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_GT(clear, 32);
    int16_t cancel = 0;
    w.Form_Unload(cancel);
}

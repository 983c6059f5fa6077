#include "shell/basMessageHooks.h"

#include "codecs/basCodecMessage.h"
#include "codecs/icons/basICOaaa.h"
#include "core/basGDIProc.h"
#include "gif/GIFMessageService.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <gtest/gtest.h>

namespace {

class MessageHooks : public ::testing::Test {
protected:
    void SetUp() override {
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        InstallMessageHooks();
    }
    void TearDown() override {
        codecs::SetMessageHook({});
        GIFMessageService::setHook({});
        SetGdiplusMessageHook({});
        SetBusyPointerHook({});
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBoxService::Reset();
    }
    static void ExpectShown(size_t index, const QString &text, const QString &title, int32_t flags) {
        const auto &log = ui::MsgBoxService::Log();
        ASSERT_GT(log.size(), index);
        const ui::MsgBoxRecord &r = log[index];
        EXPECT_FALSE(r.input);
        EXPECT_EQ(r.prompt, text);
        EXPECT_EQ(r.title, title);
        EXPECT_EQ(r.buttons, flags);
        EXPECT_EQ(r.result, ui::vbOK);
    }
};

TEST_F(MessageHooks, EachLayersMessageReachesTheMessageBoxWithItsTextTitleAndIcon) {
    codecs::ShowMessage(QStringLiteral("The file is not a valid PNG file.\r\nRef: 12"),
                        QStringLiteral("PNG Reader"), codecs::MsgIcon::Exclamation);
    GIFMessageService::Show(QStringLiteral("No frame to save."), QStringLiteral("Animated GIF"),
                            GIFMessageService::Icon::Critical);
    const GdiplusMessage g = GdiplusMissingMessage(QStringLiteral("Load PNG"));
    ASSERT_FALSE(g.text.isEmpty());
    ReportGdiplusMissing(QStringLiteral("Load PNG"));

    ASSERT_EQ(ui::MsgBoxService::Log().size(), 3u);
    ExpectShown(0, QStringLiteral("The file is not a valid PNG file.\r\nRef: 12"),
                QStringLiteral("PNG Reader"), ui::vbOKOnly | ui::vbExclamation);
    ExpectShown(1, QStringLiteral("No frame to save."), QStringLiteral("Animated GIF"),
                ui::vbOKOnly | ui::vbCritical);
    ExpectShown(2, g.text, QStringLiteral("Quillora"), ui::vbOKOnly | g.icon);
}

TEST_F(MessageHooks, IconsMapOntoTheToolkitsFlags) {
    const struct {
        codecs::MsgIcon codec;
        GIFMessageService::Icon gif;
        int32_t flags;
    } cases[] = {
        {codecs::MsgIcon::Information, GIFMessageService::Icon::Information, ui::vbInformation},
        {codecs::MsgIcon::Exclamation, GIFMessageService::Icon::Warning, ui::vbExclamation},
        {codecs::MsgIcon::Question, GIFMessageService::Icon::Question, ui::vbQuestion},
        {codecs::MsgIcon::Critical, GIFMessageService::Icon::Critical, ui::vbCritical},
    };
    for (const auto &c : cases) {
        ui::MsgBoxService::ClearLog();
        codecs::ShowMessage(QStringLiteral("c"), QStringLiteral("t"), c.codec);
        GIFMessageService::Show(QStringLiteral("g"), QStringLiteral("t"), c.gif);
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
        EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons, c.flags);
        EXPECT_EQ(ui::MsgBoxService::Log()[1].buttons, c.flags);
    }
    // No icon, and an empty title shows the program's title.
    ui::MsgBoxService::ClearLog();
    codecs::ShowMessage(QStringLiteral("plain"), QString(), codecs::MsgIcon::None);
    ExpectShown(0, QStringLiteral("plain"), QStringLiteral("Quillora"), ui::vbOKOnly);
}

TEST_F(MessageHooks, BusyPointerSetsAndClearsTheHourglass) {
    const BusyPointerHook hook = SetBusyPointerHook({});
    ASSERT_TRUE(hook);
    hook(true);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::vbHourglass);
    hook(false);
    EXPECT_EQ(ui::Screen::MousePointer(), ui::vbDefault);
}

} // namespace

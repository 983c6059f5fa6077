// The window registry: a window that no folder registered is reported to the user once, at the
// lookup, and the caller learns that it did not run.
#include "app/AppTestSupport.h"

#include "platform/ui/Constants.h"

using apptest::AppTest;

TEST_F(AppTest, AWindowNobodyRegisteredSaysSoOnceAndReportsFailure) {
    const struct {
        const char *what;
        std::function<bool()> open;
    } cases[] = {
        {"modal", [] { return WindowRegistry::ShowModal(QStringLiteral("frmQvFileSaveGIForPNG")); }},
        {"modeless",
         [] { return WindowRegistry::ShowModeless(QStringLiteral("frmQvColorChart")) != nullptr; }},
        {"made", [] { return WindowRegistry::NewForm(QStringLiteral("frmQvPrint")) != nullptr; }},
        {"GIF editor", [] { return WindowRegistry::OpenGIFEditor(QStringLiteral("/nowhere/a.gif")); }},
        {"colour values", [] { return WindowRegistry::ShowColorValues(ColorValuesRequest{}); }},
    };
    for (const auto &c : cases) {
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(c.open()) << c.what;
        ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u) << c.what;
        EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt,
                  QStringLiteral("This window is not available in this version."));
        EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons, ui::vbOKOnly | ui::vbExclamation) << c.what;
    }
    // Asking is silent, and a registered window runs without a word.
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(WindowRegistry::HasForm(QStringLiteral("frmQvPrint")));
    EXPECT_FALSE(WindowRegistry::HasGIFEditor());
    int made = 0;
    WindowRegistry::setFormFactory(QStringLiteral("frmQvPrint"), [&made] {
        ++made;
        return std::make_unique<ui::Form>(QStringLiteral("frmQvPrint"));
    });
    EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("FRMQVPRINT")));
    EXPECT_EQ(made, 1);
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

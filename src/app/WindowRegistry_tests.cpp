// The window registry: a window that no folder registered is reported to the user once, at the
// lookup, and the caller learns that it did not run; once the program's end has begun no window is
// made.
#include "app/AppTestSupport.h"

#include "platform/ui/App.h"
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

// Once the program's end has begun (the main window's unload), nothing makes a window any more:
// not a registered form, modal or modeless, not the GIF editor, not a document window in a slot,
// not the open dialog; and nothing says a window is not available. The caller learns that nothing
// ran, as for a window nobody registered.
TEST_F(AppTest, OnceTheProgramsEndHasBegunNoWindowIsMade) {
    int made = 0, dialogs = 0;
    for (const char *name : {"frmQvPrint", "frmQvColorChart", "frmQvGIFani"})
        WindowRegistry::setFormFactory(QString::fromLatin1(name), [&made, name] {
            ++made;
            return std::make_unique<ui::Form>(QString::fromLatin1(name));
        });
    WindowRegistry::setDocumentFactory([&made] {
        ++made;
        return std::make_unique<apptest::FakeDocument>();
    });
    WindowRegistry::setGIFEditorOpener(
        [](const QString &) { WindowRegistry::ShowModal(QStringLiteral("frmQvGIFani")); });
    WindowRegistry::setOpenDialog([&dialogs](const QString &) {
        ++dialogs;
        return QStringLiteral("/tmp/picked.png");
    });
    const struct {
        const char *what;
        std::function<bool()> open;
    } cases[] = {
        {"modal", [] { return WindowRegistry::ShowModal(QStringLiteral("frmQvPrint")); }},
        {"modeless",
         [] { return WindowRegistry::ShowModeless(QStringLiteral("frmQvColorChart")) != nullptr; }},
        {"made", [] { return WindowRegistry::NewForm(QStringLiteral("frmQvPrint")) != nullptr; }},
        {"GIF editor",
         [&made] {
             const int before = made;
             WindowRegistry::OpenGIFEditor(QStringLiteral("/nowhere/a.gif"));
             return made != before;
         }},
        {"document window", [] { return CreateDocumentWindow() >= 0 && gDocWindows[0] != nullptr; }},
        {"open dialog",
         [] { return !WindowRegistry::ShowOpenDialog(QStringLiteral("(gif)|*.gif|")).isEmpty(); }},
    };
    for (const bool ending : {true, false}) {
        if (ending)
            ui::App::BeginEnd();
        for (const auto &c : cases) {
            SCOPED_TRACE(std::string(c.what) + (ending ? ", ending" : ", running"));
            made = dialogs = 0;
            ui::MsgBoxService::ClearLog();
            EXPECT_EQ(c.open(), !ending);
            EXPECT_EQ(made + dialogs > 0, !ending);
            EXPECT_TRUE(ui::MsgBoxService::Log().empty());
            for (ui::Form *f : ui::Forms::All())
                f->Unload();
            ClearDocumentRegistry();
        }
        ui::App::ResetEnd();
    }
}

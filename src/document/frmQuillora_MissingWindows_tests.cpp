// Commands of the document whose window is not part of the build: the user is told once that the
// window is not available, and nothing is written, opened or marked as if the window had run.
#include "document/frmQuillora_testkit.h"

#include <QFile>

using doctest::DocumentTest;

TEST_F(DocumentTest, CommandsWhoseWindowIsMissingSaySoOnceAndDoNothing) {
    gZlibAvailable = -1;
    frmQuillora *doc = Blank();
    ASSERT_NE(doc, nullptr);
    doc->Info.FileSpec = gDataFolder + QStringLiteral("pic.bmp");
    doc->MarkDirty(false);
    const struct {
        const char *what, *written;
        std::function<void()> run;
    } cases[] = {
        {"PNG from the panel", "pic.png", [doc] { doc->mnuFileSavePNGSub_Click(0); }},
        {"GIF from the panel", "pic.gif", [doc] { doc->mnuFileSaveGIFSub_Click(0); }},
        {"icon", "pic.ico", [doc] { doc->mnuFileSaveAsOthersSub_Click(0); }},
        {"new image", "", [doc] { doc->doFileNew(); }},
    };
    for (const auto &c : cases) {
        const int16_t before = CountOpenDocuments();
        ui::MsgBoxService::ClearLog();
        c.run();
        EXPECT_EQ(ui::MsgBoxService::Prompts(),
                  QStringList{QStringLiteral("This window is not available in this version.")})
            << c.what;
        if (*c.written) {
            EXPECT_FALSE(QFile::exists(gDataFolder + QString::fromLatin1(c.written))) << c.what;
        }
        EXPECT_EQ(CountOpenDocuments(), before) << c.what;
        EXPECT_FALSE(doc->Info.Changed) << c.what;
    }
}

// The new-animation window: its size limits and options, the file it writes (read back by
// gifsicle and giftext), the replacement of an existing file only by a whole build, and its
// hand-over to the caller.
#include "gifedit/builders/frmQvGIFaniBlankFirst.h"
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"

#include <QFile>

namespace giftest {
namespace {

// Drives the real window through its modal loop and then judges the GIF it leaves on disk. Show
// installs a driver that runs the test's lambda while ShowModal is active, so clicks and edits
// happen inside the lambda and the hand-over globals are checked after it returns. Message box
// answers and file paths must be queued before the click that uses them. Info has outside tools
// parse the result, so a file that only this program could read would fail.
class BlankFirstTest : public GIFEditTest {
protected:
    // Shows the window modally; `act` works it while it is shown.
    void Show(const std::function<void(frmQvGIFaniBlankFirst &)> &act) {
        // The driver has to be in place before ShowModal starts. The cast ignores a modal form of
        // another class, so the lambda works only on the window under test.
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *w = dynamic_cast<frmQvGIFaniBlankFirst *>(&f))
                act(*w);
        });
        ASSERT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniBlankFirst")));
    }
    // gifsicle must read the file without error and its report is returned for the text checks.
    // giftext serves as a second reader only where it is installed, so a machine without it still
    // runs the tests.
    static QString Info(const QString &path) {
        bool ok = false;
        const QString info = QString::fromLatin1(Tool("gifsicle", {"--info", "--color-info", path}, &ok));
        EXPECT_TRUE(ok) << path.toStdString();
        if (Have("giftext")) {
            Tool("giftext", {path}, &ok);
            EXPECT_TRUE(ok) << "giftext " << path.toStdString();
        }
        return info;
    }
};

TEST_F(BlankFirstTest, TheSizeBoxesKeepTheirLimits) {
    Show([](frmQvGIFaniBlankFirst &w) {
        EXPECT_TRUE(w.optGIFaniSize(6).Value());
        EXPECT_EQ(w.txbGIFaniWidth.Text(), QStringLiteral("120"));
        EXPECT_EQ(w.cboDelay.Text(), QStringLiteral("10"));
        EXPECT_EQ(w.cboDisposal.Text(), QStringLiteral("To background"));
        EXPECT_EQ(w.cboPaletteScope.Text(), QStringLiteral("Local"));
        EXPECT_FALSE(w.cboPosLeft.Enabled());
        // Losing focus clamps a typed size: width to 8 to 800 and height to 8 to 600. So 5 becomes
        // 8, 900 becomes 800 and 700 becomes 600, an empty box counts as too small and gives 8,
        // while 640 and 8 stay as typed.
        struct Case {
            ui::TextBox *box;
            const char *typed, *after;
        } cases[] = {{&w.txbGIFaniWidth, "5", "8"},     {&w.txbGIFaniWidth, "900", "800"},
                     {&w.txbGIFaniWidth, "640", "640"}, {&w.txbGIFaniHeight, "700", "600"},
                     {&w.txbGIFaniHeight, "", "8"},     {&w.txbGIFaniHeight, "8", "8"}};
        for (const Case &c : cases) {
            c.box->setText(QString::fromLatin1(c.typed));
            c.box->LostFocus();
            EXPECT_EQ(c.box->Text(), QString::fromLatin1(c.after)) << c.typed;
        }
        // The handler swallows a key by setting it to 0 and lets a digit through unchanged.
        int16_t key = 'a';
        w.txbGIFaniWidth_KeyPress(key);
        EXPECT_EQ(key, 0);
        key = '7';
        w.txbGIFaniWidth_KeyPress(key);
        EXPECT_EQ(key, '7');
        // Cancel hands back mode 0.
        gDialogMode = 5;
        w.cmdButton_Click(1);
    });
    EXPECT_EQ(gDialogMode, 0);
}

TEST_F(BlankFirstTest, CreateWritesOneBlankFrameOfTheChosenSettings) {
    // The two cases take opposite sides of each choice: a preset size with a local palette and no
    // transparency, then a custom size with a global palette, transparency and a long comment. The
    // 300 characters exceed the 255 bytes that one GIF data sub-block can hold, so the comment
    // must span at least two.
    struct Case {
        int16_t size; // option index; 6: custom 8 x 8
        bool transparent, global;
        int32_t colour;
        QString comment;
        const char *screen;
    } cases[] = {
        {1, false, false, 0x0000FF, {}, "75x75"},
        {6, true, true, 0xFFFFFF, QString(300, QLatin1Char('c')), "8x8"},
    };
    for (const Case &c : cases) {
        const QString out = gDataFolder + QStringLiteral("new%1.gif").arg(c.size);
        gDialogMode = 0;
        gFileToOpen.clear();
        Show([&](frmQvGIFaniBlankFirst &w) {
            w.optGIFaniSize(c.size).setValue(true);
            w.txbGIFaniWidth.setText(QStringLiteral("8"));
            w.txbGIFaniHeight.setText(QStringLiteral("8"));
            w.cboTransparent.setListIndex(c.transparent ? 0 : 1);
            w.cboPaletteScope.setListIndex(c.global ? 0 : 1);
            // The row number equals the delay in hundredths of a second, so row 25 must come back
            // from gifsicle as 0.25s.
            w.cboDelay.setListIndex(25);
            w.picTranspColor.setBackColor(c.colour);
            w.txbComment.setText(c.comment);
            ui::MsgBoxService::ClearLog();
            // No first: the window stays and asks for no file.
            const size_t asked = ui::DialogService::FileLog().size();
            ui::MsgBoxService::PushAnswer(ui::vbNo);
            w.cmdButton_Click(0);
            EXPECT_EQ(ui::DialogService::FileLog().size(), asked);
            // The log was cleared before the first click, so the two prompts counted below are the
            // refused question and this accepted one.
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            ui::DialogService::PushPath(out);
            w.cmdButton_Click(0);
            EXPECT_EQ(Prompts().size(), 2u) << Prompts().join('|').toStdString();
            EXPECT_EQ(Prompts()[0].contains("Note carefully"), c.transparent);
            EXPECT_EQ(ui::DialogService::LastFileRequest().title, QStringLiteral("Save As"));
        });
        EXPECT_EQ(gDialogMode, 1);
        EXPECT_EQ(gFileToOpen, out);
        const QString info = Info(out);
        EXPECT_TRUE(info.contains("1 image")) << info.toStdString();
        EXPECT_TRUE(info.contains(QString::fromLatin1("logical screen ") + c.screen)) << info.toStdString();
        EXPECT_TRUE(info.contains("delay 0.25s")) << info.toStdString();
        EXPECT_EQ(info.contains("global color table"), c.global) << info.toStdString();
        EXPECT_EQ(info.contains("transparent"), c.transparent) << info.toStdString();
        // The comment, however long, is kept whole.
        if (!c.comment.isEmpty()) {
            EXPECT_TRUE(Tool("gifsicle", {"--info", out}).contains(c.comment.toLatin1()));
        }
        // Its one colour, as ImageMagick sees it.
        const QByteArray px = Tool("convert", {out, "-alpha", "off", "-depth", "8", "rgb:-"});
        ASSERT_GE(px.size(), 3);
        EXPECT_EQ(uint8_t(px[0]), c.colour & 0xFF);
        EXPECT_EQ(uint8_t(px[2]), (c.colour >> 16) & 0xFF);
        EXPECT_FALSE(QFile::exists(gTempFolder + "tmpBuild.tmp"));
    }
}

TEST_F(BlankFirstTest, AnExistingFileIsReplacedOnlyByAWholeBuild) {
    const QString keep = Copy("ten.gif");
    // With the owner's write right removed, the first attempt must stop at the read-only message
    // and leave the window open for another try.
    QFile::setPermissions(keep, QFileDevice::ReadOwner);
    Show([&](frmQvGIFaniBlankFirst &w) {
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(keep);
        ui::MsgBoxService::ClearLog();
        w.cmdButton_Click(0);
        EXPECT_EQ(Prompts().last(),
                  QStringLiteral("File ") + keep + QStringLiteral(" exists and which is read only.\r\n"));
        EXPECT_TRUE(w.Visible());
        // A build that fails (no temporary folder to write into) leaves the existing file whole.
        QFile::setPermissions(keep, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        const QString tmp = gTempFolder;
        // The temporary folder is pointed at a path that does not exist and restored straight
        // after the click, because the last build in this test needs the real one.
        gTempFolder = gDataFolder + "no-such-folder/";
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(keep);
        w.cmdButton_Click(0);
        gTempFolder = tmp;
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to build to a blank GIF\r\n"));
        EXPECT_TRUE(Tool("gifsicle", {"--info", keep}).contains("10 images"));
        // A whole build replaces it.
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        ui::DialogService::PushPath(keep);
        w.cmdButton_Click(0);
    });
    EXPECT_EQ(gDialogMode, 1);
    EXPECT_TRUE(Info(keep).contains("1 image"));
}

} // namespace
} // namespace giftest

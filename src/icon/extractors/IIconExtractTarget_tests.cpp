// Select's item side with a stand-in for the icon editor: the refusals, the temporary file the
// editor receives (icotool reads it) and the container it is told; an extractor's place beside
// the editor.
#include "icon/extractors/IIconExtractTarget.h"

#include "app/QtTestEnvironment.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "icon/extractors/basIEDLLlib.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace {

const QString kDir = QStringLiteral(QUILLORA_SOURCE_DIR "/src/platform/sys/testdata/pe/");

// Both overrides append to the one list, calls, so a test can check their order as well as their
// arguments. LoadFromExtract keeps the file's bytes and its listing in members, because the file
// itself is gone by the time the test looks.
class StandInEditor : public IIconExtractTarget {
public:
    void picPanelShow_Click(int16_t inIndex) override { calls << QStringLiteral("panel %1").arg(inIndex); }
    void LoadFromExtract(const QString &inFileSpec, int16_t inPanelRef) override {
        calls << QStringLiteral("load %1 %2").arg(QFileInfo(inFileSpec).fileName()).arg(inPanelRef);
        QFile f(inFileSpec);
        if (f.open(QIODevice::ReadOnly))
            received = f.readAll();
        // icotool is optional: without it listed stays empty, and the test then skips its check of
        // the listing.
        if (!QStandardPaths::findExecutable("icotool").isEmpty()) {
            QProcess p;
            p.start("icotool", {"-l", inFileSpec});
            // Blocks for up to 20 seconds, since icotool must have read the file before it is
            // removed below.
            p.waitForFinished(20000);
            listed = QString::fromLatin1(p.readAllStandardOutput()).trimmed();
        }
        // The target owns the file once it is handed over; the check for an empty folder at the
        // end of the test relies on this removal.
        QFile::remove(inFileSpec);
    }
    QStringList calls;
    QByteArray received;
    QString listed;
};

class SelectTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        keptTempFolder = gTempFolder;
        // SendItemToEditor appends the bare file name to gTempFolder, so the slash has to be part
        // of it.
        gTempFolder = tmp.path() + "/";
        ui::MsgBoxService::Reset();
        ui::MsgBoxService::setScripted(true);
        IIconExtractTarget::setCurrent(&editor);
    }
    void TearDown() override {
        // The target is a plain global pointer to a member of this fixture: it has to be cleared
        // before the fixture is destroyed.
        IIconExtractTarget::setCurrent(nullptr);
        ReleaseLibrary();
        gTempFolder = keptTempFolder; // the folder goes with the test
    }
    QString keptTempFolder;
    QTemporaryDir tmp;
    StandInEditor editor;
};

TEST_F(SelectTest, RefusalsShowTheirMessagesAndWriteNothing) {
    // 100 bytes pass the test for more than 22, so a refusal here can only come from the PNG or
    // size checks.
    const std::vector<uint8_t> file(100, 1);
    struct Case {
        bool png;
        int w, h;
        const char *message;
    } cases[] = {
        {true, 32, 32, "PNG item unallowed in editing screen."},
        {true, 512, 512, "PNG item unallowed in editing screen."}, // before any size test
        {false, 256, 256, "Not of a size from 8x8 to 128x128.\r\n"},
        {false, 7, 32, "Not of a size from 8x8 to 128x128.\r\n"},
        {false, 32, 129, "Not of a size from 8x8 to 128x128.\r\n"},
    };
    // 7 and 129 lie one step outside the accepted 8 to 128, each paired with a valid 32, so width
    // and height are tested separately.
    for (const Case &c : cases) {
        ui::MsgBoxService::ClearLog();
        EXPECT_FALSE(SendItemToEditor(file, c.png, c.w, c.h, true, 2));
        EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{c.message});
    }
    EXPECT_TRUE(editor.calls.isEmpty());
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

TEST_F(SelectTest, TheEditorGetsTheItemInItsContainer) {
    gResIconsOption = true;
    gResGroupPass = true;
    gResIndividualPass = false;
    ASSERT_TRUE(LoadLibraryAsDataFile(kDir + "icons64.dll"));
    EnumResourceTypesA(gResModule.get());
    // Group 3 in record order is the English 101, which holds icons 1 to 10.
    const int32_t i = SeekIconIndexInGroup(3, 32, 32, 8);
    // Asserted, not just expected, because the index goes on to build the file.
    ASSERT_EQ(i, 4);
    auto file = BuildGroupItemSaveFile(3, i);
    ASSERT_TRUE(file);
    ASSERT_TRUE(SendItemToEditor(*file, false, 32, 32, true, 2));
    EXPECT_EQ(editor.calls, (QStringList{"panel 2", "load tmpDLLExtractIco.ico 2"}));
    EXPECT_EQ(editor.received,
              QByteArray(reinterpret_cast<const char *>(file->data()), qsizetype(file->size())));
    if (!editor.listed.isEmpty()) {
        EXPECT_TRUE(icotest::ListsOptions(
            editor.listed, "--icon --index=1 --width=32 --height=32 --bit-depth=8 --palette-size=256"))
            << editor.listed.toStdString();
    }

    // Without an editor to take it, nothing is left behind.
    IIconExtractTarget::setCurrent(nullptr);
    ui::MsgBoxService::ClearLog();
    // The file is written before the target is looked up, so this call gets as far as creating
    // tmpDLLExtractCur.cur and must remove it again.
    EXPECT_FALSE(SendItemToEditor(*file, false, 32, 32, false, 0));
    EXPECT_EQ(ui::MsgBoxService::Prompts().size(), 1);
    EXPECT_TRUE(QDir(tmp.path()).isEmpty());
}

// An extractor goes right of the editor where its frame stays on the screen there, else the editor
// moves left to make room, else the editor goes to the screen's left edge.
TEST(PlaceBesideIconEditor, TheWindowsFrameStaysOnTheScreen) {
    ui::Form::SetKnownFrameRoomForTests(QSize(2, 24)); // a window manager's frame, 2 pixels wide
    const double S = ui::Screen::Width(), W = 3000, tx = ui::Screen::TwipsPerPixelX();
    // With 15 twips to a pixel the frame makes the extractor 3030 wide. In the second case the
    // editor's left edge plus 1300 is S - 3015: the bare 3000 would fit there, but S - 3030 is not
    // greater, so the editor moves. In the third, even 1300 further left the extractor would end
    // at S + 1430, so the editor goes to 0.
    const struct {
        const char *what;
        double editorLeft;
        bool movesEditor, beside;
    } cases[] = {
        {"room on the right", 1500, false, true},
        {"room on the right without the frame only", S - W - 1300 - 15, true, true},
        {"no room", S - 300, true, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // PlaceBesideIconEditor finds the editor by this form name, not through
        // IIconExtractTarget.
        ui::Form editor(QStringLiteral("frmQvIconEdit")), extractor(QStringLiteral("frmExtractStandIn"));
        editor.Load();
        extractor.Load();
        editor.Move(c.editorLeft, 0, 4500, 3000);
        extractor.Move(0, 0, W, 3000);
        // Read back after the move, so the expectations start from the position the form really
        // took; they allow one pixel, tx, of difference.
        const double L = editor.Left();
        PlaceBesideIconEditor(extractor);
        EXPECT_NEAR(editor.Left(), !c.movesEditor ? L : c.beside ? L - 1300 : 0, tx);
        if (c.beside) {
            EXPECT_NEAR(extractor.Left(), editor.Left() + 1300, tx);
            EXPECT_LE(extractor.Left() + extractor.OuterWidth(), S);
        } else {
            // The last branch moves only the editor, so the extractor stays where Move put it.
            EXPECT_EQ(extractor.Left(), 0);
        }
        extractor.Unload();
        editor.Unload();
    }
    // The frame room is set through a static call and would otherwise outlast this test.
    ui::Form::SetKnownFrameRoomForTests(QSize(0, 0));
}

} // namespace

// The colour chart's grey-scale, web-safe and custom palettes: their cells, tooltips, picks and
// reports, sorting and right-click edits, and the palette files: the writers byte for byte against
// fixtures made from the layout tables (and read back by the shared JASC-PAL reader), the
// reader's acceptance rules, its block-wise line count, and hostile or truncated files.
#include "dialogs/colour/frmQvColorChart.h"
#include "dialogs/dialogs_testkit.h"

#include "app/IMainWindowHost.h"
#include "app/SwatchColorHook.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/basJASCPal.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/CommonDialogs.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>

namespace {

using dlgtest::Rgb;
using Entry = frmQvColorChart::Entry;

// Packs the colour with red in the low byte, so C(255, 0, 0) is 255, which the tooltips and
// reports show as hFF. The cast gives the type held in sent, so EXPECT_EQ compares like with like.
int32_t C(int r, int g, int b) {
    return int32_t(Rgb(r, g, b));
}

// A file that can't be opened gives the same empty array as an empty file. PalText never returns
// an empty array, so a missing file can't pass a comparison with it.
QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A palette file's text from the layout: the three header lines and one line per entry.
QByteArray PalText(const QString &count, const std::vector<Entry> &entries) {
    // The count is text supplied by the caller and isn't taken from entries.size(), so a case can
    // declare 16 and still carry 256 lines.
    QByteArray t = "JASC-PAL\r\n0100\r\n" + count.toLatin1() + "\r\n";
    // Each component is padded with zeros to three digits, so Entry{255, 51, 0} becomes "255 051
    // 000" and a line takes 13 bytes with its CR LF. Padding never shortens a longer number.
    for (const Entry &e : entries)
        t += QStringLiteral("%1 %2 %3\r\n")
                 .arg(e[0], 3, 10, QLatin1Char('0'))
                 .arg(e[1], 3, 10, QLatin1Char('0'))
                 .arg(e[2], 3, 10, QLatin1Char('0'))
                 .toLatin1();
    return t;
}

// Fixture that opens the chart window with scripted dialogs and records each colour the window
// sends out. Window and tests communicate through process-wide globals and services, so SetUp puts
// these into a known state before every test.
class Palettes : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        SetMainWindowHost(&main);
        // The hook takes no argument: the picked colour is read from gNewSwatchColor at the moment
        // of the call, so sent keeps the picks in order. It captures this and must not outlive the
        // fixture.
        SetUpdateColorToUseHook([this] { sent.push_back(gNewSwatchColor); });
        gEditFirstColor = -1;
        gEditSecondColor = 0;
        gColorChartLeft = gColorChartTop = 0;
        gPaletteFolder.clear();
    }
    // The hook and the host both refer to members of this fixture, so they are unregistered while
    // those members still exist.
    void TearDown() override {
        SetUpdateColorToUseHook(nullptr);
        SetMainWindowHost(nullptr);
        ui::DialogService::Reset();
        DialogTest::TearDown();
    }
    // The mode and file are passed through globals, which must be set before ShowModeless creates
    // the window. The cast gives null if no chart window comes back, hence the ASSERT_NE in the
    // callers. In mode 1 a bad file closes the window during this call, so the result must not be
    // used before a check that the form is loaded.
    frmQvColorChart *Open(int16_t mode, const QString &file = QString()) {
        gDialogMode = mode;
        gFileToOpen = file;
        return dynamic_cast<frmQvColorChart *>(
            WindowRegistry::ShowModeless(QStringLiteral("frmQvColorChart")));
    }
    // The colour drawn in cell p of an 8-column chart.
    static int32_t Cell(ui::PictureBox &box, int p) {
        // Aims at the middle of the cell, away from its borders, in user units of one per cell.
        // The row uses integer division: p = 35 gives x = 3.5 and y = 4.5. The mask below drops
        // everything above the 24 colour bits.
        const double x = p % 8 + 0.5, y = p / 8 + 0.5;
        return int32_t(gdi::GetPixel(box.hDC(), int(box.ScaleX(x, ui::vbUser, ui::vbPixels)),
                                     int(box.ScaleY(y, ui::vbUser, ui::vbPixels))) &
                       0xFFFFFF);
    }
    // Gives only the latest message, or an empty string when none was shown. A test that expects a
    // new message after an earlier one has to clear the log first, or it could read the old text.
    QString Message() const {
        const auto &log = ui::MsgBoxService::Log();
        return log.empty() ? QString() : log.back().prompt;
    }
    QuietMainWindowHost main;
    std::vector<int32_t> sent;
};

// Six levels per component, 51 apart, from 255 down to 0, with blue changing at every step, green
// every 6 and red every 36. For p = 35, red is 255 - 51 * 0 = 255, green 255 - 51 * 5 = 0 and blue
// 255 - 51 * 5 = 0, which is pure red.
std::vector<Entry> WebSafeTable() {
    std::vector<Entry> t;
    for (int p = 0; p < 216; ++p)
        t.push_back(Entry{255 - 51 * (p / 36), 255 - 51 * ((p / 6) % 6), 255 - 51 * (p % 6)});
    return t;
}

TEST_F(Palettes, TheGreyScaleChartRunsFromWhiteToBlackAndIgnoresTheRightButton) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    w->imgCreate256Gray_Click();
    EXPECT_TRUE(w->fraChart(3).Visible());
    EXPECT_FALSE(w->fraChart(0).Visible());
    EXPECT_EQ(w->fraChart(3).Caption(), QStringLiteral("Grayscale"));
    EXPECT_EQ(Cell(w->picGrayscale, 0), C(255, 255, 255));
    // Cell 8 is the first of the second row, so this checks both the row wrap and the step of one
    // level per cell: 255 - 8 = 247.
    EXPECT_EQ(Cell(w->picGrayscale, 8), C(247, 247, 247));
    EXPECT_EQ(Cell(w->picGrayscale, 255), C(0, 0, 0));
    w->picGrayscale_MouseMove(0, 0, 0.5f, 0.5f);
    EXPECT_EQ(w->picGrayscale.ToolTipText(), QStringLiteral("Pos: 0    hFFFFFF    RGB(255, 255, 255) "));
    // Column 7 of row 31 is 31 * 8 + 7 = 255, the last cell. Black is printed as a bare h0,
    // without padding.
    w->picGrayscale_MouseMove(0, 0, 7.5f, 31.5f);
    EXPECT_EQ(w->picGrayscale.ToolTipText(), QStringLiteral("Pos: 255    h0    RGB(0, 0, 0) "));
    // The same cell is clicked with both buttons, so the single entry in sent must come from the
    // left one. Position 1 holds 255 - 1 = 254.
    w->picGrayscale_MouseUp(ui::vbRightButton, 0, 1.5f, 0.5f);
    EXPECT_TRUE(sent.empty());
    w->picGrayscale_MouseUp(ui::vbLeftButton, 0, 1.5f, 0.5f);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(254, 254, 254));
    EXPECT_EQ(w->picGrayscaleSelected.BackColor(), C(254, 254, 254));
    // Its strip gives the full report.
    w->picGrayscaleSelected_MouseUp(1, 0, 1, 1);
    EXPECT_EQ(Message(), w->ColorReportText(C(254, 254, 254)));
    w->imgToGeneralColorChart_Click(1);
    EXPECT_TRUE(w->fraChart(0).Visible());
    EXPECT_FALSE(w->fraChart(3).Visible());
}

TEST_F(Palettes, TheWebSafeChartRunsThroughBlueFastestAndItsStripGivesTheShortReport) {
    frmQvColorChart *w = Open(3);
    ASSERT_NE(w, nullptr);
    ASSERT_EQ(w->mWebSafe.size(), 216u);
    EXPECT_EQ(w->mWebSafe, WebSafeTable());
    // Position 1 lowers only blue and position 6 only green, so a table with its components in
    // another order would fail here. Positions 35 and 215 are the ends of the full-red block and
    // of the whole table.
    for (const auto &[p, c] :
         {std::pair{0, C(255, 255, 255)}, std::pair{1, C(255, 255, 204)}, std::pair{6, C(255, 204, 255)},
          std::pair{35, C(255, 0, 0)}, std::pair{215, C(0, 0, 0)}})
        EXPECT_EQ(Cell(w->picWebSafePalette, p), c) << p;
    // Row 4, column 3 is 4 * 8 + 3 = 35, the pure red cell checked above.
    w->picWebSafePalette_MouseMove(0, 0, 3.5f, 4.5f);
    EXPECT_EQ(w->picWebSafePalette.ToolTipText(), QStringLiteral("Pos: 35    hFF    RGB(255, 0, 0) "));
    w->picWebSafePalette_MouseUp(ui::vbRightButton, 0, 3.5f, 4.5f); // the right button picks too
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0], C(255, 0, 0));
    w->picWebSafeSelected_MouseUp(1, 0, 1, 1);
    // The first number is the packed value with red in the low byte, while the HTML form puts red
    // first. Pure red is therefore hFF in one and #FF0000 in the other.
    EXPECT_EQ(Message(),
              QStringLiteral("Currently selected color:      \r\n\r\n255 / hFF\r\n\r\nRGB(255, 0, 0) "
                             "\r\n\r\nHTML #FF0000"));
    EXPECT_EQ(ui::MsgBoxService::Log().back().buttons, ui::vbOKOnly | ui::vbInformation);
}

TEST_F(Palettes, TheWritersMatchTheLayoutByteForByteAndTheSharedReaderReadsThemBack) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    const QString web = gDataFolder + QStringLiteral("web.pal");
    // A marker value that no dialog returns here, so any change to the palette folder by the
    // web-safe save would show.
    gPaletteFolder = QStringLiteral("/somewhere/else");
    ui::DialogService::PushPath(web);
    w->imgSaveWebSafeColorChart_Click();
    const QByteArray bytes = ReadAll(web);
    EXPECT_EQ(bytes, PalText(QStringLiteral("216"), WebSafeTable()));
    // Three header lines and 216 entries make 219 line breaks, the last of them at the very end of
    // the file.
    EXPECT_EQ(bytes.count("\r\n"), 219);
    EXPECT_TRUE(bytes.endsWith("000 000 000\r\n"));
    EXPECT_EQ(gPaletteFolder, QStringLiteral("/somewhere/else")); // the web-safe save leaves it
    JASCPalette back{};
    // This file declares 216 entries, so it is read back under the leading-number rule. The
    // grey-scale file below declares 256 and is read under the exact one.
    ASSERT_EQ(ReadJASCPalFile(web, JASCCountRule::LeadingNumber, back), JASCReadResult::Loaded);
    for (int p = 0; p < 216; ++p)
        EXPECT_EQ((std::array<int32_t, 3>{back[p][0], back[p][1], back[p][2]}), WebSafeTable()[size_t(p)])
            << p;

    // The grey-scale chart through the custom writer: count 256, white down to black, and the
    // palette folder taken from the chosen path.
    w->imgCreate256Gray_Click();
    const QString grey = gDataFolder + QStringLiteral("grey.pal");
    ui::DialogService::PushPath(grey);
    w->imgSaveGrayScaleColorChart_Click();
    std::vector<Entry> greys;
    for (int p = 0; p < 256; ++p)
        greys.push_back(Entry{255 - p, 255 - p, 255 - p});
    EXPECT_EQ(ReadAll(grey), PalText(QStringLiteral("256"), greys));
    // The folder is stored without its closing slash, whereas gDataFolder ends in one, so the
    // slash is added for the comparison.
    EXPECT_EQ(gPaletteFolder + QStringLiteral("/"), gDataFolder);
    ASSERT_EQ(ReadJASCPalFile(grey, JASCCountRule::Exactly256, back), JASCReadResult::Loaded);
    EXPECT_EQ(back[8][0], 247);

    // Cancelled: nothing written, no folder changed.
    gPaletteFolder = QStringLiteral("/kept");
    ui::DialogService::PushCancel();
    w->imgSaveGrayScaleColorChart_Click();
    EXPECT_EQ(gPaletteFolder, QStringLiteral("/kept"));
    // The two files are web.pal and grey.pal from the saves above; a third would mean the
    // cancelled save had written something.
    EXPECT_EQ(QDir(gDataFolder).entryList(QStringList{QStringLiteral("*.pal")}).size(), 2);
}

// A palette save starts in the palette folder, or in the user's pictures folder when there is none
// (never the hidden data folder), and leaves the program's working folder where it was: the
// windows that start there (Blend In's tree, the animated-cursor windows) start where they did.
TEST_F(Palettes, SavesStartOutsideTheDataFolderAndLeaveTheWorkingFolder) {
    frmQvColorChart *w = Open(0);
    ASSERT_NE(w, nullptr);
    // Three separate folders, so that a start folder taken from the wrong source can't match by
    // chance.
    QTemporaryDir pictures, working, palettes;
    UsePicturesFolder(pictures.path());
    const QString before = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(working.path()));
    // Read back instead of using working.path(), because the system may spell the same folder
    // differently, for example after resolving a symbolic link.
    const QString cwd = QDir::currentPath();
    // The four cases are no palette folder, the data folder itself, a folder that doesn't exist
    // and a usable one. Only the last is used as the start; the others fall back to the pictures
    // folder.
    struct Case {
        QString paletteFolder, start;
    } cases[] = {
        {QString(), QDir::cleanPath(pictures.path())},
        {QDir::cleanPath(gDataFolder), QDir::cleanPath(pictures.path())},
        {QStringLiteral("/gone/away"), QDir::cleanPath(pictures.path())},
        {QDir::cleanPath(palettes.path()), QDir::cleanPath(palettes.path())},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.paletteFolder.toStdString());
        for (int save = 0; save < 2; ++save) {
            // Set again for both saves, since a save can replace it with the folder of the chosen
            // file and the second would then test another case.
            gPaletteFolder = c.paletteFolder;
            ui::DialogService::PushPath(palettes.path() + QStringLiteral("/p.pal"));
            save == 0 ? w->imgSaveWebSafeColorChart_Click() : w->imgSavePalCustom_Click();
            EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, c.start) << save;
            EXPECT_EQ(QDir::currentPath(), cwd) << save;
        }
    }
    // The working folder belongs to the whole process, so it is restored before the temporary
    // folder it points to is removed at the end of the test.
    QDir::setCurrent(before);
}

TEST_F(Palettes, AFailedWriteSaysSoAndLeavesNoPartialFile) {
    frmQvColorChart *w = Open(2);
    ASSERT_NE(w, nullptr);
    // The parent folders don't exist, so the file can't be created and the write must fail.
    const QString target = gDataFolder + QStringLiteral("missing/folder/out.pal");
    ui::DialogService::PushPath(target);
    w->imgSavePalCustom_Click();
    EXPECT_FALSE(QFile::exists(target));
    EXPECT_TRUE(Message().startsWith(QStringLiteral("The palette file could not be written:")))
        << qPrintable(Message());
    EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
    // A save over an old, longer file replaces it whole; no temporary file stays beside it.
    const QString old = makeFile(QStringLiteral("old.pal"), QByteArray(20000, 'x'));
    ui::DialogService::PushPath(old);
    w->imgSavePalCustom_Click();
    EXPECT_EQ(ReadAll(old), PalText(QStringLiteral("256"), std::vector<Entry>(256, Entry{255, 255, 255})));
    EXPECT_EQ(QDir(gDataFolder).entryList(QDir::Files).filter(QStringLiteral("old")).size(), 1);
}

// ---- the reader ------------------------------------------------------------------------------------

TEST_F(Palettes, TheReaderAcceptsWhatItsRulesAcceptAndNothingElse) {
    frmQvColorChart *w = Open(2);
    ASSERT_NE(w, nullptr);
    const QByteArray body = "255 000 000\r\n000 255 000\r\n";
    std::vector<Entry> full(256, Entry{1, 2, 3});
    // One file and its expected outcome. The list of entries names only the positions worth
    // checking, and is empty where the load must fail.
    struct Case {
        const char *name;
        QByteArray bytes;
        int result; // 1 loaded, 0 refused with the message, -1 failed silently
        std::vector<std::pair<int, Entry>> entries;
    };
    // A successful load leaves black in every position the file doesn't fill, although the palette
    // was white before.
    const Entry black{0, 0, 0};
    // The count must start with a number from 1 to 256, but it doesn't limit the entries: a count
    // of 16 still loads all 256 lines. Fields are split at every single blank, so "255  0 0" has
    // four and is skipped, yet it uses up its position and 9 9 9 lands in entry 2. "255  0" has
    // three fields, one empty, and fails the load. Values are rounded half to even and not clamped
    // (-1 is kept), but 40000 exceeds the signed 16-bit limit of 32767. Text after the last CR LF
    // doesn't become an entry.
    const std::vector<Case> cases = {
        {"plain", "JASC-PAL\r\n0100\r\n2\r\n" + body, 1, {{0, {255, 0, 0}}, {1, {0, 255, 0}}, {2, black}}},
        {"count 16, 256 lines", PalText(QStringLiteral("16"), full), 1, {{255, {1, 2, 3}}}},
        {"count with words", "JASC-PAL\r\n0100\r\n256 colours\r\n" + body, 1, {{1, {0, 255, 0}}}},
        {"count 0", "JASC-PAL\r\n0100\r\n0\r\n" + body, 0, {}},
        {"count 257", "JASC-PAL\r\n0100\r\n257\r\n" + body, 0, {}},
        {"count abc", "JASC-PAL\r\n0100\r\nabc\r\n" + body, 0, {}},
        {"count empty", "JASC-PAL\r\n0100\r\n\r\n" + body, 0, {}},
        {"lower case", "jasc-pal\r\n0100\r\n2\r\n" + body, 0, {}},
        {"trailing blank", "JASC-PAL \r\n0100\r\n2\r\n" + body, 0, {}},
        {"LF only", "JASC-PAL\n0100\n2\n255 0 0\n", 0, {}},
        {"CR only", "JASC-PAL\r0100\r2\r255 0 0\r", 0, {}},
        {"header only, truncated", "JASC-PAL\r\n0100\r\n", 0, {}},
        {"four fields skipped",
         "JASC-PAL\r\n0100\r\n3\r\n255  0 0\r\n255 0 0 \r\n9 9 9\r\n",
         1,
         {{0, black}, {1, black}, {2, {9, 9, 9}}}},
        {"one field and tabs skipped",
         "JASC-PAL\r\n0100\r\n3\r\n255\r\n1\t2\t3\r\n\r\n7 8 9\r\n",
         1,
         {{0, black}, {1, black}, {2, black}, {3, {7, 8, 9}}}},
        {"fractions round to even", "JASC-PAL\r\n0100\r\n1\r\n2.5 3.5 -1\r\n", 1, {{0, {2, 4, -1}}}},
        {"empty field fails", "JASC-PAL\r\n0100\r\n1\r\n255  0\r\n", -1, {}},
        {"not a number fails", "JASC-PAL\r\n0100\r\n1\r\n255 0 x\r\n", -1, {}},
        {"beyond 16 bits fails", "JASC-PAL\r\n0100\r\n1\r\n255 0 40000\r\n", -1, {}},
        {"last line without a break",
         "JASC-PAL\r\n0100\r\n2\r\n1 1 1\r\n2 2 2",
         1,
         {{0, {1, 1, 1}}, {1, black}}},
        {"binary garbage", QByteArray("\x00\xff\x13\r\n\r\n\x80\x81\r\n", 12), 0, {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString path = makeFile(QStringLiteral("case.pal"), c.bytes);
        // Resets the palette to white so that nothing carries over from the previous case. Entry 0
        // then gets a marker colour, which makes a failed load that cleared or partly filled the
        // palette visible in the comparison with before.
        w->imgNewPalCustom_Click();
        w->mPalette[0] = Entry{5, 5, 5};
        const auto before = w->mPalette;
        // Cleared for each case, so that an earlier refusal can't stand in for this one's message
        // or spoil the check for silence.
        ui::MsgBoxService::ClearLog();
        EXPECT_EQ(w->LoadPalFile(path), c.result == 1);
        if (c.result == 0) {
            EXPECT_EQ(Message(), QStringLiteral("File format not recognized."));
            EXPECT_EQ(ui::MsgBoxService::Log().back().title, QStringLiteral("Quillora"));
        } else {
            EXPECT_TRUE(ui::MsgBoxService::Log().empty());
        }
        // A refused or failed load must leave all 256 entries alone, including when the bad value
        // is only met among the entries, after a valid header.
        if (c.result != 1) {
            EXPECT_EQ(w->mPalette, before);
        }
        for (const auto &[i, e] : c.entries)
            EXPECT_EQ(w->mPalette[size_t(i)], e) << i;
        // Compares the last drawn cell with the last entry, so the load must have repainted the
        // chart as well as filled the palette.
        if (c.result == 1) {
            EXPECT_EQ(Cell(w->picCustom, 255),
                      C(w->mPalette[255][0], w->mPalette[255][1], w->mPalette[255][2]));
        }
    }
    // Missing and empty files fail without a message.
    ui::MsgBoxService::ClearLog();
    EXPECT_FALSE(w->LoadPalFile(gDataFolder + QStringLiteral("none.pal")));
    EXPECT_FALSE(w->LoadPalFile(makeFile(QStringLiteral("empty.pal"), QByteArray())));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    // A huge file is refused unread, with the message.
    const QString huge = makeFile(QStringLiteral("huge.pal"), QByteArray("JASC-PAL\r\n"));
    // Extends the file to 64 MiB, 67108864 bytes, with zeros after a valid first line. The qint64
    // keeps the size in the type that resize takes.
    ASSERT_TRUE(QFile::resize(huge, qint64(64) << 20));
    EXPECT_FALSE(w->LoadPalFile(huge));
    EXPECT_EQ(Message(), QStringLiteral("File format not recognized."));
}

TEST_F(Palettes, LinesAreCountedBlockByBlock) {
    // Carries over from one block to the next whether the last character was a CR. The caller
    // starts it at false and passes the same variable for each block.
    bool prev = false;
    // Only CR LF pairs count here: the one after a and the one after the lone CR. The extra CR and
    // the final lone LF add nothing.
    EXPECT_EQ(frmQvColorChart::CountLineBreaks(QStringLiteral("a\r\nb\r\r\n\n"), prev), 2);
    EXPECT_FALSE(prev);
    EXPECT_EQ(frmQvColorChart::CountLineBreaks(QStringLiteral("x\r"), prev), 0);
    EXPECT_TRUE(prev);
    // A pair split over two blocks counts once; a CR that ends a block and a CR that starts the
    // next count as a pair too.
    EXPECT_EQ(frmQvColorChart::CountLineBreaks(QStringLiteral("\ny"), prev), 1);
    prev = true;
    // With prev set, the CR at the start counts as a pair with the CR before it, and then also as
    // the start of its own CR LF, which makes two.
    EXPECT_EQ(frmQvColorChart::CountLineBreaks(QStringLiteral("\r\n"), prev), 2);

    frmQvColorChart *w = Open(2);
    ASSERT_NE(w, nullptr);
    // Exactly one block of 10240 bytes, and one byte more: a CR LF across the boundary.
    QByteArray exact(10238, 'a');
    exact += "\r\n";
    // 10238 + 2 bytes fill the block exactly. The result is the number of breaks plus one, so a
    // single break gives 2.
    EXPECT_EQ(w->lineCount(makeFile(QStringLiteral("a.pal"), exact)), 2);
    QByteArray split(10239, 'a');
    split += "\r\n";
    // The CR is byte 10240, the last of the first block, and the LF opens the second. Counted once
    // across the boundary, it still gives 2.
    EXPECT_EQ(w->lineCount(makeFile(QStringLiteral("b.pal"), split)), 2);
    QByteArray crcr(10239, 'a');
    crcr += "\r\r\n";
    // The first CR ends the block and the second starts the next, so two breaks are counted and
    // the result is 3. This is the file form of the prev = true check above.
    EXPECT_EQ(w->lineCount(makeFile(QStringLiteral("c.pal"), crcr)), 3);
    // An empty file is the exception to breaks plus one: it has no lines at all.
    EXPECT_EQ(w->lineCount(makeFile(QStringLiteral("d.pal"), QByteArray())), 0);
    // A palette written after a long first line still loads: the count reaches every line.
    QByteArray longHead = "JASC-PAL\r\n0100\r\n1" + QByteArray(12000, ' ') + "\r\n7 7 7\r\n";
    EXPECT_TRUE(w->LoadPalFile(makeFile(QStringLiteral("e.pal"), longHead)));
    EXPECT_EQ(w->mPalette[0], (Entry{7, 7, 7}));
}

// ---- the custom palette ----------------------------------------------------------------------------

TEST_F(Palettes, ModeOneShowsTheImagesPaletteAndDeletesItsFileAndABadFileClosesTheWindow) {
    // Only two entries under a declared count of 256, so entry 2 must come out black.
    std::vector<Entry> two = {{0, 0, 0}, {255, 255, 255}};
    const QString tmp = makeFile(QStringLiteral("tmpGIFpal.pal"), PalText(QStringLiteral("256"), two));
    frmQvColorChart *w = Open(1, tmp);
    ASSERT_NE(w, nullptr);
    // Checked before any panel is touched, because in this mode the window closes itself when its
    // file can't be loaded.
    ASSERT_TRUE(w->IsLoaded());
    EXPECT_TRUE(w->fraChart(1).Visible());
    EXPECT_FALSE(w->fraChart(0).Visible());
    EXPECT_EQ(w->fraChart(1).Caption(), QStringLiteral("Custom"));
    EXPECT_FALSE(QFile::exists(tmp));
    EXPECT_EQ(w->mPalette[1], (Entry{255, 255, 255}));
    EXPECT_EQ(w->mPalette[2], (Entry{0, 0, 0}));
    EXPECT_TRUE(w->lblCustomPaletteFileName.Caption().isEmpty());
    EXPECT_TRUE(w->mWebSafe.empty()); // the general panel is not prepared
    // Closed first, so that the next Open creates a new window that reads the new file name.
    w->Unload();

    // A missing file: the window closes itself when it is activated.
    w = Open(1, gDataFolder + QStringLiteral("gone.pal"));
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmQvColorChart")));
    // A refused file: the reader's message, the window closes, the file stays.
    const QString bad = makeFile(QStringLiteral("bad.pal"), QByteArray("JASC-PAL\n0100\n"));
    ui::MsgBoxService::ClearLog();
    Open(1, bad);
    EXPECT_FALSE(IsFormLoaded(QStringLiteral("frmQvColorChart")));
    EXPECT_EQ(Message(), QStringLiteral("File format not recognized."));
    EXPECT_TRUE(QFile::exists(bad));
    EXPECT_TRUE(sent.empty());
}

TEST_F(Palettes, ANewPaletteIsWhiteSortingOrdersItDescendingAndRightClicksEditEntries) {
    frmQvColorChart *w = Open(2);
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->mPalette, std::vector<Entry>(256, Entry{255, 255, 255}));
    EXPECT_EQ(Cell(w->picCustom, 100), C(255, 255, 255));
    // Sorting 256 equal entries must change nothing and lose none of the duplicates.
    w->imgSortPalCustom_Click();
    EXPECT_EQ(w->mPalette, std::vector<Entry>(256, Entry{255, 255, 255}));
    EXPECT_EQ(w->lblRemarks.Caption(), QStringLiteral("(Right click if to change color)"));

    // Right click, cancelled: nothing changes, nothing is picked.
    w->picCustom_MouseUp(ui::vbRightButton, 0, 2.5f, 0.5f);
    EXPECT_TRUE(sent.empty());
    ASSERT_EQ(ui::DialogService::ColorLog().size(), 1u);
    EXPECT_EQ(ui::DialogService::ColorLog()[0].initial, 0);
    // Right click with colours chosen: the entries change and are picked.
    for (const auto &[p, c] : {std::pair{2, C(255, 0, 0)}, std::pair{9, C(0, 0, 0)},
                               std::pair{30, C(255, 0, 0)}, std::pair{200, C(0, 0, 0)}}) {
        // Queued before the click, because the click opens the dialog and takes the answer at
        // once.
        ui::DialogService::PushColor(c);
        // Turns the position into the middle of its cell: p = 30 gives column 6, row 3, so the
        // click is at 6.5, 3.5.
        w->picCustom_MouseUp(ui::vbRightButton, 0, float(p % 8) + 0.5f, float(p / 8) + 0.5f);
        EXPECT_EQ(sent.back(), c);
        EXPECT_EQ(Cell(w->picCustom, p), c);
    }
    EXPECT_EQ(w->picColorToUseCustom.BackColor(), C(0, 0, 0));
    w->picCustom_MouseMove(0, 0, 2.5f, 0.5f);
    EXPECT_EQ(w->picCustom.ToolTipText(), QStringLiteral("Pos: 2    hFF    RGB(255, 0, 0) "));
    // Cell 1 was never edited and is still white. This pick also sets the strip, whose report is
    // checked at the end of the test.
    w->picCustom_MouseUp(ui::vbLeftButton, 0, 1.5f, 0.5f);
    EXPECT_EQ(sent.back(), C(255, 255, 255));

    // Sorted: the whites first, then the reds, then the blacks, all 256 entries kept.
    w->imgSortPalCustom_Click();
    // Four of the 256 entries were edited, which leaves 252 whites in positions 0 to 251.
    for (int p = 0; p < 252; ++p)
        EXPECT_EQ(w->mPalette[size_t(p)], (Entry{255, 255, 255})) << p;
    EXPECT_EQ(w->mPalette[252], (Entry{255, 0, 0}));
    EXPECT_EQ(w->mPalette[253], (Entry{255, 0, 0}));
    EXPECT_EQ(w->mPalette[254], (Entry{0, 0, 0}));
    EXPECT_EQ(w->mPalette[255], (Entry{0, 0, 0}));
    EXPECT_EQ(Cell(w->picCustom, 252), C(255, 0, 0));

    // The strip's short report.
    w->picColorToUseCustom_MouseUp(1, 0, 1, 1);
    // The strip still holds the white from the left click, so sorting hasn't altered the selected
    // colour.
    EXPECT_EQ(Message(), frmQvColorChart::ShortReportText(C(255, 255, 255)));
}

TEST_F(Palettes, LoadingThroughTheDialogNamesTheFileAndKeepsItsFolder) {
    frmQvColorChart *w = Open(2);
    ASSERT_NE(w, nullptr);
    std::vector<Entry> pal;
    // No two entries are equal and the components follow different patterns, so lost, shifted or
    // swapped values would show. Entry 40, for example, is 40, 215 and 280 % 256 = 24.
    for (int p = 0; p < 256; ++p)
        pal.push_back(Entry{p, 255 - p, (p * 7) % 256});
    QDir(gDataFolder).mkdir(QStringLiteral("pals"));
    const QString path = gDataFolder + QStringLiteral("pals/averyverylongpalettename.pal");
    {
        // The inner scope closes the file, so its contents are written out before the window reads
        // it.
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(PalText(QStringLiteral("256"), pal));
    }
    // A palette folder on drive A: is not offered as the start folder, so the open request below
    // has an empty one.
    gPaletteFolder = QStringLiteral("A:\\pal");
    ui::DialogService::PushPath(path);
    w->imgLoadPalCustom_Click();
    EXPECT_TRUE(ui::DialogService::LastFileRequest().initDir.isEmpty());
    // The label keeps the first 15 characters of a long name and adds three dots.
    EXPECT_EQ(w->lblCustomPaletteFileName.Caption(), QStringLiteral("averyverylongpa..."));
    EXPECT_EQ(gPaletteFolder, gDataFolder + QStringLiteral("pals"));
    EXPECT_EQ(w->mPalette, pal);

    // Saved back it loads to the same entries; Sort, edits and Save keep the label.
    const QString out = gDataFolder + QStringLiteral("pals/out.pal");
    ui::DialogService::PushPath(out);
    w->imgSavePalCustom_Click();
    // The save starts in the folder remembered from the load just before.
    EXPECT_EQ(ui::DialogService::LastFileRequest().initDir, gDataFolder + QStringLiteral("pals"));
    EXPECT_EQ(ReadAll(out), PalText(QStringLiteral("256"), pal));
    EXPECT_EQ(w->lblCustomPaletteFileName.Caption(), QStringLiteral("averyverylongpa..."));
    // Clears both label and entries, so the comparison after the next load can only pass with data
    // read from the saved file.
    w->imgNewPalCustom_Click();
    EXPECT_TRUE(w->lblCustomPaletteFileName.Caption().isEmpty());
    ASSERT_TRUE(w->LoadPalFile(out));
    EXPECT_EQ(w->mPalette, pal);
    // A cancelled open changes nothing.
    ui::DialogService::PushCancel();
    w->imgLoadPalCustom_Click();
    EXPECT_EQ(w->mPalette, pal);
}

} // namespace

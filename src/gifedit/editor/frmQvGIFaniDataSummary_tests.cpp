// The frame data summary in its three modes: the list lines of both layouts, the frame shown with
// its remarks, the arrows, the palette grid's tooltips (a pointer off the grid reads no entry), the
// colour count, and the printout on the PDF printer, whose columns pdftotext finds at the fixed edges.
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "controls/QvPrinters.h"
#include "core/basGlobals.h"
#include "gifedit/editor/frmQvGIFaniDataSummary.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace giftest {
namespace {

// Drives the summary window through the global dialog variables: Show fills them, opens the window
// modally, runs the test's lambda from inside the modal loop and closes the window with OK. The
// two line builders are static, so their text is checked without a window, and the tests of modes
// 1 and 3 compare the list with what they return. Mode 2 reads the loaded editor, so its tests
// nest Show inside Open; modes 1 and 3 need SetSource before Show.
class SummaryTest : public GIFEditTest {
protected:
    // Shows the summary in a mode on frame `start` and lets `act` work it.
    void Show(int16_t mode, int start, const std::function<void(frmQvGIFaniDataSummary &)> &act) {
        bool shown = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *s = dynamic_cast<frmQvGIFaniDataSummary *>(&f)) {
                // A summary that has already unloaded itself must not be worked: act is skipped
                // and the check of shown at the end fails.
                shown = s->IsLoaded();
                if (shown)
                    act(*s);
                // The lambda may have closed the window itself; OK is pressed just for one that is
                // still open, so that ShowModal can return.
                if (s->IsLoaded())
                    s->cmdOK_Click();
            }
        });
        gDialogMode = mode;
        // The start frame travels as text and counts from 1, while the lists count from 0: start 2
        // selects list index 1.
        gFrameNumberText = QString::number(start);
        gFileToOpen = QStringLiteral("the file");
        gDialogString = QStringLiteral("one line");
        gDialogString2 = QStringLiteral("Printout heading");
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDataSummary"));
        ui::Forms::clearModalDriver();
        // The expectations sit inside the lambda, so without this check a window that never came
        // up would let the test pass.
        EXPECT_TRUE(shown);
    }
};

TEST_F(SummaryTest, PaletteSizeForColorCount) {
    // Counts round up to the next power of two within 2 to 256: 5 gives 8, 17 gives 32, and zero
    // or a negative count gives 2.
    const std::pair<int32_t, int16_t> cases[] = {
        {-5, 2}, {0, 2},   {1, 2},   {2, 2},   {3, 4},    {4, 4},     {5, 8},     {8, 8},
        {9, 16}, {16, 16}, {17, 32}, {33, 64}, {65, 128}, {128, 128}, {129, 256}, {256, 256}};
    for (const auto &[count, size] : cases) {
        // Set anew for each case, so a size left over from the case before cannot pass for this
        // one. The function has to deliver the size both as its result and through this argument.
        int16_t out = 0;
        EXPECT_EQ(PaletteSizeForColorCount(count, out), size) << count;
        EXPECT_EQ(out, size) << count;
    }
}

TEST_F(SummaryTest, LinesOfBothLayouts) {
    clsGIF G;
    ASSERT_EQ(G.LoadFromGIFFile(Fixture("disposals.gif")), 0);
    // Disposal value 5 has no name in either layout: the brief line leaves the field empty, the
    // detailed one writes "Disposal ?".
    G.setFrameDisposalMethod(3, 5);
    G.setFrameDisposalMethod(4, 1);
    const QStringList brief = frmQvGIFaniDataSummary::BuildSummaryLines(G);
    const QStringList detail = frmQvGIFaniDataSummary::BuildDetailedSummaryLines(G);
    ASSERT_EQ(brief.size(), 4);
    ASSERT_EQ(detail.size(), 4);
    // The detailed line shows the true entry count and the rounded size side by side; a palette of
    // 5 entries would read "Global--5 (as 8)". Both are taken from the animation, so the fixture's
    // palette size is not written into the test.
    const QString e = QString::number(G.GlobalPaletteEntries());
    int16_t size = 0;
    PaletteSizeForColorCount(G.GlobalPaletteEntries(), size);
    EXPECT_EQ(brief[0].toStdString(),
              QStringLiteral("1\t40 x 30\t[0, 0]\tDelay:  10\tGlobal\tUnspecified\tTransp: N").toStdString());
    EXPECT_EQ(
        brief[1],
        QStringLiteral(
            "2\t20 x 10\t[5, 5]\tDelay:  20\tGlobal\tTo background\tTransp: Y    At 0\tRGB(255, 0, 0)"));
    // The empty disposal field keeps its tab, so the transparency field stays in the same column
    // as on the other lines.
    EXPECT_EQ(brief[2], QStringLiteral("3\t10 x 10\t[20, 10]\tDelay:  5\tGlobal\t\tTransp: N"));
    EXPECT_TRUE(brief[3].contains(QStringLiteral("\tDoon't dispose\t")));
    EXPECT_TRUE(detail[3].contains(QStringLiteral("\tDon't dispose\t")));
    EXPECT_EQ(detail[1], QStringLiteral("2\t20 x 10\t[5, 5]\tDelay: 20\tTransp: Y  At 0  /  RGB(255,0,0)\tTo "
                                        "background\tGlobal--") +
                             e + QStringLiteral(" (as %1)\tI'ced: N").arg(size));
    EXPECT_EQ(
        detail[2],
        QStringLiteral("3\t10 x 10\t[20, 10]\tDelay: 5\tTransp: N  (No transp color)\tDisposal ?\tGlobal--") +
            e + QStringLiteral(" (as %1)\tI'ced: N").arg(size));
}

TEST_F(SummaryTest, TheEditorsAnimationInModeTwo) {
    const QString path = Copy("disposals.gif");
    Open(path, [&](frmQvGIFani &editor) {
        Show(2, 2, [&](frmQvGIFaniDataSummary &s) {
            EXPECT_EQ(s.lisDataSummary.ListCount(), 4);
            EXPECT_EQ(s.cboFrame.ListIndex(), 1);
            EXPECT_EQ(s.lisDataSummary.ListIndex(), 1);
            EXPECT_EQ(s.lblRemarks(0).Caption(), QStringLiteral("the file"));
            EXPECT_EQ(s.lblRemarks(1).Caption(), QStringLiteral("one line"));
            EXPECT_EQ(s.lblRemarks(2).Caption(), QStringLiteral("20 x 10   [5, 5]"));
            EXPECT_EQ(s.lblRemarks(3).Caption(), QStringLiteral("Bgd:  40 x 30"));
            EXPECT_EQ(s.lblRemarks(4).Caption(), QStringLiteral("Transp at 0  RGB(255, 0, 0)"));
            EXPECT_TRUE(s.picTranspColor.Visible());
            EXPECT_EQ(s.txbDetailComment.Text(), editor.cGIF.CommentText());
            EXPECT_TRUE(s.cmdPrint.Enabled());
            // The arrows wrap; a list line selects its frame.
            s.cmdUpDown_Click(0);
            // From index 1 the first click goes to 0 and the second wraps to the last frame, index
            // 3.
            s.cmdUpDown_Click(0);
            EXPECT_EQ(s.cboFrame.ListIndex(), 3);
            EXPECT_EQ(s.lisDataSummary.ListIndex(), 3);
            s.cmdUpDown_Click(1);
            EXPECT_EQ(s.cboFrame.ListIndex(), 0);
            EXPECT_EQ(s.lblRemarks(4).Caption(), QStringLiteral("(No transparent color)"));
            // Setting the index in code has to raise the list's click as a user's choice would,
            // because the combo box follows through that handler.
            s.lisDataSummary.setListIndex(2);
            EXPECT_EQ(s.cboFrame.ListIndex(), 2);
            // The frame at its own size, shrunk to nothing and centred: yellow in the middle.
            const int32_t cx = s.picDisp.clientWidthPx() / 2, cy = s.picDisp.clientHeightPx() / 2;
            // The mask keeps the three colour bytes. Red is the lowest byte, so 0x00FFFF is full
            // red and green without blue.
            EXPECT_EQ(s.picDisp.Point(cx, cy) & 0xFFFFFF, 0x00FFFF);
            // The palette grid's tooltips; off the grid, no entry is read.
            s.picPalette_MouseMove(1, 0, float(s.PaletteCellWidth * 1 + 2), 2.f);
            EXPECT_EQ(s.picPalette.ToolTipText(), QStringLiteral("Index  1    hFF00     RGB(0, 255, 0)"));
            // Row 15, column 0 is cell 15 * 16 + 0 = 240, which lies on the grid but beyond this
            // palette's entries.
            s.picPalette_MouseMove(1, 0, 2.f, float(s.PaletteCellHeight * 15 + 2));
            EXPECT_EQ(s.picPalette.ToolTipText(),
                      QStringLiteral("Index  240     (Outside applicable palette entries) "));
            // Small negative positions matter because dividing by the cell size and truncating
            // turns -1 into 0, which would pass for the first cell.
            for (const auto &[x, y] : {std::pair{-30.f, 5.f}, {5.f, -40.f}, {-1.f, -1.f}}) {
                s.picPalette_MouseMove(1, 0, x, y);
                EXPECT_TRUE(s.picPalette.ToolTipText().isEmpty()) << x << " " << y;
            }
            // Prompts from earlier steps would otherwise stand in the list compared below. Frame 3
            // is still the selected one, and it holds a single colour.
            ui::MsgBoxService::ClearLog();
            s.cmdColorCount_Click();
            EXPECT_EQ(Prompts(), QStringList{QStringLiteral("Color count of current frame:  1   ")});
        });
    });
}

TEST_F(SummaryTest, ModesOneAndThreeReadTheirOwnAnimation) {
    clsGIF built, depth;
    ASSERT_EQ(built.LoadFromGIFFile(Fixture("ten.gif")), 0);
    ASSERT_EQ(depth.LoadFromGIFFile(Fixture("im.gif")), 0);
    // SetSource takes the address of a local animation, so both must outlive the windows shown on
    // them.
    frmQvGIFaniDataSummary::SetSource(1, &built);
    frmQvGIFaniDataSummary::SetSource(3, &depth);
    Show(1, 1, [&](frmQvGIFaniDataSummary &s) {
        EXPECT_EQ(s.lisDataSummary.ListCount(), 10);
        EXPECT_EQ(s.lisDataSummary.List(0), frmQvGIFaniDataSummary::BuildSummaryLines(built)[0]);
        EXPECT_EQ(s.lblRemarks(1).Caption(), QStringLiteral("Background size:  64 x 48"));
        EXPECT_FALSE(s.cmdColorCount.Enabled());
        EXPECT_FALSE(s.cmdPrint.Enabled());
    });
    Show(3, 3, [&](frmQvGIFaniDataSummary &s) {
        EXPECT_EQ(s.lisDataSummary.ListCount(), 3);
        EXPECT_EQ(s.lisDataSummary.List(2), frmQvGIFaniDataSummary::BuildDetailedSummaryLines(depth)[2]);
        EXPECT_TRUE(s.lblRemarks(1).Caption().isEmpty());
        EXPECT_EQ(s.lblRemarks(3).Caption(), QStringLiteral("Bgd:  30 x 20"));
        // One frame after another: the arrows of a one-frame animation do nothing (below).
    });
    clsGIF one;
    ASSERT_EQ(one.LoadFromGIFFile(Fixture("one.gif")), 0);
    frmQvGIFaniDataSummary::SetSource(3, &one);
    Show(3, 1, [&](frmQvGIFaniDataSummary &s) {
        s.cmdUpDown_Click(1);
        EXPECT_EQ(s.cboFrame.ListIndex(), 0);
    });
    // No frames: the warning, and the window closes at once; a start frame beyond the count too.
    clsGIF none;
    frmQvGIFaniDataSummary::SetSource(3, &none);
    ui::MsgBoxService::ClearLog();
    gDialogMode = 3;
    gFrameNumberText = QStringLiteral("1");
    // Show is not used here, as its check expects a window that stays open. No modal driver is set
    // either, so this call returns because the window closes itself.
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDataSummary"));
    EXPECT_EQ(Prompts(), QStringList{QStringLiteral("No frames yet.")});
    // The registered addresses belong to locals of this test and would outlast them if they were
    // not taken back.
    frmQvGIFaniDataSummary::SetSource(1, nullptr);
    frmQvGIFaniDataSummary::SetSource(3, nullptr);
}

TEST_F(SummaryTest, ThePrintoutHasItsColumnsAtTheFixedEdges) {
    if (!Have("pdftotext"))
        GTEST_SKIP() << "pdftotext reads the printout";
    QvPrinters::setInstalledForTest(QStringList{QvPrinters::kPdfPrinter});
    const QString path = Copy("disposals.gif");
    const QString pdf = QFileInfo(path).absolutePath() + QStringLiteral("/summary.pdf");
    Open(path, [&](frmQvGIFani &) {
        Show(2, 1, [&](frmQvGIFaniDataSummary &s) {
            // The PDF printer, and the file asked for after the print dialog.
            ui::PrinterChoice choice;
            choice.deviceName = QvPrinters::kPdfPrinter;
            // Both answers are queued before the click, since the print dialog and the file prompt
            // come up while cmdPrint_Click is running.
            ui::DialogService::PushPrinter(choice);
            ui::DialogService::PushPath(pdf);
            s.cmdPrint_Click();
        });
    });
    // Ends the override before the assertions below, because a failing ASSERT leaves the test at
    // once and later tests would keep the altered printer list.
    QvPrinters::setInstalledForTest(std::nullopt);
    ASSERT_TRUE(QFileInfo::exists(pdf));
    bool ok = false;
    // With -bbox the tool writes each word with its bounding box in points, which is what makes
    // the column edges measurable.
    const QString html = QString::fromUtf8(Tool(QStringLiteral("pdftotext"), {"-bbox", pdf, "-"}, &ok));
    ASSERT_TRUE(ok);
    // The words and their left edges in points (twips / 20), top to bottom.
    struct Word {
        double x, y;
        QString text;
    };
    std::vector<Word> words;
    const QRegularExpression re(
        QStringLiteral("<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\"[^>]*>([^<]*)</word>"));
    for (auto it = re.globalMatch(html); it.hasNext();) {
        const auto m = it.next();
        words.push_back({m.captured(1).toDouble(), m.captured(2).toDouble(),
                         m.captured(3).replace(QStringLiteral("&apos;"), QStringLiteral("'"))});
    }
    ASSERT_FALSE(words.empty()) << html.toStdString();
    // The heading comes from gDialogString2 in Show. Its first word starts at 720 twips, or 36
    // points, and so yields the margin.
    EXPECT_EQ(words[0].text, QStringLiteral("Printout"));
    // The printable area begins at the printer's margin: the edges count from there.
    const double margin = words[0].x - 36;
    EXPECT_GE(margin, 0);
    // Frame 2's line: its pieces at 720, 1320, 3120, 4120, 7020, 8520, 9670 and 10670 twips.
    auto at = [&](const QString &text, double y0) {
        for (const Word &w : words)
            if (w.text == text && w.y >= y0)
                return w;
        // A word that is not found gets x = -1, which lies far from the expected edges and fails
        // the comparison.
        return Word{-1, -1, {}};
    };
    const Word two = at(QStringLiteral("2"), 0);
    ASSERT_GE(two.x, 0);
    EXPECT_NEAR(two.x - margin, 36, 1.0);
    // Words on one line can differ slightly in their tops; the point of slack keeps frame 2's own
    // words in, while frame 1's line above stays out.
    const double y = two.y - 1;
    // Text is split at spaces, so the first word of a piece stands for its left edge: 1320 / 20 =
    // 66 points.
    EXPECT_NEAR(at(QStringLiteral("20"), y).x - margin, 66, 1.0);       // 20 x 10
    EXPECT_NEAR(at(QStringLiteral("[5,"), y).x - margin, 156, 1.0);     // [5, 5]
    EXPECT_NEAR(at(QStringLiteral("Delay:"), y).x - margin, 206, 1.0);  // Delay: 20
    EXPECT_NEAR(at(QStringLiteral("Transp:"), y).x - margin, 351, 1.0); // Transp: Y ...
    EXPECT_NEAR(at(QStringLiteral("To"), y).x - margin, 426, 1.0);
    EXPECT_NEAR(at(QStringLiteral("I'ced:"), y).x - margin, 533.5, 1.0);
    // One page: no page number.
    EXPECT_FALSE(html.contains(QStringLiteral(">P<")));
}

} // namespace
} // namespace giftest

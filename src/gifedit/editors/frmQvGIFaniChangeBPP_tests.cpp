// The colour-depth window: the hand-over in and out (through the editor's button and on its own),
// the data lines and palette grids, Set with each option on global and local frames, the merge
// refusals, Unglobalize then Set, Undo after two Sets, the size report, a click on a shrunk display,
// and what gifsicle, giftext and ImageMagick read in the files it hands back.
#include "gifedit/gifedit_testkit.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"
#include "gifedit/editors/frmQvGIFaniChangeBPP.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QTimer>
#include <QRegularExpression>

namespace giftest {
namespace {

class ChangeBPPTest : public GIFEditTest {
protected:
    // Hands a copy of the file over as the editor does and lets `act` work the window while it is
    // shown; the window is closed through Close afterwards when act left it open.
    void Show(const QString &file, const std::function<void(frmQvGIFaniChangeBPP &)> &act, int frame = 1) {
        handOver = gTempFolder + QStringLiteral("tmpChangeBPP.tmp");
        QFile::remove(handOver);
        if (!file.isEmpty()) {
            ASSERT_TRUE(QFile::copy(file, handOver));
        }
        bool shown = false;
        ui::Forms::setModalDriver([&](ui::Form &f) {
            if (auto *w = dynamic_cast<frmQvGIFaniChangeBPP *>(&f)) {
                shown = w->IsLoaded();
                if (shown)
                    act(*w);
                if (w->IsLoaded())
                    w->cmdOperation_Click(5);
            }
        });
        gFileToOpen = handOver;
        gDialogString = QString::number(frame);
        gDialogString2 = QStringLiteral("0");
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniChangeBPP"));
        ui::Forms::clearModalDriver();
        wasShown = shown;
    }
    // Ticks exactly the frames listed (1-based).
    static void Tick(frmQvGIFaniChangeBPP &w, std::initializer_list<int> frames) {
        for (int32_t i = 0; i < w.lisSelection.ListCount(); ++i)
            w.lisSelection.setSelected(i, false);
        for (int f : frames)
            w.lisSelection.setSelected(f - 1, true);
    }
    static QStringList Lines(ui::ComboBox &c) {
        QStringList out;
        for (int32_t i = 0; i < c.ListCount(); ++i)
            out << c.List(i);
        return out;
    }
    // The colour-table sizes gifsicle reports ("global color table [N]", "local color table [N]").
    static QList<int> TableSizes(const QString &gif, const char *kind) {
        const QString info =
            QString::fromUtf8(Tool(QStringLiteral("gifsicle"), {"--info", "--color-info", gif}));
        QList<int> out;
        const QRegularExpression re(QString::fromLatin1(kind) + QStringLiteral(" color table \\[(\\d+)\\]"));
        for (auto it = re.globalMatch(info); it.hasNext();)
            out << it.next().captured(1).toInt();
        return out;
    }
    // A GIF of four frames on tables of 100, 100, 200 and 100 distinct colours (1 x n gradients).
    QString ManyColours() {
        const QString d = dir.path();
        auto convert = [&](const QStringList &a) { Tool(QStringLiteral("convert"), a, nullptr, d); };
        convert({"-size", "100x1", "gradient:red-blue", "+dither", "-colors", "100", "g1.gif"});
        convert({"-size", "100x1", "gradient:lime-yellow", "+dither", "-colors", "100", "g2.gif"});
        convert({"-size", "200x1", "gradient:white-black", "+dither", "-colors", "200", "g3.gif"});
        Tool(QStringLiteral("gifsicle"),
             {"--no-warnings", "g1.gif", "g2.gif", "g3.gif", "g1.gif", "-o", "many.gif"}, nullptr, d);
        return d + QStringLiteral("/many.gif");
    }
    QString handOver;
    bool wasShown = false;
};

TEST_F(ChangeBPPTest, SizeCaptionsFollowTheEntryCount) {
    const std::pair<int, const char *> cases[] = {
        {1, "(As 2-BPP  2 entries)"},     {2, "(As 2-BPP  2 entries)"},     {3, "(As 2-BPP  4 entries)"},
        {4, "(As 2-BPP  4 entries)"},     {5, "(As 3-BPP  8 entries)"},     {9, "(As 4-BPP  16 entries)"},
        {17, "(As 5-BPP  32 entries)"},   {64, "(As 6-BPP  64 entries)"},   {65, "(As 7-BPP  128 entries)"},
        {128, "(As 7-BPP  128 entries)"}, {129, "(As 8-BPP  256 entries)"}, {256, "(As 8-BPP  256 entries)"}};
    for (const auto &[n, text] : cases)
        EXPECT_EQ(frmQvGIFaniChangeBPP::SizeCaption(n), QString::fromLatin1(text)) << n;
}

TEST_F(ChangeBPPTest, OpensOnTheHandedFrameWithItsListsAndClosesUnchangedWithAnEmptyResult) {
    Show(
        Fixture("im.gif"),
        [&](frmQvGIFaniChangeBPP &w) {
            EXPECT_EQ(w.Caption(), QStringLiteral("Optimize, change BPP or set max  No. of colors"));
            EXPECT_EQ(w.cboFrame.ListCount(), 3);
            EXPECT_EQ(w.cboFrame.ListIndex(), 1);
            EXPECT_EQ(w.lblCurrentFrameCount.Caption(), QStringLiteral("Current Total:  3"));
            EXPECT_EQ(w.lblRemarks(2).Caption(), QStringLiteral("3"));
            EXPECT_EQ(w.cboBPP.List(0), QStringLiteral("Upto 256 entries   (8 BPP)"));
            EXPECT_EQ(w.cboBPP.List(3), QStringLiteral("Upto 32 entries only   (5 BPP)"));
            EXPECT_EQ(w.cboNoOfColors.ListCount(), 241);
            EXPECT_EQ(w.cboNoOfColors.List(240), QStringLiteral("16"));
            EXPECT_EQ(w.cboBgdPattern.ListIndex(), 1);
            const QStringList lines = Lines(w.cboFrameData(0));
            ASSERT_EQ(lines.size(), 3);
            const QString scope =
                w.cGIF.LocalPaletteUsed(2) ? QStringLiteral("Local") : QStringLiteral("Global");
            const int n =
                w.cGIF.LocalPaletteUsed(2) ? w.cGIF.LocalPaletteEntries(2) : w.cGIF.GlobalPaletteEntries();
            EXPECT_EQ(lines[1], QStringLiteral("2    ") + scope + QStringLiteral(" - ") + QString::number(n) +
                                    QStringLiteral("    ") + frmQvGIFaniChangeBPP::SizeCaption(n));
            EXPECT_EQ(w.cboFrameData(1).ListCount(), 0);
            // The palette panel: the new grid only before a change, the tooltip past the entries.
            w.cmdOperation_Click(0);
            EXPECT_TRUE(w.picPaletteBase.Visible());
            EXPECT_FALSE(w.picFilmBase.Visible());
            EXPECT_TRUE(w.Timer2.Enabled());
            EXPECT_EQ(w.OldPaletteEntries, 0);
            w.picPalette_MouseMove(0, 0, 0, float(8 * w.PaletteCellWidth + 1),
                                   float(12 * w.PaletteCellHeight + 1));
            EXPECT_EQ(w.picPalette(0).ToolTipText(),
                      QStringLiteral("Index  200     (Outside applicable palette entries) "));
            w.picPalette_MouseMove(0, 0, 0, 1, 1);
            EXPECT_TRUE(w.picPalette(0).ToolTipText().startsWith(QStringLiteral("Index  0    h")));
            // The arrows wrap round.
            w.cboFrame.setListIndex(0);
            w.cmdUpDown_Click(0);
            EXPECT_EQ(w.cboFrame.ListIndex(), 2);
            w.cmdUpDown_Click(1);
            EXPECT_EQ(w.cboFrame.ListIndex(), 0);
        },
        2);
    EXPECT_TRUE(wasShown);
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_TRUE(gFileToOpen.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(handOver));
}

TEST_F(ChangeBPPTest, AMissingHandOverFileIsNamedAndTheWindowCloses) {
    Show(QString(), [](frmQvGIFaniChangeBPP &) { ADD_FAILURE() << "the window stays open"; });
    ASSERT_FALSE(Prompts().isEmpty());
    EXPECT_EQ(Prompts().last(), QStringLiteral("File not found\n") + handOver);
    EXPECT_TRUE(gDialogString.isEmpty());
}

TEST_F(ChangeBPPTest, SetRefusesWithoutOptionsOrTickedFrames) {
    Show(Fixture("disposals.gif"), [&](frmQvGIFaniChangeBPP &w) {
        w.ckbOptimize.setValue(0);
        w.cmdSet_Click();
        EXPECT_EQ(Prompts().last(), QStringLiteral("You have not ticked any checkbox yet."));
        w.ckbOptimize.setValue(1);
        Tick(w, {});
        w.cmdSet_Click();
        EXPECT_EQ(Prompts().last(), QStringLiteral("You have ticked off all items on the selection list."));
        EXPECT_FALSE(w.Changed);
    });
    EXPECT_TRUE(gDialogString.isEmpty());
}

// Optimize at 5 BPP on every frame: each table holds at most 32 entries, the transparent colour
// sits at index 0, giftext reads the file, and the report gives both sizes grouped by thousands.
TEST_F(ChangeBPPTest, OptimizeAtFiveBitsHandsBackSmallTablesWithTheTransparentColourFirst) {
    if (!Have("giftext"))
        GTEST_SKIP() << "giftext checks the file";
    Show(Fixture("transp.gif"), [&](frmQvGIFaniChangeBPP &w) {
        w.ckbOptimize.setValue(1);
        w.optChangeNoOfColors(0).setValue(true);
        w.cboBPP.setListIndex(3);
        w.cboFrame.setListIndex(2);
        w.cmdSet_Click();
        EXPECT_TRUE(w.Changed);
        EXPECT_TRUE(w.cmdUndo.Enabled());
        EXPECT_EQ(w.cboFrame.ListIndex(), 0);
        EXPECT_EQ(w.cboFrameData(1).ListCount(), 4);
        EXPECT_TRUE(QRegularExpression(QStringLiteral("^Orig file size:  [0-9,]+     New:  [0-9,]+ bytes$"))
                        .match(w.lblNewFileSize.Caption())
                        .hasMatch())
            << w.lblNewFileSize.Caption().toStdString();
        EXPECT_FALSE(QFileInfo::exists(w.ScratchFile));
    });
    EXPECT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_EQ(gFileToOpen, handOver);
    for (int n : TableSizes(handOver, "global") + TableSizes(handOver, "local"))
        EXPECT_LE(n, 32);
    clsGIF G;
    ASSERT_EQ(G.LoadFromGIFFile(handOver), 0);
    for (int16_t f = 1; f <= G.FramesCount(); ++f)
        if (G.FrameUseTransparentColor(f)) {
            EXPECT_EQ(G.FrameTransparentColorIndex(f), 0) << f;
        }
    bool ok = false;
    Tool(QStringLiteral("giftext"), {handOver}, &ok);
    EXPECT_TRUE(ok);
}

// A close asked by the window manager while Set runs (its bar lets events through) ends Set at its
// next step: the window closes as by its close box once Set has returned, and hands back nothing.
TEST_F(ChangeBPPTest, ACloseDuringSetEndsItAndHandsBackNothing) {
    QFile original(Fixture("transp.gif"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    const QByteArray bytes = original.readAll();
    bool loadedAtReturn = false, loadedLater = true, changed = true;
    Show(Fixture("transp.gif"), [&](frmQvGIFaniChangeBPP &w) {
        w.ckbOptimize.setValue(1);
        w.optChangeNoOfColors(0).setValue(true);
        w.cboBPP.setListIndex(3);
        ui::MsgBoxService::ClearLog();
        QTimer::singleShot(0, [&w] { w.window()->close(); });
        w.cmdSet_Click();
        loadedAtReturn = w.IsLoaded();
        changed = w.Changed;
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        loadedLater = w.IsLoaded();
    });
    EXPECT_TRUE(loadedAtReturn) << "the close waits for Set beneath the yield";
    EXPECT_FALSE(changed);
    EXPECT_FALSE(loadedLater);
    EXPECT_TRUE(Prompts().isEmpty()) << Prompts().join('|').toStdString();
    EXPECT_TRUE(gDialogString.isEmpty()) << "nothing handed back";
    QFile handed(handOver);
    ASSERT_TRUE(handed.open(QIODevice::ReadOnly));
    EXPECT_EQ(handed.readAll(), bytes) << "the hand-over file as it came";
}

// Where only unused entries go, the frames show what they showed.
TEST_F(ChangeBPPTest, OptimizeAt256OnFewColoursKeepsEveryCoalescedFrame) {
    const QByteArray before = CoalescedRGB(Fixture("disposals.gif"));
    Show(Fixture("disposals.gif"), [&](frmQvGIFaniChangeBPP &w) {
        w.ckbOptimize.setValue(1);
        w.cmdSet_Click();
        EXPECT_TRUE(w.Changed);
    });
    ASSERT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_FALSE(before.isEmpty());
    EXPECT_EQ(CoalescedRGB(handOver), before);
}

// Optimize with a global palette: one ticked frame on it rebuilds the palette of every frame on it;
// an unticked local frame keeps its own palette.
TEST_F(ChangeBPPTest, OptimizeRebuildsTheGlobalPaletteForAllItsFramesAndLeavesUntickedLocalFrames) {
    Show(Fixture("im.gif"), [&](frmQvGIFaniChangeBPP &w) {
        int16_t globalFrame = 0, localFrame = 0;
        for (int16_t f = 1; f <= w.cGIF.FramesCount(); ++f)
            (w.cGIF.LocalPaletteUsed(f) ? localFrame : globalFrame) = f;
        if (globalFrame == 0 || localFrame == 0)
            GTEST_SKIP() << "the fixture needs a frame on each palette";
        const int16_t localBefore = w.cGIF.LocalPaletteEntries(localFrame);
        w.ckbOptimize.setValue(1);
        w.optChangeNoOfColors(1).setValue(true);
        w.cboNoOfColors.setListIndex(240); // 16
        Tick(w, {globalFrame});
        w.cmdSet_Click();
        ASSERT_TRUE(w.Changed);
        EXPECT_LE(w.cGIF.GlobalPaletteEntries(), 16);
        EXPECT_EQ(w.cGIF.LocalPaletteEntries(localFrame), localBefore);
    });
}

// Globalize with three frames ticked whose local tables need 400 entries: two merge, the message
// says so, and the copy goes back to the opening state; Unglobalize first.
TEST_F(ChangeBPPTest, UnglobalizeThenGlobalizeReportsAPartialMergeAndRestores) {
    const QString many = ManyColours();
    Show(many, [&](frmQvGIFaniChangeBPP &w) {
        const QStringList opening = Lines(w.cboFrameData(0));
        if (w.cGIF.GlobalPaletteExists()) {
            EXPECT_FALSE(w.ckbGlobalize.Enabled());
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdUnGlobalize_Click();
            EXPECT_TRUE(w.ckbGlobalize.Enabled());
            EXPECT_FALSE(w.cmdUnGlobalize.Enabled());
            EXPECT_TRUE(w.cmdUndo.Enabled());
            EXPECT_FALSE(w.Changed);
            EXPECT_FALSE(w.cGIF.GlobalPaletteExists());
            EXPECT_EQ(Lines(w.cboFrameData(1)), opening);
        }
        for (int16_t f = 1; f <= 4; ++f)
            EXPECT_TRUE(w.cGIF.LocalPaletteUsed(f));
        w.ckbOptimize.setValue(0);
        w.ckbGlobalize.setValue(1);
        Tick(w, {1, 2, 3});
        // A close asked for while Set runs (here while its message shows) is refused.
        bool closedDuringSet = true;
        ui::MsgBoxService::setResponder([&](const ui::MsgBoxRecord &r) {
            closedDuringSet = w.Unload();
            return ui::MsgBoxService::DefaultResult(r.buttons);
        });
        w.cmdSet_Click();
        ui::MsgBoxService::setResponder(nullptr);
        EXPECT_FALSE(closedDuringSet);
        EXPECT_TRUE(w.IsLoaded());
        EXPECT_EQ(
            Prompts().last(),
            QStringLiteral("Converted 2 frames only, out of selected 3 local frames (as no. of colors "
                           "involved exceeds max no. of colors you have selected).\n\nPlease uncheck Global "
                           "checkbox, reselect frames to include, or set a lower BPP/No. of colors."));
        EXPECT_FALSE(w.Changed);
        EXPECT_EQ(Lines(w.cboFrameData(0)), opening);
        EXPECT_TRUE(w.cboFrameData(1).ListCount() == 0);
    });
    EXPECT_TRUE(gDialogString.isEmpty());
}

// One frame: Globalize converts nothing. Two frames with the first ticked: it founds the global
// palette, the second stays local.
TEST_F(ChangeBPPTest, GlobalizeOnOneFrameFailsAndOnATickedFirstFrameFoundsTheGlobalPalette) {
    Show(Fixture("one.gif"), [&](frmQvGIFaniChangeBPP &w) {
        ui::MsgBoxService::PushAnswer(ui::vbYes);
        w.cmdUnGlobalize_Click();
        w.ckbOptimize.setValue(0);
        w.ckbGlobalize.setValue(1);
        w.cmdSet_Click();
        EXPECT_TRUE(Prompts().last().startsWith(
            QStringLiteral("Failed to convert any local palette to global.\n\n")));
        EXPECT_TRUE(w.cGIF.GlobalPaletteExists()); // back to the opening state
    });
    const QString many = ManyColours();
    Show(many, [&](frmQvGIFaniChangeBPP &w) {
        if (w.cGIF.GlobalPaletteExists()) {
            ui::MsgBoxService::PushAnswer(ui::vbYes);
            w.cmdUnGlobalize_Click();
        }
        w.ckbOptimize.setValue(0);
        w.ckbGlobalize.setValue(1);
        Tick(w, {1});
        w.cmdSet_Click();
        ASSERT_TRUE(w.Changed);
        EXPECT_TRUE(w.cGIF.GlobalPaletteExists());
        EXPECT_FALSE(w.cGIF.LocalPaletteUsed(1));
        EXPECT_TRUE(w.cGIF.LocalPaletteUsed(3));
        EXPECT_FALSE(w.ckbGlobalize.Enabled());
        EXPECT_TRUE(w.cmdUnGlobalize.Enabled());
    });
    ASSERT_EQ(gDialogString, QStringLiteral("1"));
    EXPECT_EQ(TableSizes(handOver, "global").size(), 1);
}

TEST_F(ChangeBPPTest, UndoAfterTwoSetsReturnsToTheOpeningState) {
    Show(Fixture("im.gif"), [&](frmQvGIFaniChangeBPP &w) {
        const QStringList opening = Lines(w.cboFrameData(0));
        w.ckbOptimize.setValue(1);
        w.cboBPP.setListIndex(4);
        w.cmdSet_Click();
        const QStringList afterFirst = Lines(w.cboFrameData(0));
        w.cboBPP.setListIndex(1);
        w.ckbGlobalize.setValue(w.ckbGlobalize.Enabled() ? 1 : 0);
        w.cmdSet_Click();
        EXPECT_EQ(Lines(w.cboFrameData(1)), afterFirst);
        w.cmdUndo_Click();
        EXPECT_EQ(Lines(w.cboFrameData(0)), opening);
        EXPECT_EQ(w.cboFrameData(1).ListCount(), 0);
        EXPECT_FALSE(w.Changed);
        EXPECT_FALSE(w.cmdUndo.Enabled());
        // A missing hand-over file: Undo says so and stays off.
        w.ckbOptimize.setValue(1);
        w.cmdSet_Click();
        QFile::remove(w.HandOverFile);
        w.cmdUndo_Click();
        EXPECT_EQ(Prompts().last(), QStringLiteral("Backup file missing; cannot Restore."));
        EXPECT_FALSE(w.cmdUndo.Enabled());
    });
}

// A failed write of the result says so, leaves the hand-over file as it was until the window lets
// it go, and the editor receives an empty result.
TEST_F(ChangeBPPTest, AFailedResultWriteIsReportedAndHandsBackNothing) {
    Show(Fixture("disposals.gif"), [&](frmQvGIFaniChangeBPP &w) {
        w.ckbOptimize.setValue(1);
        w.cmdSet_Click();
        ASSERT_TRUE(w.Changed);
        const QByteArray before = [&] {
            QFile f(w.HandOverFile);
            return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
        }();
        // When the failure is told, the hand-over file is still the one handed in.
        QByteArray atMessage;
        ui::MsgBoxService::setResponder([&](const ui::MsgBoxRecord &r) {
            QFile f(w.HandOverFile);
            if (f.open(QIODevice::ReadOnly))
                atMessage = f.readAll();
            return ui::MsgBoxService::DefaultResult(r.buttons);
        });
        // A copy that cannot be written: frames on a global palette that is gone.
        w.cGIF.setGlobalPaletteExists(false);
        w.cmdOperation_Click(5);
        ui::MsgBoxService::setResponder(nullptr);
        EXPECT_EQ(Prompts().last(), QStringLiteral("Failed to save reduction to temp file.") + handOver);
        EXPECT_FALSE(before.isEmpty());
        EXPECT_EQ(atMessage, before);
    });
    EXPECT_TRUE(gDialogString.isEmpty());
    EXPECT_TRUE(gFileToOpen.isEmpty());
}

// A display shrunk to fit: the click is read in background coordinates, so the palette index is the
// pixel's under the pointer.
TEST_F(ChangeBPPTest, AClickOnAShrunkDisplayFindsThePixelUnderThePointer) {
    const QString d = dir.path();
    Tool(QStringLiteral("convert"),
         {"-size", "1200x900", "xc:red", "-fill", "blue", "-draw", "rectangle 600,0 1199,899", "big.gif"},
         nullptr, d);
    Show(d + QStringLiteral("/big.gif"), [&](frmQvGIFaniChangeBPP &w) {
        ASSERT_LT(w.picDisp.clientWidthPx(), 1200);
        w.cmdOperation_Click(0);
        const int16_t blue = w.cGIF.PaletteIndex_In_DIB_XY(w.cGIF.FrameDIBXOR(1), 900, 450);
        const int16_t red = w.cGIF.PaletteIndex_In_DIB_XY(w.cGIF.FrameDIBXOR(1), 100, 450);
        ASSERT_NE(blue, red);
        w.picDisp_MouseUp(ui::vbLeftButton, 0, float(w.picDisp.clientWidthPx()) * 0.75f,
                          float(w.picDisp.clientHeightPx()) * 0.5f);
        EXPECT_EQ(w.shpSelect->Left(), (blue % 16) * w.PaletteCellWidth);
        EXPECT_EQ(w.shpSelect->Top(), (blue / 16) * w.PaletteCellHeight);
    });
}

// Through the editor's button: the hand-over file, the old grid from the editor's animation, and
// the reload of the result.
TEST_F(ChangeBPPTest, TheEditorsButtonOpensTheWindowAndReloadsItsResult) {
    const QString path = Copy("ten.gif");
    int16_t oldEntries = -1, newEntries = -1;
    ui::Forms::setModalDriver([&](ui::Form &f) {
        if (auto *w = dynamic_cast<frmQvGIFaniChangeBPP *>(&f)) {
            if (!w->IsLoaded())
                return;
            EXPECT_EQ(w->HandOverFile, gTempFolder + QStringLiteral("tmpChangeBPP.tmp"));
            EXPECT_EQ(w->cboFrame.ListIndex(), 3);
            w->ckbOptimize.setValue(1);
            w->cboBPP.setListIndex(4);
            w->cmdSet_Click();
            w->cboFrame.setListIndex(3);
            w->cmdOperation_Click(0);
            oldEntries = w->OldPaletteEntries;
            newEntries = w->NewPaletteEntries;
            w->cmdOperation_Click(5);
        } else if (auto *e = dynamic_cast<frmQvGIFani *>(&f)) {
            e->cboFrame.setListIndex(3);
            const int16_t before = e->cGIF.GlobalPaletteExists() ? e->cGIF.GlobalPaletteEntries()
                                                                 : e->cGIF.LocalPaletteEntries(4);
            e->cmdGIFaniMain_Click(8);
            EXPECT_EQ(oldEntries, before);
            EXPECT_LE(newEntries, 16);
            EXPECT_TRUE(e->mChangesCommitted);
            for (int16_t fr = 1; fr <= e->cGIF.FramesCount(); ++fr)
                EXPECT_LE(e->cGIF.LocalPaletteUsed(fr) ? e->cGIF.LocalPaletteEntries(fr)
                                                       : e->cGIF.GlobalPaletteEntries(),
                          16);
            EXPECT_FALSE(QFileInfo::exists(gTempFolder + "tmpChangeBPP.tmp"));
            e->mChangesCommitted = false;
        }
    });
    gDialogString = path;
    ASSERT_TRUE(WindowRegistry::OpenGIFEditor(path));
    EXPECT_GE(newEntries, 1);
}

} // namespace
} // namespace giftest

// The icon editor's tool box and canvas tools driven as a user does (press, drag, release on the
// canvas in canvas pixels), and the single-icon saves read back by icotool.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/PlacementFollower.h"

#include <QApplication>
#include <QFileInfo>
#include <QWindow>

#include <optional>
#include <set>
#include <vector>

using namespace icontest;

namespace {

// The fixture pb.png: red, green and blue quarters, a yellow square (16..23), the rest of the fourth
// quarter transparent.
constexpr uint32_t kRed = 0x0000FF, kGreen = 0x00FF00, kBlue = 0xFF0000, kYellow = 0x00FFFF;

class IconToolsTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        if (!Fx().ok)
            return;
        ASSERT_TRUE(Load("b24.ico"));
        z = gIconCellSize;
        ASSERT_GT(z, 1);
    }
    float At(int cell) const { return float(cell * z + z / 2); }
    void Press(int c, int r, int16_t shift = 0) { ed->picDisp_MouseDown(1, shift, At(c), At(r)); }
    void Move(int c, int r, int16_t shift = 0) { ed->picDisp_MouseMove(1, shift, At(c), At(r)); }
    void Release(int c, int r, int16_t shift = 0) { ed->picDisp_MouseUp(1, shift, At(c), At(r)); }
    void Click(int c, int r, int16_t shift = 0) {
        Press(c, r, shift);
        Release(c, r, shift);
    }
    bool Transparent(int x, int y) {
        return Px(ed->picImage, x, y) == 0 && Px(ed->picMask, x, y) == 0xFFFFFF;
    }
    bool Painted(int x, int y, uint32_t c) {
        return Px(ed->picImage, x, y) == c && Px(ed->picMask, x, y) == 0;
    }
    int z = 0;
};

} // namespace

// ---- tool selection ---------------------------------------------------------------------------------

TEST_F(IconToolsTest, ChoosingToolsShowsTheChoiceAndClearToolsClearsIt) {
    REQUIRE_FIXTURES();
    EXPECT_EQ(ed->mnuToolBox.Caption(), QStringLiteral("Tool&box"));
    EXPECT_EQ(ed->mnuToolboxSub(3).Caption(), QStringLiteral("Repl&ace Color"));
    EXPECT_EQ(ed->mnuToolboxSub(6).Shortcut(), QKeySequence(Qt::SHIFT | Qt::Key_F2));
    EXPECT_EQ(ed->imgTool(2).ToolTipText(), QStringLiteral("Fill (+Shift key if to fill transparent)"));
    // The pointers' hot spots.
    EXPECT_EQ(ed->imgTool(3).MouseIcon().hotSpot(), QPoint(13, 13));
    EXPECT_EQ(ed->imgTool(4).MouseIcon().hotSpot(), QPoint(16, 17));
    EXPECT_EQ(ed->imgTool(5).MouseIcon().hotSpot(), QPoint(15, 10));
    EXPECT_EQ(ed->imgTool(5).MouseIcon().pixmap().size(), QSize(32, 32));

    ASSERT_TRUE(ed->fraTools(0).Visible());
    ed->imgTool_Click(5);
    EXPECT_EQ(ed->CurrentTool(), 5);
    EXPECT_TRUE(ed->mnuToolboxSub(5).Checked());
    EXPECT_TRUE(ed->shpGeneral->Visible());
    EXPECT_TRUE(ed->IsToolSelected());
    ed->picDisp_MouseMove(0, 0, At(1), At(1));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbCustom);
    // Choosing it again keeps it; the menu chooses another.
    ed->imgTool_Click(5);
    EXPECT_EQ(ed->CurrentTool(), 5);
    ed->mnuToolboxSub_Click(0);
    EXPECT_EQ(ed->CurrentTool(), 0);
    EXPECT_FALSE(ed->mnuToolboxSub(5).Checked());
    EXPECT_TRUE(ed->mnuToolboxSub(0).Checked());
    // Clear Tools from the image and the menu: nothing chosen, its own item never checked.
    for (int k = 0; k < 2; ++k) {
        ed->imgTool_Click(1);
        if (k == 0)
            ed->imgTool_Click(12);
        else
            ed->mnuToolboxSub_Click(12);
        EXPECT_EQ(ed->CurrentTool(), -1);
        EXPECT_FALSE(ed->shpGeneral->Visible());
        for (int16_t i = 0; i <= 12; ++i)
            EXPECT_FALSE(ed->mnuToolboxSub(i).Checked()) << i;
    }
    // With the tool box hidden no tool counts and the canvas shows the arrow.
    ed->imgTool_Click(0);
    ed->ShowToolsFrame(false);
    EXPECT_FALSE(ed->IsToolSelected());
    ed->picDisp_MouseMove(0, 0, At(3), At(3));
    EXPECT_EQ(ed->picDisp.MousePointer(), ui::vbDefault);
    const uint32_t before = Px(ed->picImage, 3, 3);
    Click(3, 3);
    EXPECT_EQ(Px(ed->picImage, 3, 3), before);
}

TEST_F(IconToolsTest, WithoutAnIconToolsAreRefusedAndTheMenuIsDisabled) {
    REQUIRE_FIXTURES();
    ed->ResetToEmptyContainer();
    ui::MsgBoxService::ClearLog();
    ed->imgTool_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("No icon in Editing Area yet"));
    EXPECT_EQ(ed->CurrentTool(), -1);
    ed->mnuToolBox_Click();
    EXPECT_FALSE(ed->mnuToolboxSub(0).Enabled());
    EXPECT_FALSE(ed->mnuToolboxSub(12).Enabled());
}

// ---- the brush tools, the read-out and the picker ------------------------------------------------------

TEST_F(IconToolsTest, PaintEraseAndRestoreWriteBothPlanes) {
    REQUIRE_FIXTURES();
    ed->ColorToUse = 0x123456;
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    const size_t undo = ed->UndoList.size();
    ed->Containers[0].Changed = false;
    // One cell at brush size 1: that pixel only, one snapshot.
    Click(28, 28);
    EXPECT_TRUE(Painted(28, 28, 0x123456));
    EXPECT_TRUE(Transparent(27, 28));
    EXPECT_TRUE(Transparent(29, 29));
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    EXPECT_EQ(Px(ed->picDisp, 28 * z + z / 2, 28 * z + z / 2), 0x123456u);
    // Brush size 3 at the bottom-right corner is cut there; a drag paints the cells on its way.
    ed->cboBrushSize.setListIndex(2);
    Press(30, 30);
    EXPECT_TRUE(Painted(31, 31, 0x123456));
    EXPECT_TRUE(Painted(30, 30, 0x123456));
    EXPECT_TRUE(Transparent(29, 30));
    Move(24, 30);
    EXPECT_EQ(Px(ed->picDisp, 25 * z + z / 2, 31 * z + z / 2), 0x123456u);
    Release(24, 30);
    EXPECT_TRUE(Painted(26, 31, 0x123456));
    EXPECT_TRUE(Painted(27, 30, 0x123456)); // between the two reports
    EXPECT_TRUE(Transparent(27, 29));
    // A move without a press changes nothing.
    ed->picDisp_MouseMove(0, 0, At(20), At(28));
    EXPECT_TRUE(Transparent(20, 28));

    // Erase: transparent squares.
    ed->cboBrushSize.setListIndex(1);
    ed->imgTool_Click(frmQvIconEdit::kToolErase);
    Click(2, 2);
    for (int x = 2; x <= 3; ++x)
        for (int y = 2; y <= 3; ++y)
            EXPECT_TRUE(Transparent(x, y));
    EXPECT_TRUE(Painted(4, 4, kRed));
    EXPECT_EQ(Px(ed->PicIcon, 2, 2), 0xC0C0C0u);

    // Restore/Copy Pixel brings back the container's pixel, one per cell.
    ed->imgTool_Click(frmQvIconEdit::kToolRestore);
    Press(2, 2);
    Move(3, 3);
    Release(3, 3);
    EXPECT_TRUE(Painted(2, 2, kRed));
    EXPECT_TRUE(Painted(3, 3, kRed));
    EXPECT_TRUE(Transparent(3, 2));
}

// A stroke, shape or restore drag still held when the editor is closed or File > New would replace
// the icon, on an icon with no change yet: the drag is finished as its release would finish it, so
// the question about the unsaved icon comes; after No (Cancel) the icon keeps what the drag made,
// with its undo snapshot, and the button still held draws nothing more.
TEST_F(IconToolsTest, ADragStillHeldIsAChangeTheLeavingQuestionsCount) {
    REQUIRE_FIXTURES();
    struct Tool {
        const char *name;
        int16_t tool;
        std::vector<QPoint> cells; // the press, then the moves
        QPoint made;               // a cell the drag paints (restore: brings back)
    };
    const Tool tools[] = {
        {"paint", frmQvIconEdit::kToolPaint, {{17, 26}, {20, 26}, {24, 26}}, {22, 26}},
        {"restore", frmQvIconEdit::kToolRestore, {{2, 2}, {3, 2}, {5, 2}}, {4, 2}},
        {"line", frmQvIconEdit::kToolLine, {{17, 26}, {20, 26}, {29, 26}}, {25, 26}},
        {"filled rectangle", frmQvIconEdit::kToolFilledRect, {{18, 18}, {20, 20}, {22, 22}}, {20, 21}},
    };
    struct Road {
        const char *name;
        std::function<void(frmQvIconEdit &)> run;
        int16_t answer;
        QString question;
    };
    const Road roads[] = {
        {"close box",
         [](frmQvIconEdit &e) {
             int16_t cancel = 0;
             e.Form_QueryUnload(cancel, ui::vbFormControlMenu);
             EXPECT_NE(cancel, 0);
         },
         ui::vbNo, QStringLiteral("The following is not saved yet: ")},
        {"File > New", [](frmQvIconEdit &e) { e.mnuFileNewSub_Click(1); }, ui::vbCancel,
         QStringLiteral("Save current icon to file?")},
    };
    constexpr uint32_t kInk = 0x404040;
    for (const Tool &t : tools)
        for (const Road &road : roads) {
            SCOPED_TRACE(testing::Message() << t.name << ", " << road.name);
            ASSERT_TRUE(Load("b24.ico"));
            ed->ColorToUse = int32_t(kInk);
            ed->imgTool_Click(t.tool);
            if (t.tool == frmQvIconEdit::kToolRestore) {
                // What the restore brings back: the container's pixels under an erased band.
                ed->imgTool_Click(frmQvIconEdit::kToolErase);
                for (int x = 2; x <= 6; ++x)
                    Click(x, 2);
                ed->imgTool_Click(t.tool);
                ASSERT_TRUE(Transparent(t.made.x(), t.made.y()));
            }
            ed->Containers[0].Changed = false;
            const size_t undo = ed->UndoList.size();
            Press(t.cells[0].x(), t.cells[0].y());
            for (size_t i = 1; i < t.cells.size(); ++i)
                Move(t.cells[i].x(), t.cells[i].y());

            ui::MsgBoxService::ClearLog();
            ui::MsgBoxService::PushAnswer(road.answer);
            road.run(*ed);
            ASSERT_EQ(ui::MsgBoxService::Prompts().size(), 1);
            EXPECT_TRUE(ui::MsgBoxService::Prompts()[0].startsWith(road.question));
            EXPECT_TRUE(ed->IsLoaded());
            EXPECT_TRUE(ed->Containers[0].Changed);
            EXPECT_EQ(ed->UndoList.size(), undo + 1);
            if (t.tool == frmQvIconEdit::kToolRestore)
                EXPECT_TRUE(Painted(t.made.x(), t.made.y(), kRed)) << "restored";
            else
                EXPECT_TRUE(Painted(t.made.x(), t.made.y(), kInk)) << "drawn";

            // The button, still held, moves on and goes up: nothing more is drawn or recorded.
            Move(10, 12);
            Move(12, 14);
            Release(12, 14);
            EXPECT_TRUE(Painted(11, 13, kRed));
            EXPECT_EQ(ed->UndoList.size(), undo + 1);
            EXPECT_FALSE(ed->FinishStrokeInFlight());
        }
}

// A stroke or shape still held while a command that keeps the icon runs (another tool or Clear Tools
// from its key, Save, Save As, Inquiry's properties, a window that takes the release) is finished as
// its release would finish it: it is in the icon and in the file a save writes, with its undo
// snapshot (a save starts the history again at the icon it wrote); the button, still held, draws
// nothing more, and the new tool does not act on its release.
TEST_F(IconToolsTest, AStrokeStillHeldSurvivesTheCommandsThatKeepTheIcon) {
    REQUIRE_FIXTURES();
    struct Tool {
        const char *name;
        int16_t tool;
        std::vector<QPoint> cells; // the press, then the moves
        QPoint made;               // a cell the stroke paints
    };
    const Tool tools[] = {
        {"paint", frmQvIconEdit::kToolPaint, {{17, 26}, {20, 26}, {24, 26}}, {22, 26}},
        {"line", frmQvIconEdit::kToolLine, {{17, 26}, {20, 26}, {29, 26}}, {25, 26}},
        {"filled rectangle", frmQvIconEdit::kToolFilledRect, {{18, 18}, {20, 20}, {22, 22}}, {20, 21}},
    };
    QTemporaryDir dir;
    const QString opened = dir.path() + QStringLiteral("/held.ico"),
                  savedAs = dir.path() + QStringLiteral("/held-as.ico");
    struct Road {
        const char *name;
        std::function<void(frmQvIconEdit &)> run;
        QString written; // the file the command writes
        bool buttonHeld; // false: the window took the release, and a motion without it came
    };
    const Road roads[] = {
        {"another tool from its key",
         [](frmQvIconEdit &e) { e.mnuToolboxSub_Click(frmQvIconEdit::kToolFill); }, QString(), true},
        {"Clear Tools", [](frmQvIconEdit &e) { e.mnuToolboxSub_Click(frmQvIconEdit::kToolClear); }, QString(),
         true},
        {"File > Save",
         [](frmQvIconEdit &e) {
             ui::MsgBoxService::PushAnswer(ui::vbYes); // overwrite
             e.mnuFileSub_Click(6);
         },
         opened, true},
        {"File > Save As",
         [&](frmQvIconEdit &e) {
             ui::DialogService::PushPath(savedAs);
             e.mnuFileSub_Click(7);
         },
         savedAs, true},
        {"Inquiry > General Properties",
         [](frmQvIconEdit &e) {
             ui::MsgBoxService::ClearLog();
             e.mnuInquirySub_Click(0);
             EXPECT_TRUE(ui::MsgBoxService::Prompts().value(0).contains(
                 QLatin1String("Change made (since last save):    Yes")));
         },
         QString(), true},
        {"a window that took the release",
         [this](frmQvIconEdit &e) {
             ui::MsgBox(QStringLiteral("A window over the canvas"));
             e.picDisp_MouseMove(0, 0, At(5), At(28));
             EXPECT_TRUE(Painted(5, 28, kBlue)) << "the motion without the button drew nothing";
         },
         QString(), false},
    };
    constexpr uint32_t kInk = 0x404040;
    for (const Tool &t : tools)
        for (const Road &road : roads) {
            SCOPED_TRACE(testing::Message() << t.name << ", " << road.name);
            for (IconContainer &c : ed->Containers)
                c.Changed = c.Unsaved = false;
            QFile::remove(opened);
            QFile::remove(savedAs);
            ASSERT_TRUE(QFile::copy(Fx().path("b24.ico"), opened));
            ASSERT_TRUE(ed->LoadIconFile(opened, false, false, 1, false));
            ed->ColorToUse = int32_t(kInk);
            ed->imgTool_Click(t.tool);
            const size_t undo = ed->UndoList.size();
            Press(t.cells[0].x(), t.cells[0].y());
            for (size_t i = 1; i < t.cells.size(); ++i)
                Move(t.cells[i].x(), t.cells[i].y());

            road.run(*ed);
            EXPECT_TRUE(Painted(t.made.x(), t.made.y(), kInk)) << "the stroke is in the icon";
            const size_t steps = ed->UndoList.size();
            if (road.written.isEmpty()) {
                EXPECT_EQ(steps, undo + 1);
                EXPECT_TRUE(ed->Containers[0].Changed);
            } else {
                // The history starts again at the icon saved.
                clsICO ico;
                clsDIB dib;
                ASSERT_EQ(frmQvIconEdit::doLoadIcon2(ico, road.written, dib, 1, false), 0);
                EXPECT_EQ(gdi::GetPixel(dib.DIBhDC(), t.made.x(), t.made.y()) & 0xFFFFFF, kInk)
                    << "the stroke is in the file";
            }
            if (road.buttonHeld) {
                Move(10, 12);
                Move(12, 14);
                Release(12, 14);
                EXPECT_TRUE(Painted(11, 13, kRed));
                EXPECT_TRUE(Painted(12, 14, kRed));
                EXPECT_EQ(ed->UndoList.size(), steps);
            }
            EXPECT_FALSE(ed->FinishStrokeInFlight());
        }
}

// A quick hand reports the pointer some cells apart: the stroke is joined, cell by cell, with the
// brush; a slow stroke paints the cells it was reported on, as before.
TEST_F(IconToolsTest, AQuickStrokeIsJoinedCellByCell) {
    REQUIRE_FIXTURES();
    struct Case {
        int16_t tool;
        int brush; // list index: 0 is one cell
        std::vector<std::pair<int, int>> reports;
    };
    const std::vector<Case> cases = {
        {frmQvIconEdit::kToolPaint, 0, {{2, 20}, {12, 20}}},           // across
        {frmQvIconEdit::kToolPaint, 0, {{20, 2}, {23, 12}, {20, 14}}}, // steep, turning back
        {frmQvIconEdit::kToolPaint, 1, {{1, 1}, {9, 5}}},              // flat diagonal, a 2-cell brush
        {frmQvIconEdit::kToolErase, 0, {{0, 15}, {15, 0}}},            // the eraser, corner to corner
        {frmQvIconEdit::kToolPaint, 0, {{4, 28}, {5, 28}, {6, 29}}},   // slow: the cells reported
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " from " << c.reports.front().first << ","
                                        << c.reports.front().second);
        ASSERT_TRUE(Load("b24.ico"));
        ed->ColorToUse = 0x123456;
        ed->cboBrushSize.setListIndex(int16_t(c.brush));
        ed->imgTool_Click(c.tool);
        Press(c.reports[0].first, c.reports[0].second);
        for (size_t i = 1; i < c.reports.size(); ++i)
            Move(c.reports[i].first, c.reports[i].second);
        Release(c.reports.back().first, c.reports.back().second);
        const bool erase = c.tool == frmQvIconEdit::kToolErase;
        auto covered = [&](int x, int y) { return erase ? Transparent(x, y) : Painted(x, y, 0x123456); };
        // The covered cells form one 8-connected run through every report.
        std::vector<std::pair<int, int>> todo{c.reports.front()};
        std::set<std::pair<int, int>> seen{c.reports.front()};
        while (!todo.empty()) {
            const auto [x, y] = todo.back();
            todo.pop_back();
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    const std::pair<int, int> n{x + dx, y + dy};
                    if (n.first < 0 || n.second < 0 || n.first > 31 || n.second > 31 || seen.count(n) ||
                        !covered(n.first, n.second))
                        continue;
                    seen.insert(n);
                    todo.push_back(n);
                }
        }
        for (const auto &p : c.reports)
            EXPECT_TRUE(seen.count(p)) << "the stroke is broken before " << p.first << "," << p.second;
        if (c.brush == 0 && !erase) {
            // A one-cell brush paints one cell a step, no more: the slow stroke its reported cells,
            // a quick one the cells of its lines.
            int painted = 0;
            for (int x = 0; x < 32; ++x)
                for (int y = 0; y < 32; ++y)
                    painted += Painted(x, y, 0x123456) ? 1 : 0;
            int steps = 1;
            for (size_t i = 1; i < c.reports.size(); ++i)
                steps += std::max(std::abs(c.reports[i].first - c.reports[i - 1].first),
                                  std::abs(c.reports[i].second - c.reports[i - 1].second));
            EXPECT_EQ(painted, steps);
        }
        // The canvas shows the cells of the planes (the middle of a cell between two reports).
        const auto [ax, ay] = c.reports[0];
        const auto [bx, by] = c.reports[1];
        const int mx = (ax + bx) / 2, my = (ay + by) / 2;
        if (covered(mx, my) && !erase) {
            EXPECT_EQ(Px(ed->picDisp, mx * z + z / 2, my * z + z / 2), 0x123456u);
        }
    }
}

// A release away from the last reported motion (the toolkit passed over the motion that went
// there): the stroke or shape still reaches the release's cell, joined from the last motion.
TEST_F(IconToolsTest, AStrokeReachesItsReleaseWhereNoMotionWasReported) {
    REQUIRE_FIXTURES();
    const struct {
        int16_t tool;
        int fromX, fromY, midX, midY, toX, toY;
    } cases[] = {
        {frmQvIconEdit::kToolPaint, 1, 20, 7, 20, 13, 20},
        {frmQvIconEdit::kToolErase, 2, 5, 7, 5, 12, 5},
        {frmQvIconEdit::kToolLine, 17, 2, 23, 8, 29, 14},
        {frmQvIconEdit::kToolFilledRect, 2, 20, 6, 21, 12, 22},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool);
        ASSERT_TRUE(Load("b24.ico"));
        ed->ColorToUse = 0x123456;
        ed->cboBrushSize.setListIndex(0);
        ed->imgTool_Click(c.tool);
        Press(c.fromX, c.fromY);
        Move(c.midX, c.midY);
        Release(c.toX, c.toY);
        const bool erase = c.tool == frmQvIconEdit::kToolErase;
        // Every cell of the way from the press to the release (for the rectangle its top row).
        const bool rect = c.tool == frmQvIconEdit::kToolFilledRect;
        const int toY = rect ? c.fromY : c.toY;
        const int n = std::max(std::abs(c.toX - c.fromX), std::abs(toY - c.fromY));
        for (int k = 0; k <= n; ++k) {
            const int x = c.fromX + (c.toX - c.fromX) * k / n, y = c.fromY + (toY - c.fromY) * k / n;
            EXPECT_TRUE(erase ? Transparent(x, y) : Painted(x, y, 0x123456)) << x << "," << y;
        }
        EXPECT_TRUE(erase ? Transparent(c.toX, c.toY) : Painted(c.toX, c.toY, 0x123456));
        EXPECT_FALSE(ed->IsPainting || ed->IsErasing);
    }
}

// Events that reach the canvas together (a press, motions and the release within a millisecond, as
// a quick hand gives them) each do their work in their order: the stroke or shape follows every
// motion (a V and an L keep their corners, and the straight way from the press to the release stays
// as it was), and one undo step takes all of it back.
TEST_F(IconToolsTest, PointerEventsQueuedTogetherAreHandledInTheirOrder) {
    REQUIRE_FIXTURES();
    QWidget *canvas = ed->picDisp.widget();
    ASSERT_NE(canvas, nullptr);
    using Cells = std::vector<std::pair<int, int>>;
    struct Case {
        int16_t tool;
        Cells points;    // the press, the motions, the release
        Cells covered;   // cells that must be covered
        Cells untouched; // cells that must keep their colour
    };
    Cells row20;
    for (int x = 2; x <= 12; ++x)
        row20.push_back({x, 20});
    const std::vector<Case> cases = {
        {frmQvIconEdit::kToolPaint, {{2, 20}, {7, 20}, {12, 20}}, row20, {}},
        {frmQvIconEdit::kToolErase, {{2, 5}, {7, 5}, {12, 5}}, {{2, 5}, {7, 5}, {12, 5}}, {}},
        {frmQvIconEdit::kToolLine, {{2, 20}, {7, 20}, {12, 20}}, row20, {}},
        {frmQvIconEdit::kToolFilledRect,
         {{2, 20}, {7, 21}, {12, 22}},
         {{2, 20}, {12, 20}, {2, 22}, {12, 22}},
         {}},
        // A V: down to its corner and up again.
        {frmQvIconEdit::kToolPaint,
         {{2, 2}, {7, 7}, {12, 2}},
         {{2, 2}, {4, 4}, {7, 7}, {10, 4}, {12, 2}},
         {{5, 2}, {7, 2}, {9, 2}, {7, 6}, {7, 8}}},
        // An L: down, then across.
        {frmQvIconEdit::kToolPaint,
         {{2, 18}, {2, 28}, {12, 28}},
         {{2, 18}, {2, 23}, {2, 28}, {7, 28}, {12, 28}},
         {{5, 21}, {7, 23}, {9, 25}, {3, 27}, {2, 29}, {1, 28}}},
        {frmQvIconEdit::kToolErase,
         {{2, 18}, {2, 28}, {12, 28}},
         {{2, 18}, {2, 23}, {2, 28}, {7, 28}, {12, 28}},
         {{5, 21}, {7, 23}, {9, 25}, {3, 27}}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " from " << c.points.front().first << ","
                                        << c.points.front().second);
        ASSERT_TRUE(Load("b24.ico"));
        ed->ColorToUse = 0x123456;
        ed->cboBrushSize.setListIndex(0);
        ed->imgTool_Click(c.tool);
        const size_t undo = ed->UndoList.size();
        const bool erase = c.tool == frmQvIconEdit::kToolErase;
        auto covered = [&](int x, int y) { return erase ? Transparent(x, y) : Painted(x, y, 0x123456); };
        std::vector<uint32_t> before;
        for (const auto &[x, y] : c.untouched)
            before.push_back(Px(ed->picImage, x, y));
        std::vector<QPoint> points;
        for (const auto &[x, y] : c.points)
            points.push_back(QPoint(int(At(x)), int(At(y))));
        uitest::queuedDrag(canvas, points);
        for (const auto &[x, y] : c.covered)
            EXPECT_TRUE(covered(x, y)) << x << "," << y;
        for (size_t i = 0; i < c.untouched.size(); ++i) {
            const auto [x, y] = c.untouched[i];
            EXPECT_EQ(Px(ed->picImage, x, y), before[i]) << x << "," << y;
            EXPECT_FALSE(covered(x, y)) << x << "," << y;
        }
        EXPECT_FALSE(ed->IsPainting || ed->IsErasing);
        EXPECT_EQ(ed->UndoList.size(), undo + 1);
        const auto [x1, y1] = c.points.back();
        ed->UndoOneStep();
        EXPECT_FALSE(covered(x1, y1));
        ed->RedoOneStep();
        EXPECT_TRUE(covered(x1, y1));
    }
}

TEST_F(IconToolsTest, ReadOutPickerAndHotspotPick) {
    REQUIRE_FIXTURES();
    ed->lblDispXY(0).setVisible(true);
    ed->lblDispXY(1).setVisible(true);
    ed->picDisp_MouseMove(0, 0, At(28), At(28));
    EXPECT_EQ(ed->lblDispXY(0).Caption(), QStringLiteral("X=28  Y=28"));
    EXPECT_EQ(ed->lblDispXY(1).Caption(), QStringLiteral("N/A"));
    ed->picDisp_MouseMove(0, 0, At(1), At(2));
    EXPECT_EQ(ed->lblDispXY(1).Caption(), QStringLiteral("RGB: 255, 0, 0"));
    // An inverse pixel reads its colour plane.
    gdi::SetPixelV(ed->picImage.hDC(), 30, 30, 0x00FF00);
    ed->picDisp_MouseMove(0, 0, At(30), At(30));
    EXPECT_EQ(ed->lblDispXY(1).Caption(), QStringLiteral("RGB: 0, 255, 0"));
    // Empty during a stroke.
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Press(5, 5);
    Move(6, 5);
    EXPECT_TRUE(ed->lblDispXY(1).Caption().isEmpty());
    Release(6, 5);

    // The picker takes the displayed colour and marks nothing.
    ed->imgTool_Click(frmQvIconEdit::kToolPicker);
    ed->Containers[0].Changed = false;
    const size_t undo = ed->UndoList.size();
    Click(28, 28);
    EXPECT_EQ(ed->ColorToUse, 0xC0C0C0);
    Click(20, 20);
    EXPECT_EQ(ed->ColorToUse, int32_t(kYellow));
    EXPECT_EQ(ed->picColorToUse.BackColor(), int32_t(kYellow));
    EXPECT_FALSE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->UndoList.size(), undo);

    // Releasing with another tool marks the icon changed even when nothing changed.
    ed->imgTool_Click(frmQvIconEdit::kToolLine);
    ed->picDisp_MouseUp(1, 0, At(40 / 2), At(1));
    EXPECT_TRUE(ed->Containers[0].Changed);
}

// A second button pressed during a drag of the left one, in either order, with every tool. Left
// first: the drag ends at the second press as its release would end it (what it made stays, one undo
// step, which Undo takes off again), the pop-up opens when no region is left, and the left button,
// still held, makes nothing more; nor do the releases, on the canvas or taken by the pop-up. Second
// button first: the left drag runs whole to its own release, which the second button's release does
// not end. Either way a motion without a button changes nothing afterwards.
TEST_F(IconToolsTest, ASecondButtonDuringADragLeavesTheEditorInAKnownState) {
    REQUIRE_FIXTURES();
    using Cell = QPoint;
    constexpr uint32_t kInk = 0x404040;
    struct Tool {
        const char *name;
        int16_t tool;
        Cell press, moved, later; // the press, the motion before the second button and the one after
        // A cell the drag from the press to `moved` makes, and one that only its going on to `later`
        // makes; the kind of mark they get (the tools that change no pixel check their own state).
        std::optional<Cell> made, madeLater;
        enum Mark { Ink, Erased, Restored, None } mark;
        bool undoStep;
    };
    const Tool tools[] = {
        {"paint", frmQvIconEdit::kToolPaint, Cell(17, 26), Cell(23, 26), Cell(23, 30), Cell(20, 26),
         Cell(23, 29), Tool::Ink, true},
        {"erase", frmQvIconEdit::kToolErase, Cell(1, 1), Cell(8, 1), Cell(8, 8), Cell(4, 1), Cell(8, 5),
         Tool::Erased, true},
        {"restore", frmQvIconEdit::kToolRestore, Cell(2, 2), Cell(6, 2), Cell(8, 2), Cell(4, 2), Cell(7, 2),
         Tool::Restored, true},
        {"fill", frmQvIconEdit::kToolFill, Cell(5, 20), Cell(6, 20), Cell(7, 22), Cell(10, 25), std::nullopt,
         Tool::Ink, true},
        {"replace colour", frmQvIconEdit::kToolReplace, Cell(5, 20), Cell(6, 20), Cell(7, 22), Cell(10, 25),
         std::nullopt, Tool::Ink, true},
        {"line", frmQvIconEdit::kToolLine, Cell(17, 26), Cell(23, 26), Cell(23, 30), Cell(17, 26),
         Cell(23, 30), Tool::Ink, true},
        {"rectangle", frmQvIconEdit::kToolRect, Cell(17, 25), Cell(22, 28), Cell(28, 30), Cell(17, 27),
         Cell(28, 30), Tool::Ink, true},
        {"filled rectangle", frmQvIconEdit::kToolFilledRect, Cell(17, 25), Cell(20, 27), Cell(28, 30),
         Cell(19, 26), Cell(27, 29), Tool::Ink, true},
        {"oval", frmQvIconEdit::kToolOval, Cell(17, 24), Cell(23, 30), Cell(31, 31), Cell(17, 27),
         Cell(31, 27), Tool::Ink, true},
        {"filled oval", frmQvIconEdit::kToolFilledOval, Cell(17, 24), Cell(23, 30), Cell(31, 31),
         Cell(20, 27), Cell(28, 28), Tool::Ink, true},
        {"picker", frmQvIconEdit::kToolPicker, Cell(20, 5), Cell(21, 5), Cell(5, 20), std::nullopt,
         std::nullopt, Tool::None, false},
        {"region", frmQvIconEdit::kToolRegion, Cell(17, 24), Cell(22, 28), Cell(28, 30), std::nullopt,
         std::nullopt, Tool::None, false},
        {"hot spot", -1, Cell(9, 3), Cell(10, 4), Cell(20, 20), std::nullopt, std::nullopt, Tool::None,
         false},
    };
    struct Second {
        const char *name;
        int16_t button;
    };
    const Second seconds[] = {{"right", ui::vbRightButton}, {"middle", ui::vbMiddleButton}};
    int popups = 0;
    ui::Forms::setPopupDriver([&](ui::Menu &) { ++popups; });
    using Planes = std::vector<uint32_t>;
    auto planes = [this] {
        Planes p;
        for (int y = 0; y < 32; ++y)
            for (int x = 0; x < 32; ++x)
                p.push_back(Px(ed->picImage, x, y) << 1 ^ Px(ed->picMask, x, y));
        return p;
    };
    for (const Tool &t : tools)
        for (const Second &second : seconds)
            for (const bool leftFirst : {true, false})
                for (const bool releasesOnCanvas : {true, false}) {
                    if (!leftFirst && !releasesOnCanvas)
                        continue; // the left drag, pressed last, has the canvas's release
                    SCOPED_TRACE(testing::Message()
                                 << t.name << ", " << second.name << (leftFirst ? " after" : " before")
                                 << " the left press" << (releasesOnCanvas ? "" : ", releases taken"));
                    ASSERT_TRUE(Load("b24.ico"));
                    ed->ColorToUse = int32_t(kInk);
                    if (t.tool == frmQvIconEdit::kToolRestore) {
                        // What the restore brings back: the container's red under an erased band.
                        ed->imgTool_Click(frmQvIconEdit::kToolErase);
                        Press(2, 2);
                        Move(8, 2);
                        Release(8, 2);
                    }
                    if (t.tool >= 0)
                        ed->imgTool_Click(t.tool);
                    else
                        ed->mnuFileSub_Click(13); // the "Save as cursor" panel: a click picks the hot spot
                    ASSERT_EQ(t.tool < 0, ed->ShownPanel() == 2);
                    const Planes before = planes();
                    const size_t undo = ed->UndoList.size();
                    popups = 0;
                    const int16_t both = int16_t(1 | second.button);
                    const float sx = At(12), sy = At(12); // where the second button goes down and up
                    if (leftFirst) {
                        Press(t.press.x(), t.press.y());
                        Move(t.moved.x(), t.moved.y());
                        ed->picDisp_MouseDown(second.button, 0, sx, sy);
                        ed->picDisp_MouseMove(both, 0, At(t.later.x()), At(t.later.y()));
                        if (releasesOnCanvas) {
                            ed->picDisp_MouseUp(second.button, 0, At(t.later.x()), At(t.later.y()));
                            Move(t.later.x(), t.later.y() - 1);
                            Release(t.later.x(), t.later.y() - 1);
                        }
                    } else {
                        ed->picDisp_MouseDown(second.button, 0, sx, sy);
                        ed->picDisp_MouseMove(second.button, 0, At(t.press.x()), At(t.press.y()));
                        ed->picDisp_MouseDown(1, 0, At(t.press.x()), At(t.press.y()));
                        ed->picDisp_MouseMove(both, 0, At(t.moved.x()), At(t.moved.y()));
                        ed->picDisp_MouseUp(second.button, 0, At(t.moved.x()), At(t.moved.y()));
                        Move(t.later.x(), t.later.y());
                        Release(t.later.x(), t.later.y());
                    }
                    // Motions without a button (after the pop-up took the releases, the first
                    // one tells the button is up) change nothing.
                    const Planes after = planes();
                    const int32_t colour = ed->ColorToUse;
                    ed->picDisp_MouseMove(0, 0, At(28), At(18));
                    ed->picDisp_MouseMove(0, 0, At(4), At(28));
                    ed->picDisp_MouseMove(0, 0, At(29), At(29));
                    EXPECT_TRUE(planes() == after) << "a motion without a button changed the icon";
                    EXPECT_EQ(ed->ColorToUse, colour);
                    EXPECT_FALSE(ed->IsPainting || ed->IsErasing || ed->IsRestoring || ed->IsRegionPressed);
                    EXPECT_FALSE(ed->FinishStrokeInFlight());

                    auto marked = [&](const Cell &c) {
                        switch (t.mark) {
                        case Tool::Ink:
                            return Painted(c.x(), c.y(), kInk);
                        case Tool::Erased:
                            return Transparent(c.x(), c.y());
                        case Tool::Restored:
                            return Painted(c.x(), c.y(), kRed);
                        default:
                            return false;
                        }
                    };
                    if (t.made) {
                        EXPECT_TRUE(marked(*t.made)) << "the drag's start is lost";
                    }
                    if (t.madeLater) {
                        EXPECT_EQ(marked(*t.madeLater), !leftFirst)
                            << (leftFirst ? "the held button went on after the second press"
                                          : "the drag did not go on to its release");
                    }
                    const Cell end = leftFirst ? t.moved : t.later;
                    if (t.tool == frmQvIconEdit::kToolPicker) {
                        const uint32_t want = end == t.moved ? kGreen : kBlue;
                        EXPECT_EQ(uint32_t(ed->ColorToUse), want);
                    } else if (t.tool == frmQvIconEdit::kToolRegion) {
                        // The region reaches the drag's end, not the cells the held button went on to.
                        EXPECT_TRUE(ed->RegionExists);
                        const float zf = float(z);
                        EXPECT_LE(ed->RegionLeft, (t.press.x() + 1) * zf);
                        EXPECT_GE(ed->RegionRight, end.x() * zf);
                        EXPECT_GE(ed->RegionBottom, end.y() * zf);
                        if (leftFirst) {
                            EXPECT_LT(ed->RegionRight, (t.later.x() - 1) * zf);
                        }
                    } else if (t.tool < 0) {
                        EXPECT_EQ(ed->cboCursorHotSpot(0).ListIndex(), end.x());
                        EXPECT_EQ(ed->cboCursorHotSpot(1).ListIndex(), end.y());
                    }
                    // The pop-up opens for the second button's press unless a region is there.
                    EXPECT_EQ(popups, leftFirst && t.tool == frmQvIconEdit::kToolRegion ? 0 : 1);
                    // The undo holds what the icon shows: one step, and Undo brings back the icon
                    // as it was before the drag.
                    EXPECT_EQ(ed->UndoList.size(), undo + (t.undoStep ? 1 : 0));
                    if (t.undoStep) {
                        ed->mnuEditSub_Click(1);
                        EXPECT_TRUE(planes() == before) << "Undo did not bring back the icon before the drag";
                    } else if (t.tool != frmQvIconEdit::kToolRegion) {
                        EXPECT_TRUE(planes() == before);
                    }
                    ed->DeselectAllTools();
                    if (ed->ShownPanel() != 0)
                        ed->ShowPanel(0);
                }
    ui::Forms::setPopupDriver(nullptr);
}

// ---- fill and replace colour ------------------------------------------------------------------------

TEST_F(IconToolsTest, FillAndReplaceColourFollowTheKindOfTheClickedPixel) {
    REQUIRE_FIXTURES();
    // An opaque grey pixel touching the transparent area: filling the transparent area leaves it.
    gdi::SetPixelV(ed->picImage.hDC(), 24, 24, 0xC0C0C0);
    gdi::SetPixelV(ed->picMask.hDC(), 24, 24, 0);
    ed->ComposeIcon();
    ed->ColorToUse = int32_t(kBlue);
    ed->imgTool_Click(frmQvIconEdit::kToolFill);
    const size_t undo = ed->UndoList.size();
    Click(30, 30);
    EXPECT_TRUE(Painted(30, 30, kBlue));
    EXPECT_TRUE(Painted(16, 31, kBlue));
    EXPECT_TRUE(Painted(24, 24, 0xC0C0C0));
    EXPECT_TRUE(Painted(20, 20, kYellow));
    EXPECT_EQ(ed->UndoList.size(), undo + 1);
    // A fill with the area's own colour changes nothing but still records.
    ed->ColorToUse = int32_t(kRed);
    Click(0, 0);
    EXPECT_TRUE(Painted(0, 0, kRed));
    EXPECT_TRUE(Painted(0, 16, kBlue));
    EXPECT_EQ(ed->UndoList.size(), undo + 2);
    // With the modifier: the connected red area becomes transparent; on a transparent pixel nothing.
    Click(3, 3, 1);
    EXPECT_TRUE(Transparent(0, 0));
    EXPECT_TRUE(Transparent(15, 15));
    EXPECT_TRUE(Painted(16, 0, kGreen));
    Click(3, 3, 1);
    EXPECT_TRUE(Transparent(3, 3));

    // Replace Color: every green pixel, connected or not, becomes transparent with the modifier.
    gdi::SetPixelV(ed->picImage.hDC(), 2, 30, kGreen);
    ed->ComposeIcon();
    ed->imgTool_Click(frmQvIconEdit::kToolReplace);
    Click(20, 2, 2);
    EXPECT_TRUE(Transparent(20, 2));
    EXPECT_TRUE(Transparent(2, 30));
    EXPECT_TRUE(Painted(1, 30, kBlue));
    // On a transparent pixel: every transparent pixel painted, the opaque grey one left alone.
    ed->ColorToUse = 0x808080;
    Click(20, 2);
    EXPECT_TRUE(Painted(0, 0, 0x808080));
    EXPECT_TRUE(Painted(2, 30, 0x808080));
    EXPECT_TRUE(Painted(24, 24, 0xC0C0C0));
}

// ---- shapes ------------------------------------------------------------------------------------------

TEST_F(IconToolsTest, ShapesDrawOpaquePixelsWithTheirConstraints) {
    REQUIRE_FIXTURES();
    ed->ColorToUse = 0x404040;
    ed->imgTool_Click(frmQvIconEdit::kToolLine);
    // A line at brush size 1 holds both ends; one whose ends coincide is one pixel.
    Press(17, 26);
    Move(29, 26);
    Release(29, 26);
    for (int x = 17; x <= 29; ++x)
        EXPECT_TRUE(Painted(x, 26, 0x404040)) << x;
    EXPECT_TRUE(Transparent(30, 26));
    Click(30, 30);
    EXPECT_TRUE(Painted(30, 30, 0x404040));
    EXPECT_TRUE(Transparent(31, 30));

    // The square constraint: from (2, 2) right by 5 and down by 3 gives the far corner (7, 7).
    ed->imgTool_Click(frmQvIconEdit::kToolRect);
    Press(2, 2);
    Move(7, 5, 1);
    EXPECT_EQ(ed->IconRectX2, 7);
    EXPECT_EQ(ed->IconRectY2, 7);
    Release(7, 5, 1);
    EXPECT_TRUE(Painted(7, 7, 0x404040));
    EXPECT_TRUE(Painted(2, 7, 0x404040));
    EXPECT_TRUE(Painted(4, 4, kRed)); // the inside keeps its colour
    // Near the right edge the side shrinks to what fits.
    Press(28, 20);
    Move(31, 31, 1);
    EXPECT_EQ(ed->IconRectX2, 31);
    EXPECT_EQ(ed->IconRectY2, 23);
    Release(31, 31, 1);

    // A filled rectangle covers its inside.
    ed->imgTool_Click(frmQvIconEdit::kToolFilledRect);
    Press(17, 1);
    Move(20, 4);
    Release(20, 4);
    for (int x = 17; x <= 20; ++x)
        for (int y = 1; y <= 4; ++y)
            EXPECT_TRUE(Painted(x, y, 0x404040));

    // An oval whose cells lie in one column draws nothing; a filled oval fills its middle.
    ed->imgTool_Click(frmQvIconEdit::kToolOval);
    Press(10, 18);
    Move(10, 28);
    Release(10, 28);
    EXPECT_TRUE(Painted(10, 23, kBlue));
    ed->imgTool_Click(frmQvIconEdit::kToolFilledOval);
    ed->ColorToUse = 0x00FF80;
    Press(2, 18);
    Move(12, 28);
    Release(12, 28);
    EXPECT_TRUE(Painted(7, 23, 0x00FF80));
    EXPECT_TRUE(Painted(2, 23, 0x00FF80));
    EXPECT_TRUE(Painted(2, 18, kBlue)); // the box's corner lies outside the ellipse
}

// ---- saving ------------------------------------------------------------------------------------------

namespace {

QString IcotoolList(const QString &file) {
    QProcess p;
    p.start(QStringLiteral("icotool"), {QStringLiteral("-l"), file});
    p.waitForFinished(30000);
    return QString::fromLatin1(p.readAllStandardOutput()).trimmed();
}

QImage IcotoolPixels(const QString &file, const QString &dir) {
    const QString out = dir + QStringLiteral("/x.png");
    QFile::remove(out);
    if (!Run(QStringLiteral("icotool"), {QStringLiteral("-x"), QStringLiteral("-o"), out, file}, dir))
        return {};
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// An oval lies within the cells dragged over, whatever way it is dragged and whether it spans an
// odd or an even number of cells: it reaches each side of their box, is symmetric in it, and leaves
// every pixel outside it as it was; a filled one is solid, an outline one a ring of the brush's
// width. The canvas shows the planes, and the saved icon holds them.
TEST_F(IconToolsTest, AnOvalLiesWithinTheCellsDraggedOver) {
    REQUIRE_FIXTURES();
    struct Case {
        int16_t tool;
        int brush; // list index: the pen is one wider
        int x1, y1, x2, y2;
    };
    const int16_t filled = frmQvIconEdit::kToolFilledOval, outline = frmQvIconEdit::kToolOval;
    const std::vector<Case> cases = {
        {filled, 0, 4, 4, 43, 43},    // 40 cells: an even size
        {filled, 5, 4, 4, 42, 42},    // 39 cells, odd; the brush does not count for a filled oval
        {filled, 0, 30, 40, 9, 31},   // dragged up and left, wider than high
        {outline, 0, 4, 4, 43, 43},   // even
        {outline, 0, 5, 6, 40, 29},   // odd by even
        {outline, 2, 43, 42, 2, 3},   // a three-pixel ring, dragged back
        {outline, 5, 10, 10, 21, 17}, // a ring wider than half the height: solid
        {outline, 0, 3, 10, 20, 10},  // one row: a flat oval
    };
    QTemporaryDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "tool " << c.tool << " brush " << c.brush << " from " << c.x1
                                        << "," << c.y1 << " to " << c.x2 << "," << c.y2);
        ASSERT_TRUE(Load("s48.ico"));
        z = gIconCellSize; // the cells of a larger icon are smaller
        ed->ColorToUse = 0x123456;
        ed->cboBrushSize.setListIndex(int16_t(c.brush));
        ed->imgTool_Click(c.tool);
        std::vector<uint32_t> image(48 * 48), mask(48 * 48);
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x)
                image[size_t(y * 48 + x)] = Px(ed->picImage, x, y),
                                      mask[size_t(y * 48 + x)] = Px(ed->picMask, x, y);
        Press(c.x1, c.y1);
        Move((c.x1 + c.x2) / 2, (c.y1 + c.y2) / 2);
        Move(c.x2, c.y2);
        Release(c.x2, c.y2);
        const int l = std::min(c.x1, c.x2), r = std::max(c.x1, c.x2), t = std::min(c.y1, c.y2),
                  b = std::max(c.y1, c.y2);
        int minX = 48, maxX = -1, minY = 48, maxY = -1;
        bool symmetric = true;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 48; ++x) {
                const bool inBox = x >= l && x <= r && y >= t && y <= b;
                if (!inBox) {
                    EXPECT_TRUE(Px(ed->picImage, x, y) == image[size_t(y * 48 + x)] &&
                                Px(ed->picMask, x, y) == mask[size_t(y * 48 + x)])
                        << "outside the cells at " << x << "," << y;
                    continue;
                }
                if (!Painted(x, y, 0x123456))
                    continue;
                minX = std::min(minX, x), maxX = std::max(maxX, x);
                minY = std::min(minY, y), maxY = std::max(maxY, y);
                symmetric = symmetric && Painted(l + r - x, y, 0x123456) && Painted(x, t + b - y, 0x123456);
            }
        EXPECT_EQ(minX, l);
        EXPECT_EQ(maxX, r);
        EXPECT_EQ(minY, t);
        EXPECT_EQ(maxY, b);
        EXPECT_TRUE(symmetric);
        const int my = (t + b) / 2;
        const int pen = c.tool == filled ? 0 : c.brush + 1;
        for (int x = l; x <= (l + r) / 2; ++x)
            EXPECT_EQ(Painted(x, my, 0x123456), pen == 0 || x < l + pen || 2 * pen >= b - t + 1)
                << "across the middle at " << x;
        // The canvas shows the planes.
        for (const int y : {t - 1, t, my, b, b + 1})
            for (const int x : {l - 1, l, (l + r) / 2, r, r + 1})
                if (x >= 0 && y >= 0 && x < 48 && y < 48 &&
                    Painted(x, y, 0x123456) != (Px(ed->picDisp, x * z + z / 2, y * z + z / 2) == 0x123456u))
                    ADD_FAILURE() << "the canvas differs from the planes at " << x << "," << y;
    }
    // The saved icon of the first case: the filled oval from (4, 4) to (43, 43) and nothing under it.
    ASSERT_TRUE(Load("s48.ico"));
    z = gIconCellSize;
    ed->ColorToUse = 0x123456;
    ed->cboBrushSize.setListIndex(0);
    ed->imgTool_Click(filled);
    Press(4, 4);
    Move(43, 43);
    Release(43, 43);
    const QString target = dir.path() + QStringLiteral("/oval.ico");
    ui::DialogService::PushPath(target);
    ed->mnuFileSub_Click(7);
    const QImage back = IcotoolPixels(target, dir.path());
    ASSERT_EQ(back.size(), QSize(48, 48));
    const QRgb oval = qRgba(0x56, 0x34, 0x12, 255);
    EXPECT_EQ(back.pixel(4, 23), oval);
    EXPECT_EQ(back.pixel(43, 24), oval);
    EXPECT_EQ(back.pixel(23, 43), oval);
    for (int k = 0; k < 48; ++k) {
        EXPECT_NE(back.pixel(44, k), oval) << k;
        EXPECT_NE(back.pixel(k, 44), oval) << k;
        EXPECT_NE(back.pixel(k, 45), oval) << k;
    }
}

TEST_F(IconToolsTest, SaveAsWritesWhatIcotoolReadsAndASecondSaveOverwritesInPlace) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    ed->ColorToUse = 0x123456;
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(28, 28);
    const QString target = dir.path() + QStringLiteral("/painted.ico");
    ui::DialogService::PushPath(target);
    ed->mnuFileSub_Click(7);
    const ui::FileDialogRequest req = ui::DialogService::LastFileRequest();
    EXPECT_EQ(req.defaultExt, QStringLiteral("ico"));
    EXPECT_FALSE(req.overwritePrompt);
    ASSERT_TRUE(QFileInfo::exists(target));
    // Five colours: 8 bits with a palette.
    EXPECT_TRUE(icotest::ListsOptions(
        IcotoolList(target), "--icon --index=1 --width=32 --height=32 --bit-depth=8 --palette-size=256"))
        << IcotoolList(target).toStdString();
    QImage img = IcotoolPixels(target, dir.path());
    ASSERT_FALSE(img.isNull());
    EXPECT_EQ(img.pixel(28, 28), qRgba(0x56, 0x34, 0x12, 255));
    EXPECT_EQ(qAlpha(img.pixel(29, 29)), 0);
    EXPECT_EQ(img.pixel(2, 2), qRgba(255, 0, 0, 255));
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.FileSpec, target);
    EXPECT_EQ(r.Source, QStringLiteral("ICO file"));
    EXPECT_EQ(r.BPP, 8);
    EXPECT_FALSE(r.Changed);

    // File > Save asks and writes the same file.
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(29, 29);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuFileSub_Click(6);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(), QStringLiteral("Overwrite existing file?"));
    img = IcotoolPixels(target, dir.path());
    EXPECT_EQ(img.pixel(29, 29), qRgba(0x56, 0x34, 0x12, 255));
}

// Ctrl+T and Ctrl+S save an icon opened after the File menu was last seen (the editor empty, its
// save items grey), without opening the menu again: the menu's enabling code runs before the key
// finds its item.
TEST_F(IconToolsTest, SaveShortcutsWorkWithoutOpeningTheFileMenuAgain) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    ed->Unload();
    ed = std::make_unique<frmQvIconEdit>();
    uitest::showActive(*ed);
    ASSERT_EQ(QApplication::activeWindow(), ed->window());
    ed->mnuFile_Click(); // the File menu opened on the empty editor (File > Open)
    ASSERT_FALSE(ed->mnuFileSub(7).Enabled());
    ASSERT_TRUE(Load("b24.ico"));
    ed->ColorToUse = 0x123456;
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(28, 28);
    ASSERT_FALSE(ed->mnuFileSub(7).Enabled()) << "the menu has not been opened since";
    const QString target = dir.path() + QStringLiteral("/keyed.ico");
    ui::DialogService::PushPath(target);
    EXPECT_TRUE(uitest::pressKey(Qt::Key_T, Qt::ControlModifier));
    ASSERT_TRUE(QFileInfo::exists(target));
    EXPECT_EQ(IcotoolPixels(target, dir.path()).pixel(28, 28), qRgba(0x56, 0x34, 0x12, 255));
    ui::MsgBoxService::ClearLog();
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(29, 29);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    EXPECT_TRUE(uitest::pressKey(Qt::Key_S, Qt::ControlModifier));
    EXPECT_EQ(ui::MsgBoxService::Prompts().value(0), QStringLiteral("Overwrite existing file?"));
    EXPECT_EQ(IcotoolPixels(target, dir.path()).pixel(29, 29), qRgba(0x56, 0x34, 0x12, 255));
}

// Each colour class at its depth, and alpha kept at 32 bits; an icon whose alpha effects were
// replaced is saved at its colour class without alpha.
TEST_F(IconToolsTest, SaveAsWritesTheDepthOfTheColourClassAndTheAlpha) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    struct Case {
        const char *fixture;
        bool replaced;
        const char *list;
    } cases[] = {{"b1.ico", false, "--bit-depth=1 --palette-size=2"},
                 {"b4.ico", false, "--bit-depth=4 --palette-size=16"},
                 {"b32.ico", false, "--bit-depth=32"},
                 {"b32.ico", true, "--bit-depth=4 --palette-size=16"}};
    int n = 0;
    for (const Case &c : cases) {
        ASSERT_TRUE(Load(c.fixture));
        ed->Containers[0].AlphaReplaced = c.replaced;
        const QString out = dir.path() + QStringLiteral("/s%1.ico").arg(n++);
        ui::DialogService::PushPath(out);
        ed->mnuFileSub_Click(7);
        EXPECT_TRUE(icotest::ListsOptions(IcotoolList(out), QString::fromLatin1(c.list)))
            << IcotoolList(out).toStdString();
        EXPECT_EQ(ed->Containers[0].HasAlpha, !c.replaced && QByteArray(c.fixture) == "b32.ico");
        const QImage img = IcotoolPixels(out, dir.path());
        ASSERT_FALSE(img.isNull());
        EXPECT_EQ(qAlpha(img.pixel(30, 30)), 0) << c.fixture;
        if (QByteArray(c.fixture) == "b32.ico") {
            EXPECT_EQ(qAlpha(img.pixel(20, 20)), c.replaced ? 255 : 204);
        }
    }
}

TEST_F(IconToolsTest, AFailedSaveKeepsTheOldFileTheChangeAndTheQuestionsAnswer) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(28, 28);
    // A folder in place of the file: the write fails and is reported.
    const QString blocked = dir.path() + QStringLiteral("/blocked.ico");
    ASSERT_TRUE(QDir().mkpath(blocked + QStringLiteral("/inside")));
    ui::DialogService::PushPath(blocked);
    ui::MsgBoxService::PushAnswers({ui::vbYes, ui::vbYes}); // save first? overwrite?
    EXPECT_EQ(ed->AskSaveCurrentIcon(QString()), 1);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().last().startsWith(QStringLiteral("File is read-only")) ||
                ui::MsgBoxService::Prompts().last() == QStringLiteral("Failed to save this icon"));
    EXPECT_TRUE(ed->Containers[0].Changed);
    EXPECT_EQ(ed->Containers[0].FileSpec, Fx().path("b24.ico"));

    // What stood at the target is still there.
    EXPECT_TRUE(QFileInfo::exists(blocked + QStringLiteral("/inside")));
}

// A new icon saved into a folder that cannot be written: the message as it stands, then the file and
// the real reason (a file that is not there is no read-only file, and a folder that may not be
// written is named as such); the cursor and bitmap saves likewise.
TEST_F(IconToolsTest, ASaveIntoAFolderThatCannotBeWrittenNamesTheRealReason) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    ed->mnuFileNewSub_Click(3);
    const QString missing = dir.path() + QStringLiteral("/no/such/");
    const QString readOnly =
        QStringLiteral("File is read-only\r\n\r\nYou may save it under a different file name or reset the "
                       "file attributes.");
    const QString locked = dir.path() + QStringLiteral("/locked.ico");
    ASSERT_TRUE(QFile::copy(Fx().path("b24.ico"), locked));
    QFile::setPermissions(locked, QFileDevice::ReadOwner);
    struct Case {
        int16_t mode;
        QString path, message, why;
    };
    const Case cases[] = {
        {1, locked, readOnly, "the file is read-only"},
        {1, missing + "new.ico", "Failed to save this icon", "No such file or directory"},
        {1, "/sys/new.ico", "Failed to save this icon\r\nThe folder cannot be written.", "Permission denied"},
        {2, missing + "new.cur", "Failed to save curosr", "No such file or directory"},
        {3, missing + "new.bmp", "Failed to save this file.", "No such file or directory"},
    };
    for (const Case &c : cases) {
        ui::DialogService::PushPath(c.path);
        ui::MsgBoxService::ClearLog();
        if (c.path == locked)
            ui::MsgBoxService::PushAnswer(ui::vbYes); // overwrite the existing file
        ed->SaveCurrentIconAs(c.mode);
        EXPECT_EQ(ui::MsgBoxService::Prompts().value(c.path == locked ? 1 : 0),
                  c.message + "\r\n" + c.path + ": " + c.why);
        EXPECT_FALSE(ed->LastSaveWritten);
        EXPECT_EQ(QFileInfo::exists(c.path), c.path == locked);
    }
}

TEST_F(IconToolsTest, SavingACursorKeepsItACursorWithItsHotspot) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    const QString cur = dir.path() + QStringLiteral("/c.cur");
    ASSERT_TRUE(QFile::copy(Fx().path("cur.cur"), cur));
    QFile::setPermissions(cur, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    ASSERT_TRUE(ed->LoadIconFile(cur, false, false, 2, false));
    ed->ColorToUse = 0x123456;
    ed->imgTool_Click(frmQvIconEdit::kToolPaint);
    Click(1, 1);
    ui::MsgBoxService::PushAnswer(ui::vbYes);
    ed->mnuFileSub_Click(6);
    EXPECT_TRUE(icotest::ListsOptions(
        IcotoolList(cur), "--cursor --index=1 --width=32 --height=32 --hotspot-x=5 --hotspot-y=7"))
        << IcotoolList(cur).toStdString();
    const QImage img = IcotoolPixels(cur, dir.path());
    EXPECT_EQ(img.pixel(1, 1), qRgba(0x56, 0x34, 0x12, 255));
    EXPECT_EQ(img.pixel(2, 2), qRgba(255, 0, 0, 255));
    EXPECT_TRUE(ed->Containers[0].IsCursor);
    EXPECT_FALSE(ed->Containers[0].Changed);
}

// ---- File > New --------------------------------------------------------------------------------------

namespace {

// The size window as it answers: a width and height joined by "/", or nothing when cancelled.
class StandInSizeOfNew : public ui::Form {
public:
    StandInSizeOfNew() : Form(QStringLiteral("frmQvIconSizeOfNew")) {}
    void Form_Activate() override {
        modeSeen = gIconDialogMode;
        gDialogString = answer;
        Unload();
    }
    static inline QString answer;
    static inline int16_t modeSeen = -1;
};

} // namespace

TEST_F(IconToolsTest, NewMakesATransparentUntitledIconAfterTheSaveQuestion) {
    REQUIRE_FIXTURES();
    WindowRegistry::setFormFactory(QStringLiteral("frmQvIconSizeOfNew"),
                                   [] { return std::make_unique<StandInSizeOfNew>(); });
    // Over a changed icon the save question comes first; Cancel keeps the icon.
    ed->Containers[0].Changed = true;
    ui::MsgBoxService::PushAnswer(ui::vbCancel);
    ed->mnuFileNewSub_Click(1);
    EXPECT_EQ(ed->Containers[0].IconWidth, 32);
    EXPECT_EQ(ed->Containers[0].FileSpec, Fx().path("b24.ico"));
    ui::MsgBoxService::PushAnswer(ui::vbNo);
    ed->mnuFileNewSub_Click(1);
    const IconContainer &r = ed->Containers[0];
    EXPECT_EQ(r.IconWidth, 16);
    EXPECT_EQ(r.FileSpec, QStringLiteral("Untitled"));
    EXPECT_EQ(r.Source, QStringLiteral("New icon"));
    EXPECT_EQ(r.BPP, 24);
    EXPECT_TRUE(r.InEditingArea);
    EXPECT_FALSE(r.Changed);
    for (int x = 0; x < 16; x += 5)
        EXPECT_TRUE(Transparent(x, 15 - x));
    // Custom size: cancelled changes nothing; 20 by 40 gives that icon.
    StandInSizeOfNew::answer.clear();
    ed->mnuFileNewSub_Click(0);
    EXPECT_EQ(StandInSizeOfNew::modeSeen, 0);
    EXPECT_EQ(ed->Containers[0].IconWidth, 16);
    StandInSizeOfNew::answer = QStringLiteral("20/40");
    ed->mnuFileNewSub_Click(0);
    EXPECT_EQ(ed->Containers[0].IconWidth, 20);
    EXPECT_EQ(ed->Containers[0].IconHeight, 40);
    EXPECT_EQ(ed->PicIcon.ScaleHeight(), 40);
    EXPECT_TRUE(Transparent(19, 39));
    // File > Save of the new icon asks for a name, "Untitled" with no start folder.
    ui::DialogService::PushCancel();
    ed->mnuFileSub_Click(6);
    EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("Untitled"));
    EXPECT_TRUE(ed->SaveCancelled);
}

// ---- bitmaps -----------------------------------------------------------------------------------------

namespace {

int BmpBits(const QString &file) {
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray b = f.read(30);
    return b.size() < 30 || !b.startsWith("BM") ? -1 : int(uint8_t(b[28])) | int(uint8_t(b[29])) << 8;
}

// ImageMagick's reading of a BMP, as RGBA.
QImage MagickPixels(const QString &file, const QString &dir) {
    const QString out = dir + QStringLiteral("/m.png");
    QFile::remove(out);
    if (!Run(QStringLiteral("convert"), {file, QStringLiteral("PNG32:") + out}, dir))
        return {};
    return QImage(out).convertToFormat(QImage::Format_ARGB32);
}

} // namespace

// A bitmap is a copy of the icon in another form (on white, its mask, 32 bits without the mask's
// plane): the changed icon stays changed, so leaving it still asks.
TEST_F(IconToolsTest, BitmapSavesWriteTheDepthOfTheirColoursAndAlpha) {
    REQUIRE_FIXTURES();
    QTemporaryDir dir;
    struct Case {
        const char *fixture;
        int16_t item;
        int bits;
    } cases[] = {{"b4.ico", 15, 4}, {"b1.ico", 17, 1}, {"b32.ico", 16, 32}};
    for (const Case &c : cases) {
        ASSERT_TRUE(Load(c.fixture));
        ed->Containers[0].Changed = true;
        const QString out = dir.path() + QStringLiteral("/%1.bmp").arg(c.item);
        ui::DialogService::PushPath(out);
        ed->mnuFileSub_Click(c.item);
        EXPECT_EQ(BmpBits(out), c.bits) << c.fixture;
        EXPECT_TRUE(ed->Containers[0].Changed) << c.fixture;
        EXPECT_TRUE(ed->CurrentIconIsModified()) << c.fixture;
        const QImage img = MagickPixels(out, dir.path());
        ASSERT_FALSE(img.isNull()) << c.fixture;
        if (c.item == 15) {
            EXPECT_EQ(img.pixel(2, 2), qRgba(255, 0, 0, 255));
            EXPECT_EQ(img.pixel(30, 30), qRgba(255, 255, 255, 255)); // transparent: white
        } else if (c.item == 17) {
            EXPECT_EQ(img.pixel(30, 30), qRgba(255, 255, 255, 255)); // the mask: white transparent
            EXPECT_EQ(img.pixel(2, 2), qRgba(0, 0, 0, 255));
        } else {
            // A 40-byte header's fourth byte: ImageMagick reads the colours, the alpha bytes are read
            // here (bottom-up rows of 32 x 4 bytes).
            EXPECT_EQ(qRed(img.pixel(2, 2)), 255);
            EXPECT_EQ(qRgb(qRed(img.pixel(30, 30)), qGreen(img.pixel(30, 30)), qBlue(img.pixel(30, 30))),
                      qRgb(255, 255, 255));
            QFile f(out);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray b = f.readAll();
            auto alphaAt = [&](int x, int y) { return uint8_t(b[54 + (31 - y) * 128 + x * 4 + 3]); };
            ASSERT_GE(b.size(), 54 + 32 * 128);
            EXPECT_EQ(alphaAt(30, 30), 0);
            EXPECT_EQ(alphaAt(20, 20), 204);
            EXPECT_EQ(alphaAt(2, 2), 255);
            EXPECT_EQ(Px(ed->picImage, 30, 30), 0u); // the editor keeps black there
        }
    }
    EXPECT_EQ(ed->Containers[0].FileSpec, Fx().path("b32.ico"));
    // A failed 32-bit write says so and keeps the change mark.
    ed->Containers[0].Changed = true;
    const QString blocked = dir.path() + QStringLiteral("/dir.bmp");
    ASSERT_TRUE(QDir().mkpath(blocked));
    ui::DialogService::PushPath(blocked);
    ed->mnuFileSub_Click(16);
    EXPECT_EQ(ui::MsgBoxService::Prompts().last(),
              QStringLiteral("Failed to save this file.\r\n") + blocked + QStringLiteral(": Is a directory"));
    EXPECT_TRUE(ed->Containers[0].Changed);
}

// ---- settings -----------------------------------------------------------------------------------------

TEST_F(IconEditTest, OptionsAreReadWithTheirRulesAndWrittenOnlyWhenChanged) {
    const QString ini = gDataFolder + QStringLiteral("Quillora.ini");
    QFile::remove(ini);
    // No settings file: the defaults stay and the recent entries are hidden.
    ed->LoadEditorOptions();
    EXPECT_TRUE(ed->mnuOptionsStartScreenSub(0).Checked());
    EXPECT_TRUE(ed->mnuOptionsSubGrid(0).Checked());
    EXPECT_TRUE(ed->mnuOptionsSub(8).Checked());
    EXPECT_TRUE(ed->mnuOptionsSub(9).Checked());
    EXPECT_FALSE(ed->mnuOptionsSub(4).Checked());
    EXPECT_FALSE(ed->mnuFileHistoryIconEditor(1).Visible());

    struct Case {
        const char *grid;
        int16_t item;
    } cases[] = {{"9", 0}, {"-1", 0}, {"", 0}, {"6", 6}, {"2.4", 2}, {"6.2", 0}, {"3abc", 3}};
    for (const Case &c : cases) {
        WriteIniString(QStringLiteral("IconEditor Options"), QStringLiteral("GridLines"),
                       QString::fromLatin1(c.grid), ini);
        WriteIniString(QStringLiteral("IconEditor Options"), QStringLiteral("RemindIfBMP"),
                       QStringLiteral("yes"), ini);
        WriteIniString(QStringLiteral("IconEditor Options"), QStringLiteral("DisplayPixelRGB"),
                       QStringLiteral("yes"), ini);
        ed->LoadEditorOptions();
        for (int16_t i = 0; i <= 6; ++i)
            EXPECT_EQ(ed->mnuOptionsSubGrid(i).Checked(), i == c.item) << c.grid << " item " << i;
        EXPECT_TRUE(ed->mnuOptionsSub(8).Checked());
        EXPECT_FALSE(ed->mnuOptionsSub(4).Checked());
    }

    // Writing: a key whose text is unchanged is not written again.
    QFile::remove(ini);
    ed->SaveEditorOptions();
    EXPECT_EQ(ReadIniString(QStringLiteral("IconEditor Options"), QStringLiteral("GridLines"),
                            QStringLiteral("?"), ini),
              QStringLiteral("3")); // the last case's choice
    EXPECT_EQ(
        ReadIniString(QStringLiteral("IconEditor Options"), QStringLiteral("FlagMsgIfAlpha"), QString(), ini),
        QStringLiteral("-1"));
    EXPECT_EQ(ReadIniString(QStringLiteral("Options"), QStringLiteral("OptedStartScreen"), QString(), ini),
              QStringLiteral("0"));
    WriteIniString(QStringLiteral("IconEditor Options"), QStringLiteral("GridLines"), QStringLiteral("00"),
                   ini);
    ed->mnuOptionsSub(4).setChecked(true);
    ed->SaveEditorOptions();
    EXPECT_EQ(
        ReadIniString(QStringLiteral("IconEditor Options"), QStringLiteral("GridLines"), QString(), ini),
        QStringLiteral("3")); // "00" differs from "3": written
    EXPECT_EQ(ReadIniString(QStringLiteral("IconEditor Options"), QStringLiteral("DisplayPixelRGB"),
                            QString(), ini),
              QStringLiteral("-1"));
}

// Without a last folder of its own (none saved, a floppy drive, the data folder) the editor's last
// folder is the user's pictures folder, never the hidden data folder.
TEST_F(IconEditTest, WithoutASavedFolderTheLastFolderIsThePicturesFolder) {
    const QString ini = gDataFolder + QStringLiteral("Quillora.ini");
    QTemporaryDir pictures;
    UsePicturesFolder(pictures.path());
    for (const QString &saved :
         {QString(), gDataFolder, QStringLiteral("A:/icons"), QString(pictures.path())}) {
        SCOPED_TRACE(saved.toStdString());
        ed->Unload();
        WriteIniString(QStringLiteral("IconEditor Last Folder"), QStringLiteral("LastFolder"), saved, ini);
        ed = std::make_unique<frmQvIconEdit>();
        ed->Show();
        EXPECT_EQ(ed->LastFolder, QDir::cleanPath(pictures.path()));
    }
}

TEST_F(IconEditTest, TheLastFolderAndThePlacementSurviveAnUnload) {
    const QString ini = gDataFolder + QStringLiteral("Quillora.ini");
    QTemporaryDir dir;
    ed->LastFolder = dir.path();
    ed->mnuOptionsSubGrid(0).setChecked(false);
    ed->mnuOptionsSubGrid(5).setChecked(true);
    ed->Move(300, 450, ed->DefaultWidth + 600, ed->DefaultHeight + 300);
    const double w = ed->Width();
    ed->Unload();
    EXPECT_EQ(
        ReadIniString(QStringLiteral("IconEditor Last Folder"), QStringLiteral("LastFolder"), QString(), ini),
        dir.path());
    EXPECT_EQ(
        ReadIniString(QStringLiteral("IconEditor Options"), QStringLiteral("GridLines"), QString(), ini),
        QStringLiteral("5"));
    EXPECT_EQ(
        ReadIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("Width"), QString(), ini),
        QString::number(w));
    EXPECT_EQ(
        ReadIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("WinState"), QString(), ini),
        QStringLiteral("0"));
    // A new window reads them back; a folder that is gone reads as none.
    ed = std::make_unique<frmQvIconEdit>();
    ed->Show();
    EXPECT_EQ(ed->LastFolder, dir.path());
    EXPECT_TRUE(ed->mnuOptionsSubGrid(5).Checked());
    EXPECT_EQ(ed->GridStyle, frmQvIconEdit::kGridHatchTurquoise);
    // Held to the screen, then never below the default.
    EXPECT_EQ(ed->LastSessionWidth,
              int32_t(std::max(std::min(w, ui::Screen::Width()), double(ed->DefaultWidth))));
    WriteIniString(QStringLiteral("IconEditor Last Folder"), QStringLiteral("LastFolder"),
                   dir.path() + QStringLiteral("/gone"), ini);
    EXPECT_TRUE(ed->ReadLastFolder().isEmpty());
    // A width below the default becomes the default; a far-off left and a negative top become 0.
    WriteIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("Width"), QStringLiteral("5000"),
                   ini);
    WriteIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("Left"),
                   QString::number(ui::Screen::Width()), ini);
    WriteIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("Top"), QStringLiteral("-60"),
                   ini);
    ed->PlaceWindowFromSettings();
    EXPECT_EQ(ed->LastSessionWidth, ed->DefaultWidth);
    EXPECT_EQ(ed->Left(), 0);
    EXPECT_EQ(ed->Top(), 0);
}

// Without a place of its own in the settings the editor opens inside the work area of the window
// that opens it, below its menu, and follows that window's late maximise; a saved place stands.
TEST_F(IconEditTest, WithoutASavedPlaceTheEditorOpensInsideTheMainWorkArea) {
    const QString ini = gDataFolder + QStringLiteral("Quillora.ini");
    ed->Unload();
    ed.reset();
    QFile::remove(ini);
    uitest::MainWindowStandIn main(300, 300, 9000, 7000);
    ed = std::make_unique<frmQvIconEdit>();
    ed->Show();
    QApplication::processEvents();
    // As far as its size lets it: an editor larger than the area keeps to its left and top edges.
    const auto inside = [&] {
        const QRect area = main.WorkAreaOnScreen(), frame = ed->window()->frameGeometry();
        return !area.isEmpty() && frame.left() >= area.left() && frame.top() >= area.top() &&
               (frame.right() <= area.right() || frame.left() == area.left()) &&
               (frame.bottom() <= area.bottom() || frame.top() == area.top());
    };
    EXPECT_GT(main.WorkAreaOnScreen().top(), main.window()->frameGeometry().top()) << "below the menu";
    EXPECT_TRUE(inside());
    // The main window's maximise answered late: the editor is placed again, now wholly inside.
    main.window()->windowHandle()->setGeometry(QRect(10, 20, 1200, 900));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_TRUE(main.WorkAreaOnScreen().contains(ed->window()->frameGeometry()));
    // Its unload saves its place; the next editor stands there, whatever the main window does.
    ed->Unload();
    const double left =
        ReadIniString(QStringLiteral("Screen Pos Icon Editor"), QStringLiteral("Left"), QString(), ini)
            .toDouble();
    ASSERT_GT(left, 0);
    ed = std::make_unique<frmQvIconEdit>();
    ed->Show();
    QApplication::processEvents();
    const double at = ed->ScreenPixelWidth >= 800 && ed->ScreenPixelHeight >= 600 ? left : 0;
    EXPECT_EQ(ed->Left(), at);
    EXPECT_FALSE(ui::FollowsPlacement(*ed));
    main.window()->windowHandle()->setGeometry(QRect(40, 60, 1000, 800));
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_EQ(ed->Left(), at);
    ed->Unload();
    main.Unload();
}

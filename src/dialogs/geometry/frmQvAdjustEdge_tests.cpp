// The edge adjustment window: its lists in both modes, the remembered choices, the size checks
// with their messages, and what OK, Cancel and the close box hand back.
#include "dialogs/dialogs_testkit.h"
#include "dialogs/geometry/frmQvAdjustEdge.h"

#include "app/basQvMainProState.h"
#include "core/basGlobals.h"

namespace {

class AdjustEdge : public dlgtest::DialogTest {
protected:
    void SetUp() override {
        DialogTest::SetUp();
        gAdjustEdgeLastSide = -1;
        gAdjustEdgeLastAmount = -1;
        gDialogString = QStringLiteral("left over");
    }
    // The opener's part: the size, the mode, then the window.
    void Open(int w, int h, int16_t mode, const std::function<void(frmQvAdjustEdge &)> &act) {
        gImageWidth = w;
        gImageHeight = h;
        gDialogMode = mode;
        gDialogString.clear();
        Run<frmQvAdjustEdge>("frmQvAdjustEdge", act);
    }
    // OK with a side and an amount; true when the window closed.
    bool Ok(int w, int h, int side, int amount) {
        bool closed = false;
        Open(w, h, 1, [&](frmQvAdjustEdge &f) {
            f.cboEdgeDirection.setListIndex(side);
            f.cboEdgeAdjustment.setText(QString::number(amount));
            f.cmdOK_Click();
            closed = !f.IsLoaded();
            if (!closed)
                f.cmdCancel_Click();
        });
        return closed;
    }
};

TEST_F(AdjustEdge, TheFirstOpeningInModeOneListsSidesAndAmountsAtZero) {
    bool open = false;
    Open(300, 200, 1, [&](frmQvAdjustEdge &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Adjust edge(s)"));
        EXPECT_TRUE(f.lblRemarks.Visible());
        EXPECT_EQ(
            f.lblRemarks.Caption(),
            QStringLiteral("Remarks:   Alternatively you may run \"Resize\" and choose to adjust edges from "
                           "dropdown options there, if you are to adjust for a great number of pixels."));
        EXPECT_EQ(f.lblAt.Caption(), QStringLiteral("At:"));
        EXPECT_EQ(f.lblAdjustBy.Caption(), QStringLiteral("Adjust by"));
        ASSERT_EQ(f.cboEdgeDirection.ListCount(), 11);
        EXPECT_EQ(f.cboEdgeDirection.List(0), QStringLiteral("Left"));
        EXPECT_EQ(f.cboEdgeDirection.List(4), QStringLiteral("Top And Left"));
        EXPECT_EQ(f.cboEdgeDirection.List(7), QStringLiteral("Bottom And Left"));
        EXPECT_EQ(f.cboEdgeDirection.List(10), QStringLiteral("All Sides"));
        EXPECT_EQ(f.cboEdgeDirection.ListIndex(), 0);
        ASSERT_EQ(f.cboEdgeAdjustment.ListCount(), 201);
        EXPECT_EQ(f.cboEdgeAdjustment.List(0), QStringLiteral("-100"));
        EXPECT_EQ(f.cboEdgeAdjustment.List(200), QStringLiteral("100"));
        EXPECT_EQ(f.cboEdgeAdjustment.Text(), QStringLiteral("0"));
        EXPECT_EQ(f.cmdOK.Caption(), QStringLiteral("OK"));
        EXPECT_EQ(f.cmdCancel.Caption(), QStringLiteral("Cancel"));
        f.cmdOK_Click();
        open = f.IsLoaded();
        f.cmdCancel_Click();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("No adjustment value selected yet")});
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
    EXPECT_EQ(gAdjustEdgeLastSide, 0);
    EXPECT_EQ(gAdjustEdgeLastAmount, 100);
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(gDialogString.isEmpty());
}

TEST_F(AdjustEdge, OkChecksTheResultingSizeAgainstTheLimits) {
    const QString small = QStringLiteral("Resulting width / height cannot be below 8 pixels.");
    const QString area =
        QStringLiteral("This will result width x height exceeding the threshhold set (25,000,000");
    const QString side = QStringLiteral("Resulting width / height cannot be over 32760 pixels.");
    const struct {
        int w, h, side, amount;
        const char *result; // nullptr: refused with `prompt`
        const QString *prompt;
    } cases[] = {
        {10, 10, 9, -2, nullptr, &small},    {10, 10, 9, -1, "9/-1", nullptr},
        {5000, 5000, 1, 1, nullptr, &area},  {5000, 4999, 3, 1, "3/1", nullptr},
        {10, 8, 2, -1, nullptr, &small},     {300, 200, 10, 100, "10/100", nullptr},
        {300, 200, 4, -6, "4/-6", nullptr},  {32760, 10, 1, 1, nullptr, &side},
        {32700, 10, 10, 31, nullptr, &side}, {32700, 10, 10, 30, "10/30", nullptr},
        {10, 32760, 8, 1, nullptr, &side},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << " side " << c.side << " by " << c.amount);
        ui::MsgBoxService::ClearLog();
        const bool closed = Ok(c.w, c.h, c.side, c.amount);
        if (c.result) {
            EXPECT_TRUE(closed);
            EXPECT_EQ(gCancelFlag, 0);
            EXPECT_EQ(gDialogString, QString::fromLatin1(c.result));
            EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
        } else {
            EXPECT_FALSE(closed);
            EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{*c.prompt});
            EXPECT_EQ(gCancelFlag, -1);
            EXPECT_TRUE(gDialogString.isEmpty());
        }
    }
}

TEST_F(AdjustEdge, TheSidesGrowTheirEdges) {
    const std::pair<int64_t, int64_t> grown[11] = {{107, 50}, {107, 50}, {100, 57}, {100, 57},
                                                   {107, 57}, {107, 57}, {107, 57}, {107, 57},
                                                   {100, 64}, {114, 50}, {114, 64}};
    for (int s = 0; s < 11; ++s)
        EXPECT_EQ(frmQvAdjustEdge::ResultSize(s, 7, 100, 50), grown[s]) << s;
}

TEST_F(AdjustEdge, ChoicesAreRememberedWhenChosenAndModeTwoSharesTheSide) {
    Open(300, 200, 1, [&](frmQvAdjustEdge &f) {
        f.cboEdgeDirection.setListIndex(8);
        f.cboEdgeAdjustment.setText(QStringLiteral("12"));
        f.cmdCancel_Click();
    });
    EXPECT_EQ(gCancelFlag, -1);
    Open(300, 200, 1, [&](frmQvAdjustEdge &f) {
        EXPECT_EQ(f.cboEdgeDirection.Text(), QStringLiteral("Top And Bottom"));
        EXPECT_EQ(f.cboEdgeAdjustment.Text(), QStringLiteral("12"));
        f.cmdCancel_Click();
    });
    Open(300, 200, 2, [&](frmQvAdjustEdge &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Reduce background size"));
        EXPECT_FALSE(f.lblRemarks.Visible());
        ASSERT_EQ(f.cboEdgeAdjustment.ListCount(), 20);
        EXPECT_EQ(f.cboEdgeAdjustment.List(0), QStringLiteral("-1"));
        EXPECT_EQ(f.cboEdgeAdjustment.List(19), QStringLiteral("-20"));
        EXPECT_EQ(f.cboEdgeAdjustment.Text(), QStringLiteral("-6"));
        EXPECT_EQ(f.cboEdgeDirection.Text(), QStringLiteral("Top And Bottom"));
        f.cboEdgeAdjustment.setText(QStringLiteral("-3"));
        f.cboEdgeDirection.setListIndex(10);
        f.cmdOK_Click();
    });
    EXPECT_EQ(gCancelFlag, 0);
    EXPECT_EQ(gDialogString, QStringLiteral("10/-3"));
    EXPECT_EQ(gAdjustEdgeLastSide, 10);
    EXPECT_EQ(gAdjustEdgeLastAmount, 112) << "mode 2 leaves the amount of mode 1";
    Open(300, 200, 0, [&](frmQvAdjustEdge &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Adjust size from selected side(s)"));
        f.cmdCancel_Click();
    });
}

TEST_F(AdjustEdge, TheCloseBoxIsCancel) {
    Open(300, 200, 1, [&](frmQvAdjustEdge &f) {
        f.cboEdgeAdjustment.setText(QStringLiteral("5"));
        gDialogString = QStringLiteral("0/5");
        EXPECT_TRUE(f.UnloadWith(ui::vbFormControlMenu));
    });
    EXPECT_EQ(gCancelFlag, -1);
    EXPECT_TRUE(gDialogString.isEmpty());
}

} // namespace

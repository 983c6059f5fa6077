// The new icon's size dialog: its lists, the choice that opens it, the results of OK with the
// blanks of the same-size entries, the question of different sides, and Cancel or closing.
#include "icon/iconfiles/frmQvIconSizeOfNew.h"

#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "icon/RegisterIconWindows.h"
#include "platform/ui/Constants.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Runs the dialog through the window registry, with a modal driver standing in for the user. Each
// test hands Open the steps to take and checks the string left in gDialogString.
class IconSizeOfNew : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterIconWindows();
    }
    void TearDown() override {
        // The driver refers to the act of the last Open call, which is gone by now, so it must not
        // outlive the test.
        ui::Forms::clearModalDriver();
        AppTest::TearDown();
    }
    // Opens the dialog as the editor does and lets act work it; the result.
    QString Open(const std::function<void(frmQvIconSizeOfNew &)> &act) {
        // A leftover value shows that the dialog itself empties the string: without that, Cancel
        // would return "stale".
        gDialogString = QStringLiteral("stale");
        gIconDialogMode = 0;
        // The cast is unchecked, so act may only be used while this dialog is the one form shown
        // modally.
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<frmQvIconSizeOfNew &>(f)); });
        EXPECT_TRUE(WindowRegistry::ShowModal(QStringLiteral("frmQvIconSizeOfNew")));
        // ShowModal has to end with the form unloaded, so act must finish with an OK that is
        // accepted, a Cancel or a close.
        EXPECT_FALSE(ui::Forms::IsLoaded(QStringLiteral("frmQvIconSizeOfNew")));
        return gDialogString;
    }
};

TEST_F(IconSizeOfNew, OpensOn32AndOkReturnsItWithTheEntrysBlank) {
    const QString r = Open([](frmQvIconSizeOfNew &f) {
        EXPECT_EQ(f.Caption(), QStringLiteral("Select Icon Size"));
        EXPECT_EQ(f.fraSelect->Caption(), QStringLiteral("Please select icon size"));
        EXPECT_TRUE(f.optSize(0).Value());
        for (int16_t i = 0; i < 3; ++i) {
            // Sizes 8 to 128 make 128 - 8 + 1 = 121 entries. A failed ASSERT leaves only this
            // lambda, so OK is then not clicked.
            ASSERT_EQ(f.cboCustomSize(i).ListCount(), 121);
            EXPECT_EQ(f.cboCustomSize(i).ListIndex(), 24);
        }
        // One entry for each padding width: two blanks, one and none, all nine characters long.
        EXPECT_EQ(f.cboCustomSize(0).List(0), QStringLiteral("  8 x 8  "));
        EXPECT_EQ(f.cboCustomSize(0).List(24), QStringLiteral(" 32 x 32 "));
        EXPECT_EQ(f.cboCustomSize(0).List(120), QStringLiteral("128 x 128"));
        EXPECT_EQ(f.cboCustomSize(1).List(0), QStringLiteral("8"));
        EXPECT_EQ(f.cboCustomSize(2).List(120), QStringLiteral("128"));
        f.cmdOK(0).Click();
    });
    EXPECT_EQ(r, QStringLiteral("32/32 "));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
}

TEST_F(IconSizeOfNew, SameSizeEntriesGiveBothSides) {
    // The entries lie on both sides of each change in padding: 9 and 10 (entries 1 and 2), 99 and
    // 100 (entries 91 and 92), with the two ends of the list. The blanks after the height are part
    // of the expected result.
    const struct {
        int32_t entry;
        const char *result;
    } cases[] = {{0, "8/8  "},   {1, "9/9  "},    {2, "10/10 "},
                 {91, "99/99 "}, {92, "100/100"}, {120, "128/128"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.entry);
        EXPECT_EQ(Open([&](frmQvIconSizeOfNew &f) {
                      f.cboCustomSize(0).setListIndex(c.entry);
                      f.cmdOK(0).Click();
                  }),
                  QString::fromLatin1(c.result));
    }
}

TEST_F(IconSizeOfNew, FreeSidesAskWhenTheyDiffer) {
    // Width 16 and height 48: No keeps the dialog open with its choices, Yes returns them.
    ui::MsgBoxService::PushAnswers({ui::vbNo, ui::vbYes});
    const QString r = Open([](frmQvIconSizeOfNew &f) {
        // Entry 8 is 8 + 8 = 16, and entry 40 below is 48. Setting the index raises Click, which
        // moves the choice to the free option without touching the option button.
        f.cboCustomSize(1).setListIndex(8);
        EXPECT_TRUE(f.optSize(1).Value());
        f.cboCustomSize(2).setListIndex(40);
        // This click takes the first answer, No; the second click takes Yes and unloads the form.
        f.cmdOK(0).Click();
        EXPECT_TRUE(f.IsLoaded());
        EXPECT_EQ(f.cboCustomSize(1).Text(), QStringLiteral("16"));
        EXPECT_EQ(f.cboCustomSize(2).Text(), QStringLiteral("48"));
        f.cmdOK(0).Click();
    });
    EXPECT_EQ(r, QStringLiteral("16/48"));
    // Each OK asked once, so the refusal did not suppress the second question.
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 2u);
    const auto &q = ui::MsgBoxService::Log()[0];
    EXPECT_EQ(q.prompt, QStringLiteral("Width and height are different?\r\n"));
    EXPECT_EQ(q.title, QStringLiteral("Quillora"));
    EXPECT_EQ(q.buttons, ui::vbYesNo | ui::vbQuestion);

    // The same number on both sides asks nothing; choosing in the first list switches back.
    ui::MsgBoxService::ClearLog();
    EXPECT_EQ(Open([](frmQvIconSizeOfNew &f) {
                  // Entry 56 is 64 in both lists. The sides differ for a moment between the two
                  // settings, but they are compared only on OK.
                  f.cboCustomSize(1).setListIndex(56);
                  f.cboCustomSize(2).setListIndex(56);
                  f.cmdOK(0).Click();
              }),
              QStringLiteral("64/64"));
    EXPECT_TRUE(ui::MsgBoxService::Log().empty());
    EXPECT_EQ(Open([](frmQvIconSizeOfNew &f) {
                  // The height list is left at 8, yet the result is "16/16 " because OK reads only
                  // the lists of the selected option.
                  f.cboCustomSize(2).setListIndex(0);
                  EXPECT_TRUE(f.optSize(1).Value());
                  f.cboCustomSize(0).setListIndex(8);
                  EXPECT_TRUE(f.optSize(0).Value());
                  f.cmdOK(0).Click();
              }),
              QStringLiteral("16/16 "));
}

TEST_F(IconSizeOfNew, CancelAndTheCloseBoxReturnNothing) {
    EXPECT_EQ(Open([](frmQvIconSizeOfNew &f) { f.cmdCancel->Click(); }), QString());
    // This path does not click Cancel, so the empty result comes from the clearing in Form_Load.
    EXPECT_EQ(Open([](frmQvIconSizeOfNew &f) { f.UnloadWith(ui::vbFormControlMenu); }), QString());
}

} // namespace

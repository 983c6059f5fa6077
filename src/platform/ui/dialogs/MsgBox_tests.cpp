// The message-box and input-box service: scripted answers, the default button when none is
// queued, and the record of every text shown.
#include "platform/ui/App.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/UiTestInput.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Forms.h"

#include <gtest/gtest.h>

using namespace ui;

namespace {

struct DefaultCase {
    int32_t buttons;
    int16_t result;
};

class MsgBoxDefaults : public ::testing::TestWithParam<DefaultCase> {};

TEST_P(MsgBoxDefaults, UnscriptedCallsTakeTheDefaultButton) {
    uitest::MsgBoxGuard guard;
    EXPECT_EQ(MsgBox("?", GetParam().buttons), GetParam().result);
    EXPECT_EQ(MsgBoxService::DefaultResult(GetParam().buttons), GetParam().result);
}

INSTANTIATE_TEST_SUITE_P(Table, MsgBoxDefaults,
                         ::testing::Values(DefaultCase{vbOKOnly, vbOK}, DefaultCase{vbOKCancel, vbOK},
                                           DefaultCase{vbOKCancel | vbDefaultButton2, vbCancel},
                                           DefaultCase{vbAbortRetryIgnore, vbAbort},
                                           DefaultCase{vbAbortRetryIgnore | vbDefaultButton3, vbIgnore},
                                           DefaultCase{vbYesNoCancel | vbDefaultButton3, vbCancel},
                                           DefaultCase{vbYesNo | vbQuestion, vbYes},
                                           DefaultCase{vbYesNo | vbDefaultButton2, vbNo},
                                           DefaultCase{vbYesNo | vbDefaultButton3, vbYes},
                                           DefaultCase{vbRetryCancel | vbExclamation, vbRetry}));

TEST(MsgBoxService, ScriptedAnswersInOrderAndTheLog) {
    uitest::MsgBoxGuard guard;
    MsgBoxService::PushAnswers({vbNo, vbCancel});
    EXPECT_EQ(MsgBox("Changes to one or more files have not been saved yet.\r\nProceed to close all windows?",
                     vbYesNo | vbQuestion),
              vbNo);
    EXPECT_EQ(MsgBox("Second", vbYesNoCancel, "Title"), vbCancel);
    EXPECT_EQ(MsgBox("Third", vbOKOnly | vbInformation), vbOK) << "the queue is empty again";
    const auto &log = MsgBoxService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(
        log[0].prompt,
        QString("Changes to one or more files have not been saved yet.\r\nProceed to close all windows?"));
    EXPECT_EQ(log[0].title, App::Title()) << "no title: the program's";
    EXPECT_EQ(log[0].title, QString("Quillora"));
    EXPECT_EQ(log[0].buttons, vbYesNo | vbQuestion);
    EXPECT_EQ(log[0].result, vbNo);
    EXPECT_EQ(log[1].title, QString("Title"));
    EXPECT_EQ(MsgBoxService::Prompts().last(), QString("Third"));
    EXPECT_EQ(MsgBoxService::PendingAnswers(), 0u);
}

TEST(MsgBoxService, InputBoxesReturnTheTextOrEmptyForCancel) {
    uitest::MsgBoxGuard guard;
    MsgBoxService::PushInput(QString("12"));
    MsgBoxService::PushInput(std::nullopt);
    EXPECT_EQ(InputBox("Width?", "", "8"), QString("12"));
    EXPECT_EQ(InputBox("Width?", "", "8"), QString());
    EXPECT_EQ(InputBox("Width?", "", "8"), QString("8")) << "nothing queued: OK with the default text";
    const auto &log = MsgBoxService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_TRUE(log[1].input);
    EXPECT_EQ(log[1].result, vbCancel);
    EXPECT_EQ(log[0].defaultText, QString("8"));
}

TEST(MsgBoxService, AResponderSeesEachCall) {
    uitest::MsgBoxGuard guard;
    QStringList seen;
    MsgBoxService::setResponder([&](const MsgBoxRecord &r) {
        seen << r.prompt;
        return r.prompt.contains("retry") ? vbRetry : vbOK;
    });
    EXPECT_EQ(MsgBox("please retry", vbRetryCancel), vbRetry);
    EXPECT_EQ(MsgBox("fine"), vbOK);
    EXPECT_EQ(seen, (QStringList{"please retry", "fine"}));
}

TEST(MsgBoxService, NeverWaitsOnAHeadlessPlatform) {
    MsgBoxService::Reset(); // not scripted explicitly: the platform decides
    ASSERT_TRUE(Forms::Headless());
    EXPECT_TRUE(MsgBoxService::Scripted());
    EXPECT_EQ(MsgBox("Program is already running."), vbOK);
    EXPECT_EQ(DoEvents(), Forms::Count());
    MsgBoxService::Reset();
}

} // namespace

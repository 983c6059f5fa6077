// Every registered window and the main window, loaded at their own sizes, show their texts whole:
// the captions of their labels, buttons, check boxes and option buttons fit the controls' faces, and
// the entries of their combo and list boxes their boxes (UiTextFit.h measures them).
#include "app/RegisteredForms.h"
#include "shell/ProgramWindows.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "platform/ui/UiTextFit.h"
#include "platform/ui/forms/Form.h"

#include <QCoreApplication>

namespace {

class CaptionsFit : public shelltest::ShellTest {
protected:
    void SetUp() override {
        ShellTest::SetUp();
        RegisterProgramWindows();
    }
};

TEST_F(CaptionsFit, EveryRegisteredWindowShowsItsTextsWhole) {
    QStringList misfits, walked;
    // The registered windows, and the main window that holds the toolbar.
    QStringList names = RegisteredFormNames();
    names << QStringLiteral("frmQvMainPro");
    for (const QString &name : names) {
        std::unique_ptr<ui::Form> f = name == QLatin1String("frmQvMainPro") ? std::make_unique<frmQvMainPro>()
                                                                            : WindowRegistry::NewForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        QCoreApplication::processEvents();
        walked << f->Name();
        for (const QString &cut : uitest::CutTexts(f->window()))
            misfits << f->Name() + QLatin1Char('.') + cut;
        if (f->IsLoaded())
            f->Unload();
    }
    for (const char *w :
         {"frmQvMainPro", "frmQvBatchConvert", "frmQvIconAniAssemble", "frmQvGIFani", "frmQvIconLibExt"})
        EXPECT_TRUE(walked.contains(QLatin1String(w))) << w;
    EXPECT_TRUE(misfits.isEmpty()) << misfits.join(QLatin1Char('\n')).toStdString();
}

} // namespace

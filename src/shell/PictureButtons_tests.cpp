// A walk over every window the program can open (the main window and each registered form): every
// button meant to show a picture, a graphical-style button or one without a caption, has one.
#include "shell/ProgramWindows.h"
#include "shell/ShellTestSupport.h"
#include "shell/mainwindow/MainFrameHost.h"
#include "shell/mainwindow/frmQvMainPro.h"

#include "app/IMainWindowHost.h"
#include "app/RegisteredForms.h"
#include "app/WindowRegistry.h"
#include "core/basGlobals.h"
#include "platform/ui/controls/CommandButton.h"
#include "platform/ui/forms/Form.h"

#include <gtest/gtest.h>

#include <QSet>
#include <QWidget>

namespace {

// Buttons without a caption that are not meant to show a picture: the separators and dividers that
// only part groups of controls, and the colour buttons whose face is the colour they stand for.
const QSet<QString> kNoPicture = {
    // separators and dividers
    QStringLiteral("FRMQVMAINPRO.cmdTBSep"), QStringLiteral("FRMQVICONEDIT.cmdTBSep"),
    QStringLiteral("FRMQVBATCHCONVERT.cmdSep"), QStringLiteral("FRMQVGIFANIANIMATELARGESCN.cmdSep"),
    QStringLiteral("FRMQVFILEBROWSER.picDivider"),
    // colour buttons
    QStringLiteral("FRMQVDIGIPHOTO.cmdColor"), QStringLiteral("FRMQVGIFANIEDITPALETTE.cmdTranspColor"),
    QStringLiteral("FRMQVGRADIENT.cmdGradientColor"), QStringLiteral("FRMQVICONEDIT.cmdGradientColor"),
    QStringLiteral("FRMQVICONEDIT.cmdSphereColor"),
    QStringLiteral("FRMQVICONEDIT.cmdPreviewDiffScreenColors"),
    QStringLiteral("FRMQVICONEDIT.cmdScreenColor")};

QString buttonName(const QString &form, const ui::CommandButton &b) {
    QString n = form + QLatin1Char('.') + b.Name();
    if (b.Index() >= 0)
        n += QStringLiteral("(%1)").arg(b.Index());
    return n;
}

// The picture buttons of a loaded form that show no picture.
QStringList withoutPicture(const QString &form, ui::Form &f) {
    QStringList missing;
    for (QWidget *w : f.window()->findChildren<QWidget *>()) {
        auto *b = dynamic_cast<ui::CommandButton *>(ui::Control::FromWidget(w));
        if (!b || kNoPicture.contains(form + QLatin1Char('.') + b->Name()))
            continue;
        const bool wantsPicture = b->Style() == 1 || b->Caption().trimmed().isEmpty();
        if (wantsPicture && !b->Picture())
            missing << buttonName(form, *b);
    }
    return missing;
}

class PictureButtons : public shelltest::ShellTest {
protected:
    void TearDown() override {
        ShellTest::TearDown();
        SetMainWindowHost(nullptr);
        SetMainWindow(nullptr);
    }
};

TEST_F(PictureButtons, EveryPictureButtonOfEveryWindowShowsAPicture) {
    gTempFolder = ProgramTempFolder();
    RegisterProgramWindows();
    SetMainWindow(std::make_unique<frmQvMainPro>());
    InstallMainWindowHost();
    MainWindow()->Load();
    QStringList missing = withoutPicture(QStringLiteral("FRMQVMAINPRO"), *MainWindow());

    const QStringList names = RegisteredFormNames();
    ASSERT_GT(names.size(), 20);
    for (const QString &name : names) {
        std::unique_ptr<ui::Form> f = WindowRegistry::NewForm(name);
        ASSERT_TRUE(f) << name.toStdString();
        f->Load();
        missing << withoutPicture(name, *f);
        if (f->IsLoaded())
            f->Unload();
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char('\n')).toStdString();
}

} // namespace

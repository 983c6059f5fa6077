#include "icon/extractors/IIconExtractTarget.h"

#include "core/basGlobals.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/forms/MDIForm.h"

#include <QFile>
#include <QScreen>
#include <QWidget>

namespace {
IIconExtractTarget *gTarget = nullptr;
}

IIconExtractTarget *IIconExtractTarget::Current() {
    return gTarget;
}
void IIconExtractTarget::setCurrent(IIconExtractTarget *inTarget) {
    gTarget = inTarget;
}

bool SendItemToEditor(const std::vector<uint8_t> &inFile, bool inIsPNG, int32_t inWidth, int32_t inHeight,
                      bool inIconsOption, int16_t inContainer) {
    if (inIsPNG) {
        ui::MsgBox(QStringLiteral("PNG item unallowed in editing screen."));
        return false;
    }
    if (inWidth < 8 || inWidth > 128 || inHeight < 8 || inHeight > 128) {
        ui::MsgBox(QStringLiteral("Not of a size from 8x8 to 128x128.\r\n"), ui::vbExclamation);
        return false;
    }
    const QString path = gTempFolder + (inIconsOption ? QStringLiteral("tmpDLLExtractIco.ico")
                                                      : QStringLiteral("tmpDLLExtractCur.cur"));
    if (inFile.size() <= 22 || !sys::WriteFileAtomic(path, inFile)) {
        ui::MsgBox(QStringLiteral("Failed to save item to a temp file."));
        return false;
    }
    IIconExtractTarget *target = IIconExtractTarget::Current();
    if (!target) {
        QFile::remove(path);
        ui::MsgBox(QStringLiteral("The icon editor is not open."));
        return false;
    }
    target->picPanelShow_Click(inContainer);
    target->LoadFromExtract(path, inContainer);
    return true;
}

void KeepBelowMainWindowsBars(ui::Form &inWindow) {
    // Centred on the screen, a tall window would lie over the menu of a main window that does not
    // fill the screen: it comes down below the main window's menu and bars, as the icon editor
    // opens, as far as its height lets it. (Placed before it is shown, its frame stands there.)
    const ui::MDIForm *main = ui::Forms::MDI();
    const QWidget *w = inWindow.window();
    if (!main || !main->Visible() || !w || !w->screen())
        return;
    const QRect screen = w->screen()->availableGeometry(), work = main->WorkAreaOnScreen();
    if (!work.isEmpty() && w->frameGeometry().top() < work.top())
        inWindow.KeepInside(
            QRect(screen.left(), work.top(), screen.width(), screen.bottom() + 1 - work.top()));
}

void PlaceBesideIconEditor(ui::Form &inWindow) {
    ui::Form *editor = ui::Forms::Find(QStringLiteral("frmQvIconEdit"));
    if (!editor || editor == &inWindow)
        return;
    // The window's width with the window manager's frame round it.
    const double L = editor->Left(), W = inWindow.OuterWidth(), S = ui::Screen::Width();
    if (S - W > L + 1300) {
        inWindow.setLeft(L + 1300);
    } else if (L - 1300 + W < S) {
        editor->setLeft(L - 1300);
        inWindow.setLeft(editor->Left() + 1300);
    } else {
        editor->setLeft(0);
    }
}

// The Digital Photo menu: the EXIF browser on the document's photo (a photo picked there opens for
// editing), the copy of the document's photo without its EXIF block, and the digital-photo tools.
#include "document/frmQuillora.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/clsEXIF.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>

#include <sys/stat.h>

namespace {

bool IsUntitled(const QString &spec) {
    const QString s = spec.trimmed();
    return s.size() > 7 && s.toUpper().startsWith(QLatin1String("UNTITLE"));
}

// True when both paths lead to one file on disk (a link, another spelling of the same path).
bool SameFileOnDisk(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

void frmQuillora::mnuDigitalPhotoSub_Click(int16_t Index) {
    // The Browse submenu opening leaves the shape in progress: its items ask before they leave
    // the picture.
    if (Index == 0) {
        UnloadToolWindows();
        return;
    }
    AbortUnfinishedShape();
    UnloadToolWindows();
    CheckLowMemory();
    CommitFloatingRegion();
    switch (Index) {
    case 2:
        ShowEXIFData();
        break;
    case 4:
        EraseEXIFData();
        break;
    case 5:
    case 7:
    case 9:
        gDialogMode = Index == 5 ? 2 : (Index == 7 ? 3 : 4);
        WindowRegistry::ShowModal(QStringLiteral("frmQvDigiPhoto"));
        break;
    case 11:
        gDialogMode = 1;
        WindowRegistry::ShowModal(QStringLiteral("frmQvBatchResize"));
        break;
    default:
        break;
    }
}

void frmQuillora::ShowEXIFData() {
    gDialogMode = 1;
    gFileToOpen.clear();
    if (Viewport.DIB.DIBhDIB()) {
        gFileToOpen = Info.FileSpec.trimmed();
        if (IsUntitled(gFileToOpen)) {
            gFileToOpen.clear();
        } else if (!FileExists(gFileToOpen)) {
            ui::MsgBox(gFileToOpen + QStringLiteral(" missing"), ui::vbExclamation, kTitle);
            return;
        }
    }
    WindowRegistry::ShowModal(QStringLiteral("frmQvDigiPhoto"));
    if (gDialogMode != 2 || gDialogString.isEmpty() || !FileExists(gDialogString))
        return;
    gFileToOpen = gDialogString;
    if (gSDIOnly != 0) {
        // The photo takes this window's place: unsaved work is not replaced without asking.
        if (!MayLeavePicture())
            return;
        LoadOpenFile(gFileToOpen, 2, true);
        return;
    }
    gOpenMode = 7;
    const int16_t slot = AllocDocumentSlot();
    if (slot >= 0)
        ShowDocumentInSlot(slot, ShortenPathForDisplay(gFileToOpen, 80));
}

void frmQuillora::EraseEXIFData() {
    if (!Viewport.DIB.DIBhDIB())
        return;
    const QString source = Info.FileSpec.trimmed();
    bool fromCamera = false;
    if (!IsUntitled(source)) {
        if (!FileExists(source)) {
            ui::MsgBox(source + kCrLf + QStringLiteral("File not found."), ui::vbExclamation, kTitle);
            return;
        }
        clsEXIF exif;
        fromCamera = exif.IsFromDigitalCamera(source);
    }
    if (!fromCamera) {
        ui::MsgBox(source + kCrLf + QStringLiteral("Current file not from a digital camera."),
                   ui::vbExclamation, kTitle);
        return;
    }
    const QString proposal = ParseFilePath(source, 5) + QStringLiteral("_RM.jpg");
    QString target;
    for (;;) {
        clsQvDialog dlg;
        QString name = proposal;
        target = dlg.ShowSave(0, name, QStringLiteral("(*.jpg, *.jpeg, *.jpe)|*.jpg;*.jpeg;*.jpe|"),
                              QStringLiteral("jpg"), true, QString(), 1, QString(), QString());
        if (target.isEmpty())
            return;
        // The photo itself is never the target, whatever path or link names it. An existing other
        // file is replaced only once the new copy is complete.
        if (!SameFileOnDisk(target, source))
            break;
        ui::MsgBox(QStringLiteral("Due to possible variation in EXIF version/format, for safety reasons") +
                       kCrLf + QStringLiteral("we will save to a different file name.") + kCrLf + kCrLf,
                   ui::vbInformation, kTitle);
    }
    // The image is not touched, so its undo history stays as it is.
    MainWindowHost().FlatAllToolsImages();
    UpdateGlassButton();
    clsEXIF exif;
    if (exif.EraseEXIFData(source, target))
        AddToFileHistory(target);
    else
        ui::MsgBox(QStringLiteral("Failed to remove EXIF data.  Process aborted."), ui::vbOKOnly, kTitle);
}

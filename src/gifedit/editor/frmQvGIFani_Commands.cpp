// The editor window's commands: the menus with opening, saving and the recent files, the tool-bar
// pictures, the twenty main buttons, the hand-overs to the companion windows with the reload after
// them, and the openers and playback buttons of the operation panels.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/IMainWindowHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/DrawnPictures.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/gdi/Clipboard.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/HtmlHelp.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include <charconv>

namespace {

const QString kBackupFailed = QStringLiteral("Failed to save backup for undo; operation cancelled.");
const QString kGIFaniHistory = QStringLiteral("File History GIFani");

// Put together on each call, so it follows the current value of gDataFolder.
QString Ini() {
    return gDataFolder + QStringLiteral("Quillora.ini");
}

// The keys of the history section are "1.", "2." and so on up to "8.".
QString HistoryKey(int i) {
    return QString::number(i) + QStringLiteral(".");
}

// Uses the program's shared dialog when there is one. Otherwise a single local one is created at
// the first need and kept for later calls.
clsQvDialog &Dialog() {
    static clsQvDialog own;
    return gDialog ? *gDialog : own;
}

// The 24 x 24 picture of a tool-bar button on a clear face: 0 Open (a folder with an arrow out of
// it), 1 Save (a disk), 2 Brighten (a bright sun), 3 Darken (a dark sun), 4 Undo (an arrow back).
QImage ToolImage(int inButton) {
    using namespace DrawnPictures;
    return Image(24, 24, [inButton](QPainter &p) {
        const QRectF r(3, 3, 18, 18);
        switch (inButton) {
        case 0:
            Folder(p, r.adjusted(0, 4, 0, 0));
            Arrow(p, QPointF(r.center().x() + 2, r.bottom() - 4), QPointF(r.right() - 1, r.top()), kGreen);
            break;
        case 1:
            Disk(p, r.adjusted(1, 1, -1, -1));
            break;
        case 2:
        case 3:
            Sun(p, QRectF(1, 1, 22, 22), inButton == 2);
            break;
        // Button 4 and any other number get the arrow back.
        default:
            TurnArrow(p, r, true, kBlue);
            break;
        }
    });
}

// The default browser lookup: the desktop's handler for HTML pages, "" when it names none.
QString DesktopHtmlHandler(const QString &) {
    // Runs the query and waits for it, which blocks the caller for up to three seconds. A tool
    // that cannot be started, takes too long or reports an error gives an empty text, which
    // AnimateInBrowser shows as no browser found.
    QProcess p;
    p.start(QStringLiteral("xdg-mime"),
            {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("text/html")});
    if (!p.waitForFinished(3000) || p.exitCode() != 0)
        return QString();
    return QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
}

} // namespace

// Returns a reference to the stored function, so a caller can put another lookup in its place. An
// empty function is allowed: AnimateInBrowser tests for it before the call.
std::function<QString(const QString &)> &frmQvGIFani::BrowserFinder() {
    static std::function<QString(const QString &)> f = DesktopHtmlHandler;
    return f;
}

// Replaceable in the same way as BrowserFinder. The default ignores the program name and leaves
// the choice to the desktop's handler for the page.
std::function<bool(const QString &, const QString &)> &frmQvGIFani::BrowserOpener() {
    static std::function<bool(const QString &, const QString &)> f = [](const QString &,
                                                                        const QString &page) {
        return QDesktopServices::openUrl(QUrl::fromLocalFile(page));
    };
    return f;
}

// Writes the animation as it stands, with its comment and without the repairs of RepairBeforeSave.
// This suits the working copies for companions and panels, which should hold the present state.
bool frmQvGIFani::SaveWhole(const QString &inFileSpec) {
    return cGIF.Save(inFileSpec, 0, cGIF.hasComment() ? cGIF.CommentText() : QString());
}

// Draws each picture once and derives the disabled and highlighted versions from it. The disabled
// one goes straight to the button; the other two are kept for HighlightToolButton.
void frmQvGIFani::makeToolPictures() {
    auto pictures = [](int inButton, ui::CommandButton &outButton) {
        const QImage normal = ToolImage(inButton);
        outButton.setDisabledPicture(ui::Pictures::FromQImage(DrawnPictures::Disabled(normal)));
        return std::array<gdi::PicturePtr, 2>{ui::Pictures::FromQImage(normal),
                                              ui::Pictures::FromQImage(DrawnPictures::Highlighted(normal))};
    };
    ImgGIFaniOpen = pictures(0, cmdGIFaniOpen);
    ImgGIFaniSave = pictures(1, cmdGIFaniSave);
    for (int16_t i = 0; i < 3; ++i) {
        // Pictures 2, 3 and 4 belong to the palette buttons 0, 1 and 2.
        const auto pair = pictures(2 + i, cmdPaletteBrightenDarken(i));
        ImgPaletteBrightenDarken[size_t(i)] = pair[0];
        ImgPaletteBrightenDarkenX[size_t(i)] = pair[1];
    }
    // The stored pictures must all exist before this call, which gives the buttons their normal
    // faces.
    HighlightToolButton(-1);
}

// Takes the picture numbers of ToolImage: 0 is Open, 1 is Save and 2 to 4 are the palette buttons.
// All five faces are set on each call, so at most one is highlighted, and -1 highlights none.
void frmQvGIFani::HighlightToolButton(int16_t inWhich) {
    cmdGIFaniOpen.setPicture(ImgGIFaniOpen[inWhich == 0 ? 1 : 0]);
    cmdGIFaniSave.setPicture(ImgGIFaniSave[inWhich == 1 ? 1 : 0]);
    for (int16_t i = 0; i < 3; ++i)
        cmdPaletteBrightenDarken(i).setPicture(inWhich == 2 + i ? ImgPaletteBrightenDarkenX[size_t(i)]
                                                                : ImgPaletteBrightenDarken[size_t(i)]);
}

// ---- Animated GIF menu ------------------------------------------------------------------------------

void frmQvGIFani::mnuAnimatedGIFOpen_Click() {
    if (mBusy)
        return;
    HighlightToolButton(-1);
    StopAnimation();
    if (HasUnsavedChanges() &&
        ui::MsgBox(QStringLiteral("You have not saved changes yet.  Proceed still?\r\n"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    const QString path =
        Dialog().ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif|"), false, true, false,
                          false, 1, QString(), QString(), QString(), QString(), 0);
    if (!path.isEmpty()) {
        // The user has already agreed to give up unsaved changes, so the marks go before the new
        // file is loaded.
        ResetEditFlags();
        if (OpenAnimationFile(path, 1)) {
            ShowFileInfo();
            AddToGIFaniHistory(path);
        }
    } else if (cboFrame.ListCount() > 0) {
        // After a cancelled dialog the selected frame is shown again. With an empty list there is
        // nothing to show.
        cboFrame_Click();
    }
}

// Repairs the palettes, saves, then loads the saved file back, so that the editor goes on with
// what was really written.
void frmQvGIFani::mnuAnimatedGIFSave_Click() {
    HighlightToolButton(-1);
    StopAnimation();
    if (cGIF.FramesCount() == 0 || mFrameCount == 0) {
        ui::MsgBox(QStringLiteral("There is no animated GIF yet."), ui::vbOKOnly, kTitle);
        return;
    }
    // The added "_X" makes the suggestion differ from the name of the open file, so accepting it
    // unchanged does not write over that file.
    QString suggested = mDisplayName != QLatin1String("Untitled")
                            ? ParseFilePath(mFileSpec, 5) + QStringLiteral("_X") + ParseFilePath(mFileSpec, 6)
                            : QDir(UserStartFolder(QString())).filePath(QStringLiteral("Untitled_X.gif"));
    const QString path = Dialog().ShowSave(int32_t(hWnd()), suggested, QStringLiteral("(*.gif)|*.gif"),
                                           QStringLiteral("gif"), true, QString(), 1, QString(), QString());
    if (path.isEmpty())
        return;
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Read before the repairs start and handed to Save separately.
    const QString comment = cGIF.hasComment() ? cGIF.CommentText() : QString();
    // Works on the open animation itself, not on a copy, so its effects remain even when the save
    // then fails.
    RepairBeforeSave();
    if (cGIF.Save(path, 0, comment)) {
        mFileSpec = path;
        mFileSizeText = QString::number(QFileInfo(path).size());
        if (OpenAnimationFile(path, 0)) {
            ShowFileInfo();
            AddToGIFaniHistory(path);
        }
        ui::Screen::setMousePointer(ui::vbDefault);
        // The window may be gone by the time the reload returns; its flags are reset only while it
        // is still loaded.
        if (IsLoaded())
            ResetEditFlags();
    } else {
        ui::Screen::setMousePointer(ui::vbDefault);
        // The edit flags are left alone here, so changes that did not reach the file still count
        // as unsaved.
        ui::MsgBox(QStringLiteral("Failed to save to ") + path + QStringLiteral(": ") +
                       sys::SaveFailedReason(path),
                   ui::vbOKOnly, kTitle);
    }
}

// Runs in a fixed order: consistency first, then unused and duplicate entries, then the
// transparent entries, and the masks last. Each cleaning step can renumber entries, so later steps
// must work on the result of earlier ones.
void frmQvGIFani::RepairBeforeSave() {
    RepairPaletteConsistency(cGIF);
    if (cGIF.GlobalPaletteExists()) {
        RemoveUnusedGlobalPaletteEntries(cGIF);
        RectifyDuplicateGlobalPaletteEntries(cGIF);
    }
    // Only frames with a palette of their own are cleaned here; the others were served by the
    // global pass.
    for (int16_t f = 1; f <= cGIF.FramesCount(); ++f)
        if (cGIF.LocalPaletteUsed(f)) {
            RemoveUnusedLocalPaletteEntries(cGIF, f);
            RectifyDuplicateLocalPaletteEntries(cGIF, f);
        }
    if (cGIF.GlobalPaletteExists())
        MoveGlobalTransparentEntry(cGIF, 0);
    // The smaller of the two counts keeps the frame number valid for both the window and the
    // animation.
    for (int16_t f = 1; f <= std::min(mFrameCount, cGIF.FramesCount()); ++f)
        if (cGIF.FrameUseTransparentColor(f))
            MoveLocalTransparentEntry(cGIF, f, 0);
    // Moving the transparent entries to index 0 changes what the masks are based on, so they are
    // rebuilt once at the end and not after each move.
    cGIF.Remask_All_Frames();
}

void frmQvGIFani::mnuAnimatedGIFExit_Click() {
    // Chosen while the editor's work yields: its question comes once the work has returned.
    if (AfterWorkBeneath([this] { mnuAnimatedGIFExit_Click(); }))
        return;
    StopAnimation();
    if (HasUnsavedChanges()) {
        // Unsaved changes skip the exit question below and go straight to Unload.
        gDialogString.clear();
        Unload();
        return;
    }
    if (ui::MsgBox(QStringLiteral("Exit the Animated GIF Main Screen?"), ui::vbQuestion | ui::vbYesNo,
                   kTitle) == ui::vbNo)
        return;
    // Emptied so that no path or answer from earlier use is left for whoever reads it after the
    // window has closed.
    gDialogString.clear();
    Unload();
}

// Reads the eight keys, closes any gaps and shows the result in the menu. Without an INI file the
// menu stays as it is.
void frmQvGIFani::LoadGIFaniHistoryMenu() {
    const QString ini = Ini();
    if (!QFileInfo::exists(ini))
        return;
    // Cleared first, since fewer paths may be read than were held before.
    for (QString &e : gFileHistoryGIFani)
        e.clear();
    int n = 0;
    for (int k = 1; k <= 8; ++k) {
        const QString v = ReadIniString(kGIFaniHistory, HistoryKey(k), QString(), ini).trimmed();
        if (v.isEmpty())
            continue;
        // Counts only the filled keys, so paths under keys 1, 2 and 5 become menu items 1, 2 and
        // 3. The menu counts from 1 and the array from 0: item 3 belongs to element 2.
        ++n;
        gFileHistoryGIFani[size_t(n - 1)] = v;
        ui::Menu &m = mnuFileHistoryGIFani(int16_t(n));
        // The ampersand makes the digit the item's access key.
        m.setCaption(QStringLiteral("&") + QString::number(n) + QStringLiteral(" ") +
                     ShortenPathForDisplay(v, 80));
        m.setVisible(true);
        m.setEnabled(true);
    }
    // Item 0 stands for no path, as the click handler starts at 1. It is shown only when at least
    // one path follows it.
    mnuFileHistoryGIFani(0).setVisible(n > 0);
    mnuFileHistoryGIFani(0).setEnabled(n > 0);
    // Items beyond the last path may still be visible from a longer list and are hidden.
    for (int k = n + 1; k <= 8; ++k) {
        mnuFileHistoryGIFani(int16_t(k)).setVisible(false);
        mnuFileHistoryGIFani(int16_t(k)).setEnabled(false);
    }
}

void frmQvGIFani::AddToGIFaniHistory(const QString &inPath) {
    // The program's own temporary files are no recent files.
    if (!InTempFolder(inPath))
        PutPathFirstInIniList(kGIFaniHistory, inPath, 8, Ini());
    // Read back from the INI file in both cases, so the menu always shows what is stored.
    LoadGIFaniHistoryMenu();
}

void frmQvGIFani::mnuFileHistoryGIFani_Click(int16_t Index) {
    // Guards the array access below, which uses the index less one.
    if (Index < 1 || Index > 8)
        return;
    const QString path = gFileHistoryGIFani[size_t(Index - 1)];
    if (path.isEmpty() || mnuFileHistoryGIFani(Index).Caption().isEmpty())
        return;
    if (HasUnsavedChanges() &&
        ui::MsgBox(QStringLiteral("You have not saved changes yet.  Proceed still?\r\n"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    // A file that has disappeared leaves the open animation and its edit flags untouched.
    if (FileExists(path)) {
        ResetEditFlags();
        if (OpenAnimationFile(path, 1)) {
            ShowFileInfo();
            AddToGIFaniHistory(path);
        }
    } else {
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
    }
}

// ---- Inquiry and Help -------------------------------------------------------------------------------

void frmQvGIFani::mnuInquiry_Click() {
    const bool on = mFrameCount > 0 && cboFrame.ListCount() > 0;
    // Only the items that need a frame are switched; they are the ones with a case in
    // mnuInquirySub_Click.
    for (int16_t i : {0, 2, 3, 5, 6})
        mnuInquirySub(i).setEnabled(on);
}

void frmQvGIFani::mnuInquirySub_Click(int16_t Index) {
    StopAnimation();
    if (mFrameCount <= 0 || cboFrame.ListCount() == 0)
        return;
    switch (Index) {
    case 0:
        ui::MsgBox(QStringLiteral("Color count of current frame:  ") +
                       QString::number(cGIF.FrameColorCount(ListFrame())) + QStringLiteral("   "),
                   ui::vbInformation, kTitle);
        break;
    case 2:
    case 3:
        // Both items open the same report window, and the mode tells it which was chosen: item 2
        // gives mode 1, item 3 gives mode 2.
        gDialogMode = Index == 2 ? 1 : 2;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDiscrepReport"));
        break;
    case 5:
        ui::MsgBox(QStringLiteral("Version:   ") + cGIF.GIFVersion() + QStringLiteral("\r\n"),
                   ui::vbInformation, kTitle);
        break;
    case 6: {
        char buf[32];
        // Writes the number without regard to the locale. The buffer gets no terminating zero, so
        // the text's length is taken from the returned end pointer.
        const auto r = std::to_chars(buf, buf + sizeof buf, cGIF.PixelAspectRatio());
        ui::MsgBox(QStringLiteral("Pixel Aspect Ratio: ") + QString::fromLatin1(buf, int(r.ptr - buf)) +
                       QStringLiteral("\r\n"),
                   ui::vbInformation, kTitle);
        break;
    }
    default:
        break;
    }
}

void frmQvGIFani::mnuHelpSub_Click(int16_t Index) {
    if (Index != 0)
        return;
    const QString file = gProgramFolder + QStringLiteral("Quillora.chm");
    if (!FileExists(file)) {
        ui::MsgBox(QStringLiteral("Quillora.chm missing in current folder."), ui::vbExclamation, kTitle);
        return;
    }
    // A result of 0 means that no help window was opened; the main window's help command then
    // takes over.
    if (ui::HtmlHelpA(hWnd(), file, ui::HH_HELP_CONTEXT, 1001) == 0)
        MainWindowHost().mnuHelpSub_Click(0);
}

// ---- main command buttons --------------------------------------------------------------------------

void frmQvGIFani::cmdGIFaniMain_Click(int16_t Index) {
    // Commands are ignored while a save or load is under way.
    if (mBusy)
        return;
    // Comes before the checks below, so open tool windows close even when the command itself is
    // then refused.
    UnloadToolWindows();
    // Without frames only Exit has an effect; the other buttons do nothing.
    if (cGIF.FramesCount() == 0 || mFrameCount == 0) {
        if (Index == 19)
            mnuAnimatedGIFExit_Click();
        return;
    }
    // With one frame there is nothing to play, so 14 and 16 are refused. The large view, 15, can
    // still browse other files and only asks first.
    if (mFrameCount == 1) {
        if (Index == 14 || Index == 16) {
            ui::MsgBox(QStringLiteral("There is only a single frame in this file."), ui::vbOKOnly, kTitle);
            return;
        }
        if (Index == 15 &&
            ui::MsgBox(
                QStringLiteral("There is only a single frame in this file.  Continue to ") +
                    QStringLiteral("go to large view screen (e.g. to browse animation of files in folder)?"),
                ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
            return;
    }
    // Reset only after the refusals, so a command that is turned away does not clear the mark.
    mPanelChanged = false;
    switch (Index) {
    case 0:
        SelectFrameToPaintScreen();
        break;
    case 1:
        ExtractSelectedFrame();
        break;
    case 2:
        ExtractAllFrames();
        break;
    case 3:
    case 4:
        // One window serves both buttons: 3 gives mode 1 and 4 gives mode 2.
        gDialogMode = Index == 3 ? 1 : 2;
        SuperimposeOrAddBackground();
        break;
    case 5:
        StopAnimation();
        OpenFrameImageEditor();
        break;
    case 6:
        OpenResizePanel();
        break;
    case 7:
        OpenMinimizePanel();
        break;
    case 8:
        OpenChangeBPP();
        break;
    case 9:
        OpenModifySettingsPanel();
        break;
    case 10:
        OpenEditPalette();
        break;
    case 11:
        OpenEditSeriesPanel();
        break;
    case 12:
        CopyFrameToClipboard();
        break;
    case 13:
        OpenFrameDiffPanel();
        break;
    case 14:
        AnimateInBrowser();
        break;
    case 15:
        StopAnimation();
        // The large view gets the path of the file, not the animation held in memory.
        gFileToOpen = mFileSpec;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniAnimateLargeScn"));
        break;
    case 16:
        // Play and Stop change places. StopAnimation takes a visible Stop button as the sign that
        // playback is running, so the two must be switched together.
        cmdGIFaniMain(16).setVisible(false);
        cmdGIFaniMain(17).setVisible(true);
        StartPlayback();
        break;
    case 17:
        cmdGIFaniMain(16).setVisible(true);
        cmdGIFaniMain(17).setVisible(false);
        // The timer stops first and waiting events are worked off, so that a late tick does not
        // draw over the selected frame shown next.
        Timer1.setEnabled(false);
        ui::DoEvents();
        cboFrame_Click();
        break;
    case 18:
        mnuAnimatedGIFSave_Click();
        break;
    case 19:
        mnuAnimatedGIFExit_Click();
        break;
    default:
        return;
    }
    ui::DoEvents();
}

// Ends playback in whichever operation panel is open by calling that panel's own Stop handler,
// which also restores its buttons. Calling it when nothing plays is harmless, so the commands do
// so without asking.
void frmQvGIFani::StopAnimation() {
    // One panel's button array, the index of its Stop button and the call that presses it.
    struct StopOf {
        ui::ControlArray<ui::CommandButton> *buttons;
        int16_t stop;
        std::function<void()> click;
    };
    // The order must match the indexes of fraOperation: panel 3, for example, is the series panel
    // with Stop button 12.
    const StopOf stops[6] = {{&cmdGIFaniMain, 17, [this] { cmdGIFaniMain_Click(17); }},
                             {&cmdMinimize, 2, [this] { cmdMinimize_Click(2); }},
                             {&cmdModifySettings, 4, [this] { cmdModifySettings_Click(4); }},
                             {&cmdEditImageSeries, 12, [this] { cmdEditImageSeries_Click(12); }},
                             {&cmdResize, 2, [this] { cmdResize_Click(2); }},
                             {&cmdFrameDiff, 2, [this] { cmdFrameDiff_Click(2); }}};
    for (int16_t i = 0; i < 6; ++i) {
        if (!fraOperation(i).Visible())
            continue;
        if ((*stops[i].buttons)(stops[i].stop).Visible())
            stops[i].click();
        // The search ends at the first visible panel, whether or not it was playing.
        return;
    }
}

// Draws the frame as the display would show it, with the chosen background, and gives the
// clipboard a separate bitmap. The working surfaces are released before the result is reported.
void frmQvGIFani::CopyFrameToClipboard() {
    StopAnimation();
    const int16_t n = ListFrame();
    if (n < 1 || n > cGIF.FramesCount())
        return;
    const int32_t w = cGIF.FrameWidth(n), h = cGIF.FrameHeight(n), l = cGIF.FrameLeft(n),
                  t = cGIF.FrameTop(n);
    bool placed = false;
    // A white surface of the display's size, which stays the background unless one of the choices
    // below replaces it.
    if (DIBwork.CreateBlankDIB(picDisp.clientWidthPx(), picDisp.clientHeightPx(), 32, 0xFFFFFF)) {
        const int16_t choice = int16_t(cboBgdPattern.ListIndex());
        // The background choice is applied only for a frame that has transparent parts to show it
        // through.
        if (HasPlaybackTransparentColor(cGIF, n)) {
            if (choice == kBgdTransparentColor || choice == kBgdActualFrameSize)
                DIBwork.ColorBackGroundDIB(DIBwork, cGIF.FrameTransparentColor(n));
            else if (choice == kBgdPattern && DIBpatternBgd.DIBhDIB())
                gdi::BitBlt(DIBwork.DIBhDC(), 0, 0, DIBwork.DIBWidth(), DIBwork.DIBHeight(),
                            DIBpatternBgd.DIBhDC(), 0, 0, gdi::SRCCOPY);
        }
        cGIF.FrameDraw(DIBwork.DIBhDC(), n, 0, 0, false, false);
        // For the actual frame size only the frame's own rectangle is cut out: a 40 x 30 frame at
        // (10, 5) is copied from there to (0, 0). The other choices copy the whole surface.
        if (choice == kBgdActualFrameSize) {
            SizePictureBoxClient(picTemp, w, h);
            gdi::BitBlt(picTemp.hDC(), 0, 0, w, h, DIBwork.DIBhDC(), l, t, gdi::SRCCOPY);
        } else {
            SizePictureBoxClient(picTemp, DIBwork.DIBWidth(), DIBwork.DIBHeight());
            gdi::BitBlt(picTemp.hDC(), 0, 0, DIBwork.DIBWidth(), DIBwork.DIBHeight(), DIBwork.DIBhDC(), 0, 0,
                        gdi::SRCCOPY);
        }
        // The box's image as a bitmap of its own, which the clipboard then owns.
        const int32_t cw = picTemp.clientWidthPx(), ch = picTemp.clientHeightPx();
        const gdi::HDC mem = gdi::CreateCompatibleDC(0);
        const gdi::HBITMAP bmp = cw > 0 && ch > 0 ? gdi::CreateBitmap(cw, ch, 1, 32, nullptr) : 0;
        if (mem && bmp) {
            const gdi::HGDIOBJ old = gdi::SelectObject(mem, bmp);
            gdi::BitBlt(mem, 0, 0, cw, ch, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
            // The bitmap has to leave the device context before the clipboard can take it over.
            gdi::SelectObject(mem, old);
            if (sys::OpenClipboard(hWnd())) {
                // Emptying the clipboard makes this window its owner, and must come before new
                // data is placed.
                sys::EmptyClipboard();
                placed = gdi::SetClipboardData(sys::CF_BITMAP, bmp) != 0;
                sys::CloseClipboard();
            }
        }
        if (mem)
            gdi::DeleteDC(mem);
        // Once placed, the bitmap belongs to the system and must not be deleted here. If any step
        // before that failed, it is still ours and would leak.
        if (bmp && !placed)
            gdi::DeleteObject(bmp);
        picTemp.setPicture(nullptr);
        picTemp.Cls();
        DIBwork.ClearUp();
    }
    if (placed)
        ui::MsgBox(QStringLiteral("Copied to clipboard sucessfully."), ui::vbOKOnly, kTitle);
    else
        ui::MsgBox(QStringLiteral("Failed to copy the frame to the clipboard."), ui::vbExclamation, kTitle);
}

// Writes the animation and a small page that shows it to two files, then has the page opened. Each
// way out after the hourglass appears sets the pointer back.
void frmQvGIFani::AnimateInBrowser() {
    StopAnimation();
    if (mFrameCount < 1)
        return;
    // Saved without the comment, since this file serves only for viewing.
    if (!cGIF.Save(mBrowserImageFile, 0, QString())) {
        ui::MsgBox(QStringLiteral("Failed to obtain temp file."), ui::vbOKOnly, kTitle);
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    const QString crlf = QStringLiteral("\r\n");
    const QString page =
        QStringLiteral("<HTML><BODY>") + crlf + QStringLiteral("<table width='100%', height='100%'>") + crlf +
        QStringLiteral("<TR><TD  align='middle'  Valign='middle'>") + crlf + QStringLiteral("<IMG SRC=\"") +
        mBrowserImageFile + QStringLiteral("\"  border=0>") + crlf + QStringLiteral("</TD></TR>") + crlf +
        QStringLiteral("</table>") + crlf + QStringLiteral("</BODY></HTML>") + crlf;
    const QByteArray bytes = page.toUtf8();
    if (!sys::WriteFileAtomic(mBrowserPageFile, std::vector<uint8_t>(bytes.begin(), bytes.end()))) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Failed to obtain temp file."), ui::vbOKOnly, kTitle);
        return;
    }
    // A missing lookup function is treated like a lookup that found nothing.
    const QString program = BrowserFinder() ? BrowserFinder()(mBrowserPageFile) : QString();
    if (program.isEmpty()) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(QStringLiteral("Cannot not find associated browser"), ui::vbExclamation, kTitle);
        return;
    }
    if (BrowserOpener())
        BrowserOpener()(program, mBrowserPageFile);
    ui::Screen::setMousePointer(ui::vbDefault);
}

// Hands the animation to the window through a working file and takes the result back from the path
// in gFileToOpen. OpenEditPalette and OpenChangeBPP follow the same pattern.
void frmQvGIFani::SuperimposeOrAddBackground() {
    if (mFrameCount < 1)
        return;
    StopAnimation();
    if (IsFormLoaded(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd")))
        return;
    // Covers only the save, so that a button pressed meanwhile does not start a second command. It
    // is cleared before the failure message and before the window opens.
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // RestoreFrameSelection uses these after the reload, which fills the frame list anew.
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    gFileToOpen = gTempFolder + QStringLiteral("tmpBlendIn.tmp");
    const bool saved = SaveWhole(gFileToOpen);
    mBusy = false;
    if (!saved) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(kBackupFailed, ui::vbOKOnly, kTitle);
        return;
    }
    // This is the position in the list, counted from 0, so frame 3 is passed as "2".
    gDialogString2 = QString::number(cboFrame.ListIndex());
    // Emptied before the window opens, so a "1" found afterwards can only have been set while it
    // was shown.
    gDialogString.clear();
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniSupImpOrAddBkgd"));
    ui::Screen::setMousePointer(ui::vbDefault);
    if (gDialogString == QLatin1String("1") && !gFileToOpen.isEmpty()) {
        mFileSizeText = QString::number(QFileInfo(gFileToOpen).size());
        // The true makes ReloadAnimation prepare the display buffers again, whichever panel is
        // visible.
        if (ReloadAnimation(gFileToOpen, true)) {
            RestoreFrameSelection();
            ShowCurrentFileSize();
            SnapshotPalettes();
        }
        CommitChanges();
    }
    // The working file goes in every case, also when the window handed back nothing.
    for (const QString &f : {gTempFolder + QStringLiteral("tmpBlendIn.tmp"), gFileToOpen})
        if (!f.isEmpty() && FileExists(f))
            DeleteFileIfAllowed(f);
}

// ---- companions and reloading -----------------------------------------------------------------------

void frmQvGIFani::OpenEditSeriesPanel() {
    // Playback must end before the backup is written and the panel changes.
    StopAnimation();
    if (mFrameCount == 0)
        return;
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbHourglass);
    // This backup is what AbandonPanelWork loads back, so the panel does not open without it.
    if (!SaveWhole(mRestoreFile)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(kBackupFailed, ui::vbOKOnly, kTitle);
        return;
    }
    ui::Screen::setMousePointer(ui::vbDefault);
    // Remembered before the panel puts its own background choice in place.
    mSavedBgdPattern = int16_t(cboBgdPattern.ListIndex());
    cboBgdPattern.setListIndex(1);
    ShowOperationPanel(3);
    ui::DoEvents();
    // A frame at the start or end of the list cannot move further that way: with five frames,
    // index 0 disables the first button and index 4 the second.
    cmdShift(0).setEnabled(cboFrame.ListIndex() > 0);
    cmdShift(1).setEnabled(cboFrame.ListIndex() < cboFrame.ListCount() - 1);
    // All four lists offer the frame numbers from 1 to the count and start at the first.
    for (int16_t k = 0; k < 4; ++k) {
        ui::ComboBox &c = cboEditSeries(k);
        c.Clear();
        for (int32_t i = 1; i <= cboFrame.ListCount(); ++i)
            c.AddItem(QString::number(i));
        c.setListIndex(0);
        c.Refresh();
    }
    // Disabled while the series has no changes yet.
    cmdEditImageSeries(10).setEnabled(false);
    // The panel opens in the stopped state, with Stop hidden and its play button shown.
    cmdEditImageSeries(12).setVisible(false);
    cmdEditImageSeries(11).setVisible(true);
    ui::DoEvents();
}

void frmQvGIFani::OpenEditPalette() {
    if (mFrameCount < 1)
        return;
    StopAnimation();
    mBusy = true;
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    gFileToOpen = gTempFolder + QStringLiteral("tmpEditPalette.tmp");
    const bool saved = SaveWhole(gFileToOpen);
    mBusy = false;
    if (!saved) {
        ui::MsgBox(kBackupFailed, ui::vbOKOnly, kTitle);
        return;
    }
    if (IsFormLoaded(QStringLiteral("frmQvGIFaniEditPalette")))
        return;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // Passes the frame number, counted from 1, and the film strip's position, so that the window
    // can open at the same place.
    gDialogString = QString::number(ListFrame());
    gDialogString2 = QString::number(vsbFilm.Value());
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniEditPalette"));
    ui::DoEvents();
    // The result is taken over only for the answer "1" together with a file name; otherwise the
    // open animation stays as it was.
    if (gDialogString == QLatin1String("1") && !gFileToOpen.isEmpty()) {
        mFileSizeText = QString::number(QFileInfo(gFileToOpen).size());
        if (ReloadAnimation(gFileToOpen, false)) {
            ui::Screen::setMousePointer(ui::vbHourglass);
            FillFrameCombo();
            RestoreFrameSelection();
            ShowCurrentFileSize();
            SnapshotPalettes();
        }
        CommitChanges();
    }
    if (!gFileToOpen.isEmpty() && FileExists(gFileToOpen))
        DeleteFileIfAllowed(gFileToOpen);
    ui::Screen::setMousePointer(ui::vbDefault);
}

void frmQvGIFani::OpenChangeBPP() {
    if (mFrameCount < 1)
        return;
    StopAnimation();
    if (IsFormLoaded(QStringLiteral("frmQvGIFaniChangeBPP")))
        return;
    mBusy = true;
    ui::Screen::setMousePointer(ui::vbHourglass);
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    const QString P = gTempFolder + QStringLiteral("tmpChangeBPP.tmp");
    // The path is held locally too, because gFileToOpen can name another file once the window has
    // closed.
    gFileToOpen = P;
    const bool saved = SaveWhole(P);
    mBusy = false;
    if (!saved) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(kBackupFailed, ui::vbOKOnly, kTitle);
        return;
    }
    gDialogString = QString::number(ListFrame());
    gDialogString2 = QString::number(vsbFilm.Value());
    WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniChangeBPP"));
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
    if (gDialogString == QLatin1String("1") && !gFileToOpen.isEmpty()) {
        mFileSizeText = QString::number(QFileInfo(gFileToOpen).size());
        if (ReloadAnimation(gFileToOpen, false)) {
            RestoreFrameSelection();
            ShowCurrentFileSize();
            SnapshotPalettes();
        }
        CommitChanges();
    }
    // Both the file written here and the one handed back are removed. When they are the same, the
    // second round finds it gone and does nothing.
    for (const QString &f : {P, gFileToOpen})
        if (!f.isEmpty() && FileExists(f))
            DeleteFileIfAllowed(f);
}

// Puts back the animation saved when the panel was opened and returns to the frame selected now.
// mBusy is cleared first, even when the window is no longer loaded.
void frmQvGIFani::AbandonPanelWork() {
    mBusy = false;
    if (!IsLoaded())
        return;
    mRememberedFrame = ListFrame();
    mRememberedFilmTop = int16_t(vsbFilm.Value());
    // Without a backup file the animation is left as it is.
    if (FileExists(mRestoreFile) && ReloadAnimation(mRestoreFile, true)) {
        RestoreFrameSelection();
        ShowFrameCountInfo();
    }
}

// Loads a file into the open animation and brings everything derived from it up to date: palettes,
// frame list, buffers, film strip and display. The caller restores the selected frame afterwards.
bool frmQvGIFani::ReloadAnimation(const QString &inFileSpec, bool rebuildBuffers) {
    const int16_t code = cGIF.LoadFromGIFFile(inFileSpec);
    ui::DoEvents();
    if (code != 0) {
        // A failed load leaves the window without frames. The count of 0 makes the commands turn
        // away, and mBusy covers the clearing of the lists.
        mFrameCount = 0;
        mBusy = true;
        cboFrame.Clear();
        cboFrameData.Clear();
        mBusy = false;
        return false;
    }
    mFrameCount = cGIF.FramesCount();
    SnapshotPalettes();
    FillFrameCombo();
    // The buffers must be ready before the film strip and the frame are drawn below. They are
    // prepared on request, or whenever panel 4 is visible.
    if (fraOperation(4).Visible() || rebuildBuffers)
        PrepareDisplayBuffers();
    ShowFrameCountInfo();
    DrawFilmStrip(1);
    cboFrame_Click();
    // The main buttons return to the stopped state.
    cmdGIFaniMain(16).setVisible(true);
    cmdGIFaniMain(17).setVisible(false);
    return true;
}

// Shared by the operation panels for their play and stop buttons, which are passed in by index.
void frmQvGIFani::PanelPlay(ui::ControlArray<ui::CommandButton> &inButtons, int16_t inAnimate, int16_t inStop,
                            bool inPlay) {
    // One frame or none cannot be played, so only the timer is stopped and the buttons keep their
    // state.
    if (mFrameCount <= 1) {
        Timer1.setEnabled(false);
        return;
    }
    inButtons(inAnimate).setVisible(!inPlay);
    inButtons(inStop).setVisible(inPlay);
    if (inPlay) {
        StartPlayback();
    } else {
        // As with the main Stop button, waiting events are worked off after the timer stops and
        // before the selected frame is drawn again.
        Timer1.setEnabled(false);
        ui::DoEvents();
        cboFrame_Click();
    }
}

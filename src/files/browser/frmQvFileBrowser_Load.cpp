// The file browser's loading of the listed files: into the active document or a new one, the
// row tool tips, the popup menu, and the slide show and full-screen launchers.
#include "core/ProgramText.h"
#include "files/browser/frmQvFileBrowser.h"

#include "app/DocumentWindow.h"
#include "app/IMainWindowHost.h"
#include "app/IMenuHost.h"
#include "app/WindowRegistry.h"
#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/dialogs/MsgBox.h"

namespace {

// Looked for in gDataFolder by cmdSlideShow_Click, which only reports in its question whether the
// file is there.
const QString kMusic = QStringLiteral("QvSlide.vrm");

// The number at the start of a text (0 when there is none), as the toolkit's Val reads it.
int32_t LeadingNumber(const QString &t) {
    // Takes an optional sign and the digits after it, so " 12 abc" gives 12 and "-7" gives -7. A
    // text with no digits, or a number too large for 32 bits, fails the conversion and gives 0.
    const QString s = t.trimmed();
    int k = 0;
    if (k < s.size() && (s[k] == QLatin1Char('-') || s[k] == QLatin1Char('+')))
        ++k;
    while (k < s.size() && s[k].isDigit())
        ++k;
    bool ok = false;
    const int32_t v = s.left(k).toInt(&ok);
    return ok ? v : 0;
}

} // namespace

// Also called directly by optThumbnail_MouseUp after it has selected the tile's row, so a click on
// a tile and one on the list load through the same path.
void frmQvFileBrowser::FilList_Click() {
    if (!mBusy && FilList->ListCount() > 0)
        LoadSelectedFileToDocument(false);
}

void frmQvFileBrowser::NewDocumentWindow() {
    // The mode and the file name are handed over in globals, so both are set before the document
    // window is shown. A negative slot means that none was to be had: no window opens, and callers
    // must not count on a new active document.
    gOpenMode = 5;
    gFileToOpen = mFileSpec;
    const int16_t slot = AllocDocumentSlot();
    if (slot < 0)
        return;
    ShowDocumentInSlot(slot, ShortenPathForDisplay(gFileToOpen, 80));
}

void frmQvFileBrowser::LoadSelectedFileToDocument(bool inNewWindow) {
    // mLoadingThumbnails does double duty: it is set while a panel is drawn and also around each
    // quiet setListIndex, so a selection made by code ends here instead of loading a file.
    if (mLoadingThumbnails || FilList->ListCount() == 0 || FilList->ListIndex() < 0)
        return;
    // Kept for the refusal further down, because the three members are overwritten before the user
    // is asked.
    const QString shownFolder = mFolder, shownName = mFileName, shownSpec = mFileSpec;
    mFileName = FilList->List(FilList->ListIndex()).trimmed();
    mFolder = FolList->Path();
    // The folder must end in exactly one slash before the name is appended: "C:/pics" becomes
    // "C:/pics/", while "C:/" stays as it is.
    if (!mFolder.endsWith(QLatin1Char('/')))
        mFolder += QLatin1Char('/');
    mFileSpec = mFolder + mFileName;
    if (!FileExists(mFileSpec)) {
        ui::MsgBox(mFileSpec + kCrLf + QStringLiteral("File missing."), ui::vbOKOnly, kTitle);
        return;
    }
    const QString ext = ParseFilePath(mFileSpec, 6).toUpper();
    // The emptiness test comes first because every string contains the empty one. Without GDI+,
    // PNG and APNG files need zlib and TIFF files need FreeImage; other extensions go straight on.
    if (!ext.isEmpty() && QStringLiteral(".PNG/.APNG/.TIF/.TIFF").contains(ext) && !gGdiPlusAvailable) {
        if (ext == QLatin1String(".PNG") || ext == QLatin1String(".APNG")) {
            if (gZlibAvailable == 0) {
                ui::MsgBox(
                    QStringLiteral("GDIplus.dll not found and program-supplied zLIB.dll missing, cannot "
                                   "load this file."),
                    ui::vbOKOnly, kTitle);
                return;
            }
        } else if (!gFreeImageAvailable) {
            ReportGdiplusMissing(QString());
            return;
        }
    }
    // A gSDIOnly of -1 overrides a request for a new window, so the active document is reused.
    // With no document open this is false and the first one is created at the end of the method.
    const bool intoActive = AnyDocumentOpen() && (gSDIOnly == -1 || !inNewWindow);
    DocumentWindow *active = intoActive ? ActiveDocumentWindow() : nullptr;
    // The file takes the place of the active document's picture: a changed one is not given up
    // without the question (a stroke still held finished first), and No leaves the picture and
    // the browser as they are.
    if (active && !active->ConfirmReplaceImage()) {
        // The row of the picture shown is selected again (none when it is not listed), so that
        // another click on the refused row asks again.
        const QString listed = mFolder;
        // The document still shows the old picture, so the names must describe that one again
        // before the row is looked up.
        mFolder = shownFolder;
        mFileName = shownName;
        mFileSpec = shownSpec;
        int32_t row = -1;
        // Names are compared only when the list still shows the old picture's folder, since the
        // same name in another folder is a different file. The first match ends the loop; without
        // one, row stays -1 and nothing is selected.
        if (!shownName.isEmpty() && shownFolder == listed)
            for (int32_t i = 0; i < FilList->ListCount() && row < 0; ++i)
                if (FilList->List(i).trimmed() == shownName)
                    row = i;
        // Guards the selection so that it cannot start another load, and with it the same question
        // again.
        mLoadingThumbnails = true;
        FilList->setListIndex(row);
        mLoadingThumbnails = false;
        return;
    }
    // Done only once the load is going ahead, so a refusal skips this step. A caller that wants a
    // tile marked has to paint it afterwards, as optThumbnail_MouseUp does.
    ClearThumbnailHighlight();
    if (AnyDocumentOpen()) {
        if (intoActive) {
            if (active)
                active->LoadOpenFile(mFileSpec, 1);
        } else {
            NewDocumentWindow();
        }
        cmdAlign_Click();
        return;
    }
    NewDocumentWindow();
    // Only the first document is maximized. The pointer is null when no slot was free; the
    // alignment runs in either case.
    if (DocumentWindow *d = ActiveDocumentWindow())
        d->setWindowState(ui::vbMaximized);
    cmdAlign_Click();
}

void frmQvFileBrowser::FilList_MouseMove(int16_t, int16_t, float, float) {
    const QString plain =
        QStringLiteral("Left click filename to load to same Window.  Right click to diff Window.");
    const int32_t n = FilList->ListCount();
    if (n == 0) {
        FilList->setToolTipText(plain);
        return;
    }
    // The row is found from the pointer's screen position, not from the event's own coordinates,
    // which are ignored.
    const QPoint p = CursorPosition();
    const int32_t r = FilList->ItemFromPoint(p.x(), p.y());
    // Rows count from 0 but are shown from 1: the first row with a.jpg reads "1---> a.jpg".
    if (r >= 0 && r < n)
        FilList->setToolTipText(QString::number(r + 1) + QStringLiteral("---> ") + FilList->List(r));
    else
        FilList->setToolTipText(plain);
}

void frmQvFileBrowser::FilList_MouseUp(int16_t Button, int16_t, float, float) {
    if (Button != ui::vbRightButton || FilList->ListCount() == 0)
        return;
    FilList->Refresh();
    const QPoint p = CursorPosition();
    const int32_t r = FilList->ItemFromPoint(p.x(), p.y());
    if (r < 0 || r >= FilList->ListCount())
        return;
    // Selects the row under the pointer without loading it, so that the menu's commands, which
    // work on the selected row, apply to the file that was clicked.
    mLoadingThumbnails = true;
    FilList->setListIndex(r);
    mLoadingThumbnails = false;
    mHighlightedThumb = r;
    // Must follow the selection, because the enabled states are taken from ListIndex.
    UpdateBrowserPopupMenu();
    PopupMenu(*mnuPopUp, 2); // items react to the right button too
}

void frmQvFileBrowser::UpdateBrowserPopupMenu() {
    const bool row = FilList->ListIndex() >= 0 && FilList->ListCount() > 0;
    mnuPopUpSub(0).setEnabled(row);
    // A second window is offered only when gSDIOnly allows one; otherwise the load would go to the
    // active document anyway.
    mnuPopUpSub(1).setEnabled(row && gSDIOnly != -1);
    mnuPopUpSub(2).setEnabled(row);
    for (int16_t i : {4, 6, 8, 9, 11})
        mnuPopUpSub(i).setEnabled(false);
    mnuPopUpSub(13).setEnabled(true);
}

void frmQvFileBrowser::mnuPopUpSub_Click(int16_t Index) {
    switch (Index) {
    case 0:
        LoadSelectedFileToDocument(false);
        break;
    case 1:
        LoadSelectedFileToDocument(true);
        break;
    case 2:
        cmdFullScreenView_Click();
        break;
    default:
        break;
    }
}

// Selects a row without loading its file: the flag makes LoadSelectedFileToDocument return at
// once. It is reset straight after, as clicks would otherwise stay without effect.
void frmQvFileBrowser::SelectRowQuietly(int32_t inRow) {
    ClearThumbnailHighlight();
    mLoadingThumbnails = true;
    FilList->setListIndex(inRow);
    mLoadingThumbnails = false;
}

void frmQvFileBrowser::RestoreRowAfter(const QString &inIndexText) {
    // A text without a number reads as 0 and so selects the first row. A number outside the list,
    // which may have become shorter, leaves the selection alone.
    const int32_t i = LeadingNumber(inIndexText);
    if (i >= 0 && i < FilList->ListCount())
        SelectRowQuietly(i);
}

void frmQvFileBrowser::cmdSlideShow_Click() {
    const int32_t n = FilList->ListCount();
    if (n == 0) {
        ui::MsgBox(QStringLiteral("No file in list yet"), ui::vbOKOnly, kTitle);
        return;
    }
    // Without GDI+ the show is refused when the list holds nothing it could display. A specific
    // pattern is judged by its text; entry 0, which mixes formats, is judged file by file.
    if (!gGdiPlusAvailable) {
        if (cboPattern->ListIndex() != 0) {
            const QString t = cboPattern->Text().toUpper();
            if (t.contains(QLatin1String("PNG"))) {
                if (gZlibAvailable == 0) {
                    ui::MsgBox(QStringLiteral("GDIplus.dll not found and program-supplied zLIB.dll missing."),
                               ui::vbOKOnly, kTitle);
                    return;
                }
            } else if (t.contains(QLatin1String("TIF"))) {
                ReportGdiplusMissing(QString());
                return;
            }
        } else {
            bool found = false;
            for (int32_t i = 0; i < n && !found; ++i) {
                const QString name = FilList->List(i).trimmed().toUpper();
                // A name of four characters or fewer cannot hold both a base name and a
                // three-letter extension.
                if (name.size() <= 4)
                    continue;
                const bool png =
                    name.endsWith(QLatin1String(".PNG")) || name.endsWith(QLatin1String(".APNG"));
                const QString last4 = name.right(4);
                const bool tif = last4 == QLatin1String(".TIF") || last4 == QLatin1String("TIFF");
                // One usable file is enough: any other format counts, and a PNG counts when zlib
                // is present. A list of a.tif and b.jpg passes at b.jpg, while one of a.tif alone
                // is refused.
                if ((!png && !tif) || (png && gZlibAvailable == -1))
                    found = true;
            }
            if (!found) {
                ReportGdiplusMissing(
                    QStringLiteral("Currently listed files all require GDIplus.dll or zLIB.dll"));
                return;
            }
        }
    }
    static const char *sizeLines[4] = {
        "   Size:   Original size(s).", "   Size:   Original size(s), projected to full screen.",
        "   Size:   Uniform size per starting frame.",
        "   Size:   Uniform size per starting frame, projected to full screen."};
    QString text = QStringLiteral("Selected settings:  ") + kCrLf + kCrLf;
    const int32_t size = cboSlideSize->ListIndex();
    // With no size selected the index is -1 and the line is left out, which also keeps the array
    // access in range.
    if (size >= 0 && size < 4)
        text += QString::fromUtf8(sizeLines[size]) + kCrLf;
    text += QStringLiteral("   Display style:   ") + cboSlideStyle->Text().trimmed() + kCrLf;
    text += QStringLiteral("   Pace factor:   ") + cboSlidePace->Text().trimmed() + kCrLf;
    if (gNoSlideShowMusic == -1)
        text += QStringLiteral("   Background music:   Don't play music (per Options set).");
    else if (FileExists(gDataFolder + kMusic))
        text += QStringLiteral("   Background music:   Play file ") + kMusic + QStringLiteral(".");
    else
        text += QStringLiteral("   Background music:   (File ") + kMusic + QStringLiteral(" not found.)");
    text += kCrLf + kCrLf + QStringLiteral("Proceed to slide show?");
    if (ui::MsgBox(text, ui::vbYesNo | ui::vbQuestion, kTitle) == ui::vbNo)
        return;
    // gDialogString carries the selected row into the slide show and is read again afterwards as
    // the row to return to. No selection (-1) is passed as row 0.
    gDialogString = FilList->ListIndex() < 0 ? QStringLiteral("0") : QString::number(FilList->ListIndex());
    Hide();
    WindowRegistry::ShowModal(QStringLiteral("frmQvFileBrowserSlide"));
    // The browser can be unloaded while the modal window runs, so its controls are touched and it
    // is shown again only if it is still loaded.
    if (!IsLoaded())
        return;
    RestoreRowAfter(gDialogString);
    Show();
}

void frmQvFileBrowser::cmdFullScreenView_Click() {
    if (FilList->ListCount() == 0) {
        ui::MsgBox(QStringLiteral("Current folder does not have any supported graphics file."), ui::vbOKOnly,
                   kTitle);
        return;
    }
    gDialogMode = 2;
    WindowRegistry::ShowModal(QStringLiteral("frmQvFullScreenView"));
    // The same check as after the slide show: the list may be gone when the viewer closes.
    if (IsLoaded())
        RestoreRowAfter(gDialogString);
}

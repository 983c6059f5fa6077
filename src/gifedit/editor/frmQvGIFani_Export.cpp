// Frames out of the editor as one-image GIF files: the current frame to the paint program or to a
// file the user names, and every frame to numbered files, as stored or as the animation shows
// them. Every frame goes through one pipeline: a 32-bit picture, an optimal palette with error
// diffusion, an 8-bit scratch bitmap, and a one-image GIF through a scratch document.
#include "gifedit/editor/frmQvGIFani.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/basDirDialog.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniChangePal.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

clsQvDialog &ExportDialog() {
    static clsQvDialog own;
    return gDialog ? *gDialog : own;
}

// The pipeline after the 32-bit picture: the optimal palette with error diffusion and the 8-bit
// bitmap (made in memory exactly as writing the paletted scratch bitmap and reading it back gives
// it), then the one-image GIF written over the scratch file and read in as frame 1 of the scratch
// document T. False when a step fails.
bool MakeOneImageGIF(clsDIB &ioWork, clsDIB &io8, clsPal &ioPal, clsPalDither &ioDither, clsGIF &T,
                     const QString &inScratch, bool inTransparent) {
    const int32_t w = ioWork.DIBWidth(), h = ioWork.DIBHeight();
    if (!ioWork.ConvertDIB_To_DIB8BPP(ioWork, io8, ioPal, ioDither) || io8.DIBbpp() != 8)
        return false;
    // The converted bitmap holds the first image row in memory row 0 without being flagged so; the
    // GIF writer reads image rows by the flag: put the rows where the flag says they are.
    if (!io8.BottomUp()) {
        const size_t stride = size_t(io8.BytesPerScanline());
        std::vector<uint8_t> keep(stride);
        uint8_t *bits = io8.DIBBitsPtr();
        for (int32_t y = 0; y < h / 2; ++y) {
            uint8_t *a = bits + size_t(y) * stride, *b = bits + size_t(h - 1 - y) * stride;
            std::copy_n(a, stride, keep.data());
            std::copy_n(b, stride, a);
            std::copy_n(keep.data(), stride, b);
        }
    }
    if (!T.SaveGIFFrom_BPP8_DIB(inScratch, io8, ioPal, inTransparent, -1, false, QString(), false))
        return false;
    return T.FrameInsertBlank(1, w, h) && T.FrameReplaceImage(inScratch, 1);
}

} // namespace

bool frmQvGIFani::ExtractFrameToFile(const QString &inPath, int16_t inFrame, bool uniformSize,
                                     bool inTransparent) {
    if (inFrame < 1 || inFrame > cGIF.FramesCount())
        return false;
    const bool hasTransparency = cGIF.FrameUseTransparentColor(inFrame);
    const int32_t transparentColour = hasTransparency ? cGIF.FrameTransparentColor(inFrame) : -1;
    const int32_t w = uniformSize ? cGIF.BgdWidth() : cGIF.FrameWidth(inFrame);
    const int32_t h = uniformSize ? cGIF.BgdHeight() : cGIF.FrameHeight(inFrame);
    const QString scratch = gTempFolder + QStringLiteral("xxGIF256.bmp");
    clsGIF T;
    bool result = false;
    // The frame's transparent pixels keep its transparent colour in the picture (a backdrop of that
    // colour under the whole background), so that the palette holds it for the transparent entry.
    if (w > 0 && h > 0 && DIBwork.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        if (uniformSize)
            cGIF.FrameDraw(DIBwork.DIBhDC(), inFrame, 0, 0, true, true);
        else
            cGIF.FrameDraw(DIBwork.DIBhDC(), inFrame, int16_t(-cGIF.FrameLeft(inFrame)),
                           int16_t(-cGIF.FrameTop(inFrame)), true, true);
        if (MakeOneImageGIF(DIBwork, DIBwork2, mPal, mPalDither, T, scratch, hasTransparency)) {
            int32_t k = -1;
            if (hasTransparency) {
                const uint8_t r = uint8_t(transparentColour & 0xFF),
                              g = uint8_t((transparentColour >> 8) & 0xFF),
                              b = uint8_t((transparentColour >> 16) & 0xFF);
                for (int32_t i = 0; i < 256 && i < mPal.MaxCount(); ++i)
                    if (mPal.rgbR(uint8_t(i)) == r && mPal.rgbG(uint8_t(i)) == g &&
                        mPal.rgbB(uint8_t(i)) == b) {
                        k = i;
                        break;
                    }
                if (k >= 0) {
                    T.setFrameUseTransparentColor(1, true);
                    T.setFrameTransparentColorIndex(1, uint8_t(k));
                    if (k != 0)
                        MoveLocalTransparentEntry(T, 1, 0);
                    T.FrameMask(1, T.FrameTransparentColorIndex(1));
                }
            }
            T.setFrameTransparentColorIndex(1, 0);
            T.setFrameUseTransparentColor(1, inTransparent && k >= 0);
            if (!(inTransparent && k >= 0))
                T.FrameMask(1, 0);
            // The writer replaces an existing file only once the new one is complete.
            result = T.Save(inPath, 1, QString());
        }
    }
    DIBwork.ClearUp();
    DIBwork2.ClearUp();
    if (FileExists(scratch))
        DeleteFileIfAllowed(scratch);
    mPal.ClearUp();
    return result;
}

bool frmQvGIFani::ExportComposedFrame(const QString &inPath, int16_t inFrame) {
    if (inFrame < 1 || inFrame > cGIF.FramesCount())
        return false;
    const int32_t w = cGIF.BgdWidth(), h = cGIF.BgdHeight();
    const QString scratch = gTempFolder + QStringLiteral("xxGIF256.bmp");
    clsGIF T;
    bool result = false;
    if (w > 0 && h > 0 && DIBwork.CreateBlankDIB(w, h, 32, 0xFFFFFF)) {
        ComposeFrameForExport(cGIF, inFrame, DIBwork, DIBplayBgd);
        if (MakeOneImageGIF(DIBwork, DIBwork2, mPal, mPalDither, T, scratch, false)) {
            T.setFrameUseTransparentColor(1, false);
            T.setFrameTransparentColorIndex(1, 0);
            result = T.Save(inPath, 1, QString());
        }
    }
    DIBwork.ClearUp();
    DIBwork2.ClearUp();
    if (FileExists(scratch))
        DeleteFileIfAllowed(scratch);
    mPal.ClearUp();
    return result;
}

void frmQvGIFani::SelectFrameToPaintScreen() {
    StopAnimation();
    if (mFrameCount < 1)
        return;
    if (!mPaletteChanged && !mChangesCommitted &&
        ui::MsgBox(QStringLiteral("Load current frame to program main screen and end Animated GIF session?"),
                   ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbNo)
        return;
    gFileToOpen = gTempFolder + QStringLiteral("tmpSelFrame.gif");
    if (!ExtractFrameToFile(gFileToOpen, ListFrame(), ckbAtFullFrameSize->Value() == 1,
                            ckbSaveAsTransparent->Value() == 1)) {
        ui::MsgBox(QStringLiteral("Failed to select this frame."), ui::vbOKOnly, kTitle);
        return;
    }
    gDialogString = QStringLiteral("2");
    // Kept open by the unsaved-changes question: nothing is handed over.
    if (!Unload())
        gDialogString.clear();
}

void frmQvGIFani::ExtractSelectedFrame() {
    StopAnimation();
    if (mFrameCount < 1)
        return;
    const int16_t n = ListFrame();
    QString proposed =
        mDisplayName != QLatin1String("Untitled")
            ? QFileInfo(mFileSpec).completeBaseName() + QStringLiteral("_") + QString::number(n) +
                  QStringLiteral(".gif")
            : QDir(UserStartFolder(QString()))
                  .filePath(QStringLiteral("Untitled_") + QString::number(n) + QStringLiteral(".gif"));
    const QString answer =
        ExportDialog().ShowSave(int32_t(hWnd()), proposed, QStringLiteral("(*.gif)|*.gif"),
                                QStringLiteral("gif"), true, QString(), 1, QString(), QString());
    if (answer.isEmpty())
        return;
    if (!ExtractFrameToFile(answer, n, ckbAtFullFrameSize->Value() == 1, ckbSaveAsTransparent->Value() == 1))
        ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to select this frame."), answer), ui::vbOKOnly,
                   kTitle);
}

void frmQvGIFani::ExtractAllFrames() {
    StopAnimation();
    if (mFrameCount == 0)
        return;
    const QString q = QStringLiteral("\"");
    const int16_t choice = ui::MsgBox(
        QStringLiteral("Save current frames to individual files?\r\n\r\nClick ") + q + QStringLiteral("Yes") +
            q + QStringLiteral(" if to save per current frames (and per checkboxes opted) OR click ") + q +
            QStringLiteral("No") + q + QStringLiteral(" if to save frames per animation effects.\r\n\r\n"),
        ui::vbQuestion | ui::vbYesNoCancel, kTitle);
    if (choice == ui::vbCancel)
        return;
    const bool asStored = choice == ui::vbYes;
    mExtractFolder = UserStartFolder(mExtractFolder);
    const QString folder = BrowseForFolder(int32_t(hWnd()), QString(), mExtractFolder);
    if (folder.isEmpty())
        return;
    mExtractFolder = folder;
    const QString sep = folder.endsWith(QLatin1Char('/')) ? QString() : QStringLiteral("/");
    const QString base = mDisplayName != QLatin1String("Untitled")
                             ? folder + sep + QFileInfo(mFileSpec).completeBaseName()
                             : folder + sep + QStringLiteral("Untitled");
    const bool uniform = ckbAtFullFrameSize->Value() == 1, transparent = ckbSaveAsTransparent->Value() == 1;
    ui::Screen::setMousePointer(ui::vbHourglass);
    mBusy = true;
    lblFileSpec.setVisible(false);
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    for (int16_t i = 1; i <= mFrameCount; ++i) {
        const QString name = base + QStringLiteral("_") + (i < 10 ? QStringLiteral("0") : QString()) +
                             QString::number(i) + QStringLiteral(".gif");
        ui::DoEvents();
        const bool ok =
            asStored ? ExtractFrameToFile(name, i, uniform, transparent) : ExportComposedFrame(name, i);
        if (!ok) {
            mBusy = false;
            ui::Screen::setMousePointer(ui::vbDefault);
            lblFileSpec.setVisible(true);
            ResetProgressBar(picProgressContainer, picProgress, false, true);
            ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to extract frame ") + QString::number(i) +
                                                  QStringLiteral(" to file.\r\nOperation aborted."),
                                              name),
                       ui::vbOKOnly, kTitle);
            return;
        }
        UpdateProgressBar(picProgressContainer, picProgress, int32_t(std::nearbyint(i * 100.0 / mFrameCount)),
                          true);
    }
    lblFileSpec.setVisible(true);
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    mBusy = false;
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("Saved individual files in ") + folder + QStringLiteral("\r\n"), ui::vbOKOnly,
               kTitle);
}

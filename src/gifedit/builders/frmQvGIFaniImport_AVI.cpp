// The import window's video side: the frames of a video stream read into the animation, and the
// video panel's display with its frame list, stepping buttons, background choice, scroll bars and
// the choice of the transparent entry by a click on the display.
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>

namespace {

// The largest frame the animation model reads back as a later frame of a file.
constexpr int32_t kMaxSide = 2000;
constexpr int64_t kMaxPixels = 3000000;

} // namespace

bool frmQvGIFaniImport::ImportAVIFramesToGIF(const QString &inAVIFileSpec) {
    ui::Screen::setMousePointer(ui::vbHourglass);
    cGIF.ClearUp();
    media::VideoFrameReader video;
    auto fail = [&]() {
        video.Close();
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    };
    try {
        // The stream's frame size is held to the limit on its header, before any frame is decoded.
        if (!video.Open(inAVIFileSpec, gdi::PixelLimit(kMaxSide, kMaxPixels)))
            return fail();
        const int64_t n = video.FrameCount();
        ImportFrameCount = int32_t(std::min<int64_t>(n, kMaxFrames + 1));
        if (n < 1)
            return fail();
        if (n > kMaxFrames) {
            ui::MsgBox(QStringLiteral("Frame count in excess of ") + QString::number(kMaxFrames),
                       ui::vbOKOnly, kTitle);
            return fail();
        }
        const double delay = double(video.DurationMs()) / double(n) / 10.0;
        AVIDelay = int16_t(std::clamp(num::CLng(delay), 10, 100));
        // The size from the header: a frame larger than the model reads back is refused before any
        // frame is decoded.
        const int32_t w = video.Width(), h = video.Height();
        if (w < 1 || h < 1 || w > kMaxSide || h > kMaxSide || int64_t(w) * h > kMaxPixels)
            return fail();
        ResetProgressBar(picProgressContainer, picProgress, true, true);
        for (int16_t i = 1; i <= int16_t(n); ++i) {
            if (!cGIF.FrameInsertBlank(i, w, h))
                return fail();
            DIBtemp.ClearUp();
            // The flag asks for rows top row first in memory (a negative height), as the reader gives them.
            if (!DIBtemp.CreateBlankDIB(w, h, 32, 0xFFFFFF, true))
                return fail();
            if (!video.ReadFrame(i - 1, DIBtemp.DIBBitsPtr(), DIBtemp.BytesPerScanline()))
                return fail();
            if (!DIBtemp.ConvertDIB_To_DIB8BPP(DIBtemp, DIB8BPP, cPal, cPalDither))
                return fail();
            // A frame that does not take its image ends the import as a failed reduction does.
            if (!PutReducedFrame(i))
                return fail();
            cGIF.setLocalPaletteEntries(i, int16_t(cPal.MaxCount()));
            cGIF.setFrameDisposalMethod(i, 3);
            cGIF.setFrameDelay(i, AVIDelay);
            // A video frame has no transparent pixels: the frames stay opaque until the user
            // chooses a transparent colour (the display's or the palette grid's right click); entry
            // 0 is only the colour offered until then.
            cGIF.setFrameUseTransparentColor(i, false);
            cGIF.setFrameTransparentColorIndex(i, 0);
            UpdateProgressBar(picProgressContainer, picProgress, num::CLng(double(i) * 100.0 / double(n)),
                              true);
            if (ImportEnds()) {
                const QString tmp = gTempFolder + QStringLiteral("tmpGIFPal.tmp");
                if (FileExists(tmp))
                    DeleteFileIfAllowed(tmp);
                return fail();
            }
        }
        video.Close();
        cGIF.BgdChangeSize(int16_t(w), int16_t(h));
        cGIF.setPixelAspectRatio(0.0f);
        cGIF.setGlobalPaletteExists(false);
        cGIF.setGlobalPaletteEntries(0);
        for (int16_t f = 1; f <= int16_t(n); ++f) {
            RemoveUnusedLocalPaletteEntries(cGIF, f);
            cGIF.setLocalPaletteUsed(f, true);
        }
        AllOnGlobalPalette = false;
        if (ConvertAllFramesToGlobalPalette(cGIF) == n) {
            AllOnGlobalPalette = true;
            cGIF.setGlobalPaletteExists(true);
            for (int16_t f = 1; f <= int16_t(n); ++f)
                cGIF.setLocalPaletteUsed(f, false);
        }
        for (int16_t f = 1; f <= int16_t(n); ++f)
            if (cGIF.FrameUseTransparentColor(f))
                cGIF.FrameMask(f, cGIF.FrameTransparentColorIndex(f));
        const QString tmp = gTempFolder + QStringLiteral("tmpGIFPal.tmp");
        if (FileExists(tmp))
            DeleteFileIfAllowed(tmp);
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        ui::Screen::setMousePointer(ui::vbDefault);
        return true;
    } catch (...) {
        return fail();
    }
}

void frmQvGIFaniImport::DrawAVIFrame(int16_t inFrameIndex) {
    if (inFrameIndex < 1 || inFrameIndex > cGIF.FramesCount())
        return;
    const double dw = picAVIDisp.ScaleWidth(), dh = picAVIDisp.ScaleHeight();
    const int32_t left = cGIF.BgdWidth() < dw ? num::CLng((dw - cGIF.BgdWidth()) / 2.0) : 0;
    const int32_t top = cGIF.BgdHeight() < dh ? num::CLng((dh - cGIF.BgdHeight()) / 2.0) : 0;
    picAVIDisp.setPicture(nullptr);
    picAVIDisp.Cls();
    DrawFrameInto(picAVIDisp.hDC(), inFrameIndex, left, top, cboBgdPattern.ListIndex() == 0);
    picAVIDisp.setPicture(picAVIDisp.Image());
}

void frmQvGIFaniImport::cboFrameAVI_Click() {
    if (Busy || cboFrameAVI.ListCount() == 0)
        return;
    try {
        if (StopPreview())
            ui::DoEvents();
        const int32_t f = cboFrameAVI.ListIndex() + 1;
        if (f >= 1 && f <= ImportFrameCount)
            DrawAVIFrame(int16_t(f));
    } catch (...) {
    }
}

void frmQvGIFaniImport::cmdUpDownAVI_Click(int16_t Index) {
    if (ImportFrameCount < 2 || Busy)
        return;
    if (StopPreview())
        ui::DoEvents();
    const int32_t n = cboFrameAVI.ListCount();
    if (n < 1)
        return;
    const int32_t i = cboFrameAVI.ListIndex();
    if (Index == 1)
        cboFrameAVI.setListIndex(i >= n - 1 ? 0 : i + 1);
    else
        cboFrameAVI.setListIndex(i <= 0 ? n - 1 : i - 1);
}

void frmQvGIFaniImport::cboBgdPattern_Click() {
    if (Busy || cboFrameAVI.ListCount() == 0)
        return;
    try {
        StopPreview();
        cboFrameAVI.setListIndex(0);
        DrawAVIFrame(int16_t(cboFrameAVI.ListIndex() + 1));
    } catch (...) {
    }
}

void frmQvGIFaniImport::hsbAVI_Change() {
    picAVIDisp.setLeft(-hsbAVI.Value());
}

void frmQvGIFaniImport::vsbAVI_Change() {
    picAVIDisp.setTop(-vsbAVI.Value());
}

void frmQvGIFaniImport::picAVIDisp_MouseUp(int16_t Button, float X, float Y) {
    try {
        if (!picAVIDisp.Picture() || cboFrameAVI.ListCount() == 0 || Button == ui::vbLeftButton)
            return;
        if (cboBgdPattern.ListIndex() == 1) {
            ui::MsgBox(QStringLiteral("To change transparent color, you must set background to ") + kCrLf +
                           QStringLiteral("\"Include Transparent Color\" first."),
                       ui::vbOKOnly, kTitle);
            return;
        }
        const QString q =
            cGIF.LocalPaletteUsed(int16_t(ImportFrameCount))
                ? QStringLiteral("One or more frames do not use global palette, chaninging ") + kCrLf +
                      QStringLiteral(
                          "global transparent color index may affect those frames.  Proceed still?") +
                      kCrLf
                : QStringLiteral("Proceed to change transparent color index?");
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        const int32_t colour = picAVIDisp.Point(num::CLng(double(X)), num::CLng(double(Y))) & 0xFFFFFF;
        const int16_t entries = cGIF.GlobalPaletteEntries();
        for (int16_t e = 0; e < entries && e < 256; ++e)
            if (cGIF.GlobalPaletteColor(e) == colour) {
                SetTransparentIndexEverywhere(uint8_t(e));
                break;
            }
        DrawAVIFrame(int16_t(cboFrameAVI.ListIndex() + 1));
    } catch (...) {
    }
}

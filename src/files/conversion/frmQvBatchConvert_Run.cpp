// The batch converter's run: every listed source loaded, converted by the target's branch at the
// depth its colours and alpha call for, and written under its numbered name; the counts and the
// report at the end.
#include "files/conversion/frmQvBatchConvert.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/conversion/OutputGuard.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <algorithm>
#include <exception>

namespace {

const char *const kTargetExt[] = {".bmp", ".png", ".tiff", ".tga", ".pcx", ".jpg", ".gif"};

QString Number3(int32_t i) {
    if (i < 10)
        return QStringLiteral("00") + QString::number(i);
    if (i < 100)
        return QStringLiteral("0") + QString::number(i);
    return QString::number(i);
}

bool PlaneFits(int32_t w, int32_t h) {
    return gAlphaPlane.dimensioned() && gAlphaPlane.ubound(1) + 1 == w && gAlphaPlane.ubound(2) + 1 == h &&
           gAlphaPlane.lbound(1) == 0 && gAlphaPlane.lbound(2) == 0;
}

// A 32-bit image without alpha in use: a working copy of it holds the same pixels.
bool PlainOpaque(const clsDIB &inDIB) {
    return inDIB.DIBhDIB() != 0 && !inDIB.DIBhasAlpha() && inDIB.DIBbpp() == 32 &&
           inDIB.InfoHeader().biBitCount == 32;
}

} // namespace

QString frmQvBatchConvert::FailedPathLine(const QString &inPath) {
    constexpr qsizetype kWidth = 34, kMinHead = 8;
    const QString p = inPath.trimmed();
    if (p.size() <= kWidth)
        return p;
    // The file name with its "/" when it fits beside a short beginning, else the name's last part.
    const qsizetype slash = p.lastIndexOf(u'/');
    qsizetype tail = std::min(slash >= 0 ? p.size() - slash : p.size(), kWidth - kMinHead);
    qsizetype head = kWidth - tail;
    // Never half a character made of two UTF-16 units.
    if (p.at(head - 1).isHighSurrogate())
        --head;
    if (p.at(p.size() - tail).isLowSurrogate())
        --tail;
    return p.left(head) + QStringLiteral("...") + p.right(tail);
}

QString frmQvBatchConvert::OutputFileName(const QString &inSource, int32_t inIndex) const {
    const int t = TargetIndex();
    return DestinationFolder + ParseFilePath(inSource, 5) + u'_' + ParseFilePath(inSource, 7) + u'_' +
           Number3(inIndex) + QString::fromLatin1(t >= 0 ? kTargetExt[t] : "");
}

bool frmQvBatchConvert::WorkingCopy(clsDIB &inFrom) {
    if (!DIBwork.CreateBlankDIB(inFrom.DIBWidth(), inFrom.DIBHeight(), 32, 0xFFFFFF))
        return false;
    DIBwork.PaintFromDIBtoDIB(inFrom, DIBwork);
    return true;
}

void frmQvBatchConvert::WriteAlphaIn() {
    const int32_t w = DIBwork.DIBWidth(), h = DIBwork.DIBHeight();
    if (!PlaneFits(w, h))
        return; // no read beyond the plane: the alpha bytes stay as the copy left them
    PixelArrayView v;
    MapDIBToPixelArray(v, DIBwork);
    // The plane's row 0 is the top row; the bitmap stores its bottom row first (BottomUp() True
    // means top-down rows).
    for (int32_t y = 0; y < h; ++y) {
        BGRA *row = v.row(DIBwork.BottomUp() ? y : h - 1 - y);
        const uint8_t *a = &gAlphaPlane(0, y);
        for (int32_t x = 0; x < w; ++x)
            row[x].a = a[x];
    }
}

bool frmQvBatchConvert::PalettedReduction(int32_t inBits, const QString &inFile) {
    bool ok = false;
    if (inBits == 8) {
        cPal.CreateOptimal(DIBwork, 256, 8);
        ok = cPalDither.DitherToPalette256(DIBwork, cPal, true);
    } else if (inBits == 4) {
        cPal.CreateOptimal(DIBwork, 16, 8);
        ok = cPalDither.DitherToPalette16(DIBwork, cPal, true);
    } else {
        cPal.CreatePalette2();
        ok = cPalDither.DitherToPalette01(DIBwork, cPal);
    }
    return ok && DIBwork.Save_DIB_To_File_Paletted(inFile, DIBwork, cPal, cPalDither, inBits);
}

bool frmQvBatchConvert::ReduceThroughTemp(int32_t inBits, const std::function<bool(clsDIB &)> &inWriter,
                                          bool inTurnRows) {
    const QString tmp = ProgramTempFolder() + QStringLiteral("xxConv256.bmp");
    const bool reduced = PalettedReduction(inBits, tmp);
    clsDIB reloaded;
    const bool read = reduced && reloaded.CreateDIBFromFile(tmp, kPictureLimit, inTurnRows, false);
    QFile::remove(tmp); // the hand-over is done
    if (!read)
        return false;
    const bool ok = inWriter(reloaded);
    reloaded.ClearUp();
    return ok;
}

bool frmQvBatchConvert::ConvertLoaded(const QString &out, bool inNotSaveAs32BPP) {
    const int32_t w = DIBdisp.DIBWidth(), h = DIBdisp.DIBHeight();
    const int32_t effective = PNGBelow32BPP ? 24 : SourceBPP;
    const int t = TargetIndex();
    switch (t) {
    case 0: { // BMP
        if (effective == 32 && !inNotSaveAs32BPP) {
            if (!WorkingCopy(DIBraw))
                return false;
            WriteAlphaIn();
            DIBwork.setDIBhasAlpha(true);
            return DIBwork.Save_DIB_To_File(out, DIBwork);
        }
        if (!PlainOpaque(DIBdisp)) {
            if (!WorkingCopy(DIBdisp))
                return false;
            const int32_t d = DIBwork.BPPperActualDIB(DIBwork, true);
            if (d <= 8)
                return PalettedReduction(d, out);
            return DIBwork.Save_DIB_To_File(out, DIBwork);
        }
        // The display image is what a working copy would hold: judged and written in place, copied
        // only for the palette reduction, which turns the copy's pixels.
        const int32_t d = DIBdisp.BPPperActualDIB(DIBdisp, true);
        if (d <= 8)
            return WorkingCopy(DIBdisp) && PalettedReduction(d, out);
        return DIBdisp.Save_DIB_To_File(out, DIBdisp);
    }
    case 1:   // PNG
    case 2: { // TIFF
        const int32_t code = t == 1 ? 3 : 4;
        if (t == 1 && !gGdiPlusAvailable) {
            cPNG.setInterlacing(0);
            cPNG.setHasBKGDChunk(false);
            cPNG.setHasTranspColor(false);
            int32_t rc = -1;
            if (effective == 32) {
                cPNG.setHasAlphaForSave(true);
                if (!PlaneFits(w, h) || DIBraw.DIBWidth() != w || DIBraw.DIBHeight() != h) {
                    cPNG.ClearUp();
                    return false;
                }
                cPNG.SetAlphaBytes(gAlphaPlane.raw());
                rc = cPNG.SavePNG(out, DIBraw.DIBhDC(), w, h, 32);
            } else {
                cPNG.setHasAlphaForSave(false);
                if (DIBdisp.BPPperActualDIB(DIBdisp, false) > 8) {
                    rc = cPNG.SavePNG(out, DIBdisp.DIBhDC(), w, h, 24);
                } else {
                    if (!WorkingCopy(DIBdisp))
                        return false;
                    rc = ReduceThroughTemp(
                             8, [&](clsDIB &d) { return cPNG.SavePNG_Paletted(out, d, w, h, 8) == 0; }, false)
                             ? 0
                             : -1;
                }
            }
            cPNG.ClearUp();
            return rc == 0;
        }
        if (effective == 32) {
            if (!PlaneFits(w, h) || !WorkingCopy(DIBraw))
                return false;
            WriteAlphaIn();
            return GdipSaveDIBAs(DIBwork, out, code);
        }
        const int32_t d = DIBdisp.BPPperActualDIB(DIBdisp, t == 2);
        if (d > 8) {
            // The PNG writer takes the rows of the display image itself.
            if (t == 1 && PlainOpaque(DIBdisp))
                return GdipSaveDIBAsPNGorTIFF(DIBdisp, out, code);
            if (!DIBwork.CreateBlankDIB(w, h, 24, 0xFFFFFF))
                return false;
            DIBwork.PaintFromDIBtoDIB(DIBdisp, DIBwork);
            return GdipSaveDIBAsPNGorTIFF(DIBwork, out, code);
        }
        if (!WorkingCopy(DIBdisp))
            return false;
        if (t == 1)
            return ReduceThroughTemp(8, [&](clsDIB &p) { return GdipSaveDIBAsFormat(p, out, 3); });
        // The 1-bit writer turns the rows back like the 4- and 8-bit ones: no flip before it.
        return ReduceThroughTemp(d, [&](clsDIB &p) {
            return d == 8   ? GdipSaveDIBAsFormat(p, out, 4)
                   : d == 4 ? GdipSaveDIBAsPNG(p, out, 4)
                            : GdipSaveDIBAsTIFF(p, out, 4);
        });
    }
    case 3: { // TGA
        cTGA.setToCompress(true);
        bool ok = false;
        if (effective == 32 && PlaneFits(DIBraw.DIBWidth(), DIBraw.DIBHeight()) && DIBraw.DIBWidth() == w &&
            DIBraw.DIBHeight() == h) {
            // The writer takes the alpha with the bottom row first.
            Array2D<uint8_t> rev(0, w - 1, 0, h - 1);
            for (int32_t y = 0; y < h; ++y)
                std::copy_n(&gAlphaPlane(0, h - 1 - y), w, &rev(0, y));
            ok = cTGA.SaveTGA_32BPP(out, DIBraw.DIBhDC(), w, h, rev);
        } else if (DIBdisp.BPPperActualDIB(DIBdisp, false) > 8) {
            ok = cTGA.SaveTGA(out, DIBdisp.DIBhDC(), w, h);
        } else {
            ok = cTGA.SaveTGA_8BPP(out, DIBdisp.DIBhDC(), w, h);
        }
        cTGA.ClearUp();
        return ok;
    }
    case 4: { // PCX
        cPCX.setToCompress(true);
        const int32_t d = DIBdisp.BPPperActualDIB(DIBdisp, true);
        bool ok = d > 8   ? cPCX.SavePCX24(out, DIBdisp.DIBhDC(), w, h)
                  : d > 1 ? cPCX.SavePCX08(out, DIBdisp.DIBhDC(), w, h)
                          : cPCX.SavePCX01(out, DIBdisp.DIBhDC(), w, h);
        cPCX.ClearUp();
        return ok;
    }
    case 5: // JPG
        return SaveDIBAsJPEG(out, DIBdisp, gGdiPlusAvailable, cboQualityOfJPG->ListIndex() * 10 + 55);
    case 6: { // GIF
        bool ok = DIBdisp.ConvertDIB_To_DIB8BPP(DIBdisp, DIBwork, cPal, cPalDither);
        if (ok)
            ok = gGdiPlusAvailable
                     ? GdipSaveDIBAsFormat(DIBwork, out, 1)
                     : cGIF.SaveGIFFrom_BPP8_DIB(out, DIBwork, cPal, false, -1, false, QString(), false);
        cPal.ClearUp();
        cPalDither.ClearUp();
        return ok;
    }
    default:
        return false;
    }
}

void frmQvBatchConvert::RunBatchConversion() {
    ui::DoEvents();
    if (TargetFormat == "TIFF" && !gGdiPlusAvailable)
        return;
    if (lisEntries.ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No files on list yet."));
        return;
    }
    if (DestinationFolder.isEmpty()) {
        ui::MsgBox(QStringLiteral("Destination folder not selected yet."));
        return;
    }
    if (!DirExists(DestinationFolder)) {
        ui::MsgBox(QStringLiteral("Destination folder not found."));
        return;
    }
    const int32_t count = lisEntries.ListCount();
    const QString question =
        QStringLiteral("Batch convert file formaat for ") + QString::number(count) +
        QStringLiteral(" files.") + kCrLf + kCrLf +
        QStringLiteral(
            "Saved files will be the original file names plus source file ext and a numerical ref. ") +
        kCrLf + kCrLf + QStringLiteral("Proceed?") + kCrLf + kCrLf;
    if (ui::MsgBox(question, ui::vbQuestion | ui::vbYesNo) != ui::vbYes)
        return;

    Busy = true;
    running_ = true;
    drvList.setEnabled(false);
    FolList.setEnabled(false);
    for (int16_t i = 0; i < 4; ++i)
        cmdButton(i).setEnabled(false);
    cmdAbort.setVisible(true);
    lblProgressReport.setCaption(QStringLiteral("Processing  1 ...."));
    runCount_ = count;
    runDone_ = 0;
    ShowProgress(0);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbHourglass);
    int32_t processed = 0, failures = 0;
    QString failed[6];
    QString unwritten;
    const bool notAs32 = ckbNotSaveAs32BPP->Value() == 1;
    QStringList sources;
    for (int32_t i = 0; i < count; ++i)
        sources << lisEntries.List(i).trimmed();
    const OutputGuard guard(sources);
    const bool keepAlpha = TargetFormat != "JPG" && TargetFormat != "GIF";
    // The outputs are new copies of sources that stay: one lost to a crash loses nothing else, so
    // they reach their names without waiting for the disk (an output replacing a file still does).
    const sys::UnflushedNewFiles unflushed;

    for (int32_t i = 0; i < count; ++i) {
        if (RunStopAsked())
            break;
        const QString src = sources[i];
        const QString out = OutputFileName(src, i);
        bool ok = false, loaded = false;
        try {
            bool keep = keepAlpha;
            ok = loaded = LoadImageFileToDIB(src, keep);
            Busy = true; // the loader clears it on return
            // A protected output or one of the run's own sources fails this source and stays.
            if (ok)
                ok = guard.MayWrite(out) && ConvertLoaded(out, notAs32);
        } catch (const std::exception &) {
            ok = false;
        }
        // The first output that could not be written is named with the reason in the report.
        if (!ok && loaded && unwritten.isEmpty())
            unwritten = out;
        if (!ok) {
            ++failures;
            if (failures <= 6)
                failed[failures - 1] = src;
        }
        ++processed;
        runDone_ = processed;
        ShowProgress(0);
        lblProgressReport.setCaption(QStringLiteral("Processing  ") + QString::number(processed + 1) +
                                     QStringLiteral(" ...."));
        ui::DoEvents();
        if (RunStopAsked())
            break;
    }
    // A close that waits for the run is its Abort: the files written stay, the window closes once
    // the run has returned.
    if (CloseWaiting() || !IsLoaded())
        AbortRequested = true;

    ui::Screen::setMousePointer(ui::vbDefault);
    Busy = false;
    running_ = false;
    drvList.setEnabled(true);
    FolList.setEnabled(true);
    for (int16_t i = 0; i < 4; ++i)
        cmdButton(i).setEnabled(true);
    cmdAbort.setVisible(false);
    lblProgressReport.setCaption(QString());
    Progress.setValue(0);
    ui::DoEvents();
    if (AbortRequested) {
        AbortRequested = false;
        if (IsLoaded()) // (a window unloaded meanwhile says nothing more)
            ui::MsgBox(QStringLiteral("Process aborted"), ui::vbExclamation);
    } else if (failures == 0) {
        ui::MsgBox(QStringLiteral("Conversion completed.") + kCrLf + kCrLf + QString::number(processed) +
                       QStringLiteral(" files converted.") + kCrLf,
                   ui::vbInformation);
    } else {
        QString list;
        for (const QString &f : failed) {
            if (f.isEmpty())
                break;
            list += FailedPathLine(f) + kCrLf;
        }
        if (failures > 6)
            list += QStringLiteral("....") + kCrLf;
        const QString report = QStringLiteral("Conversion completed.") + kCrLf + kCrLf +
                               QString::number(processed - failures) +
                               QStringLiteral(" converted.  Unable to convert ") + QString::number(failures) +
                               QStringLiteral(".") + kCrLf + kCrLf +
                               QStringLiteral("File(s) failed to convert:") + kCrLf + kCrLf + list + kCrLf;
        ui::MsgBox(unwritten.isEmpty() ? report : sys::SaveFailedMessage(report, unwritten),
                   ui::vbInformation);
    }
    WriteLastFolder(DestinationFolder);
    DIBwork.ClearUp();
    if (closeAfterRun_) {
        closeAfterRun_ = false;
        Unload();
    }
}

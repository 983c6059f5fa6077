// The resize window's working operations: the fit, the resize with its margins and alpha cutoff,
// the writers by the source's format, and the single and batch runs.
#include "files/conversion/frmQvBatchResize.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/DIBViews.h"
#include "core/basGDIProc.h"
#include "core/basQvMainPro.h"
#include "files/conversion/OutputGuard.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

#include <cmath>
#include <exception>

namespace {

// Entries carry their dot and are compared whole after splitting at the slashes, so a new format
// needs its own upper-case entry. JPEG and GIF are absent, so their sources are loaded with keep
// false.
const QString kAlphaKept = QStringLiteral(".PNG/.APNG/.TIF/.TIFF/.TGA/.BMP");

bool KeepsAlpha(const QString &inExt) {
    return inExt.size() >= 4 && kAlphaKept.split(u'/').contains(inExt.toUpper());
}

// A PNG's transparent colour as the writers accept it. Black stays black: putting white in its
// place would make the white pixels of the result transparent.
bool AcceptedTranspColor(int32_t c) {
    // Values outside 24 bits are refused: -1 fails, while 0 passes as black. Callers must
    // therefore test this result and not whether the colour is nonzero.
    return c >= 0 && c <= 0xFFFFFF;
}

// The memory row of the k-th bitmap row counted from the bottom (BottomUp() True means top-down rows).
int32_t RowFromBottom(const clsDIB &d, int32_t k) {
    // With top-down rows and a height of 10, k = 0 gives memory row 9. With bottom-up rows k is
    // already the memory row.
    return d.BottomUp() ? d.DIBHeight() - 1 - k : k;
}

} // namespace

// The smaller of the two ratios scales the image, so both sides fit. 300 x 200 into 640 x 480 has
// ratios 2.133 and 2.4: the width becomes 640, the height 426.67 rounds to 427, and top is 26.5,
// rounded to the even 26.
ResizeFit FitKeepingAspect(int32_t W, int32_t H, int32_t NW, int32_t NH) {
    ResizeFit f;
    // Guards the divisions below. The all-zero fit returned here fails the caller's test for sides
    // of at least 1.
    if (W <= 0 || H <= 0)
        return f;
    const float rx = float(double(NW) / double(W));
    const float ry = float(double(NH) / double(H));
    // Equal ratios also take this branch: 1000 x 750 into 640 x 480 gives 0.64 twice, the height
    // is set to 480 and the width computes to 640.
    if (rx >= ry) {
        f.h = NH;
        f.w = int32_t(std::nearbyint(double(ry) * W));
    } else {
        f.w = NW;
        f.h = int32_t(std::nearbyint(double(rx) * H));
    }
    // In the default rounding mode nearbyint takes halves to the even number: a spare 3 pixels
    // gives 1.5 and so 2, a spare 1 gives 0.5 and so 0. The offset stays within the spare space
    // either way.
    f.left = int32_t(std::nearbyint((NW - f.w) / 2.0));
    f.top = int32_t(std::nearbyint((NH - f.h) / 2.0));
    return f;
}

// Works on the picture last loaded into DIBdisp and leaves the result in DIBnew, for 32-bit
// sources with its alpha in gAlphaPlane. That path overwrites DIBraw and gAlphaPlane, so a picture
// must be loaded again before it is resized a second time; otherwise the size checks below refuse
// it.
bool frmQvBatchResize::ResizeKeepingAspect() {
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The destructor puts the pointer back on every way out, early returns and exceptions
    // included. Callers that go on working must set the hourglass again afterwards.
    struct Restore {
        ~Restore() { ui::Screen::setMousePointer(ui::vbDefault); }
    } restore;
    try {
        const bool gdip = gGdiPlusAvailable && ckbUseGDIplus.Value() == 1;
        // The cutoff is the list position, not the text shown. Alpha must exceed it to survive, so
        // with no entry selected (-1) every alpha value is kept.
        const int32_t C = cboAlphaCutoff.ListIndex();
        const int32_t W = DIBdisp.DIBWidth(), H = DIBdisp.DIBHeight();
        const int32_t NW = txbWidth->Text().toInt(), NH = txbHeight->Text().toInt();
        // toInt gives 0 for an empty or non-numeric box, which is refused here. An unchanged size
        // also returns false, so callers that want to report it separately compare the sizes
        // first.
        if (W <= 0 || H <= 0 || NW <= 0 || NH <= 0 || (NW == W && NH == H))
            return false;
        const ResizeFit f = FitKeepingAspect(W, H, NW, NH);
        // Very long, thin images can round to nothing: 10000 x 10 into 100 x 100 gives a height of
        // 0.1, rounded to 0.
        if (f.w < 1 || f.h < 1)
            return false;
        // WriteResized works out the depth with the same expression. The two must agree, or a
        // result made on one path would be written as if it came from the other.
        const int32_t depth = PNGBelow32BPP ? 24 : SourceBPP;
        if (depth == 32) {
            // Colours come from DIBraw and alpha from gAlphaPlane, joined pixel by pixel, so both
            // must have the size of DIBdisp.
            if (!gAlphaPlane.dimensioned() || gAlphaPlane.count(1) != W || gAlphaPlane.count(2) != H ||
                DIBraw.DIBWidth() != W || DIBraw.DIBHeight() != H)
                return false;
            if (!DIBwork.CreateBlankDIB(W, H, 32, 0xFFFFFF))
                return false;
            DIBwork.PaintFromDIBtoDIB(DIBraw, DIBwork);
            // Alpha joins the colours before resampling, so both are scaled together and stay
            // aligned at the new size.
            DIBwork.Fill_DIB_With_AlphaValues(DIBwork, gAlphaPlane, true);
            if (gdip) {
                if (!GdipResampleDIB(DIBwork, f.w, f.h, true, 0xFFFFFF, true, true))
                    return false;
                // Both branches leave the fitted image in DIBraw, so the size check and the row
                // copy below serve either resampler.
                DIBwork.CloneDIB(DIBwork, DIBraw);
            } else {
                if (!DIBtemp.CreateBlankDIB(f.w, f.h, 32, 0xFFFFFF))
                    return false;
                DIBtemp.BiLinearResizeDIB32(DIBwork, DIBtemp);
                DIBtemp.CloneDIB(DIBtemp, DIBraw);
            }
            if (DIBraw.DIBWidth() != f.w || DIBraw.DIBHeight() != f.h ||
                !DIBnew.CreateBlankDIB(NW, NH, 32, 0xFFFFFF))
                return false;
            PixelArrayView src, dst;
            MapDIBToPixelArray(src, DIBraw);
            MapDIBToPixelArray(dst, DIBnew);
            if (!src.attached() || !dst.attached())
                return false;
            // The copy below touches only the image's rectangle, so the margins get their zero
            // alpha here and keep the white colour of the blank bitmap.
            for (int32_t y = 0; y < NH; ++y) {
                BGRA *row = dst.row(y);
                for (int32_t x = 0; x < NW; ++x)
                    row[x].a = 0;
            }
            // Rows by bitmap row from the bottom: the image's bottom row lands top rows above the
            // bottom row of the result.
            for (int32_t k = 0; k < f.h; ++k) {
                const BGRA *s = src.row(RowFromBottom(DIBraw, k));
                // Fitting 20 x 10 into 32 x 19 gives 32 x 16 with top 2: bitmap row 0 lands on row
                // 2 from the bottom, leaving two margin rows below and one above.
                BGRA *d = dst.row(RowFromBottom(DIBnew, k + f.top)) + f.left;
                for (int32_t x = 0; x < f.w; ++x) {
                    d[x].b = s[x].b;
                    d[x].g = s[x].g;
                    d[x].r = s[x].r;
                    // Pixels at or below the cutoff become fully transparent but keep their
                    // colour; the others keep their exact alpha. With C = 24, alpha 24 turns to 0
                    // and 25 stays 25.
                    d[x].a = s[x].a > C ? s[x].a : 0;
                }
            }
            // The plane now describes the result instead of the source, with its row 0 at the top
            // of the picture. WriteResized compares its size with DIBnew to decide whether there
            // is alpha to write.
            gAlphaPlane.redim(0, NW - 1, 0, NH - 1);
            for (int32_t y = 0; y < NH; ++y) {
                const BGRA *r = dst.row(RowFromBottom(DIBnew, NH - 1 - y));
                uint8_t *a = &gAlphaPlane(0, y);
                for (int32_t x = 0; x < NW; ++x)
                    a[x] = r[x].a;
            }
            return true;
        }
        if (gdip) {
            const int32_t B =
                PNGBelow32BPP && AcceptedTranspColor(PNGTranspColor) ? PNGTranspColor : 0xFFFFFF;
            // The resampler changes the bitmap it is given, so it gets a copy and DIBdisp keeps
            // the source pixels.
            if (!DIBtemp.CreateBlankDIB(W, H, 24, 0xFFFFFF))
                return false;
            DIBtemp.PaintFromDIBtoDIB(DIBdisp, DIBtemp);
            if (!GdipResampleDIB(DIBtemp, f.w, f.h, false, B, false, false))
                return false;
        } else {
            if (!DIBtemp.CreateBlankDIB(f.w, f.h, 32, 0xFFFFFF))
                return false;
            DIBtemp.BiLinearResizeDIB32(DIBdisp, DIBtemp);
        }
        // The result has 32 bits here too, though the source has no alpha to keep. The writers go
        // by the source depth and the alpha plane, not by the depth of DIBnew.
        if (!DIBnew.CreateBlankDIB(NW, NH, 32, 0xFFFFFF))
            return false;
        DIBnew.PaintFromDIBtoDIB(DIBtemp, DIBnew, f.left, f.top);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

// The source's extension alone picks the format: a JPEG source saved as chosen.png still holds
// JPEG data. An extension that matches none of the tests is written as a bitmap.
bool frmQvBatchResize::WriteResized(const QString &inFile, const QString &inSourceExt) {
    const QString ext = inSourceExt.toUpper();
    const int32_t NW = DIBnew.DIBWidth(), NH = DIBnew.DIBHeight();
    // The plane's size is checked as well as the depth, so a plane that does not fit this result
    // is not used.
    const bool alpha =
        (PNGBelow32BPP ? 24 : SourceBPP) == 32 && gAlphaPlane.count(1) == NW && gAlphaPlane.count(2) == NH;
    if (ext == ".JPG" || ext == ".JPEG" || ext == ".JPE")
        return SaveDIBAsJPEG(inFile, DIBnew, gGdiPlusAvailable, 75);
    if (ext == ".GIF") {
        bool ok = DIBtemp.CreateBlankDIB(NW, NH, 32, 0xFFFFFF) &&
                  DIBnew.ConvertDIB_To_DIB8BPP(DIBnew, DIBtemp, cPal, cPalDither);
        if (ok)
            ok = gGdiPlusAvailable
                     ? GdipSaveDIBAsFormat(DIBtemp, inFile, 1)
                     : cGIF.SaveGIFFrom_BPP8_DIB(inFile, DIBtemp, cPal, false, -1, false, QString(), false);
        // The palette and the scratch bitmap are released whether or not the conversion or the
        // save worked, so the next file does not start with them.
        cPal.ClearUp();
        DIBtemp.ClearUp();
        return ok;
    }
    if (ext == ".PNG" || ext == ".APNG") {
        int32_t rc = -1;
        if (alpha) {
            if (gGdiPlusAvailable) {
                DIBnew.Fill_DIB_With_AlphaValues(DIBnew, gAlphaPlane, true);
                return GdipSaveDIBAs(DIBnew, inFile, 3);
            }
            cPNG.setInterlacing(0);
            cPNG.setHasBKGDChunk(false);
            cPNG.setHasTranspColor(false);
            cPNG.setHasAlphaForSave(true);
            cPNG.SetAlphaBytes(gAlphaPlane.raw());
            rc = cPNG.SavePNG(inFile, DIBnew.DIBhDC(), NW, NH, 32);
        } else {
            cPNG.ClearUp();
            if (gGdiPlusAvailable) {
                // Black is stored as 0, so has carries the decision and the 0 set below without a
                // colour is just a filler.
                const bool has = PNGHasTranspColor && AcceptedTranspColor(PNGTranspColor);
                cPNG.setHasTranspColor(has);
                cPNG.setTranspColor(has ? PNGTranspColor : 0);
            } else {
                cPNG.setHasTranspColor(false);
            }
            cPNG.setInterlacing(0);
            cPNG.setHasBKGDChunk(false);
            cPNG.setHasAlphaForSave(false);
            rc = cPNG.SavePNG(inFile, DIBnew.DIBhDC(), NW, NH, 24);
        }
        cPNG.ClearUp();
        return rc == 0;
    }
    if (ext == ".TIF" || ext == ".TIFF") {
        // There is no other TIFF writer to fall back on, so without GDI+ this counts as a failed
        // save.
        if (!gGdiPlusAvailable)
            return false;
        if (alpha) {
            DIBnew.Fill_DIB_With_AlphaValues(DIBnew, gAlphaPlane, true);
            return GdipSaveDIBAs(DIBnew, inFile, 4);
        }
        return GdipSaveDIBAsPNGorTIFF(DIBnew, inFile, 4);
    }
    if (ext == ".TGA") {
        cTGA.setToCompress(true);
        bool ok;
        if (alpha) {
            // The plane runs from the top row down, while this writer is handed the bottom row
            // first: with NH = 19, row 0 of rev takes plane row 18. copy_n relies on the first
            // index running through adjacent bytes.
            Array2D<uint8_t> rev(0, NW - 1, 0, NH - 1);
            for (int32_t y = 0; y < NH; ++y)
                std::copy_n(&gAlphaPlane(0, NH - 1 - y), NW, &rev(0, y));
            ok = cTGA.SaveTGA_32BPP(inFile, DIBnew.DIBhDC(), NW, NH, rev);
        } else {
            ok = cTGA.SaveTGA(inFile, DIBnew.DIBhDC(), NW, NH);
        }
        cTGA.ClearUp();
        return ok;
    }
    // The flag is set in both branches because DIBnew is reused from file to file.
    if (alpha) {
        DIBnew.Fill_DIB_With_AlphaValues(DIBnew, gAlphaPlane, true);
        DIBnew.setDIBhasAlpha(true);
    } else {
        DIBnew.setDIBhasAlpha(false);
    }
    return DIBnew.Save_DIB_To_File(inFile, DIBnew);
}

void frmQvBatchResize::SaveSingleResized() {
    ui::ListBox &l = lisEntries(0);
    if (l.ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet."));
        return;
    }
    if (l.ListIndex() < 0) {
        ui::MsgBox(QStringLiteral("No file highlighted yet."));
        return;
    }
    if (txbWidth->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("New image width not entered yet."));
        txbWidth->SetFocus();
        return;
    }
    if (txbHeight->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("New image height not entered yet."));
        return;
    }
    QString folder = FolList.Path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    const QString source = folder + l.List(l.ListIndex()).trimmed();
    // Lower case serves the comparisons and the proposed name: photo.JPG is offered as
    // photo_x.jpg. The batch run keeps the case as written.
    const QString ext = ParseFilePath(source, 6).toLower();
    QString filter, defExt;
    if (ext == ".jpg" || ext == ".jpeg" || ext == ".jpe") {
        filter = QStringLiteral("(jpg, jpeg, jpe)|*.jpg;*.jpeg;*.jpe");
        defExt = QStringLiteral("jpg");
    } else if (ext == ".bmp") {
        filter = QStringLiteral("(bmp)|*.bmp");
        defExt = QStringLiteral("bmp");
    } else if (ext == ".png" || ext == ".apng") {
        filter = QStringLiteral("(png, apng)|*.png;*.apng");
        defExt = QStringLiteral("png");
    } else if (ext == ".tif" || ext == ".tiff") {
        filter = QStringLiteral("(tif, tiff)|*.tif;*.tiff");
        defExt = QStringLiteral("tiff");
    } else if (ext == ".tga") {
        filter = QStringLiteral("(tga)|*.tga");
        defExt = QStringLiteral("tga");
    } else if (ext == ".gif") {
        filter = QStringLiteral("(gif)|*.gif");
        defExt = QStringLiteral("gif");
    } else {
        return;
    }
    if (!gDialog)
        return;
    QString proposed = ParseFilePath(source, 5) + QStringLiteral("_x") + ext;
    const QString out = gDialog->ShowSave(int32_t(hWnd()), proposed, filter, defExt, true, QString(), 1);
    if (out.isEmpty())
        return;
    const int32_t NW = txbWidth->Text().toInt(), NH = txbHeight->Text().toInt();
    const QString failed = QStringLiteral("Failed to save resized image to file.");
    bool keep = KeepsAlpha(ParseFilePath(source, 6));
    if (!LoadImageFileToDIB(source, keep)) {
        ui::MsgBox(failed);
        return;
    }
    // ResizeKeepingAspect would refuse this too, but with a bare false; the test here lets the
    // user see the reason. It needs the loaded picture and so cannot come earlier.
    if (DIBdisp.DIBWidth() == NW && DIBdisp.DIBHeight() == NH) {
        ui::MsgBox(QStringLiteral("Cannot resize original size to the same size."));
        ui::MsgBox(failed);
        return;
    }
    if (!ResizeKeepingAspect()) {
        ui::MsgBox(failed);
        return;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    EnableControls(false);
    // The chosen file is replaced whole once the new one is written; a protected one stays.
    const QFileInfo info(out);
    // The order matters: for an existing protected file the && stops before WriteResized is
    // called. The format passed on is the source's, whatever name was chosen.
    const bool ok = !(info.exists() && IsFileProtected(out)) && WriteResized(out, ext);
    ui::Screen::setMousePointer(ui::vbDefault);
    EnableControls(true);
    ui::MsgBox(ok ? QStringLiteral("Resized image successfully saved to file.")
                  : sys::SaveFailedMessage(failed, out));
}

void frmQvBatchResize::RunBatchResize() {
    // The run lets events through, so a second start can arrive while the first is still working;
    // it ends here.
    if (Busy)
        return;
    ui::ListBox &l = lisEntries(1);
    if (l.ListCount() == 0) {
        ui::MsgBox(QStringLiteral("No file on list yet."));
        return;
    }
    int32_t ticked = 0;
    for (int32_t i = 0; i < l.ListCount(); ++i)
        ticked += l.Selected(i) ? 1 : 0;
    if (ticked == 0) {
        ui::MsgBox(QStringLiteral("No file with tick yet."));
        return;
    }
    if (txbWidth->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("New image width not entered yet."));
        txbWidth->SetFocus();
        return;
    }
    if (txbHeight->Text().isEmpty()) {
        ui::MsgBox(QStringLiteral("New image height not entered yet."));
        return;
    }
    ui::DoEvents();
    if (DestinationFolder.isEmpty()) {
        ui::MsgBox(QStringLiteral("Destination folder not selected yet."));
        return;
    }
    if (!DirExists(DestinationFolder)) {
        ui::MsgBox(QStringLiteral("Destination folder not found."));
        return;
    }
    const int32_t NW = txbWidth->Text().toInt(), NH = txbHeight->Text().toInt();
    const QString suffix = u'_' + txbWidth->Text() + u'x' + txbHeight->Text();
    const QString question =
        QStringLiteral("Streamline image size for ") + QString::number(ticked) + QStringLiteral(" files.") +
        kCrLf + kCrLf + QStringLiteral("Saved files will be the original file names with suffix ") + suffix +
        kCrLf + QStringLiteral("If original size and new size are the same, item will be skipped.") + kCrLf +
        kCrLf + QStringLiteral("Proceed to streamline image size to ") + QString::number(NW) +
        QStringLiteral(" x ") + QString::number(NH) + QStringLiteral(" ?");
    if (ui::MsgBox(question, ui::vbYesNo | ui::vbQuestion) != ui::vbYes)
        return;

    Busy = true;
    running_ = true;
    EnableControls(false);
    cmdAbort.setVisible(true);
    lblProgressReport.setVisible(true);
    lblProgressReport.setCaption(QStringLiteral("Processing  1 ...."));
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbHourglass);
    QString folder = FolList.Path();
    if (!folder.endsWith(u'/'))
        folder += u'/';
    // The sources are gathered before the first write, so the guard also knows files whose turn
    // comes later. At 20 x 10 the output of a.png is a_20x10.png, which may itself be ticked.
    QStringList sources;
    for (int32_t i = 0; i < l.ListCount(); ++i)
        if (l.Selected(i))
            sources << folder + l.List(i).trimmed();
    const OutputGuard guard(sources);
    // Files of the same size count in same and in unprocessed as well. With one good, one
    // unreadable and one same-size file, handled is 3, unprocessed 2 and same 1, reported as 1
    // processed.
    int32_t handled = 0, unprocessed = 0, same = 0;
    QString unwritten;
    for (int32_t i = 0; i < l.ListCount() && !RunStopAsked(); ++i) {
        if (l.Selected(i)) {
            ui::Screen::setMousePointer(ui::vbHourglass);
            const QString name = l.List(i).trimmed();
            const QString ext = ParseFilePath(folder + name, 6);
            // Cutting by length keeps the name as written: holiday.PNG loses 4 characters and
            // becomes holiday_64x48.PNG. DestinationFolder is joined without a separator, so it
            // must end with a slash.
            const QString stem = ext.isEmpty() ? name : name.left(name.size() - ext.size());
            const QString out = DestinationFolder + stem + suffix + ext;
            bool ok = false;
            // An exception in one file makes it unprocessed and the loop goes on with the next.
            try {
                bool keep = KeepsAlpha(ext);
                if (LoadImageFileToDIB(folder + name, keep)) {
                    if (DIBdisp.DIBWidth() == NW && DIBdisp.DIBHeight() == NH)
                        ++same;
                    else if (ResizeKeepingAspect()) {
                        ok = guard.MayWrite(out) && WriteResized(out, ext);
                        // The first output that could not be written is named with the reason.
                        if (!ok && unwritten.isEmpty())
                            unwritten = out;
                    }
                }
            } catch (const std::exception &) {
                ok = false;
            }
            // It must be set again before events are let through below, or a click on Proceed
            // could start a second run inside this one.
            Busy = true; // the loader clears it on return
            if (!ok)
                ++unprocessed;
            ++handled;
            // The caption shows the number of the next file: "Processing  3 ...." means two are
            // done.
            lblProgressReport.setCaption(QStringLiteral("Processing  ") + QString::number(handled + 1) +
                                         QStringLiteral(" ...."));
        }
        // Clicks on Abort and requests to close are handled here, and the loop condition sees them
        // before the next entry.
        ui::DoEvents();
    }
    // A close that waits for the run is its Abort: the files written stay, the window closes once
    // the run has returned.
    const bool closing = CloseWaiting() || !IsLoaded();
    if (closing)
        AbortRequested = true;
    for (clsDIB *d : {&DIBnew, &DIBdisp, &DIBtemp})
        d->ClearUp();
    EnableControls(true);
    cmdAbort.setVisible(false);
    lblProgressReport.setVisible(false);
    lblProgressReport.setCaption(QString());
    ui::Screen::setMousePointer(ui::vbDefault);
    running_ = false;
    if (AbortRequested) {
        // Cleared for the next run, which would otherwise stop before its first entry.
        AbortRequested = false;
        if (IsLoaded()) // (a window unloaded meanwhile says nothing more)
            ui::MsgBox(QStringLiteral("Process aborted"), ui::vbExclamation);
    } else if (unprocessed > 0) {
        QString text = QStringLiteral("Streamline image size completed.") + kCrLf + kCrLf +
                       QString::number(handled - unprocessed) + QStringLiteral(" files processed.") + kCrLf +
                       kCrLf + QStringLiteral("Unprocessed count: ") + QString::number(unprocessed);
        if (same > 0)
            text += kCrLf + QStringLiteral("Including ") + QString::number(same) +
                    QStringLiteral(" originally the same size (no change needed)") + kCrLf;
        text += kCrLf;
        ui::MsgBox(unwritten.isEmpty() ? text : sys::SaveFailedMessage(text, unwritten), ui::vbInformation);
    } else {
        ui::MsgBox(QStringLiteral("Streamline image size completed.") + kCrLf + kCrLf +
                       QString::number(handled) + QStringLiteral(" files files processed.") + kCrLf,
                   ui::vbInformation);
    }
    Busy = false;
    if (closeAfterRun_) {
        // Cleared before unloading, and the return keeps the lists of the unloaded window from
        // being filled again.
        closeAfterRun_ = false;
        Unload();
        return;
    }
    if (closing)
        return; // the lists are not filled again for a window that goes
    FolList_Change();
}

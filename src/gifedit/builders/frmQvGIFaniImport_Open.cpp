// The import window's Open command and the reading of an animated cursor: its facts and the
// question, the count of its steps, every step rendered into the film strip, the display times
// from the file's chunks, and the steps turned into 8-bit GIF frames on one global palette when
// they fit.
#include "gifedit/builders/frmQvGIFaniImport.h"
#include "core/ProgramText.h"

#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/AniSteps.h"
#include "codecs/icons/RiffChunks.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/basICOaux.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>

#include <algorithm>

namespace {

void Message(const QString &inText) {
    ui::MsgBox(inText, ui::vbOKOnly, kTitle);
}

} // namespace

// ---- the chunk walk --------------------------------------------------------------------------------

int16_t HexToInteger(const QString &inText) {
    // A single digit gets a leading zero, which leaves its value as it is: "A" is read as "0A" and
    // gives 10.
    const QString t = inText.size() < 2 ? QStringLiteral("0") + inText : inText;
    bool ok = false;
    const uint32_t v = t.toUInt(&ok, 16);
    // The cast through uint16_t keeps the low 16 bits and then reads them as signed, so "FFFF"
    // gives -1. Text that is no hex number gives 0, which a caller can't tell from a real zero.
    return ok ? int16_t(uint16_t(v)) : int16_t(0);
}

// Positions count from 1, so 0 is free to mean "not found"; an empty pattern or a start below 1
// gives 0 too. In the bytes 1, 2, 3, 2, 3 the pattern "0203" is found at 2 from start 1 and at 4
// from start 3.
int32_t FindBytePattern(std::span<const uint8_t> inBytes, const QString &inHexPattern, int32_t inStart) {
    // Two hex digits make one byte; the division drops an odd digit at the end, so "020" searches
    // for the byte 02 alone.
    const int32_t n = int32_t(inHexPattern.size() / 2);
    if (n < 1 || inStart < 1)
        return 0;
    std::vector<uint8_t> pattern(static_cast<size_t>(n));
    for (int32_t k = 0; k < n; ++k)
        pattern[size_t(k)] = uint8_t(HexToInteger(inHexPattern.mid(2 * k, 2)));
    // The last 1-based position where the whole pattern still fits. The signed 64-bit sum matters
    // for a pattern longer than the data: 2 bytes and a pattern of 3 give 0, and the loop doesn't
    // run instead of reading past the end.
    const int64_t last = int64_t(inBytes.size()) - n + 1;
    for (int64_t p = inStart; p <= last; ++p)
        if (std::equal(pattern.begin(), pattern.end(), inBytes.begin() + (p - 1)))
            return int32_t(p);
    return 0;
}

// The size of ioJiffies is an input: the caller gives it one slot per step, and that many values
// are required. On false the slots keep what they held, since both refusals come before the first
// write.
bool ReadANIJiffiesFromBytes(std::span<const uint8_t> inBytes, std::vector<int16_t> &ioJiffies) {
    // The chunks themselves, not their ids found anywhere: the four bytes "rate" inside a text are
    // no rate chunk. Every value is read whole from within its chunk.
    auto u32 = [](std::span<const uint8_t> d, size_t at) {
        // Little-endian, as RIFF stores its numbers. There is no bounds check here, so the callers
        // below test the chunk's size before they read.
        return uint32_t(d[at]) | (uint32_t(d[at + 1]) << 8) | (uint32_t(d[at + 2]) << 16) |
               (uint32_t(d[at + 3]) << 24);
    };
    // Holds a display time within 1 to 90: 0 becomes 1 and 300 becomes 90. The clamp runs on the
    // unsigned 32-bit value, before the narrowing, so 261 gives 90 and not its low byte 5.
    auto jiffies = [](uint32_t v) { return int16_t(v == 0 ? 1 : std::min<uint32_t>(v, 90)); };
    riff::Chunk anih, rate;
    // The default rate is the eighth of the nine fields.
    if (!riff::FindTopLevelChunk(inBytes, "anih", anih) || anih.data.size() < 32)
        return false;
    if (riff::FindTopLevelChunk(inBytes, "rate", rate)) {
        // Whole values are counted before any is read. Two steps need 8 bytes; a chunk of 4 bytes
        // holds 1 value, 1 < 2, and the file is refused. Values beyond the step count are ignored.
        if (rate.data.size() / 4 < ioJiffies.size())
            return false;
        for (size_t i = 0; i < ioJiffies.size(); ++i)
            ioJiffies[i] = jiffies(u32(rate.data, 4 * i));
    } else {
        // Without a rate chunk all steps share the default. Seven fields of 4 bytes come before
        // it, hence offset 28 and the demand for at least 32 bytes above.
        std::fill(ioJiffies.begin(), ioJiffies.end(), jiffies(u32(anih.data, 28)));
    }
    return true;
}

// Searches the bytes ReadANIJiffies keeps in FileBytes, with the same 1-based positions. The
// leading :: is needed, as the plain name would find this member and not the free function.
int32_t frmQvGIFaniImport::FindBytePattern(const QString &inPattern, int32_t inStart) const {
    return ::FindBytePattern(FileBytes, inPattern, inStart);
}

// FrameJiffies must already have one slot per step, which ReadANIFrames sees to before it calls
// this. A file that can't be read, is empty or exceeds the size limit is refused before FileBytes
// changes.
bool frmQvGIFaniImport::ReadANIJiffies(const QString &inFileSpec) {
    const auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes || bytes->empty() || bytes->size() > size_t(clsCurANI::kMaxFileBytes))
        return false;
    FileBytes = *bytes;
    return ReadANIJiffiesFromBytes(FileBytes, FrameJiffies);
}

// ---- counting and rendering the steps ----------------------------------------------------------------

int16_t frmQvGIFaniImport::CountANIFramesByDrawing(const QString &inFileSpec) {
    // The loaded cursor checks every frame when it loads (and decodes a frame's image when a step
    // of it is drawn), so step s draws exactly when it lies below the step count: drawing steps 0 to
    // 127 until one fails counts min(steps, 128), and a cursor that draws at all 128 (a plain cursor
    // draws whatever step is asked) counts as one.
    const int32_t n = cANI.GetFrameCount(inFileSpec);
    // A failed count and an empty file both come out as 0; the Open command treats 0 and 1 alike
    // as nothing to import.
    if (n <= 0)
        return 0;
    return int16_t(n >= 128 ? 1 : n);
}

// Fills the three things the conversion needs: a picture per step in FramePictures, a display time
// per step in FrameJiffies, and the film strip. The cursor is open in cANI from OpenANI until the
// loop ends, and every way out after that call releases it with ClearUp.
bool frmQvGIFaniImport::ReadANIFrames(const QString &inFileSpec, int32_t inCount) {
    if (inCount <= 0) {
        Message(inFileSpec + kCrLf + QStringLiteral("Failed to read this ANI file"));
        return false;
    }
    // The size set here is what ReadANIJiffies later takes as the number of steps; the zeros are
    // placeholders until then.
    FrameJiffies.assign(size_t(inCount), 0);
    if (cANI.OpenANI(inFileSpec) != 0) {
        // A cursor that loads but whose first frame holds no 32 or 48 pixel image: its steps are
        // not acceptable frame images, which ends the import without a message.
        const bool loaded = cANI.HasCursor();
        cANI.ClearUp();
        if (!loaded)
            Message(inFileSpec + kCrLf + QStringLiteral("Failed to retrieve frames from the file"));
        return false;
    }
    const QString tmp = gTempFolder + QStringLiteral("tmpGIFPal.tmp");
    // The silent way out once the cursor is open: it releases the cursor, puts the pointer back
    // and returns false for the caller to pass on.
    auto stop = [&]() {
        cANI.ClearUp();
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    };
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The strip gets its full height before anything is drawn, one cell per step; with cells of 50
    // pixels, 4 steps make it 200 high.
    SizePictureBoxClient(picFilm, kCellWidth, kCellHeight * inCount);
    ui::DoEvents();
    LayoutFilmScroll();
    DrawFilmCells();
    // Slot 0 stays empty, so step i lies at i + 1, the number its GIF frame will have.
    // ConvertANIFramesToGIF relies on this when it takes the size less one as the frame count.
    FramePictures.assign(size_t(inCount) + 1, nullptr);
    // Step i's frame (through the "seq " chunk), as FrameDraw draws step i.
    const std::vector<int32_t> shown = AniStepFrames(cANI, inFileSpec);
    // The loop indexes this list by step, so a list shorter than the step count must end the
    // import here.
    if (shown.size() < size_t(inCount))
        return stop();
    for (int32_t i = 0; i < inCount; ++i) {
        // The temporary file serves to learn the frame's depth and size. It is extracted by frame
        // number, shown[i], while FrameDraw below takes the step number i; with the sequence 1, 0,
        // 1, step 0 extracts frame 1.
        if (!cANI.ExtractFrame(tmp, inFileSpec, shown[size_t(i)], -1))
            return stop();
        ICONDIR header{};
        std::vector<ICONDIRENTRY> entries;
        const QStringList f = GetCursorFileSummary(tmp, header, entries).split(QLatin1Char('/'));
        // Fields 2, 3 and 4 hold depth, width and height, so at least five must be there before
        // they are indexed. A first field of "0" ends the import as well.
        if (f.size() < 5 || f[0] == QStringLiteral("0"))
            return stop();
        const int32_t bpp = f[2].toInt();
        int32_t w = f[3].toInt(), h = f[4].toInt();
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
            return stop();
        picImageTemp.Cls();
        SizePictureBoxClient(picImageTemp, w, h);
        ui::DoEvents();
        if (!cANI.FrameDraw(picImageTemp.hDC(), i, clsCurANI::DI_NORMAL, w, h, 0xFFFFFF)) {
            cANI.ClearUp();
            // Leaves one zero display time in place of the step slots before the panel is reset,
            // so no half-read import remains behind the message.
            FrameJiffies.assign(1, 0);
            ResetANIPanel();
            ui::Screen::setMousePointer(ui::vbDefault);
            Message(QStringLiteral("Failed to retrieve one of the frames, i.e. ") + QString::number(i) +
                    kCrLf);
            return false;
        }
        // The finished drawing is made the box's picture first, then kept for the step, since the
        // same box is cleared and drawn again for the next one.
        picImageTemp.setPicture(picImageTemp.Image());
        FramePictures[size_t(i) + 1] = picImageTemp.Picture();
        // The thumbnail is 32 x 32 whatever the frame's size, so a 48 x 48 frame is shrunk. Step 2
        // lands at y = 8 + 50 * 2 = 108.
        gdi::StretchBlt(picFilm.hDC(), 13, 8 + kCellHeight * i, 32, 32, picImageTemp.hDC(), 0, 0, w, h,
                        gdi::SRCCOPY);
        ui::DoEvents();
        // Tested right after the events have run, because that is when the user can have closed
        // the window. The import then stops between two steps and without a message.
        if (ImportEnds()) {
            DeleteFileIfAllowed(tmp);
            return stop();
        }
    }
    cANI.ClearUp();
    ui::Screen::setMousePointer(ui::vbDefault);
    DeleteFileIfAllowed(tmp);
    // The display times come last, from the file's own bytes and no longer through cANI.
    // FrameJiffies still has its inCount slots at this point, which sets how many rates are
    // demanded.
    if (!ReadANIJiffies(inFileSpec)) {
        FrameJiffies.assign(1, 0);
        FileBytes.clear();
        ResetANIPanel();
        Message(inFileSpec + kCrLf + QStringLiteral("Failed to read jiffies info of file."));
        return false;
    }
    picFilm.setPicture(picFilm.Image());
    VsbANISeries.setValue(0);
    picANITest.Refresh();
    return true;
}

// ---- frames into the animation --------------------------------------------------------------------------

bool frmQvGIFaniImport::PutReducedFrame(int16_t inFrame) {
    // The reduction leaves the first image row in memory row 0 without flagging it so, while the
    // GIF writer reads rows by the flag: put the rows where the flag says they are.
    if (!DIB8BPP.BottomUp() && DIB8BPP.DIBBitsPtr()) {
        const size_t stride = size_t(DIB8BPP.BytesPerScanline());
        uint8_t *bits = DIB8BPP.DIBBitsPtr();
        // Swaps rows from the outside in and stops at the middle: with 5 rows, 0 and 4 change
        // places, then 1 and 3, and row 2 stays.
        for (int32_t a = 0, b = DIB8BPP.DIBHeight() - 1; a < b; ++a, --b)
            std::swap_ranges(bits + size_t(a) * stride, bits + size_t(a + 1) * stride,
                             bits + size_t(b) * stride);
    }
    const QString tmp = gTempFolder + QStringLiteral("tmpGIFPal.tmp");
    // The file is opened below with NewOnly, which fails when the name exists, so the file of the
    // frame before has to go first.
    if (FileExists(tmp))
        DeleteFileIfAllowed(tmp);
    // The one-image file lives only until the frame has read it, in the private folder: it is
    // written as a new file without waiting for the disk (120 such waits cost seconds).
    std::vector<uint8_t> bytes;
    if (!clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(bytes, DIB8BPP, cPal, ImportMode == 0, -1, false, QString(),
                                              false))
        return false;
    QFile f(tmp);
    // A short write or a failed flush counts as a failure like a failed open, so cGIF isn't handed
    // a truncated image.
    if (!f.open(QIODevice::WriteOnly | QIODevice::NewOnly) ||
        f.write(reinterpret_cast<const char *>(bytes.data()), qint64(bytes.size())) != qint64(bytes.size()) ||
        !f.flush()) {
        f.close();
        f.remove();
        return false;
    }
    // Closed before cGIF opens it by name. The file stays after this call; the next frame's call
    // deletes it, and ConvertANIFramesToGIF deletes the last one when it succeeds.
    f.close();
    // Both results count: a frame that does not take its image would stay blank in the animation.
    return cGIF.FrameReplaceImage(tmp, inFrame);
}

// Works in passes whose order matters: build each frame with its own palette, trim those palettes,
// try to merge them into one, then make the masks. It needs FramePictures and FrameJiffies filled
// by ReadANIFrames, and the size in ImportWidth and ImportHeight set by the Open command.
bool frmQvGIFaniImport::ConvertANIFramesToGIF() {
    const QString tmp = gTempFolder + QStringLiteral("tmpGIFPal.tmp");
    try {
        ResetProgressBar(picProgressContainer, picProgress, true, true);
        cGIF.ClearUp();
        // The empty slot 0 doesn't count: 5 slots are 4 frames.
        ImportFrameCount = int32_t(FramePictures.size()) - 1;
        auto fail = [&](bool inMessage) {
            if (inMessage)
                Message(QStringLiteral("Failed to convert to GIF DIB"));
            ResetProgressBar(picProgressContainer, picProgress, false, true);
            return false;
        };
        for (int16_t i = 1; i <= ImportFrameCount; ++i) {
            // The blank frame has to exist first, because PutReducedFrame replaces the image of
            // frame i.
            if (!cGIF.FrameInsertBlank(i, ImportWidth, ImportHeight))
                return fail(false);
            DIBtemp.ClearUp();
            if (!DIBtemp.CreateBlankDIB(ImportWidth, ImportHeight, 32, 0xFFFFFF) ||
                !DIBtemp.CreateDIBFromPic(FramePictures[size_t(i)].get(), true))
                return fail(true);
            if (!DIBtemp.ConvertDIB_To_DIB8BPP(DIBtemp, DIB8BPP, cPal, cPalDither))
                return fail(true);
            // A frame that does not take its image ends the import as a failed reduction does.
            if (!PutReducedFrame(i))
                return fail(true);
            cGIF.setLocalPaletteEntries(i, int16_t(cPal.MaxCount()));
            // Disposal 3 restores what was there before the frame. Steps have transparent pixels,
            // and without it the step before would show through them.
            cGIF.setFrameDisposalMethod(i, 3);
            // Frames count from 1 and FrameJiffies from 0. A step of 6 jiffies gives 360, and the
            // cap of 90 gives 5400, which fits int16_t.
            cGIF.setFrameDelay(i, int16_t(FrameJiffies[size_t(i - 1)] * 60));
            cGIF.setFrameUseTransparentColor(i, true);
            // Entry 0 is transparent whatever colour the reduction put there, so a fully opaque
            // cursor also gets see-through pixels where it uses that colour.
            cGIF.setFrameTransparentColorIndex(i, 0);
            // With a single frame the divisor below would be zero.
            if (ImportFrameCount >= 2)
                UpdateProgressBar(picProgressContainer, picProgress,
                                  num::CLng(double(i) * 100.0 / double(ImportFrameCount - 1)), true);
            if (ImportEnds()) {
                DeleteFileIfAllowed(tmp);
                return fail(false);
            }
        }
        cGIF.BgdChangeSize(int16_t(ImportWidth), int16_t(ImportHeight));
        cGIF.setPixelAspectRatio(0.0f);
        // Every frame starts on its own palette. Trimming the unused entries first leaves fewer
        // colours to fit into the one global palette, which in a GIF holds at most 256.
        cGIF.setGlobalPaletteExists(false);
        cGIF.setGlobalPaletteEntries(0);
        for (int16_t f = 1; f <= ImportFrameCount; ++f) {
            RemoveUnusedLocalPaletteEntries(cGIF, f);
            cGIF.setLocalPaletteUsed(f, true);
        }
        AllOnGlobalPalette = false;
        // All or nothing: the local palettes are switched off when the merge reports the full
        // frame count. With 3 of 4 frames merged, all keep their local palettes and
        // AllOnGlobalPalette stays false.
        if (ConvertAllFramesToGlobalPalette(cGIF) == ImportFrameCount) {
            AllOnGlobalPalette = true;
            cGIF.setGlobalPaletteExists(true);
            for (int16_t f = 1; f <= ImportFrameCount; ++f)
                cGIF.setLocalPaletteUsed(f, false);
        }
        // The masks follow the palette passes and read the transparent index as it stands after
        // them.
        for (int16_t f = 1; f <= ImportFrameCount; ++f)
            if (cGIF.FrameUseTransparentColor(f))
                cGIF.FrameMask(f, cGIF.FrameTransparentColorIndex(f));
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        DeleteFileIfAllowed(tmp);
        return true;
    } catch (...) {
        // An exception ends as a plain failure: the bar is put away and the caller sees false.
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        return false;
    }
}

// ---- the Open command ---------------------------------------------------------------------------------

void frmQvGIFaniImport::OpenANIorAVIFile() {
    clsQvDialog own;
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString filter = ImportMode == 0 ? QStringLiteral("(Animated cursor files - ANI)|*.ani")
                                           : QStringLiteral("(Windows AVI files - AVI)|*.avi|*.avi");
    const QString path = dlg.ShowOpen(int32_t(hWnd()), QString(), filter, false, true, false, false, 1);
    if (path.isEmpty())
        return;
    // The extension decides which import runs, not the current mode, so a name typed in the dialog
    // can lead to the other kind; SetImportMode then follows the file further down.
    const bool cursor = ParseFilePath(path, 6).toUpper() == QStringLiteral(".ANI");
    QString facts;
    if (cursor) {
        const int32_t n = CountANIFramesByDrawing(path);
        // A count of 128 or more arrives here as 1, so it gets this message; with a limit of 120
        // frames, counts of 121 to 127 get the next one.
        if (n <= 1) {
            Message(QStringLiteral("Not a valid ANI or frame count greater than 128."));
            return;
        }
        if (n > kMaxFrames) {
            Message(QStringLiteral("Frame count greater than ") + QString::number(kMaxFrames));
            return;
        }
        // The first frame is loaded into DIBtemp just to measure it. Its size becomes the size of
        // all GIF frames, and the image and file are dropped again.
        const QString first = gTempFolder + QStringLiteral("ANI_Tmp_00");
        const bool extracted = cANI.ExtractFrame(first, path, 0, -1);
        const bool loaded = extracted && LoadIconFileToDIB(cICO, first, DIBtemp, 2, false, false, 0, true,
                                                           false, 0xFFFFFF) >= 0;
        cICO.ClearUp();
        DeleteFileIfAllowed(first);
        if (!loaded) {
            DIBtemp.ClearUp();
            Message(QStringLiteral("Failed to retrieve frames from the file"));
            return;
        }
        ImportWidth = DIBtemp.DIBWidth();
        ImportHeight = DIBtemp.DIBHeight();
        DIBtemp.ClearUp();
        int32_t bpp = 0;
        cANI.getFrameBPP(path, bpp, 0);
        facts = QStringLiteral("Frame count:  ") + QString::number(n) +
                QStringLiteral("       Actual frame size:  ") + QString::number(ImportWidth) +
                QStringLiteral(" x ") + QString::number(ImportHeight) + QStringLiteral("       BPP:  ") +
                QString::number(bpp);
        lblANIdata.setCaption(facts);
        lblFileSpec.setCaption(path);
        const QString q =
            bpp == 32
                ? QStringLiteral("Incoming ANI is of 32-BPP with alpha channel and this might affect the "
                                 "quality of ") +
                      QStringLiteral("the resultant animated GIF.   Proceed to import still? ")
                : QStringLiteral("Proceed to import? ");
        // The frames of an earlier import are still untouched here, so No empties the two file
        // lines and leaves that import usable. The clearing starts after the answer.
        if (ui::MsgBox(q, ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes) {
            lblFileSpec.setCaption(QString());
            lblANIdata.setCaption(QString());
            return;
        }
    } else {
        lblFileSpec.setCaption(path);
        if (ui::MsgBox(QStringLiteral("Proceed to import? "), ui::vbYesNo | ui::vbQuestion, kTitle) !=
            ui::vbYes) {
            lblFileSpec.setCaption(QString());
            lblANIdata.setCaption(QString());
            return;
        }
    }
    // Busy stays set while the panels and lists are rebuilt. Both successful ends clear it just
    // before they choose the first list entry.
    Busy = true;
    cGIF.ClearUp();
    ResetANIPanel();
    ResetAVIPanel();
    ui::DoEvents();
    SourceFileSpec = path;
    if (cursor)
        lblANIdata.setCaption(facts);
    lblFileSpec.setCaption(path);

    if (!cursor) {
        if (ImportMode != 1)
            SetImportMode(1);
        cboBgdPattern.setListIndex(0);
        if (!ImportAVIFramesToGIF(path)) {
            // A window closed during the import ends it without a message; a real failure is
            // reported.
            if (!ImportEnds())
                Message(QStringLiteral("Failed to open ") + path);
            FailureEnding(false);
            return;
        }
        // Success of the save is judged below by whether the file exists, so a leftover from an
        // earlier import must go first or it would pass for the new one.
        if (FileExists(TempGIFFileSpec))
            DeleteFileIfAllowed(TempGIFFileSpec);
        cGIF.Save(TempGIFFileSpec, 0, QString());
        ui::DoEvents();
        if (!FileExists(TempGIFFileSpec)) {
            Message(QStringLiteral("Failed to convert this file.") + path);
            FailureEnding(false);
            return;
        }
        // The saved file is read back into cGIF, so the window goes on with the frames as a GIF
        // reader sees them.
        if (const int16_t r = cGIF.LoadFromGIFFile(TempGIFFileSpec); r != 0) {
            cGIF.FlagErrMessage(r, QStringLiteral("Temp file: ") + TempGIFFileSpec, kTitle);
            DeleteFileIfAllowed(TempGIFFileSpec);
            FailureEnding(false);
            return;
        }
        DeleteFileIfAllowed(TempGIFFileSpec);
        if (AllOnGlobalPalette)
            DrawGlobalPalette();
        for (int32_t i = 1; i <= ImportFrameCount; ++i)
            cboFrameAVI.AddItem(QString::number(i));
        cmdUpDownAVI(0).setEnabled(ImportFrameCount > 1);
        cmdUpDownAVI(1).setEnabled(ImportFrameCount > 1);
        lblFileSpec.setCaption(path);
        lblAVI(0).setCaption(QStringLiteral("Total frames:  ") + QString::number(ImportFrameCount));
        lblAVI(1).setCaption(QStringLiteral("Global palette:  ") +
                             (AllOnGlobalPalette ? QStringLiteral("Yes") : QStringLiteral("No")));
        ShowTransparentColorUsed();
        lblAVI(3).setCaption(QStringLiteral("Delay intervals:  ") + QString::number(AVIDelay));
        lblAVI(4).setCaption(QStringLiteral("Palette"));
        lblAVI(5).setCaption(QStringLiteral("Transparent color, if any"));
        lblAVI(6).setCaption(QStringLiteral("(Right click a paletted color if to change)"));
        // The display fills the viewport, or is the size of the picture where that is larger.
        picAVIDisp.setPicture(nullptr);
        picAVIDisp.Cls();
        const double baseW = picAVIDispbase.ScaleWidth(), baseH = picAVIDispbase.ScaleHeight();
        picAVIDisp.Move(0, 0, std::max<double>(cGIF.BgdWidth(), baseW),
                        std::max<double>(cGIF.BgdHeight(), baseH));
        // The scroll range is what sticks out of the viewport plus 2: a picture 720 wide in a
        // viewport of 400 gives 322.
        const int32_t hmax = num::CLng(picAVIDisp.ScaleWidth() - baseW) + 2;
        const int32_t vmax = num::CLng(picAVIDisp.ScaleHeight() - baseH) + 2;
        hsbAVI.setMax(hmax > 0 ? hmax : 0);
        vsbAVI.setMax(vmax > 0 ? vmax : 0);
        for (ui::ScrollBar *s :
             {static_cast<ui::ScrollBar *>(&hsbAVI), static_cast<ui::ScrollBar *>(&vsbAVI)}) {
            s->setSmallChange(1);
            s->setLargeChange(15);
        }
        picAVITranspColor.setBackColor(cGIF.FrameTransparentColor(1));
        Busy = false;
        cboFrameAVI.setListIndex(0);
        SuccessEnding();
        return;
    }

    if (ImportMode != 0)
        SetImportMode(0);
    lblANIdata.setCaption(facts);
    lblFileSpec.setCaption(path);
    const int16_t c = CountANIFramesByDrawing(path);
    ImportFrameCount = c;
    if (c <= 0) {
        Message(QStringLiteral("Failed to obtain any frame from the file."));
        FailureEnding(true);
        return;
    }
    // The order carries the check: the conversion indexes the pictures and display times by frame,
    // so it must not run unless ReadANIFrames has filled them all.
    if (!ReadANIFrames(path, c) || !ConvertANIFramesToGIF()) {
        FailureEnding(true);
        return;
    }
    if (AllOnGlobalPalette)
        DrawGlobalPalette();
    for (int32_t i = 1; i <= ImportFrameCount; ++i)
        cboFrameANI.AddItem(QString::number(i));
    cmdUpDownANI(0).setEnabled(ImportFrameCount > 1);
    cmdUpDownANI(1).setEnabled(ImportFrameCount > 1);
    lblANI(0).setCaption(QStringLiteral("Total frames:  ") + QString::number(ImportFrameCount));
    lblANI(1).setCaption(QStringLiteral("Global palette:  ") +
                         (AllOnGlobalPalette ? QStringLiteral("Yes") : QStringLiteral("No")));
    ShowTransparentColorUsed();
    lblANI(3).setCaption(QStringLiteral("Delay intervals:  Per original jiffies"));
    lblANI(4).setCaption(QStringLiteral("Global palette if any"));
    lblANI(5).setCaption(QStringLiteral("Transparent color, if any"));
    lblANI(6).setCaption(QStringLiteral("(Right click a paletted color if to change)"));
    picANItranspColor.setBackColor(0xFFFFFF);
    // Cleared before the choice below, so that choosing entry 0, which is frame 1, happens with
    // the window no longer busy.
    Busy = false;
    cboFrameANI.setListIndex(0);
    SuccessEnding();
}

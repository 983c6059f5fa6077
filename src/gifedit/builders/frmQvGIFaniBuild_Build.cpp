// The assembler's loader and size probe, the builder of cGIFBuild from the frame list, and the
// commands that use it: Add, Remove, Summary, Test run, Stop, Build and Exit.
#include "gifedit/builders/frmQvGIFaniBuild.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "core/basImageSignature.h"
#include "core/basQvMainPro.h"
#include "gif/basGIFaniMinimize.h"
#include "platform/gdi/gdi.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QFileInfo>

#include <sys/stat.h>

#include <algorithm>
#include <cmath>

namespace {

// Reads only the leading digits of the text: "200 px" gives 200, while an empty text, "abc" and
// "-5" give 0. At most nine digits are taken, so 1234567890 becomes 123456789 and the result fits
// in 32 bits.
int32_t NumericValue(const QString &inText) {
    const QString t = inText.trimmed();
    int end = 0;
    while (end < t.size() && t[end].isDigit())
        ++end;
    return end == 0 ? 0 : int32_t(std::min(t.left(std::min(end, 9)).toLongLong(), 999999999LL));
}

void Message(const QString &inText) {
    ui::MsgBox(inText, ui::vbOKOnly, kTitle);
}

// Any answer other than Yes counts as a refusal, on which the callers simply return.
bool Ask(const QString &inText) {
    return ui::MsgBox(inText, ui::vbQuestion | ui::vbYesNo, kTitle) == ui::vbYes;
}

// Whether two paths name the same file (device and inode), whatever their spelling.
bool SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    // stat follows links, so a link to a listed file counts as that file. When either path cannot
    // be examined, for example a save name that does not exist yet, the answer is false.
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0 ||
        ::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

// ---- the JPEG header ---------------------------------------------------------------------------------

bool ReadJPEGDimensionsFromBytes(std::span<const uint8_t> inBytes, int32_t &outWidth, int32_t &outHeight) {
    if (inBytes.size() < 2 || inBytes[0] != 0xFF || inBytes[1] != 0xD8)
        return false;
    const size_t len = inBytes.size();
    int32_t w = 0, h = 0;
    // Scanning starts right behind the two bytes FF D8. In a file that goes on FF E0 00 10, the
    // header is read at 2, the payload starts at 6 and holds 16 - 2 = 14 bytes, and the next
    // marker is looked for at 20.
    size_t pos = 2;
    // Every segment header and payload is read only within the bytes present: bytes past the end
    // read as zero, as a read past the end of a file gives nothing.
    auto at = [&](size_t i) -> uint8_t { return i < len ? inBytes[i] : 0; };
    while (true) {
        // A marker may follow fill bytes (FF FF ... code), which a decoder passes over.
        while (at(pos) == 0xFF && at(pos + 1) == 0xFF)
            ++pos;
        const uint8_t marker = at(pos), code = at(pos + 1);
        // The length is stored high byte first and counts its own two bytes, which is why 2 is
        // taken off for the payload size n.
        const int32_t segLen = (int32_t(at(pos + 2)) << 8) | at(pos + 3);
        pos += 4;
        // Anything but FF where a marker is due ends the scan. This also covers the end of the
        // data, where at() gives 0.
        if (marker != 0xFF)
            break;
        const int64_t n = int64_t(segLen) - 2;
        // p is the 1-based read position after the four header bytes.
        const int64_t p = int64_t(pos) + 1;
        // The payload is used or skipped only when it lies within the data with two more bytes
        // behind it. Otherwise pos stays just behind the four header bytes, so each turn still
        // moves forward and the loop ends.
        if (n > 0 && n < int64_t(len) - p) {
            if (code == 0xC0) {
                // The payload opens with one precision byte, then the height, then the width, so
                // the height comes first. Payload bytes 08 01 2C 01 90 give h = 300 and w = 400.
                h = (int32_t(at(pos + 1)) << 8) | at(pos + 2);
                w = (int32_t(at(pos + 3)) << 8) | at(pos + 4);
                break;
            }
            pos += size_t(n);
        }
        if (pos >= len)
            break;
    }
    outWidth = w;
    outHeight = h;
    return true;
}

// The parser's result is dropped because its outputs already tell the outcome. A caller should set
// both outputs beforehand, as GetImageFileSize does with 0, since a file that cannot be opened or
// is empty leaves them as they were.
void ReadJPEGDimensions(const QString &inFileSpec, int32_t &outWidth, int32_t &outHeight) {
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0)
        return;
    const QByteArray bytes = f.readAll();
    ReadJPEGDimensionsFromBytes(
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())),
        outWidth, outHeight);
}

// ---- loading and probing ------------------------------------------------------------------------------

bool frmQvGIFaniBuild::PictureLoad(const QString &inFileSpec) {
    // The old picture goes first, so a load that fails below does not leave the previous file's
    // picture in the box.
    picNoAutoRedraw.setPicture(nullptr);
    // The loader refuses a picture over the frame limit on the size the file states.
    gdi::PicturePtr pic = ui::Pictures::LoadPicture(inFileSpec, kFrameLimit);
    if (!pic)
        return false;
    // The size is checked again on the decoded picture: zero sides and sizes over the limit are
    // turned down before a bitmap is made from it.
    const QSize s = ui::Pictures::SizeOf(pic.get());
    if (s.width() == 0 || s.height() == 0)
        return false;
    if (!kFrameLimit.Allows(s.width(), s.height()))
        return false;
    // The box holds the picture only for the conversion into LoadedImage; LoadImageFileForFrame,
    // once the load has succeeded, and GetImageFileSize empty it again.
    picNoAutoRedraw.setPicture(pic);
    return LoadedImage.CreateDIBFromPic(pic.get(), true);
}

QString frmQvGIFaniBuild::FrameReadingExtension(const QString &inFileSpec) {
    const QString ext = ParseFilePath(inFileSpec, 6).toUpper();
    if (ext.isEmpty())
        return QStringLiteral(".TIF"); // a name without an extension is tried as a TIFF file
    // The list is split so that only a whole entry matches. A plain substring search would also
    // accept a piece such as ".JP".
    if (!kFrameFormats.split(QLatin1Char('/')).contains(ext))
        return QString();
    return ReadingExtensionWithin(inFileSpec, ext, kFrameFormats);
}

// Fills LoadedImage from the file by one of three roads: the graphics library for PNG and TIFF,
// the PNG codec when that library is absent but zlib is there, and PictureLoad for GIF, BMP and
// JPEG. A TIFF without the graphics library, or a PNG without either, gives false.
bool frmQvGIFaniBuild::LoadImageFileForFrame(const QString &inFileSpec) {
    StopTestRun();
    if (!FileExists(inFileSpec))
        return false;
    ui::Screen::setMousePointer(ui::vbHourglass);
    bool ok = false;
    // A path of four characters or fewer is given no reader and so fails to load.
    const QString ext = inFileSpec.size() > 4 ? FrameReadingExtension(inFileSpec) : QString();
    if (!ext.isEmpty()) {
        const bool png = ext == QStringLiteral(".APNG") || ext == QStringLiteral(".PNG");
        const bool tiff = ext == QStringLiteral(".TIF") || ext == QStringLiteral(".TIFF");
        // Both the sides and the area are bounded, the area in 64 bits. With a limit of 3000000
        // pixels, 2000 x 1500 passes and 2001 x 1500 = 3001500 does not.
        auto within = [](int64_t w, int64_t h, int64_t maxPixels) {
            return w >= 1 && h >= 1 && w <= 32760 && h <= 32760 && w * h <= maxPixels;
        };
        // Every reader refuses a picture over its road's limit on the size the file states.
        if ((png || tiff) && gGdiPlusAvailable) {
            bool alpha = false;
            ok = GdipLoadFileToDIB(inFileSpec, LoadedImage, alpha, kFrameLimit, 0xFFFFFF, 25, 100, true, 0, 0,
                                   -1, -1, true, 0, nullptr) &&
                 within(LoadedImage.DIBWidth(), LoadedImage.DIBHeight(), kFrameLimit.maxPixels);
        } else if (png && gZlibAvailable) {
            // The codec object is shared by all loads, so it is emptied before its options are set
            // and again after drawing, whether or not the file opened.
            PNG.ClearUp();
            PNG.setZLib_To_Use_On_Load(1);
            PNG.setUseOwnerBkgdColor(true);
            PNG.setBKGDColorToUse(0xFFFFFF);
            // OpenPNG reports success as 0. A picture of 5000 x 4000 gets through here with
            // 20000000 pixels, and BuildGIFFromFileList then refuses it because its sides exceed
            // 2000.
            if (PNG.OpenPNG(inFileSpec, kCodecLimit, false) == 0 &&
                within(PNG.Width(), PNG.Height(), kCodecLimit.maxPixels) &&
                LoadedImage.CreateBlankDIB(PNG.Width(), PNG.Height(), 32, 0xFFFFFF)) {
                PNG.DrawPNG(LoadedImage.DIBhDC(), 0, 0, 0, 0, false);
                ok = true;
            }
            PNG.ClearUp();
        } else if (!png && !tiff) {
            ok = PictureLoad(inFileSpec);
        }
    }
    if (ok)
        picNoAutoRedraw.setPicture(nullptr);
    ui::Screen::setMousePointer(ui::vbDefault);
    return ok;
}

// Finds a size as cheaply as the format allows: PNG, TIFF and JPEG go through readers of their
// own, while GIF and BMP are loaded in full, which replaces the contents of LoadedImage. A missing
// file leaves both outputs untouched, so callers preset them.
void frmQvGIFaniBuild::GetImageFileSize(const QString &inFileSpec, int32_t &outWidth, int32_t &outHeight) {
    StopTestRun();
    if (!FileExists(inFileSpec))
        return;
    const QString ext = inFileSpec.size() > 4 ? FrameReadingExtension(inFileSpec) : QString();
    if (ext.isEmpty()) {
        outWidth = outHeight = 200;
        return;
    }
    int32_t w = 0, h = 0;
    if (ext == QStringLiteral(".APNG") || ext == QStringLiteral(".PNG")) {
        // The scan leaves its result in the globals gPNGWidth and gPNGHeight, which are to be read
        // before another PNG is scanned.
        if (ScanPNGChunks(inFileSpec)) {
            w = gPNGWidth;
            h = gPNGHeight;
        } else {
            w = h = 200;
        }
    } else if (ext == QStringLiteral(".TIF") || ext == QStringLiteral(".TIFF")) {
        if (TIFF.TestTIFF(inFileSpec, false)) {
            w = TIFF.Width(0);
            h = TIFF.Height(0);
        } else {
            w = h = 200;
        }
    } else if (QStringLiteral(".JPG/.JPEG/.JPE").contains(ext)) {
        // No 200 x 200 fallback applies here: a JPEG in which no size is found reports 0 x 0,
        // which adds nothing to the maximum taken in PromptBackgroundSize.
        ReadJPEGDimensions(inFileSpec, w, h);
    } else if (PictureLoad(inFileSpec)) {
        w = LoadedImage.DIBWidth();
        h = LoadedImage.DIBHeight();
    } else {
        w = h = 200;
    }
    picNoAutoRedraw.setPicture(nullptr);
    outWidth = w;
    outHeight = h;
}

// ---- building ------------------------------------------------------------------------------------------

bool frmQvGIFaniBuild::WriteTempGIF(const QString &inTemp) {
    // The reduction leaves its rows top row first in memory, whatever the bitmap's row order says,
    // while the GIF writer reads rows by that order: put them the way the writer reads them.
    if (!ConvertedFrame.BottomUp() && ConvertedFrame.DIBBitsPtr()) {
        // Rows are swapped from both ends towards the middle, stride bytes at a time. With three
        // rows, 0 and 2 change places and row 1 stays; an empty or one-row bitmap is left alone.
        const size_t stride = size_t(ConvertedFrame.BytesPerScanline());
        uint8_t *bits = ConvertedFrame.DIBBitsPtr();
        for (int32_t a = 0, b = ConvertedFrame.DIBHeight() - 1; a < b; ++a, --b)
            std::swap_ranges(bits + size_t(a) * stride, bits + size_t(a + 1) * stride,
                             bits + size_t(b) * stride);
    }
    // Each converted frame uses the same temporary name, so the previous frame's file is removed
    // before the new one is written.
    if (FileExists(inTemp))
        DeleteFileIfAllowed(inTemp);
    const bool ok = TempGIFWriter.SaveGIFFrom_BPP8_DIB(inTemp, ConvertedFrame, ConvertPalette, true, -1,
                                                       false, QString());
    // The reduced picture and its palette are used up here whether or not the save worked, so a
    // caller must convert again before another call.
    ConvertedFrame.ClearUp();
    ConvertPalette.ClearUp();
    return ok;
}

// Turns the list into frames of cGIFBuild, one entry at a time. Each entry becomes a GIF source,
// either the listed file itself or the temporary file, which is then added with the settings of
// its position. On success cGIFBuild holds the animation and the caller clears it after use; on
// failure it is already empty.
bool frmQvGIFaniBuild::BuildGIFFromFileList() {
    cGIFBuild.ClearUp();
    const bool interlaced = ckbInterlaced.Value() == 1;
    ResetProgressBar(picProgressContainer, picProgress, true, true);
    const QString temp = gTempFolder + QStringLiteral("tmpConvGIFtmp.gif");
    // These sizes bound the frame positions, while cropping and the first frame's background use
    // BackgroundWidth and BackgroundHeight. The two pairs have to agree; PromptBackgroundSize sets
    // both when its suggestion is accepted.
    const int32_t W = NumericValue(cboBgdWidth.Text()), H = NumericValue(cboBgdHeight.Text());
    const int32_t count = lisEntries.ListCount();
    // Common exit for every failure: it drops the partial animation and working bitmaps and resets
    // the progress bar. An empty text shows no message, for cases already reported or ended by
    // closing the window.
    auto fail = [&](const QString &inText) {
        if (!inText.isEmpty())
            Message(inText);
        LoadedImage.ClearUp();
        CropImage.ClearUp();
        cGIFBuild.ClearUp();
        ResetProgressBar(picProgressContainer, picProgress, false, true);
        return false;
    };
    // Returns the message to show, or an empty text when the picture is acceptable. The area has a
    // test of its own: 2000 x 1500 = 3000000 passes, but 2000 x 2000 fails although neither side
    // is over 2000.
    auto limits = [&](const QString &path) -> QString {
        const int32_t w = LoadedImage.DIBWidth(), h = LoadedImage.DIBHeight();
        if (w > 2000 || h > 2000)
            return path + kCrLf + QStringLiteral("Width or height exceeds maximum of ") +
                   QStringLiteral("2000") + kCrLf;
        if (int64_t(w) * h > 3000000)
            return path + kCrLf + QStringLiteral("Size exceeds maximum of ") + QStringLiteral("3000000") +
                   kCrLf;
        return QString();
    };
    // The top-left part of LoadedImage that fits the background, on white.
    auto crop = [&]() -> bool {
        // Each side is cut on its own: a 300 x 150 picture on a 200 x 200 background becomes 200 x
        // 150.
        const int32_t cw = std::min<int32_t>(LoadedImage.DIBWidth(), BackgroundWidth);
        const int32_t ch = std::min<int32_t>(LoadedImage.DIBHeight(), BackgroundHeight);
        if (!CropImage.CreateBlankDIB(cw, ch, 32, 0xFFFFFF))
            return false;
        gdi::BitBlt(CropImage.DIBhDC(), 0, 0, cw, ch, LoadedImage.DIBhDC(), 0, 0, gdi::SRCCOPY);
        return true;
    };
    for (int32_t i = 0; i < count; ++i) {
        // The setting arrays have 120 slots, so an entry beyond them shares slot 119 instead of
        // reading past the end. Build refuses longer lists before it gets here.
        const int p = std::min(i, kMaxEntries - 1);
        // At least one column and one row must remain on the background: with W = 200, a left of
        // 199 is accepted and 200 is refused.
        if (EntryLeft[p] > W - 1 || EntryTop[p] > H - 1)
            return fail(QStringLiteral("Item ") + QString::number(i + 1) +
                        QStringLiteral("    [Left, Top] position reaches background width and/or height."));
        const QString path = lisEntries.List(i).trimmed();
        // A GIF's frames are taken as a GIF's by its bytes; any other picture is loaded and reduced.
        const QString ext = FrameReadingExtension(path);
        QString source;
        if (ext != QStringLiteral(".GIF")) {
            if (!LoadImageFileForFrame(path))
                return fail(QStringLiteral("Failed to load ") + path);
            if (const QString m = limits(path); !m.isEmpty())
                return fail(m);
            if (i > 0 &&
                (LoadedImage.DIBWidth() > BackgroundWidth || LoadedImage.DIBHeight() > BackgroundHeight)) {
                if (!crop())
                    return fail(QStringLiteral("Failed to load ") + path);
                // The cropped copy goes back into LoadedImage so that the single conversion below
                // serves cropped and whole pictures alike.
                LoadedImage.ClearUp();
                LoadedImage.CreateBlankDIB(CropImage.DIBWidth(), CropImage.DIBHeight(), 32, 0xFFFFFF);
                gdi::BitBlt(LoadedImage.DIBhDC(), 0, 0, CropImage.DIBWidth(), CropImage.DIBHeight(),
                            CropImage.DIBhDC(), 0, 0, gdi::SRCCOPY);
            }
            // The picture is reduced to 8 bits per pixel with a palette, the form WriteTempGIF
            // saves. ConvertedFrame and ConvertPalette carry the result over to it.
            if (!LoadedImage.ConvertDIB_To_DIB8BPP(LoadedImage, ConvertedFrame, ConvertPalette,
                                                   ConvertDither))
                return fail(QStringLiteral("Failed to convert ") + path + QStringLiteral(" to GIF format."));
            if (!WriteTempGIF(temp))
                return fail(QStringLiteral("Failed to convert ") + path + QStringLiteral(" to GIF format."));
            source = temp;
        } else {
            // A GIF is loaded here to learn its size and to have pixels at hand if it must be
            // cropped.
            if (!LoadImageFileForFrame(path))
                return fail(QStringLiteral("Error Ref 2: Failed to test background size for") + kCrLf + path);
            if (const QString m = limits(path); !m.isEmpty())
                return fail(m);
            if (LoadedImage.DIBWidth() <= BackgroundWidth && LoadedImage.DIBHeight() <= BackgroundHeight) {
                // A GIF that fits is added straight from its own file, without another colour
                // reduction. Only an oversized one takes the way through crop, conversion and the
                // temporary file.
                source = path;
            } else {
                if (!crop() || !CropImage.ConvertDIB_To_DIB8BPP(CropImage, ConvertedFrame, ConvertPalette,
                                                                ConvertDither))
                    return fail(QStringLiteral("Error Ref 1:  Failed in testing background size for") +
                                kCrLf + path);
                if (!WriteTempGIF(temp))
                    return fail(QStringLiteral("Error Ref 1:  Failed in testing background size for") +
                                kCrLf + path);
                source = temp;
            }
        }
        // The background size is given once, before the first frame is added.
        if (i == 0)
            cGIFBuild.SetFirstFrameBgdSize(int16_t(BackgroundWidth), int16_t(BackgroundHeight));
        // Frame numbers start at 1 while list and slots start at 0, so entry 0 goes in as frame 1
        // with the settings of slot 0.
        const int16_t r = cGIFBuild.LoadFromGIFFileAddOn(
            source, int16_t(i + 1), EntryDelay[p], EntryDisposal[p], false, EntryTransparent[p],
            EntryTranspColor[p], EntryLeft[p], EntryTop[p], interlaced);
        if (r != 0) {
            // This call reports the error itself, so fail gets an empty text and shows no second
            // message.
            cGIFBuild.FlagErrMessage(r, source, kTitle);
            return fail(QString());
        }
        // The share done is rounded to a whole percent: after entry 2 of 3 the bar is set to 67.
        UpdateProgressBar(picProgressContainer, picProgress,
                          int32_t(std::lrint(double(i + 1) * 100.0 / double(count))), true);
        // Events are handled between frames, so clicks can arrive in mid-build. The callers keep
        // SettingControls set during the build, which makes cmdButton_Click ignore them.
        ui::DoEvents();
        // A close of the window waiting for the build ends it here: nothing is built or written,
        // and the window closes once the command has returned.
        if (CloseWaiting() || !IsLoaded()) {
            if (FileExists(temp))
                DeleteFileIfAllowed(temp);
            return fail(QString());
        }
    }
    // A list made up only of fitting GIF files never writes the temporary file, hence the test.
    if (FileExists(temp))
        DeleteFileIfAllowed(temp);
    // Runs after all entries are in and only for frames with a transparent colour. It goes by the
    // frame count of cGIFBuild, numbered from 1, and not by the list.
    for (int16_t n = 1; n <= cGIFBuild.FramesCount(); ++n)
        if (cGIFBuild.FrameUseTransparentColor(n))
            cGIFBuild.FrameMask(n, cGIFBuild.FrameTransparentColorIndex(n));
    CropImage.ClearUp();
    ResetProgressBar(picProgressContainer, picProgress, false, true);
    return true;
}

// Compares the chosen size with the largest listed picture and asks only when they differ. It
// probes every file again on each call, so files changed on disk since they were added are
// measured as they are now.
bool frmQvGIFaniBuild::PromptBackgroundSize(int32_t &W, int32_t &H) {
    StopTestRun();
    if (lisEntries.ListCount() == 0) {
        Message(QStringLiteral("No files selected to assemble yet."));
        return false;
    }
    W = NumericValue(cboBgdWidth.Text());
    H = NumericValue(cboBgdHeight.Text());
    int32_t mw = 0, mh = 0;
    for (int32_t i = 0; i < lisEntries.ListCount(); ++i) {
        // Reset for each entry, because GetImageFileSize leaves its outputs alone for a missing
        // file; otherwise the previous entry's size would count again.
        int32_t w = 0, h = 0;
        GetImageFileSize(lisEntries.List(i).trimmed(), w, h);
        mw = std::max(mw, w);
        mh = std::max(mh, h);
    }
    // The suggestion is held to 8 to 800 wide and 8 to 600 high, so a largest picture of 1024 x 5
    // leads to 800 x 8.
    mw = std::min(std::max(mw, 8), 800);
    mh = std::min(std::max(mh, 8), 600);
    if (mw == W && mh == H)
        return true;
    const QString q = QStringLiteral("Background size set is ") + QString::number(W) + QStringLiteral(" x ") +
                      QString::number(H) + QStringLiteral(", but the largest frame per listed files is ") +
                      QString::number(mw) + QStringLiteral(" x ") + QString::number(mh) +
                      QStringLiteral(".  (Reminder: You can click \"Get size of largest frame\" button to "
                                     "automatically get the size for you)") +
                      kCrLf + kCrLf + QStringLiteral("Set to ") + QString::number(mw) +
                      QStringLiteral(" x ") + QString::number(mh) + QStringLiteral("?") + kCrLf;
    const int32_t a = ui::MsgBox(q, ui::vbQuestion | ui::vbYesNoCancel, kTitle);
    if (a == ui::vbYes) {
        // The index is the size less 8, which relies on the lists starting at 8 and rising by 1: a
        // width of 200 is item 192.
        cboBgdWidth.setListIndex(mw - 8);
        cboBgdHeight.setListIndex(mh - 8);
        BackgroundWidth = mw;
        BackgroundHeight = mh;
        W = mw;
        H = mh;
        return true;
    }
    // No goes on with the size from the combo boxes, already in W and H; Cancel ends the command.
    return a == ui::vbNo;
}

// ---- the commands ---------------------------------------------------------------------------------------

void frmQvGIFaniBuild::cmdButton_Click(int16_t Index) {
    // SettingControls is set while a build or a removal is running. Both handle events on the way,
    // and without this test a click could start a second command over the same list and cGIFBuild.
    if (SettingControls)
        return;
    switch (Index) {
    case 0: { // Add
        StopTestRun();
        // The thumbnail stands for a selection that could be loaded; without one nothing is added.
        if (!picThumbnail.Picture()) {
            Message(QStringLiteral("No file yet or unable to load the file (size too big or unsuitable)") +
                    kCrLf + kCrLf + QStringLiteral("Please re-select / re-heighlight item(s)."));
            return;
        }
        AddSelectedFilesToFrameList();
        ResetFrameSettings();
        if (lisEntries.ListCount() > 0)
            lisEntries_Click();
        ResetPositions();
        break;
    }
    case 1: { // Remove
        StopTestRun();
        const int32_t n = lisEntries.ListCount();
        if (n == 0)
            return;
        if (lisEntries.SelCount() == 0) {
            Message(QStringLiteral("No item selected yet."));
            return;
        }
        if (n == 1) {
            SettingControls = true;
            lisEntries.Clear();
            SettingControls = false;
        } else {
            // Finds the first selected entry, because the one before it is sure to stay and keeps
            // its index. That one is selected afterwards, or the first remaining entry when the
            // removal starts at the top.
            int32_t f = 0;
            while (f < n && !lisEntries.Selected(f))
                ++f;
            const int32_t next = f > 0 ? f - 1 : 0;
            SettingControls = true;
            int32_t i = 0;
            while (i < lisEntries.ListCount()) {
                // The index moves on only when nothing is removed, since a removal shifts the next
                // entry into place i. With B and C selected in A B C D, B goes at 1, C moves to 1
                // and goes too, and D stays at 1.
                if (lisEntries.Selected(i))
                    lisEntries.RemoveItem(i);
                else
                    ++i;
                ui::DoEvents();
            }
            lisEntries.Refresh();
            if (lisEntries.ListCount() > 0) {
                const int32_t k = std::min(next, lisEntries.ListCount() - 1);
                lisEntries.setListIndex(k);
                lisEntries.setSelected(k, true);
            }
            SettingControls = false;
        }
        ResetFrameSettings();
        if (lisEntries.ListCount() > 0) {
            lisEntries_Click();
            lblFileCount.setCaption(QStringLiteral("Frame Count:  ") +
                                    QString::number(lisEntries.ListCount()));
        }
        const bool any = lisEntries.ListCount() > 0;
        // Remove, Summary and Test run follow the state of the list. Build is not switched here;
        // with an empty list it stops in PromptBackgroundSize.
        for (int16_t b : {1, 2, 3})
            cmdButton(b).setEnabled(any);
        ResetPositions();
        break;
    }
    case 2: { // Summary
        int32_t W = 0, H = 0;
        if (!PromptBackgroundSize(W, H))
            return;
        if (!Ask(QStringLiteral("Proceed to build and display summary of frame settings?") + kCrLf))
            return;
        SettingControls = true;
        const bool ok = BuildGIFFromFileList();
        SettingControls = false;
        if (!ok)
            return;
        // The shared values must be in place before the modal call, which returns only when the
        // summary window has closed. cGIFBuild has to stay filled until then and is cleared
        // afterwards.
        gFileToOpen = QStringLiteral("Untitled");
        gFrameNumberText = QStringLiteral("1");
        gDialogString.clear();
        gDialogString2.clear();
        gDialogMode = 1;
        WindowRegistry::ShowModal(QStringLiteral("frmQvGIFaniDataSummary"));
        ui::DoEvents();
        cGIFBuild.ClearUp();
        break;
    }
    case 3: { // Test run
        int32_t W = 0, H = 0;
        if (!PromptBackgroundSize(W, H))
            return;
        if (!Ask(QStringLiteral("Proceed to build and test run all frames?") + kCrLf))
            return;
        SettingControls = true;
        const bool ok = BuildGIFFromFileList();
        SettingControls = false;
        if (!ok)
            return;
        cmdButton(3).setVisible(false);
        cmdButton(4).setVisible(true);
        // The timer advances the number before drawing, so starting from 0 shows frame 1 first.
        TestRunFrame = 0;
        // TestCanvas gathers the frames from tick to tick, and TestBackground keeps a plain copy
        // of the viewport's back colour for wiping it. All surfaces are made before the timer is
        // started, because its first tick draws on them.
        TestCanvas.CreateBlankDIB(W, H, 24, 0);
        TestBackground.CreateBlankDIB(W, H, 24, 0);
        FillRectColor(TestBackground.DIBhDC(), ucViewportA1.ViewportBackColor(), 0, 0, W, H);
        ucViewportA1.DIB.CreateBlankDIB(W, H, 32, 0xFFFFFF);
        ucViewportA1.ViewportResize();
        Timer1.setInterval(10);
        Timer1.setEnabled(true);
        break;
    }
    case 4: // Stop
        StopTestRun();
        break;
    case 5: { // Build
        int32_t W = 0, H = 0;
        if (!PromptBackgroundSize(W, H))
            return;
        const int32_t n = lisEntries.ListCount();
        if (n == 1 && !Ask(QStringLiteral("A single frame.  Proceed?")))
            return;
        if (n > kMaxEntries) {
            Message(QStringLiteral("Current list contains ") + QString::number(n) +
                    QStringLiteral(" entries.") + kCrLf + QStringLiteral("Please limit to a max of ") +
                    QStringLiteral("120") + kCrLf + kCrLf);
            return;
        }
        const QString q =
            QStringLiteral("Background size:  ") + QString::number(W) + QStringLiteral(" x ") +
            QString::number(H) + kCrLf + QStringLiteral("----------") + kCrLf +
            QStringLiteral("Delay:  (per settings)") + kCrLf +
            QStringLiteral("Transparent:  (per settings)") + kCrLf +
            QStringLiteral("   (If transparent, verify the color values displayed)") + kCrLf +
            QStringLiteral("Palette scope:  (per settings)") + kCrLf +
            QStringLiteral("Disposal method:  (per settings)") + kCrLf +
            QStringLiteral("[Left, Top]:  (per settings)") + kCrLf + QStringLiteral("----------") + kCrLf +
            QStringLiteral("Interlaced:  ") +
            (ckbInterlaced.Value() == 1 ? QStringLiteral("Yes") : QStringLiteral("No")) + kCrLf + kCrLf +
            QStringLiteral("(Reminder:  Ensure Set button has been clicked to effect any  ") + kCrLf +
            QStringLiteral("changes made.   Click Summary Setting to view details.)") + kCrLf + kCrLf;
        if (!Ask(q))
            return;
        // The local dialog serves only when no shared one exists. It is declared outside the
        // choice so that it lives as long as the reference to it.
        clsQvDialog own;
        clsQvDialog &dlg = gDialog ? *gDialog : own;
        const QString path = dlg.ShowSave(int32_t(hWnd()), QString(), QStringLiteral("(*.gif)|*.gif"),
                                          QStringLiteral("gif"), true, QString(), 1, QString(), QString());
        if (path.isEmpty())
            return;
        ui::DoEvents();
        for (int32_t i = 0; i < n; ++i) {
            const QString e = lisEntries.List(i).trimmed();
            // The listed files are the sources of the build, so none may be its target. The text
            // comparison ignores letter case, and SameFile also catches links and other spellings
            // of the same path.
            if (e.toUpper() == path.toUpper() || SameFile(e, path)) {
                Message(QStringLiteral(
                    "You are not allowed to overwrite one of the files to build animated GIF."));
                return;
            }
        }
        // An existing file is only replaced by the atomic save of a whole build.
        if (FileExists(path) && IsFileProtected(path)) {
            Message(QStringLiteral("File ") + path + QStringLiteral(" exists and which is read only.") +
                    kCrLf);
            return;
        }
        cGIFBuild.ClearUp();
        SettingControls = true;
        const bool ok = BuildGIFFromFileList();
        SettingControls = false;
        if (!ok)
            return;
        const QString comment = txbComment.Text().trimmed();
        // Trims each frame's local palette before saving. The file is then written without a
        // global palette, and both its flag and its entry count are set so that they agree.
        for (int16_t f = 1; f <= cGIFBuild.FramesCount(); ++f)
            RemoveUnusedLocalPaletteEntries(cGIFBuild, f);
        cGIFBuild.setGlobalPaletteExists(false);
        cGIFBuild.setGlobalPaletteEntries(0);
        if (!cGIFBuild.Save(path, 0, comment)) {
            Message(QStringLiteral("Failed to build to ") + kCrLf + path);
            return;
        }
        // The saved file is tested before success is reported; 0 means it passed. On failure the
        // window stays open with the list intact, and no path is handed back.
        if (cGIFBuild.PreliminaryTest(path) != 0) {
            Message(QStringLiteral("Attempt to build the file failed.") + kCrLf);
            return;
        }
        Message(
            QStringLiteral("File created:") + kCrLf + path + kCrLf + kCrLf +
            QStringLiteral("Reminder: In Animated GIF main screen, you can click Modify Settings button to "
                           "revise settings and/or click Minimize button to try to minimize file size.") +
            kCrLf);
        // The result is set before Unload, and only after both the save and the test have
        // succeeded.
        gDialogMode = 1;
        cGIFBuild.ClearUp();
        gFileToOpen = path;
        Unload();
        break;
    }
    case 6: // Exit
        StopTestRun();
        // Summary sets this to 1 for its own window, so it has to be put back to 0 here for the
        // exit to count as no file built.
        gDialogMode = 0;
        Unload();
        break;
    default:
        break;
    }
}

void frmQvGIFaniBuild::Timer1_Timer() {
    const int32_t n = lisEntries.ListCount();
    if (n < 2)
        return;
    // Handling events here can switch the timer off, for instance through Stop, so its state is
    // checked again before a frame is drawn or a new interval is set.
    ui::DoEvents();
    if (!Timer1.Enabled())
        return;
    // Frame numbers run from 1 to the number of list entries and then start over: with three
    // entries 1, 2, 3, 1.
    TestRunFrame = int16_t(TestRunFrame + 1);
    if (TestRunFrame > n)
        TestRunFrame = 1;
    // The slot is one below the frame number and is held within the arrays. Delays are in
    // hundredths of a second and the timer counts milliseconds, so a delay of 5 becomes an
    // interval of 50.
    const int p = std::min<int>(TestRunFrame - 1, kMaxEntries - 1);
    // A delay of 0 leaves the test run on this frame.
    Timer1.setInterval(int32_t(EntryDelay[p]) * 10);
    ShowTestFrame();
}

void frmQvGIFaniBuild::ShowTestFrame() {
    const int16_t f = TestRunFrame;
    // Draws nothing before the first tick has set a number, for a number beyond the frames built,
    // or when the canvas has no bitmap.
    if (f < 1 || f > cGIFBuild.FramesCount() || TestCanvas.DIBhDIB() == 0)
        return;
    const uint8_t disposal = cGIFBuild.FrameDisposalMethod(f);
    // The frame's own disposal method is looked at before it is drawn. Methods 2 and 3 both wipe
    // the canvas first, with the transparent colour if the frame has one and otherwise with the
    // back colour; other values draw over what earlier frames left.
    if (disposal == 2 || disposal == 3) {
        if (cGIFBuild.FrameUseTransparentColor(f))
            TestCanvas.ColorBackGroundDIB(TestCanvas, cGIFBuild.FrameTransparentColor(f));
        else
            gdi::BitBlt(TestCanvas.DIBhDC(), 0, 0, TestCanvas.DIBWidth(), TestCanvas.DIBHeight(),
                        TestBackground.DIBhDC(), 0, 0, gdi::SRCCOPY);
    }
    cGIFBuild.FrameDraw(TestCanvas.DIBhDC(), f, 0, 0, false, true);
    // The finished canvas is copied to the viewport in one step, so the wiping and drawing above
    // happen out of sight.
    gdi::BitBlt(ucViewportA1.DIB.DIBhDC(), 0, 0, TestCanvas.DIBWidth(), TestCanvas.DIBHeight(),
                TestCanvas.DIBhDC(), 0, 0, gdi::SRCCOPY);
    ucViewportA1.ViewportResize();
}

// The animated-cursor panel's files: opening .ani files into the panel, saving the panel through the
// one .ani writer, loading an icon or cursor file into a frame, the panel's recent files and the
// frame services the animated-cursor windows call.
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/WindowRegistry.h"
#include "app/basQvMainProState.h"
#include "app/basQvMainProUI.h"
#include "codecs/icons/AniSteps.h"
#include "codecs/icons/AniWriter.h"
#include "codecs/icons/basICOaaa.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "icon/PictureBoxIconPicture.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFile>

namespace {

const QString kAniHistorySection = QStringLiteral("File History - ANIcursor");

// Pads the number to two digits, so 7 gives "ANI_Tmp_07" while 123 keeps all three digits. Opening
// uses the name for 0 again for each step; saving makes one name per frame.
QString TempFrameName(int i) {
    return gTempFolder + QStringLiteral("ANI_Tmp_%1").arg(i, 2, 10, QLatin1Char('0'));
}

// Reads four bytes, lowest first: 0A 01 00 00 gives 266. A position that does not leave four bytes
// in the buffer gives 0, which TextAt then takes as "no text".
uint32_t U32(const std::vector<uint8_t> &b, int64_t pos1) {
    // pos1 is 1-based, as the byte positions of the metadata reader.
    const size_t p = size_t(pos1 - 1);
    // The pos1 < 1 test has to come first: for position 0 the unsigned p wraps round, and p + 4
    // would then pass as a small number.
    if (pos1 < 1 || p + 4 > b.size())
        return 0;
    return uint32_t(b[p]) | uint32_t(b[p + 1]) << 8 | uint32_t(b[p + 2]) << 16 | uint32_t(b[p + 3]) << 24;
}

// The text of s bytes at 1-based pos without its terminating zero; empty when s is below 1 or the
// bytes are not all there.
QString TextAt(const std::vector<uint8_t> &b, int64_t pos1, int64_t s) {
    // The sum is made in 64 bits, so a size field near 4294967295 fails the comparison instead of
    // wrapping round. With 100 bytes, position 91 and size 10 just fit; size 11 gives no text.
    if (s < 1 || pos1 < 1 || pos1 - 1 + s > int64_t(b.size()))
        return QString();
    // The last of the s bytes is dropped whatever its value is, so a size of 1 gives an empty
    // text.
    const QByteArray raw(reinterpret_cast<const char *>(b.data() + pos1 - 1), int(s - 1));
    return sys::FromCp1252(raw);
}

} // namespace

// ---- opening ----------------------------------------------------------------------------------------

bool frmQvIconEdit::OpenANIFileDialog() {
    QString name;
    // A cancelled dialog and an absent gDialog both end in an empty path, which is returned as
    // false without a message.
    const QString path =
        gDialog ? gDialog->ShowOpen(0, name, QStringLiteral("Animated cursor files (*.ani)|*.ani|"), false,
                                    true, false, false, 1)
                : QString();
    if (path.isEmpty())
        return false;
    return OpenANIFile(path);
}

// Returns the 1-based position of the first match at or after inStart, or 0 for none. Callers rely
// on that 0 being false in their conditions, and a start below 1 is treated as 1.
int32_t frmQvIconEdit::FindHexPattern(const std::vector<uint8_t> &inBytes, const QString &inHexText,
                                      int32_t inStart) {
    // Two hex digits make one byte, so "52494646" is a pattern of four bytes; an odd last digit is
    // ignored.
    const int m = int(inHexText.size() / 2);
    if (m < 1)
        return 0;
    std::vector<uint8_t> pat(static_cast<size_t>(m));
    for (int i = 0; i < m; ++i)
        pat[size_t(i)] = uint8_t(inHexText.mid(2 * i, 2).toUInt(nullptr, 16));
    // The last 1-based start at which the whole pattern still fits: 10 bytes and a pattern of 4
    // give 7. A pattern longer than the buffer makes this 0 or less and the loop does not run.
    const int64_t last = int64_t(inBytes.size()) - m + 1;
    for (int64_t i = std::max<int64_t>(inStart, 1); i <= last; ++i)
        if (std::equal(pat.begin(), pat.end(), inBytes.begin() + (i - 1)))
            return int32_t(i);
    return 0;
}

// Fills AniFrameInfo and the title and author globals from the file. AniFileFrameCount must be set
// beforehand, because it fixes the number of records. Each return of false comes before those
// three are written, so a failure leaves them as they were.
bool frmQvIconEdit::ReadAniMetadata(const QString &inFileSpec, int32_t inGroupIndex, clsCurANI &ioReader,
                                    std::vector<uint8_t> &ioBytes) {
    if (AniFileFrameCount == 0)
        return false;
    int32_t w = 0, h = 0;
    ioReader.GetFrameWidthAndHeight(inFileSpec, w, h, inGroupIndex);
    if (!((w == 32 && h == 32) || (w == 48 && h == 48)))
        return false;
    // The size is checked before readAll, so an empty file or one above kMaxFileBytes is never
    // loaded into memory.
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly) || f.size() == 0 || f.size() > clsCurANI::kMaxFileBytes)
        return false;
    const QByteArray all = f.readAll();
    ioBytes.assign(all.begin(), all.end());
    // The search runs over the whole buffer, but only a match at position 1 counts: the file has
    // to begin with this pattern.
    if (ioBytes.size() < 4 || FindHexPattern(ioBytes, QStringLiteral("52494646"), 1) != 1)
        return false;
    // Both texts lie behind a pattern and a four-byte size. The first pattern is 8 bytes long, so
    // a match at 21 puts the size at 29 and the text at 33. The second is 4 bytes long, which
    // gives offsets 4 and 8. A missing pattern leaves its text empty and is not an error.
    QString title, author;
    // The sizes are checked against the bytes present: a size running past the end gives no text.
    if (const int32_t p = FindHexPattern(ioBytes, QStringLiteral("494E464F494E414D"), 1))
        title = TextAt(ioBytes, int64_t(p) + 12, int64_t(U32(ioBytes, int64_t(p) + 8)));
    if (const int32_t q = FindHexPattern(ioBytes, QStringLiteral("49415254"), 1))
        author = TextAt(ioBytes, int64_t(q) + 8, int64_t(U32(ioBytes, int64_t(q) + 4)));
    if (FindHexPattern(ioBytes, QStringLiteral("616E6968"), 1) == 0)
        return false;
    // One byte for each frame, so a rate read here lies between 0 and 255. If GetJiffies leaves
    // the vector with another length, the rates are not used and the records keep their default
    // Jiffies.
    std::vector<uint8_t> rates(static_cast<size_t>(AniFileFrameCount));
    ioReader.GetJiffies(inFileSpec, rates);
    AniFrameInfo.assign(size_t(AniFileFrameCount), AniFrameRecord{});
    if (rates.size() == size_t(AniFileFrameCount))
        for (size_t i = 0; i < rates.size(); ++i)
            AniFrameInfo[i].Jiffies = rates[i];
    if (const int32_t r = FindHexPattern(ioBytes, QStringLiteral("6672616D69636F6E"), 1)) {
        int32_t x = 0, y = 0;
        // r is 1-based and at is an index from 0: a match at 101 starts at index 100, and the byte
        // tested is at index 114. The hotspot is read only if that byte is 2; otherwise x and y
        // stay 0.
        const size_t at = size_t(r) - 1 + 14;
        if (at < ioBytes.size() && ioBytes[at] == 2)
            ioReader.getFrameHotspot(inFileSpec, x, y, inGroupIndex);
        // Keeps the hotspot inside the frame, so 40 in a frame 32 wide becomes 31. w and h are 32
        // or 48 here, so the upper bound is never below 0. One hotspot is given to every record.
        x = std::clamp(x, 0, w - 1);
        y = std::clamp(y, 0, h - 1);
        for (AniFrameRecord &rec : AniFrameInfo) {
            rec.HotSpotX = int16_t(x);
            rec.HotSpotY = int16_t(y);
        }
    }
    // The caller gets back a buffer of a single zero byte, not the contents of the file.
    ioBytes.assign(1, 0);
    gAniTitle = title;
    gAniAuthor = author;
    return true;
}

// Loads a file in stages: probe the groups, open, reset the panel's buffers, read the metadata,
// then extract and draw step by step. Failures in the early stages show their own message and
// return before the frames in the panel are replaced; once the buffers are being replaced,
// failures leave through fail(), which empties the panel.
bool frmQvIconEdit::OpenANIFile(const QString &inFileSpec) {
    int32_t g = 0, w = 0, h = 0, group = 0;
    {
        // The probe lives only in this block, so it is destroyed before the real reader opens the
        // same file.
        clsCurANI probe;
        g = probe.GetGroupCount(inFileSpec, 0, false);
        if (g < 0) {
            ui::MsgBox(QStringLiteral("Failed to obtain cursor count in frame or no size of 32x32 or 48x48."),
                       ui::vbOKOnly, kTitle);
            return false;
        }
        if (g == 1) {
            probe.GetFrameWidthAndHeight(inFileSpec, w, h, 0);
            if (!((w == 32 && h == 32) || (w == 48 && h == 48))) {
                ui::MsgBox(QStringLiteral("Cursor size not of 32x32 or 48x48."), ui::vbOKOnly, kTitle);
                return false;
            }
        } else {
            // gDialogString carries data both ways: the group count goes in, and
            // "group/width/height" is expected back, for example "1/48/48". An empty string ends
            // the opening quietly, and so does the bare count left unchanged, since it has fewer
            // than three parts.
            gDialogString = QString::number(g);
            gFileToOpen = inFileSpec;
            gIconDialogMode = 5;
            WindowRegistry::ShowModal(QStringLiteral("frmQvIconMulti"));
            ui::DoEvents();
            if (gDialogString.isEmpty())
                return false;
            const QStringList f = gDialogString.split(QLatin1Char('/'));
            if (f.size() < 3)
                return false;
            // Text that is not a number converts to 0. For the sizes this fails the 32 or 48 test
            // below; the group must lie between 0 and g - 1, so 0 to 2 for three groups.
            group = int32_t(f[0].trimmed().toDouble());
            w = int32_t(f[1].trimmed().toDouble());
            h = int32_t(f[2].trimmed().toDouble());
            if (group < 0 || group > g - 1 || !((w == 32 && h == 32) || (w == 48 && h == 48)))
                return false;
        }
    }
    clsCurANI reader;
    SettingControls = true;
    reader.ClearUp();
    gAniTitle.clear();
    gAniAuthor.clear();
    const int32_t opened = reader.OpenANI(inFileSpec);
    SettingControls = false;
    if (opened != 0) {
        ui::MsgBox(QStringLiteral("Failed to open file."), ui::vbOKOnly, kTitle);
        return false;
    }
    const int32_t n = reader.FrameCount();
    if (n <= 0) {
        ui::MsgBox(QStringLiteral("Failed to obtain frames from file."), ui::vbOKOnly, kTitle);
        return false;
    }
    // Checked before any picture box or buffer is sized by n.
    if (n > kAniMaxFrames) {
        ui::MsgBox(QStringLiteral("Frame count in excess of ") + QString::number(kAniMaxFrames), ui::vbOKOnly,
                   kTitle);
        return false;
    }
    ui::Screen::setMousePointer(ui::vbHourglass);
    // One temporary file serves the whole load: each step is extracted over the one before and
    // read back at once.
    const QString temp = TempFrameName(0);
    // The common way out once the panel has been touched. It clears frames, records, texts and
    // counts together so that none of them describes a half-loaded file, restores the pointer and
    // the progress bar, and returns false so that callers can write "return fail()".
    auto fail = [&]() {
        SettingControls = false;
        AniFrameInfo.assign(1, AniFrameRecord{});
        InitAniFrameBuffers();
        gAniTitle.clear();
        gAniAuthor.clear();
        AniGroupCount = 0;
        AniFileFrameCount = 0;
        reader.ClearUp();
        ResetAniPanel();
        ResetProgressBar(*picProgressContainerANI, *picProgressANI, false, false);
        ui::Screen::setMousePointer(ui::vbDefault);
        ShowErrorMessage(QStringLiteral("Failed to retrieve one or more frames"), 0, QString());
        return false;
    };
    // Each frame takes 50 pixels of the film, plus 2 in all: 10 frames make a height of 502.
    SizePictureBoxClient(*picFilm, 60, 50 * n + 2);
    SetFilmScrollRange();
    DrawFilmBackground();
    // Kept for the metadata failure below, which puts the old size back before fail() resets the
    // panel.
    const int16_t oldW = int16_t(AniFrameWidth), oldH = int16_t(AniFrameHeight);
    InitAniFrameBuffers();
    // Slot 0 of the three picture lists stays unused: frame k has its pictures at index k but its
    // record at AniFrameInfo[k - 1]. The code that loads, saves and draws frames depends on this
    // shift.
    for (std::vector<gdi::PicturePtr> *a : {&AniFrameImage, &AniFrameMask, &AniFrameAlpha})
        a->assign(size_t(n) + 1, nullptr);
    // Must be set before ReadAniMetadata, which refuses a count of 0 and sizes the records by it.
    AniFileFrameCount = n;
    // The frames are drawn at the file's size while they are read.
    AniFrameWidth = w;
    AniFrameHeight = h;
    std::vector<uint8_t> bytes;
    if (!ReadAniMetadata(inFileSpec, group, reader, bytes)) {
        ui::Screen::setMousePointer(ui::vbDefault);
        ui::MsgBox(inFileSpec + QStringLiteral("\r\nFailed to read jiffies info of file."), ui::vbOKOnly,
                   kTitle);
        AniFrameWidth = oldW;
        AniFrameHeight = oldH;
        return fail();
    }
    ResetProgressBar(*picProgressContainerANI, *picProgressANI, true, true);
    // Step k's image is the frame the "seq " chunk names for it, as its rate is step k's.
    const std::vector<int32_t> shown = AniStepFrames(reader, inFileSpec);
    // The loop indexes this list by step, so it needs exactly one entry for each of the n steps.
    if (shown.size() != size_t(n))
        return fail();
    int y = 8;
    for (int32_t k = 0; k < n; ++k) {
        // The list may name a frame more than once: with 0, 1, 0 the third step extracts frame 0
        // again and gets pictures of its own, which can then be edited separately.
        if (!reader.ExtractFrame(temp, inFileSpec, shown[size_t(k)], group))
            return fail();
        ICONDIR hdr{};
        std::vector<ICONDIRENTRY> entries;
        // The summary is text split at "/": a first part of "0" means the file could not be used,
        // and the third part is the bit depth.
        const QStringList s = GetCursorFileSummary(temp, hdr, entries).split(QLatin1Char('/'));
        if (s.size() < 3 || s[0] == QStringLiteral("0"))
            return fail();
        const int bpp = s[2].toInt();
        // Other depths, such as 16, end the whole load and not just this step.
        if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32)
            return fail();
        AniFrameInfo[size_t(k)].BPP = int16_t(bpp);
        SizePictureBoxClient(picImageTemp, w, h);
        SizePictureBoxClient(picMaskTemp, w, h);
        SizePictureBoxClient(picAlpha, w, h);
        {
            // The two adapters exist only for the drawing and are gone before the images are taken
            // from the boxes below.
            PictureBoxIconPicture img(picImageTemp), msk(picMaskTemp);
            if (!DrawCursorEntryToPictures(temp, img, msk, hdr, entries, 0, 1, 0, 0))
                return fail();
        }
        // What was drawn becomes the box's Picture, and it is the Picture that is stored in the
        // frame lists further down.
        picImageTemp.setPicture(picImageTemp.Image());
        picMaskTemp.setPicture(picMaskTemp.Image());
        // White stands for fully opaque, so a frame without 32-bit data gets an alpha picture of
        // 255 throughout.
        picAlpha.setBackColor(0xFFFFFF);
        picAlpha.Cls();
        // If the last pixel lies inside the plane, so do all the others, and the loops need no
        // further check.
        if (bpp == 32 && gAlphaPlane.inside(w - 1, h - 1)) {
            const gdi::HDC dc = picAlpha.hDC();
            for (int yy = 0; yy < h; ++yy)
                for (int x = 0; x < w; ++x) {
                    // The alpha value is stored as a grey: 128 becomes 0x808080. Saving reads it
                    // back with AlphaPictureToPlane.
                    const uint32_t a = gAlphaPlane(x, yy);
                    gdi::SetPixelV(dc, x, yy, a | a << 8 | a << 16);
                }
        }
        picAlpha.setPicture(picAlpha.Image());
        AniFrameImage[size_t(k) + 1] = picImageTemp.Picture();
        AniFrameMask[size_t(k) + 1] = picMaskTemp.Picture();
        AniFrameAlpha[size_t(k) + 1] = picAlpha.Picture();
        DrawAniFrameInto(*picFilm, 13, y, int16_t(k + 1), 0xFFFFFF);
        // Counts the steps before this one: four steps show 0, 25, 50 and 75.
        UpdateProgressBar(*picProgressContainerANI, *picProgressANI, num::CLng(double(k) * 100 / n), false);
        y += 50;
    }
    picFilm->setVisible(true);
    picFilm->setPicture(picFilm->Image());
    AniPanelState = 2;
    AniCurrentFrame = 1;
    MarkFilmFrame(1);
    vsbFilm->setValue(0);
    ShowAniFrameCaption();
    UpdateAniButtons();
    EnableAniFileButtons(true);
    // Set only now that every step is loaded. SaveANIFileDialog later takes its proposed name and
    // folder from it.
    AniFileSpec = inFileSpec;
    AniGroupCount = g;
    lblStatusPanel(0).setCaption(AniFileSpec);
    lblANIsize->setCaption(QStringLiteral("Actual: %1 x %2").arg(w).arg(h));
    ui::DoEvents();
    AddToAniFileHistory(inFileSpec);
    reader.ClearUp();
    DeleteFileIfAllowed(temp);
    SettingControls = true;
    // The lists hold 0 to w - 1 and 0 to h - 1 in order, so a list index is also the hotspot
    // coordinate.
    cboANI(1).Clear();
    for (int i = 0; i < w; ++i)
        cboANI(1).AddItem(QString::number(i));
    cboANI(1).setListIndex(0);
    cboANI(2).Clear();
    for (int i = 0; i < h; ++i)
        cboANI(2).AddItem(QString::number(i));
    const AniFrameRecord &r0 = AniFrameInfo[0];
    // A hotspot outside either list selects 0 in both, never one valid coordinate with one
    // replaced.
    const bool fits = r0.HotSpotY < cboANI(2).ListCount() && r0.HotSpotX < cboANI(1).ListCount() &&
                      r0.HotSpotX >= 0 && r0.HotSpotY >= 0;
    cboANI(1).setListIndex(fits ? r0.HotSpotX : 0);
    cboANI(2).setListIndex(fits ? r0.HotSpotY : 0);
    SettingControls = false;
    ResetProgressBar(*picProgressContainerANI, *picProgressANI, false, false);
    ui::Screen::setMousePointer(ui::vbDefault);
    return true;
}

// ---- saving -------------------------------------------------------------------------------------

bool frmQvIconEdit::AniFirstFrameBlank() {
    // Having no frames counts as blank, which also keeps AniFrameImage[1] from being read when it
    // does not exist.
    if (AniFrameCount() < 1)
        return true;
    // Uses picImageTemp as scratch, so whatever it held before the call is lost.
    PutAniFrame(picImageTemp, AniFrameImage[1]);
    const gdi::HDC dc = picImageTemp.hDC();
    // Blank means that every image pixel is white; the mask and the alpha picture are not looked
    // at. The first pixel of another colour ends the search.
    for (int y = 0; y < AniFrameHeight; ++y)
        for (int x = 0; x < AniFrameWidth; ++x)
            if ((gdi::GetPixel(dc, x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
    return true;
}

bool frmQvIconEdit::SaveANIFileDialog() {
    const int n = AniFrameCount();
    if (n == 0) {
        ui::MsgBox(QStringLiteral("No frames prepared yet"), ui::vbOKOnly);
        return false;
    }
    // The hotspot is taken from AniFrameInfo[0] further down, and saving reads one record per
    // frame, so the two counts must agree.
    if (int(AniFrameInfo.size()) != n) {
        ui::MsgBox(QStringLiteral("Image count discrepant to record of number of frames"), ui::vbOKOnly,
                   kTitle);
        return false;
    }
    if (AniFirstFrameBlank()) {
        ui::MsgBox(QStringLiteral("First frame cannot be a blank"), ui::vbOKOnly, kTitle);
        return false;
    }
    ui::DoEvents();
    QString name, folder;
    // Only a text with a dot is taken as a file path and split into name and folder. Anything else
    // is proposed as the name, with no folder.
    if (AniFileSpec.contains(QLatin1Char('.'))) {
        name = ParseFilePath(AniFileSpec, 5);
        folder = ParseFilePath(AniFileSpec, 3);
        // Drops the closing slash, "/home/u/" becoming "/home/u", but keeps a root folder of just
        // "/".
        if (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
            folder.chop(1);
    } else {
        name = AniFileSpec;
    }
    const QString path =
        gDialog ? gDialog->ShowSave(0, name, QStringLiteral("Animated cursor files (*.ani)|*.ani"),
                                    QStringLiteral("ani"), true, QString(), 1, folder)
                : QString();
    if (path.isEmpty())
        return false;
    ui::Screen::setMousePointer(ui::vbHourglass);
    // The first frame's hotspot is used for the whole file. It is clamped to the present frame
    // size, so 47 becomes 31 if the frames are 32 wide.
    const int16_t x = int16_t(std::clamp<int>(AniFrameInfo[0].HotSpotX, 0, AniFrameWidth - 1));
    const int16_t y = int16_t(std::clamp<int>(AniFrameInfo[0].HotSpotY, 0, AniFrameHeight - 1));
    const bool ok = SaveANIFile(path, x, y);
    cmdANI(6).setEnabled(true);
    if (!ok) {
        ui::Screen::setMousePointer(ui::vbDefault);
        return false;
    }
    // The panel takes over the new path only after a successful save; a failed one leaves the
    // earlier path in place.
    AniFileSpec = path;
    lblStatusPanel(0).setCaption(path);
    AddToAniFileHistory(path);
    ui::DoEvents();
    ui::Screen::setMousePointer(ui::vbDefault);
    ui::MsgBox(QStringLiteral("Saved successfully to ") + path + QStringLiteral("\r\n"), ui::vbOKOnly,
               kTitle);
    return true;
}

// Works in three passes: write each frame to a temporary cursor file, read them all back, then
// hand the bytes to WriteANIFile. It repeats the dialog's checks because it relies on them for its
// indexing.
bool frmQvIconEdit::SaveANIFile(const QString &inPath, int16_t hotspotX, int16_t hotspotY) {
    const int n = AniFrameCount();
    // Every refusal goes through here, so temporary files are cleaned up on each early exit.
    auto refuse = [this](const QString &m) {
        ui::MsgBox(m, ui::vbOKOnly | ui::vbExclamation, kTitle);
        DeleteAniTempFiles();
        return false;
    };
    if (n <= 1)
        return refuse(QStringLiteral("No image count yet."));
    // The mask list has the unused slot 0, hence the minus 1; the records have no such slot.
    if (int(AniFrameMask.size()) - 1 != n)
        return refuse(QStringLiteral("Image and mask counts discrepant."));
    if (int(AniFrameInfo.size()) != n)
        return refuse(QStringLiteral("Image and record counts discrepant."));
    if (AniFirstFrameBlank())
        return refuse(QStringLiteral("First frame cannot be blank."));
    clsICO ico;
    AniTempFiles.assign(size_t(n), QString());
    std::vector<std::vector<uint8_t>> frames;
    std::vector<int32_t> rates;
    for (int i = 0; i < n; ++i) {
        // The name is entered in the list before the file is written, so a frame that fails
        // halfway is already listed.
        AniTempFiles[size_t(i)] = TempFrameName(i);
        PutAniFrame(picImageTemp, AniFrameImage[size_t(i) + 1]);
        PutAniFrame(picMaskTemp, AniFrameMask[size_t(i) + 1]);
        // Decided for each frame, so one file may mix 32-bit frames with others.
        bool as32 = AniFrameInfo[size_t(i)].BPP == 32;
        if (as32) {
            PutAniFrame(picTemp, AniFrameAlpha[size_t(i) + 1]);
            AlphaPictureToPlane(picTemp);
            // The alpha bytes have to be in ico before SaveCursor is called with as32. The plane
            // is rebuilt from this frame's own picture, since gAlphaPlane is shared and may hold
            // another image's values.
            if (!ico.SetAlphaBytes(gAlphaPlane))
                return refuse(QStringLiteral("Failed to set alpha bytes for frame ") + QString::number(i));
        }
        if (!ico.SaveCursor(picImageTemp, picMaskTemp, AniTempFiles[size_t(i)], hotspotX, hotspotY, as32))
            return refuse(QStringLiteral("Failed to save to a temp file for frame ") + QString::number(i));
        ui::DoEvents();
    }
    // Every frame is read whole before the target is touched; the target is then written through a
    // temporary name, so a failure leaves an old file as it was.
    for (int i = 0; i < n; ++i) {
        QFile f(AniTempFiles[size_t(i)]);
        if (!f.open(QIODevice::ReadOnly))
            return refuse(QStringLiteral("Temp file for frame ") + QString::number(i) +
                          QStringLiteral(" missing during process."));
        const QByteArray b = f.readAll();
        frames.emplace_back(b.begin(), b.end());
        // Pushed together with the frame's bytes, so rates[i] always belongs to frames[i].
        rates.push_back(AniFrameInfo[size_t(i)].Jiffies);
    }
    // The writer is given one whole image per step. A file that showed its frames as 0, 1, 0 is
    // therefore passed on as three images.
    const bool ok = WriteANIFile(inPath, gAniTitle, gAniAuthor, frames, rates);
    DeleteAniTempFiles();
    if (!ok)
        ui::MsgBox(sys::SaveFailedMessage(inPath + QStringLiteral("\r\nFailed to save this file."), inPath),
                   ui::vbOKOnly | ui::vbExclamation, kTitle);
    return ok;
}

// ---- loading an icon or cursor file into the current frame -----------------------------------------

bool frmQvIconEdit::LoadIconFileToFrame() {
    QString name;
    const QString path =
        gDialog ? gDialog->ShowOpen(0, name, QStringLiteral("(ico,cur)|*.ico;*.cur|(ico)|*.ico|(cur)|*.cur|"),
                                    false, true, false, false, 1)
                : QString();
    // The path must be longer than an extension alone; this also catches the empty path of a
    // cancelled dialog.
    if (path.size() <= 4)
        return false;
    // The case of the extension does not matter. Any file not ending in .ico is read as a cursor.
    const bool icon = path.right(4).toUpper() == QStringLiteral(".ICO");
    ICONDIR hdr{};
    std::vector<ICONDIRENTRY> entries;
    int colours = 0, bpp = 0, entry = 0;
    if (icon) {
        // The parts used are 2 for the entry, 3 and 4 for width and height, 5 for colours and 6
        // for bit depth. "1/1/0/32/32/-1/24" passes when the frames are 32 wide and loads entry 0
        // at 24 bits. The cursor summary below has another order: colours in 1, depth in 2, width
        // in 3.
        const QStringList s = GetIconFileSummary(path, hdr, entries, true, true).split(QLatin1Char('/'));
        if (s.size() < 7 || s[0] == QStringLiteral("0") || s[1] == QStringLiteral("0")) {
            ui::MsgBox(path + QStringLiteral("\r\n\r\nInvalid icon/cursor file.\r\n\r\n"), ui::vbExclamation,
                       kTitle);
            return false;
        }
        if (s[0] == QStringLiteral("2")) {
            ui::MsgBox(path + QStringLiteral(
                                  "\r\nThis file is a multi-icon file.  Please load single-icon file only"),
                       ui::vbOKOnly, kTitle);
            return false;
        }
        if (s[3].toInt() != AniFrameWidth) {
            ui::MsgBox(path + QStringLiteral("\r\n\r\nSize not of current ANI size"), ui::vbExclamation,
                       kTitle);
            return false;
        }
        // Only a warning: unlike a wrong width, unequal sides do not stop the load.
        if (s[4].toInt() != s[3].toInt())
            ui::MsgBox(QStringLiteral("Width and height are different."), ui::vbExclamation, kTitle);
        entry = s[2].toInt();
        colours = s[5].toInt();
        bpp = s[6].toInt();
    } else {
        const QStringList s = GetCursorFileSummary(path, hdr, entries).split(QLatin1Char('/'));
        if (s.size() < 5 || s[0] == QStringLiteral("0")) {
            ui::MsgBox(path + QStringLiteral("\r\nInvalid cursor file"), ui::vbExclamation, kTitle);
            return false;
        }
        if (s[3].toInt() != AniFrameWidth) {
            ui::MsgBox(path + QStringLiteral("\r\n\r\nSize not of current ANI size"), ui::vbExclamation,
                       kTitle);
            return false;
        }
        colours = s[1].toInt();
        bpp = s[2].toInt();
    }
    // A colour count of -1 is accepted only with 24 or 32 bits, so a 16-bit image is refused here.
    if (colours == -1 && bpp != 24 && bpp != 32) {
        ui::MsgBox(
            path + QStringLiteral("\r\nIncoming icon is a True Color icon but not of 24 BPP or 32 BPP.\r\n"),
            ui::vbInformation, kTitle);
        return false;
    }
    SizePictureBoxClient(picImageTemp, AniFrameWidth, AniFrameHeight);
    SizePictureBoxClient(picMaskTemp, AniFrameWidth, AniFrameHeight);
    bool drawn = false;
    {
        PictureBoxIconPicture img(picImageTemp), msk(picMaskTemp);
        drawn = icon
                    ? DrawIconEntryToPictures(path, img, msk, hdr, entries, entry, true, false, 2, 1, 1, 0, 0)
                    : DrawCursorEntryToPictures(path, img, msk, hdr, entries, 0, 1, 0, 0);
    }
    // The frame has not been touched yet, so a file that cannot be drawn leaves the old pictures
    // in place.
    if (!drawn) {
        ui::MsgBox(QStringLiteral("Failed to load this file"), ui::vbOKOnly, kTitle);
        return false;
    }
    picImageTemp.setPicture(picImageTemp.Image());
    picMaskTemp.setPicture(picMaskTemp.Image());
    SizePictureBoxClient(picAlpha, AniFrameWidth, AniFrameHeight);
    picAlpha.setBackColor(0xFFFFFF);
    picAlpha.Cls();
    // As when opening a file, an image below 32 bits keeps the white, fully opaque alpha picture.
    if (bpp == 32 && gAlphaPlane.inside(AniFrameWidth - 1, AniFrameHeight - 1)) {
        const gdi::HDC dc = picAlpha.hDC();
        for (int y = 0; y < AniFrameHeight; ++y)
            for (int x = 0; x < AniFrameWidth; ++x) {
                const uint32_t a = gAlphaPlane(x, y);
                gdi::SetPixelV(dc, x, y, a | a << 8 | a << 16);
            }
    }
    picAlpha.setPicture(picAlpha.Image());
    // AniCurrentFrame counts from 1, hence the minus 1 for the record. Only the depth and Reserved
    // change there; the frame's rate and hotspot stay as they were.
    StoreAniFramePictures(AniCurrentFrame, picImageTemp, picMaskTemp, picAlpha);
    AniFrameRecord &r = AniFrameInfo[size_t(AniCurrentFrame - 1)];
    r.BPP = int16_t(bpp);
    r.Reserved = 0;
    return true;
}

// ---- recent files --------------------------------------------------------------------------------

void frmQvIconEdit::LoadAniFileHistory() {
    // Without the settings file the method returns at once, leaving both the remembered paths and
    // the menu as they are.
    const QString ini = gDataFolder + QStringLiteral("Quillora.ini");
    if (!FileExists(ini))
        return;
    AniHistoryPaths.fill(QString());
    int count = 0;
    for (int k = 1; k <= 3; ++k) {
        const QString v =
            ReadIniString(kAniHistorySection, QString::number(k) + QStringLiteral("."), QString(), ini)
                .trimmed();
        // Empty entries are skipped and the rest move up: with only keys "1." and "3." filled, the
        // paths go to slots 0 and 1 and to menu items 1 and 2.
        if (v.isEmpty())
            continue;
        AniHistoryPaths[size_t(count)] = v;
        ui::Menu &m = mnuANIcursorFileHistory(int16_t(count + 1));
        m.setCaption(QStringLiteral("&") + QString::number(count + 1) + QStringLiteral(" ") +
                     ShortenPathForDisplay(v, 80));
        m.setVisible(true);
        m.setEnabled(true);
        ++count;
    }
    // Item 0 is not a path; it is shown only when at least one path follows it.
    mnuANIcursorFileHistory(0).setVisible(count > 0);
    mnuANIcursorFileHistory(0).setEnabled(count > 0);
    // Hides the items left over from a longer list: with one path, items 2 and 3.
    for (int i = count + 1; i <= 3; ++i) {
        mnuANIcursorFileHistory(int16_t(i)).setVisible(false);
        mnuANIcursorFileHistory(int16_t(i)).setEnabled(false);
    }
}

void frmQvIconEdit::AddToAniFileHistory(const QString &inFileSpec) {
    // The file is written first because LoadAniFileHistory rebuilds the paths and the menu from
    // it.
    PutPathFirstInIniList(kAniHistorySection, inFileSpec, 3, gDataFolder + QStringLiteral("Quillora.ini"));
    LoadAniFileHistory();
}

void frmQvIconEdit::mnuANIcursorFileHistory_Click(int16_t Index) {
    // Item 0 has no path, and item Index uses slot Index - 1, so only 1 to 3 may pass.
    if (Index < 1 || Index > 3)
        return;
    const QString path = AniHistoryPaths[size_t(Index - 1)];
    if (path.isEmpty() || mnuANIcursorFileHistory(Index).Caption().isEmpty())
        return;
    ui::PictureBox &pan = picANIContainer(0);
    if (!fraPanel(0).Visible() && !pan.Visible())
        ShowPanel(0);
    if (!FileExists(path)) {
        ui::MsgBox(path + QStringLiteral("\r\nFile not found."), ui::vbOKOnly, kTitle);
        return;
    }
    // Pending edits are committed before either branch asks whether something is unsaved.
    CommitEditsToContainer();
    // With the panel in view the animated frames are at stake; otherwise it is the icon being
    // edited, and an answer below 2 from AskSaveCurrentIcon stops the opening. Either way nothing
    // is reset until the user has agreed.
    if (pan.Visible()) {
        // Frames being edited are not dropped without the panel's question.
        if (AniFramesModified && ui::MsgBox(QStringLiteral("Without saving frames to file first?\r\n\r\n"),
                                            ui::vbYesNo | ui::vbQuestion, kTitle) != ui::vbYes)
            return;
        RestoreAniPanel();
    } else {
        if (CurrentIconIsModified() && AskSaveCurrentIcon(QString()) < 2)
            return;
        pan.setVisible(true);
        pan.ZOrder(0);
    }
    ResetAniPanel();
    if (!OpenANIFile(path)) {
        cmdANI_Click(7);
        return;
    }
    // Cleared only after a successful load, when the panel matches the file.
    AniFramesModified = false;
}

// ---- frame services -------------------------------------------------------------------------------

void frmQvIconEdit::getStdPic(int32_t inPos, ui::PictureBox &inPic) {
    // inPos counts from 1 here. With fewer than two frames or a position out of range, inPic is
    // left untouched.
    const int n = AniFrameCount();
    if (n < 2 || inPos < 1 || inPos > n)
        return;
    SizePictureBoxClient(picImageTemp, AniFrameWidth, AniFrameHeight);
    SizePictureBoxClient(picMaskTemp, AniFrameWidth, AniFrameHeight);
    SizePictureBoxClient(picTemp, AniFrameWidth, AniFrameHeight);
    SizePictureBoxClient(inPic, AniFrameWidth, AniFrameHeight);
    picImageTemp.setPicture(AniFrameImage[size_t(inPos)]);
    picMaskTemp.setPicture(AniFrameMask[size_t(inPos)]);
    const gdi::HDC dst = inPic.hDC();
    // A 32-bit frame is blended over inPic's own background colour in picTemp and then copied
    // across. The plane has to be refilled from this frame's alpha picture first.
    if (AniFrameInfo[size_t(inPos - 1)].BPP == 32) {
        picTemp.setPicture(AniFrameAlpha[size_t(inPos)]);
        AlphaPictureToPlane(picTemp);
        {
            PictureBoxIconPicture out(picTemp);
            DrawAlphaPreviewOnColor(picMaskTemp, picImageTemp, out, inPic.BackColor());
        }
        gdi::BitBlt(dst, 0, 0, AniFrameWidth, AniFrameHeight, picTemp.hDC(), 0, 0, gdi::SRCCOPY);
    } else {
        // The classic mask drawing, which needs the cleared background and this order. AND with a
        // white mask pixel keeps the background and with a black one clears it; XOR then adds the
        // image. A black mask pixel thus shows the image colour, and a white one with a black
        // image pixel stays transparent.
        inPic.Cls();
        gdi::BitBlt(dst, 0, 0, AniFrameWidth, AniFrameHeight, picMaskTemp.hDC(), 0, 0, gdi::SRCAND);
        gdi::BitBlt(dst, 0, 0, AniFrameWidth, AniFrameHeight, picImageTemp.hDC(), 0, 0, gdi::SRCINVERT);
    }
    inPic.setPicture(inPic.Image());
}

// Positions count from 0 here, unlike in getStdPic: the frame drawn there as 1 is asked for here
// as 0. Out of range gives 0, which is not a depth the loader accepts.
int32_t frmQvIconEdit::getFrameBPP(int32_t inPos) {
    if (inPos < 0 || inPos >= int32_t(AniFrameInfo.size()))
        return 0;
    return AniFrameInfo[size_t(inPos)].BPP;
}

// Draws the first image of an icon or cursor file into a new 32-bit bitmap. Returns 0 on success
// and -1 for any failure, exceptions included, so callers have a single value to test.
int32_t frmQvIconEdit::doLoadIcon2(clsICO &inICO, const QString &inFileSpec, clsDIB &inDIB,
                                   int16_t inFileType, bool inAllowPNG, bool inAlphaInTranspAreaFrom0To255,
                                   bool inForceNoAlphaEffect) {
    try {
        // Type 1 is checked as an icon file; any other value is checked as a cursor.
        const int16_t valid = inFileType == 1 ? inICO.ValidIcons(inFileSpec) : inICO.ValidCursor(inFileSpec);
        if (valid == 0)
            return -1;
        if (!inICO.OpenICO(inFileSpec, inFileType, inAllowPNG, inAlphaInTranspAreaFrom0To255, false, false,
                           0xFFFFFF))
            return -1;
        // An image that was not decoded (a PNG entry where PNG is not accepted) has no size to draw.
        if (inICO.IconCount() < 1 || (inICO.IsIconPNG(0) && !inICO.ProcessedPNG(0)))
            return -1;
        const int32_t w = inICO.IconWidth(0), h = inICO.IconHeight(0);
        // The error flag is read after both sizes, so it covers the two calls above.
        if (inICO.PropertyError() || w < 1 || h < 1)
            return -1;
        // inDIB is first touched here, so the earlier failures leave the caller's bitmap
        // unchanged.
        if (!inDIB.CreateBlankDIB(w, h, 32, 0xFFFFFF, false))
            return -1;
        // Alpha is applied only to a 32-bit image, and the caller can switch it off even then.
        const bool alphaEffects = inICO.IconBPP(0) == 32 && !inForceNoAlphaEffect;
        if (!inICO.DrawIcon_To_DIB(inDIB, 0, 0, 0, alphaEffects))
            return -1;
        return 0;
    } catch (...) {
        return -1;
    }
}

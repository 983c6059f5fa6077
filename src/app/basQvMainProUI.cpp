// The shared window helpers.
#include "app/basQvMainProUI.h"

#include "app/basQvMDIPublicPro.h"
#include "app/basQvMainProState.h"
#include "platform/sys/Clipboard.h"
#include "platform/sys/Numbers.h"
#include "platform/ui/Colors.h"
#include "platform/ui/Constants.h"
#include "platform/ui/DoEvents.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Twips.h"
#include "platform/ui/dialogs/MsgBox.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/forms/Forms.h"
#include "platform/ui/painting/PictureBox.h"
#include "platform/ui/painting/Pictures.h"

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QScreen>

#include <vector>

// ---- windows ---------------------------------------------------------------------------------

bool IsFormLoaded(const QString &inName) {
    return ui::Forms::IsLoaded(inName);
}

// Only finds a window that exists already and never creates one; false means that there is none by
// this name.
bool ActivateFormByName(const QString &inName) {
    ui::Form *f = ui::Forms::Find(inName);
    if (!f)
        return false;
    f->SetFocus();
    return true;
}

void UnloadFormByName(const QString &inName) {
    // Several windows may share a name, so the search is repeated until none is found. A window
    // that refuses or stays loaded ends the loop, which would otherwise find it again forever.
    while (ui::Form *f = ui::Forms::Find(inName))
        if (!f->Unload() || f->IsLoaded())
            break;
}

// A name that is not found is no error, since the loop in UnloadFormByName then ends at once.
void UnloadToolWindows() {
    UnloadFormByName(QStringLiteral("frmQvPanoramic"));
    UnloadFormByName(QStringLiteral("frmQvColorChart"));
    UnloadFormByName(QStringLiteral("frmQvFileBrowser"));
}

// Leaves the file browser open, unlike UnloadToolWindows.
void UnloadPanoramicAndColorChart() {
    UnloadFormByName(QStringLiteral("frmQvPanoramic"));
    UnloadFormByName(QStringLiteral("frmQvColorChart"));
}

// Results of the single unloads are ignored: a document that refuses to close stays, and the walk
// goes on to the next.
void UnloadAllDocuments() {
    if (ui::Forms::Count() <= 1 || gDocSlots.empty())
        return;
    // Goes by index and tests both sizes on each turn, because unloading a window may run code
    // that changes the registry.
    for (size_t i = 0; i < gDocSlots.size(); ++i) {
        if (gDocSlots[i].Free != 0 || i >= gDocWindows.size() || !gDocWindows[i])
            continue;
        if (gDocWindows[i]->IsLoaded())
            gDocWindows[i]->Unload();
    }
}

// Goes from the end of the form list to its start; the name to keep is compared without regard to
// case.
void UnloadAllFormsExcept(const QString &inName) {
    if (ui::Forms::Count() <= 1)
        return;
    // Works on a copy of the list, as each unload may change the real one.
    const std::vector<ui::Form *> all = ui::Forms::All();
    for (auto it = all.rbegin(); it != all.rend(); ++it) {
        ui::Form *f = *it;
        if (f->Name().compare(inName, Qt::CaseInsensitive) != 0 && ui::Forms::IsLoaded(f->Name()))
            f->Unload();
    }
}

// ---- picture boxes ---------------------------------------------------------------------------

void SizePictureBoxClient(ui::PictureBox &inBox, int32_t inWidth, int32_t inHeight) {
    inBox.setPicture(nullptr);
    // The outer size is in the container's units, the inner one in the box's own scale.
    const double fx = inBox.ContainerOf().unitsPerPixelX() / inBox.unitsPerPixelX();
    const double fy = inBox.ContainerOf().unitsPerPixelY() / inBox.unitsPerPixelY();
    // Adds the missing inner size to the outer size, so the border keeps its width. With 15
    // container units to a box unit, growing the inside from 100 to 120 adds 300 to the outer
    // width.
    inBox.setWidth(inBox.Width() + (inWidth - inBox.ScaleWidth()) * fx);
    inBox.setHeight(inBox.Height() + (inHeight - inBox.ScaleHeight()) * fy);
}

// The source's numbers are read in the target's own scale, so the two sizes agree only if both
// boxes use the same scale.
void MatchPictureBoxSize(ui::PictureBox &inSource, ui::PictureBox &inTarget) {
    SizePictureBoxClient(inTarget, num::CLng(inSource.ScaleWidth()), num::CLng(inSource.ScaleHeight()));
}

// An image smaller than the frame on both sides keeps its size unless inForce is set; otherwise it
// is fitted to the usable area. The inner box ends up centred in the outer one.
void FitPictureInFrame(ui::PictureBox &inOuter, ui::PictureBox &inInner, int32_t inImageWidth,
                       int32_t inImageHeight, bool inForce) {
    const double osw = inOuter.ScaleWidth(), osh = inOuter.ScaleHeight();
    // Leaves 4 units free on each side, so 100 becomes 92; a frame under 16 is too small to spare
    // them and is used whole.
    const int32_t usableW = num::CLng(osw >= 16 ? osw - 8 : osw);
    const int32_t usableH = num::CLng(osh >= 16 ? osh - 8 : osh);
    int32_t w, h;
    // The comparison is strict: an image exactly as large as the frame is fitted, and so gets the
    // margin.
    if (osw > inImageWidth && osh > inImageHeight && !inForce) {
        w = inImageWidth;
        h = inImageHeight;
    } else if (std::abs(inImageWidth - inImageHeight) <= 1) {
        // Sides that differ by one pixel at most count as square and take the whole usable area.
        w = usableW;
        h = usableH;
    } else if (inImageWidth > inImageHeight) {
        w = usableW;
        // Multiplying as double keeps large image sizes from overflowing 32 bits.
        h = num::CLng(double(inImageHeight) * usableH / inImageWidth);
    } else {
        h = usableH;
        w = num::CLng(double(inImageWidth) * usableW / inImageHeight);
    }
    SizePictureBoxClient(inInner, w, h);
    // Centres by the size that the box really took, which may differ from w and h after rounding.
    inInner.setLeft((osw - inInner.ScaleWidth()) / 2);
    inInner.setTop((osh - inInner.ScaleHeight()) / 2);
}

// Returns whether the copy succeeded; the target's old picture is gone in either case.
bool CopyPictureBoxImage(ui::PictureBox &inSource, ui::PictureBox &inTarget) {
    const int w = num::CLng(inSource.Width()), h = num::CLng(inSource.Height());
    inTarget.setPicture(nullptr);
    const bool ok = gdi::BitBlt(inTarget.hDC(), 0, 0, w, h, inSource.hDC(), 0, 0, gdi::SRCCOPY);
    // Turns what was just drawn into the box's picture, so that it stays when the drawing is
    // cleared.
    inTarget.setPicture(inTarget.Image());
    return ok;
}

// Cells whose column and row are both even or both odd get inCellColor, the others show the
// background. With cells of 8, those at (0,0) and (8,8) are coloured and the one at (8,0) is not.
void DrawCheckerPattern(ui::PictureBox &inBox, int32_t inCell, int32_t inCellColor, int32_t inBackColor) {
    const int32_t W = num::CLng(inBox.ScaleWidth()), H = num::CLng(inBox.ScaleHeight());
    inBox.setPicture(nullptr);
    inBox.setBackColor(inBackColor);
    // A cell size of 0 or less would keep the loops from advancing; the box then just gets its
    // background colour.
    if (inCell > 0) {
        const gdi::HDC dc = inBox.hDC();
        const uint32_t c = ui::Colors::Resolve(inCellColor);
        int row = 0;
        for (int32_t y = 0; y < H; y += inCell, ++row) {
            int col = 0;
            for (int32_t x = 0; x < W; x += inCell, ++col) {
                if ((col % 2) != (row % 2))
                    continue;
                // The second limit cuts the last cells off at the box's edge.
                for (int32_t py = y; py < y + inCell && py < H; ++py)
                    for (int32_t px = x; px < x + inCell && px < W; ++px)
                        gdi::SetPixelV(dc, px, py, c);
            }
        }
    }
    inBox.setPicture(inBox.Image());
}

void FillRectColor(gdi::HDC inDC, int32_t inColor, int32_t x, int32_t y, int32_t inWidth, int32_t inHeight) {
    const uint32_t c = inColor > 0xFFFFFF ? ui::Colors::Resolve(inColor) : uint32_t(inColor);
    const gdi::HBRUSH b = gdi::CreateSolidBrush(c);
    if (!b)
        return;
    gdi::SetBrushOrgEx(inDC, x, y, nullptr);
    gdi::RECT r{};
    // The right and bottom edges are exclusive, so exactly inWidth by inHeight pixels are filled.
    gdi::SetRect(r, x, y, x + inWidth, y + inHeight);
    gdi::FillRect(inDC, r, b);
    // The brush belongs to this function and would leak without this call.
    gdi::DeleteObject(b);
}

// Takes edges instead of a size, and draws nothing for a colour outside 0 to 0xFFFFFF, so system
// colour numbers are not accepted here.
void FillRectRGB(gdi::HDC inDC, int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom,
                 int32_t inColor) {
    if (inColor < 0 || inColor > 0xFFFFFF)
        return;
    const gdi::HBRUSH b = gdi::CreateSolidBrush(uint32_t(inColor));
    if (!b)
        return;
    gdi::RECT r{};
    gdi::SetRect(r, inLeft, inTop, inRight, inBottom);
    gdi::FillRect(inDC, r, b);
    gdi::DeleteObject(b);
}

void GrayscalePictureBox(ui::PictureBox &inBox) {
    const int32_t W = num::CLng(inBox.ScaleWidth()), H = num::CLng(inBox.ScaleHeight());
    const gdi::HDC dc = inBox.hDC();
    for (int32_t y = 0; y < H; ++y)
        for (int32_t x = 0; x < W; ++x) {
            const uint32_t c = gdi::GetPixel(dc, x, y);
            const uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
            // A pixel that is grey already would get the same value back, so the write is saved.
            if (r == g && g == b)
                continue;
            // A plain average without weights: 51, 34, 17 add up to 102 and give 34, which is then
            // written to all three bytes.
            const uint32_t grey = (r + g + b) / 3;
            gdi::SetPixelV(dc, x, y, grey | (grey << 8) | (grey << 16));
        }
    inBox.Refresh();
}

// Without a picture the four outputs keep the values they had, so the caller sets them beforehand.
// The bounds are inclusive: content in columns 3 to 7 gives left 3 and right 7.
void GetContentBounds(ui::PictureBox &inBox, int16_t &outLeft, int16_t &outTop, int16_t &outRight,
                      int16_t &outBottom, int32_t inBackColor) {
    if (!inBox.Picture())
        return;
    const int32_t maxX = num::CLng(inBox.ScaleWidth()) - 1, maxY = num::CLng(inBox.ScaleHeight()) - 1;
    // Starts with the edges crossed over, so the first differing pixel sets all four. If every
    // pixel has the background colour they stay crossed, with left at the last column and right at
    // 0.
    int32_t l = maxX, t = maxY, r = 0, b = 0;
    const gdi::HDC dc = inBox.hDC();
    for (int32_t y = 0; y <= maxY; ++y)
        for (int32_t x = 0; x <= maxX; ++x) {
            // Compares the raw pixel value, so inBackColor has to be a plain RGB number and must
            // match exactly.
            if (int32_t(gdi::GetPixel(dc, x, y)) == inBackColor)
                continue;
            l = std::min(l, x), t = std::min(t, y), r = std::max(r, x), b = std::max(b, y);
        }
    outLeft = int16_t(l), outTop = int16_t(t), outRight = int16_t(r), outBottom = int16_t(b);
}

void ResetProgressBar(ui::PictureBox &inContainer, ui::PictureBox &inBar, bool inBarVisible,
                      bool inContainerVisible) {
    // Shrinks the bar before it is shown, so that the length of an earlier run does not flash up.
    inBar.setWidth(5);
    inContainer.setPicture(nullptr);
    inContainer.setVisible(inContainerVisible);
    inBar.setVisible(inBarVisible);
    // Shows the change at once, but also lets other event handlers run before this returns.
    ui::DoEvents();
}

// The percentage is held between 1 and 99, so a call with 100 still shows 99%.
void UpdateProgressBar(ui::PictureBox &inContainer, ui::PictureBox &inBar, int32_t inPercent,
                       bool inShowText) {
    if (inPercent <= 0)
        inPercent = 1;
    else if (inPercent >= 100)
        inPercent = 99;
    // Clears both boxes, because the previous text may stand in either of them.
    inContainer.setPicture(nullptr);
    inBar.setPicture(nullptr);
    inBar.setWidth(inContainer.ScaleWidth() * inPercent / 100);
    if (inShowText) {
        inContainer.setCurrentX(inContainer.ScaleWidth() / 2);
        inContainer.setCurrentY(1);
        inBar.setCurrentX(inBar.ScaleWidth() / 2);
        inBar.setCurrentY(1);
        const QString text = QString::number(inPercent) + QLatin1Char('%');
        // The text goes on whichever box covers the container's middle. With a container 200 wide,
        // 49% gives a bar of 98 and the container prints; 50% gives 100 and the bar prints.
        if (inBar.Width() >= inContainer.CurrentX()) {
            inBar.setCurrentX(inContainer.CurrentX());
            inBar.Print(text);
        } else {
            inContainer.Print(text);
        }
    }
    ui::DoEvents();
}

// ---- error box, keys, clipboard, memory --------------------------------------------------------

void ShowErrorMessage(const QString &inContext, int32_t inErrNumber, const QString &inErrDescription) {
    // The context stands on the first line, the number and the description together on the second.
    ui::MsgBox(inContext + QStringLiteral("\r\n") + QString::number(inErrNumber) + QStringLiteral("     ") +
                   inErrDescription,
               ui::vbOKOnly, QStringLiteral("Quillora"));
}

// Lets the digits (48 to 57) and backspace (8) through and turns other codes into 0. The argument
// itself is changed, and the same value is returned.
int16_t FilterDigitKeyAscii(int16_t &ioKeyAscii) {
    if ((ioKeyAscii < 48 || ioKeyAscii > 57) && ioKeyAscii != 8)
        ioKeyAscii = 0;
    return ioKeyAscii;
}

int16_t FilterHexKeyAscii(int16_t &ioKeyAscii) {
    if (ioKeyAscii >= 48 && ioKeyAscii <= 57)
        return ioKeyAscii;
    // Small letters become capitals before the range test: 97 (a) turns into 65 (A) and passes,
    // while 103 (g) turns into 71 (G) and is cleared below.
    if (ioKeyAscii >= 97 && ioKeyAscii <= 122)
        ioKeyAscii = int16_t(ioKeyAscii - 32);
    if (ioKeyAscii < 65 || ioKeyAscii > 90) {
        if (ioKeyAscii != 8)
            ioKeyAscii = 0;
    } else if (ioKeyAscii > 70) {
        ioKeyAscii = 0;
    }
    return ioKeyAscii;
}

// A palette or a metafile counts too, so true does not promise a bitmap; PasteClipboardPicture
// therefore checks again what it really got.
bool ClipboardHasPicture() {
    for (uint32_t f : {sys::CF_BITMAP, sys::CF_METAFILEPICT, sys::CF_DIB, sys::CF_PALETTE})
        if (sys::IsClipboardFormatAvailable(f))
            return true;
    return false;
}

bool PasteClipboardPicture(ui::PictureBox &inBox) {
    if (!ClipboardHasPicture())
        return false;
    sys::ClipImage clip;
    const bool opened = sys::OpenClipboard(0);
    const bool got = sys::GetClipboardImage(clip);
    // Closes only what was opened here; the read is tried even if opening failed.
    if (opened)
        sys::CloseClipboard();
    // The image below reads width times height times 4 bytes straight from this buffer, so a
    // buffer of another size must not get through. The product is formed in size_t to avoid
    // overflow.
    if (!got || clip.width <= 0 || clip.height <= 0 ||
        clip.bgra.size() != size_t(clip.width) * size_t(clip.height) * 4)
        return false;
    // The clipboard gives bitmaps only: the box keeps the bitmap at its own size (its persistent
    // image would cut the picture to the box, which a hidden box never resizes).
    QImage img(clip.bgra.data(), clip.width, clip.height, clip.width * 4, QImage::Format_RGB32);
    // The QImage only borrows the buffer of clip, which ends with this function, hence the deep
    // copy.
    inBox.setPicture(ui::Pictures::FromQImage(img.copy()));
    return inBox.Picture() != nullptr;
}

namespace {
// A flag of its own is needed because an empty override value is meaningful: it stands for memory
// that cannot be determined.
bool sMemOverride = false;
std::optional<double> sMemOverrideValue;
} // namespace

// With inRestore set, GetFreeMemoryKB reads the system again and inKB has no effect.
void SetFreeMemoryOverride(std::optional<double> inKB, bool inRestore) {
    sMemOverride = !inRestore;
    sMemOverrideValue = inKB;
}

std::optional<double> GetFreeMemoryKB() {
    if (sMemOverride)
        return sMemOverrideValue;
    QFile f(QStringLiteral("/proc/meminfo"));
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QList<QByteArray> lines = f.readAll().split('\n');
    for (const QByteArray &line : lines) {
        if (!line.startsWith("MemAvailable:"))
            continue;
        bool ok = false;
        // Skips the 13 characters of the label, then takes the first word, which leaves out the
        // unit after the number.
        const double kb = line.mid(13).trimmed().split(' ').value(0).toDouble(&ok);
        if (ok)
            return kb; // the file counts in KB already
    }
    return std::nullopt;
}

// Levels outside 1 to 4 give 0, which CheckLowMemory takes as monitoring switched off.
double LowMemoryThresholdKB(int16_t inLevel) {
    switch (inLevel) {
    case 1:
        return 10000;
    case 2:
        return 20000;
    case 3:
        return 30000;
    case 4:
        return 40000;
    default:
        return 0;
    }
}

QString LowMemoryReminderText(double inFreeKB) {
    // With 15 digits a value such as 1234567 is written out; the default of 6 would turn it into
    // exponent form.
    return QStringLiteral("Reminder: Your current RAM memory at ") + QString::number(inFreeKB, 'g', 15) +
           QStringLiteral(" KB is running low.\r\nYou may wish to try to reboot.\r\n\r\n"
                          "(Note: You can change Option to remove RAM monitoring)");
}

void CheckLowMemory() {
    const double threshold = LowMemoryThresholdKB(gWatchRAMLevel);
    if (threshold <= 0)
        return;
    const std::optional<double> kb = GetFreeMemoryKB();
    // An unknown or zero reading raises no warning. At level 2, 19999 KB warns and 20000 KB does
    // not.
    if (kb && *kb > 0 && *kb < threshold)
        ui::MsgBox(LowMemoryReminderText(*kb), ui::vbInformation | ui::vbOKOnly, QStringLiteral("Quillora"));
}

// ---- colours and screen --------------------------------------------------------------------------

void ClampRGB(int16_t &ioRed, int16_t &ioGreen, int16_t &ioBlue) {
    // Changes the caller's variables through the pointers: 300 becomes 255 and -5 becomes 0.
    for (int16_t *v : {&ioRed, &ioGreen, &ioBlue}) {
        if (*v >= 256)
            *v = 255;
        else if (*v < 0)
            *v = 0;
    }
}

// Red comes first, so 51, 34, 17 give 332211, and a single digit is padded, 5 to 05. Values are
// expected in 0 to 255; a larger one would take more than two digits.
QString RGBToHexString(int32_t inRed, int32_t inGreen, int32_t inBlue) {
    QString out;
    for (int32_t v : {inRed, inGreen, inBlue})
        out += QString::number(v, 16).toUpper().rightJustified(2, QLatin1Char('0'));
    return out;
}

int32_t ScreenBitsPerPixelOfDepth(int32_t inDepth) {
    // X and Wayland store a 24-bit colour (and a 30-bit one) in a 32-bit pixel; 15-bit colour lies
    // in 16 bits.
    if (inDepth > 16)
        return 32;
    if (inDepth == 15)
        return 16;
    // Depths of 16 or less other than 15 are returned as they are, and a negative one becomes 0.
    return inDepth > 0 ? inDepth : 0;
}

int32_t GetScreenBitsPerPixel() {
    const QScreen *s = QGuiApplication::primaryScreen();
    // Without a screen the depth counts as 0, and so does the result.
    return ScreenBitsPerPixelOfDepth(s ? s->depth() : 0);
}

void GetScreenPixelsPerInch(int16_t &outX, int16_t &outY) {
    const QScreen *s = QGuiApplication::primaryScreen();
    // Falls back to 96 when there is no screen, so both outputs are always set.
    outX = int16_t(s ? num::CLng(s->logicalDotsPerInchX()) : 96);
    outY = int16_t(s ? num::CLng(s->logicalDotsPerInchY()) : 96);
}

// Measures the strip below the work area, or returns -1 without a screen. If a screen of 1080
// pixels has a work area ending at 1040, 15 twips per pixel give 16200 - 15600 = 600. A panel at
// the top does not count.
int32_t GetTaskbarHeightTwips() {
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return -1;
    const QRect work = s->availableGeometry(), all = s->geometry();
    // QRect::bottom() is the last row inside the rectangle, hence the added 1.
    const int32_t bottomTwips = num::CLng((work.bottom() + 1 - all.top()) * ui::Twips::PerPixelY());
    return num::CLng(ui::Screen::Height()) - bottomTwips;
}

// The size is in Qt's pixels, not twips. Without a screen the outputs are left untouched, so the
// caller gives them start values.
void GetWorkAreaSize(int32_t &outWidth, int32_t &outHeight) {
    const QScreen *s = QGuiApplication::primaryScreen();
    if (!s)
        return;
    const QRect work = s->availableGeometry();
    outWidth = work.width();
    outHeight = work.height();
}

// The colour chart's grey-scale, web-safe and custom palettes, with the palette files they read and
// write (JASC-PAL text, Windows-1252 bytes, CR LF line ends).
#include "dialogs/colour/frmQvColorChart.h"
#include "core/ProgramText.h"

#include "app/SwatchColorHook.h"
#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basQvMainPro.h"
#include "core/clsPal.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>

#include <cstdlib>
#include <optional>

namespace {

const QString kFilter = QStringLiteral("Palette file (*.pal)|*.pal|");
// Blocks in which the lines of a palette file are counted.
constexpr int64_t kBlock = 10240;
// A palette file has 259 short lines; a file above this size is not one and is refused unread.
constexpr int64_t kMaxPalBytes = int64_t(16) << 20;

QString Hex(int32_t v) {
    return QString::number(uint32_t(v), 16).toUpper();
}

// A whole number as three digits with leading zeros ("000" format; "-005" for -5).
QString Format000(int32_t v) {
    // Widened to 64 bits first, because the lowest 32-bit value has no positive counterpart in 32
    // bits.
    const QString digits = QStringLiteral("%1").arg(qAbs(qint64(v)), 3, 10, QLatin1Char('0'));
    return v < 0 ? QStringLiteral("-") + digits : digits;
}

// The text is both a line of a palette file and a sort key: {255, 0, 16} gives "255 000 016".
// Fixed width makes text order equal number order, by red, then green, then blue, for values from
// 0 to 999; negative or longer values do not sort by size.
QString Key(const frmQvColorChart::Entry &e) {
    return Format000(e[0]) + QLatin1Char(' ') + Format000(e[1]) + QLatin1Char(' ') + Format000(e[2]);
}

// The reverse of Key. Fields that are missing stay 0, and leading zeros do not change the base:
// "010" is 10.
frmQvColorChart::Entry FromKey(const QString &key) {
    const QStringList f = key.split(QLatin1Char(' '));
    frmQvColorChart::Entry e{0, 0, 0};
    for (int i = 0; i < 3 && i < f.size(); ++i)
        e[i] = f[i].toInt();
    return e;
}

// The leading number of a count line: blanks passed over, an optional sign, digits and one
// decimal point; 0 when the line starts with no number.
double LeadingValue(const QString &s) {
    QString num;
    bool dot = false, any = false;
    for (const QChar c : s) {
        // Blanks are passed over between digits too, so "2 5 6" reads as 256. A line feed can
        // occur because ParsePalBytes ends lines at CR only.
        if (c == u' ' || c == u'\t' || c == u'\n')
            continue;
        if ((c == u'+' || c == u'-') && num.isEmpty()) {
            num += c;
        } else if (c >= u'0' && c <= u'9') {
            num += c;
            any = true;
        } else if (c == u'.' && !dot) {
            num += c;
            dot = true;
        } else {
            break;
        }
    }
    // A sign or a point alone sets no digit, so it gives 0, which ParsePalBytes refuses as a
    // count.
    return any ? num.toDouble() : 0.0;
}

// An entry field as a 16-bit whole number (a fraction rounds half to even); nothing when it is
// empty, not a number or out of range.
std::optional<int32_t> FieldValue(QString s) {
    // Only tabs need trimming, since the line was already split at its spaces.
    while (!s.isEmpty() && s.front() == u'\t')
        s.remove(0, 1);
    while (!s.isEmpty() && s.back() == u'\t')
        s.chop(1);
    if (s.isEmpty())
        return std::nullopt;
    qsizetype i = 0;
    QString num;
    if (s[0] == u'+' || s[0] == u'-')
        num += s[i++];
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        const QChar c = s[i];
        if (c >= u'0' && c <= u'9') {
            num += c;
            digits = true;
        } else if (c == u'.' && !dot) {
            num += c;
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    // The range is tested after rounding and before the cast: "32767.4" is accepted as 32767,
    // while "32767.5" rounds to 32768 and is refused. A double beyond the int32_t range must not
    // reach the cast.
    const double v = num::RoundHalfEven(num.toDouble());
    if (v < -32768.0 || v > 32767.0)
        return std::nullopt;
    return int32_t(v);
}

int32_t Channel(int32_t v) {
    return v < 0 ? 0 : (v > 255 ? 255 : v);
}

} // namespace

clsQvDialog &frmQvColorChart::dialog() {
    // One fallback object serves all calls. gDialog is looked at on each call, so the program's
    // own object takes over as soon as it is there.
    static clsQvDialog own; // until the program's dialog object exists
    return gDialog ? *gDialog : own;
}

int32_t frmQvColorChart::entryColor(const Entry &e) {
    // Each channel is held to 0 to 255 before packing, or a file value such as 300 would spill
    // into the next channel: {300, -5, 16} is drawn as {255, 0, 16}. The entry itself keeps its
    // raw values, which are what gets saved.
    return Channel(e[0]) + 256 * Channel(e[1]) + 65536 * Channel(e[2]);
}

// ---- drawing and reading an 8-column chart ---------------------------------------------------------

void frmQvColorChart::drawEightColumnChart(ui::PictureBox &inBox, std::span<const Entry> inEntries,
                                           int32_t inRows) {
    inBox.Cls();
    // One unit is one cell from here on, and the scale is left in place: the mouse handlers work
    // out the entry from X and Y in cells. inRows must be the number of entries divided by 8, 32
    // for 256 and 27 for 216.
    inBox.Scale(0, 0, 8, inRows);
    for (size_t p = 0; p < inEntries.size(); ++p) {
        // Entry 19 lies in column 3 of row 2, both counted from 0.
        const double x = double(p % 8), y = double(p / 8);
        inBox.Line(x, y, x + 1, y + 1, entryColor(inEntries[p]), ui::Canvas::LineKind::BoxFill);
    }
    // The grid comes after the cells, whose filled boxes would otherwise cover it.
    for (int32_t y = 1; y < inRows; ++y)
        inBox.Line(0, y, 8, y, 0x808080);
    for (int32_t x = 1; x <= 8; ++x)
        inBox.Line(x, 0, x, inRows, 0x808080);
    inBox.Refresh();
}

QString frmQvColorChart::entryToolTip(std::span<const Entry> inEntries, float X, float Y) const {
    // Dropping the fractions gives the cell: X 3.4 and Y 2.9 lead to 3 + 8 * 2 = 19. A position
    // without an entry, or a chart not yet filled, is described with zeros.
    const int32_t p = num::FixL(X) + 8 * num::FixL(Y);
    Entry e{0, 0, 0};
    if (p >= 0 && size_t(p) < inEntries.size())
        e = inEntries[size_t(p)];
    const int32_t v = e[0] + 256 * e[1] + 65536 * e[2];
    return QStringLiteral("Pos: ") + QString::number(p) + QStringLiteral("    h") + Hex(v) +
           QStringLiteral("    RGB(") + QString::number(e[0]) + QStringLiteral(", ") + QString::number(e[1]) +
           QStringLiteral(", ") + QString::number(e[2]) + QStringLiteral(") ");
}

// ---- grey-scale chart ------------------------------------------------------------------------------

void frmQvColorChart::imgCreate256Gray_Click() {
    for (int16_t i = 0; i < 3; ++i)
        fraChart(i).setVisible(false);
    fraChart(3).setVisible(true);
    clsPal &p = pal();
    p.CreateGrays(256);
    // mPalette also serves the custom palette, so the grey chart takes the place of whatever
    // entries were there.
    mPalette.assign(256, Entry{0, 0, 0});
    // The order is turned round: colour 0 of the clsPal object goes to the last cell and colour
    // 255 to the first. ClearUp has to wait until this loop has read all 256.
    for (int k = 0; k < 256; ++k)
        mPalette[size_t(255 - k)] = Entry{p.rgbR(uint8_t(k)), p.rgbG(uint8_t(k)), p.rgbB(uint8_t(k))};
    p.ClearUp();
    DrawGrayChart();
}

void frmQvColorChart::DrawGrayChart() {
    drawEightColumnChart(picGrayscale, mPalette, 32);
}

void frmQvColorChart::picGrayscale_MouseMove(int16_t, int16_t, float X, float Y) {
    picGrayscale.setToolTipText(entryToolTip(mPalette, X, Y));
}

void frmQvColorChart::picGrayscale_MouseUp(int16_t Button, int16_t, float X, float Y) {
    if (Button == ui::vbRightButton)
        return;
    const int32_t p = num::FixL(X) + 8 * num::FixL(Y);
    // This also covers a click before the chart is filled, when mPalette is empty.
    if (p < 0 || size_t(p) >= mPalette.size())
        return;
    choose(picGrayscaleSelected, entryColor(mPalette[size_t(p)]));
}

void frmQvColorChart::picGrayscaleSelected_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ColorReportText(picGrayscaleSelected.BackColor()), ui::vbOKOnly | ui::vbInformation, kTitle);
}

void frmQvColorChart::imgSaveGrayScaleColorChart_Click() {
    SavePalFile();
}

// ---- web-safe chart --------------------------------------------------------------------------------

void frmQvColorChart::CreateWebSafeChart() {
    // A local object is used, so the one behind pal() is not touched.
    clsPal local;
    local.CreateWebsafe();
    QStringList keys;
    for (int k = 0; k < 216; ++k)
        keys << Key(Entry{local.rgbR(uint8_t(k)), local.rgbG(uint8_t(k)), local.rgbB(uint8_t(k))});
    QuickSortStrings(keys, -1, -1);
    mWebSafe.assign(216, Entry{0, 0, 0});
    // The keys are in ascending order and are read from the end, so the chart starts with the
    // highest red, then green, then blue.
    for (int i = 215; i >= 0; --i)
        mWebSafe[size_t(215 - i)] = FromKey(keys[i]);
    local.ClearUp();
    drawEightColumnChart(picWebSafePalette, mWebSafe, 27);
}

void frmQvColorChart::SwapStringRefs(QString &a, QString &b) {
    a.swap(b);
}

void frmQvColorChart::QuickSortStrings(QStringList &keys, int32_t lo, int32_t hi) {
    // -1 stands for the first or the last index, so a caller passes -1, -1 to sort the whole list.
    // The recursive calls pass real indexes. An empty list gives lo 0 and hi -1 and returns below.
    if (lo == -1)
        lo = 0;
    if (hi == -1)
        hi = int32_t(keys.size()) - 1;
    if (lo >= hi)
        return;
    // The pivot is a copy of its own: the swaps may move the element it came from, and the
    // comparisons must go on against the same text.
    const QString pivot = keys[num::CLng((double(lo) + double(hi)) / 2.0)];
    int32_t i = lo, j = hi;
    for (;;) {
        // Both scans stop at a key equal to the pivot, which keeps them inside lo to hi without a
        // bounds test. After a swap, the exchanged keys act as the stops.
        while (QString::compare(keys[i], pivot, Qt::CaseSensitive) < 0)
            ++i;
        while (QString::compare(keys[j], pivot, Qt::CaseSensitive) > 0)
            --j;
        if (j < i)
            break;
        SwapStringRefs(keys[i], keys[j]);
        ++i;
        --j;
        if (j < i)
            break;
    }
    // Now lo to j holds nothing above the pivot and i to hi nothing below it. A key left between
    // them equals the pivot and is in place. For "b", "a" one swap gives "a", "b" with j 0 and i
    // 1, and neither part needs sorting.
    if (lo < j)
        QuickSortStrings(keys, lo, j);
    if (i < hi)
        QuickSortStrings(keys, i, hi);
}

void frmQvColorChart::picWebSafePalette_MouseMove(int16_t, int16_t, float X, float Y) {
    picWebSafePalette.setToolTipText(entryToolTip(mWebSafe, X, Y));
}

void frmQvColorChart::picWebSafePalette_MouseUp(int16_t, int16_t, float X, float Y) {
    const int32_t p = num::FixL(X) + 8 * num::FixL(Y);
    if (p < 0 || size_t(p) >= mWebSafe.size())
        return;
    choose(picWebSafeSelected, entryColor(mWebSafe[size_t(p)]));
}

void frmQvColorChart::picWebSafeSelected_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ShortReportText(picWebSafeSelected.BackColor()), ui::vbOKOnly | ui::vbInformation, kTitle);
}

void frmQvColorChart::imgSaveWebSafeColorChart_Click() {
    // An empty path means that no file was picked. Unlike SavePalFile, this does not store the
    // chosen folder in gPaletteFolder.
    const QString path = dialog().ShowSave(int32_t(hWnd()), QString(), kFilter, QStringLiteral("pal"), true,
                                           QString(), 1, UserStartFolder(paletteInitialFolder()));
    if (path.isEmpty())
        return;
    writePalFile(path, mWebSafe, QStringLiteral("216"));
}

// ---- palette files ---------------------------------------------------------------------------------

std::vector<uint8_t> frmQvColorChart::PalFileBytes(std::span<const Entry> inEntries,
                                                   const QString &inCountLine) {
    // The count line is taken as given, so the caller must pass the number of entries: "216" with
    // mWebSafe and "256" with mPalette.
    QString text = QStringLiteral("JASC-PAL\r\n0100\r\n") + inCountLine + QStringLiteral("\r\n");
    for (const Entry &e : inEntries)
        text += Key(e) + QStringLiteral("\r\n");
    const QByteArray bytes = sys::ToCp1252(text);
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

bool frmQvColorChart::writePalFile(const QString &inPath, std::span<const Entry> inEntries,
                                   const QString &inCountLine) {
    // Written beside the target and renamed over it only when complete: a failed write leaves the
    // old file as it was, and says so.
    if (sys::WriteFileAtomic(inPath, PalFileBytes(inEntries, inCountLine)))
        return true;
    ui::MsgBox(QStringLiteral("The palette file could not be written:") + QStringLiteral("\r\n") + inPath,
               ui::vbOKOnly | ui::vbExclamation, kTitle);
    return false;
}

QString frmQvColorChart::paletteInitialFolder() const {
    // Must come first, because front() needs a text that is not empty.
    if (gPaletteFolder.isEmpty())
        return QString();
    const QChar first = gPaletteFolder.front().toUpper();
    // Only the first letter is compared, in either case; a folder starting with A or B is not
    // offered as the starting folder.
    return first == u'A' || first == u'B' ? QString() : gPaletteFolder;
}

namespace {
// The folder of a chosen path without its trailing "/" (the root stays "/").
QString FolderOf(const QString &inPath) {
    QString f = ParseFilePath(inPath, 3);
    if (f.size() > 1 && f.endsWith(QLatin1Char('/')))
        f.chop(1);
    return f;
}
} // namespace

void frmQvColorChart::SavePalFile() {
    const QString path = dialog().ShowSave(int32_t(hWnd()), QString(), kFilter, QStringLiteral("pal"), true,
                                           QString(), 1, UserStartFolder(paletteInitialFolder()));
    if (path.isEmpty())
        return;
    // The folder is remembered before the write, so it stays chosen even if writing fails.
    gPaletteFolder = FolderOf(path);
    // Whichever panel last filled mPalette is what gets saved, as the grey-scale and the custom
    // panel both call this.
    writePalFile(path, mPalette, QStringLiteral("256"));
}

int32_t frmQvColorChart::CountLineBreaks(const QString &inText, bool &ioPrevEndedCR) {
    int32_t n = 0;
    // A pair cut by a block border is counted with the second block: "A\r" returns 0 and sets the
    // flag, then "\nB" returns 1.
    if (ioPrevEndedCR && !inText.isEmpty() && (inText.front() == u'\n' || inText.front() == u'\r'))
        n = 1;
    for (qsizetype i = 0; i + 1 < inText.size(); ++i)
        if (inText[i] == u'\r' && inText[i + 1] == u'\n') {
            ++n;
            ++i;
        }
    ioPrevEndedCR = !inText.isEmpty() && inText.back() == u'\r';
    return n;
}

int32_t frmQvColorChart::lineCount(const QString &inFileSpec) {
    QFile f(inFileSpec);
    // 0 stands for a file that cannot be opened, is empty or gives fewer bytes than its size;
    // LoadPalFile then gives up without a message.
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const int64_t L = f.size();
    if (L <= 0)
        return 0;
    int64_t blocks = 0;
    int32_t sum = 0;
    bool prevCR = false;
    // The strict comparison leaves at least one byte for the last read: 10240 bytes need no full
    // block here, and 25000 bytes take two, with 4520 left over.
    while ((blocks + 1) * kBlock < L) {
        const QByteArray b = f.read(kBlock);
        if (b.size() != kBlock)
            return 0;
        sum += CountLineBreaks(sys::FromCp1252(b), prevCR);
        ++blocks;
    }
    const QByteArray last = f.read(L - blocks * kBlock);
    if (last.size() != L - blocks * kBlock)
        return 0;
    sum += CountLineBreaks(sys::FromCp1252(last), prevCR);
    // One more than the number of line ends, so a full palette file of 259 ended lines gives 260;
    // ParsePalBytes takes the one off again.
    return sum + 1;
}

int frmQvColorChart::ParsePalBytes(std::span<const uint8_t> inBytes, int32_t inLineCount,
                                   std::vector<Entry> &outPalette) {
    const QString text = sys::FromCp1252(
        QByteArray(reinterpret_cast<const char *>(inBytes.data()), qsizetype(inBytes.size())));
    // The lines: each ends at CR, with an LF right after it belonging to that end; at most
    // inLineCount - 1 and at most 259 of them.
    const int32_t wanted = std::min<int32_t>(inLineCount - 1, 259);
    QStringList lines;
    qsizetype pos = 0;
    while (int32_t(lines.size()) < wanted && pos < text.size()) {
        qsizetype end = text.indexOf(QLatin1Char('\r'), pos);
        if (end < 0)
            end = text.size();
        lines << text.mid(pos, end - pos);
        pos = end;
        if (pos < text.size())
            ++pos;
        if (pos < text.size() && text[pos] == u'\n')
            ++pos;
    }
    // A missing line reads as empty, so a text that is too short fails the header test instead of
    // being indexed past its end.
    const auto line = [&](int i) { return i < lines.size() ? lines[i] : QString(); };
    // The count is only checked to be from 1 to 256; it does not limit the entries. With a count
    // of 16 and 20 entry lines, all 20 are read.
    const double count = LeadingValue(line(2));
    if (line(0) != QStringLiteral("JASC-PAL") || line(1) != QStringLiteral("0100") || count < 1 ||
        count > 256)
        return 0;
    // Entries are gathered in a local vector and moved out only at the end, which keeps outPalette
    // untouched on failure. Places without a usable line stay black.
    std::vector<Entry> palette(256, Entry{0, 0, 0});
    for (int i = 3; i < lines.size() && i < 259; ++i) {
        const QStringList fields = lines[i].split(QLatin1Char(' '));
        // Two spaces in a row make an empty fourth field, so such a line is skipped. Its place
        // stays black and later entries do not move up, because the place follows from the line
        // number.
        if (lines[i].isEmpty() || fields.size() != 3)
            continue;
        Entry e{};
        for (int c = 0; c < 3; ++c) {
            const auto v = FieldValue(fields[c]);
            // A line with three fields of which one is not a number fails the whole file, unlike a
            // line with another number of fields.
            if (!v)
                return -1;
            e[c] = *v;
        }
        palette[size_t(i - 3)] = e;
    }
    outPalette = std::move(palette);
    return 1;
}

bool frmQvColorChart::LoadPalFile(const QString &inPath) {
    const QFileInfo info(inPath);
    // The size is tested before lineCount, which would otherwise read the whole of an oversized
    // file.
    if (info.exists() && info.size() > kMaxPalBytes) {
        ui::MsgBox(QStringLiteral("File format not recognized."), ui::vbOKOnly, kTitle);
        return false;
    }
    const int32_t n = lineCount(inPath);
    if (n <= 0)
        return false;
    const auto bytes = sys::ReadFileBytes(inPath, kMaxPalBytes);
    if (!bytes)
        return false;
    std::vector<Entry> palette;
    const int r = ParsePalBytes(*bytes, n, palette);
    if (r == 0) {
        ui::MsgBox(QStringLiteral("File format not recognized."), ui::vbOKOnly, kTitle);
        return false;
    }
    // A bad entry value ends the load without a message; only a refused header or size is
    // reported.
    if (r < 0)
        return false;
    // Replaced only after everything was read, so a failed load leaves the current palette and its
    // chart as they were.
    mPalette = std::move(palette);
    DrawCustomChart();
    return true;
}

// ---- custom palette --------------------------------------------------------------------------------

void frmQvColorChart::imgNewPalCustom_Click() {
    lblCustomPaletteFileName.setCaption(QString());
    mPalette.assign(256, Entry{255, 255, 255});
    DrawCustomChart();
}

void frmQvColorChart::imgLoadPalCustom_Click() {
    const QString path = dialog().ShowOpen(int32_t(hWnd()), QString(), kFilter, false, true, false, false, 1,
                                           paletteInitialFolder());
    if (path.isEmpty())
        return;
    if (!LoadPalFile(path))
        return;
    // The folder and the name change only after a successful load. Names longer than 15 characters
    // are cut to 15 and followed by dots.
    gPaletteFolder = FolderOf(path);
    const QString name = ParseFilePath(path, 5);
    lblCustomPaletteFileName.setCaption(name.size() > 15 ? name.left(15) + QStringLiteral("...") : name);
}

void frmQvColorChart::imgSortPalCustom_Click() {
    // The loop below fills places 0 to 255 from 256 keys, so a palette that is still empty must
    // not get there.
    if (mPalette.size() != 256)
        return;
    QStringList keys;
    for (const Entry &e : mPalette)
        keys << Key(e);
    QuickSortStrings(keys, -1, -1);
    // As in the web-safe chart, reading from the end puts the highest values first. Sorting the
    // keys loses nothing, since FromKey restores the numbers that Key wrote.
    for (int i = 255; i >= 0; --i)
        mPalette[size_t(255 - i)] = FromKey(keys[i]);
    DrawCustomChart();
}

void frmQvColorChart::imgSavePalCustom_Click() {
    SavePalFile();
}

void frmQvColorChart::DrawCustomChart() {
    drawEightColumnChart(picCustom, mPalette, 32);
}

void frmQvColorChart::picCustom_MouseMove(int16_t, int16_t, float X, float Y) {
    picCustom.setToolTipText(entryToolTip(mPalette, X, Y));
}

void frmQvColorChart::picCustom_MouseUp(int16_t Button, int16_t, float X, float Y) {
    const int32_t p = num::FixL(X) + 8 * num::FixL(Y);
    if (p < 0 || size_t(p) >= mPalette.size())
        return;
    // The right button edits the cell first and then goes on to choose its new colour. With -1
    // from the dialog, neither happens.
    if (Button == ui::vbRightButton) {
        int32_t start = 0;
        const int32_t c = dialog().ShowColor(int32_t(hWnd()), start, true, 0);
        if (c == -1)
            return;
        // Splits the packed colour with red lowest: 33023 gives 255, 128 and 0.
        mPalette[size_t(p)] = Entry{c % 256, (c / 256) % 256, (c / 65536) % 256};
        DrawCustomChart();
    }
    choose(picColorToUseCustom, entryColor(mPalette[size_t(p)]));
}

void frmQvColorChart::picColorToUseCustom_MouseUp(int16_t, int16_t, float, float) {
    ui::MsgBox(ShortReportText(picColorToUseCustom.BackColor()), ui::vbOKOnly | ui::vbInformation, kTitle);
}

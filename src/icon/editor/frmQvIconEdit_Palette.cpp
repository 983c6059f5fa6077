// The colour panel's custom 256-colour palette: its cells, choosing and changing an entry, the grey
// palette, and palette files (JASC-PAL text in Windows-1252 with CR LF line ends).
#include "icon/editor/frmQvIconEdit.h"
#include "core/ProgramText.h"

#include "app/basQvMainProUI.h"
#include "controls/clsQvDialog.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "core/clsPal.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#include <cmath>

namespace {

// Keeps a table of 256 colour entries, draws it as 8 columns by 32 rows and lets the user pick,
// change, load, save or replace them. The table holds 16-bit values as they were read; they are
// limited to a byte only when turned into a colour for drawing or picking. Reading fills a
// temporary table that replaces the current one only after the whole file is accepted, and writing
// goes through a temporary file, so a failure on either side leaves the old data in place. Changes
// to the table are followed by DrawCustomPalette.
constexpr qint64 kBlock = 10240;

// The CR LF pairs of one block; a CR that ends the block pairs with a LF (or CR) opening the next.
int32_t CountLineEndsInBlock(const QByteArray &block, bool &ioEndedWithCR) {
    // The flag carries the state from one block to the next. For "ab\r" followed by "\ncd" the
    // first call counts 0 and raises the flag, and the second counts 1. A caller starts with false
    // and passes the same variable for each block.
    int32_t n = 0;
    if (ioEndedWithCR && !block.isEmpty() && (block[0] == '\n' || block[0] == '\r'))
        ++n;
    for (qsizetype i = 0; i + 1 < block.size(); ++i)
        if (block[i] == '\r' && block[i + 1] == '\n')
            ++n;
    ioEndedWithCR = !block.isEmpty() && block.back() == '\r';
    return n;
}

// Limits a value to 0..255: -5 gives 0 and 300 gives 255.
int16_t clampByte(int16_t v) {
    return v < 0 ? int16_t(0) : v > 255 ? int16_t(255) : v;
}

// A field of an entry line as a 16-bit whole number (a fraction to the nearest, halves to even).
bool toInt16(const QString &field, int16_t &out) {
    bool ok = false;
    const double d = field.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return false;
    // 2.5 becomes 2 and 3.5 becomes 4. The range is tested after rounding and before the cast,
    // since casting a double that does not fit is undefined.
    const double r = std::nearbyint(d);
    if (r < -32768 || r > 32767)
        return false;
    out = int16_t(r);
    return true;
}

// The numeric value at the start of a text (0 when it does not begin with a number).
double leadingValue(const QString &t) {
    // Takes blanks, a sign, digits and a fraction and stops at the first other character: " 16x"
    // gives 16. Exponents are not followed, so "1e2" gives 1. A lone sign or point fails the
    // conversion and gives 0.
    int i = 0;
    while (i < t.size() && t[i] == QLatin1Char(' '))
        ++i;
    const int start = i;
    if (i < t.size() && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-')))
        ++i;
    while (i < t.size() && t[i].isDigit())
        ++i;
    if (i < t.size() && t[i] == QLatin1Char('.')) {
        ++i;
        while (i < t.size() && t[i].isDigit())
            ++i;
    }
    bool ok = false;
    const double v = t.mid(start, i - start).toDouble(&ok);
    return ok ? v : 0;
}

} // namespace

// Red goes into the lowest byte, as in a Windows COLORREF: R 255, G 128, B 0 gives 0x0080FF.
// Clamping each part first keeps an odd value from spilling into its neighbour.
int32_t frmQvIconEdit::PaletteEntryColor(const PaletteRGB &e) {
    return clampByte(e.R) | clampByte(e.G) << 8 | clampByte(e.B) << 16;
}

// Returns the CR LF pairs plus one. A file that cannot be opened gives 1, which ReadPaletteFile
// turns into no lines at all.
int32_t frmQvIconEdit::CountFileLines(const QString &inPath) {
    QFile f(inPath);
    if (!f.open(QIODevice::ReadOnly))
        return 1;
    int32_t n = 0;
    bool cr = false;
    while (!f.atEnd()) {
        const QByteArray block = f.read(kBlock);
        // A failed read returns nothing without reaching the end, and the loop would otherwise not
        // stop.
        if (block.isEmpty())
            break;
        n += CountLineEndsInBlock(block, cr);
    }
    return n + 1;
}

void frmQvIconEdit::DrawCustomPalette() {
    ui::PictureBox &p = picCustomPalette;
    // The scale makes one cell one unit. Entry 77 lies at column 77 % 8 = 5 and row 77 / 8 = 9;
    // picCustomPalette_MouseUp uses the same units to go back from a point to an entry.
    p.Scale(0, 0, 8, 32);
    for (int n = 0; n <= 255; ++n) {
        const double x = n % 8, y = n / 8;
        p.Line(x, y, x + 1, y + 1, PaletteEntryColor(CustomPaletteRGB[size_t(n)]),
               ui::Canvas::LineKind::BoxFill);
    }
    for (int y = 1; y <= 31; ++y)
        p.Line(0, y, 8, y, 0x808080);
    for (int x = 1; x <= 8; ++x)
        p.Line(x, 0, x, 32, 0x808080);
    p.setPicture(p.Image());
}

void frmQvIconEdit::picCustomPalette_MouseMove(int16_t, int16_t, float, float) {
    picCustomPalette.setToolTipText(
        QStringLiteral("Click to select color.  Right click to change entry color"));
}

void frmQvIconEdit::picCustomPalette_MouseUp(int16_t Button, int16_t, float X, float Y) {
    // A release outside the box must not reach the table. The last point inside, such as (7.9,
    // 31.9), gives 8 * 31 + 7 = 255.
    if (X < 0 || Y < 0 || X >= 8 || Y >= 32)
        return;
    const int n = 8 * int(Y) + int(X);
    if (Button == 2) {
        if (!gDialog)
            return;
        int32_t c = 0;
        const int32_t chosen = gDialog->ShowColor(int32_t(hWnd()), c, true, 0);
        // A negative result means no colour was chosen: neither the entry nor the current colour
        // changes. After a real choice the code goes on to TakeColor, so a right click changes the
        // entry and also selects it.
        if (chosen < 0)
            return;
        PaletteRGB &e = CustomPaletteRGB[size_t(n)];
        e.R = int16_t(chosen & 0xFF);
        e.G = int16_t((chosen >> 8) & 0xFF);
        e.B = int16_t((chosen >> 16) & 0xFF);
        DrawCustomPalette();
    }
    TakeColor(PaletteEntryColor(CustomPaletteRGB[size_t(n)]));
}

bool frmQvIconEdit::WritePaletteFile(const QString &inPath, const std::array<PaletteRGB, 256> &inTable) {
    QByteArray out = "JASC-PAL\r\n0100\r\n256\r\n";
    // 7 becomes "007" and -5 becomes "-005". The values are written as the table holds them, not
    // clamped.
    auto field = [](int16_t v) {
        // The number format "000": at least three digits, a minus sign before them.
        const QString t = QString::number(std::abs(int(v))).rightJustified(3, QLatin1Char('0'));
        return (v < 0 ? QStringLiteral("-") : QString()) + t;
    };
    for (const PaletteRGB &e : inTable)
        out +=
            (field(e.R) + QLatin1Char(' ') + field(e.G) + QLatin1Char(' ') + field(e.B)).toLatin1() + "\r\n";
    // Written beside the target and renamed over it only when complete.
    QSaveFile f(inPath);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    // A short write is dropped with the temporary file, and an existing target stays untouched.
    if (f.write(out) != out.size()) {
        f.cancelWriting();
        return false;
    }
    return f.commit();
}

// True only when the whole file was accepted; outTable is not touched otherwise. outHeaderOk is
// already true when a bad entry line causes the refusal, which tells that case from a bad header.
bool frmQvIconEdit::ReadPaletteFile(const QString &inPath, std::array<PaletteRGB, 256> &outTable,
                                    bool &outHeaderOk) {
    outHeaderOk = false;
    const int32_t L = CountFileLines(inPath);
    QFile f(inPath);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray all = f.read(4 * 1024 * 1024);
    if (f.error() != QFileDevice::NoError)
        return false;
    // Lines end at CR or CR LF; only as many lines as the file has CR LF pairs are read, and at most
    // 259 of them.
    QStringList readLines;
    qsizetype pos = 0;
    // A file from WritePaletteFile has 3 + 256 = 259 pairs, so L is 260 and all 259 lines are
    // read. Text after the last CR LF is not.
    while (pos < all.size() && readLines.size() < L - 1 && readLines.size() <= 258) {
        qsizetype end = pos;
        while (end < all.size() && all[end] != '\r')
            ++end;
        readLines << QString::fromLatin1(all.mid(pos, end - pos)); // the byte values of Windows-1252 text
        pos = end + 1;
        if (pos < all.size() && all[pos] == '\n')
            ++pos;
    }
    // A missing line counts as empty, so a file too short for its header fails the test below
    // instead of being indexed past its end.
    auto slot = [&](int i) { return i < readLines.size() ? readLines[i] : QString(); };
    // The count only has to lie in 1..256; it does not limit how many entry lines are read.
    const double count = leadingValue(slot(2));
    if (!(count >= 1 && count <= 256 && slot(1) == QLatin1String("0100") &&
          slot(0) == QLatin1String("JASC-PAL")))
        return false;
    outHeaderOk = true;
    std::array<PaletteRGB, 256> t{};
    for (int s = 3; s <= 258 && s < readLines.size(); ++s) {
        const QString &line = readLines[s];
        if (line.isEmpty())
            continue;
        const QStringList fields = line.split(QLatin1Char(' '));
        if (fields.size() != 3)
            continue;
        PaletteRGB e;
        if (!toInt16(fields[0], e.R) || !toInt16(fields[1], e.G) || !toInt16(fields[2], e.B))
            return false;
        t[size_t(s - 3)] = e;
    }
    outTable = t;
    return true;
}

void frmQvIconEdit::imgPalette_PAL_Click(int16_t Index) {
    switch (Index) {
    case 0: {
        if (!gDialog)
            return;
        const QString path =
            gDialog->ShowOpen(int32_t(hWnd()), QString(), QStringLiteral("Palette file (*.pal)|*.pal"), false,
                              true, false, false, 1);
        if (path.isEmpty())
            return;
        // An empty file is passed over without a message.
        if (QFileInfo(path).size() == 0)
            return;
        std::array<PaletteRGB, 256> t{};
        bool header = false;
        if (!ReadPaletteFile(path, t, header)) {
            // A refused header, or a file that could not be read whole: the old palette stays.
            ui::MsgBox(QStringLiteral("File format not recognized."), ui::vbOKOnly, kTitle);
            return;
        }
        CustomPaletteRGB = t;
        DrawCustomPalette();
        QString name = ParseFilePath(path, 5);
        if (name.isEmpty())
            name = QFileInfo(path).completeBaseName();
        // At most 15 characters reach the label: a name of 16 keeps its first 12 and gets three
        // dots.
        if (name.size() > 12)
            name = name.left(12) + QStringLiteral("...");
        lblCustomPaletteFileName.setCaption(name);
        break;
    }
    case 1: {
        if (!gDialog)
            return;
        const QString path =
            gDialog->ShowSave(int32_t(hWnd()), QString(), QStringLiteral("Palette file (*.pal)|*.pal|"),
                              QStringLiteral("pal"), true, QString(), 1, UserStartFolder(QString()));
        if (path.isEmpty())
            return;
        if (!WritePaletteFile(path, CustomPaletteRGB))
            ui::MsgBox(sys::SaveFailedMessage(QStringLiteral("Failed to save this file."), path),
                       ui::vbExclamation, kTitle);
        break;
    }
    case 2: {
        clsPal pal;
        pal.CreateGrays(256);
        for (int i = 0; i <= 255; ++i) {
            // The greys go in back to front: grey 0 lands in entry 255 and grey 255 in entry 0.
            PaletteRGB &e = CustomPaletteRGB[size_t(255 - i)];
            e.R = pal.rgbR(uint8_t(i));
            e.G = pal.rgbG(uint8_t(i));
            e.B = pal.rgbB(uint8_t(i));
        }
        pal.ClearUp();
        DrawCustomPalette();
        break;
    }
    default:
        break;
    }
}

// The JASC-PAL palette files of the GIF editors.
#include "gifedit/editors/basGIFaniPaletteFile.h"

#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"
#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QDir>
#include <QIODevice>

#include <algorithm>
#include <span>

QByteArray JascPaletteBytes(const GIFaniPaletteTable &inTable) {
    QByteArray out = "JASC-PAL\r\n0100\r\n256\r\n";
    // An entry takes 13 bytes: three numbers of three digits, two blanks, CR and LF. With the 21
    // bytes of the header the text comes to 21 + 3328 = 3349 bytes, so the loop appends without
    // growing the buffer.
    out.reserve(out.size() + 256 * 13);
    auto three = [](int16_t v) {
        return QByteArray::number(std::clamp<int>(v, 0, 255)).rightJustified(3, '0');
    };
    for (const auto &e : inTable)
        out += three(e[0]) + ' ' + three(e[1]) + ' ' + three(e[2]) + "\r\n";
    return out;
}

bool WriteJascPalette(const QString &inPath, const GIFaniPaletteTable &inTable) {
    const QByteArray bytes = JascPaletteBytes(inTable);
    return sys::WriteFileAtomic(
        inPath,
        std::span<const uint8_t>(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
}

bool SavePaletteFile(int32_t inOwner, const GIFaniPaletteTable &inTable, QString &ioFolder) {
    QString init = ioFolder;
    if (!init.isEmpty() && (init[0].toUpper() == QLatin1Char('A') || init[0].toUpper() == QLatin1Char('B')))
        init.clear();
    init = UserStartFolder(init);
    clsQvDialog own;
    // The local dialog stands in when gDialog is null. It is declared outside the choice so that
    // the reference stays valid up to the return.
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString file = dlg.ShowSave(inOwner, QString(), QStringLiteral("Palette file (*.pal)|*.pal|"),
                                      QStringLiteral("pal"), true, QString(), 1, init, QString());
    if (file.isEmpty())
        return false;
    // The folder is taken over as soon as a file is chosen, so it changes even when the write
    // below fails; a cancel has already returned. The size test in the loop keeps the root "/"
    // from shrinking to an empty text, while "/pals//" becomes "/pals".
    ioFolder = ParseFilePath(file, 3);
    while (ioFolder.size() > 1 && ioFolder.endsWith(QLatin1Char('/')))
        ioFolder.chop(1);
    if (!WriteJascPalette(file, inTable)) {
        ui::MsgBox(QStringLiteral("The palette file could not be written."), ui::vbExclamation,
                   QStringLiteral("Quillora"));
        return false;
    }
    return true;
}

QString ReadPaletteFolderSetting() {
    const QString v = ReadIniString(QStringLiteral("PAL_GIFani"), QStringLiteral("Last Folder"), QString(),
                                    gDataFolder + QStringLiteral("Quillora.ini"));
    return !v.isEmpty() && DirExists(v) ? v : QString();
}

void WritePaletteFolderSetting(const QString &inFolder) {
    WriteIniString(QStringLiteral("PAL_GIFani"), QStringLiteral("Last Folder"), inFolder,
                   gDataFolder + QStringLiteral("Quillora.ini"));
}

int32_t CountJascLineBreaks(const QString &inBlock, bool &ioPendingCR) {
    int32_t n = 0;
    // A pair split between two blocks, "256\r" and then "\n0 0 0", is counted here: the first call
    // sees no pair and sets ioPendingCR, the second adds 1. One call uses the flag up, even a call
    // with an empty block.
    if (ioPendingCR && !inBlock.isEmpty() &&
        (inBlock[0] == QLatin1Char('\n') || inBlock[0] == QLatin1Char('\r')))
        n = 1;
    ioPendingCR = false;
    qsizetype at = 0;
    while ((at = inBlock.indexOf(QStringLiteral("\r\n"), at)) >= 0) {
        ++n;
        at += 2;
    }
    if (inBlock.endsWith(QLatin1Char('\r')))
        ioPendingCR = true;
    return n;
}

QStringList JascPaletteLines(QIODevice &inFile, int32_t inLineCount) {
    QStringList lines;
    // A file of 256 entries that ends in CR LF has 259 pairs and so a line count of 260; minus 1
    // gives its 259 lines. The last test stops a longer file at the same number.
    while (!inFile.atEnd() && lines.size() < inLineCount - 1 && lines.size() <= 258) {
        QByteArray raw = inFile.readLine();
        while (raw.endsWith('\n') || raw.endsWith('\r'))
            raw.chop(1);
        lines << sys::FromCp1252(raw);
    }
    return lines;
}

JascPaletteRead ParseJascPaletteLines(const QStringList &inLines, GIFaniPaletteTable &outTable) {
    if (inLines.size() < 3 || inLines[0] != QLatin1String("JASC-PAL") ||
        inLines[1] != QLatin1String("0100") || inLines[2] != QLatin1String("256"))
        return JascPaletteRead::NotRecognized;
    GIFaniPaletteTable table{};
    // The position of a line fixes its entry: index 3 fills entry 0 and index 258 fills entry 255,
    // so a skipped line does not shift those after it. Numbers above 255 are kept, 300 as 300.
    for (qsizetype i = 3; i < inLines.size() && i <= 258; ++i) {
        if (inLines[i].isEmpty())
            continue;
        const QStringList parts = inLines[i].split(QLatin1Char(' '));
        if (parts.size() != 3)
            continue;
        for (int c = 0; c < 3; ++c) {
            bool ok = false;
            const int v = parts[c].trimmed().toInt(&ok);
            if (!ok || v < -32768 || v > 32767)
                return JascPaletteRead::BadEntry;
            table[size_t(i - 3)][size_t(c)] = int16_t(std::max(v, 0));
        }
    }
    outTable = table;
    return JascPaletteRead::Read;
}

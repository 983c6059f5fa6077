// The JASC-PAL palette files of the GIF editors.
#include "gifedit/basGIFaniPaletteFile.h"

#include "app/basQvMainProState.h"
#include "controls/clsQvDialog.h"
#include "core/basINI.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/Constants.h"
#include "platform/ui/MsgBox.h"

#include <QDir>

#include <algorithm>
#include <span>

// Turns a table of 256 colours into JASC-PAL text, writes it to a file the user picks, and keeps
// the folder of that file for the next session. SavePaletteFile asks for the path and hands it
// with the table to WriteJascPalette, which builds the bytes here. The folder travels through
// ioFolder, and the caller loads and stores it with the two setting functions.
QByteArray JascPaletteBytes(const GIFaniPaletteTable &inTable) {
    QByteArray out = "JASC-PAL\r\n0100\r\n256\r\n";
    // Each entry takes 13 bytes: three numbers of 3 digits, two spaces, CR and LF.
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
    QDir::setCurrent(gDataFolder);
    QString init = ioFolder;
    // The test for empty text comes first because init[0] needs a character to read.
    if (!init.isEmpty() && (init[0].toUpper() == QLatin1Char('A') || init[0].toUpper() == QLatin1Char('B')))
        init.clear();
    clsQvDialog own;
    clsQvDialog &dlg = gDialog ? *gDialog : own;
    const QString file = dlg.ShowSave(inOwner, QString(), QStringLiteral("Palette file (*.pal)|*.pal|"),
                                      QStringLiteral("pal"), true, QString(), 1, init, QString());
    if (file.isEmpty())
        return false;
    // The folder is taken over before the write, so it is remembered even if writing fails. The
    // loop turns "/a/b/" into "/a/b" but leaves a lone "/" as it is.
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

#pragma once
// The JASC-PAL palette files of the GIF editor's two editors: the palette editor writes the palette
// it shows, the frame image editor reads custom palettes; both keep the folder of the last palette
// file in the settings file, section [PAL_GIFani], key "Last Folder".
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdint>

class QIODevice;

using GIFaniPaletteTable = std::array<std::array<int16_t, 3>, 256>;

// The file's bytes: "JASC-PAL", "0100", "256" and the 256 entries as red, green and blue of three
// digits each ("005 200 017"), every line ended by CR LF. A component outside 0..255 is written
// within those bounds.
QByteArray JascPaletteBytes(const GIFaniPaletteTable &inTable);
// Writes the file whole through a temporary file beside it, renamed over the target only when
// complete: false when it could not be written, and an existing file is then left as it was.
bool WriteJascPalette(const QString &inPath, const GIFaniPaletteTable &inTable);
// The palette editor's save command: asks for the file (the save dialog of gDialog, owned by
// inOwner, starting in ioFolder unless that begins with A or B), writes it and takes its folder into
// ioFolder. Says "The palette file could not be written." when the write fails. False when
// cancelled or failed.
bool SavePaletteFile(int32_t inOwner, const GIFaniPaletteTable &inTable, QString &ioFolder);
// The stored folder when it names an existing folder, else an empty text.
QString ReadPaletteFolderSetting();
void WritePaletteFolderSetting(const QString &inFolder);

// Reading a file as the frame image editor does. The file's line count is its CR LF pairs plus 1,
// counted block by block: CountJascLineBreaks counts those of one block, ioPendingCR carrying a CR
// that ended the block before (a block after it that begins with LF or CR adds one).
int32_t CountJascLineBreaks(const QString &inBlock, bool &ioPendingCR);
// The lines the reader takes from the file: at most inLineCount - 1 of them and at most 259 (the
// header and 256 entries), each without its line ends.
QStringList JascPaletteLines(QIODevice &inFile, int32_t inLineCount);
// The table of the lines: "JASC-PAL", "0100", "256", then entries of three numbers parted by one
// blank; an empty line or one of another number of parts is skipped (its entry stays 0), a negative
// number counts as 0. NotRecognized for a wrong header, BadEntry for a part that is no number of
// 16 bits; outTable changes only when the whole file reads.
enum class JascPaletteRead { Read, NotRecognized, BadEntry };
JascPaletteRead ParseJascPaletteLines(const QStringList &inLines, GIFaniPaletteTable &outTable);

#pragma once
// The JASC-PAL palette files of the GIF editor's two editors: the palette editor writes the palette
// it shows, the frame image editor reads custom palettes; both keep the folder of the last palette
// file in the settings file, section [PAL_GIFani], key "Last Folder".
#include <QByteArray>
#include <QString>

#include <array>
#include <cstdint>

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

#pragma once
// Palette text files (JASC-PAL, extension .pal): 8-bit text, every line ended by CR LF:
//   JASC-PAL / 0100 / the number of entries / one line per entry, red green blue as three-digit
//   decimals with leading zeros separated by one blank ("000 051 255").
// The writers of the colour chart, the icon editor, the GIF palette editor and the document window
// and the readers of the colour chart, the icon editor and the GIF frame image editor share these.
#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

// One entry: red, green, blue (stored as read; values outside 0 to 255 are the owner's business).
using JASCEntry = std::array<int16_t, 3>;
using JASCPalette = std::array<JASCEntry, 256>;

// What the count line (line 3) must hold.
enum class JASCCountRule {
    LeadingNumber, // its leading numeric value lies from 1 to 256 (colour chart, icon editor)
    Exactly256,    // exactly the text "256" (GIF frame image editor)
};

enum class JASCReadResult {
    Loaded,        // the palette was replaced
    NotRecognized, // the header failed: "File format not recognized." was shown, palette unchanged
    Failed,        // the file could not be read, or an entry field is not a 16-bit number
};

// The filter and default extension of the palette file dialogs.
inline QString JASCFileFilter() {
    return QStringLiteral("Palette file (*.pal)|*.pal|");
}
inline QString JASCDefaultExtension() {
    return QStringLiteral("pal");
}
// The message of a refused header (OK button, title "Quillora").
inline QString JASCNotRecognizedText() {
    return QStringLiteral("File format not recognized.");
}

// The file's text for these entries; the count line is the number of entries.
std::vector<uint8_t> BuildJASCPalText(std::span<const JASCEntry> inEntries);
// Writes the file through a temporary file beside it; false (nothing changed) on failure.
bool WriteJASCPalFile(const QString &inFileSpec, std::span<const JASCEntry> inEntries);

// Reads a palette file into ioPalette. On Loaded the palette holds the file's entries and black for
// the entries the file has no line for. On NotRecognized ioPalette is unchanged and the message has
// been shown through the codecs' message hook. On Failed after the header check, ioPalette holds
// the entries converted before the failing line and black for the rest (a caller that must keep
// its palette passes a copy); on Failed before it, ioPalette is unchanged.
JASCReadResult ReadJASCPalFile(const QString &inFileSpec, JASCCountRule inRule, JASCPalette &ioPalette);
// The same over the file's bytes.
JASCReadResult ReadJASCPalBytes(std::span<const uint8_t> inBytes, JASCCountRule inRule,
                                JASCPalette &ioPalette);

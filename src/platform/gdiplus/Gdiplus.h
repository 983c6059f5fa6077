#pragma once
// The graphics library session: start-up and shut-down with tokens, the switch that lets tests run
// the program as if the library were missing or failed to start, the export probe that stands in
// for loading the library file, identifiers from their text form and the list of image encoders.
//
// Every object of the layer (images, graphics, pens, brushes, paths) can be made only while at
// least one token is live; without one their factories give GdiplusNotInitialized, as the library
// does when a program forgets to start it.
#include "platform/gdiplus/GdiplusTypes.h"

#include <QString>

#include <cstdint>

namespace gdiplus {

struct GdiplusStartupInput {
    uint32_t GdiplusVersion = 1;
    void *DebugEventCallback = nullptr;
    bool SuppressBackgroundThread = false;
    bool SuppressExternalCodecs = false;
};

// What the layer pretends to be, for tests of the program's fallback roads.
enum class Presence {
    Present,    // the normal case: the library is there and starts
    Absent,     // the library file is not found: the export probe fails, start-up fails
    StartFails, // the library is found but every start-up fails
};
void SetPresence(Presence p);
Presence GetPresence();

// Starts the library: a new non-zero token on success. Fails with UnsupportedGdiplusVersion for a
// version other than 1, with a GenericError while the layer plays absent or failing.
Status GdiplusStartup(uintptr_t *token, const GdiplusStartupInput *input, void *output);
// Ends the session of one token; unknown tokens are ignored.
void GdiplusShutdown(uintptr_t token);
// True while at least one token is live.
bool IsStarted();
// Number of live tokens (for tests of the start/stop protocol).
int LiveTokenCount();

// The name under which the program looks for the library file, and the probe that answers for it:
// true when the layer is not playing absent and the name is one of the library's entry points.
constexpr const char *kLibraryFileName = "gdiplus.dll";
bool LibraryExports(const QString &functionName);

// A GUID from its registry text form "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}" (hexadecimal digits of
// either case). False, out untouched, for any other text.
bool CLSIDFromString(const QString &text, GUID &out);
QString StringFromCLSID(const GUID &g);

// The encoders, in the order BMP, JPEG, GIF, TIFF, PNG. The size is that of the records.
Status GetImageEncodersSize(uint32_t *numEncoders, uint32_t *size);
Status GetImageEncoders(uint32_t numEncoders, uint32_t size, ImageCodecInfo *encoders);

} // namespace gdiplus

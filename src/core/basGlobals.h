#pragma once
// Program-wide variables that the lower layers read. The start-up sets them; tests may set them.
#include <QString>
#include <cstdint>

extern int16_t gWinVersion;    // version code of the running system (20 here: a later NT version)
extern QString gProgramFolder; // the executable's folder, ends with "/"
extern QString gDataFolder;    // the per-user data folder, ends with "/"
extern QString gTempFolder;    // the program's private temporary folder, ends with "/"

// gTempFolder, or the private temporary folder when the start-up has not set it (tools, tests).
QString ProgramTempFolder();

// The optional libraries (set by the start-up's library tests).
extern bool gGdiPlusAvailable;   // the graphics library may be used; cleared for good when a start fails
extern bool gGdiPlusStartFailed; // the library is there but a start failed (chooses the missing-library text)
extern bool gFreeImageAvailable; // the FreeImage library was found (and the system is recent enough)
extern QString gFreeImageVersion; // its version text, shown by the acknowledgement window
extern QString gFreeImagePath;    // the library file found, in the program folder or the system's
extern void *gFreeImageModule;    // the library handle while the main window keeps it loaded, else null

// Hand-over between a window and the dialog or editor it opens.
extern QString gFileToOpen;        // the file handed to the next window or dialog
extern QString gDialogString;      // a modal dialog's text result, empty when nothing was chosen
extern bool gDirDialogShowExtend;  // the folder window offers its widening button
extern int32_t gMultiIconPickMode; // the icon chooser's mode: 0 every entry, 3 cursor sizes only
extern bool gMultiIconPickOption;  // the icon chooser may offer PNG-form entries

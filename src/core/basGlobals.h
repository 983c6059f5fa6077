#pragma once
// Program-wide variables that the lower layers read. The start-up sets them; tests may set them.
#include <QString>
#include <cstdint>

extern int16_t gWinVersion;    // version code of the running system (20 here: a later NT version)
extern QString gProgramFolder; // the executable's folder, ends with "/"
extern QString gDataFolder;    // the per-user data folder, ends with "/"
extern QString gTempFolder;    // the program's private temporary folder, ends with "/"

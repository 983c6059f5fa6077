#include "core/basGlobals.h"

int16_t gWinVersion = 0;
QString gProgramFolder;
QString gDataFolder;
QString gTempFolder;

/*
 * Holds the storage and starting values of the shared program state. Until the start-up fills it
 * in, both libraries count as unavailable and ProgramTempFolder falls back to the private folder.
 */
#include "core/basGlobals.h"

#include "platform/sys/FileIO.h"

int16_t gWinVersion = 0;
QString gProgramFolder;
QString gDataFolder;
QString gTempFolder;

bool gGdiPlusAvailable = false;
bool gGdiPlusStartFailed = false;
bool gFreeImageAvailable = false;
QString gFreeImageVersion;
QString gFreeImagePath;
void *gFreeImageModule = nullptr;

QString gFileToOpen;
QString gDialogString;
bool gDirDialogShowExtend = false;
int32_t gMultiIconPickMode = 0;
bool gMultiIconPickOption = false;

QString ProgramTempFolder() {
    return gTempFolder.isEmpty() ? sys::PrivateTempFolder() : gTempFolder;
}

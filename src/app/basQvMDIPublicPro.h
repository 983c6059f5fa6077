#pragma once
// The document window registry (two parallel arrays indexed by slot number from 0, which do not
// exist until the first document is made), the open-file filters and patterns built once at
// start-up, and two small shared helpers.
#include "app/DocumentWindow.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <vector>

namespace ui {
class PictureBox;
}

struct DocSlot {
    int16_t Dirty = 0; // -1: unsaved changes
    int16_t Free = 0;  // -1: free slot
};

// The registry: empty vectors mean the arrays do not exist yet; both always have the same size.
extern std::vector<std::unique_ptr<DocumentWindow>> gDocWindows;
extern std::vector<DocSlot> gDocSlots;

// Finds or makes a slot and marks it in use (clean); -1 when all 32768 slots are in use.
int16_t AllocDocumentSlot();
// Allocates a slot, makes its document window when it has none, tags and shows it.
int16_t CreateDocumentWindow();
bool AnyDocumentOpen();
int16_t CountOpenDocuments();
// True when an open document holds unsaved work (the question before closing them all or ending
// the program): each document finishes a stroke or drag still in flight first, so it counts.
bool AnyDocumentUnsaved();
// Recreates both arrays with the single slot 0 (in use, clean, no window yet).
void ResetDocumentRegistry();
// Clears the registry (at the main window's end, and for tests).
void ClearDocumentRegistry();
// Makes the document window of a slot when it has none, sets its caption and tag and shows it;
// nullptr, and no window, once the program's end is under way (ui::App::Ending).
DocumentWindow *ShowDocumentInSlot(int16_t slot, const QString &caption);

// ---- open-file filters ---------------------------------------------------------------------------
extern QString gPatternAllFormats;
extern QString gPatternZlibFormats;
extern QString gPatternBasicFormats;
extern QString gLayerPatternGdiPlus;
extern QString gLayerPatternZlib;
extern QString gLayerPatternBasic;
extern QString gOpenFilter;
extern QString gLayerOpenFilter;

void InitOpenFileFilters(bool inFreeImageAvailable);

// ---- shared helpers --------------------------------------------------------------------------------
// Repeats the source's picture over the destination, neighbouring copies overlapping by one pixel.
void TilePicture(ui::PictureBox &inSource, ui::PictureBox &inDest);
void SplitRGB(int32_t inColor, int32_t &outRed, int32_t &outGreen, int32_t &outBlue);

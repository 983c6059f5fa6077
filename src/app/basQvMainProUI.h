#pragma once
// The shared window helpers: window lookups and closing, picture-box sizing, copying and simple
// painting, a pixel scan, the drawn two-box progress bar, the error box, key filters, clipboard
// paste, the low-memory reminder, colour-component helpers and screen queries.
#include "platform/gdi/gdi.h"

#include <QString>

#include <cstdint>
#include <optional>

namespace ui {
class Control;
class PictureBox;
} // namespace ui

// ---- windows ---------------------------------------------------------------------------------
bool IsFormLoaded(const QString &inName);
bool ActivateFormByName(const QString &inName);
// Unloads every loaded window of that name (a window that refuses stays).
void UnloadFormByName(const QString &inName);
void UnloadToolWindows();
void UnloadPanoramicAndColorChart();
void UnloadAllDocuments();
// Unloads every loaded window but the one of that name, from the last loaded to the first.
void UnloadAllFormsExcept(const QString &inName);

// ---- picture boxes ---------------------------------------------------------------------------
void SizePictureBoxClient(ui::PictureBox &inBox, int32_t inWidth, int32_t inHeight);
void MatchPictureBoxSize(ui::PictureBox &inSource, ui::PictureBox &inTarget);
void FitPictureInFrame(ui::PictureBox &inOuter, ui::PictureBox &inInner, int32_t inImageWidth,
                       int32_t inImageHeight, bool inForce);
bool CopyPictureBoxImage(ui::PictureBox &inSource, ui::PictureBox &inTarget);
void DrawCheckerPattern(ui::PictureBox &inBox, int32_t inCell, int32_t inCellColor, int32_t inBackColor);
void FillRectColor(gdi::HDC inDC, int32_t inColor, int32_t x, int32_t y, int32_t inWidth, int32_t inHeight);
void FillRectRGB(gdi::HDC inDC, int32_t inLeft, int32_t inTop, int32_t inRight, int32_t inBottom,
                 int32_t inColor);
void GrayscalePictureBox(ui::PictureBox &inBox);
void GetContentBounds(ui::PictureBox &inBox, int16_t &outLeft, int16_t &outTop, int16_t &outRight,
                      int16_t &outBottom, int32_t inBackColor);
void ResetProgressBar(ui::PictureBox &inContainer, ui::PictureBox &inBar, bool inBarVisible,
                      bool inContainerVisible);
void UpdateProgressBar(ui::PictureBox &inContainer, ui::PictureBox &inBar, int32_t inPercent,
                       bool inShowText);

// ---- error box, keys, clipboard, memory --------------------------------------------------------
// The error box of a trapped failure: the context, a line break, the number, five blanks and the
// description, OK only, under "Quillora".
void ShowErrorMessage(const QString &inContext, int32_t inErrNumber, const QString &inErrDescription);
int16_t FilterDigitKeyAscii(int16_t &ioKeyAscii);
int16_t FilterHexKeyAscii(int16_t &ioKeyAscii);
bool PasteClipboardPicture(ui::PictureBox &inBox);
// True when the clipboard offers a picture in one of the formats a paste takes (bitmap, metafile
// picture, DIB or palette).
bool ClipboardHasPicture();
void CheckLowMemory();
// The threshold in KB of a watch level (0 for off).
double LowMemoryThresholdKB(int16_t inLevel);
// The reminder's text for an amount of free memory.
QString LowMemoryReminderText(double inFreeKB);
std::optional<double> GetFreeMemoryKB();
// For tests: an answer in place of the system's (nullopt: no value); reset with restore = true.
void SetFreeMemoryOverride(std::optional<double> inKB, bool inRestore = false);

// ---- colours and screen --------------------------------------------------------------------------
void ClampRGB(int16_t &ioRed, int16_t &ioGreen, int16_t &ioBlue);
QString RGBToHexString(int32_t inRed, int32_t inGreen, int32_t inBlue);
// The bits a pixel of the screen occupies (32 on an ordinary X display of colour depth 24).
int32_t GetScreenBitsPerPixel();
// The bits a pixel of a colour depth occupies on a display: depths above 16 are stored in 32 bits
// (24 included), lower ones as they are; 0 (unknown) stays 0.
int32_t ScreenBitsPerPixelOfDepth(int32_t inDepth);
void GetScreenPixelsPerInch(int16_t &outX, int16_t &outY);
int32_t GetTaskbarHeightTwips();
void GetWorkAreaSize(int32_t &outWidth, int32_t &outHeight);

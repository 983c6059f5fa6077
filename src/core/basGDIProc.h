#pragma once
// The graphics-library adapter module: the library session (export probe, start and stop with
// tokens, encoder lookup), loading images into bitmaps (whole, one page or frame, thumbnails),
// saving bitmaps through the encoders, the PNG chunk scanner that runs before a PNG file is
// decoded, high-quality resampling and parallelogram drawing, and antialiased shapes.
//
// Every routine that draws, loads or saves expects its caller to have tested gGdiPlusAvailable and
// to hold a started token (GdiplusStart). None of them shows a message; ReportGdiplusMissing is the
// one message of the module, shown through the message hook.
#include "platform/gdi/gdi.h"
#include "platform/gdiplus/GdiplusTypes.h"
#include "platform/gdiplus/Stream.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <vector>

class clsDIB;
namespace gdiplus {
class Image;
}

// ---- session: export probe, start and stop, encoders ------------------------------------------
// True when the library loads and exports the function; it is unloaded again. The graphics
// library's own file name ("gdiplus.dll") is answered by the graphics layer; any other name is
// opened with dlopen.
bool DllExportsProc(const QString &inLibName, const QString &inProcName);
// Starts the library and stores the token; false (token unchanged) when it fails.
bool GdiplusStart(uintptr_t &inToken);
void GdiplusStop(uintptr_t inToken);
// 1-based position of the encoder of that MIME type (letter case ignored), its identifier copied
// into inClsid; -1 with inClsid untouched when none has it.
int32_t GetEncoderClsid(const QString &inMimeType, gdiplus::CLSID &inClsid);
gdiplus::GUID GuidFromString(const QString &inText);
QString StringFromWideAddress(const char16_t *inAddress);

// The start-up's test: gGdiPlusAvailable from the export probe, gGdiPlusStartFailed False.
void TestGdiPlusAvailability();
// The start protocol of a window or object that draws through the library: only while
// gGdiPlusAvailable, start with its own token; on failure set gGdiPlusStartFailed and clear
// gGdiPlusAvailable for the rest of the run. True when this holder started the library.
bool GdiplusStartForHolder(uintptr_t &inToken);

// The explanation of a missing or failed graphics library: its text and title, and the message
// box that shows it (through the message hook).
struct GdiplusMessage {
    QString text;
    QString title;
    int32_t icon = 0; // 0 none, 64 information
};
GdiplusMessage GdiplusMissingMessage(const QString &inContext);
void ReportGdiplusMissing(const QString &inContext);
// Where the module's message boxes go: text, title, icon. Until one is set nothing is shown.
using GdiplusMessageHook = std::function<void(const QString &, const QString &, int32_t)>;
void SetGdiplusMessageHook(GdiplusMessageHook inHook);

// ---- loading -------------------------------------------------------------------------------
// The largest picture the program takes in: sides of 1 to 32760 pixels, at most 25,000,000 pixels.
// Every load of this module is held to a limit, this one unless its caller gives its own: the
// decoder tests the size the file states for the picture, page or frame against it before anything
// of that size is allocated, and refuses a larger one (the load is false, with *outOverLimit true
// where the caller asks, so that it can say why).
inline constexpr gdiplus::PixelLimit kPictureLimit{32760, 25000000};

// Watches an opaque picture decoded straight into the new bitmap: begin is told where its rows lie
// once the memory is placed (the top row, the distance in bytes to the next, which is negative for
// bottom-up memory, the width and the height), then rows(n) each time the rows from the top up to
// row n are final. Pictures with alpha and other ways of loading are not watched; the loaded bitmap
// holds the watched rows only when its memory is the memory begin was given.
struct DecodeWatcher {
    std::function<void(const uint8_t *top, std::ptrdiff_t step, int32_t width, int32_t height)> begin;
    std::function<void(int32_t rows)> rows;
};
bool GdipLoadFileToDIB(const QString &inFileSpec, clsDIB &inDIB, bool &inAlphaInUse,
                       const gdiplus::PixelLimit &inLimit, int32_t inBgdColor = 0xFFFFFF,
                       int32_t inAlphaThreshold = 25, int32_t inOpacityPct = 100, bool inCreate = true,
                       int32_t inLeft = 0, int32_t inTop = 0, int32_t inWidth = -1, int32_t inHeight = -1,
                       bool inHighQuality = true, int32_t inFrameIndex = 0,
                       const DecodeWatcher *inWatcher = nullptr, bool *outOverLimit = nullptr);
// inBytes holds a whole image file; inAlphaThreshold is not read.
bool GdipLoadBytesToDIB(const std::vector<uint8_t> &inBytes, clsDIB &inDIB, bool &inAlphaInUse,
                        const gdiplus::PixelLimit &inLimit, int32_t inBgdColor = 0xFFFFFF,
                        int32_t inAlphaThreshold = 0, int32_t inOpacityPct = 100, bool inCreate = true,
                        int32_t inLeft = 0, int32_t inTop = 0, int32_t inWidth = -1, int32_t inHeight = -1,
                        bool inHighQuality = true, int32_t inFrameIndex = 0, bool *outOverLimit = nullptr);
bool GdipLoadFileFrameToDIB(const QString &inFileSpec, clsDIB &inDIB, int32_t inColor,
                            const gdiplus::PixelLimit &inLimit, int32_t inFrameIndex = 0,
                            bool *outOverLimit = nullptr);
bool GdipLoadBytesFrameToDIB(const std::vector<uint8_t> &inBytes, clsDIB &inDIB, int32_t inColor,
                             const gdiplus::PixelLimit &inLimit, int32_t inFrameIndex = 0,
                             bool *outOverLimit = nullptr);
// The whole picture is decoded to be made small: it is held to the limit like any load.
bool GdipLoadThumbnail(const QString &inFileSpec, clsDIB &inDIB, int32_t &inBoxWidth, int32_t &inBoxHeight,
                       int32_t &inBgdColor, bool inDirect, const gdiplus::PixelLimit &inLimit,
                       bool inUnused = false, bool *outOverLimit = nullptr);
void FitSizeInBox(int32_t inWidth, int32_t inHeight, int32_t inBoxWidth, int32_t inBoxHeight,
                  int32_t &outWidth, int32_t &outHeight, bool inForce = false);
bool DIBAlphaInUse(clsDIB &inDIB);
void UnpremultiplyDIB(clsDIB &inDIB, int32_t inColor);
std::unique_ptr<gdiplus::Stream> StreamFromBytes(const std::vector<uint8_t> &inBytes);

// A multi-page image file (TIFF pages, GIF frames) read from the disk once and held: a page is
// decoded when it is selected, once, and every read of it takes the decoded page. The loads give
// what GdipLoadFileToDIB and GdipLoadFileFrameToDIB give for that page of the file, read whole into
// a new bitmap.
class GdipPagedFile {
public:
    GdipPagedFile();
    ~GdipPagedFile();
    GdipPagedFile(const GdipPagedFile &) = delete;
    GdipPagedFile &operator=(const GdipPagedFile &) = delete;

    // False when the file does not read or its first page does not decode. Every page is held to
    // the limit (OverLimit tells whether the last open or selection failed for it).
    bool Open(const QString &inFileSpec, const gdiplus::PixelLimit &inLimit);
    int32_t PageCount() const;
    // Makes page inIndex (0-based) the current one; false when it does not decode or is beyond the
    // limit (the current page then stays).
    bool SelectPage(int32_t inIndex);
    bool OverLimit() const { return m_OverLimit; }
    int32_t PageWidth() const;
    int32_t PageHeight() const;
    // The current page at 32 bits composed on inBgdColor, its alpha test and threshold as the file
    // loader's.
    bool LoadPageToDIB(clsDIB &inDIB, bool &inAlphaInUse, int32_t inBgdColor = 0xFFFFFF,
                       int32_t inAlphaThreshold = 25, bool inHighQuality = true);
    // The current page with its alpha, its colours unpremultiplied where alpha is in use.
    bool LoadPageFrameToDIB(clsDIB &inDIB, int32_t inColor);
    // Writes the current page as a single-page TIFF with every pixel as it is, at the smallest
    // depth that holds its colours (1 for black and white alone, 4 for up to 16 colours, 8 for up
    // to 256, else 24): a paletted page written at its own depth keeps its palette and indices,
    // one written at fewer bits gets its exact colours. Declined, with nothing written, for a page
    // with an alpha channel or a palette entry that is not opaque (those go through a bitmap).
    enum class Written { Ok, Failed, Declined };
    Written SaveOpaquePageAsTIFF(const QString &inFileSpec);

private:
    std::unique_ptr<gdiplus::Image> m_Image;
    QString m_FileSpec;
    bool m_OverLimit = false;
};

// ---- saving (format codes 0 BMP, 1 GIF, 2 JPEG, 3 PNG, 4 TIFF) -------------------------------
bool GdipSaveDIBAs(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat);
bool GdipSaveDIBAsJPEG(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat, int32_t inQuality);
bool GdipSaveDIBAsPNGorTIFF(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat);
// A paletted TIFF of 1, 4 or 8 bits holding the bitmap's exact colours when they fit in that
// depth (a fixed palette by nearest colour when they do not).
bool GdipSaveDIBAsTIFFAtDepth(clsDIB &inDIB, const QString &inFileSpec, int32_t inDepth);
bool GdipSaveDIBAsFormat(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat); // 8 bits per pixel
bool GdipSaveDIBAsPNG(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat);    // 4 bits per pixel
bool GdipSaveDIBAsTIFF(clsDIB &inDIB, const QString &inFileSpec, int32_t inFormat);   // 1 bit per pixel
// The source's first picture, read within the limit, written in the format.
bool GdipConvertFileToGIF(const QString &inSource, const QString &inDest, const gdiplus::PixelLimit &inLimit);
bool GdipConvertFileToPNG(const QString &inSource, const QString &inDest, const gdiplus::PixelLimit &inLimit);

// ---- resampling and parallelograms ---------------------------------------------------------
bool GdipResampleDIB(clsDIB &inDIB, int32_t inNewWidth, int32_t inNewHeight, bool inHighQuality = true,
                     int32_t inBgdColor = 0xFFFFFF, bool inFixTransparency = true, bool inUseAlpha = true);
void GdipDrawImageParallelogram(clsDIB &inSrc, clsDIB &inDest, int32_t inULx, int32_t inULy, int32_t inURx,
                                int32_t inURy, int32_t inLLx, int32_t inLLy);

// ---- antialiased shapes (colours 0x00BBGGRR, opacity 0..255) --------------------------------
void GdipDrawLineAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                    int32_t inColor, int32_t inOpacity, int32_t inStartCap = 2, int32_t inEndCap = 2);
void GdipDrawPolylineAA(clsDIB &inDIB, const std::vector<gdi::POINT> &inPoints, int32_t inPenWidth,
                        int32_t inColor, int32_t inOpacity);
void GdipDrawGradientLineAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inColor1,
                            int32_t inColor2, int32_t inPenWidth, int32_t inOpacity);
void GdipDrawRectangleAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                         int32_t inColor, int32_t inOpacity, bool inFill);
void GdipDrawEllipseAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                       int32_t inColor, int32_t inOpacity, bool inFill);
void GdipFillEllipseGradient(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inColor,
                             int32_t inOpacity);
void GdipDrawRotatedEllipseAA(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, double inAngle,
                              int32_t inEllipseHeight, int32_t inEllipseWidth, int32_t inPenWidth,
                              int32_t inColor, int32_t inOpacity, bool inFill);
void GdipFillRotatedEllipseGradient(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2,
                                    double inAngle, int32_t inEllipseHeight, int32_t inEllipseWidth,
                                    int32_t inPenWidth, int32_t inColor, int32_t inOpacity);
void GdipDrawPolygonAA(clsDIB &inDIB, const std::vector<gdi::POINT> &inPoints, int32_t inCount,
                       int32_t inPenWidth, int32_t inColor, int32_t inOpacity, bool inFill,
                       int32_t inWinding);
void GdipDrawBezierAA(clsDIB &inDIB, int32_t inPenWidth, int32_t inColor, int32_t inOpacity, int32_t x1,
                      int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4,
                      int32_t inCap);
void GdipFillBezierAA(clsDIB &inDIB, int32_t inColor, int32_t inOpacity, int32_t x1, int32_t y1, int32_t x2,
                      int32_t y2, int32_t x3, int32_t y3, int32_t x4, int32_t y4);
void GdipDrawArcAA(clsDIB &inDIB, int32_t inPenWidth, int32_t inColor, int32_t inOpacity, int32_t inLeft,
                   int32_t inTop, int32_t inWidth, int32_t inHeight, float inStartAngle, float inSweepAngle,
                   int32_t inCap);
// An antialiased ring that leaves the target's alpha bytes as they are.
void GdipDrawEllipseOnDIB(clsDIB &inDIB, int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t inPenWidth,
                          int32_t inColor);
uint32_t ColorToARGB(int32_t inColor, int32_t inOpacity);
int32_t PointDistance(gdi::POINT inP1, gdi::POINT inP2);
gdi::POINT PointAlongLine(gdi::POINT inStart, gdi::POINT inEnd, int32_t inDistance);

// ---- PNG chunk scanner ---------------------------------------------------------------------

// Results of the last successful scan (colours 0x00BBGGRR, -1 for none).
extern int32_t gPNGWidth;
extern int32_t gPNGHeight;
extern int32_t gPNGColorType;
extern int32_t gPNGBitDepth;
extern int32_t gPNGBitsPerPixel;
extern int32_t gPNGTransparentColor;
extern int32_t gPNGBackgroundColor;
extern bool gPNGPaletteAlpha; // a palette image with a transparent colour whose tRNS holds partial alpha
extern std::vector<uint8_t> gPNGTransparency; // the PLTE data cut to whole entries

// Reads a PNG file's chunks up to its image data, without decoding pixels, and leaves the size,
// colour type, depth, bits per pixel, transparent and background colours in the results above.
bool ScanPNGChunks(const QString &inFileSpec);
// The same over bytes in memory (the file's whole contents or its first part).
bool ScanPNGChunksInMemory(std::span<const uint8_t> data);

// The steps of the scan, each on its own.
int32_t ColorFromTRNS(std::span<const uint8_t> inData, const std::vector<uint8_t> &inPalette,
                      int32_t inColorType, int32_t inBitDepth);
// Whether a palette image's tRNS data gives any palette entry an alpha between 1 and 254.
bool TRNSHasPartialAlpha(std::span<const uint8_t> inData, const std::vector<uint8_t> &inPalette);
int32_t ColorFromBKGD(std::span<const uint8_t> inData);
uint32_t SwapLongBytes(uint32_t v);
uint16_t SwapIntegerBytes(uint16_t v);
int32_t UnsignedIntegerValue(int16_t v);

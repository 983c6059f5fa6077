#pragma once
// The metafile loader: enhanced (EMF) and old-style (WMF, with or without the 22-byte placeable
// header) metafiles opened as a 32-bit bitmap on a white ground at a natural size, the picture's
// size at 96 pixels per inch fitted to the screen; and SaveEMF, which writes the inside of a
// picture surface as an enhanced metafile. The records are drawn by the raster layer's own
// metafile player. Nothing here shows a message.
#include "platform/gdi/gdi.h"

#include <QString>

#include <cstdint>
#include <vector>

class clsDIB;

class clsEMF {
public:
    // Reads the screen's metrics and starts the graphics library when the program may use it.
    clsEMF();
    // Stops the library when this object started it.
    ~clsEMF();
    clsEMF(const clsEMF &) = delete;
    clsEMF &operator=(const clsEMF &) = delete;

    // Opens the file into inDIB (32 bits, white ground). inPic: the drawing surface of the
    // picture-box path for placeable WMF files on old systems (gWinVersion below 5); otherwise
    // untouched and may be nullptr. False for anything that is no metafile of either kind, a
    // natural size below 2 pixels, an empty WMF or a failed play.
    bool Load_EMForWMF(const QString &inFileSpec, clsDIB &inDIB, gdi::DrawSurface *inPic);
    // Writes the inside of inPic as an enhanced metafile of one stretched copy. False when the
    // surface has no context or size, or the file could not be written.
    bool SaveEMF(const QString &inFileSpec, gdi::DrawSurface *inPic);

    // The screen as this object sees it (pixels and pixels per inch), replacing what creation read.
    void SetScreenMetrics(int32_t inWidth, int32_t inHeight, int32_t inDpiX, int32_t inDpiY);
    int32_t ScreenWidthPx() const { return ScreenWidth; }
    int32_t ScreenHeightPx() const { return ScreenHeight; }

private:
    struct WmfFile {
        std::vector<uint8_t> bytes; // the metafile without placeable header
        bool placeable = false;
        gdi::RECT bbox;    // of the placeable header
        uint16_t inch = 0; // its units per inch
    };
    // What the toolkit's picture loader reports of a metafile file: its type and HIMETRIC size.
    struct PictureInfo {
        gdi::PicType type = gdi::PicType::None;
        double width = 0, height = 0;
    };

    void GetScreenDPI();
    bool ReadWMFFile(const QString &inFileSpec, WmfFile &out);
    PictureInfo LoadPictureInfo(const QString &inFileSpec);
    void ApplyCaps(int32_t &w, int32_t &h) const;
    bool PlayWmfInto(const WmfFile &wmf, clsDIB &inDIB, int32_t w, int32_t h);
    bool MakeEMFFromDC(gdi::HDC inDC, const gdi::RECT &inClient, const QString &inFileSpec);

    float DpiScaleX = 1.0f, DpiScaleY = 1.0f;
    int32_t ScreenWidth = 0, ScreenHeight = 0;
    double TwipsPerPixelX = 15.0, TwipsPerPixelY = 15.0;
    bool GdiplusFound = false;
    uintptr_t GdiplusToken = 0;
    bool GdiplusStarted = false;
};

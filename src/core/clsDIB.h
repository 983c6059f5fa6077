#pragma once
// The one bitmap type of the program: a device-independent section of 1, 4, 8, 24 or 32 bits per
// pixel selected into a memory device context of its own, so that blits and drawing calls reach it
// while pixel loops address its memory in place (DIBViews.h).
//
// Most members take the bitmaps they act on as arguments and leave the object they are called on
// alone; where a member reads or writes state of the called object, its comment says so.
#include "core/DIBViews.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"
#include "platform/sys/InOut.h"

#include <QString>

#include <cstdint>
#include <vector>

class clsPal;
class clsPalDither;

class clsDIB {
public:
    clsDIB();
    ~clsDIB();
    clsDIB(const clsDIB &) = delete;
    clsDIB &operator=(const clsDIB &) = delete;

    // ---- creation ------------------------------------------------------------------------------
    bool CreateBlankDIB(int32_t inWidth, int32_t inHeight, int32_t inBPP = 32, int32_t inBgdColor = 0xFFFFFF,
                        bool inBottomUp = false);
    // As CreateBlankDIB at 16 to 32 bits, for a caller about to write every pixel: the background
    // colour is recorded but not painted (the pixels are zero until written). False for other depths.
    bool CreateUnfilledDIB(int32_t inWidth, int32_t inHeight, int32_t inBPP, int32_t inBgdColor,
                           bool inBottomUp = false);
    // inArr: the pixel rows exactly as they lie in memory; inPal: the colour table, 4 bytes an entry
    // (an empty vector is an array that was never dimensioned).
    bool CreateDIBFromArray(int32_t inWidth, int32_t inHeight, int32_t inBPP,
                            const std::vector<uint8_t> &inArr, const std::vector<uint8_t> &inPal,
                            bool inBottomUp = false, bool inStoreAlpha = false);
    bool CreateDIBFromPic(const gdi::Picture *inPic, bool inFixed32BPP = true);
    // A BMP file of any header version whose header describes data that is there (files too short
    // for any header, or missing, leave the object untouched). An image still held is released first.
    // A header that states a size beyond the caller's limit is refused before anything of the
    // picture is allocated (*outOverLimit then true, where the caller asks).
    bool CreateDIBFromFile(const QString &inFileSpec, const gdi::PixelLimit &inLimit, bool inBottomUp = true,
                           bool inStoreAlpha = false, bool *outOverLimit = nullptr);
    bool CreateDIBFromFile2(const QString &inFileSpec, bool inBottomUp = true, int32_t in32or24 = 32);
    bool MapDIB8BPP_From_DIB(clsDIB &inDIB8BPP, std::vector<uint8_t> &inArr, std::vector<uint8_t> &inPal);
    bool MapDIB8BPP_From_DIB2(clsDIB &inDIB8BPP, clsDIB &inDIB, std::vector<uint8_t> &inPal);

    // ---- alpha channel and chessboard display ------------------------------------------------
    void Fill_DIB_With_AlphaValues(clsDIB &inDIB, const Array2D<uint8_t> &inArrAlpha,
                                   bool inAdjustForBottomUp = true);
    int16_t GetDIBAlphaStatus(clsDIB &inDIB);
    void doPremultiply(clsDIB &inDIB, int32_t inBgdColor = 0xFFFFFF, bool inClearAlphaBytes = false);
    // Reads the called object's DIBhasAlpha.
    void Display_DIB_With_Alpha(clsDIB &inDIB, gdi::HDC inDestHDC, int32_t inBgdColor = 0xFFFFFF,
                                bool inBottomUp = false, bool inUseChessboard = false,
                                InOut<int32_t> inChessbrdSize = 8, int32_t inChessboardColor = 0xC0C0C0,
                                int32_t inBaseColor = 0xFFFFFF, InOut<int32_t> inAlphaCutOff = 25);
    void Display_DIB_With_Alpha_2(clsDIB &inDIB, gdi::HDC inDestHDC, const Array2D<uint8_t> &inArr,
                                  int32_t inBgdColor = 0xFFFFFF, bool inBottomUp = false,
                                  bool inUseChessboard = false, InOut<int32_t> inChessbrdSize = 8,
                                  int32_t inChessboardColor = 0xC0C0C0, int32_t inBaseColor = 0xFFFFFF,
                                  InOut<int32_t> inAlphaCutOff = 25);
    void DrawChessBoard(clsDIB &inDIB, InOut<int32_t> inChessbrdSize = 8,
                        int32_t inChessboardColor = 0xC0C0C0, int32_t inBaseColor = 0xFFFFFF);
    void MergeDIBalpha(clsDIB &inDIB, clsDIB &inDIBImage, clsDIB &inDIBalpha, int32_t inBgdColor = 0xFFFFFF);
    bool DIB_Alpha_Over_0_Below_255(clsDIB &inDIB);

    // ---- BMP writing ---------------------------------------------------------------------------
    // 32 bits when the called object's DIBhasAlpha is True, else 24. Both writers replace a file only
    // once the new one is complete (temporary file and rename); read-only files are refused.
    bool Save_DIB_To_File(const QString &inFileSpec, clsDIB &inDIB);
    bool Save_Bytes_To_32BPP_BMP(const QString &inFileSpec, int32_t inW, int32_t inH,
                                 const std::vector<uint8_t> &inByte);

    // ---- painting, stretching, resampling ------------------------------------------------------
    // Called on the source: the colour table copied is the called object's. The copy is made at the
    // source section's real depth: a 32-bit section reported as 24 bits gives a 32-bit section that
    // reports 24 bits too (DIBhasAlpha False, as for the source); a 16-bit or bit-field section from a
    // file is copied with its layout.
    void CloneDIB(clsDIB &SrcDIB, clsDIB &DestDIB, int32_t inBgdColor = 0xFFFFFF, bool inBottomUp = false);
    void PaintFromDIBtoDIB(clsDIB &SrcDIB, clsDIB &dstDIB, int32_t dstLeft = 0, int32_t dstTop = 0,
                           int32_t dstWidth = -1, int32_t dstHeight = -1, int32_t srcLeft = 0,
                           int32_t srcTop = 0, uint32_t eRop = gdi::SRCCOPY);
    void StretchPaintFromDIBtoDIB(clsDIB &SrcDIB, clsDIB &dstDIB, bool isHalfTone = true, int32_t dstLeft = 0,
                                  int32_t dstTop = 0, int32_t dstWidth = -1, int32_t dstHeight = -1,
                                  int32_t srcLeft = 0, int32_t srcTop = 0, int32_t srcWidth = -1,
                                  int32_t srcHeight = -1);
    bool FillDIBFromPic(const gdi::Picture *inPic); // into the called object
    void PaintFromPicToDIB(gdi::DrawSurface *inPic, clsDIB &inDIB, int32_t dstLeft = 0, int32_t dstTop = 0,
                           int32_t dstWidth = -1, int32_t dstHeight = -1, int32_t srcLeft = 0,
                           int32_t srcTop = 0, uint32_t eRop = gdi::SRCCOPY);
    void PaintFromDIBToPic(clsDIB &inDIB, gdi::DrawSurface *inPic, int32_t dstLeft = 0, int32_t dstTop = 0,
                           int32_t dstWidth = -1, int32_t dstHeight = -1, int32_t srcLeft = 0,
                           int32_t srcTop = 0, uint32_t eRop = gdi::SRCCOPY);
    // Reads the called object's WinVersionCode (the halftone limit of old systems).
    void StretchPaintFromDIBToPic(clsDIB &inDIB, gdi::DrawSurface *inPic, bool isHalfTone = true,
                                  int32_t dstLeft = 0, int32_t dstTop = 0, int32_t dstWidth = -1,
                                  int32_t dstHeight = -1, int32_t srcLeft = 0, int32_t srcTop = 0,
                                  int32_t srcWidth = -1, int32_t srcHeight = -1);
    void StretchPaintFromDIBToForm(clsDIB &inDIB, gdi::DrawSurface *inForm, bool isHalfTone = true,
                                   int32_t dstLeft = 0, int32_t dstTop = 0, int32_t dstWidth = -1,
                                   int32_t dstHeight = -1, int32_t srcLeft = 0, int32_t srcTop = 0,
                                   int32_t srcWidth = -1, int32_t srcHeight = -1);
    void StretchPaintFromPicToDIB(gdi::DrawSurface *inPic, clsDIB &inDIB, bool isHalfTone = true,
                                  int32_t dstLeft = 0, int32_t dstTop = 0, int32_t dstWidth = -1,
                                  int32_t dstHeight = -1, int32_t srcLeft = 0, int32_t srcTop = 0,
                                  int32_t srcWidth = -1, int32_t srcHeight = -1);
    void StretchPaintFromDIBtoDIB_Antialias_NativeVB(clsDIB &inSrc, clsDIB &inDest);
    void BiLinearResizeDIB32(clsDIB &inSrc, clsDIB &inDest);

    // ---- image analysis ------------------------------------------------------------------------
    int32_t BPPperActualPic(const gdi::Picture *inPic);
    int32_t BPPperActualDIB(clsDIB &inDIB, bool inCheckHardColors16 = true);
    int32_t CountColorsDIB(clsDIB &inDIB);
    bool IsMultiColorDIB(clsDIB &inDIB);
    void DIBNetPaintedArea(clsDIB &inDIB, int32_t &inX1, int32_t &inY1, int32_t &inX2, int32_t &inY2,
                           int32_t inUnpaintedColor = 0xFFFFFF, bool inBottomUp = false);
    // Measures the called object's own image.
    void GetBestFitPointAndSize(int32_t dstW, int32_t dstH, int32_t &inX, int32_t &inY, int32_t &inW,
                                int32_t &inH, bool FitInEvenIfSmaller = false);
    void GetBestFitPointAndSize2(int32_t dstW, int32_t dstH, int32_t &inX, int32_t &inY, int32_t &inW,
                                 int32_t &inH, bool FitInEvenIfSmaller = false);

    // ---- utilities -----------------------------------------------------------------------------
    void CopyToClipboard(); // the called object's own image
    bool PasteFromClipboard(clsDIB &inDIB);
    void AddChessboardBackground(clsDIB &inDIB, int32_t inExclColor, int32_t inChessbrdSize = 8,
                                 int32_t inChessboardColor = 0xC0C0C0, int32_t inBaseColor = 0xFFFFFF);
    void ReplaceColorDIB(clsDIB &inDIB, int32_t inNewColor, int32_t inOldColor = -1);
    void RotateDIB(clsDIB &inDIB, int32_t inIndex);
    void CreateMask_viaDC(clsDIB &inDIB);
    void CreateMask_FromImage(clsDIB &imageDIB, clsDIB &maskDIB, int32_t inMaskColor = 0xFFFFFF);
    void Create_ImageMask_Pair(clsDIB &imageDIB, clsDIB &maskDIB, int32_t inMaskColor = -1);
    // Records the colour as the called object's DIBBackColor.
    void ColorBackGroundDIB(clsDIB &inDIB, int32_t inBgdColor, int32_t inLeft = 0, int32_t inTop = 0,
                            int32_t inW = -1, int32_t inH = -1);
    void TileDIB(clsDIB &inDest, gdi::DrawSurface *inTile);

    // ---- palette-indexed bitmaps ---------------------------------------------------------------
    void SetPaletteToDIB8BPP(const std::vector<uint8_t> &inPal);
    int32_t GetPaletteFromDIB8BPP(std::vector<uint8_t> &inArr);
    uint8_t PaletteIndex_In_DIB_XY(clsDIB &inDIB8BPP, int32_t x, int32_t y);
    bool Save_DIB_To_File_Paletted(const QString &inFileSpec, clsDIB &inDIB, clsPal &inPal,
                                   clsPalDither &inPalDither, int32_t inBPP);
    bool ConvertDIB_To_DIB8BPP(clsDIB &inDIB, clsDIB &inDIB8BPP, clsPal &inPal, clsPalDither &inPalDither);

    // ---- properties ----------------------------------------------------------------------------
    int32_t BytesPerScanline() const { return m_Stride; }
    int32_t DIBWidth() const { return m_Width; }
    int32_t DIBHeight() const { return m_Height; }
    gdi::HDC DIBhDC() const { return m_hDC; }
    gdi::HBITMAP DIBhDIB() const { return m_hDIB; }
    uint8_t *DIBBitsPtr() const { return m_Bits; }
    int32_t DIBbpp() const { return m_BPP; }
    int32_t DIBBackColor() const { return m_BackColor; }
    void setDIBBackColor(int32_t inVal) { m_BackColor = inVal; }
    bool BottomUp() const { return m_BottomUp; }
    int32_t DIBSize() const { return m_Height * m_Stride; }
    bool DIBhasAlpha() const { return m_HasAlpha; }
    void setDIBhasAlpha(bool inVal) { m_HasAlpha = inVal; }
    bool StoreDIBAlpha() const { return m_StoreAlpha; }
    void setStoreDIBAlpha(bool inVal) { m_StoreAlpha = inVal; }
    bool ArrAlphaExist() const;
    void getAlphaByte(Array2D<uint8_t> &inArr) const;
    void GetDIBPalette(std::vector<uint8_t> &inArr) const;
    const gdi::BITMAPINFOHEADER &InfoHeader() const { return m_InfoHeader; }
    int32_t WinVersionCode() const { return m_WinVersionCode; }
    void setWinVersionCode(int32_t v) { m_WinVersionCode = v; } // for tests of old-system branches

    void ClearUp();
    // The image of inOther (its bitmap, context, sizes, palette and alpha plane: all CreateBlankDIB
    // sets) moves into this object, whose own image is released; inOther is left empty.
    void TakeImageFrom(clsDIB &inOther);

private:
    // A new device context with a new zeroed section selected into it (top-down when inBottomUp);
    // fills the header and the sizes. inMasks: red, green, blue bit fields at 16 and 32 bits.
    bool CreateSection(int32_t inWidth, int32_t inHeight, int32_t inBPP, bool inBottomUp,
                       const uint32_t *inMasks = nullptr);
    // Depth 32: DIBhasAlpha (and the stored plane) when an alpha byte is non-zero, else DIBbpp 24.
    void ApplyAlphaRule(const uint8_t *pixels, bool inStoreAlpha);
    void FlipRowsInPlace();
    void ReadColorTable(); // PaletteBytes from the section's colour table
    void DisplayWithAlpha(clsDIB &inDIB, gdi::HDC inDestHDC, const Array2D<uint8_t> *inArr,
                          int32_t inBgdColor, bool inBottomUp, bool inUseChessboard, int32_t &inChessbrdSize,
                          int32_t inChessboardColor, int32_t inBaseColor, int32_t &inAlphaCutOff);
    void StretchToSurface(clsDIB &inDIB, gdi::DrawSurface *inSurface, bool isHalfTone, bool inOldSystemLimit,
                          int32_t dstLeft, int32_t dstTop, int32_t dstWidth, int32_t dstHeight,
                          int32_t srcLeft, int32_t srcTop, int32_t srcWidth, int32_t srcHeight);

    gdi::BITMAPINFOHEADER m_InfoHeader{};
    gdi::HDC m_hDC = 0;
    gdi::HBITMAP m_hDIB = 0;
    int32_t m_BPP = 0;
    int32_t m_Width = 0;
    int32_t m_Height = 0;
    int32_t m_Stride = 0;
    uint8_t *m_Bits = nullptr;
    bool m_HasAlpha = false;
    bool m_ArrAlphaStored = false;
    Array2D<uint8_t> m_ArrAlpha;
    bool m_StoreAlpha = false;
    int32_t m_BackColor = 0;
    gdi::HGDIOBJ m_PrevBitmap = 0;
    std::vector<uint8_t> m_PaletteBytes;
    bool m_BottomUp = false;
    int32_t m_WinVersionCode = 0;
};

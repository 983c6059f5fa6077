#pragma once
// The program's own PNG codec over zlib. One object reads a PNG file (every colour type and bit
// depth, Adam7, tRNS and bKGD; APNG files give their default image) into a bitmap with its
// transparency resolved as the caller's options ask, and writes PNG files of 1, 2, 4, 8, 24 and 32
// bits per pixel.
//
// Reading: ClearUp; the options; OpenPNG; on 0 Width, Height, BitmapBPP, then DrawPNG and, for
// images with alpha, getAlphaBytePNG; on a non-zero code ErrorNum and, in interactive callers,
// FlagErrMsgOpen. Opening never shows anything by itself.
//
// Booleans are bool here; the settings store them as -1 and 0.
#include "core/clsDIB.h"
#include "core/clsPal.h"
#include "core/clsPalDither.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"
#include "platform/sys/ByteReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

struct clsPNGTestPeer;

class clsPNG {
public:
    clsPNG();
    ~clsPNG();
    clsPNG(const clsPNG &) = delete;
    clsPNG &operator=(const clsPNG &) = delete;

    // ---- open error codes ----------------------------------------------------------------------
    enum : int32_t {
        ErrFileNotFound = 2,
        ErrFileTooShort = 3,
        ErrSignature = 4,
        ErrChunkName = 5,
        ErrPastEnd = 6,
        ErrCRC = 7,
        ErrHeader = 8,
        ErrMissingChunks = 9,
        ErrRepeatedIHDR = 10,
        ErrPaletteIndex = 11, // a palette image without PLTE, or an index past its last entry
        ErrInflate = 13,
        ErrUnexpected = 99,
    };
    // ---- save error codes ----------------------------------------------------------------------
    enum : int32_t {
        SaveErrNoName = 1,
        SaveErrBitDepth = 2,
        SaveErrReadOnly = 3,
        SaveErrRows = 4,
        SaveErrUnexpected = 99,
    };

    // ---- properties ----------------------------------------------------------------------------
    int32_t Width() const { return m_Width; }
    int32_t Height() const { return m_Height; }
    int32_t BitDepth() const { return m_BitDepth; }
    int32_t ColorType() const { return m_ColorType; }
    int32_t Compression() const { return m_Compression; }
    int32_t Filter() const { return m_Filter; }
    int32_t Interlacing() const { return m_Interlacing; }
    void setInterlacing(int32_t v) { m_Interlacing = v; }
    int32_t BitmapBPP() const { return m_BitmapBPP; }
    void setBitmapBPP(int32_t v) { m_BitmapBPP = v; }
    bool HasAlpha() const { return m_HasAlpha; }
    void setHasAlpha(bool v) { m_HasAlpha = v; }
    bool SuspendTransparency() const { return m_SuspendTransparency; }
    void setSuspendTransparency(bool v) { m_SuspendTransparency = v; }
    // Setting one of the three owner options to True sets the other two to False.
    bool UseOwnerBkgdColor() const { return m_UseOwnerBkgdColor; }
    void setUseOwnerBkgdColor(bool v);
    bool UseOwnerBkgdPattern() const { return m_UseOwnerBkgdPattern; }
    void setUseOwnerBkgdPattern(bool v);
    bool UseOwnerBkgdImage() const { return m_UseOwnerBkgdImage; }
    void setUseOwnerBkgdImage(bool v);
    int32_t PatternSize() const { return m_PatternSize; }
    void setPatternSize(int32_t v) { m_PatternSize = v; }
    int32_t PatternColor() const { return m_PatternColor; }
    void setPatternColor(int32_t v) { m_PatternColor = v; }
    int32_t PatternColorBase() const { return m_PatternColorBase; }
    void setPatternColorBase(int32_t v) { m_PatternColorBase = v; }
    int32_t BKGDColorToUse() const { return m_BKGDColorToUse; }
    void setBKGDColorToUse(int32_t v) { m_BKGDColorToUse = v; }
    int32_t BKGDchunkColorPerFile() const { return m_BKGDchunkColorPerFile; }
    bool HasBKGDChunk() const { return m_HasBKGDChunk; }
    void setHasBKGDChunk(bool v) { m_HasBKGDChunk = v; }
    bool HasTranspColor() const { return m_HasTranspColor; }
    void setHasTranspColor(bool v) { m_HasTranspColor = v; }
    int32_t TranspColor() const { return m_TranspColor; }
    void setTranspColor(int32_t v) { m_TranspColor = v; }
    void setKeepIDAT(bool v) { m_KeepIDAT = v; }
    int16_t ZLib_To_Use_On_Load() const { return m_ZLibOnLoad; }
    void setZLib_To_Use_On_Load(int16_t v) { m_ZLibOnLoad = v; }
    int16_t ZLib_To_Use_On_Save() const { return m_ZLibOnSave; }
    void setZLib_To_Use_On_Save(int16_t v) { m_ZLibOnSave = v; }
    int32_t IDATchunkSplitSize() const { return m_IDATchunkSplitSize; }
    void setIDATchunkSplitSize(int32_t v) { m_IDATchunkSplitSize = v; }
    QString CommentText() const { return m_CommentText; }
    void setCommentText(const QString &v) { m_CommentText = v; }
    bool HasAlphaForSave() const { return m_HasAlphaForSave; }
    void setHasAlphaForSave(bool v) { m_HasAlphaForSave = v; }
    int16_t sRGB() const { return m_sRGB; }
    void setsRGB(int16_t v) { m_sRGB = v; }
    int16_t SRGBrenderingIntent() const { return m_SRGBrenderingIntent; }
    void setSRGBrenderingIntent(int16_t v); // outside 0 to 3 stored as 0
    bool ToSetFilter() const { return m_ToSetFilter; }
    void setToSetFilter(bool v) { m_ToSetFilter = v; }
    int32_t ErrorNum() const { return m_ErrorNum; }

    // Copy the caller's array (indexed from 0); False and the old contents kept when it is empty.
    bool SetAlphaBytes(const std::vector<uint8_t> &inAlphaArray);
    bool SetFilterBytes(const std::vector<uint8_t> &inFilterArray);

    // ---- reading -------------------------------------------------------------------------------
    // Opens within the caller's limit: a header that states a larger picture ends the open with
    // ErrUnexpected before anything of that size is allocated (OverLimit then true until the next
    // open).
    int32_t OpenPNG(const QString &inFileSpec, const gdi::PixelLimit &inLimit, bool inGetTag = false);
    // The same on a file's bytes already in memory (from the length test on).
    int32_t OpenPNGBytes(std::span<const uint8_t> inBytes, const gdi::PixelLimit &inLimit,
                         bool inGetTag = false);
    bool OverLimit() const { return m_OverLimit; }
    // The walk over the chunks from the 1-based position inPos of the open file.
    int32_t ReadChunks(io::ByteReader &inHandle, int32_t inPos, bool inGetTag);
    void ClearUp();
    void FlagErrMsgOpen(int32_t inErrNum);
    // The text FlagErrMsgOpen shows for a code.
    static QString OpenErrorMessage(int32_t inErrNum);
    static void SwapBytesLong(int32_t &inNum);
    static void SwapBytesWord(int16_t &inNum);
    QString LibVersion() const;
    void StorePatternSeed(gdi::HDC inHDC, int32_t inWidth, int32_t inHeight);
    // Supplies the picture behind transparent areas for UseOwnerBkgdImage (copied from inHDC).
    void StoreOwnerBkgdImage(gdi::HDC inHDC, int32_t inWidth, int32_t inHeight);
    void getTranspColorPosInTRNS(int32_t &inPos) const { inPos = m_TranspColorPos; }
    bool IsSingleColorInPLTE() const;

    // ---- row geometry, inflation, unfiltering --------------------------------------------------
    int32_t BytesPerPixel(int32_t inColorType = -1, int32_t inBitDepth = -1) const;
    int32_t BitsPerPixel(int32_t inColorType = -1, int32_t inBitDepth = -1) const;
    int32_t BytesPerPNGRow(int32_t inWidth = 0, int32_t inColorType = -1, int32_t inBitDepth = -1) const;
    // -1 when the size does not fit in 32 bits.
    int32_t ExpectedDataSize(int32_t inWidth = 0, int32_t inHeight = 0) const;
    // inData: the joined image data without their two-byte zlib header.
    bool InflateIDATData(std::vector<uint8_t> &inData, int32_t inExpected) const;
    std::vector<uint8_t> UnfilterRows(std::vector<uint8_t> inData, int32_t inWidth = 0,
                                      int32_t inHeight = 0) const;
    static void UnfilterSub(uint8_t *row, int32_t len, int32_t bpp);
    static void UnfilterUp(uint8_t *row, const uint8_t *prev, int32_t len);
    static void UnfilterAverage(uint8_t *row, const uint8_t *prev, int32_t len, int32_t bpp);
    static void UnfilterPaeth(uint8_t *row, const uint8_t *prev, int32_t len, int32_t bpp);
    static uint8_t PaethPredictor(uint8_t a, uint8_t b, uint8_t c);

    // ---- decoded image -------------------------------------------------------------------------
    // False (inArr unchanged) when no alpha plane was built.
    bool getAlphaBytePNG(Array2D<uint8_t> &inArr) const;
    void DrawPNG(gdi::HDC inHDC, int32_t inX, int32_t inY, int32_t inW, int32_t inH, bool inHalfTone);
    static int32_t BytesPerScanline(int32_t inWidth, int16_t inBPP);
    // The decoded bitmap (empty without a successful open).
    const clsDIB &Image() const { return m_ImageDIB; }

    // ---- Adam7 reading and the sample packers --------------------------------------------------
    std::vector<uint8_t> DeinterlaceAdam7(const std::vector<uint8_t> &inData, int32_t inWidth = 0,
                                          int32_t inHeight = 0) const;
    // DeinterlaceAdam7 on data it may consume.
    std::vector<uint8_t> DeinterlaceInPlace(std::vector<uint8_t> &data, int32_t inWidth,
                                            int32_t inHeight) const;
    static int32_t PassRowBytes(int32_t inWidth, int32_t inBitsPerPixel, std::string_view inColumns);
    void UnfilterPassRow(std::vector<uint8_t> &row, uint8_t inFilterType,
                         std::vector<uint8_t> &previousRow) const;
    void ScatterPassRow(std::vector<uint8_t> &buffer, std::vector<uint8_t> &row, int32_t inPass,
                        int32_t inRowInBlock, int32_t inBlock, int32_t inPixelsInRow) const;
    static void UnpackSamples(std::vector<uint8_t> &row, int32_t inBitDepth, int32_t inPixelCount);
    static std::array<uint8_t, 8> ByteToSamples1(uint8_t value);
    static std::array<uint8_t, 4> ByteToSamples2(uint8_t value);
    static std::array<uint8_t, 2> ByteToSamples4(uint8_t value);
    static uint8_t SamplesToByte1(std::vector<uint8_t> &samples);
    static uint8_t SamplesToByte2(std::vector<uint8_t> &samples);
    static uint8_t SamplesToByte4(uint8_t high, uint8_t low);
    // The column digits of each pass within a block of 8 pixels.
    static std::string_view PassColumns(int32_t inPass);

    // ---- writing -------------------------------------------------------------------------------
    int32_t SavePNG(const QString &inFileSpec, gdi::HDC inSrcHDC, int32_t inWidth, int32_t inHeight,
                    int32_t inBPP);
    int32_t SavePNG_Paletted(const QString &inFileSpec, clsDIB &inDIB, int32_t inWidth, int32_t inHeight,
                             int32_t inBPP);
    void FlagErrMsgSave(int32_t inErrNum);
    static QString SaveErrorMessage(int32_t inErrNum);
    static void InterlaceStartPosAndIntervals(int32_t inPass, int32_t &inX, int32_t &inY, int32_t &inXskip,
                                              int32_t &inYskip);
    // The chunk primitives (also what the tests check the files against).
    static void WritePNGChunk(io::ByteWriter &inFile, std::string_view inType,
                              std::span<const uint8_t> inData, int32_t inLength, bool inColorFlag = false,
                              int32_t inColor = 0);
    static uint32_t BigEndianLong(uint32_t inValue);
    static void ValueToBytesBE(int64_t inValue, std::vector<uint8_t> &bytes);
    // Empties v and gives it room for n bytes; large ones are laid on huge pages where the system
    // offers them, which spares a decoder most of the cost of first touching its memory (the
    // benchmark gives libpng's output the same memory).
    static void PrepareLarge(std::vector<uint8_t> &v, size_t n);

private:
    friend struct clsPNGTestPeer;

    // reading
    // inChunks: the data of the image-data chunks, where they lie in the file's bytes.
    int32_t DecodeImage(std::span<const std::span<const uint8_t>> inChunks);
    // What a failed decoding leaves: no image and no alpha plane.
    void DropImage();
    int32_t ReadTRNSColor(std::span<const uint8_t> inData);
    int32_t ReadBKGDColor(std::span<const uint8_t> inData) const;
    int32_t ScaleSample(uint32_t v) const;
    void BuildAlphaPlane();
    bool HeaderCombinationValid() const;
    static void TileDIB(clsDIB &inTarget, clsDIB &inSeed);
    bool InflateJoined(std::vector<uint8_t> &ioData, int32_t inExpected) const;
    // A zeroed buffer of n bytes (see PrepareLarge).
    static std::vector<uint8_t> NewBuffer(size_t n);

    // pixel conversion (clsPNG_pixels.cpp)
    enum class ConvertResult { Ok, PaletteIndex, Failed };
    // What shows through transparent pixels: one colour, or the background bitmap's pixels.
    struct Background {
        bool plain = true;
        uint8_t b = 0, g = 0, r = 0;
        gdi::BitmapView view;
    };
    ConvertResult ProcessImageData(clsDIB &inDIB);
    // True when each row can go from the stream straight into the bitmap (DecodeRows): no
    // interlacing, and true colour without a key, or with alpha over anything but the pattern (whose
    // look depends on the alphas of the whole image).
    bool RowsGoStraightToBitmap() const;
    // The decoding of those images: the bitmap (and the alpha plane) filled a row at a time as the
    // rows are inflated, without a buffer of the image's samples.
    int32_t DecodeRows(std::span<const std::span<const uint8_t>> inChunks);
    // A new bitmap of the image's size for a conversion that writes every pixel; its memory, or
    // nullptr (and no bitmap) on failure.
    uint8_t *NewImageBits(clsDIB &inDIB, int32_t inDepth, bool inBottomUp) const;
    static std::vector<uint8_t> KeepHighBytes(const std::vector<uint8_t> &inBuf);
    // The rows of src (packed PNG rows for that colour type and depth) at the bitmap stride; src
    // itself when the two lengths agree, else scratch filled.
    const std::vector<uint8_t> &PadRowsToStride(const std::vector<uint8_t> &src,
                                                std::vector<uint8_t> &scratch, int32_t inWidth,
                                                int32_t inHeight, int32_t inColorType, int32_t inDepth) const;
    void PadRowsToStride(std::vector<uint8_t> &buf, int32_t inWidth, int32_t inHeight, int32_t inColorType,
                         int32_t inDepth) const;
    static void ExpandSamples2To8(const std::vector<uint8_t> &src, std::vector<uint8_t> &out, int32_t inWidth,
                                  int32_t inHeight, int32_t inRowBytes);
    static void SwapRedBlue24(std::vector<uint8_t> &buf);
    static void SwapRedBlue32(std::vector<uint8_t> &buf);
    static void GreyAlphaToBGRA(std::vector<uint8_t> &buf);
    void KeyColorToAlpha(std::vector<uint8_t> &buf, const std::vector<uint8_t> *keyMask) const;
    static void FlipRows(std::vector<uint8_t> &buf, int32_t inRowLength);
    // Indices (rows of srcStride bytes) to 4-byte pixels in out; False at an index past the palette.
    bool ExpandIndexedToBGRA(const uint8_t *src, size_t srcLen, size_t srcStride, std::vector<uint8_t> &out,
                             int32_t inWidth, int32_t inHeight, int32_t inDepth);
    // The same into out, inWidth x inHeight x 4 bytes that are zero.
    bool ExpandIndexedToBGRA(const uint8_t *src, size_t srcLen, size_t srcStride, uint8_t *out,
                             int32_t inWidth, int32_t inHeight, int32_t inDepth);
    static std::vector<uint8_t> MakeGreyRamp(int32_t inDepth, bool inAsColorTable);
    static std::vector<uint8_t> MakeMonoColorTable();
    void MakeBackgroundDIB(int32_t inWidth, int32_t inHeight);
    // MakeBackgroundDIB's result without building a bitmap when it would be one plain colour.
    Background PrepareBackground(int32_t inWidth, int32_t inHeight);
    void BlendOverBackground(std::vector<uint8_t> &buf, int32_t inWidth, int32_t inHeight,
                             int32_t inThreshold, bool inBottomUp, const Background &inBg);
    // Grey and alpha or RGBA samples straight to composited 3-byte rows.
    // out: rows of BytesPerScanline(Width, 24) bytes, Height of them, zero.
    void AlphaSamplesToBGR(uint8_t *out, bool inBottomUp, const Background *inBg);
    // The same a row at a time (clsPNG_pixels.cpp).
    class AlphaComposer;
    void ApplyGreyKey(std::vector<uint8_t> &buf, int32_t depth, bool onePerByte);
    std::vector<uint8_t> Key16Mask() const;
    static bool ClassifyAlpha(const std::vector<uint8_t> &buf);
    bool ClassifySampleAlpha() const;

    // writing (clsPNG_writer.cpp)
    // inFiltered: inScanLines already hold the rows as they are to be filtered (red first, alpha put in,
    // each row behind its filter-type byte).
    int32_t WritePNGFile(const QString &inFileSpec, std::vector<uint8_t> &inScanLines, int32_t inWidth,
                         int32_t inHeight, int32_t inBPP, const std::vector<uint8_t> &inPalette,
                         bool inFiltered = false);
    // A 32-bit bitmap of blue, green, red bytes (and a fourth byte) that TrueColorRows can read.
    static bool PlainTrueColor(const gdi::BitmapView &inView);
    // The 24- or 32-bit rows of the top left inWidth x inHeight pixels of such a bitmap, laid out for
    // WritePNGFile's inFiltered.
    std::vector<uint8_t> TrueColorRows(const gdi::BitmapView &inView, int32_t inWidth, int32_t inHeight,
                                       int32_t inBPP) const;
    // In place: blue and red swapped in every pixel, and at 32 bits the alpha plane put in.
    void ConvertBGRToRGB(std::vector<uint8_t> &ioScanLines, int32_t inWidth, int32_t inHeight,
                         int32_t inBPP) const;
    static void PaletteToRGBTriples(const std::vector<uint8_t> &inPalette, std::vector<uint8_t> &plte,
                                    int32_t inEntries);
    static void BuildCHRMData(std::vector<uint8_t> &inArr);
    bool AddFilterBytes(const std::vector<uint8_t> &inRows, std::vector<uint8_t> &outFiltered,
                        const std::vector<uint8_t> &inFilters, int32_t inHeight) const;
    void InterlaceAdam7(std::vector<uint8_t> &ioFiltered, int32_t inWidth, int32_t inHeight,
                        int32_t inColorType, int32_t inBitDepth) const;
    void ApplyRowFilters(std::vector<uint8_t> &ioFiltered, int32_t inHeight, int32_t inColorType,
                         int32_t inBitDepth) const;
    int32_t WriteIDATChunks(std::vector<uint8_t> &inData, io::ByteWriter &inFile) const;
    static int32_t CompressIDATData(std::vector<uint8_t> &ioBuffer);
    static int32_t ZlibCompress(const std::vector<uint8_t> &inSource, std::vector<uint8_t> &outDest,
                                int32_t inLevel);

    // signature
    std::array<uint8_t, 8> m_Signature{};

    // header
    int32_t m_Width = 0, m_Height = 0, m_BitDepth = 0, m_ColorType = 0, m_Compression = 0, m_Filter = 0;
    int32_t m_Interlacing = 0;
    int32_t m_BitmapBPP = 0;

    // file's colour data
    std::vector<uint8_t> m_PaletteBytes;
    std::vector<uint8_t> m_EntryAlpha;
    bool m_HasTranspColor = false;
    int32_t m_TranspColor = 0;
    int32_t m_TranspColorPos = -1;
    // The tRNS samples as stored (grey, or red, green, blue), for keying 16-bit images on the
    // whole sample rather than its reduced byte.
    std::array<uint16_t, 3> m_TranspKey16{};
    bool m_HasTranspKey16 = false;
    bool m_HasBKGDChunk = false;
    int32_t m_BKGDchunkColorPerFile = -1;
    int32_t m_BKGDColorToUse = 0;
    int32_t m_PaletteEntryCount = 0;

    // options
    bool m_HasAlpha = false;
    bool m_SuspendTransparency = false;
    bool m_UseOwnerBkgdColor = false;
    bool m_UseOwnerBkgdPattern = false;
    bool m_UseOwnerBkgdImage = false;
    int32_t m_PatternSize = 8;
    int32_t m_PatternColor = 0xC0C0C0;
    int32_t m_PatternColorBase = 0xFFFFFF;
    bool m_KeepIDAT = false;
    int16_t m_ZLibOnLoad = 1;
    int16_t m_ZLibOnSave = 1;
    int32_t m_IDATchunkSplitSize = 204800;
    QString m_CommentText;
    bool m_HasAlphaForSave = false;
    int16_t m_sRGB = 0;
    int16_t m_SRGBrenderingIntent = 0;
    bool m_ToSetFilter = false;
    int32_t m_ErrorNum = 0;
    gdi::PixelLimit m_Limit{0, 0}; // the limit of the open under way
    bool m_OverLimit = false;

    std::vector<uint8_t> m_SampleBuffer;
    Array2D<uint8_t> m_AlphaPlane;
    std::vector<uint8_t> m_SaveAlphaBytes;
    std::vector<uint8_t> m_SaveFilterTypes;

    clsDIB m_ImageDIB;
    clsDIB m_BkgdDIB;
    clsDIB m_PatternSeedDIB;
    clsDIB m_OwnerBkgdDIB;
    clsDIB m_ScratchDIB;
    clsPal m_Pal;
    clsPalDither m_PalDither;
};

#pragma once
// Reader and writers of ZSoft PCX files. The reader takes monochrome, 16-colour (packed or in four
// planes), 256-colour and 24-bit (three planes) files, with or without the format's byte-wise
// run-length encoding, into a bitmap that the caller draws into its own (DrawPCX). The writers save
// the region 0, 0, W, H of a device context as a 24-, 8-, 4- or 1-bit file; the paletted ones reduce
// the image to an optimal palette (or black and white) first. Nothing here shows a message: every
// member reports through its result.
#include "platform/gdi/gdi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsDIB;
class clsPal;
class clsPalDither;

class clsPCX {
public:
    clsPCX();
    ~clsPCX();
    clsPCX(const clsPCX &) = delete;
    clsPCX &operator=(const clsPCX &) = delete;

    // ---- reading -------------------------------------------------------------------------------
    // Reads and decodes the file into the object's bitmap; the same value as IsPCX afterwards. A
    // header of a layout the reader reads that states a size beyond the caller's limit is refused
    // before anything of the picture is decoded or allocated (OverLimit then true until the next
    // load; PCXWidth and PCXHeight tell the size stated).
    bool LoadPCX(const QString &inFileSpec, const gdi::PixelLimit &inLimit);
    // The same for the bytes of a whole file held in memory.
    bool LoadPCXFromMemory(std::span<const uint8_t> inFile, const gdi::PixelLimit &inLimit);
    bool OverLimit() const { return m_OverLimit; }
    bool IsPCX() const { return m_IsPCX; }
    // Header values of the last file whose manufacturer, version and encoding bytes were accepted.
    int32_t PCXWidth() const { return m_Width; }
    int32_t PCXHeight() const { return m_Height; }
    int32_t PCXBitsPP() const { return m_BitsPP; }
    int32_t PCXPlanes() const { return m_Planes; }
    int32_t BPP() const { return m_BPP; }
    bool PCXcompressed() const { return m_Compressed; }
    bool IsCompressed() const { return m_Compressed; }
    // The 128 header bytes of the last file read.
    const std::array<uint8_t, 128> &Header() const { return m_Header; }
    // Copies the decoded image whole to 0, 0 of the device context; nothing without an image.
    void DrawPCX(gdi::HDC inHDC);
    // The decoded image (nullptr when the object holds none): 1, 4 or 8 bits with the top row first,
    // or 32 bits with the bottom row first.
    const clsDIB *Image() const;

    // ---- writing -------------------------------------------------------------------------------
    // Sample the region 0, 0, inW, inH of the device context and write a PCX file of that depth.
    // True when the file was written (through a temporary file beside the target, so a failed save
    // leaves an existing file as it was).
    bool SavePCX24(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    bool SavePCX08(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    bool SavePCX04(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    bool SavePCX01(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    // True (the start value) asks the writers for run-length encoding; a writer that had to write a
    // file uncompressed sets it to False, and it stays so until a caller sets it again.
    bool ToCompress() const { return m_ToCompress; }
    void setToCompress(bool inVal) { m_ToCompress = inVal; }

    // Empties the data and palette arrays and clears both bitmaps; the properties stay.
    void ClearUp();

    // ---- building blocks, usable on their own ------------------------------------------------
    // Expands the format's run-length encoding of a whole data block: a byte of 0xC0 or more is a
    // count (0 to 63) for the byte after it. Output stops at outLimit bytes; a count byte with
    // nothing after it ends the data. False only when memory runs out.
    static bool DecodeRLE(std::span<const uint8_t> inData, std::vector<uint8_t> &outData, size_t outLimit);
    // Encodes data made of lines of inLineLen bytes; runs never cross a line. False (data
    // unchanged) for an odd line length, for output that reaches 2n - 1 bytes, or for less than 3.
    static bool EncodeRLE(std::vector<uint8_t> &ioData, int32_t inLineLen);
    // inLineLen blue, green, red pixels per row to three lines of red, green and blue bytes.
    static std::vector<uint8_t> PlanarizeRGB(std::span<const uint8_t> inPacked, int32_t inLineLen,
                                             int32_t inH);
    // Bit n of a byte, n = 1 the most significant to 8 the least.
    static int32_t PlaneBit(uint8_t inByte, int32_t n) { return (inByte >> (8 - n)) & 1; }
    // One byte of each of the four planes (bit k of a colour index from plane k) to eight pixels,
    // packed two to a byte, the even pixel in the high nibble.
    static std::array<uint8_t, 4> CombinePlaneBytes(uint8_t p0, uint8_t p1, uint8_t p2, uint8_t p3);

private:
    bool ReadMonoPCX(const std::vector<uint8_t> &data);
    bool Read16ColorPCX(const std::vector<uint8_t> &data);
    bool Read256ColorPCX(const std::vector<uint8_t> &data, std::span<const uint8_t> file);
    bool ReadTrueColorPCX(const std::vector<uint8_t> &data);
    std::vector<uint8_t> PlanesToPacked4(const std::vector<uint8_t> &data, int32_t L) const;
    bool DecodeData(std::span<const uint8_t> file, size_t need, std::vector<uint8_t> &data) const;
    // The paletted reduction of the 8-, 4- and 1-bit writers: index rows (top row first, padded to
    // four bytes) and palette entries (blue, green, red, 0) of the reduced image.
    bool ReduceToPalette(gdi::HDC inHDC, int32_t inW, int32_t inH, int32_t inBits,
                         std::vector<uint8_t> &outRows, int32_t &outStride,
                         std::vector<gdi::RGBQUAD> &outPal);
    bool WritePCXFile(const QString &inFileSpec, std::vector<uint8_t> &data, int32_t L, int32_t W, int32_t H,
                      int32_t bits);
    clsDIB &DIB();
    clsDIB &ScratchDIB();

    std::array<uint8_t, 128> m_Header{};
    int32_t m_Width = 0, m_Height = 0, m_BitsPP = 0, m_Planes = 0, m_BPP = 0;
    int16_t m_BytesPerLine = 0;
    bool m_Compressed = false;
    bool m_IsPCX = false;
    bool m_OverLimit = false;
    bool m_ToCompress = true;

    std::unique_ptr<clsDIB> m_DIB;
    std::unique_ptr<clsDIB> m_ScratchDIB;
    std::unique_ptr<clsPal> m_Pal;
    std::unique_ptr<clsPalDither> m_PalDither;
    std::vector<uint8_t> m_PalBytes; // 768 or 48 bytes, entries as red, green, blue
};

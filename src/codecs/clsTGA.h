#pragma once
// Reader and writers of Truevision TGA files. The reader takes colour-mapped (types 1 and 9),
// true-colour (2 and 10) and grey (3 and 11) images of 8, 15, 16, 24 and 32 bits, stored bottom-up
// or top-down, left to right or right to left, into a 32-bit bitmap (bottom row first) that the
// caller draws into its own (DrawTGA), and keeps the fourth bytes as an alpha plane on request. A
// grey pixel of 8 bits is its grey level; one of 16 bits is a grey level and an 8-bit alpha. The
// writers save the region 0, 0, W, H of a device context as a TGA 2.0 file of 24 bits, 32 bits with
// the caller's alpha plane, or 8 bits with a colour map of 256 entries, with or without run-length
// packets. Nothing here shows a message: every member reports through its result.
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"
#include "platform/sys/ByteReader.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsDIB;
class clsPal;
class clsPalDither;

class clsTGA {
public:
    clsTGA();
    ~clsTGA();
    clsTGA(const clsTGA &) = delete;
    clsTGA &operator=(const clsTGA &) = delete;

    // ---- reading -------------------------------------------------------------------------------
    // Reads the file into the object's bitmap; with inStoreAlpha True also keeps the alpha plane.
    // True when a bitmap was made. A missing file leaves the object as it was. A header of a kind
    // the reader reads that states a size beyond the caller's limit is refused before anything of
    // the picture is allocated (OverLimit then true until the next load; TGAWidth and TGAHeight
    // tell the size stated).
    bool LoadTGA(const QString &inFileSpec, bool inStoreAlpha, const gdi::PixelLimit &inLimit);
    // The same for the bytes of a whole file held in memory.
    bool LoadTGAFromMemory(std::span<const uint8_t> inFile, bool inStoreAlpha,
                           const gdi::PixelLimit &inLimit);
    bool OverLimit() const { return m_OverLimit; }
    bool isTGA() const;
    int32_t TGAWidth() const { return m_Width; }
    int32_t TGAHeight() const { return m_Height; }
    int32_t BPP() const { return m_BPP; }
    int32_t TGAColorType() const { return m_ColorType; }
    int32_t TGAImageType() const { return m_ImageType; }
    bool TGAcompressed() const { return m_Compressed; }
    bool HasAlphaTGA() const { return m_HasAlpha; }
    void setHasAlphaTGA(bool inVal) { m_HasAlpha = inVal; }
    bool StoreAlphaTGA() const { return m_StoreAlpha; }
    void setStoreAlphaTGA(bool inVal) { m_StoreAlpha = inVal; }
    // An alpha plane of TGAWidth by TGAHeight was kept.
    bool ArrAlphaExistTGA() const;
    // The last file read carries an alpha channel, which callers lay over their background: a
    // 32-bit image, or a grey one of 16 bits (grey and alpha). The plane of any other is all 0.
    bool AlphaChannelTGA() const;
    // Gives inArr the bounds (0 .. width - 1, 0 .. height - 1) and the plane's bytes, element (x, y)
    // of row y counted from the bottom; leaves inArr untouched when no plane is held.
    void getAlphaByteTGA(Array2D<uint8_t> &inArr) const;
    // The 18 header bytes of the last file read.
    const std::array<uint8_t, 18> &Header() const { return m_Header; }
    // Copies the bitmap whole to 0, 0 of the device context (alpha bytes not applied).
    void DrawTGA(gdi::HDC inHDC);
    // The decoded image (nullptr when none): 32 bits, bottom row first.
    const clsDIB *Image() const;

    // ---- writing -------------------------------------------------------------------------------
    // The region 0, 0, inW, inH of the device context as a 24-bit file. True when written (through a
    // temporary file beside the target: a failed save leaves an existing file as it was).
    bool SaveTGA(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    // At 32 bits; inAlpha has bounds (0 .. inW - 1, 0 .. inH - 1), element (x, y) the alpha of pixel
    // x of row y counted from the bottom. False, nothing written, for other bounds or none.
    bool SaveTGA_32BPP(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH,
                       const Array2D<uint8_t> &inAlpha);
    // Reduced to at most 256 colours, as a colour-mapped 8-bit file.
    bool SaveTGA_8BPP(const QString &inFileSpec, gdi::HDC inHDC, int32_t inW, int32_t inH);
    // True (the start value) asks for run-length packets; a writer that wrote the image uncompressed
    // sets it to False, and it stays so until a caller sets it again.
    bool ToCompress() const { return m_ToCompress; }
    void setToCompress(bool inVal) { m_ToCompress = inVal; }

    // Empties the alpha plane and the palette bytes and clears both bitmaps; properties stay.
    void ClearUp();

    // ---- building blocks, usable on their own ------------------------------------------------
    // Packs rows of inW pixels of inBytesPP bytes into run-length packets, row by row. False (data
    // unchanged) when the data is shorter than 101 bytes or the packets bring no gain.
    static bool EncodeRLE(std::vector<uint8_t> &ioData, int32_t inW, int32_t inBytesPP);
    // Widening of 5-bit colour values to 8 bits: 8 * i + (i mod 8).
    static uint8_t Expand5(uint32_t i) { return static_cast<uint8_t>(8 * (i & 31) + ((i & 31) % 8)); }

private:
    bool LoadColorMappedTGA(std::span<const uint8_t> file);
    bool LoadTrueColorTGA(std::span<const uint8_t> file);
    // One run-length encoded row of TGAWidth values of b bytes from the reader into out (4 bytes a
    // pixel); false when the data runs out or a packet runs past the row.
    bool DecodeColorMappedRow(io::ByteReader &src, int32_t b, uint8_t *out);
    bool DecodeTrueColorRow(io::ByteReader &src, int32_t b, uint8_t *out);
    void Build5To8Table();
    void StoreAlphaPlane();
    void DecodeTrueColorValue(const uint8_t *v, int32_t b, uint8_t *out);
    void DecodeIndexValue(const uint8_t *v, int32_t b, uint8_t *out) const;
    void PlaceRow(int32_t fileRow, const uint8_t *row);
    bool WriteTGAFile(const QString &inFileSpec, std::vector<uint8_t> &data, int32_t W, int32_t H,
                      int32_t bits);
    clsDIB &DIB();
    clsDIB &ScratchDIB();

    std::array<uint8_t, 18> m_Header{};
    int32_t m_ColorType = 0, m_ImageType = 0;
    int32_t m_Width = 0, m_Height = 0, m_BPP = 0;
    bool m_Compressed = false;
    bool m_Grey = false; // image type 3 or 11
    bool m_HasAlpha = false;
    bool m_StoreAlpha = false;
    bool m_AlphaStored = false;
    bool m_ToCompress = true;
    bool m_OverLimit = false;
    Array2D<uint8_t> m_Alpha;

    std::array<uint8_t, 32> m_T5{};
    bool m_T5Built = false;
    std::array<uint8_t, 1024> m_Palette{}; // reader: 256 entries blue, green, red, 0

    std::unique_ptr<clsDIB> m_DIB;
    std::unique_ptr<clsDIB> m_ScratchDIB;
    std::unique_ptr<clsPal> m_Pal;
    std::unique_ptr<clsPalDither> m_PalDither;
    std::vector<uint8_t> m_PalBytes; // writer: 768 bytes, 256 entries blue, green, red
};

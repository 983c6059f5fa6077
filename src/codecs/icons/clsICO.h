#pragma once
// Icon (.ico) and cursor (.cur) files: the reader that decodes every entry of a file into a 32-bit
// image, a mask and an alpha plane, the quick checks that look at a file before it is opened, the
// drawing and seeking of decoded entries, the copy of one entry's stored bytes, and the writers of
// single-image icons and cursors from two pictures (image and mask, white = transparent).
//
// File layout (little-endian): a 6-byte header (reserved, type 1 icon / 2 cursor, count), count
// 16-byte directory entries, then each entry's data at its offset: either a bitmap (40-byte info
// header, 2^bits colour table at 8 bits or less, colour rows bottom-up, 1-bit mask rows bottom-up,
// rows padded to 4 bytes; the header's height is twice the image's) or a whole PNG file.
//
// Alpha planes are indexed (x, y), y = 0 the top row; a 1 x 1 plane means "no alpha".
//
// Nothing here shows a message; every failure is a result. A property asked for an entry index
// outside the file, or for an image of an entry the reader skipped, gives kNoValue (or false, or
// nullptr) and sets PropertyError.
#include "codecs/icons/IconPicture.h"
#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"
#include "platform/sys/Array2D.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

struct ICONDIR {
    uint16_t idReserved = 0;
    uint16_t idType = 0;
    int16_t idCount = 0;
};

struct ICONDIRENTRY {
    uint8_t bWidth = 0;
    uint8_t bHeight = 0;
    uint8_t bColorCount = 0;
    uint8_t bReserved = 0;
    uint16_t wPlanes = 0;   // cursors: hotspot x
    uint16_t wBitCount = 0; // cursors: hotspot y
    int32_t dwBytesInRes = 0;
    int32_t dwImageOffset = 0;
};

// One decoded entry of the file last opened.
struct IconEntryData {
    bool IsIconPNG = false;
    bool ProcessedPNG = false;
    int16_t IconBPP = 0;
    int16_t IconColorDepth = 0;
    int16_t IDEBPP = 0;
    int16_t IDEColorDepth = 0;
    clsDIB DIBXOR; // 32 bits, bottom-up rows
    clsDIB DIBAND; // bitmap form: 32 bits, white transparent, black opaque; PNG form: 1 bit, all black
    Array2D<uint8_t> AlphaPlane{0, 0, 0, 0};
    bool Skipped = false; // the reader kept no image for this entry
};

class clsICO {
public:
    clsICO();
    ~clsICO();
    clsICO(const clsICO &) = delete;
    clsICO &operator=(const clsICO &) = delete;

    static constexpr int32_t kNoValue = -32768;
    // The reader's limits: the file it reads whole, and the pixels of all entries together (a
    // directory whose entries all point at one large image would otherwise multiply it).
    static constexpr int64_t kMaxFileBytes = int64_t(64) << 20;
    static constexpr int64_t kMaxTotalPixels = int64_t(16) << 20;

    // The forms of an entry's data, told apart by its first bytes.
    enum class EntryForm { Invalid, Bitmap, PNG };
    static EntryForm ClassifyEntry(std::span<const uint8_t> inFile, int32_t inOffset);
    // The header and, when its count is 1 or more, the whole directory; false when a part of
    // either is missing.
    static bool ReadHeaderAndDirectory(std::span<const uint8_t> inFile, ICONDIR &outHeader,
                                       std::vector<ICONDIRENTRY> &outEntries);
    // The 40-byte info header at an offset; false when it is not all there.
    static bool ReadInfoHeader(std::span<const uint8_t> inFile, int64_t inOffset, gdi::BITMAPINFOHEADER &out);
    // The bytes the directory gives an entry: dwBytesInRes from dwImageOffset, cut at the end of
    // the file; empty for an offset outside the file or a count not above 0. Every reader of an
    // entry reads within these bytes.
    static std::span<const uint8_t> EntryBytes(std::span<const uint8_t> inFile, const ICONDIRENTRY &inEntry);
    // How many of an entry's H mask rows (W pixels wide, the bottom row first) lie in the inBytes
    // that follow its colour rows; the last row needs no padding. Writers of 32-bit entries may
    // leave the mask out (the alpha then says what is transparent), or keep only its first rows.
    static int32_t MaskRowsPresent(int64_t inBytes, int32_t inWidth, int32_t inHeight);
    // The mask bit of a pixel whose mask row is not there, from its alpha: transparent (1) at alpha
    // 0 only, as every reader of the alpha sees it. A pixel of any other alpha keeps its colour and
    // its alpha, so that nothing of the entry is lost when it is saved again.
    static constexpr uint8_t MaskBitFromAlpha(uint8_t inAlpha) { return inAlpha == 0 ? 1 : 0; }

    // ---- reading -------------------------------------------------------------------------------
    bool OpenICO(const QString &inFileSpec, int16_t inFileType, bool inAcceptPNG,
                 bool inAlphaInTranspAreaFrom0To255 = false, bool inNoAlphaEffectsForPNG = false,
                 bool inSpeedRequired = false, int32_t inPNGBgdColor = 0xFFFFFF);
    // The same over a file's bytes in memory (the frames of animated cursors).
    bool OpenICOBytes(std::span<const uint8_t> inBytes, int16_t inFileType, bool inAcceptPNG,
                      bool inAlphaInTranspAreaFrom0To255 = false, bool inNoAlphaEffectsForPNG = false,
                      bool inSpeedRequired = false, int32_t inPNGBgdColor = 0xFFFFFF);
    // The same, decoding only the entries that inDecode marks (true at an entry's index); every
    // check of the whole file runs as in OpenICOBytes, and an entry not marked keeps no image
    // (Skipped). With nothing marked it is the check alone: true when the file would open.
    bool OpenICOBytesEntries(std::span<const uint8_t> inBytes, int16_t inFileType,
                             const std::vector<bool> &inDecode, bool inAcceptPNG,
                             bool inAlphaInTranspAreaFrom0To255 = false, bool inNoAlphaEffectsForPNG = false,
                             bool inSpeedRequired = false, int32_t inPNGBgdColor = 0xFFFFFF);
    void RemoveDiscrepancy_Image_v_Mask2(clsDIB &inImage, clsDIB &inMask, bool inBPP01);

    // ---- checks before opening (the file's own bytes; the object is left alone) ----------------
    // A file that cannot be read gives the answer of a file with nothing usable.
    int16_t ValidIcons(const QString &inFileSpec);
    void ValidRealIcons(const QString &inFileSpec, int32_t &inFirst, int32_t &inTotal);
    void ValidItemsPNG(const QString &inFileSpec, int32_t &inTotal);
    int16_t ValidCursor(const QString &inFileSpec);
    static int16_t ValidIcons(std::span<const uint8_t> inFile);
    static void ValidRealIcons(std::span<const uint8_t> inFile, int32_t &inFirst, int32_t &inTotal);
    static void ValidItemsPNG(std::span<const uint8_t> inFile, int32_t &inTotal);
    static int16_t ValidCursor(std::span<const uint8_t> inFile);

    // ---- drawing, seeking and copying entries ----------------------------------------------------
    bool DrawIcon_To_DIB(clsDIB &inDIB, int16_t inIndex, int32_t inX = 0, int32_t inY = 0,
                         bool inAlphaEffects = false);
    bool DrawImage(gdi::HDC inHDC, int16_t inIndex, int32_t inX = 0, int32_t inY = 0);
    bool DrawMask(gdi::HDC inHDC, int16_t inIndex, int32_t inX = 0, int32_t inY = 0);
    int16_t SeekIcon(int32_t inW, int32_t inH, int32_t inBPP) const;
    int16_t SeekIcon_Size(int32_t inW, int32_t inH) const;
    // The source is only read; the destination is written through a temporary file and a rename.
    bool SaveIcon_Per_OrigBytes(const QString &inDestFile, const QString &inFileSpec, int16_t inIndex,
                                bool inAddBackIconHeader);

    // ---- properties of the file last opened ------------------------------------------------------
    clsDIB *DIBXOR(int16_t inIndex);
    clsDIB *DIBAND(int16_t inIndex);
    int16_t FileType() const { return int16_t(m_Header.idType); }
    int16_t IconCount() const { return m_IconCount; }
    int32_t IconWidth(int16_t inIndex) const;
    int32_t IconHeight(int16_t inIndex) const;
    int16_t IconBPP(int16_t inIndex) const;
    int16_t IconColorDepth(int16_t inIndex) const;
    int16_t IDEBPP(int16_t inIndex) const;
    int16_t IDEColorDepth(int16_t inIndex) const;
    int32_t IconBytesInRes(int16_t inIndex) const;
    int32_t HotSpotX(int16_t inIndex) const;
    int32_t HotSpotY(int16_t inIndex) const;
    bool IsIconPNG(int16_t inIndex) const;
    bool ProcessedPNG(int16_t inIndex) const;
    bool HasPNG() const { return m_HasPNG; }
    // True when the last property call had a bad index or asked for the image of a skipped entry.
    bool PropertyError() const { return m_PropertyError; }
    const ICONDIR &HeaderAsRead() const { return m_Header; }
    const std::vector<ICONDIRENTRY> &DirectoryAsRead() const { return m_Directory; }
    const IconEntryData *Entry(int16_t inIndex) const;

    // ---- writing -------------------------------------------------------------------------------
    // inSaveAs32 asks for 32 bits with the alpha plane of SetAlphaBytes; it comes back False when
    // the plane does not fit the image and 24 bits were written instead.
    bool SaveIcon(gdi::DrawSurface &inImage, IconPicture &inMask, const QString &inFileSpec,
                  bool &inSaveAs32);
    bool SaveCursor(gdi::DrawSurface &inImage, gdi::DrawSurface &inMask, const QString &inFileSpec,
                    int16_t inX, int16_t inY, bool &inSaveAs32);
    int32_t GetColorBitCount_Image(gdi::DrawSurface &inPic);
    bool Is256Color(gdi::DrawSurface &inPic);
    static int32_t CalculateDataBytes(int32_t ofColorDepth, int16_t inBPP, int32_t inW, int32_t inH);
    static int32_t CalculateDataBytes2(int16_t inBPP, int32_t inW, int32_t inH);
    bool SetAlphaBytes(const Array2D<uint8_t> &inAlphaArray);
    bool GetAlphaBytes(int16_t inIndex, Array2D<uint8_t> &inArr) const;
    const Array2D<uint8_t> &SaveAlpha() const { return m_SaveAlpha; }

    void ClearUp();

private:
    // inDecode: the entries to decode (OpenICOBytesEntries); null decodes every entry.
    bool ReadAll(std::span<const uint8_t> inFile, bool inAcceptPNG, bool inAlphaInTranspAreaFrom0To255,
                 bool inNoAlphaEffectsForPNG, bool inSpeedRequired, int32_t inPNGBgdColor,
                 const std::vector<bool> *inDecode = nullptr);
    bool ReadBitmapEntry(std::span<const uint8_t> inFile, int32_t inIndex, IconEntryData &ent,
                         clsDIB &stagingDIB, bool inAlphaInTranspAreaFrom0To255, bool inSpeedRequired,
                         int64_t &ioPixels);
    bool ReadPNGEntry(std::span<const uint8_t> inFile, int32_t inIndex, IconEntryData &ent,
                      bool inNoAlphaEffectsForPNG, int32_t inPNGBgdColor, int64_t &ioPixels);
    int16_t ColorCountOfEntry(int32_t inIndex, int32_t inBitCount) const;
    static void MaskBitsToDIB(const Array2D<uint8_t> &inMask, int32_t inWidth, int32_t inHeight,
                              clsDIB &inDIB);
    static bool IsBitSet(uint8_t inByte, int32_t n) { return (inByte >> (7 - n)) & 1; }
    // The stand-ins of the graphics library's byte loaders: a PNG held in bytes drawn over a
    // colour into a new 32-bit bitmap of its size, its alpha kept in the fourth bytes. They fail
    // when the session has no image decoder (gGdiPlusAvailable False).
    static bool LoadImageBytesToDIB(std::span<const uint8_t> inBytes, clsDIB &inTarget, int32_t inBgdColor);

    const IconEntryData *EntryOrError(int16_t inIndex) const;
    void BuildFixedTables();
    bool WriteSingleImage(gdi::DrawSurface &inImage, gdi::DrawSurface &inMask, const QString &inFileSpec,
                          bool inCursor, int16_t inX, int16_t inY, bool &inSaveAs32);

    clsDIB m_workDIB;
    ICONDIR m_Header;
    ICONDIR m_IconHeaderW;
    std::vector<ICONDIRENTRY> m_Directory;
    ICONDIRENTRY m_IconEntryW;
    ICONDIR m_CursorHeaderW;
    ICONDIRENTRY m_CursorEntryW;
    gdi::BITMAPINFOHEADER m_InfoHeaderW;
    std::array<gdi::RGBQUAD, 2> m_Pal2{};
    std::array<gdi::RGBQUAD, 16> m_Pal16{};
    std::array<gdi::RGBQUAD, 256> m_Pal256{};
    std::vector<std::unique_ptr<IconEntryData>> m_Entries;
    int16_t m_IconCount = 0;
    std::vector<int32_t> m_TestColors16;
    Array2D<uint8_t> m_SaveAlpha{0, 0, 0, 0};
    bool m_HasPNG = false;
    mutable bool m_PropertyError = false;
};

#pragma once
// One animated GIF in memory, and its codec: the logical screen, the global palette, the loop count,
// the comment and up to MaxFrameCount frames (GIFFrame and GIFFrameControl records, numbered from 1),
// read from and written to GIF87a and GIF89a files.
//
// Palettes are always blocks of 256 four-byte entries (blue, green, red, 0) with a separate entry
// count; single colours travel as RGB values, red + 256 x green + 65536 x blue. A frame on the global
// palette keeps a copy of it in its own Palette. An image's colour table and mask follow its palette
// and transparency only when FrameMask (or one of the UpdateLocalPalette members) runs; the property
// setters never re-mask by themselves.
//
// Every per-frame member raises GIFRangeError for a frame number outside the records (and palette
// members for a position outside 0..255) before it changes anything. A new object has no records; an
// emptied document (ClearUp) holds one empty record, so frame 1 reads zeros and empty bitmaps.
// Loaders answer with a code (0 success, 1..20, see LoadErrorText) and leave an empty document after
// any failure; writers answer true when the whole file was written. Files are written through a
// temporary file beside the target and a rename: a failed save leaves the old file as it was.
#include "core/clsDIB.h"
#include "gif/GIFFrame.h"
#include "gif/GIFRangeError.h"
#include "platform/gdi/gdi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class clsPal;
namespace io {
class ByteReader;
}

class clsGIF {
public:
    clsGIF();
    ~clsGIF();
    clsGIF(const clsGIF &) = delete;
    clsGIF &operator=(const clsGIF &) = delete;

    // ---- reading -------------------------------------------------------------------------------
    // Looks at the file's first bytes only: 0 when it looks loadable, else 1, 2, 3, 4, 6 or 7.
    int16_t PreliminaryTest(const QString &inFileSpec);
    int16_t LoadFromGIFFile(const QString &inFileSpec);
    // Stream: a whole GIF file. inDecodeImage false fills records, palettes and control data only.
    // After a failure Stream is emptied.
    int16_t LoadStream(std::vector<uint8_t> &Stream, bool inDecodeImage = true);
    // LoadFromGIFFile without decoding, then the logical screen tested again (code 6).
    int16_t LoadFromGIFFile2(const QString &inFileSpec);
    // LoadFromGIFFile for a road that shows frame 1 alone: the same code, records, palettes, control
    // data and frame count, but only frame 1's image is decoded (the later frames' images stay
    // empty), so that a file of many frames costs the one it shows.
    int16_t LoadFirstFrameFromGIFFile(const QString &inFileSpec);
    // Logical screen and first image sizes of the last successful load (0 after a failure).
    int16_t StaticBackgroundWidth() const { return m_StaticBgdWidth; }
    int16_t StaticBackgroundHeight() const { return m_StaticBgdHeight; }
    int16_t StaticFirstFrameWidth() const { return m_StaticFirstWidth; }
    int16_t StaticFirstFrameHeight() const { return m_StaticFirstHeight; }

    // The message of a load error code (codes without one of their own: the general text).
    QString LoadErrorText(int16_t inRef) const;
    // The text FlagErrMessage shows: inText and a line break when inText is not empty, then the
    // code's message and a line break.
    QString FlagErrMessageText(int16_t inRef, const QString &inText) const;
    // Shows FlagErrMessageText as an information box with one OK button, titled inTitle.
    void FlagErrMessage(int16_t inRef, const QString &inText, const QString &inTitle) const;

    // ---- writing -------------------------------------------------------------------------------
    // inFrame 0 or below: all frames; n: frame n only. inComment empty: no comment.
    bool Save(const QString &inFileSpec, int16_t inFrame = 0, const QString &inComment = QString());
    // The bytes Save would write; false when Save would fail.
    bool SaveToBytes(std::vector<uint8_t> &outBytes, int16_t inFrame = 0,
                     const QString &inComment = QString());
    // A one-image GIF of an 8-bit image with the palette's MaxCount colours (or 256).
    bool SaveGIFFrom_BPP8_DIB(const QString &inFileSpec, clsDIB &inDIB8BPP, clsPal &inPal,
                              bool isTransparent = false, int32_t inTranspColor = -1,
                              bool IsInterlaced = false, const QString &inComment = QString(),
                              bool inForce256 = false);
    // Bits of the colour table the writer writes for a palette of that many entries (1 to 8).
    static int32_t ColourTableBits(int32_t inEntries);
    // The bytes the writer writes for an image's data coded against a table of inTableBits bits:
    // the minimum code size, the data sub-blocks and their terminator. With inMap, every pixel p is
    // coded as inMap[p] (the image itself is not changed).
    static size_t ImageDataBytes(const clsDIB &inDIB8BPP, int32_t inTableBits, bool inInterlaced,
                                 const std::array<uint8_t, 256> *inMap = nullptr);
    static bool SaveGIFFrom_BPP8_DIB_ToBytes(std::vector<uint8_t> &outBytes, clsDIB &inDIB8BPP, clsPal &inPal,
                                             bool isTransparent, int32_t inTranspColor, bool IsInterlaced,
                                             const QString &inComment, bool inForce256);

    // ---- document ------------------------------------------------------------------------------
    void ClearUp();

    QString GIFVersion() const { return m_Version; }
    QString Signature() const { return m_Signature; }
    int32_t MaxFrameCount() const { return m_MaxFrameCount; }
    void setMaxFrameCount(int32_t inVal) {
        if (inVal > 0)
            m_MaxFrameCount = inVal;
    }
    int16_t BgdWidth() const { return ScreenI16(0); }
    int16_t BgdHeight() const { return ScreenI16(2); }
    void BgdChangeSize(int16_t inW, int16_t inH);
    uint8_t ScreenPackedFlags() const { return m_Screen[4]; }
    // (aspect byte + 15) / 64. The setter ignores values of 0 or less and raises std::overflow_error,
    // keeping the byte, when value x 64 - 15 rounds outside 0..255.
    float PixelAspectRatio() const;
    void setPixelAspectRatio(float inVal);
    int16_t NetscapeLoops() const { return m_NetscapeLoops; }
    void setNetscapeLoops(int16_t inVal) { m_NetscapeLoops = inVal; }
    uint8_t BgdColorIndex() const { return m_Screen[5]; }
    void setBgdColorIndex(uint8_t inIndex) { m_Screen[5] = inIndex; }

    // Global palette.
    uint8_t *GlobalPalettePtr() { return m_GlobalPalette.data(); }
    void getGlobalPalette(std::vector<uint8_t> &inArr) const;
    void CopyToGlobalPalette(const uint8_t *inPtr, int32_t inLength);
    int32_t GlobalPaletteColor(int16_t inPos) const;
    void GlobalPaletteR_G_B_Get(int16_t inPos, int16_t &inR, int16_t &inG, int16_t &inB) const;
    void GlobalPaletteR_G_B_Change(int16_t inPos, uint8_t inR, uint8_t inG, uint8_t inB);
    int16_t GlobalPaletteR_G_B_Find(uint8_t inR, uint8_t inG, uint8_t inB) const;
    bool GlobalPaletteExists() const { return m_GlobalPaletteExists; }
    void setGlobalPaletteExists(bool inVal) { m_GlobalPaletteExists = inVal; }
    bool GlobalPaletteSorted() const { return m_GlobalPaletteSorted; }
    void setGlobalPaletteSorted(bool inVal) { m_GlobalPaletteSorted = inVal; }
    int16_t GlobalPaletteEntries() const { return m_GlobalPaletteEntries; }
    void setGlobalPaletteEntries(int16_t inVal) { m_GlobalPaletteEntries = inVal; }
    // Transparent index of the first frame with a transparent colour, whatever its palette; -1 none.
    int16_t GlobalTransparentColorIndex() const;

    int16_t FramesCount() const { return m_FramesCount; }
    // Stores the number only; the records are neither added nor removed.
    void setFramesCount(int16_t inVal) { m_FramesCount = inVal; }
    QString CommentText() const { return m_CommentText; }
    void setCommentText(const QString &inComment) { m_CommentText = inComment; }
    bool hasComment() const { return !m_CommentText.isEmpty(); }
    // True when any frame's graphic control extension has its user-input flag set.
    bool hasUserInput() const;

    // ---- frames --------------------------------------------------------------------------------
    clsDIB &FrameDIBXOR(int16_t inFrame);
    clsDIB &FrameDIBAND(int16_t inFrame);
    int16_t FrameDelay(int16_t inFrame) const;
    void setFrameDelay(int16_t inFrame, int16_t inVal);
    bool FrameInterlaced(int16_t inFrame) const;
    void setFrameInterlaced(int16_t inFrame, bool inVal);
    int16_t FrameLeft(int16_t inFrame) const;
    void setFrameLeft(int16_t inFrame, int16_t inVal);
    int16_t FrameTop(int16_t inFrame) const;
    void setFrameTop(int16_t inFrame, int16_t New_FrameTop);
    int16_t FrameWidth(int16_t inFrame) const;
    int16_t FrameHeight(int16_t inFrame) const;
    // Replaces image and mask by blank white 32-bit bitmaps of that size.
    void FrameChangeSize(int16_t inFrame, int32_t inW, int32_t inH);
    bool FrameUseTransparentColor(int16_t inFrame) const;
    void setFrameUseTransparentColor(int16_t inFrame, bool inValue);
    uint8_t FrameTransparentColorIndex(int16_t inFrame) const;
    void setFrameTransparentColorIndex(int16_t inFrame, uint8_t inIndex);
    // RGB of entry TransparentColorIndex: from the frame's Palette when it is local or there is no
    // global palette, else from the global palette; whatever the transparency flag says.
    int32_t FrameTransparentColor(int16_t inFrame) const;
    uint8_t FrameDisposalMethod(int16_t inFrame) const;
    void setFrameDisposalMethod(int16_t inFrame, uint8_t inMethod);
    bool FrameUserInput(int16_t inFrame) const;
    void setFrameUserInput(int16_t inFrame, bool inVal);
    // Distinct colours of the image through its colour table.
    int32_t FrameColorCount(int16_t inFrame);

    uint8_t *LocalPalettePtr(int16_t inFrame);
    void getLocalPalette(int16_t inFrame, std::vector<uint8_t> &inArr) const;
    void CopyToLocalPalette(int16_t inFrame, const uint8_t *inPtr, int32_t inLength);
    int32_t LocalPaletteColor(int16_t inFrame, int16_t inPos) const;
    void LocalPaletteR_G_B_Get(int16_t inFrame, int16_t inPos, int16_t &inR, int16_t &inG,
                               int16_t &inB) const;
    void LocalPaletteR_G_B_Change(int16_t inFrame, int16_t inPos, uint8_t inR, uint8_t inG, uint8_t inB);
    bool LocalPaletteUsed(int16_t inFrame) const;
    void setLocalPaletteUsed(int16_t inFrame, bool inVal);
    bool LocalPaletteSorted(int16_t inFrame) const;
    void setLocalPaletteSorted(int16_t inFrame, bool inVal);
    int16_t LocalPaletteEntries(int16_t inFrame) const;
    void setLocalPaletteEntries(int16_t inFrame, int16_t inVal);

    // ---- masks, palette copies, drawing ----------------------------------------------------------
    // Rebuilds the mask (1 where the pixel is inIndex, when the frame is transparent; else all 0)
    // and gives the image the frame's Palette as colour table, the entry inIndex black in a
    // transparent frame.
    void FrameMask(int16_t inFrame, uint8_t inIndex);
    bool Remask_All_Frames();
    // Puts the frame on the global palette (a fresh copy of it; pixel indexes unchanged).
    void UpdateLocalPalettePerGlobal(int16_t inFrame);
    // Re-applies the frame's own Palette to its image.
    void UpdateLocalPalettePerLocal(int16_t inFrame);
    void FrameDraw(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop, bool inForceNonTransparent,
                   bool inFullBgd);
    void FrameDrawImage(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop, int32_t inW,
                        int32_t inH, bool inHalfTone);
    void FrameDrawMask(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop, int32_t inW,
                       int32_t inH, bool inHalfTone);

    // ---- frame list ----------------------------------------------------------------------------
    bool FrameCopy(int16_t inFrom, int16_t inTo);
    bool FrameReplaceImage(const QString &inFileSpec, int16_t inFrame);
    bool FrameInsertImage(const QString &inFileSpec, int16_t inFrame);
    bool FrameInsertBlank(int16_t inFrame, int32_t inWidth, int32_t inHeight);
    void FrameDelete(int16_t inFrame);
    void FrameMoveUp(int16_t inFrame);
    void FrameMoveDown(int16_t inFrame);
    bool FrameMoveTo(int16_t inFrom, int16_t inTo);
    bool FrameSwap(int16_t inFrom, int16_t inTo);

    // ---- adding frames from one-image files ------------------------------------------------------
    void SetFirstFrameBgdSize(int16_t inW, int16_t inH) {
        m_FirstFrameBgdWidth = inW;
        m_FirstFrameBgdHeight = inH;
    }
    int16_t LoadFromGIFFileAddOn(const QString &inFileSpec, int16_t inFrame, int32_t inDelay,
                                 int32_t inDisposal, bool inIsGlobal, bool inUseTransp, int32_t inTranspColor,
                                 int32_t inLeft, int32_t inTop, bool inInterlaced);

    // ---- pixels --------------------------------------------------------------------------------
    // Index of the pixel in column x of row y (row 0 the top); 0 for a point outside the image.
    int16_t PaletteIndex_In_DIB_XY(clsDIB &inDIB8BPP, int32_t x, int32_t y) const;
    // Every pixel of an 8-bit image set to the index.
    static void FillDIB8BPPWithIndex(clsDIB &inDIB8BPP, uint8_t inIndex);
    // The memory of image row y (row 0 the top) of a bitmap, whichever way its rows are stored.
    static uint8_t *PixelRow(const clsDIB &inDIB, int32_t y) {
        const int32_t memRow = inDIB.BottomUp() ? y : inDIB.DIBHeight() - 1 - y;
        return inDIB.DIBBitsPtr() + size_t(memRow) * size_t(inDIB.BytesPerScanline());
    }

private:
    GIFFrame &Rec(int16_t inFrame);
    const GIFFrame &Rec(int16_t inFrame) const;
    GIFFrameControl &Ctl(int16_t inFrame);
    const GIFFrameControl &Ctl(int16_t inFrame) const;
    static void CheckPos(int16_t inPos);
    int16_t ScreenI16(int at) const { return int16_t(uint16_t(m_Screen[at] | (m_Screen[at + 1] << 8))); }
    void ResetRecords();

    // Header, logical screen and global colour table: 0 with pos on the first block, or 3, 4, 6, 11, 20.
    int16_t ReadScreenAndGlobalTable(const io::ByteReader &r, size_t &pos);
    // inDecodeFrames: how many of the first frames get their images decoded (0: none, the data
    // only tested for a pixel).
    int16_t ParseStream(std::span<const uint8_t> s, int32_t inDecodeFrames);
    // The loads of a file and of its bytes (LoadStream), decoding as ParseStream does.
    int16_t LoadFile(const QString &inFileSpec, int32_t inDecodeFrames);
    int16_t LoadBytes(std::vector<uint8_t> &Stream, int32_t inDecodeFrames);
    int16_t LoadGIFStreamAddOn(std::span<const uint8_t> s, int16_t inFrame, int32_t inDelay,
                               int32_t inDisposal, bool inIsGlobal, bool inUseTransp, int32_t inTranspColor,
                               int32_t inLeft, int32_t inTop, bool inInterlaced);
    // Reads a file for the file loaders and tests its header: code 0 with the bytes, or 1, 2, 8 or a
    // TestHeader code.
    static int16_t ReadWholeFile(const QString &inFileSpec, std::vector<uint8_t> &out);
    // Header test of the loaders on the first bytes: 0, 3, 4 or 6 (screen size, no per-side limit).
    static int16_t TestHeader(std::span<const uint8_t> head);

    // The fields a file-reading frame operation saves before the add-on parser and puts back after.
    struct SavedDocFields {
        QString Signature, Version;
        bool GlobalPaletteExists = false, GlobalPaletteSorted = false;
        int16_t GlobalPaletteEntries = 0;
        std::array<uint8_t, 1024> GlobalPalette{};
        int16_t NetscapeLoops = 0;
        std::array<uint8_t, 7> Screen{};
    };
    SavedDocFields SaveDocFields() const;
    void RestoreDocFields(const SavedDocFields &f);

    QString m_Signature;
    QString m_Version;
    std::array<uint8_t, 7> m_Screen{}; // the logical screen descriptor as the file holds it
    int16_t m_NetscapeLoops = 0;
    bool m_GlobalPaletteExists = false;
    bool m_GlobalPaletteSorted = false;
    int16_t m_GlobalPaletteEntries = 0;
    std::array<uint8_t, 1024> m_GlobalPalette{};
    int16_t m_FramesCount = 0;
    std::vector<GIFFrameControl> m_Controls; // frame k at index k - 1
    std::vector<GIFFrame> m_Frames;
    QString m_CommentText;
    int32_t m_MaxFrameCount = 120;
    int16_t m_StaticBgdWidth = 0, m_StaticBgdHeight = 0, m_StaticFirstWidth = 0, m_StaticFirstHeight = 0;
    int16_t m_FirstFrameBgdWidth = 0, m_FirstFrameBgdHeight = 0;
    clsDIB m_WorkDIB; // background fill of FrameDraw
};

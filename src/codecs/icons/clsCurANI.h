#pragma once
// Animated cursors (.ani, a RIFF form of type "ACON"): opening and checking a file, its steps, the
// images ("groups") of its frames, the size, bit count and hotspot of a frame image, the display
// rate of every step, drawing one step, two diagnostic reports, the texts of the open errors, and
// the extraction of one frame as a cursor file or of one group as a new animated cursor.
//
// The file's chunks: "anih" (size, then nine 32-bit fields: header size, frames, steps, width,
// height, bit count, planes, display rate in jiffies of 1/60 second, flags), the optional "rate"
// (one rate per step) and "seq " (one frame index per step), and the frame list "LIST" of type
// "fram" with one "icon" chunk per frame, each the bytes of an icon or cursor file. The chunks are
// found by the RIFF walk of RiffChunks.h (pad bytes after odd sizes, every size checked).
//
// A step is one displayed step, a frame one "icon" chunk, and a group the position of an image
// inside the frames' icon data (group 0 the first image of every frame). Every query takes the
// file's path and reads the file again, except inside a file run (FileRun): there the queries on the
// run's path answer from the bytes read once, with every bounds check as before, so a loop over a
// thousand frames reads the file once. Only FrameDraw and the three properties use what OpenANI
// found. The loaded animation that FrameDraw draws comes from the last GetFrameCount. Loading it
// checks every frame's directory and entries as the icon reader checks a file before decoding;
// a frame's image is decoded when a step of it is drawn, and only the entry drawn.
//
// Messages go through codecs::ShowMessage; nothing else shows anything.
#include "codecs/icons/RiffChunks.h"
#include "platform/gdi/gdi.h"

#include <QString>

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

// The "anih" chunk's size and the nine fields after it, as showANIheader read them.
struct ANIHeaderRecord {
    int32_t cbSize = 0;
    int32_t HeaderSize = 0;
    int32_t Frames = 0;
    int32_t Steps = 0;
    int32_t Width = 0;
    int32_t Height = 0;
    int32_t BitCount = 0;
    int32_t Planes = 0;
    int32_t JifRate = 0;
    int32_t Flags = 0;
};

class clsCurANI {
public:
    clsCurANI();
    ~clsCurANI();
    clsCurANI(const clsCurANI &) = delete;
    clsCurANI &operator=(const clsCurANI &) = delete;

    // ---- open error codes ----------------------------------------------------------------------
    enum : int32_t {
        ErrFileNotFound = 1,
        ErrNotRIFF = 2,
        ErrGroupCount = 3,
        ErrFrameCount = 4,
        ErrCursorHandle = 5,
        ErrMemoryDC = 6,
        ErrUnexpected = 99,
    };
    static constexpr int64_t kMaxFileBytes = int64_t(64) << 20;
    static constexpr int32_t kMinFileBytes = 326; // the size of the smallest 32 x 32 cursor file
    // Drawing flags of FrameDraw.
    enum : int32_t { DI_MASK = 1, DI_IMAGE = 2, DI_NORMAL = 3 };

    // ---- opening and queries ----------------------------------------------------------------------
    int32_t OpenANI(const QString &inFileSpec);
    // The number of steps (1 for a cursor without animation), 0 on failure. Replaces the loaded
    // animation.
    int32_t GetFrameCount(const QString &inFileSpec);
    int32_t GetGroupCount(const QString &inFileSpec, int32_t inIndex, bool inAllowAnySize);
    void GetFrameWidthAndHeight(const QString &inFileSpec, int32_t &inW, int32_t &inH, int32_t inGroupIndex);
    void getFrameHotspot(const QString &inFileSpec, int32_t &inX, int32_t &inY, int32_t inGroupIndex);
    void getFrameBPP(const QString &inFileSpec, int32_t &inBPP, int32_t inGroupIndex);
    // One rate per step in jiffies, each held to 1 .. 90.
    void GetJiffies(const QString &inFileSpec, std::vector<uint8_t> &inArr);
    // Draws step inFrameIndex of the loaded animation at (0, 0), inW x inH (32 x 32 or 48 x 48;
    // any other size becomes 32 x 32 in the caller's variables), over inBgdColor when it lies from
    // 0 to 0xFFFFFF. inFlag: DI_MASK, DI_IMAGE or DI_NORMAL (any other value).
    bool FrameDraw(gdi::HDC inHDC, int32_t inFrameIndex, int32_t inFlag, int32_t &inW, int32_t &inH,
                   int32_t inBgdColor);
    // The frame that step inStep of the loaded animation shows, through its "seq " chunk when it
    // has one (the position of the frame's "icon" chunk, from 0, as ExtractFrame counts frames); -1
    // for a step outside the steps or without a loaded animation.
    int32_t StepFrame(int32_t inStep) const;

    // ---- reports and messages ---------------------------------------------------------------------
    void showANIheader(const QString &inFileSpec);
    void showFrameBitmapInfo(const QString &inFileSpec, int32_t inIndex);
    void FlagErrMsgOpen(int32_t inErrNum);
    static QString OpenErrorMessage(int32_t inErrNum);
    static QString ANIHeaderText(const ANIHeaderRecord &inRecord);
    static QString FrameBitmapInfoText(int32_t inIndex, const gdi::BITMAPINFOHEADER &inHeader);

    // ---- extraction -------------------------------------------------------------------------------
    // The destination is written through a temporary file and a rename; on failure it is untouched.
    bool ExtractFrame(const QString &inDestFileSpec, const QString &inFileSpec, int32_t inFrameIndex,
                      int32_t inGroupIndex);
    bool ExtractGroup(const QString &inDestFileSpec, const QString &inFileSpec, int32_t inGroupIndex);

    // ---- properties -------------------------------------------------------------------------------
    int32_t GroupCount() const { return m_GroupCount; }
    int32_t FrameCount() const { return m_FrameCount; }
    int32_t ErrorNum() const { return m_ErrorNum; }
    QString FileSpec() const { return m_FileSpec; }
    const ANIHeaderRecord &HeaderRecord() const { return m_Header; }
    bool HasCursor() const { return m_Cursor != nullptr; }

    void ClearUp();

    // ---- file runs --------------------------------------------------------------------------------
    // While a run is open, queries on its path read the file only the first time and then answer
    // from those bytes; a query on any other path reads as always (and the run's path is read again
    // at its next query). Ending the run, or ClearUp, lets every query read the file again.
    void BeginFileRun(const QString &inFileSpec);
    void EndFileRun();
    class FileRun {
    public:
        FileRun(clsCurANI &inANI, const QString &inFileSpec) : ani_(inANI) { ani_.BeginFileRun(inFileSpec); }
        ~FileRun() { ani_.EndFileRun(); }
        FileRun(const FileRun &) = delete;
        FileRun &operator=(const FileRun &) = delete;

    private:
        clsCurANI &ani_;
    };
    // How often the file was read from disk (for tests of the runs).
    int64_t FileReads() const { return m_FileReads; }

private:
    struct LoadedCursor;

    bool ReadFile(const QString &inFileSpec);
    // The top-level "LIST" chunk of type "fram", and the first top-level chunk of an id.
    bool FindFrameList(riff::Chunk &outList) const;
    bool FindChunk(const char *inId, riff::Chunk &out) const;
    // The data of the "icon" chunk inIndex (counted from 0) of the frame list.
    bool WalkToFrame(const riff::Chunk &inList, int32_t inIndex, std::span<const uint8_t> &outData) const;
    // The data of the first "icon" chunk.
    bool FirstFrameData(std::span<const uint8_t> &outData) const;
    // The directory entry chosen by a group index in the first frame (GetFrameWidthAndHeight's rule).
    bool SelectFirstFrameEntry(const QString &inFileSpec, int32_t inGroupIndex,
                               std::span<const uint8_t> &outData, size_t &outEntry);
    static std::unique_ptr<LoadedCursor> LoadCursorFromBytes(std::span<const uint8_t> inBytes);
    static bool OneImageData(std::span<const uint8_t> inFrame, int32_t inGroup, std::vector<uint8_t> &out);

    int32_t m_ErrorNum = 0;
    int32_t m_GroupCount = 0;
    int32_t m_FrameCount = 0;
    QString m_FileSpec;
    std::unique_ptr<LoadedCursor> m_Cursor;
    std::vector<uint8_t> m_FileBytes;
    ANIHeaderRecord m_Header;
    QString m_RunSpec;           // the open run's path, empty without a run
    bool m_RunBytesHeld = false; // m_FileBytes holds the run path's bytes as read in this run
    int64_t m_FileReads = 0;
};

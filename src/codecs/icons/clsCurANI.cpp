/*
 * Reads animated cursor files, which are RIFF files of type ACON, and also plain icon or cursor
 * files as a single still image. Queries and extraction work on the raw file bytes held in the
 * object, finding frames by walking the chunks, while drawing uses a separately loaded animation
 * with its own copies of the frames. GetFrameCount loads that animation, so it must succeed before
 * a step is drawn or mapped to its frame. Spans handed between the methods point into the held
 * bytes and last only until these are replaced. A file run lets several queries share one read of
 * the file.
 */
#include "codecs/icons/clsCurANI.h"
#include "core/ProgramText.h"

#include "codecs/icons/AniSteps.h"

#include "codecs/basCodecMessage.h"
#include "codecs/icons/IconDrawing.h"
#include "codecs/icons/RiffChunks.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO.h"
#include "core/DIBViews.h"
#include "core/basQvMainPro.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/FileIO.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// Reads a little-endian 32-bit value. Out of range gives 0, the same as a stored 0, so callers
// that must tell the two apart check the size first.
int32_t I32(std::span<const uint8_t> f, int64_t at) {
    if (at < 0 || at + 4 > int64_t(f.size()))
        return 0;
    return int32_t(uint32_t(f[size_t(at)]) | (uint32_t(f[size_t(at) + 1]) << 8) |
                   (uint32_t(f[size_t(at) + 2]) << 16) | (uint32_t(f[size_t(at) + 3]) << 24));
}

bool IdAt(std::span<const uint8_t> f, uint64_t at, const char *id) {
    return at + 4 <= f.size() && std::memcmp(f.data() + at, id, 4) == 0;
}

// The value is compared unsigned, so a rate stored as -1 becomes 90, not 1; 0 becomes 1 and 10
// stays 10.
uint8_t ClampRate(uint32_t v) {
    return uint8_t(v == 0 ? 1 : (v > 90 ? 90 : v));
}

} // namespace

// ---- the loaded animation -----------------------------------------------------------------------

namespace {

// The entry of a frame's icon data that the drawing at cx x cy shows: the image nearest to that
// size, the deeper one among equals, of those the icon reader decodes to an image (PNG entries only
// where the session decodes them). Told from the headers alone, so that nothing is decoded to
// choose; -1 when no entry gives an image.
int16_t EntryToDraw(std::span<const uint8_t> inFrame, int32_t cx, int32_t cy) {
    ICONDIR header;
    std::vector<ICONDIRENTRY> dir;
    if (!clsICO::ReadHeaderAndDirectory(inFrame, header, dir) || header.idCount < 1)
        return -1;
    int16_t best = -1;
    int64_t bestDist = 0;
    int16_t bestBPP = 0;
    for (size_t i = 0; i < dir.size(); ++i) {
        const ICONDIRENTRY &de = dir[i];
        int64_t w = 0, h = 0;
        int16_t bpp = 0;
        const clsICO::EntryForm form = clsICO::ClassifyEntry(inFrame, de.dwImageOffset);
        if (form == clsICO::EntryForm::Bitmap) {
            gdi::BITMAPINFOHEADER bih;
            if (!clsICO::ReadInfoHeader(clsICO::EntryBytes(inFrame, de), 0, bih))
                continue;
            // A directory byte of 0 stands for 256, so both at 0 must go with a 256 x 256 picture,
            // whose header height is 512 with the mask.
            if (de.bWidth == 0 && de.bHeight == 0 && !(bih.biWidth == 256 && bih.biHeight == 512))
                continue; // the reader keeps no image of it
            // The header height covers the colour image and the mask below it: 64 means a picture
            // 32 high.
            w = bih.biWidth, h = bih.biHeight / 2, bpp = int16_t(bih.biBitCount);
            if (w < 1 || h < 1 || bpp < 1)
                continue;
        } else if (form == clsICO::EntryForm::PNG && gGdiPlusAvailable) {
            // A PNG stream starts with 8 signature bytes, then the length and name of its first
            // chunk, 4 bytes each. Width and height follow at 16 and 20, big-endian, which is why
            // at least 24 bytes are needed.
            const int64_t at = int64_t(de.dwImageOffset) + 16;
            if (de.dwBytesInRes < 24 || int64_t(de.dwImageOffset) + de.dwBytesInRes > int64_t(inFrame.size()))
                continue;
            io::ByteReader r(inFrame);
            r.seek(size_t(at));
            w = r.u32be(), h = r.u32be();
            if (r.failed() || w < 8 || w > 256 || h < 8 || h > 256)
                continue;
            // The depth comes from the directory, since the PNG's own depth fields are not read.
            bpp = int16_t(de.wBitCount);
        } else {
            continue;
        }
        // The distance adds both sides. Asked for 32 x 32, entries of 16 x 16 and 48 x 48 both
        // score 32, and the one with more bits per pixel wins. When the depth is equal too, the
        // earlier entry stays.
        const int64_t d = std::abs(w - cx) + std::abs(h - cy);
        if (best < 0 || d < bestDist || (d == bestDist && bpp > bestBPP))
            best = int16_t(i), bestDist = d, bestBPP = bpp;
    }
    return best;
}

} // namespace

// What loading an animated cursor file gives: its frames' icon data and the frame of every step; a
// cursor or icon file without animation is one frame drawn at every step. Loading checks every
// frame as the icon reader checks a file before it decodes anything; a frame's entry is decoded
// only when a step of it is drawn, and only the entry drawn (a frame may hold 255 entries, each a
// 256 x 256 picture).
struct clsCurANI::LoadedCursor {
    // False means that frames holds exactly one item and sequence is empty, so this must be tested
    // before sequence is indexed.
    bool animated = false;
    // These are copies, so drawing goes on working after the object's file bytes are replaced or
    // cleared.
    std::vector<std::vector<uint8_t>> frames;
    // Indexed by step, each value a 0-based index into frames; loading checks the range, and Draw
    // relies on it.
    std::vector<int32_t> sequence;
    int32_t steps = 1;
    // The frame and entry that ico holds decoded, -1 for none. Decode uses them to skip work when
    // the same picture is drawn again.
    int32_t decodedFrame = -1;
    int16_t decodedEntry = -1;
    clsICO ico;

    // Byte 2 is the low byte of the file's type word. Only 2 means cursor; other values and data
    // too short to tell count as icon.
    static int16_t FrameType(const std::vector<uint8_t> &inData) {
        return inData.size() > 2 && inData[2] == 2 ? 2 : 1;
    }

    // The frame's directory and entries pass the icon reader's checks; nothing is decoded.
    bool Check(int32_t inFrame) {
        // The empty list of wanted entries keeps the check from decoding. Since ico is shared with
        // Decode, its content is cleared and the record of what it holds is reset, or a later
        // Decode would take an emptied ico for a decoded one.
        const auto &data = frames[size_t(inFrame)];
        const bool ok = ico.OpenICOBytesEntries(data, FrameType(data), {}, gGdiPlusAvailable);
        ico.ClearUp();
        decodedFrame = -1, decodedEntry = -1;
        return ok;
    }

    // Keeps a single decoded entry, so steps that alternate between two frames decode at each
    // change. The record is dropped before opening, so a failure cannot leave ico described by its
    // former content.
    bool Decode(int32_t inFrame, int16_t inEntry) {
        if (decodedFrame == inFrame && decodedEntry == inEntry)
            return true;
        decodedFrame = -1, decodedEntry = -1;
        const auto &data = frames[size_t(inFrame)];
        // One flag per entry up to the wanted one: entry 2 gives false, false, true.
        std::vector<bool> wanted(size_t(inEntry) + 1, false);
        wanted[size_t(inEntry)] = true;
        // PNG images drawn over black keep their colours multiplied by their alpha.
        if (!ico.OpenICOBytesEntries(data, FrameType(data), wanted, gGdiPlusAvailable, false, false, false,
                                     0x000000))
            return false;
        decodedFrame = inFrame, decodedEntry = inEntry;
        return true;
    }

    bool Draw(gdi::HDC inHDC, int32_t inStep, int32_t cx, int32_t cy, gdi::HBRUSH inBrush, int32_t inFlag);
};

// Draws one step, decoding its frame on demand. The entry is chosen anew on each call because it
// depends on the size asked for, so one frame may use different entries at 32 and at 48.
bool clsCurANI::LoadedCursor::Draw(gdi::HDC inHDC, int32_t inStep, int32_t cx, int32_t cy,
                                   gdi::HBRUSH inBrush, int32_t inFlag) {
    int32_t frame = 0;
    if (animated) {
        if (inStep < 0 || inStep >= steps)
            return false;
        // Without animation this is skipped and each step, whatever its number, shows frame 0.
        frame = sequence[size_t(inStep)];
    }
    const int16_t best = EntryToDraw(frames[size_t(frame)], cx, cy);
    if (best < 0 || !Decode(frame, best))
        return false;
    // Opening can succeed and still leave the entry skipped or without a bitmap, so the result is
    // checked before it is drawn.
    const IconEntryData *e = ico.Entry(best);
    if (!e || e->Skipped || !e->DIBXOR.DIBhDIB())
        return false;
    // inFlag is split into its bits: DI_NORMAL is DI_MASK and DI_IMAGE together and draws both.
    return DrawIconEntryAsPlatform(ico, best, inHDC, cx, cy, inBrush, inFlag & DI_MASK, inFlag & DI_IMAGE);
}

// Returns null on any fault and never a partly filled animation. Data that does not begin with
// RIFF is tried as a plain file whose type must be 1 or 2. Otherwise the order is header, frames,
// sequence, then the check of each frame, so a malformed structure is turned away before the icon
// reader sees any frame.
std::unique_ptr<clsCurANI::LoadedCursor> clsCurANI::LoadCursorFromBytes(std::span<const uint8_t> f) {
    auto cur = std::make_unique<LoadedCursor>();
    if (!(f.size() >= 12 && IdAt(f, 0, "RIFF"))) {
        // A cursor or icon file without animation.
        if (f.size() < 6 || (f[2] != 1 && f[2] != 2))
            return nullptr;
        cur->frames.emplace_back(f.begin(), f.end());
        if (!cur->Check(0))
            return nullptr;
        cur->animated = false;
        cur->steps = 1;
        return cur;
    }
    if (!IdAt(f, 8, "ACON"))
        return nullptr;

    // 36 bytes are the nine 32-bit fields of the animation header; the frame count lies at 4 and
    // the step count at 8.
    riff::Chunk anih;
    if (!riff::FindTopLevelChunk(f, "anih", anih) || anih.data.size() < 36)
        return nullptr;
    const int32_t nFrames = I32(anih.data, 4), nSteps = I32(anih.data, 8);
    if (nFrames < 1 || nSteps < 1)
        return nullptr;

    riff::Chunk list;
    if (!riff::FindTopLevelList(f, "fram", list))
        return nullptr;
    riff::ChunkWalk frames = riff::ChunkWalk::InList(f, list);
    riff::Chunk c;
    // Stops at the declared number of frames, so further icon chunks are ignored. Chunks of other
    // kinds are passed over, but one cut off by the end of the file fails the load.
    while (int64_t(cur->frames.size()) < nFrames && frames.Next(c)) {
        if (!c.whole)
            return nullptr;
        if (c.IsNoCase("icon"))
            cur->frames.emplace_back(c.data.begin(), c.data.end());
    }
    if (int64_t(cur->frames.size()) < nFrames)
        return nullptr;

    riff::Chunk seq;
    if (riff::FindTopLevelChunk(f, "seq ", seq)) {
        // The list must cover each step: 3 steps need 12 bytes. Testing this before the resize
        // also keeps a huge declared step count from allocating more than the file can back.
        if (seq.data.size() / 4 < uint64_t(nSteps))
            return nullptr;
        cur->sequence.resize(size_t(nSteps));
        for (int32_t k = 0; k < nSteps; ++k) {
            const int32_t fr = I32(seq.data, 4 * int64_t(k));
            // Draw indexes frames with this value without a test of its own, so one bad index
            // rejects the whole file.
            if (fr < 0 || fr >= nFrames)
                return nullptr;
            cur->sequence[size_t(k)] = fr;
        }
        cur->steps = nSteps;
    } else {
        // Without a sequence the steps are the frames in file order, and there cannot be more
        // steps than frames: 10 steps over 4 frames become 4.
        cur->steps = std::min(nSteps, nFrames);
        cur->sequence.resize(size_t(cur->steps));
        for (int32_t k = 0; k < cur->steps; ++k)
            cur->sequence[size_t(k)] = k;
    }
    // One frame that fails the icon reader's checks rejects the file, so a bad frame shows at load
    // and not halfway through playing.
    for (int32_t i = 0; i < nFrames; ++i)
        if (!cur->Check(i))
            return nullptr;
    cur->animated = true;
    return cur;
}

// ---- life cycle -------------------------------------------------------------------------------------

clsCurANI::clsCurANI() = default;

clsCurANI::~clsCurANI() = default;

// A file run stays begun, but its bytes are gone. The held flag must fall with them, or the next
// ReadFile in the run would pass off the single zero byte as the file.
void clsCurANI::ClearUp() {
    m_Cursor.reset();
    m_FileBytes.assign(1, 0);
    m_RunBytesHeld = false;
}

// Until EndFileRun, ReadFile reads this file once and then reuses the bytes. Bytes already held
// are not trusted, so the run's first read goes to disk; changes made to the file after that go
// unseen until the run ends.
void clsCurANI::BeginFileRun(const QString &inFileSpec) {
    m_RunSpec = inFileSpec;
    m_RunBytesHeld = false;
}

// The bytes stay in memory, but the next ReadFile goes to disk again. The loaded animation is not
// touched.
void clsCurANI::EndFileRun() {
    m_RunSpec.clear();
    m_RunBytesHeld = false;
}

// Fills m_FileBytes, on which the chunk methods work, and so ends the life of spans taken from it
// earlier. Only a hit within a file run leaves them standing.
bool clsCurANI::ReadFile(const QString &inFileSpec) {
    const bool inRun = !m_RunSpec.isEmpty() && inFileSpec == m_RunSpec;
    if (inRun && m_RunBytesHeld)
        return true;
    // Reading another file during a run overwrites the run's bytes, so the flag drops and the
    // run's own file is read again when next asked for. A failed read leaves the bytes empty.
    m_RunBytesHeld = false;
    m_FileBytes.clear();
    if (!FileExists(inFileSpec))
        return false;
    // Counts attempts on existing files, failed ones too; reuse within a run is not counted.
    ++m_FileReads;
    auto bytes = sys::ReadFileBytes(inFileSpec, kMaxFileBytes);
    if (!bytes)
        return false;
    m_FileBytes = std::move(*bytes);
    m_RunBytesHeld = inRun;
    return true;
}

// ---- chunks -----------------------------------------------------------------------------------------

bool clsCurANI::FindChunk(const char *inId, riff::Chunk &out) const {
    return riff::FindTopLevelChunk(m_FileBytes, inId, out);
}

bool clsCurANI::FindFrameList(riff::Chunk &outList) const {
    return riff::FindTopLevelList(m_FileBytes, "fram", outList);
}

// inIndex counts icon chunks in file order, which is a frame number and not a step number. Other
// chunks do not count. outData points into m_FileBytes and is set only on success.
bool clsCurANI::WalkToFrame(const riff::Chunk &inList, int32_t inIndex,
                            std::span<const uint8_t> &outData) const {
    if (inIndex < 0)
        return false;
    const int64_t L = int64_t(m_FileBytes.size());
    riff::ChunkWalk walk = riff::ChunkWalk::InList(m_FileBytes, inList);
    riff::Chunk c;
    int32_t k = 0;
    while (walk.Next(c)) {
        if (!c.IsNoCase("icon"))
            continue;
        // The smallest cursor file must fit after the chunk's size field.
        if (int64_t(c.pos) + 4 > L - (kMinFileBytes + 1))
            return false;
        // Only the frame asked for has to be whole; an earlier one that is not does not end the
        // search here.
        if (k == inIndex) {
            if (!c.whole)
                return false;
            outData = c.data;
            return true;
        }
        ++k;
    }
    return false;
}

// Differs from WalkToFrame at index 0 in leaving out the smallest-file test. outData is set even
// when the chunk is cut off, so it may be used only when the result is true.
bool clsCurANI::FirstFrameData(std::span<const uint8_t> &outData) const {
    riff::Chunk list;
    if (!FindFrameList(list))
        return false;
    riff::ChunkWalk walk = riff::ChunkWalk::InList(m_FileBytes, list);
    riff::Chunk c;
    while (walk.Next(c))
        if (c.IsNoCase("icon")) {
            outData = c.data;
            return c.whole;
        }
    return false;
}

// Maps a step to its frame in the animation that GetFrameCount loaded. Without one, or for a step
// out of range, it gives -1. A plain file has only step 0, which is frame 0.
int32_t clsCurANI::StepFrame(int32_t inStep) const {
    if (!m_Cursor || inStep < 0 || inStep >= (m_Cursor->animated ? m_Cursor->steps : 1))
        return -1;
    if (!m_Cursor->animated)
        return 0;
    const int32_t frame = m_Cursor->sequence[size_t(inStep)];
    return frame >= 0 && size_t(frame) < m_Cursor->frames.size() ? frame : -1;
}

// Shared start of the size, hot spot and depth queries: it finds one directory entry of the first
// frame. On success outEntry is the entry's offset in outData and its 16 bytes are known to lie
// inside, so callers index them without further tests.
bool clsCurANI::SelectFirstFrameEntry(const QString &inFileSpec, int32_t inGroupIndex,
                                      std::span<const uint8_t> &outData, size_t &outEntry) {
    const int32_t g = GetGroupCount(inFileSpec, 0, false);
    if (g == 0)
        return false;
    if (!ReadFile(inFileSpec) || !FirstFrameData(outData))
        return false;
    if (outData.size() < 5)
        return false;
    const int32_t c = outData[4];
    // A frame with one image, or a group index out of range, falls back to entry 0 and is no
    // failure.
    const int32_t sel = (c != 1 && inGroupIndex >= 0 && inGroupIndex < g) ? inGroupIndex : 0;
    // The directory starts after the 6-byte header with 16 bytes per entry, so entry 1 lies at 22
    // and needs 38 bytes of data.
    outEntry = 6 + 16 * size_t(sel);
    return outEntry + 16 <= outData.size();
}

// ---- opening and queries ------------------------------------------------------------------------------

int32_t clsCurANI::OpenANI(const QString &inFileSpec) {
    try {
        // The tests run from cheap to costly, and each failure sets its code and falls through to
        // the common end. The file name and frame count are stored only when all of them have
        // passed.
        if (!FileExists(inFileSpec)) {
            m_ErrorNum = ErrFileNotFound;
        } else if (!ReadFile(inFileSpec) || m_FileBytes.size() < size_t(kMinFileBytes)) {
            // too short: a failure with no code of its own
        } else if (!IdAt(m_FileBytes, 0, "RIFF")) {
            m_ErrorNum = ErrNotRIFF;
        } else {
            const int32_t g = GetGroupCount(inFileSpec, 0, false);
            if (g == 0) {
                m_ErrorNum = ErrGroupCount;
            } else {
                m_GroupCount = g;
                const int32_t n = GetFrameCount(inFileSpec);
                if (n == 0) {
                    // GetFrameCount has already set a code of its own when it returns 0 for a
                    // failed load; this one replaces it.
                    m_ErrorNum = ErrFrameCount;
                } else {
                    m_FrameCount = n;
                    m_FileSpec = inFileSpec;
                    return 0;
                }
            }
        }
    } catch (...) {
    }
    // Gives a failure that set no code, such as a file too short or an exception, a code other
    // than 0, since 0 means success.
    if (m_ErrorNum == 0)
        m_ErrorNum = ErrUnexpected;
    return m_ErrorNum;
}

// Loads the animation as well as counting: StepFrame and FrameDraw work on the m_Cursor it leaves
// behind. The count is in steps, not stored frames, so 2 frames played in the sequence 0, 1, 0, 1
// give 4. A plain file gives 1, a failure 0.
int32_t clsCurANI::GetFrameCount(const QString &inFileSpec) {
    try {
        // Dropped first, so that a failed load does not leave the previous file's animation to be
        // drawn.
        m_Cursor.reset();
        if (ReadFile(inFileSpec))
            m_Cursor = LoadCursorFromBytes(m_FileBytes);
        if (!m_Cursor) {
            m_ErrorNum = ErrCursorHandle;
            return 0;
        }
        // The DC is made only to find out whether one can be had, and is deleted at once.
        const gdi::HDC dc = gdi::CreateCompatibleDC(0);
        if (!dc) {
            m_ErrorNum = ErrMemoryDC;
            return 0;
        }
        gdi::DeleteDC(dc);
        return m_Cursor->animated ? m_Cursor->steps : 1;
    } catch (...) {
        return 0;
    }
}

// Counts the images in the frame at inIndex. With inAllowAnySize this is the directory's own
// count. Otherwise a single image counts whatever its size, and among several only 32 x 32 and 48
// x 48 do: entries of 16, 32 and 48 give 2. The result 0 also stands for an unreadable file or a
// missing frame.
int32_t clsCurANI::GetGroupCount(const QString &inFileSpec, int32_t inIndex, bool inAllowAnySize) {
    try {
        if (!ReadFile(inFileSpec))
            return 0;
        riff::Chunk list;
        if (!FindFrameList(list))
            return 0;
        std::span<const uint8_t> data;
        if (!WalkToFrame(list, inIndex, data) || data.size() < 5)
            return 0;
        const int32_t c = data[4];
        if (inAllowAnySize)
            return c;
        if (c == 1)
            return 1;
        int32_t n = 0;
        for (int32_t j = 0; j < c; ++j) {
            const size_t e = 6 + 16 * size_t(j);
            // A directory that ends before its declared count makes the whole count 0, not a
            // partial one.
            if (e + 2 > data.size())
                return 0;
            const uint8_t w = data[e], h = data[e + 1];
            if ((w == 32 && h == 32) || (w == 48 && h == 48))
                ++n;
        }
        return n;
    } catch (...) {
        return 0;
    }
}

// The arguments keep their values when no entry is found, so the caller sets defaults beforehand.
// The values are the directory bytes as stored, where a side of 256 reads 0.
void clsCurANI::GetFrameWidthAndHeight(const QString &inFileSpec, int32_t &inW, int32_t &inH,
                                       int32_t inGroupIndex) {
    std::span<const uint8_t> data;
    size_t e = 0;
    if (!SelectFirstFrameEntry(inFileSpec, inGroupIndex, data, e))
        return;
    inW = data[e];
    inH = data[e + 1];
}

void clsCurANI::getFrameHotspot(const QString &inFileSpec, int32_t &inX, int32_t &inY, int32_t inGroupIndex) {
    std::span<const uint8_t> data;
    size_t e = 0;
    if (!SelectFirstFrameEntry(inFileSpec, inGroupIndex, data, e))
        return;
    // Only in a cursor do these fields of the entry hold the hot spot; in an icon the same bytes
    // are planes and bit count. The arguments then stay as they were.
    if (data[2] != 2)
        return;
    inX = data[e + 4];
    inY = data[e + 6];
}

void clsCurANI::getFrameBPP(const QString &inFileSpec, int32_t &inBPP, int32_t inGroupIndex) {
    std::span<const uint8_t> data;
    size_t e = 0;
    if (!SelectFirstFrameEntry(inFileSpec, inGroupIndex, data, e))
        return;
    // The entry's last field is the offset of the image within the frame. The bit count is the
    // 16-bit value at 14 of the bitmap header there, hence the need for 16 bytes.
    const int64_t off = I32(data, int64_t(e) + 12);
    if (off < 0 || off + 16 > int64_t(data.size()))
        return;
    inBPP = int16_t(uint16_t(data[size_t(off) + 14] | (data[size_t(off) + 15] << 8)));
}

// Gives one duration per step, in sixtieths of a second. A rate chunk takes precedence over the
// single rate in the animation header. When the animation cannot be loaded, inArr is left as it
// was.
void clsCurANI::GetJiffies(const QString &inFileSpec, std::vector<uint8_t> &inArr) {
    try {
        const int32_t n = GetFrameCount(inFileSpec);
        if (n == 0)
            return;
        // Entries that find no rate below keep this 0, which ClampRate never returns, so a missing
        // rate can be told from a stored one.
        inArr.assign(size_t(n), 0);
        if (!ReadFile(inFileSpec))
            return;
        riff::Chunk anih, rate;
        if (!FindChunk("anih", anih))
            return;
        if (FindChunk("rate", rate)) {
            // The whole 32-bit rate is held to 1 .. 90; a rate list shorter than the steps leaves
            // the later steps at 0.
            for (int32_t k = 0; k < n && 4 * (size_t(k) + 1) <= rate.data.size(); ++k)
                inArr[size_t(k)] = ClampRate(uint32_t(I32(rate.data, 4 * int64_t(k))));
            return;
        }
        if (anih.data.size() < 32)
            return;
        // The default rate, at 28 in the animation header, applies to all steps alike.
        const uint8_t v = ClampRate(uint32_t(I32(anih.data, 28)));
        std::fill(inArr.begin(), inArr.end(), v);
    } catch (...) {
    }
}

// inFrameIndex is a step number, and GetFrameCount must have loaded the animation. Arguments out
// of range are replaced, not refused: the step by 0, the flag by DI_NORMAL, and any size but 32 x
// 32 or 48 x 48 by 32 x 32. inW and inH return the size used.
bool clsCurANI::FrameDraw(gdi::HDC inHDC, int32_t inFrameIndex, int32_t inFlag, int32_t &inW, int32_t &inH,
                          int32_t inBgdColor) {
    try {
        if (inFrameIndex < 0 || inFrameIndex > m_FrameCount - 1)
            inFrameIndex = 0;
        if (inFlag < 1 || inFlag > 3)
            inFlag = DI_NORMAL;
        if (!((inW == 32 && inH == 32) || (inW == 48 && inH == 48)))
            inW = inH = 32;
        // A colour outside 0 .. 0xFFFFFF, such as -1, means no background brush, and 0 is passed
        // on.
        gdi::HBRUSH brush = 0;
        if (inBgdColor >= 0 && inBgdColor <= 0xFFFFFF)
            brush = gdi::CreateSolidBrush(gdi::COLORREF(inBgdColor));
        // The result is kept so that the brush, owned here, can be deleted before returning.
        const bool ok = m_Cursor && m_Cursor->Draw(inHDC, inFrameIndex, inW, inH, brush, inFlag);
        if (brush)
            gdi::DeleteObject(brush);
        return ok;
    } catch (...) {
        return false;
    }
}

// ---- reports and messages -----------------------------------------------------------------------------

QString clsCurANI::OpenErrorMessage(int32_t inErrNum) {
    QString text;
    switch (inErrNum) {
    case ErrFileNotFound:
        text = QStringLiteral("File not found.");
        break;
    case ErrNotRIFF:
        text = QStringLiteral("File not beginning with RIFF.");
        break;
    case ErrGroupCount:
        text = QStringLiteral("Failed to obtain cursor group count.");
        break;
    case ErrFrameCount:
        text = QStringLiteral("Failed to obtain frame count.");
        break;
    case ErrCursorHandle:
        text = QStringLiteral("Failed to get cursor handle.");
        break;
    case ErrMemoryDC:
        text = QStringLiteral("Failed to get memory DC handle.");
        break;
    case ErrUnexpected:
        text = QStringLiteral("Unexpected error occurred on open file.");
        break;
    // An unknown code still gives a message, with its number and no text.
    default:
        break;
    }
    return QStringLiteral("Error: ") + QString::number(inErrNum) + QStringLiteral("   ") + text;
}

void clsCurANI::FlagErrMsgOpen(int32_t inErrNum) {
    codecs::ShowMessage(OpenErrorMessage(inErrNum), codecs::ProgramTitle(), codecs::MsgIcon::None);
}

QString clsCurANI::ANIHeaderText(const ANIHeaderRecord &h) {
    const QString planes = QStringLiteral("width %1, height %2, bit count %3, planes %4")
                               .arg(h.Width)
                               .arg(h.Height)
                               .arg(h.BitCount)
                               .arg(h.Planes);
    return QStringLiteral("ANI HEADER:") + kCrLf + kCrLf + QStringLiteral("Construc Size:  ") +
           QString::number(h.cbSize) + kCrLf + QStringLiteral("Header Size:  ") +
           QString::number(h.HeaderSize) + kCrLf + QStringLiteral("Frames:  ") + QString::number(h.Frames) +
           kCrLf + QStringLiteral("Steps:  ") + QString::number(h.Steps) + kCrLf +
           QStringLiteral("Planes:  ") + planes + kCrLf + QStringLiteral("Jiffies:  ") +
           QString::number(h.JifRate) + kCrLf + QStringLiteral("Type:  ") + QString::number(h.Flags);
}

QString clsCurANI::FrameBitmapInfoText(int32_t inIndex, const gdi::BITMAPINFOHEADER &b) {
    const int64_t bits = int16_t(b.biBitCount);
    // Scanlines are padded to whole 32-bit units: 33 pixels of 24 bits are 792 bits, which round
    // up to 25 units or 100 bytes.
    const int64_t perLine = ((bits * b.biWidth + 31) / 32) * 4;
    // Half the stored height is the colour image without its mask. A 32 x 32 picture of 24 bits
    // has 96 bytes a line, hence 3072 in all.
    const int64_t h = b.biHeight / 2;
    // A product past 64 bits is no size at all: nothing to report.
    int64_t total = 0;
    if (__builtin_mul_overflow(h, perLine, &total))
        return QString();
    return QStringLiteral("Bitmap info of Frame ") + QString::number(int64_t(inIndex) + 1) + kCrLf + kCrLf +
           QStringLiteral("BIH size:   ") + QString::number(b.biSize) + kCrLf + QStringLiteral("Width:   ") +
           QString::number(b.biWidth) + kCrLf + QStringLiteral("Height:   ") + QString::number(b.biHeight) +
           QStringLiteral("   (height x 2)") + kCrLf + QStringLiteral("BPP (BitCount):   ") +
           QString::number(bits) + kCrLf + QStringLiteral("Planes:   ") +
           QString::number(int16_t(b.biPlanes)) + kCrLf + QStringLiteral("SizeImage:   ") +
           QString::number(b.biSizeImage) +
           QStringLiteral("   (Be left 0 if uncompressed.   If calculated,  ") + kCrLf +
           QStringLiteral("  then  Bytes Per Scanline  ") + QString::number(perLine) +
           QStringLiteral("  x  ") + QStringLiteral(" Height  ") + QString::number(h) +
           QStringLiteral("  =  ") + QStringLiteral(" ") + QString::number(total) + QStringLiteral(")");
}

// When the file has no complete header chunk, m_Header keeps its earlier values and the message
// still appears with them.
void clsCurANI::showANIheader(const QString &inFileSpec) {
    try {
        if (!ReadFile(inFileSpec) || m_FileBytes.empty())
            return;
        riff::Chunk anih;
        // The 40 bytes after the chunk's name are its size field, which goes to cbSize, and the
        // nine fields of the header.
        if (FindChunk("anih", anih) && anih.pos + 4 + 40 <= m_FileBytes.size()) {
            const std::span<const uint8_t> f(m_FileBytes);
            const size_t a = anih.pos;
            // The order must match the fields' order in the file, since the loop fills them by
            // position.
            int32_t *fields[] = {
                &m_Header.cbSize, &m_Header.HeaderSize, &m_Header.Frames, &m_Header.Steps,   &m_Header.Width,
                &m_Header.Height, &m_Header.BitCount,   &m_Header.Planes, &m_Header.JifRate, &m_Header.Flags};
            for (int i = 0; i < 10; ++i)
                *fields[i] = I32(f, int64_t(a) + 4 + 4 * i);
        }
        codecs::ShowMessage(ANIHeaderText(m_Header), codecs::ProgramTitle(), codecs::MsgIcon::None);
    } catch (...) {
    }
}

void clsCurANI::showFrameBitmapInfo(const QString &inFileSpec, int32_t inIndex) {
    try {
        if (!ReadFile(inFileSpec))
            return;
        riff::Chunk list;
        if (!FindFrameList(list))
            return;
        std::span<const uint8_t> data;
        if (!WalkToFrame(list, inIndex, data) || data.size() < 5)
            return;
        // The header is looked for right behind the directory, at 22 for one image and 38 for two,
        // not through an entry's offset.
        const int64_t at = 6 + 16 * int64_t(data[4]);
        gdi::BITMAPINFOHEADER b;
        if (!clsICO::ReadInfoHeader(data, at, b))
            return;
        const QString text = FrameBitmapInfoText(inIndex, b);
        if (!text.isEmpty())
            codecs::ShowMessage(text, codecs::ProgramTitle(), codecs::MsgIcon::None);
    } catch (...) {
    }
}

// ---- extraction -------------------------------------------------------------------------------------

bool clsCurANI::OneImageData(std::span<const uint8_t> inFrame, int32_t inGroup, std::vector<uint8_t> &out) {
    // Builds a file of one image out of a frame: the 6-byte header, the chosen entry and its image
    // data. The sizes and offsets come from the file, so each is checked before it is used for
    // copying.
    const size_t e = 6 + 16 * size_t(inGroup);
    if (inGroup < 0 || e + 16 > inFrame.size())
        return false;
    const int64_t n = I32(inFrame, int64_t(e) + 8);
    const int64_t off = I32(inFrame, int64_t(e) + 12);
    // The sum is taken in 64 bits; two large 32-bit values could overflow and slip past the test.
    if (n < 0 || off < 0 || off + n > int64_t(inFrame.size()))
        return false;
    out.assign(inFrame.begin(), inFrame.begin() + 6);
    // The header is the frame's own, so its type is kept; only the image count is rewritten, to 1.
    out[4] = 1;
    out[5] = 0;
    out.insert(out.end(), inFrame.begin() + int64_t(e), inFrame.begin() + int64_t(e) + 16);
    // Bytes 18 to 21 are the entry's image offset. With a single entry the image starts at 6 + 16
    // = 22.
    out[18] = 22, out[19] = 0, out[20] = 0, out[21] = 0;
    out.insert(out.end(), inFrame.begin() + off, inFrame.begin() + off + n);
    return true;
}

// inFrameIndex counts stored frames, not steps. A frame with several images is cut down to the one
// at inGroupIndex; with one image, or an index out of range, the frame is written as it stands.
bool clsCurANI::ExtractFrame(const QString &inDestFileSpec, const QString &inFileSpec, int32_t inFrameIndex,
                             int32_t inGroupIndex) {
    try {
        const int32_t g = GetGroupCount(inFileSpec, 0, false);
        if (g == 0)
            return false;
        if (!ReadFile(inFileSpec))
            return false;
        riff::Chunk list;
        std::span<const uint8_t> data;
        if (!FindFrameList(list) || !WalkToFrame(list, inFrameIndex, data) || data.size() < 5)
            return false;
        std::vector<uint8_t> out;
        if (data[4] != 1 && inGroupIndex >= 0 && inGroupIndex < g) {
            if (!OneImageData(data, inGroupIndex, out))
                return false;
        } else {
            out.assign(data.begin(), data.end());
        }
        if (out.size() < 14)
            return false;
        // An icon frame is turned into a cursor. Bytes 10 to 13 are planes and bit count in an
        // icon but the hot spot in a cursor, so they are zeroed, or the old values would be read
        // as a position.
        if (out[2] == 1) {
            out[2] = 2;
            std::fill(out.begin() + 10, out.begin() + 14, uint8_t(0));
        }
        return sys::WriteFileAtomic(inDestFileSpec, out);
    } catch (...) {
        return false;
    }
}

// Writes an animation in which each frame keeps only the image at inGroupIndex. When there is one
// group already, the file is copied unchanged and inGroupIndex is not looked at.
bool clsCurANI::ExtractGroup(const QString &inDestFileSpec, const QString &inFileSpec, int32_t inGroupIndex) {
    try {
        const int32_t g = GetGroupCount(inFileSpec, 0, false);
        if (g == 0)
            return false;
        if (g == 1) {
            if (!ReadFile(inFileSpec))
                return false;
            // A copy of its own, because events handled below could lead to another read that
            // replaces m_FileBytes before the sizes are compared.
            const std::vector<uint8_t> copy = m_FileBytes;
            if (!sys::WriteFileAtomic(inDestFileSpec, copy))
                return false;
            sys::ProcessPendingEvents();
            // The written file is read back, and only its length is compared.
            const auto back = sys::ReadFileBytes(inDestFileSpec, kMaxFileBytes);
            return back && back->size() == copy.size();
        }
        if (inGroupIndex < 0 || inGroupIndex >= g)
            return false;
        // Every frame chunk of the animation is rewritten; without a loadable animation nothing is
        // written.
        if (GetFrameCount(inFileSpec) == 0 || !m_Cursor)
            return false;
        // A plain icon or cursor file has no frame list to rewrite, so it counts as no frames and
        // fails.
        const size_t n = m_Cursor->animated ? m_Cursor->frames.size() : 0;
        if (n == 0)
            return false;
        if (!ReadFile(inFileSpec))
            return false;
        riff::Chunk list;
        if (!FindFrameList(list))
            return false;
        // A list chunk starts with its name and size, 4 bytes each, so its type "fram" lies 8
        // bytes in.
        const size_t fram = list.pos + 8;
        const std::span<const uint8_t> f(m_FileBytes);
        io::ByteWriter out;
        out.bytes(f.subspan(0, fram + 4)); // everything up to and including "fram"
        riff::ChunkWalk walk = riff::ChunkWalk::InList(f, list);
        riff::Chunk c;
        std::vector<uint8_t> one;
        // The rebuilt list holds icon chunks only, so another kind of chunk among the first n ends
        // the extraction. Nothing has been written to disk by then.
        for (size_t k = 0; k < n; ++k) {
            if (!walk.Next(c) || !c.IsNoCase("icon") || !c.whole)
                return false;
            if (!OneImageData(c.data, inGroupIndex, one))
                return false;
            out.bytes("icon", 4);
            // The chunk size leaves out the pad byte: 745 bytes are recorded as 745 and take up
            // 746.
            out.u32le(uint32_t(one.size()));
            out.bytes(one);
            if (one.size() & 1)
                out.u8(0); // the pad byte after a chunk of odd size
        }
        // The sizes of the new file as written.
        out.patch32le(4, uint32_t(out.size() - 8));
        // Each size counts the bytes after its own field. If the new file is 1000 bytes long and
        // "fram" lies at 100, the RIFF size is 992 and the list size 900, since the list runs to
        // the end of the file.
        out.patch32le(fram - 4, uint32_t(out.size() - fram));
        return sys::WriteFileAtomic(inDestFileSpec, out.buffer());
    } catch (...) {
        return false;
    }
}

// Loads the file into ioANI, replacing the animation held there, and lists the frame of each step.
// The result is empty when loading fails or when any step has no frame, so a caller never gets a
// partial list.
std::vector<int32_t> AniStepFrames(clsCurANI &ioANI, const QString &inFileSpec) {
    const int32_t steps = ioANI.GetFrameCount(inFileSpec);
    std::vector<int32_t> frames;
    frames.reserve(size_t(std::max(steps, 0)));
    for (int32_t k = 0; k < steps; ++k) {
        const int32_t f = ioANI.StepFrame(k);
        if (f < 0)
            return {};
        frames.push_back(f);
    }
    return frames;
}

/*
 * Turns GIF bytes into a document of frame records and control records, edits that frame list and
 * codes it back into GIF bytes. A load runs the file through ReadGifFile, LoadBytes and
 * ParseStream, where WalkBlocks hands each extension or image to a handler that fills the records.
 * The two record lists run in parallel, one image with its palette and one set of timing and
 * transparency flags per frame, so whatever inserts, erases or swaps has to touch both. Frame
 * numbers start at 1, and an empty document still holds one blank record. After a change to
 * palette, pixels or transparency, FrameMask brings the mask and the image's own colour table back
 * in step with the records.
 */
#include "gif/clsGIF.h"

#include "core/DIBViews.h"
#include "core/basQvMainPro.h"
#include "core/clsPal.h"
#include "gif/GIFMessageService.h"
#include "gif/GifLzw.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>

namespace {

// The screen and the first image share these larger limits; every later image gets the smaller
// pair below. The side limit stays within a signed 16-bit number, because I16 reads sizes as
// signed.
constexpr int32_t kMaxScreenSide = 32760;
constexpr int32_t kMaxScreenPixels = 25000000;
// Besides capping later images, the pixel limit serves as the screen limit for files given to
// FrameInsertImage and as the size above which ParseStream gives its row buffer back.
constexpr int32_t kMaxLaterSide = 2000;
constexpr int32_t kMaxLaterPixels = 3000000;
// Decoding the images of all frames.
constexpr int32_t kEveryFrame = std::numeric_limits<int32_t>::max();
// A file shorter than its header and logical screen descriptor cannot be a GIF file.
constexpr size_t kMinGifFile = 13;

// Little-endian and signed. A stored side of 40000 comes out as -25536, so the tests for a size
// below 1 reject it as well; offsets and delays keep their bit pattern and are written back
// unchanged by i16le.
int16_t I16(const uint8_t *p) {
    return int16_t(uint16_t(p[0] | (p[1] << 8)));
}

QString Latin1Text(std::span<const uint8_t> s) {
    return QString::fromLatin1(reinterpret_cast<const char *>(s.data()), qsizetype(s.size()));
}

// Colour of palette entry i (blue, green, red, 0 layout) as red + 256 x green + 65536 x blue.
int32_t EntryRGB(const std::array<uint8_t, 1024> &pal, int32_t i) {
    return int32_t(pal[size_t(4 * i + 2)]) | (int32_t(pal[size_t(4 * i + 1)]) << 8) |
           (int32_t(pal[size_t(4 * i)]) << 16);
}

// Smallest k of at least 1 with 2^k at least the entry count (8 for anything above 128).
int32_t TableBits(int32_t entries) {
    // Five entries give 3 bits (2 and 4 are too small, 8 fits); 0 or 1 entry still gives 1 bit, as
    // a GIF colour table cannot hold fewer than two colours.
    int32_t k = 1;
    while (k < 8 && (1 << k) < entries)
        ++k;
    return k;
}

// The minimum code size of an image coded against a table of that many bits (never below 2).
int32_t MinCodeSize(int32_t tableBits) {
    // A two-colour table is described with 1 bit but its pixels are coded with code size 2, which
    // is the smallest the GIF format allows.
    return tableBits > 1 ? tableBits : 2;
}

// Reads a chain of data sub-blocks starting at the size byte at pos into out (the data bytes in
// file order). Leaves pos on the terminating 0. False when the chain runs past the data.
bool ReadDataSubBlocks(const io::ByteReader &r, size_t &pos, std::vector<uint8_t> &out) {
    // Clearing keeps the capacity, so one buffer can be passed in for block after block without a
    // new allocation each time.
    out.clear();
    const size_t size = r.size();
    for (;;) {
        if (pos >= size)
            return false;
        const uint8_t n = r.data()[pos];
        if (n == 0)
            return true;
        // n is above 0 here, so an empty span can only mean that the announced bytes run past the
        // end of the data.
        const auto blk = r.at(pos + 1, n);
        if (blk.empty())
            return false;
        out.insert(out.end(), blk.begin(), blk.end());
        // Steps over the size byte and its data to the next size byte. With n = 3 at pos 10 the
        // data is at 11 to 13 and the next size byte at 14.
        pos += size_t(n) + 1;
    }
}

// Walks the chain by the same rules as ReadDataSubBlocks, with pos left on the terminating 0, but
// copies nothing.
bool SkipDataSubBlocks(const io::ByteReader &r, size_t &pos) {
    const size_t size = r.size();
    for (;;) {
        if (pos >= size)
            return false;
        const uint8_t n = r.data()[pos];
        if (n == 0)
            return true;
        if (r.at(pos + 1, n).empty())
            return false;
        pos += size_t(n) + 1;
    }
}

// A colour table of 'entries' triplets red, green, blue into a 256-entry blue, green, red, 0 block.
void StoreTable(std::span<const uint8_t> tab, int32_t entries, std::array<uint8_t, 1024> &pal) {
    // Entries from 'entries' up to 255 are not touched, so the caller decides what they hold; a
    // load starts from blocks filled with 0.
    for (int32_t i = 0; i < entries; ++i) {
        pal[size_t(4 * i)] = tab[size_t(3 * i + 2)];
        pal[size_t(4 * i + 1)] = tab[size_t(3 * i + 1)];
        pal[size_t(4 * i + 2)] = tab[size_t(3 * i)];
        pal[size_t(4 * i + 3)] = 0;
    }
}

// Reads a colour table of 'entries' triplets at pos into pal and moves pos past it: 0, or 20 when
// the table runs past the data, 11 when nothing follows it.
int16_t ReadColorTable(const io::ByteReader &r, size_t &pos, int32_t entries,
                       std::array<uint8_t, 1024> &pal) {
    const auto tab = r.at(pos, size_t(3 * entries));
    if (tab.empty())
        return 20;
    StoreTable(tab, entries, pal);
    pos += size_t(3 * entries);
    // The callers read the byte at pos straight after the table without a test of their own,
    // WalkBlocks as a block introducer and the image handlers as the code size. Ending the read
    // here keeps that index within the data.
    if (pos >= r.size())
        return 11;
    return 0;
}

// An application extension from its block size byte at pos: 0 with pos on the chain's terminating 0
// and loops the NETSCAPE2.0 loop count (-1 for any other application), or 11, 20.
int16_t ReadApplicationExtension(const io::ByteReader &r, size_t &pos, std::vector<uint8_t> &data,
                                 int32_t &loops) {
    loops = -1;
    // Twelve bytes are the block size byte plus 11 bytes of application identifier and
    // authentication code, which is why the comparison further down starts at offset 1.
    const auto app = r.at(pos, 12);
    if (app.empty())
        return 11;
    pos += 12;
    if (pos >= r.size())
        return 11;
    // The sub-blocks are read for every application, not just for the one looked for, because pos
    // has to end on the terminating 0 either way. The caller's buffer is overwritten each time.
    if (!ReadDataSubBlocks(r, pos, data))
        return 20;
    if (std::memcmp(app.data() + 1, "NETSCAPE2.0", 11) == 0) {
        // Three bytes are needed: the id and two for the count. The data 01 0A 00 gives 10 loops;
        // 01 00 01 gives 256.
        if (data.size() < 3)
            return 20;
        // After the sub-block id byte: the loop count, low byte first.
        loops = data[1] | (data[2] << 8);
    }
    return 0;
}

// Answers of the block handlers of WalkBlocks besides 0 and the load error codes.
constexpr int16_t kEndOfBlocks = -1; // stop reading: what is read is the whole file
// Both special answers are negative, so they cannot be mistaken for 0 or for a load error code,
// which are all positive.
constexpr int16_t kNotHandled = -2;  // an extension the reader has no use for: skipped

// Walks the blocks from pos (the first after the global colour table) up to the trailer. An extension
// goes to onExtension(label, pos), pos on the byte after the label; an image to onImage(pos), pos on
// the byte after the separator. A handler answers 0 with pos on the last byte of its block,
// kEndOfBlocks (images) to stop, kNotHandled (extensions) to skip the block's sub-blocks, or a load
// error code. Any other byte is passed over. 0 at the trailer or a stop, else the error code.
template <class OnExtension, class OnImage>
int16_t WalkBlocks(const io::ByteReader &r, size_t pos, OnExtension onExtension, OnImage onImage) {
    const std::span<const uint8_t> s = r.data();
    const size_t size = r.size();
    for (;;) {
        // Read without a bounds test: pos must be below size on entry, and each way round the loop
        // has passed the increment test at its end. A handler that answers 0 must therefore leave
        // pos inside the data.
        const uint8_t b = s[pos];
        if (b == 0x21) {
            if (++pos >= size)
                return 11;
            const uint8_t label = s[pos];
            if (++pos >= size)
                return 11;
            int16_t code = onExtension(label, pos);
            // pos is on the byte after the label, which is where the first sub-block size stands,
            // so the chain can be skipped from there without knowing the label.
            if (code == kNotHandled)
                code = SkipDataSubBlocks(r, pos) ? 0 : 20;
            if (code != 0)
                return code;
        } else if (b == 0x2C) {
            if (++pos >= size)
                return 11;
            const int16_t code = onImage(pos);
            // A stop counts as success: the caller keeps the frames gathered so far, and what
            // follows in the file is not looked at.
            if (code == kEndOfBlocks)
                return 0;
            if (code != 0)
                return code;
        } else if (b == 0x3B) {
            return 0;
        }
        // Moves from the last byte of the finished block to the next introducer. Data that ends
        // before a trailer comes out here with 11, so such a file is an error unless an image
        // handler has asked to stop earlier.
        if (++pos >= size)
            return 11;
    }
}

// An image descriptor's 9 bytes at pos; pos moved past them. Empty when they, or anything after them,
// are missing.
std::span<const uint8_t> ReadImageDescriptor(const io::ByteReader &r, size_t &pos) {
    const auto desc = r.at(pos, 9);
    if (desc.empty())
        return {};
    pos += 9;
    // At least the code size or a colour table must follow the descriptor. The test lets the image
    // handlers read the byte at pos directly.
    if (pos >= r.size())
        return {};
    return desc;
}

// The comment extension: 21 FE, the text in sub-blocks of up to 255 bytes, 00.
void WriteComment(io::ByteWriter &w, const QString &comment) {
    // The text is stored in Windows-1252.
    const QByteArray ansi = sys::ToCp1252(comment);
    const std::vector<uint8_t> bytes(ansi.begin(), ansi.end());
    w.u8(0x21);
    w.u8(0xFE);
    size_t at = 0;
    // A text of 600 bytes becomes sub-blocks of 255, 255 and 90. The loop never writes a size of 0
    // itself, since that byte would end the chain early; an empty text leaves only the final 0.
    while (at < bytes.size()) {
        const size_t n = std::min<size_t>(255, bytes.size() - at);
        w.u8(uint8_t(n));
        w.bytes(bytes.data() + at, n);
        at += n;
    }
    w.u8(0);
}

// Blue, green, red of palette entry pos, as red, green, blue.
void EntryGet(const std::array<uint8_t, 1024> &pal, int16_t pos, int16_t &inR, int16_t &inG, int16_t &inB) {
    // The position is not tested here or in EntrySet: the public methods call CheckPos first,
    // which keeps 4 * pos + 2 within the 1024 bytes.
    inB = pal[size_t(4 * pos)];
    inG = pal[size_t(4 * pos + 1)];
    inR = pal[size_t(4 * pos + 2)];
}

void EntrySet(std::array<uint8_t, 1024> &pal, int16_t pos, uint8_t inR, uint8_t inG, uint8_t inB) {
    pal[size_t(4 * pos)] = inB;
    pal[size_t(4 * pos + 1)] = inG;
    pal[size_t(4 * pos + 2)] = inR;
}

// The whole 1024-byte block into inArr (grown to 1024 bytes when shorter).
void PaletteOut(const std::array<uint8_t, 1024> &pal, std::vector<uint8_t> &inArr) {
    // A longer array keeps its length and whatever it holds from byte 1024 on.
    if (inArr.size() < 1024)
        inArr.resize(1024);
    std::memcpy(inArr.data(), pal.data(), 1024);
}

// Up to 1024 bytes from inPtr into the block; nothing for a null pointer or a length of 0 or less.
void PaletteIn(std::array<uint8_t, 1024> &pal, const uint8_t *inPtr, int32_t inLength) {
    if (inPtr == nullptr || inLength <= 0)
        return;
    std::memcpy(pal.data(), inPtr, size_t(std::min(inLength, 1024)));
}

// The first of the first n entries with colour rgb; 0 when none has it.
uint8_t FindEntry(const std::array<uint8_t, 1024> &pal, int32_t n, int32_t rgb) {
    // The answer 0 stands for a match at entry 0 as well as for no match, so callers that must
    // tell the two apart cannot use this search; GlobalPaletteR_G_B_Find answers -1 instead. With
    // n = 0 nothing is compared.
    for (int32_t i = 0; i < n; ++i)
        if (EntryRGB(pal, i) == rgb)
            return uint8_t(i);
    return 0;
}

// Record inFrame (numbered from 1) of a record list.
template <class Records> auto &RecordAt(Records &v, int16_t inFrame) {
    // Tests against the list and not against m_FramesCount, so a record can be reached while a
    // load is still filling it and the count is still 0. The reference it returns is good only
    // until the list grows, shrinks or is reordered.
    if (inFrame < 1 || size_t(inFrame) > v.size())
        throw GIFRangeError("frame number out of range");
    return v[size_t(inFrame - 1)];
}

// Inserts a frame and its control record at index at, padding both lists to at records first.
void InsertRecords(std::vector<GIFFrame> &frames, std::vector<GIFFrameControl> &controls, size_t at,
                   GIFFrame &&frame) {
    // Insertion can move all records in memory, so references from Rec or Ctl have to be taken
    // again afterwards. The new control record starts with default values; the caller fills it.
    if (frames.size() < at)
        frames.resize(at);
    if (controls.size() < at)
        controls.resize(at);
    frames.insert(frames.begin() + ptrdiff_t(at), std::move(frame));
    controls.insert(controls.begin() + ptrdiff_t(at), GIFFrameControl{});
}

void SwapRecords(std::vector<GIFFrame> &frames, std::vector<GIFFrameControl> &controls, size_t a, size_t b) {
    // Swapping the same pair in both lists keeps each image with its own delay, disposal and
    // transparency. The indices count from 0 and are not tested here.
    std::swap(frames[a], frames[b]);
    std::swap(controls[a], controls[b]);
}

// Header test on a file's first bytes: 0, 3, 4 or 6; the screen size tested only when maxScreenPixels
// is above 0.
int16_t HeaderCode(std::span<const uint8_t> head, int64_t maxScreenPixels) {
    // The tests run in the order of the bytes, so the code names the first thing that does not
    // fit. A head shorter than a field fails the test of that field instead of reading beyond it.
    if (head.size() < 3 || std::memcmp(head.data(), "GIF", 3) != 0)
        return 3;
    if (head.size() < 6 ||
        (std::memcmp(head.data() + 3, "89a", 3) != 0 && std::memcmp(head.data() + 3, "87a", 3) != 0))
        return 4;
    if (maxScreenPixels <= 0)
        return 0;
    if (head.size() < 10)
        return 6;
    // Width and height stand at bytes 6 and 8, low byte first. The product is compared in 64 bits;
    // a screen of 5000 x 5000 is exactly at the 25000000 limit and passes.
    const int32_t w = I16(head.data() + 6), h = I16(head.data() + 8);
    if (w < 1 || h < 1 || int64_t(w) * h > maxScreenPixels)
        return 6;
    return 0;
}

// Reads a GIF file whole and tests its header: code 0 with the bytes, or 1 (missing), 8 (unreadable),
// 2 (too short), 3, 4, 6 (HeaderCode).
int16_t ReadGifFile(const QString &inFileSpec, std::vector<uint8_t> &out, int64_t maxScreenPixels) {
    if (!FileExists(inFileSpec))
        return 1;
    auto bytes = sys::ReadFileBytes(inFileSpec);
    if (!bytes)
        return 8;
    if (bytes->size() < kMinGifFile)
        return 2;
    if (const int16_t code = HeaderCode(*bytes, maxScreenPixels); code != 0)
        return code;
    // out is assigned only once all tests have passed, so on an error code the caller's vector
    // still holds what it held before.
    out = std::move(*bytes);
    return 0;
}

// A colour table of 2^bits triplets red, green, blue: the first 'entries' from pal, the rest black.
void WriteTable(io::ByteWriter &w, const std::array<uint8_t, 1024> &pal, int32_t entries, int32_t bits) {
    // The descriptor can announce a table only as a power of two, and a reader takes that many
    // triplets. Five entries at 3 bits therefore come out as eight triplets, the last three black.
    for (int32_t i = 0; i < (1 << bits); ++i) {
        if (i < entries) {
            w.u8(pal[size_t(4 * i + 2)]);
            w.u8(pal[size_t(4 * i + 1)]);
            w.u8(pal[size_t(4 * i)]);
        } else {
            w.fill(0, 3);
        }
    }
}

// The graphic control extension: 21 F9 04, packed flags, delay, transparent index, 00.
void WriteControlExtension(io::ByteWriter &w, uint8_t packed, int16_t delay, uint8_t index) {
    w.u8(0x21);
    w.u8(0xF9);
    w.u8(0x04);
    w.u8(packed);
    w.i16le(delay);
    w.u8(index);
    w.u8(0);
}

// An image: descriptor (2C, position, size, packed), then the LZW data with code size mcs and the
// block terminator. The local colour table, when there is one, goes between the two (writeTable).
template <class WriteLocalTable>
void WriteImage(io::ByteWriter &w, const clsDIB &img, int16_t left, int16_t top, uint8_t packed, int32_t mcs,
                bool interlaced, WriteLocalTable writeTable) {
    w.u8(0x2C);
    w.i16le(left);
    w.i16le(top);
    w.u16le(uint16_t(img.DIBWidth()));
    w.u16le(uint16_t(img.DIBHeight()));
    w.u8(packed);
    // The order is fixed by the format: descriptor, local table if its flag is set in packed, code
    // size, data. Writing the table through a callback lets both writers share this function; one
    // without a local table passes an empty one.
    writeTable();
    w.u8(uint8_t(mcs));
    // The encoder is given the first code width, one bit more than the code size, because the
    // clear and end codes need values above the colour indices. With code size 2 the indices are 0
    // to 3, the two codes 4 and 5, and the width 3.
    GifLzw::LZWEncodeDIB(w, img, mcs + 1, interlaced);
    w.u8(0);
}

// Gives a writable row even for a const clsDIB. FrameMask and FillDIB8BPPWithIndex write through
// it, so const on the argument does not mean that the pixels stay as they are.
uint8_t *RowOf(const clsDIB &d, int32_t y) {
    return clsGIF::PixelRow(d, y);
}

// Makes the copy in the vector form that SetPaletteToDIB8BPP takes. FrameMask relies on it being a
// copy, as it changes one entry before handing it over.
std::vector<uint8_t> PaletteVector(const std::array<uint8_t, 1024> &pal) {
    return std::vector<uint8_t>(pal.begin(), pal.end());
}

} // namespace

// ---- construction ----------------------------------------------------------------------------

clsGIF::clsGIF() : m_Signature(3, QChar(0)), m_Version(3, QChar(0)) {}

clsGIF::~clsGIF() {
    ClearUp();
}

// Leaves one blank record in each list, not none, so that Rec(1) and Ctl(1) work on an empty
// document. Code that adds the first frame fills or replaces this record instead of inserting
// beside it.
void clsGIF::ResetRecords() {
    m_Frames.clear();
    m_Controls.clear();
    m_Frames.emplace_back();
    m_Controls.emplace_back();
}

void clsGIF::ClearUp() {
    m_Signature = QStringLiteral("0  ");
    m_Version = QStringLiteral("0  ");
    m_Screen.fill(0);
    m_GlobalPalette.fill(0);
    m_GlobalPaletteSorted = false;
    m_GlobalPaletteEntries = 0;
    m_NetscapeLoops = 0;
    // The images are cleared while their records still exist; ResetRecords then drops the records
    // themselves.
    for (auto &f : m_Frames) {
        f.DIBXOR->ClearUp();
        f.DIBAND->ClearUp();
    }
    ResetRecords();
    m_CommentText.clear();
    m_FramesCount = 0;
    m_StaticBgdWidth = m_StaticBgdHeight = m_StaticFirstWidth = m_StaticFirstHeight = 0;
    m_WorkDIB.ClearUp();
}

// ---- record access ---------------------------------------------------------------------------

GIFFrame &clsGIF::Rec(int16_t inFrame) {
    return RecordAt(m_Frames, inFrame);
}
const GIFFrame &clsGIF::Rec(int16_t inFrame) const {
    return RecordAt(m_Frames, inFrame);
}
GIFFrameControl &clsGIF::Ctl(int16_t inFrame) {
    return RecordAt(m_Controls, inFrame);
}
const GIFFrameControl &clsGIF::Ctl(int16_t inFrame) const {
    return RecordAt(m_Controls, inFrame);
}
void clsGIF::CheckPos(int16_t inPos) {
    // The range is that of the whole 256-entry block, not of the entries in use, so positions at
    // or above the entry count can be read and changed.
    if (inPos < 0 || inPos > 255)
        throw GIFRangeError("palette position out of range");
}

// ---- document properties -----------------------------------------------------------------------

void clsGIF::BgdChangeSize(int16_t inW, int16_t inH) {
    // Stored as in the file, low byte first: 800 (0x0320) becomes 0x20, 0x03. Only the screen
    // descriptor changes; frames keep their size and place.
    m_Screen[0] = uint8_t(uint16_t(inW));
    m_Screen[1] = uint8_t(uint16_t(inW) >> 8);
    m_Screen[2] = uint8_t(uint16_t(inH));
    m_Screen[3] = uint8_t(uint16_t(inH) >> 8);
}

float clsGIF::PixelAspectRatio() const {
    // The formula of the GIF format for the aspect byte: 49 gives (49 + 15) / 64 = 1.0. The byte 0
    // goes through the formula too and gives about 0.23.
    return (float(m_Screen[6]) + 15.0f) / 64.0f;
}

void clsGIF::setPixelAspectRatio(float inVal) {
    // Written as a negation so that NaN is turned away along with 0 and negative values; the
    // stored byte then stays as it is.
    if (!(inVal > 0.0f))
        return;
    const float v = inVal * 64.0f - 15.0f;
    // The range is tested on the float, before the conversion, so that a huge or infinite value
    // never reaches CLng. A ratio of 4.2 gives 253.8 and is stored as 254; 0.1 gives -8.6 and
    // throws.
    if (!(v > -0.5f && v < 255.5f))
        throw std::overflow_error("aspect ratio out of range");
    const int32_t b = num::CLng(v);
    if (b < 0 || b > 255)
        throw std::overflow_error("aspect ratio out of range");
    m_Screen[6] = uint8_t(b);
}

void clsGIF::getGlobalPalette(std::vector<uint8_t> &inArr) const {
    if (!m_GlobalPaletteExists)
        return;
    PaletteOut(m_GlobalPalette, inArr);
}

// Changes the colours only. The flag that a global palette exists, its entry count and the copies
// in the frames stay as they are; UpdateLocalPalettePerGlobal refreshes a frame's copy.
void clsGIF::CopyToGlobalPalette(const uint8_t *inPtr, int32_t inLength) {
    PaletteIn(m_GlobalPalette, inPtr, inLength);
}

int32_t clsGIF::GlobalPaletteColor(int16_t inPos) const {
    CheckPos(inPos);
    // Without a global palette the answer is 0, which is also the value of black, so the caller
    // has to know whether the palette exists.
    if (!m_GlobalPaletteExists)
        return 0;
    return EntryRGB(m_GlobalPalette, inPos);
}

void clsGIF::GlobalPaletteR_G_B_Get(int16_t inPos, int16_t &inR, int16_t &inG, int16_t &inB) const {
    CheckPos(inPos);
    EntryGet(m_GlobalPalette, inPos, inR, inG, inB);
}

void clsGIF::GlobalPaletteR_G_B_Change(int16_t inPos, uint8_t inR, uint8_t inG, uint8_t inB) {
    CheckPos(inPos);
    if (!m_GlobalPaletteExists)
        return;
    EntrySet(m_GlobalPalette, inPos, inR, inG, inB);
}

int16_t clsGIF::GlobalPaletteR_G_B_Find(uint8_t inR, uint8_t inG, uint8_t inB) const {
    // Only the entries in use are searched, so the black filler behind them cannot be found by
    // mistake. When a colour occurs twice the lower index is returned.
    const int32_t n = std::min<int32_t>(m_GlobalPaletteEntries, 256);
    for (int32_t i = 0; i < n; ++i) {
        if (m_GlobalPalette[size_t(4 * i)] == inB && m_GlobalPalette[size_t(4 * i + 1)] == inG &&
            m_GlobalPalette[size_t(4 * i + 2)] == inR)
            return int16_t(i);
    }
    return -1;
}

int16_t clsGIF::GlobalTransparentColorIndex() const {
    // The count is raised to at least 0 before the conversion to an unsigned size, where a
    // negative number would become huge, and is held to the list's length. The index returned is
    // that of the first transparent frame; later frames may use another one.
    const size_t n = std::min<size_t>(size_t(std::max<int16_t>(m_FramesCount, 0)), m_Controls.size());
    for (size_t i = 0; i < n; ++i)
        if (m_Controls[i].UseTransparentColor)
            return m_Controls[i].TransparentColorIndex;
    return -1;
}

bool clsGIF::hasUserInput() const {
    const size_t n = std::min<size_t>(size_t(std::max<int16_t>(m_FramesCount, 0)), m_Controls.size());
    for (size_t i = 0; i < n; ++i)
        if (m_Controls[i].UserInput)
            return true;
    return false;
}

// ---- per-frame properties ----------------------------------------------------------------------

clsDIB &clsGIF::FrameDIBXOR(int16_t inFrame) {
    return *Rec(inFrame).DIBXOR;
}
clsDIB &clsGIF::FrameDIBAND(int16_t inFrame) {
    return *Rec(inFrame).DIBAND;
}
int16_t clsGIF::FrameDelay(int16_t inFrame) const {
    return Ctl(inFrame).Delay;
}
void clsGIF::setFrameDelay(int16_t inFrame, int16_t inVal) {
    Ctl(inFrame).Delay = inVal;
}
bool clsGIF::FrameInterlaced(int16_t inFrame) const {
    return Rec(inFrame).Interlaced;
}
void clsGIF::setFrameInterlaced(int16_t inFrame, bool inVal) {
    Rec(inFrame).Interlaced = inVal;
}
int16_t clsGIF::FrameLeft(int16_t inFrame) const {
    return Rec(inFrame).Left;
}
void clsGIF::setFrameLeft(int16_t inFrame, int16_t inVal) {
    Rec(inFrame).Left = inVal;
}
int16_t clsGIF::FrameTop(int16_t inFrame) const {
    return Rec(inFrame).Top;
}
void clsGIF::setFrameTop(int16_t inFrame, int16_t New_FrameTop) {
    Rec(inFrame).Top = New_FrameTop;
}
int16_t clsGIF::FrameWidth(int16_t inFrame) const {
    return int16_t(Rec(inFrame).DIBXOR->DIBWidth());
}
int16_t clsGIF::FrameHeight(int16_t inFrame) const {
    return int16_t(Rec(inFrame).DIBXOR->DIBHeight());
}

// Replaces image and mask with blank ones of 32 bits, so the old pixels are lost. SaveToBytes
// refuses a frame in this state: it needs an 8-bit image again first.
void clsGIF::FrameChangeSize(int16_t inFrame, int32_t inW, int32_t inH) {
    GIFFrame &r = Rec(inFrame);
    r.DIBXOR->CreateBlankDIB(inW, inH, 32, 0xFFFFFF, false);
    r.DIBAND->CreateBlankDIB(inW, inH, 32, 0xFFFFFF, false);
}

bool clsGIF::FrameUseTransparentColor(int16_t inFrame) const {
    return Ctl(inFrame).UseTransparentColor;
}
void clsGIF::setFrameUseTransparentColor(int16_t inFrame, bool inValue) {
    Ctl(inFrame).UseTransparentColor = inValue;
}
uint8_t clsGIF::FrameTransparentColorIndex(int16_t inFrame) const {
    return Ctl(inFrame).TransparentColorIndex;
}
void clsGIF::setFrameTransparentColorIndex(int16_t inFrame, uint8_t inIndex) {
    Ctl(inFrame).TransparentColorIndex = inIndex;
}

int32_t clsGIF::FrameTransparentColor(int16_t inFrame) const {
    const GIFFrame &r = Rec(inFrame);
    const int32_t t = Ctl(inFrame).TransparentColorIndex;
    // The index has to be looked up in the palette the frame is drawn with: its own when it uses
    // one or when there is no global palette, else the global one. The colour is returned whether
    // or not the frame is flagged as transparent.
    if (r.LocalPaletteUsed || !m_GlobalPaletteExists)
        return EntryRGB(r.Palette, t);
    return EntryRGB(m_GlobalPalette, t);
}

uint8_t clsGIF::FrameDisposalMethod(int16_t inFrame) const {
    return Ctl(inFrame).DisposalMethod;
}
void clsGIF::setFrameDisposalMethod(int16_t inFrame, uint8_t inMethod) {
    Ctl(inFrame).DisposalMethod = inMethod;
}
bool clsGIF::FrameUserInput(int16_t inFrame) const {
    return Ctl(inFrame).UserInput;
}
void clsGIF::setFrameUserInput(int16_t inFrame, bool inVal) {
    Ctl(inFrame).UserInput = inVal;
}

int32_t clsGIF::FrameColorCount(int16_t inFrame) {
    clsDIB &d = *Rec(inFrame).DIBXOR;
    return d.CountColorsDIB(d);
}

// The pointer leads into the record itself, so it must not be kept across a change of the frame
// list. Writing through it does not reach the image's colour table; UpdateLocalPalettePerLocal
// does that.
uint8_t *clsGIF::LocalPalettePtr(int16_t inFrame) {
    return Rec(inFrame).Palette.data();
}

void clsGIF::getLocalPalette(int16_t inFrame, std::vector<uint8_t> &inArr) const {
    PaletteOut(Rec(inFrame).Palette, inArr);
}

// Fills the record's palette only. The image keeps drawing with its old colour table until
// UpdateLocalPalettePerLocal or FrameMask hands it the new one.
void clsGIF::CopyToLocalPalette(int16_t inFrame, const uint8_t *inPtr, int32_t inLength) {
    PaletteIn(Rec(inFrame).Palette, inPtr, inLength);
}

int32_t clsGIF::LocalPaletteColor(int16_t inFrame, int16_t inPos) const {
    const GIFFrame &r = Rec(inFrame);
    CheckPos(inPos);
    return EntryRGB(r.Palette, inPos);
}

void clsGIF::LocalPaletteR_G_B_Get(int16_t inFrame, int16_t inPos, int16_t &inR, int16_t &inG,
                                   int16_t &inB) const {
    const GIFFrame &r = Rec(inFrame);
    CheckPos(inPos);
    EntryGet(r.Palette, inPos, inR, inG, inB);
}

void clsGIF::LocalPaletteR_G_B_Change(int16_t inFrame, int16_t inPos, uint8_t inR, uint8_t inG, uint8_t inB) {
    GIFFrame &r = Rec(inFrame);
    CheckPos(inPos);
    EntrySet(r.Palette, inPos, inR, inG, inB);
}

bool clsGIF::LocalPaletteUsed(int16_t inFrame) const {
    return Rec(inFrame).LocalPaletteUsed;
}
void clsGIF::setLocalPaletteUsed(int16_t inFrame, bool inVal) {
    Rec(inFrame).LocalPaletteUsed = inVal;
}
bool clsGIF::LocalPaletteSorted(int16_t inFrame) const {
    return Rec(inFrame).LocalPaletteSorted;
}
void clsGIF::setLocalPaletteSorted(int16_t inFrame, bool inVal) {
    Rec(inFrame).LocalPaletteSorted = inVal;
}
int16_t clsGIF::LocalPaletteEntries(int16_t inFrame) const {
    return Rec(inFrame).LocalPaletteEntries;
}
void clsGIF::setLocalPaletteEntries(int16_t inFrame, int16_t inVal) {
    Rec(inFrame).LocalPaletteEntries = inVal;
}

// ---- pixels ----------------------------------------------------------------------------------

int16_t clsGIF::PaletteIndex_In_DIB_XY(clsDIB &inDIB8BPP, int32_t x, int32_t y) const {
    // Index 0 is returned for an image that is not 8-bit and for a point outside it, just as for a
    // pixel that really has index 0.
    if (inDIB8BPP.DIBhDIB() == 0 || inDIB8BPP.DIBBitsPtr() == nullptr || inDIB8BPP.DIBbpp() != 8)
        return 0;
    if (x < 0 || y < 0 || x >= inDIB8BPP.DIBWidth() || y >= inDIB8BPP.DIBHeight())
        return 0;
    return RowOf(inDIB8BPP, y)[x];
}

void clsGIF::FillDIB8BPPWithIndex(clsDIB &inDIB8BPP, uint8_t inIndex) {
    if (inDIB8BPP.DIBhDIB() == 0 || inDIB8BPP.DIBBitsPtr() == nullptr || inDIB8BPP.DIBbpp() != 8)
        return;
    // Works row by row over the width in pixels, one byte each, so padding bytes at the row ends
    // are left alone.
    for (int32_t y = 0; y < inDIB8BPP.DIBHeight(); ++y)
        std::memset(RowOf(inDIB8BPP, y), inIndex, size_t(inDIB8BPP.DIBWidth()));
}

// ---- masks and palette copies -------------------------------------------------------------------

void clsGIF::FrameMask(int16_t inFrame, uint8_t inIndex) {
    GIFFrame &r = Rec(inFrame);
    const GIFFrameControl &c = Ctl(inFrame);
    clsDIB &img = *r.DIBXOR;
    clsDIB &mask = *r.DIBAND;
    // A working copy: the transparent entry is blackened in it below, while the record keeps the
    // real colour for FrameTransparentColor and for saving.
    std::vector<uint8_t> pal = PaletteVector(r.Palette);
    const int32_t w = img.DIBWidth(), h = img.DIBHeight();
    const bool imageOk = img.DIBhDIB() != 0 && img.DIBbpp() == 8 && w > 0 && h > 0;
    // A mask that is absent, has another depth or another size than the image is made anew. The
    // loop below depends on both having the same rows and columns.
    if (imageOk &&
        (mask.DIBhDIB() == 0 || mask.DIBbpp() != 1 || mask.DIBWidth() != w || mask.DIBHeight() != h))
        mask.CreateBlankDIB(w, h, 1, 0xFFFFFF, true);
    const bool maskOk = mask.DIBhDIB() != 0 && mask.DIBBitsPtr() != nullptr && mask.DIBbpp() == 1;
    if (maskOk) {
        const int32_t mw = mask.DIBWidth(), mh = mask.DIBHeight();
        // One bit per pixel, rounded up to whole bytes: 10 pixels need 2 bytes.
        const size_t rowBytes = size_t((mw + 7) / 8);
        // The whole mask is cleared first, because the loop below only sets bits. For a frame that
        // is not transparent it stays at 0 throughout, which means opaque everywhere.
        for (int32_t y = 0; y < mh; ++y)
            std::memset(RowOf(mask, y), 0, rowBytes);
        if (c.UseTransparentColor && imageOk && mw == w && mh == h) {
            // 1 on the pixels of the transparent index, the leftmost pixel in the high bit.
            for (int32_t y = 0; y < h; ++y) {
                const uint8_t *src = RowOf(img, y);
                uint8_t *dst = RowOf(mask, y);
                // x >> 3 picks the byte and x & 7 the bit within it: pixel 10 sets 0x20 in byte 1.
                for (int32_t x = 0; x < w; ++x)
                    if (src[x] == inIndex)
                        dst[x >> 3] |= uint8_t(0x80 >> (x & 7));
            }
        }
    }
    // FrameDraw combines the image with the screen by OR, so transparent pixels must be black to
    // leave the background as it is. Another entry of the same colour stays visible, since only
    // this one index is blackened.
    if (c.UseTransparentColor) {
        pal[size_t(4 * inIndex)] = 0;
        pal[size_t(4 * inIndex + 1)] = 0;
        pal[size_t(4 * inIndex + 2)] = 0;
    }
    // Done for frames without transparency too: if the flag has just been switched off, this puts
    // the real colour back in place of the black one.
    img.SetPaletteToDIB8BPP(pal);
}

bool clsGIF::Remask_All_Frames() {
    if (m_FramesCount <= 0)
        return false;
    try {
        // Stops at the first frame that throws. Frames before it are already refreshed by then, so
        // false means that the work is incomplete, not that nothing has changed.
        for (int16_t f = 1; f <= m_FramesCount; ++f)
            FrameMask(f, Ctl(f).TransparentColorIndex);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

void clsGIF::UpdateLocalPalettePerGlobal(int16_t inFrame) {
    GIFFrame &r = Rec(inFrame);
    const GIFFrameControl &c = Ctl(inFrame);
    // Copies colours only and does not renumber pixels: an index that meant another colour in the
    // frame's own palette changes its look. The caller has to remap the pixels first or make sure
    // that the indices agree.
    r.Palette = m_GlobalPalette;
    r.LocalPaletteEntries = m_GlobalPaletteEntries;
    r.DIBXOR->SetPaletteToDIB8BPP(PaletteVector(r.Palette));
    // Follows the plain palette update because FrameMask sets the image's table once more, this
    // time with the transparent entry in black.
    if (c.UseTransparentColor)
        FrameMask(inFrame, c.TransparentColorIndex);
    r.LocalPaletteUsed = false;
}

void clsGIF::UpdateLocalPalettePerLocal(int16_t inFrame) {
    GIFFrame &r = Rec(inFrame);
    const GIFFrameControl &c = Ctl(inFrame);
    // To be called after the record's palette has been edited. It carries the edit into the image
    // and leaves the entry count and the local or global choice alone.
    r.DIBXOR->SetPaletteToDIB8BPP(PaletteVector(r.Palette));
    if (c.UseTransparentColor)
        FrameMask(inFrame, c.TransparentColorIndex);
}

// ---- drawing ---------------------------------------------------------------------------------

void clsGIF::FrameDraw(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop,
                       bool inForceNonTransparent, bool inFullBgd) {
    GIFFrame &r = Rec(inFrame);
    const GIFFrameControl &c = Ctl(inFrame);
    const int32_t w = r.DIBXOR->DIBWidth(), h = r.DIBXOR->DIBHeight();
    if (w < 1 || h < 1)
        return;
    const int32_t x = int32_t(inLeft) + r.Left;
    const int32_t y = int32_t(inTop) + r.Top;
    // An opaque frame needs no mask: a plain copy replaces whatever is below it.
    if (!c.UseTransparentColor) {
        gdi::BitBlt(inHDC, x, y, w, h, r.DIBXOR->DIBhDC(), 0, 0, gdi::SRCCOPY);
        return;
    }
    // Lays the transparent colour underneath first, either over the whole screen from the origin
    // of inHDC or just behind the frame. The masked drawing below then runs as usual, and its
    // see-through pixels show this colour.
    if (inForceNonTransparent) {
        const int32_t colour = FrameTransparentColor(inFrame);
        if (inFullBgd) {
            if (m_WorkDIB.CreateBlankDIB(BgdWidth(), BgdHeight(), 32, colour))
                gdi::BitBlt(inHDC, 0, 0, BgdWidth(), BgdHeight(), m_WorkDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
        } else if (m_WorkDIB.CreateBlankDIB(w, h, 32, colour)) {
            gdi::BitBlt(inHDC, x, y, w, h, m_WorkDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);
        }
        m_WorkDIB.ClearUp();
    }
    // The order of the two steps matters. AND with the mask keeps the background under its 1 bits
    // and blackens it under the 0 bits; OR then puts the image into the black area, while its own
    // black transparent pixels leave the background unchanged.
    gdi::BitBlt(inHDC, x, y, w, h, r.DIBAND->DIBhDC(), 0, 0, gdi::SRCAND);
    gdi::BitBlt(inHDC, x, y, w, h, r.DIBXOR->DIBhDC(), 0, 0, gdi::SRCPAINT);
}

namespace {
void StretchOne(gdi::HDC inHDC, clsDIB &src, int32_t x, int32_t y, int32_t inW, int32_t inH,
                bool inHalfTone) {
    const int32_t w = src.DIBWidth(), h = src.DIBHeight();
    if (w < 1 || h < 1)
        return;
    // If either target side is below 1 both are replaced, so the picture is drawn at its own size
    // and not stretched in one direction.
    if (inW < 1 || inH < 1)
        inW = w, inH = h;
    const int previous = gdi::SetStretchBltMode(inHDC, inHalfTone ? gdi::HALFTONE : gdi::COLORONCOLOR);
    gdi::StretchBlt(inHDC, x, y, inW, inH, src.DIBhDC(), 0, 0, w, h, gdi::SRCCOPY);
    // The device context belongs to the caller, so its stretch mode is put back; 0 is what
    // SetStretchBltMode returns on failure, and then there is no mode to restore.
    if (previous != 0)
        gdi::SetStretchBltMode(inHDC, previous);
}
} // namespace

void clsGIF::FrameDrawImage(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop, int32_t inW,
                            int32_t inH, bool inHalfTone) {
    GIFFrame &r = Rec(inFrame);
    StretchOne(inHDC, *r.DIBXOR, int32_t(inLeft) + r.Left, int32_t(inTop) + r.Top, inW, inH, inHalfTone);
}

void clsGIF::FrameDrawMask(gdi::HDC inHDC, int16_t inFrame, int16_t inLeft, int16_t inTop, int32_t inW,
                           int32_t inH, bool inHalfTone) {
    GIFFrame &r = Rec(inFrame);
    StretchOne(inHDC, *r.DIBAND, int32_t(inLeft) + r.Left, int32_t(inTop) + r.Top, inW, inH, inHalfTone);
}

// ---- reading ---------------------------------------------------------------------------------

QString clsGIF::LoadErrorText(int16_t inRef) const {
    // The numbers are the codes answered by the load methods. Code 20, used for bad data and for
    // exceptions, has no case of its own and takes the general text at the end.
    switch (inRef) {
    case 1:
        return QStringLiteral("File not found.");
    case 2:
        return QStringLiteral("Not a GIF file.");
    case 3:
        return QStringLiteral("No GIF signature.");
    case 4:
        return QStringLiteral("Unknown GIF version.");
    case 5:
        return QStringLiteral("No GIF trailer found.");
    case 6:
        return QStringLiteral("Unallowed GIF size or max width/height excceded, refer Help.");
    case 7:
        return QStringLiteral("Failed to open this file as animated GIF.");
    case 8:
        return QStringLiteral("Unknown error on loading GIF file.");
    case 11:
        return QStringLiteral("Invalid/corrupted file - failed to read within boundary");
    case 12:
        return QStringLiteral("No of frames exceeds ") + QString::number(m_MaxFrameCount) +
               QStringLiteral(", the max set for editing.");
    case 13:
        return QStringLiteral("No frame found.");
    default:
        return QStringLiteral("Invalid GIF file/failed to read GIF image.");
    }
}

QString clsGIF::FlagErrMessageText(int16_t inRef, const QString &inText) const {
    QString s;
    if (!inText.isEmpty())
        s = inText + QStringLiteral("\n");
    return s + LoadErrorText(inRef) + QStringLiteral("\n");
}

void clsGIF::FlagErrMessage(int16_t inRef, const QString &inText, const QString &inTitle) const {
    GIFMessageService::Show(FlagErrMessageText(inRef, inText), inTitle, GIFMessageService::Icon::Information);
}

int16_t clsGIF::TestHeader(std::span<const uint8_t> head) {
    return HeaderCode(head, kMaxScreenPixels);
}

int16_t clsGIF::ReadWholeFile(const QString &inFileSpec, std::vector<uint8_t> &out) {
    return ReadGifFile(inFileSpec, out, kMaxScreenPixels);
}

int16_t clsGIF::PreliminaryTest(const QString &inFileSpec) {
    if (!FileExists(inFileSpec))
        return 1;
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly))
        return 7;
    if (f.size() < qint64(kMinGifFile))
        return 2;
    // Ten bytes cover signature, version, width and height, all that TestHeader looks at, so a
    // file can be turned away without reading the rest.
    uint8_t head[10];
    if (f.read(reinterpret_cast<char *>(head), 10) != 10)
        return 7;
    return TestHeader(std::span<const uint8_t>(head, 10));
}

int16_t clsGIF::LoadFromGIFFile(const QString &inFileSpec) {
    return LoadFile(inFileSpec, kEveryFrame);
}

// The later images are still walked and get their records, palettes and control data, so the frame
// count is that of a full load; only their pixels are left out.
int16_t clsGIF::LoadFirstFrameFromGIFFile(const QString &inFileSpec) {
    return LoadFile(inFileSpec, 1);
}

int16_t clsGIF::LoadFile(const QString &inFileSpec, int32_t inDecodeFrames) {
    std::vector<uint8_t> bytes;
    const int16_t code = ReadWholeFile(inFileSpec, bytes);
    if (code != 0) {
        // A file that cannot be read also empties the document, the same outcome as a failure
        // inside LoadBytes, so no load leaves the previous one standing on an error.
        ClearUp();
        return code;
    }
    return LoadBytes(bytes, inDecodeFrames);
}

int16_t clsGIF::LoadFromGIFFile2(const QString &inFileSpec) {
    // With 0 frames to decode, the load counts frames and fills the records but makes no images.
    // FrameWidth and FrameHeight have no picture to measure after this; the m_Static fields hold
    // the announced sizes.
    const int16_t code = LoadFile(inFileSpec, 0);
    if (code != 0)
        return code;
    const int32_t w = m_StaticBgdWidth, h = m_StaticBgdHeight;
    if (w < 1 || h < 1 || int64_t(w) * h > kMaxScreenPixels) {
        ClearUp();
        return 6;
    }
    return 0;
}

int16_t clsGIF::LoadStream(std::vector<uint8_t> &Stream, bool inDecodeImage) {
    return LoadBytes(Stream, inDecodeImage ? kEveryFrame : 0);
}

int16_t clsGIF::LoadBytes(std::vector<uint8_t> &Stream, int32_t inDecodeFrames) {
    int16_t code;
    try {
        code = ParseStream(Stream, inDecodeFrames);
    } catch (const std::exception &) {
        code = 20;
    }
    // A failure empties the caller's vector and releases its memory, besides clearing the
    // document. A caller that still needs the bytes has to keep a copy.
    if (code != 0) {
        Stream.clear();
        Stream.shrink_to_fit();
        ClearUp();
    }
    return code;
}

int16_t clsGIF::ReadScreenAndGlobalTable(const io::ByteReader &r, size_t &pos) {
    const auto sig = r.at(0, 3);
    if (sig.empty())
        return 11;
    // The members are overwritten as the header is read, even if a later test fails. ParseStream
    // therefore clears first, and the methods that add a frame to an existing document put the old
    // values back.
    m_Signature = Latin1Text(sig);
    if (m_Signature != QLatin1String("GIF"))
        return 3;
    const auto ver = r.at(3, 3);
    if (ver.empty())
        return 11;
    m_Version = Latin1Text(ver);
    if (m_Version != QLatin1String("89a") && m_Version != QLatin1String("87a"))
        return 4;
    const auto lsd = r.at(6, 7);
    if (lsd.empty())
        return 11;
    // Must come before the size test: BgdWidth and BgdHeight take the size from these bytes.
    std::copy(lsd.begin(), lsd.end(), m_Screen.begin());
    const int32_t sw = BgdWidth(), sh = BgdHeight();
    if (sw < 1 || sh < 1 || sw > kMaxScreenSide || sh > kMaxScreenSide || int64_t(sw) * sh > kMaxScreenPixels)
        return 6;
    pos = 13;
    if (pos >= r.size())
        return 11;
    // The high bit says whether a table follows and the low three bits give its size as 2 << n, so
    // 0 means 2 entries and 7 means 256. For example 0x91 announces a table of 4 entries.
    const uint8_t packed = m_Screen[4];
    m_GlobalPaletteExists = (packed & 0x80) != 0;
    if (m_GlobalPaletteExists) {
        m_GlobalPaletteSorted = (packed & 0x08) != 0;
        const int32_t entries = 2 << (packed & 0x07);
        m_GlobalPaletteEntries = int16_t(entries);
        return ReadColorTable(r, pos, entries, m_GlobalPalette);
    }
    return 0;
}

int16_t clsGIF::ParseStream(std::span<const uint8_t> s, int32_t inDecodeFrames) {
    ClearUp();
    const io::ByteReader r(s);
    const size_t size = s.size();

    size_t pos = 0;
    if (const int16_t code = ReadScreenAndGlobalTable(r, pos); code != 0)
        return code;
    m_StaticBgdWidth = BgdWidth();
    m_StaticBgdHeight = BgdHeight();

    int16_t count = 0;
    // A control extension waits here for the next image. If two come in a row the second replaces
    // the first, and an image without one gets default values.
    GIFFrameControl pending;
    bool havePending = false;
    std::vector<uint8_t> data, rows;
    // The data of one image or extension can never be longer than the file, so the buffer does not
    // need to grow again while the blocks are read.
    data.reserve(size);
    auto onExtension = [&](uint8_t label, size_t &pos) -> int16_t {
        if (label == 0xF9) {
            const auto g = r.at(pos, 5);
            if (g.empty())
                return 11;
            // The extension belongs to the image that follows it.
            pending = GIFFrameControl{};
            // g[0] is the block size, g[1] the flags, g[2] and g[3] the delay, g[4] the index.
            // Flags 0x09 give disposal 2, no user input and a transparent colour; without the
            // lowest bit the index byte is ignored.
            pending.Delay = I16(g.data() + 2);
            pending.DisposalMethod = uint8_t((g[1] >> 2) & 0x07);
            pending.UserInput = (g[1] & 0x02) != 0;
            pending.UseTransparentColor = (g[1] & 0x01) != 0;
            if (pending.UseTransparentColor)
                pending.TransparentColorIndex = g[4];
            havePending = true;
            // Lands on the block's terminating 0, the last byte of the block, which is where
            // WalkBlocks expects pos to be left.
            pos += 5;
            return pos >= size ? 11 : 0;
        }
        if (label == 0xFE) {
            // One comment is kept, and only from an 89a file. The test is on the kept text, so a
            // comment from which the filter below leaves nothing lets the next one in.
            if (m_Version != QLatin1String("89a") || !m_CommentText.isEmpty())
                return kNotHandled;
            if (!ReadDataSubBlocks(r, pos, data))
                return 20;
            QString text;
            // Keeps printable ASCII, line feed and carriage return; all other bytes, such as
            // accented letters, are dropped.
            for (uint8_t ch : data)
                if ((ch >= 32 && ch <= 126) || ch == 10 || ch == 13)
                    text.append(QChar(ch));
            m_CommentText = text;
            return 0;
        }
        if (label == 0xFF) {
            int32_t loops = -1;
            if (const int16_t code = ReadApplicationExtension(r, pos, data, loops); code != 0)
                return code;
            // Application blocks other than the loop count give -1 and change nothing. The cap of
            // 50000 is stored as -15536 in the signed field; SaveToBytes writes the same 16 bits,
            // so the file gets 50000 back.
            if (loops >= 0)
                m_NetscapeLoops = int16_t(uint16_t(std::min(loops, 50000)));
            return 0;
        }
        return kNotHandled;
    };
    auto onImage = [&](size_t &pos) -> int16_t {
        // count goes up only at the very end of this handler. An image that stops the reading
        // halfway leaves an extra record behind, which the resize after the walk removes.
        const int32_t nf = count + 1;
        if (nf > m_MaxFrameCount)
            return 12;
        // The first record is already there from ResetRecords, so the lists grow from the second
        // image on.
        if (m_Frames.size() < size_t(nf))
            m_Frames.emplace_back();
        if (m_Controls.size() < size_t(nf))
            m_Controls.emplace_back();
        const auto desc = ReadImageDescriptor(r, pos);
        if (desc.empty())
            return 11;
        const int32_t fw = I16(desc.data() + 4), fh = I16(desc.data() + 6);
        if (nf == 1) {
            if (fw < 1 || fh < 1 || fw > kMaxScreenSide || fh > kMaxScreenSide ||
                int64_t(fw) * fh > kMaxScreenPixels)
                return 6;
            m_StaticFirstWidth = int16_t(fw);
            m_StaticFirstHeight = int16_t(fh);
        } else if (fw < 1 || fh < 1 || fw > kMaxLaterSide || fh > kMaxLaterSide ||
                   int64_t(fw) * fh > kMaxLaterPixels) {
            return 6;
        }
        GIFFrame &fr = m_Frames[size_t(nf - 1)];
        const uint8_t ip = desc[8];
        fr.Left = I16(desc.data());
        fr.Top = I16(desc.data() + 2);
        fr.Interlaced = (ip & 0x40) != 0;
        fr.LocalPaletteUsed = (ip & 0x80) != 0;
        if (fr.LocalPaletteUsed) {
            fr.LocalPaletteSorted = (ip & 0x20) != 0;
            const int32_t entries = 2 << (ip & 0x07);
            fr.LocalPaletteEntries = int16_t(entries);
            if (const int16_t code = ReadColorTable(r, pos, entries, fr.Palette); code != 0)
                return code;
        } else {
            // Each record gets a palette of its own, a copy of the global one here, so that masks
            // and colour lookups can work on the record without asking where its colours came
            // from.
            fr.LocalPaletteSorted = m_GlobalPaletteSorted;
            fr.LocalPaletteEntries = m_GlobalPaletteEntries;
            fr.Palette = m_GlobalPalette;
        }
        const uint8_t mcs = s[pos];
        if (++pos >= size)
            return 11;
        if (!ReadDataSubBlocks(r, pos, data))
            return 20;
        // Taken over before the data is judged and marked as used, so that a control extension
        // serves one image only.
        m_Controls[size_t(nf - 1)] = havePending ? pending : GIFFrameControl{};
        havePending = false;
        // An image without data, or whose data yields no pixel, ends the file here. The pixels
        // are decoded before the image is made, into rows that grow with the data, so that a
        // large announced size with little data behind it costs no more than that data.
        if (data.empty())
            return kEndOfBlocks;
        if (nf <= inDecodeFrames) {
            if (!GifLzw::DecodeRows(fw, fh, mcs, data, rows))
                return 20;
            if (rows.empty())
                return kEndOfBlocks;
            // Image and mask are made together and in the same size; the image stays 8-bit with
            // palette indices, as SaveToBytes and FrameMask require.
            if (!fr.DIBXOR->CreateBlankDIB(fw, fh, 8, 0xFFFFFF, true) ||
                !fr.DIBAND->CreateBlankDIB(fw, fh, 1, 0xFFFFFF, true))
                return 20;
            GifLzw::PlaceRows(*fr.DIBXOR, fr.Interlaced, rows);
            if (rows.capacity() > size_t(kMaxLaterPixels))
                std::vector<uint8_t>().swap(rows); // larger than any later image may be
            // m_FramesCount is still 0 at this point. FrameMask works all the same because Rec and
            // Ctl test against the list sizes. The control record must already be in place, since
            // it decides whether bits are set.
            FrameMask(int16_t(nf), m_Controls[size_t(nf - 1)].TransparentColorIndex);
        } else if (inDecodeFrames > 0) {
            // A frame left undecoded ends or fails the load where its decoding would: on its
            // first pixel.
            if (!GifLzw::DecodeRows(1, 1, mcs, data, rows))
                return 20;
            if (rows.empty())
                return kEndOfBlocks;
        } else if (!GifLzw::YieldsPixels(mcs, data)) {
            return kEndOfBlocks;
        }
        count = int16_t(nf);
        return 0;
    };
    if (const int16_t code = WalkBlocks(r, pos, onExtension, onImage); code != 0)
        return code;
    // Exactly one record per frame (one empty record when there is none).
    const size_t keep = size_t(std::max<int16_t>(count, 1));
    m_Frames.resize(keep);
    m_Controls.resize(keep);
    // Without a complete image the first record may hold pieces of one that was given up, so both
    // are replaced by blank ones.
    if (count == 0) {
        m_Frames[0] = GIFFrame{};
        m_Controls[0] = GIFFrameControl{};
    }
    m_FramesCount = count;
    // No frame at all is an error, and LoadBytes then clears the document again.
    return count == 0 ? 13 : 0;
}

// ---- writing ---------------------------------------------------------------------------------

bool clsGIF::SaveToBytes(std::vector<uint8_t> &outBytes, int16_t inFrame, const QString &inComment) {
    try {
        io::ByteWriter w;
        w.text("GIF");
        // Extensions belong to version 89a. As soon as there is a frame, a control extension and
        // the loop block are written, so 87a is left for a document without frames, comment and
        // transparency.
        const bool v89 = !inComment.isEmpty() || m_FramesCount > 0 ||
                         (!m_Controls.empty() && m_Controls[0].UseTransparentColor);
        w.text(v89 ? "89a" : "87a");

        int32_t g = 0;
        if (m_GlobalPaletteExists) {
            g = TableBits(m_GlobalPaletteEntries);
            // Puts the table size into both three-bit fields: five entries give g = 3 and the byte
            // 0xA2, plus 8 when sorted. Saving updates the document's own screen descriptor here,
            // not a copy.
            m_Screen[4] = uint8_t(0x80 + (g - 1) * 16 + (m_GlobalPaletteSorted ? 8 : 0) + (g - 1));
            // A background index beyond the entries in use is reset to 0, since it would point at
            // filler.
            if (int32_t(m_Screen[5]) > int32_t(m_GlobalPaletteEntries) - 1)
                m_Screen[5] = 0;
        } else {
            m_Screen[4] = 0;
            m_Screen[5] = 0;
        }
        w.bytes(m_Screen.data(), m_Screen.size());
        if (m_GlobalPaletteExists)
            WriteTable(w, m_GlobalPalette, m_GlobalPaletteEntries, g);
        if (m_FramesCount > 0) {
            const uint8_t loop[] = {0x21, 0xFF, 0x0B, 'N', 'E', 'T', 'S',  'C',
                                    'A',  'P',  'E',  '2', '.', '0', 0x03, 0x01};
            // The block ends with sub-block size 3 and id 1; the two count bytes and the
            // terminator follow. It is written even for a single frame.
            w.bytes(loop, sizeof loop);
            w.i16le(m_NetscapeLoops);
            w.u8(0);
        }
        if (!inComment.isEmpty())
            WriteComment(w, inComment);

        for (int16_t d = 1; d <= m_FramesCount; ++d) {
            // With inFrame above 0 only that frame is written, still with the document's screen,
            // global palette and loop block.
            if (inFrame > 0 && d != inFrame)
                continue;
            const GIFFrame &fr = Rec(d);
            const GIFFrameControl &c = Ctl(d);
            const clsDIB &img = *fr.DIBXOR;
            // An image that cannot be coded would make a file no reader accepts.
            if (img.DIBhDIB() == 0 || img.DIBbpp() != 8 || img.DIBWidth() < 1 || img.DIBHeight() < 1)
                return false;
            // A frame on the global palette without such a palette would have no colours at all.
            // As with the other refusals, outBytes has not been touched yet.
            if (!fr.LocalPaletteUsed && !m_GlobalPaletteExists)
                return false;
            WriteControlExtension(w,
                                  uint8_t(((c.DisposalMethod & 0x07) << 2) | (c.UserInput ? 2 : 0) |
                                          (c.UseTransparentColor ? 1 : 0)),
                                  c.Delay, c.UseTransparentColor ? c.TransparentColorIndex : 0);

            // A frame on the global palette is coded at the global width, however few colours it
            // uses itself. This is why merging small local palettes into a large global one can
            // make a file bigger.
            const int32_t l = fr.LocalPaletteUsed ? TableBits(fr.LocalPaletteEntries) : g;
            const uint8_t packed = uint8_t((l - 1) + (fr.LocalPaletteSorted ? 0x20 : 0) +
                                           (fr.Interlaced ? 0x40 : 0) + (fr.LocalPaletteUsed ? 0x80 : 0));
            WriteImage(w, img, fr.Left, fr.Top, packed, MinCodeSize(l), fr.Interlaced, [&] {
                if (fr.LocalPaletteUsed)
                    WriteTable(w, fr.Palette, fr.LocalPaletteEntries, l);
            });
            if (inFrame > 0)
                break;
        }
        w.u8(0x3B);
        outBytes = std::move(w.buffer());
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

int32_t clsGIF::ColourTableBits(int32_t inEntries) {
    return TableBits(inEntries);
}

size_t clsGIF::ImageDataBytes(const clsDIB &inDIB8BPP, int32_t inTableBits, bool inInterlaced,
                              const std::array<uint8_t, 256> *inMap) {
    if (inDIB8BPP.DIBhDIB() == 0 || inDIB8BPP.DIBbpp() != 8 || inDIB8BPP.DIBBitsPtr() == nullptr)
        return 0;
    const int32_t mcs = MinCodeSize(inTableBits);
    io::ByteWriter w;
    // Without a map the image is coded as it stands. With one, each index is first replaced in a
    // copy, which shows what a renumbering would cost while the image stays unchanged.
    if (inMap == nullptr) {
        GifLzw::LZWEncodeDIB(w, inDIB8BPP, mcs + 1, inInterlaced);
    } else {
        const int32_t width = inDIB8BPP.DIBWidth(), height = inDIB8BPP.DIBHeight();
        std::vector<uint8_t> px(size_t(width) * size_t(height));
        for (int32_t y = 0; y < height; ++y) {
            const uint8_t *row = PixelRow(inDIB8BPP, y);
            for (int32_t x = 0; x < width; ++x)
                px[size_t(y) * size_t(width) + size_t(x)] = (*inMap)[row[x]];
        }
        GifLzw::Encode(w, GifLzw::Target{px.data(), width, width, height, true}, mcs + 1, inInterlaced);
    }
    // The two bytes are the code size and the block terminator, which WriteImage writes around the
    // coded data. Descriptor, control extension and colour table are not counted.
    return w.size() + 2;
}

bool clsGIF::Save(const QString &inFileSpec, int16_t inFrame, const QString &inComment) {
    std::vector<uint8_t> bytes;
    // The file is coded completely in memory first, so a frame that cannot be coded leaves an
    // existing file at that path untouched.
    if (!SaveToBytes(bytes, inFrame, inComment))
        return false;
    return sys::WriteFileAtomic(inFileSpec, bytes);
}

bool clsGIF::SaveGIFFrom_BPP8_DIB_ToBytes(std::vector<uint8_t> &outBytes, clsDIB &inDIB8BPP, clsPal &inPal,
                                          bool isTransparent, int32_t inTranspColor, bool IsInterlaced,
                                          const QString &inComment, bool inForce256) {
    // The format stores each side in 16 bits, hence the limit of 65535.
    if (inDIB8BPP.DIBhDIB() == 0 || inDIB8BPP.DIBbpp() != 8 || inDIB8BPP.DIBWidth() < 1 ||
        inDIB8BPP.DIBHeight() < 1 || inDIB8BPP.DIBWidth() > 65535 || inDIB8BPP.DIBHeight() > 65535)
        return false;
    int32_t n = inPal.MaxCount();
    int32_t bits;
    // A count that makes no sense as a palette size is treated like inForce256, and all 256
    // entries are written.
    if (inForce256 || n < 1 || n > 256) {
        n = 256;
        bits = 8;
    } else {
        // At least 4 bits are used, also for a palette of two colours: it is written as 16
        // triplets, 14 of them black, and the pixels are coded with code size 4. Here bits is the
        // code size directly, as it cannot fall below 2.
        bits = n <= 16 ? 4 : n <= 32 ? 5 : n <= 64 ? 6 : n <= 128 ? 7 : 8;
    }
    io::ByteWriter w;
    w.text("GIF");
    w.text(!inComment.isEmpty() || isTransparent ? "89a" : "87a");
    w.u16le(uint16_t(inDIB8BPP.DIBWidth()));
    w.u16le(uint16_t(inDIB8BPP.DIBHeight()));
    // 0xF0 sets the flag for a global table and the highest colour resolution; the low bits carry
    // the table size. Sixteen colours give 0xF3.
    w.u8(uint8_t(0xF0 + (bits - 1)));
    w.u8(0);
    w.u8(0);
    for (int32_t i = 0; i < (1 << bits); ++i) {
        if (i < n) {
            w.u8(inPal.rgbR(uint8_t(i)));
            w.u8(inPal.rgbG(uint8_t(i)));
            w.u8(inPal.rgbB(uint8_t(i)));
        } else {
            w.fill(0, 3);
        }
    }
    if (!inComment.isEmpty())
        WriteComment(w, inComment);
    uint8_t index = 0;
    // Finds the index by colour, with red in the lowest byte of inTranspColor, and takes the first
    // match. If no entry matches, or the colour is outside 0 to 0xFFFFFF, the index stays 0.
    if (isTransparent && inTranspColor >= 0 && inTranspColor <= 0xFFFFFF) {
        for (int32_t i = 0; i < 256; ++i) {
            if (inPal.rgbR(uint8_t(i)) == (inTranspColor & 0xFF) &&
                inPal.rgbG(uint8_t(i)) == ((inTranspColor >> 8) & 0xFF) &&
                inPal.rgbB(uint8_t(i)) == ((inTranspColor >> 16) & 0xFF)) {
                index = uint8_t(i);
                break;
            }
        }
    }
    WriteControlExtension(w, isTransparent ? 1 : 0, 0, index);
    WriteImage(w, inDIB8BPP, 0, 0, uint8_t((bits - 1) + (IsInterlaced ? 0x40 : 0)), bits, IsInterlaced,
               [] {});
    w.u8(0x3B);
    outBytes = std::move(w.buffer());
    return true;
}

bool clsGIF::SaveGIFFrom_BPP8_DIB(const QString &inFileSpec, clsDIB &inDIB8BPP, clsPal &inPal,
                                  bool isTransparent, int32_t inTranspColor, bool IsInterlaced,
                                  const QString &inComment, bool inForce256) {
    std::vector<uint8_t> bytes;
    if (!SaveGIFFrom_BPP8_DIB_ToBytes(bytes, inDIB8BPP, inPal, isTransparent, inTranspColor, IsInterlaced,
                                      inComment, inForce256))
        return false;
    return sys::WriteFileAtomic(inFileSpec, bytes);
}

// ---- adding frames from one-image files ------------------------------------------------------------

int16_t clsGIF::LoadFromGIFFileAddOn(const QString &inFileSpec, int16_t inFrame, int32_t inDelay,
                                     int32_t inDisposal, bool inIsGlobal, bool inUseTransp,
                                     int32_t inTranspColor, int32_t inLeft, int32_t inTop,
                                     bool inInterlaced) {
    // At most one place beyond the last frame is accepted, so the list cannot get gaps. Any other
    // number leaves the document as it is.
    if (inFrame < 1 || inFrame > m_FramesCount + 1 || inFrame > m_MaxFrameCount)
        return 0;
    std::vector<uint8_t> bytes;
    int16_t code = ReadWholeFile(inFileSpec, bytes);
    if (code != 0) {
        ClearUp();
        return code;
    }
    try {
        // Frame 1 starts a new list. For a higher number both lists are cut or extended to end
        // exactly at inFrame, so frames behind it are dropped; this agrees with the count set
        // after the load.
        if (inFrame == 1) {
            for (auto &f : m_Frames) {
                f.DIBXOR->ClearUp();
                f.DIBAND->ClearUp();
            }
            ResetRecords();
        } else {
            m_Frames.resize(size_t(inFrame));
            m_Controls.resize(size_t(inFrame));
        }
        std::array<uint8_t, 7> screen{};
        if (inFrame == 1) {
            // The first frame sets up the screen from the sizes chosen beforehand, or 100 x 100
            // when either is not positive. The size announced in the file itself is not used.
            int16_t w = m_FirstFrameBgdWidth, h = m_FirstFrameBgdHeight;
            if (w <= 0 || h <= 0)
                w = h = 100;
            screen = {uint8_t(w), uint8_t(uint16_t(w) >> 8), uint8_t(h), uint8_t(uint16_t(h) >> 8), 0, 0, 0};
        } else {
            // Kept aside because reading the added file overwrites m_Screen; it is put back once
            // the load has succeeded.
            screen = m_Screen;
        }
        code = LoadGIFStreamAddOn(bytes, inFrame, inDelay, inDisposal, inIsGlobal, inUseTransp, inTranspColor,
                                  inLeft, inTop, inInterlaced);
        if (code == 0) {
            m_FramesCount = inFrame;
            m_Screen = screen;
            return 0;
        }
    } catch (const std::exception &) {
        code = 8;
    }
    // Any failure from here on clears the whole document, not just the frame being added.
    ClearUp();
    return code;
}

int16_t clsGIF::LoadGIFStreamAddOn(std::span<const uint8_t> s, int16_t inFrame, int32_t inDelay,
                                   int32_t inDisposal, bool inIsGlobal, bool inUseTransp,
                                   int32_t inTranspColor, int32_t inLeft, int32_t inTop, bool inInterlaced) {
    try {
        const io::ByteReader r(s);
        const size_t size = s.size();
        size_t pos = 0;
        // Reads the file's header into the document's own fields. Callers with a document to
        // protect save those fields first, with SaveDocFields or, for the screen alone, with a
        // copy.
        if (const int16_t code = ReadScreenAndGlobalTable(r, pos); code != 0)
            return code;

        // What the image handler finds is gathered in local variables, and the frame's record is
        // written only after the pixels have been decoded. A bad file is thus recognised before
        // the existing frame is touched.
        bool got = false;
        bool fileInterlaced = false, local = false, sorted = false;
        int16_t entries = 0;
        std::array<uint8_t, 1024> palette{};
        int32_t fw = 0, fh = 0;
        uint8_t mcs = 0;
        std::vector<uint8_t> data;
        // Only the first image is taken; comments and control extensions of the file are not.
        auto onExtension = [&](uint8_t label, size_t &pos) -> int16_t {
            if (label == 0xF9) {
                if (r.at(pos, 5).empty())
                    return 11;
                pos += 5;
                return pos >= size ? 11 : 0;
            }
            if (label == 0xFF) {
                int32_t loops = -1;
                if (const int16_t code = ReadApplicationExtension(r, pos, data, loops); code != 0)
                    return code;
                if (loops >= 0)
                    m_NetscapeLoops = int16_t(uint16_t(loops));
                return 0;
            }
            return kNotHandled;
        };
        auto onImage = [&](size_t &pos) -> int16_t {
            const auto desc = ReadImageDescriptor(r, pos);
            if (desc.empty())
                return 11;
            fw = I16(desc.data() + 4);
            fh = I16(desc.data() + 6);
            if (fw < 1 || fh < 1 || fw > kMaxScreenSide || fh > kMaxScreenSide ||
                int64_t(fw) * fh > kMaxScreenPixels)
                return 6;
            const uint8_t ip = desc[8];
            fileInterlaced = (ip & 0x40) != 0;
            local = (ip & 0x80) != 0;
            if (local) {
                sorted = (ip & 0x20) != 0;
                const int32_t n = 2 << (ip & 0x07);
                entries = int16_t(n);
                if (const int16_t code = ReadColorTable(r, pos, n, palette); code != 0)
                    return code;
            } else {
                sorted = m_GlobalPaletteSorted;
                entries = m_GlobalPaletteEntries;
                palette = m_GlobalPalette;
            }
            mcs = s[pos];
            if (++pos >= size)
                return 11;
            if (!ReadDataSubBlocks(r, pos, data))
                return 20;
            got = !data.empty();
            // Stops after the first image in any case. got tells afterwards whether that image had
            // data, since the walk itself reports success either way.
            return kEndOfBlocks;
        };
        if (const int16_t code = WalkBlocks(r, pos, onExtension, onImage); code != 0)
            return code;
        if (!got)
            return 13;
        std::vector<uint8_t> rows;
        if (!GifLzw::DecodeRows(fw, fh, mcs, data, rows))
            return 20;
        if (rows.empty())
            return 13; // data that yields no pixel is no image

        // The record must already exist: the callers extend or insert into the lists before they
        // come here.
        GIFFrame &fr = Rec(inFrame);
        GIFFrameControl &c = Ctl(inFrame);
        fr.Interlaced = fileInterlaced;
        // The palette in effect for the image, whether the file's local or global one, becomes the
        // frame's own, so its indices keep their colours whatever the document's global palette
        // holds.
        fr.LocalPaletteUsed = true;
        fr.LocalPaletteSorted = sorted;
        fr.LocalPaletteEntries = entries;
        fr.Palette = palette;
        if (!fr.DIBXOR->CreateBlankDIB(fw, fh, 8, 0xFFFFFF, true) ||
            !fr.DIBAND->CreateBlankDIB(fw, fh, 1, 0xFFFFFF, true))
            return 20;
        // The transparent colour is given as a colour because its index differs from file to file.
        // It is looked up among the entries in use only; index 0 is taken when it is not there.
        const uint8_t index =
            inUseTransp ? FindEntry(fr.Palette, std::clamp<int32_t>(entries, 0, 256), inTranspColor) : 0;
        // Other values leave the disposal already in the record, so a caller that passes 4 to 7
        // keeps what was there.
        if (inDisposal >= 0 && inDisposal <= 3)
            c.DisposalMethod = uint8_t(inDisposal);
        c.UserInput = false;
        c.Delay = int16_t(inDelay);
        c.UseTransparentColor = inUseTransp;
        c.TransparentColorIndex = index;
        fr.Left = int16_t(inLeft);
        fr.Top = int16_t(inTop);
        // The rows have to be placed by the interlacing of the file that was read. Only after that
        // does the frame take on the requested flag, which decides how it is written when saving.
        GifLzw::PlaceRows(*fr.DIBXOR, fileInterlaced, rows);
        // Needs the palette, the transparency flag and the pixels in place, as it derives the mask
        // and the image's colour table from them.
        FrameMask(inFrame, index);
        fr.Interlaced = inInterlaced;
        // Makes this frame's colours the document's global palette. The count is set to 256
        // whatever the file's table held, so the entries behind its colours are part of the
        // palette from now on.
        if (inIsGlobal) {
            m_GlobalPaletteExists = true;
            m_GlobalPaletteEntries = 256;
            m_GlobalPalette = fr.Palette;
            fr.LocalPaletteUsed = false;
        }
        return 0;
    } catch (const std::exception &) {
        return 20;
    }
}

// ---- frame list ----------------------------------------------------------------------------------

clsGIF::SavedDocFields clsGIF::SaveDocFields() const {
    // Covers just the fields that LoadGIFStreamAddOn overwrites with those of the added file:
    // header, global palette, loop count and screen. Frames, controls and the comment are not
    // included.
    SavedDocFields f;
    f.Signature = m_Signature;
    f.Version = m_Version;
    f.GlobalPaletteExists = m_GlobalPaletteExists;
    f.GlobalPaletteSorted = m_GlobalPaletteSorted;
    f.GlobalPaletteEntries = m_GlobalPaletteEntries;
    f.GlobalPalette = m_GlobalPalette;
    f.NetscapeLoops = m_NetscapeLoops;
    f.Screen = m_Screen;
    return f;
}

void clsGIF::RestoreDocFields(const SavedDocFields &f) {
    m_Signature = f.Signature;
    m_Version = f.Version;
    m_GlobalPaletteExists = f.GlobalPaletteExists;
    m_GlobalPaletteSorted = f.GlobalPaletteSorted;
    m_GlobalPaletteEntries = f.GlobalPaletteEntries;
    m_GlobalPalette = f.GlobalPalette;
    m_NetscapeLoops = f.NetscapeLoops;
    m_Screen = f.Screen;
}

bool clsGIF::FrameCopy(int16_t inFrom, int16_t inTo) {
    if (inFrom < 1 || inFrom > m_FramesCount || inTo < 1 || inTo > m_FramesCount || inFrom == inTo)
        return false;
    try {
        GIFFrame &src = Rec(inFrom);
        GIFFrame &dst = Rec(inTo);
        // The destination keeps nothing of its own: timing, place, palette and pixels are all
        // replaced. The number of frames does not change; this copies over an existing frame and
        // does not insert one.
        Ctl(inTo) = Ctl(inFrom);
        dst.Left = src.Left;
        dst.Top = src.Top;
        dst.Interlaced = src.Interlaced;
        dst.LocalPaletteUsed = src.LocalPaletteUsed;
        dst.LocalPaletteSorted = src.LocalPaletteSorted;
        dst.LocalPaletteEntries = src.LocalPaletteEntries;
        dst.Palette = src.Palette;
        src.DIBXOR->CloneDIB(*src.DIBXOR, *dst.DIBXOR, 0xFFFFFF, src.DIBXOR->BottomUp());
        src.DIBAND->CloneDIB(*src.DIBAND, *dst.DIBAND, 0xFFFFFF, src.DIBAND->BottomUp());
        // The image's colour table is set from the copied palette, and a transparent frame then
        // gets its mask rebuilt and its transparent entry blackened again.
        dst.DIBXOR->SetPaletteToDIB8BPP(PaletteVector(dst.Palette));
        if (Ctl(inTo).UseTransparentColor)
            FrameMask(inTo, Ctl(inTo).TransparentColorIndex);
    } catch (const std::exception &) {
        return false;
    }
    return true;
}

namespace {
// A GIF file that a frame operation may read: present, long enough for its header, signature and
// version right; with a screen test when maxScreenPixels is above 0.
bool ReadFrameFile(const QString &path, std::vector<uint8_t> &bytes, int64_t maxScreenPixels) {
    return ReadGifFile(path, bytes, maxScreenPixels) == 0;
}
} // namespace

bool clsGIF::FrameReplaceImage(const QString &inFileSpec, int16_t inFrame) {
    if (inFrame < 1 || inFrame > m_FramesCount || size_t(inFrame) > m_Frames.size())
        return false;
    const SavedDocFields saved = SaveDocFields();
    GIFFrameControl &c = Ctl(inFrame);
    const int16_t delay = c.Delay;
    const uint8_t disposal = c.DisposalMethod;
    const bool useTransp = c.UseTransparentColor;
    // Must be looked up before the load, which replaces both the frame's palette and the global
    // one it may come from. The colour is then searched again in the new image's palette.
    const int32_t colour = useTransp ? FrameTransparentColor(inFrame) : 0;
    const int16_t left = Rec(inFrame).Left, top = Rec(inFrame).Top;
    std::vector<uint8_t> bytes;
    if (!ReadFrameFile(inFileSpec, bytes, 0))
        return false;
    const int16_t code =
        LoadGIFStreamAddOn(bytes, inFrame, delay, disposal, false, useTransp, colour, left, top, false);
    // Done on success and on failure alike, as the header of the other file has been read into the
    // document in both cases. The replaced frame itself keeps its new local palette.
    RestoreDocFields(saved);
    c.Delay = delay;
    c.DisposalMethod = disposal;
    return code == 0;
}

bool clsGIF::FrameInsertImage(const QString &inFileSpec, int16_t inFrame) {
    if (inFrame < 1 || inFrame > m_FramesCount + 1)
        return false;
    const bool wasEmpty = m_FramesCount <= 0;
    int16_t delay = 0;
    uint8_t disposal = 0;
    bool useTransp = false, onGlobal = false;
    int32_t colour = 0;
    try {
        // The new frame takes its settings from frame 1. They are read before the insertion, which
        // may push that frame to second place, and before the load changes the global palette.
        if (!wasEmpty) {
            delay = Ctl(1).Delay;
            disposal = Ctl(1).DisposalMethod;
            useTransp = Ctl(1).UseTransparentColor;
            colour = useTransp ? FrameTransparentColor(1) : 0;
            onGlobal = m_GlobalPaletteExists && !Rec(1).LocalPaletteUsed;
        }
    } catch (const std::exception &) {
        return false;
    }
    const SavedDocFields saved = SaveDocFields();
    std::vector<uint8_t> bytes;
    if (!ReadFrameFile(inFileSpec, bytes, kMaxLaterPixels))
        return false;

    const size_t at = size_t(inFrame - 1);
    // An empty document already has its one blank record, which the new image fills; inserting
    // another would leave a spare one behind.
    if (wasEmpty) {
        ResetRecords();
    } else {
        InsertRecords(m_Frames, m_Controls, at, GIFFrame{});
    }
    m_FramesCount = int16_t(m_FramesCount + 1);
    const int16_t code =
        LoadGIFStreamAddOn(bytes, inFrame, delay, disposal, false, useTransp, colour, 0, 0, false);
    if (code == 0) {
        GIFFrameControl &c = Ctl(inFrame);
        // A first frame has nothing below it, so it is made opaque, with disposal 0 and a delay of
        // 20. FrameMask runs again to clear the mask bits and restore the entry that was blackened
        // during the load.
        if (inFrame == 1) {
            c.DisposalMethod = 0;
            c.UseTransparentColor = false;
            c.Delay = 20;
            FrameMask(inFrame, c.TransparentColorIndex);
        } else {
            c.Delay = Ctl(int16_t(inFrame - 1)).Delay;
        }
        // A document that was empty keeps the screen, palette and loop count of the inserted file;
        // otherwise the document's own values come back.
        if (!wasEmpty) {
            RestoreDocFields(saved);
            if (onGlobal) {
                // The frame goes on the global palette only when its colours are the global ones for
                // every index its pixels use; otherwise it keeps the file's palette as its own.
                GIFFrame &fr = Rec(inFrame);
                const int32_t n = std::clamp<int32_t>(m_GlobalPaletteEntries, 0, 256);
                const int32_t e = std::clamp<int32_t>(fr.LocalPaletteEntries, 0, 256);
                bool same = n > 0;
                // Compares the entries both palettes have. With 16 global and 32 own entries, 0 to
                // 15 are compared here and the pixels are then searched for an index of 16 or
                // more, since those colours do not exist globally.
                for (int32_t i = 0; same && i < std::min(n, e); ++i)
                    same = EntryRGB(fr.Palette, i) == EntryRGB(m_GlobalPalette, i);
                if (same && e > n) {
                    const clsDIB &img = *fr.DIBXOR;
                    for (int32_t y = 0; same && y < img.DIBHeight(); ++y) {
                        const uint8_t *row = RowOf(img, y);
                        for (int32_t x = 0; x < img.DIBWidth(); ++x)
                            if (row[x] >= n) {
                                same = false;
                                break;
                            }
                    }
                }
                // UpdateLocalPalettePerGlobal does not renumber pixels, so it may be called only
                // after this check that the indices mean the same colours.
                if (same)
                    UpdateLocalPalettePerGlobal(inFrame);
            }
        }
        return true;
    }
    // Undoes the insertion in both lists, lowers the count again and restores the header fields,
    // so that a file that cannot be read leaves the document with the frames it had.
    if (wasEmpty) {
        ResetRecords();
    } else {
        m_Frames.erase(m_Frames.begin() + ptrdiff_t(at));
        m_Controls.erase(m_Controls.begin() + ptrdiff_t(at));
    }
    m_FramesCount = int16_t(m_FramesCount - 1);
    RestoreDocFields(saved);
    return false;
}

bool clsGIF::FrameInsertBlank(int16_t inFrame, int32_t inWidth, int32_t inHeight) {
    if (inFrame < 1 || inFrame > m_FramesCount + 1)
        return false;
    int32_t w = inWidth, h = inHeight;
    bool setScreen = false;
    // A side that is not given is taken from the screen. When both are given and the document has
    // no screen size yet, the blank frame's size becomes the screen size.
    if (w < 1 || h < 1) {
        if (w < 1)
            w = BgdWidth();
        if (h < 1)
            h = BgdHeight();
        if (w < 1 || h < 1)
            return false;
    } else if (BgdWidth() < 1 || BgdHeight() < 1) {
        setScreen = true;
    }
    if (w > kMaxScreenSide || h > kMaxScreenSide || int64_t(w) * h > kMaxScreenPixels)
        return false;

    const bool hadFrames = m_FramesCount > 0;
    const size_t at = size_t(inFrame - 1);
    // The frame is built outside the lists first, so that a failure to create its images leaves
    // screen, lists and count unchanged.
    GIFFrame fresh;
    if (!fresh.DIBXOR->CreateBlankDIB(w, h, 8, 0xFFFFFF, true) ||
        !fresh.DIBAND->CreateBlankDIB(w, h, 1, 0xFFFFFF, true))
        return false;
    if (setScreen)
        BgdChangeSize(int16_t(w), int16_t(h));
    fresh.LocalPaletteEntries = 256;
    if (hadFrames) {
        InsertRecords(m_Frames, m_Controls, at, std::move(fresh));
    } else {
        // Without frames the lists hold only the blank record, which has to go before the new
        // frame takes its place.
        m_Frames.clear();
        m_Controls.clear();
        m_Frames.push_back(std::move(fresh));
        m_Controls.emplace_back();
    }
    m_FramesCount = int16_t(m_FramesCount + 1);

    // Taken only after the insertion, which may have moved all records.
    GIFFrame &fr = m_Frames[at];
    GIFFrameControl &c = m_Controls[at];
    int32_t reference = 0xFFFFFF;
    bool transparent = false;
    uint8_t index = 0;
    int16_t neighbour = 0;
    // The frame before supplies delay and transparency. For a new first frame the delay is 10 and
    // transparency is taken from the frame that now follows it, if there is one.
    if (inFrame == 1) {
        c.Delay = 10;
        if (m_FramesCount >= 2)
            neighbour = 2;
    } else {
        c.Delay = m_Controls[at - 1].Delay;
        neighbour = int16_t(inFrame - 1);
    }
    if (neighbour > 0 && m_Controls[size_t(neighbour - 1)].UseTransparentColor) {
        transparent = true;
        index = m_Controls[size_t(neighbour - 1)].TransparentColorIndex;
        reference = m_GlobalPaletteExists ? EntryRGB(m_GlobalPalette, index)
                                          : EntryRGB(m_Frames[size_t(neighbour - 1)].Palette, index);
    }
    c.UseTransparentColor = transparent;
    if (m_GlobalPaletteExists) {
        fr.LocalPaletteUsed = false;
        fr.Palette = m_GlobalPalette;
        // Filling with the transparent index makes the blank frame wholly see-through. An opaque
        // one is filled with the global entry for pure white, or with entry 0 when the palette has
        // none.
        if (transparent) {
            c.TransparentColorIndex = index;
            FillDIB8BPPWithIndex(*fr.DIBXOR, index);
        } else {
            FillDIB8BPPWithIndex(*fr.DIBXOR, FindEntry(m_GlobalPalette, 256, 0xFFFFFF));
        }
    } else {
        fr.LocalPaletteUsed = true;
        // Without a global palette the frame gets its own, black but for entry 0: white, or the
        // neighbour's transparent colour. The value has red in its lowest byte, so its top byte
        // goes first to fit the blue, green, red layout.
        fr.Palette.fill(0);
        fr.Palette[0] = uint8_t(reference >> 16);
        fr.Palette[1] = uint8_t(reference >> 8);
        fr.Palette[2] = uint8_t(reference);
        if (transparent)
            c.TransparentColorIndex = 0;
    }
    fr.DIBXOR->SetPaletteToDIB8BPP(PaletteVector(fr.Palette));
    if (transparent)
        FrameMask(inFrame, c.TransparentColorIndex);
    return true;
}

void clsGIF::FrameDelete(int16_t inFrame) {
    if (inFrame < 1 || inFrame > m_FramesCount)
        throw GIFRangeError("frame number out of range");
    GIFFrame &r = Rec(inFrame);
    // Called only for its range test: both lists are known to hold the frame before anything is
    // released.
    Ctl(inFrame);
    r.DIBXOR->ClearUp();
    r.DIBAND->ClearUp();
    m_Frames.erase(m_Frames.begin() + ptrdiff_t(inFrame - 1));
    m_Controls.erase(m_Controls.begin() + ptrdiff_t(inFrame - 1));
    m_FramesCount = int16_t(m_FramesCount - 1);
    // Deleting the last frame leaves the blank record of an empty document. Screen size and global
    // palette stay as they are.
    if (m_FramesCount <= 0) {
        m_FramesCount = 0;
        ResetRecords();
    } else {
        m_Frames.resize(size_t(m_FramesCount));
        m_Controls.resize(size_t(m_FramesCount));
    }
}

void clsGIF::FrameMoveUp(int16_t inFrame) {
    // These two calls throw for a number outside the lists, before anything is moved. Moving frame
    // 1 up is allowed and does nothing.
    Rec(inFrame);
    Ctl(inFrame);
    if (inFrame == 1)
        return;
    SwapRecords(m_Frames, m_Controls, size_t(inFrame - 1), size_t(inFrame - 2));
}

void clsGIF::FrameMoveDown(int16_t inFrame) {
    Rec(inFrame);
    Ctl(inFrame);
    // The last frame has nowhere to go, so the call does nothing.
    if (inFrame >= m_FramesCount)
        return;
    Rec(int16_t(inFrame + 1));
    Ctl(int16_t(inFrame + 1));
    SwapRecords(m_Frames, m_Controls, size_t(inFrame - 1), size_t(inFrame));
}

bool clsGIF::FrameMoveTo(int16_t inFrom, int16_t inTo) {
    if (inFrom < 1 || inFrom > m_FramesCount || inTo < 1 || inTo > m_FramesCount || inFrom == inTo)
        return false;
    // Checked in advance so that none of the single steps below can throw and leave the frame
    // halfway.
    if (size_t(m_FramesCount) > m_Frames.size() || size_t(m_FramesCount) > m_Controls.size())
        return false;
    // Moves by swapping neighbours, which keeps the other frames in order. From 2 to 4 in A B C D:
    // moving 3 up gives A C B D, moving 4 up gives A C D B. The other direction works the same way
    // downwards.
    if (inFrom < inTo) {
        for (int16_t p = int16_t(inFrom + 1); p <= inTo; ++p)
            FrameMoveUp(p);
    } else {
        for (int16_t p = int16_t(inFrom - 1); p >= inTo; --p)
            FrameMoveDown(p);
    }
    return true;
}

bool clsGIF::FrameSwap(int16_t inFrom, int16_t inTo) {
    if (inFrom < 1 || inFrom > m_FramesCount || inTo < 1 || inTo > m_FramesCount || inFrom == inTo)
        return false;
    if (size_t(m_FramesCount) > m_Frames.size() || size_t(m_FramesCount) > m_Controls.size())
        return false;
    // Exchanges just these two and leaves those between them in place: swapping 2 and 4 in A B C D
    // gives A D C B, unlike FrameMoveTo.
    SwapRecords(m_Frames, m_Controls, size_t(inFrom - 1), size_t(inTo - 1));
    return true;
}

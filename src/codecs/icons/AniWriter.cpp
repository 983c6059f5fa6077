/*
 * Lays out an animated cursor in memory, then hands the finished bytes to the file writer. Chunk
 * sizes stand ahead of their data, so BuildANIFileBytes first adds up the whole layout and then
 * writes it front to back without going back to patch a size. TextChunkBytes does the sum for what
 * TextChunk later writes, so the two must change together.
 */
#include "codecs/icons/AniWriter.h"

#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

namespace {

void Tag(io::ByteWriter &w, const char *inId) {
    for (int i = 0; i < 4; ++i)
        w.u8(uint8_t(inId[i]));
}

// The bytes a text chunk takes in the file: the header, the text with its zero byte, and the pad
// byte after an odd size (outside the chunk's own size, as RIFF has it).
uint64_t TextChunkBytes(const QByteArray &inText) {
    // "Wxyz" gives size 5 and one pad byte, 14 bytes with the header; an empty text takes the 8
    // header bytes alone.
    const uint64_t size = inText.isEmpty() ? 0 : uint64_t(inText.size()) + 1;
    return 8 + size + (size & 1);
}

void TextChunk(io::ByteWriter &w, const char *inId, const QByteArray &inText) {
    Tag(w, inId);
    if (inText.isEmpty()) {
        w.u32le(0);
        return;
    }
    w.u32le(uint32_t(inText.size() + 1));
    for (char c : inText)
        w.u8(uint8_t(c));
    w.u8(0);
    if ((inText.size() + 1) & 1)
        w.u8(0);
}

} // namespace

std::optional<std::vector<uint8_t>> BuildANIFileBytes(const QString &inName, const QString &inArtist,
                                                      const std::vector<std::vector<uint8_t>> &inFrames,
                                                      const std::vector<int32_t> &inRates) {
    if (inFrames.size() != inRates.size() || inFrames.empty())
        return std::nullopt;
    const QByteArray name = sys::ToCp1252(inName), artist = sys::ToCp1252(inArtist);
    const uint64_t F = inFrames.size();
    // A chunk of odd size is followed by the RIFF pad byte, counted in the enclosing sizes.
    uint64_t S = 0;
    for (const auto &f : inFrames)
        S += f.size() + (f.size() & 1);
    const uint64_t info = 4 + TextChunkBytes(name) + TextChunkBytes(artist);
    const uint64_t fram = S + 8 * F + 4;
    // The 72 is "ACON" (4), the headers of both lists and of "rate" (3 x 8) and the whole "anih"
    // chunk (44). Two frames of 766 bytes without texts give 20 + 8 + 1552 + 72 = 1652.
    const uint64_t riff = info + 4 * F + fram + 72;
    // The sums are 64-bit, so this test comes before the casts to 32 bits below and keeps them
    // exact.
    if (riff + 8 > uint64_t(UINT32_MAX))
        return std::nullopt;
    io::ByteWriter w;
    Tag(w, "RIFF");
    w.u32le(uint32_t(riff));
    Tag(w, "ACON");
    Tag(w, "LIST");
    w.u32le(uint32_t(info));
    Tag(w, "INFO");
    TextChunk(w, "INAM", name);
    TextChunk(w, "IART", artist);
    Tag(w, "anih");
    w.u32le(36);
    w.u32le(36);
    w.u32le(uint32_t(F));
    w.u32le(uint32_t(F));
    for (int i = 0; i < 4; ++i)
        w.u32le(0);
    w.u32le(10);
    w.u32le(1);
    Tag(w, "rate");
    w.u32le(uint32_t(4 * F));
    for (int32_t r : inRates)
        w.u32le(uint32_t(r < 1 ? 1 : r));
    Tag(w, "LIST");
    w.u32le(uint32_t(fram));
    Tag(w, "fram");
    std::vector<uint8_t> out = w.buffer();
    out.reserve(size_t(riff + 8));
    for (const auto &f : inFrames) {
        io::ByteWriter h;
        Tag(h, "icon");
        h.u32le(uint32_t(f.size()));
        const auto &hb = h.buffer();
        out.insert(out.end(), hb.begin(), hb.end());
        out.insert(out.end(), f.begin(), f.end());
        if (f.size() & 1)
            out.push_back(0);
    }
    return out;
}

bool WriteANIFile(const QString &inPath, const QString &inName, const QString &inArtist,
                  const std::vector<std::vector<uint8_t>> &inFrames, const std::vector<int32_t> &inRates) {
    // An empty result stops before the disk is touched.
    const auto bytes = BuildANIFileBytes(inName, inArtist, inFrames, inRates);
    return bytes && sys::WriteFileAtomic(inPath, *bytes);
}

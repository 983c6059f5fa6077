/*
 * Walks RIFF chunks by moving one position through a borrowed span. The factories choose the
 * range, Next fills a Chunk and steps past its data, and the Find functions run a walk until a
 * predicate matches. Chunk data points into the caller's bytes, so those must outlive both walk
 * and chunk.
 */
#include "codecs/icons/RiffChunks.h"

#include <cctype>
#include <cstring>

namespace riff {

namespace {

bool IdAt(std::span<const uint8_t> b, size_t at, const char *id) {
    // Testing at against the size first keeps the subtraction from wrapping.
    return at <= b.size() && b.size() - at >= 4 && std::memcmp(b.data() + at, id, 4) == 0;
}

} // namespace

bool Chunk::Is(const char *inId) const {
    return std::memcmp(id_, inId, 4) == 0;
}

bool Chunk::IsNoCase(const char *inId) const {
    // tolower is undefined for negative values, hence the cast of inId's plain char.
    for (int i = 0; i < 4; ++i)
        if (std::tolower(id_[i]) != std::tolower(static_cast<unsigned char>(inId[i])))
            return false;
    return true;
}

bool Chunk::IsList(const char *inType) const {
    return Is("LIST") && IdAt(data, 0, inType);
}

ChunkWalk::ChunkWalk(std::span<const uint8_t> inBytes, size_t inBegin, size_t inEnd)
    : bytes_(inBytes), end_(inEnd < inBytes.size() ? inEnd : inBytes.size()) {
    // Keeps pos_ <= end_ <= bytes_.size(), so the unsigned subtractions in Next cannot wrap.
    pos_ = inBegin < end_ ? inBegin : end_;
}

ChunkWalk ChunkWalk::TopLevel(std::span<const uint8_t> inBytes) {
    if (inBytes.size() < 12 || !IdAt(inBytes, 0, "RIFF"))
        return ChunkWalk(inBytes, 0, 0);
    return ChunkWalk(inBytes, 12, inBytes.size());
}

ChunkWalk ChunkWalk::InList(std::span<const uint8_t> inBytes, const Chunk &inList) {
    if (inList.data.size() < 4)
        return ChunkWalk(inBytes, 0, 0);
    // pos is an offset, so inBytes must be the bytes inList was found in. A cut list ends where
    // its data was cut.
    return ChunkWalk(inBytes, inList.pos + 12, inList.pos + 8 + inList.data.size());
}

bool ChunkWalk::Next(Chunk &out) {
    if (end_ - pos_ < 8) {
        pos_ = end_;
        return false;
    }
    const size_t p = pos_;
    std::memcpy(out.id_, bytes_.data() + p, 4);
    const uint8_t *s = bytes_.data() + p + 4;
    const uint32_t size =
        uint32_t(s[0]) | (uint32_t(s[1]) << 8) | (uint32_t(s[2]) << 16) | (uint32_t(s[3]) << 24);
    const size_t avail = end_ - (p + 8);
    out.pos = p;
    out.size = size;
    out.whole = size <= avail;
    out.data = bytes_.subspan(p + 8, out.whole ? size_t(size) : avail);
    if (!out.whole) {
        pos_ = end_;
        return true;
    }
    // Cannot overflow, since size fits within avail here. With p = 12 and size 3, next is 23: a 0
    // there moves it to 24, while "anih" there keeps it at 23.
    size_t next = p + 8 + size;
    if ((size & 1) && next < end_) {
        // The pad byte, unless a writer left it out and the next id starts right here.
        bool id = bytes_[next] != 0 && bytes_[next] != ' ' && end_ - next >= 4;
        for (size_t i = 0; id && i < 4; ++i)
            id = bytes_[next + i] >= 0x20 && bytes_[next + i] <= 0x7E;
        if (!id)
            ++next;
    }
    pos_ = next;
    return true;
}

bool FindTopLevelChunk(std::span<const uint8_t> inBytes, const char *inId, Chunk &out) {
    ChunkWalk walk = ChunkWalk::TopLevel(inBytes);
    // Each step overwrites out, so after a false return it may hold the last chunk visited.
    while (walk.Next(out))
        if (out.Is(inId))
            return true;
    return false;
}

bool FindTopLevelList(std::span<const uint8_t> inBytes, const char *inType, Chunk &out) {
    ChunkWalk walk = ChunkWalk::TopLevel(inBytes);
    while (walk.Next(out))
        if (out.IsList(inType))
            return true;
    return false;
}

} // namespace riff

#pragma once
// The one walk over the chunks of a RIFF file (animated cursors): each chunk is a four-byte id, a
// 32-bit little-endian size and that many data bytes, followed by a pad byte when the size is odd.
// Some writers leave the pad byte out; after an odd chunk the next id is therefore taken right after
// the data when the byte there is not 0 and the four bytes there read as an id (printable, not
// starting with a blank), and after the pad byte otherwise.
//
// Every position is checked against the bytes given: a chunk whose header does not fit ends the
// walk, and a chunk whose data runs past the end is reported once (not whole, its data cut at the
// end) and ends the walk after it. Nothing is allocated.
#include <cstddef>
#include <cstdint>
#include <span>

namespace riff {

struct Chunk {
    size_t pos = 0;                // of the id, in the bytes walked
    uint32_t size = 0;             // the data's size as the chunk states it
    std::span<const uint8_t> data; // the data, cut at the end of the walk's range
    bool whole = false;            // all `size` data bytes lie within the range

    // The id is inId (four characters); IsNoCase compares letters without regard to case.
    bool Is(const char *inId) const;
    bool IsNoCase(const char *inId) const;
    // A "LIST" chunk whose data begins with the type inType.
    bool IsList(const char *inType) const;

private:
    friend class ChunkWalk;
    uint8_t id_[4] = {0, 0, 0, 0};
};

class ChunkWalk {
public:
    // The chunks from byte inBegin up to byte inEnd (cut to the bytes given).
    ChunkWalk(std::span<const uint8_t> inBytes, size_t inBegin, size_t inEnd);
    // The chunks of a RIFF file after its form type, over the whole file; none when the bytes do not
    // begin with "RIFF". The form type is not examined.
    static ChunkWalk TopLevel(std::span<const uint8_t> inBytes);
    // The chunks inside a LIST chunk of these bytes, after its type.
    static ChunkWalk InList(std::span<const uint8_t> inBytes, const Chunk &inList);

    // The next chunk; false at the end of the range.
    bool Next(Chunk &out);

private:
    std::span<const uint8_t> bytes_;
    size_t pos_ = 0, end_ = 0;
};

// The first top-level chunk with the id inId of a RIFF file.
bool FindTopLevelChunk(std::span<const uint8_t> inBytes, const char *inId, Chunk &out);
// The first top-level "LIST" chunk of the type inType of a RIFF file.
bool FindTopLevelList(std::span<const uint8_t> inBytes, const char *inType, Chunk &out);

} // namespace riff

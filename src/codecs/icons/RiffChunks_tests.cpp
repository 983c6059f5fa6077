// The RIFF chunk walk: pad bytes after odd sizes and writers that leave them out, chunks cut by the
// end of the bytes, sizes near 4 GB, lists and the top-level search.
#include "codecs/icons/RiffChunks.h"

#include "codecs/icons/clsICO_testkit.h"

#include <gtest/gtest.h>

#include <string>

using namespace icotest;

namespace {

// The ids, sizes and wholeness of the chunks the walk gives, as "id:size" ("id:size-cut" for a
// chunk that is not whole).
std::string Walk(const Bytes &f, riff::ChunkWalk w) {
    std::string out;
    riff::Chunk c;
    while (w.Next(c)) {
        if (!out.empty())
            out += ' ';
        out += std::string(f.begin() + int64_t(c.pos), f.begin() + int64_t(c.pos) + 4) + ':' +
               std::to_string(c.size);
        if (!c.whole)
            out += "-cut";
        EXPECT_EQ(c.data.size(), c.whole ? c.size : c.data.size());
    }
    return out;
}

TEST(RiffChunks, PadBytesCutChunksAndHugeSizes) {
    const Bytes odd = {'a', 'b', 'c'};
    struct Case {
        const char *what;
        Bytes chunks;
        std::string walked;
    } cases[] = {
        {"pad byte after an odd size", Concat({Chunk("INAM", odd), Chunk("anih", Bytes(36, 1))}),
         "INAM:3 anih:36"},
        {"pad byte left out", Concat({Chunk("INAM", odd, false), Chunk("anih", Bytes(36, 1))}),
         "INAM:3 anih:36"},
        // A non-zero pad byte followed by bytes that read as no id.
        {"pad byte of another value",
         Concat({Chunk("icon", odd, false), Bytes{0x7F}, Chunk("rate", Bytes(8))}), "icon:3 rate:8"},
        {"odd chunk last, no pad", Chunk("INAM", odd, false), "INAM:3"},
        {"data past the end",
         Concat({Chunk("anih", Bytes(36)), Bytes{'L', 'I', 'S', 'T', 100, 0, 0, 0, 'f'}}),
         "anih:36 LIST:100-cut"},
        {"size near 4 GB", Concat({Bytes{'s', 'e', 'q', ' ', 0xFF, 0xFF, 0xFF, 0xFF}, Bytes(8)}),
         "seq :4294967295-cut"},
        {"header cut", Concat({Chunk("anih", Bytes(4)), Bytes{'r', 'a', 't', 'e', 1}}), "anih:4"},
    };
    for (const Case &c : cases) {
        const Bytes f = Riff({c.chunks});
        EXPECT_EQ(Walk(f, riff::ChunkWalk::TopLevel(f)), c.walked) << c.what;
    }
    // Not RIFF: nothing; a range past the bytes is cut to them.
    const Bytes notRiff = {'R', 'I', 'F', 'X', 0,   0,   0, 0, 'A', 'C',
                           'O', 'N', 'a', 'n', 'i', 'h', 0, 0, 0,   0};
    EXPECT_EQ(Walk(notRiff, riff::ChunkWalk::TopLevel(notRiff)), "");
    EXPECT_EQ(Walk(notRiff, riff::ChunkWalk(notRiff, 12, 1000)), "anih:0");
    EXPECT_EQ(Walk(notRiff, riff::ChunkWalk(notRiff, 1000, 2000)), "");
}

TEST(RiffChunks, ListsAndTheTopLevelSearch) {
    // "rate" inside a text chunk and inside a list is not the top-level rate chunk.
    const Bytes info = Chunk("LIST", Concat({Bytes{'I', 'N', 'F', 'O'}, Chunk("rate", Bytes(4, 9)),
                                             Chunk("INAM", Bytes{'r', 'a', 't', 'e', 0})}));
    const Bytes frames = Chunk(
        "LIST", Concat({Bytes{'f', 'r', 'a', 'm'}, Chunk("icon", Bytes(5, 1)), Chunk("ICON", Bytes(6, 2))}));
    const Bytes f = Riff({info, Chunk("rate", Bytes(8, 3)), frames});
    riff::Chunk c;
    ASSERT_TRUE(riff::FindTopLevelChunk(f, "rate", c));
    EXPECT_EQ(c.data.size(), 8u);
    EXPECT_EQ(c.data[0], 3);
    EXPECT_FALSE(riff::FindTopLevelChunk(f, "INAM", c));
    ASSERT_TRUE(riff::FindTopLevelList(f, "fram", c));
    EXPECT_TRUE(c.IsList("fram"));
    EXPECT_FALSE(c.IsList("INFO"));
    EXPECT_EQ(Walk(f, riff::ChunkWalk::InList(f, c)), "icon:5 ICON:6");
    riff::ChunkWalk in = riff::ChunkWalk::InList(f, c);
    ASSERT_TRUE(in.Next(c) && in.Next(c));
    EXPECT_TRUE(c.IsNoCase("icon"));
    EXPECT_FALSE(c.Is("icon"));
    ASSERT_TRUE(riff::FindTopLevelList(f, "INFO", c));
    EXPECT_EQ(Walk(f, riff::ChunkWalk::InList(f, c)), "rate:4 INAM:5");
    // A list too short for its type holds nothing.
    const Bytes bare = Riff({Chunk("LIST", Bytes{'f', 'r'})});
    ASSERT_TRUE(riff::FindTopLevelChunk(bare, "LIST", c));
    EXPECT_EQ(Walk(bare, riff::ChunkWalk::InList(bare, c)), "");
}

} // namespace

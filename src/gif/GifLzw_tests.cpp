#include "gif/GifLzw.h"

#include "gif/GIFTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

namespace {

std::vector<uint8_t> Encode(const std::vector<uint8_t> &px, int w, int h, int minCodeSize, bool interlaced) {
    std::vector<uint8_t> copy = px;
    io::ByteWriter out;
    GifLzw::Target t{copy.data(), w, w, h, true};
    GifLzw::Encode(out, t, minCodeSize + 1, interlaced);
    return out.buffer();
}

// The data bytes of a chain of sub-blocks (without its terminator).
std::vector<uint8_t> Join(const std::vector<uint8_t> &blocks) {
    std::vector<uint8_t> d;
    size_t at = 0;
    while (at < blocks.size() && blocks[at] != 0) {
        const size_t n = blocks[at];
        d.insert(d.end(), blocks.begin() + long(at) + 1, blocks.begin() + long(at + 1 + n));
        at += n + 1;
    }
    return d;
}

std::vector<uint8_t> Decode(const std::vector<uint8_t> &data, int w, int h, int minCodeSize, bool interlaced,
                            uint8_t fill = 0) {
    std::vector<uint8_t> px(size_t(w) * size_t(h), fill);
    GifLzw::Target t{px.data(), w, w, h, true};
    EXPECT_TRUE(GifLzw::Decode(t, interlaced, minCodeSize, data));
    return px;
}

std::vector<uint8_t> Noise(size_t n, int colours, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<uint8_t> v(n);
    for (auto &b : v)
        b = uint8_t(rng() % unsigned(colours));
    return v;
}

// LSB-first packing of codes of changing width, as a test-side encoder needs it.
struct BitPacker {
    std::vector<uint8_t> bytes;
    uint32_t acc = 0;
    int bits = 0;
    void put(int code, int width) {
        acc |= uint32_t(code) << bits;
        bits += width;
        while (bits >= 8) {
            bytes.push_back(uint8_t(acc));
            acc >>= 8;
            bits -= 8;
        }
    }
    void finish() {
        if (bits > 0)
            bytes.push_back(uint8_t(acc));
        acc = 0, bits = 0;
    }
};

// An encoder that never clears: once the table holds 4,096 codes it keeps coding with them.
std::vector<uint8_t> EncodeDeferredClear(const std::vector<uint8_t> &px, int m) {
    BitPacker out;
    const int clear = 1 << m, end = clear + 1;
    int next = clear + 2, width = m + 1;
    std::map<std::pair<int, int>, int> table;
    auto write = [&](int code) {
        out.put(code, width);
        if (next > (1 << width) - 1 && width < 12)
            ++width;
    };
    write(clear);
    int prefix = px[0];
    for (size_t i = 1; i < px.size(); ++i) {
        const auto key = std::make_pair(prefix, int(px[i]));
        auto it = table.find(key);
        if (it != table.end()) {
            prefix = it->second;
            continue;
        }
        write(prefix);
        if (next < 4096)
            table[key] = next++;
        prefix = px[i];
    }
    write(prefix);
    write(end);
    out.finish();
    return out.bytes;
}

// Walks a code stream tracking only the table size; for every clear code after the first, the
// number of codes in the table when it came.
std::vector<int> TableSizesAtClear(const std::vector<uint8_t> &data, int m) {
    std::vector<int> sizes;
    const int clear = 1 << m, end = clear + 1;
    int width = m + 1, next = clear + 2;
    bool first = true;
    size_t pos = 0;
    uint64_t acc = 0;
    int bits = 0;
    int count = 0;
    for (;;) {
        while (bits < width) {
            if (pos >= data.size())
                return sizes;
            acc |= uint64_t(data[pos++]) << bits;
            bits += 8;
        }
        const int code = int(acc & ((1u << width) - 1));
        acc >>= width;
        bits -= width;
        if (count++ == 0)
            continue;
        if (code == end)
            return sizes;
        if (code == clear) {
            sizes.push_back(next);
            width = m + 1, next = clear + 2, first = true;
            continue;
        }
        if (first) {
            first = false;
            continue;
        }
        if (next < 4096)
            ++next;
        if (next > (1 << width) - 1 && width < 12)
            ++width;
    }
}

} // namespace

TEST(GifLzw, OnePixelImageCodesToTheKnownBytes) {
    const auto blocks = Encode({0}, 1, 1, 2, false);
    EXPECT_EQ(blocks, (std::vector<uint8_t>{0x02, 0x44, 0x01}));
    EXPECT_EQ(Decode({0x44, 0x01}, 1, 1, 2, false, 9), std::vector<uint8_t>{0});
}

TEST(GifLzw, RoundTripsOverCodeSizesShapesAndInterlace) {
    struct Case {
        int w, h, m, colours;
        bool interlaced;
    };
    const Case cases[] = {{1, 1, 2, 4, false},    {7, 3, 2, 4, true},      {33, 17, 3, 8, false},
                          {64, 64, 4, 16, true},  {100, 9, 8, 256, false}, {320, 240, 8, 256, true},
                          {5, 1000, 5, 32, true}, {1000, 1, 7, 128, false}};
    unsigned seed = 1;
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " m=" << c.m << " il=" << c.interlaced);
        const auto px = Noise(size_t(c.w) * size_t(c.h), c.colours, seed++);
        const auto blocks = Encode(px, c.w, c.h, c.m, c.interlaced);
        // Sub-blocks of 254 bytes, the last one fewer, then nothing.
        size_t at = 0;
        while (at < blocks.size()) {
            const size_t n = blocks[at];
            ASSERT_GE(n, 1u);
            if (at + 1 + n < blocks.size()) {
                EXPECT_EQ(n, 254u);
            } else {
                EXPECT_LE(n, 254u);
            }
            at += n + 1;
        }
        EXPECT_EQ(at, blocks.size());
        EXPECT_EQ(Decode(Join(blocks), c.w, c.h, c.m, c.interlaced), px);
    }
}

TEST(GifLzw, FullTableGetsAClearCodeWhenTheNextFreeCodeReaches4096) {
    const auto px = Noise(200 * 200, 256, 77);
    const auto data = Join(Encode(px, 200, 200, 8, false));
    const auto sizes = TableSizesAtClear(data, 8);
    ASSERT_GE(sizes.size(), 2u);
    for (int s : sizes)
        EXPECT_EQ(s, 4096);
    EXPECT_EQ(Decode(data, 200, 200, 8, false), px);
}

TEST(GifLzw, StreamsThatDelayTheirClearCodeDecodeOnAFullTable) {
    // Few colours and long runs, so that the full table is used for many codes after it filled.
    auto px = Noise(300 * 300, 6, 5);
    for (size_t i = 0; i < px.size(); i += 3)
        px[i] = 2;
    for (int m : {3, 8}) {
        const auto data = EncodeDeferredClear(px, m);
        EXPECT_TRUE(TableSizesAtClear(data, m).empty());
        EXPECT_EQ(Decode(data, 300, 300, m, false), px) << "m=" << m;
    }
}

TEST(GifLzw, InterlacedRowsGoInPassOrder) {
    const std::vector<std::vector<int>> expected = {{0},
                                                    {0, 1},
                                                    {0, 2, 1},
                                                    {0, 2, 1, 3},
                                                    {0, 4, 2, 1, 3},
                                                    {0, 4, 2, 1, 3, 5},
                                                    {0, 4, 2, 6, 1, 3, 5},
                                                    {0, 4, 2, 6, 1, 3, 5, 7},
                                                    {0, 8, 4, 2, 6, 1, 3, 5, 7}};
    for (size_t h = 1; h <= expected.size(); ++h) {
        std::vector<int> rows(h, -1);
        GifLzw::InterlaceOrder(int32_t(h), rows);
        EXPECT_EQ(rows, expected[h - 1]) << "height " << h;
        // Written interlaced and read back as plain rows, row k of the stream holds image row order[k].
        std::vector<uint8_t> px;
        for (size_t y = 0; y < h; ++y)
            px.insert(px.end(), 3, uint8_t(y));
        const auto plain = Decode(Join(Encode(px, 3, int(h), 4, true)), 3, int(h), 4, false);
        for (size_t k = 0; k < h; ++k)
            EXPECT_EQ(plain[3 * k], uint8_t(expected[h - 1][k]));
    }
}

TEST(GifLzw, DamagedStreamsStopQuietlyKeepingWhatWasWritten) {
    const auto px = Noise(40 * 30, 16, 9);
    const auto data = Join(Encode(px, 40, 30, 4, false));

    // Ends early: the rest of the image keeps its index.
    const std::vector<uint8_t> half(data.begin(), data.begin() + long(data.size() / 2));
    const auto early = Decode(half, 40, 30, 4, false, 0);
    size_t same = 0;
    while (same < px.size() && early[same] == px[same])
        ++same;
    EXPECT_GT(same, 100u);
    EXPECT_TRUE(std::all_of(early.end() - 100, early.end(), [](uint8_t b) { return b == 0; }));

    // Without its end code the stream decodes until its data runs out: the whole image.
    BitPacker p;
    p.put(16, 5); // clear, minimum code size 4
    for (int i = 0; i < 7; ++i)
        p.put(3, 5); // 40 bits: no padding bits that could read as a code
    p.finish();
    EXPECT_EQ(Decode(p.bytes, 3, 3, 4, false, 9), (std::vector<uint8_t>{3, 3, 3, 3, 3, 3, 3, 9, 9}));

    // A code above the next free slot ends decoding there.
    BitPacker q;
    q.put(16, 5);
    q.put(1, 5);
    q.put(2, 5);
    q.put(30, 5); // next free slot is 19
    q.put(4, 5);
    q.finish();
    EXPECT_EQ(Decode(q.bytes, 4, 1, 4, false, 9), (std::vector<uint8_t>{1, 2, 9, 9}));

    // A stream holding more pixels than the image stops once the image is full: its top row is
    // not written over.
    std::vector<uint8_t> twice = px;
    twice.insert(twice.end(), px.size(), uint8_t(15));
    const auto over = Decode(Join(Encode(twice, 40, 60, 4, false)), 40, 30, 4, false);
    EXPECT_EQ(over, px);
}

TEST(GifLzw, StreamsThatBeginWithARootCode) {
    // Codes of minimum code size 4 (clear 16, end 17, first free 18), as a stream without a
    // leading clear code gives them; each case decoded onto an image filled with 9.
    struct Case {
        const char *what;
        std::vector<int> codes;
        int w;
        std::vector<uint8_t> pixels;
    };
    const Case cases[] = {
        {"one root, then the end", {5, 17}, 1, {5}},
        {"one root, no end", {5}, 1, {5}},
        {"roots only", {5, 6, 7, 17}, 3, {5, 6, 7}},
        {"a root, then a string of the table", {1, 2, 18, 17}, 4, {1, 2, 1, 2}},
        {"a root, then the code being defined", {3, 18, 19, 17}, 6, {3, 3, 3, 3, 3, 3}},
        {"a root, then a clear code", {3, 16, 4, 18, 17}, 4, {3, 4, 4, 4}},
        {"a root, then a code above the next free slot", {2, 19, 4}, 3, {2, 9, 9}},
        {"the end first", {17, 5}, 2, {9, 9}},
    };
    for (const Case &c : cases) {
        BitPacker p;
        for (int code : c.codes)
            p.put(code, 5);
        p.finish();
        EXPECT_EQ(Decode(p.bytes, c.w, 1, 4, false, 9), c.pixels) << c.what;
    }
    // Whole images coded without their first clear code, whatever their code sizes, widths and
    // table resets: the same pixels as with it.
    for (const int m : {2, 4, 8}) {
        const auto px = Noise(150 * 120, 1 << m, unsigned(m));
        const auto data = Join(Encode(px, 150, 120, m, false));
        ASSERT_EQ((data[0] | data[1] << 8) & ((1 << (m + 1)) - 1), 1 << m); // it began with a clear code
        EXPECT_EQ(Decode(giftest::WithoutFirstCode(data, m), 150, 120, m, false), px) << "m=" << m;
        std::vector<uint8_t> rows;
        ASSERT_TRUE(GifLzw::DecodeRows(150, 120, m, giftest::WithoutFirstCode(data, m), rows));
        EXPECT_EQ(rows, px) << "m=" << m;
    }
    EXPECT_TRUE(GifLzw::YieldsPixels(2, std::vector<uint8_t>{0x29})); // root 1, then the end code 5
}

TEST(GifLzw, CodeSizesBeyondTheTables) {
    std::vector<uint8_t> px(4, 7);
    GifLzw::Target t{px.data(), 2, 2, 2, true};
    const std::vector<uint8_t> junk = {0xFF, 0x12, 0x34, 0x56};
    EXPECT_FALSE(GifLzw::Decode(t, false, 31, junk));
    EXPECT_TRUE(GifLzw::Decode(t, false, 12, junk)); // nothing can be decoded, nothing is written
    EXPECT_EQ(px, std::vector<uint8_t>(4, 7));
    for (int m = 0; m <= 11; ++m)
        EXPECT_TRUE(GifLzw::Decode(t, m % 2 == 1, m, junk));
}

TEST(GifLzw, IndexesAboveTheClearCodeAreWrittenAsZero) {
    const std::vector<uint8_t> px = {0, 1, 2, 3, 4, 9, 200, 3};
    const auto out = Decode(Join(Encode(px, 8, 1, 2, false)), 8, 1, 2, false, 7);
    EXPECT_EQ(out, (std::vector<uint8_t>{0, 1, 2, 3, 0, 0, 0, 3}));
}

TEST(GifLzw, RandomDataNeverWritesOutsideTheImage) {
    std::mt19937 rng(3);
    for (int round = 0; round < 300; ++round) {
        const int w = 1 + int(rng() % 40), h = 1 + int(rng() % 40);
        const int stride = w + 3;
        std::vector<uint8_t> mem(size_t(stride) * size_t(h) + 64, 0xAB);
        GifLzw::Target t{mem.data() + 32, stride, w, h, (rng() & 1) != 0};
        std::vector<uint8_t> data(rng() % 600);
        for (auto &b : data)
            b = uint8_t(rng());
        GifLzw::Decode(t, (rng() & 1) != 0, int(rng() % 12), data);
        for (int i = 0; i < 32; ++i)
            ASSERT_EQ(mem[size_t(i)], 0xAB);
        for (size_t i = mem.size() - 32; i < mem.size(); ++i)
            ASSERT_EQ(mem[i], 0xAB);
        for (int y = 0; y < h; ++y)
            for (int x = w; x < stride; ++x)
                ASSERT_EQ(mem[32 + size_t(y) * size_t(stride) + size_t(x)], 0xAB);
    }
}

TEST(GifLzw, DecodedRowsGrowWithTheData) {
    // A whole image: its rows as they are, the buffer never larger than the image.
    const auto px = Noise(40 * 30, 16, 5);
    const auto data = Join(Encode(px, 40, 30, 4, false));
    std::vector<uint8_t> rows;
    ASSERT_TRUE(GifLzw::DecodeRows(40, 30, 4, data, rows));
    EXPECT_EQ(rows, px);
    EXPECT_EQ(rows.capacity(), px.size());
    // Interlaced data gives its rows in the order of the passes, as a plain decode does.
    const auto inter = Join(Encode(px, 40, 30, 4, true));
    ASSERT_TRUE(GifLzw::DecodeRows(40, 30, 4, inter, rows));
    EXPECT_EQ(rows, Decode(inter, 40, 30, 4, false));

    // Data that ends early: the rows it reached, the last one filled with 0 where it stops.
    const std::vector<uint8_t> half(data.begin(), data.begin() + long(data.size() / 2));
    ASSERT_TRUE(GifLzw::DecodeRows(40, 30, 4, half, rows));
    const auto early = Decode(half, 40, 30, 4, false, 0);
    ASSERT_GT(rows.size(), 0u);
    ASSERT_LT(rows.size(), px.size());
    EXPECT_EQ(rows.size() % 40, 0u);
    EXPECT_TRUE(std::equal(rows.begin(), rows.end(), early.begin()));
    EXPECT_TRUE(
        std::all_of(early.begin() + long(rows.size()), early.end(), [](uint8_t b) { return b == 0; }));

    // A frame of 25,000,000 pixels announced over one data byte: a clear code and the end code
    // take nothing; a clear code and one pixel take one row.
    std::vector<uint8_t> big;
    ASSERT_TRUE(GifLzw::DecodeRows(5000, 5000, 2, std::vector<uint8_t>{0x2C}, big));
    EXPECT_TRUE(big.empty());
    EXPECT_EQ(big.capacity(), 0u);
    EXPECT_FALSE(GifLzw::YieldsPixels(2, std::vector<uint8_t>{0x2C}));
    ASSERT_TRUE(GifLzw::DecodeRows(5000, 5000, 2, std::vector<uint8_t>{0x44}, big));
    EXPECT_EQ(big.size(), 5000u);
    EXPECT_EQ(big.capacity(), 5000u);
    EXPECT_TRUE(GifLzw::YieldsPixels(2, std::vector<uint8_t>{0x44}));
    // Code sizes the tables cannot hold decode nothing.
    EXPECT_FALSE(GifLzw::DecodeRows(4, 4, 31, data, rows));
    EXPECT_FALSE(GifLzw::YieldsPixels(12, data));
}

/*
 * Checks the probe against small TIFF files assembled byte by byte in memory, and finally against
 * a file written to disk by libtiff. TiffBytes lays down the header and appends directories,
 * patching each one's offset into the link before it, so a test can build a chain and then bend a
 * link to make it loop or run past the end. The hand-made files cover odd types, repeated tags and
 * refusals; the libtiff file covers real encodings and the path through QFile.
 */
#include "codecs/clsTIFFsupp.h"

#include <gtest/gtest.h>
#include <tiffio.h>

#include <QTemporaryDir>

#include <vector>

namespace {

// One 12-byte directory entry. Type, count and value are written as given with no check that they
// agree, which lets the tests describe unusable entries.
struct Entry {
    uint16_t tag, type;
    uint32_t count;
    uint32_t value; // SHORT values are put in the first two bytes of the field
};

// A TIFF file of directories laid one after the other, in either byte order.
struct TiffBytes {
    bool be = false;
    std::vector<uint8_t> b;

    void u16(uint16_t v) {
        if (be)
            b.insert(b.end(), {uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8)});
    }
    void u32(uint32_t v) {
        if (be)
            b.insert(b.end(), {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)});
        else
            b.insert(b.end(), {uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)});
    }
    void put32(size_t at, uint32_t v) {
        // Overwrites four bytes that must already exist. The value 16 becomes 0 0 0 16 in
        // big-endian order and 16 0 0 0 in little-endian.
        for (int i = 0; i < 4; ++i)
            b[at + size_t(i)] = be ? uint8_t(v >> (8 * (3 - i))) : uint8_t(v >> (8 * i));
    }
    explicit TiffBytes(bool bigEndian, uint16_t version = 42) : be(bigEndian) {
        b = be ? std::vector<uint8_t>{'M', 'M'} : std::vector<uint8_t>{'I', 'I'};
        u16(version);
        u32(0); // first directory, patched by dir()
        // These eight bytes are not part of the TIFF header proper; they give room for out-of-line
        // values and put the first directory at offset 16.
        u32(0);
        u32(0); // 16 header bytes
    }
    // Appends a directory and links it from the previous one; returns its offset.
    size_t dir(const std::vector<Entry> &entries, size_t *nextField = nullptr) {
        const size_t at = b.size();
        // Must come before link is moved on: it fills the header field for the first directory and
        // the previous directory's next field for later ones.
        put32(link, uint32_t(at));
        u16(uint16_t(entries.size()));
        for (const auto &e : entries) {
            u16(e.tag);
            u16(e.type);
            u32(e.count);
            // A SHORT is left-justified in its field in both byte orders. Other types go out as a
            // full 32-bit number, so a BYTE value lands in the first byte only in a little-endian
            // file.
            if (e.type == 3 && e.count == 1) {
                u16(uint16_t(e.value));
                u16(0);
            } else {
                u32(e.value);
            }
        }
        link = b.size();
        // Hands back where the next link is stored, so that a test can overwrite it with put32
        // afterwards.
        if (nextField)
            *nextField = link;
        // Zero ends the chain unless a later dir() call patches it.
        u32(0);
        return at;
    }
    // Starts at the header's first-directory field, which lies after the two order bytes and the
    // two version bytes.
    size_t link = 4;
};

std::vector<Entry> Rgb640x480(uint32_t bpsOffset) {
    // Three SHORT samples need 6 bytes and do not fit in the entry, so BitsPerSample carries an
    // offset while the other tags carry their values.
    return {{256, 3, 1, 640}, {257, 4, 1, 480}, {258, 3, 3, bpsOffset}, {259, 3, 1, 5}, {262, 3, 1, 2}};
}

TiffBytes Rgb640(bool be) {
    TiffBytes t(be);
    // three SHORT samples of 8 bits at offset 8
    t.b[8] = be ? 0 : 8, t.b[9] = be ? 8 : 0, t.b[10] = be ? 0 : 8, t.b[11] = be ? 8 : 0;
    t.b[12] = be ? 0 : 8, t.b[13] = be ? 8 : 0;
    // The samples fill bytes 8 to 13 of the header's spare room, so the directory still starts at
    // 16.
    t.dir(Rgb640x480(8));
    return t;
}

} // namespace

TEST(clsTIFFsupp, BothByteOrders) {
    for (const bool be : {false, true}) {
        clsTIFFsupp t;
        ASSERT_TRUE(t.TestTIFFBytes(Rgb640(be).b, false)) << be;
        EXPECT_EQ(t.PageCount(), 1);
        EXPECT_EQ(t.Width(0), 640);
        EXPECT_EQ(t.Height(0), 480);
        // The sum of the three samples read at offset 8: 8 + 8 + 8.
        EXPECT_EQ(t.BPP(0), 24);
        EXPECT_EQ(t.Compression(0), 5);
        EXPECT_EQ(t.CompressionString(0), "LZW compression");
        EXPECT_EQ(t.PhotoMetricInterpretation(0), 2);
        EXPECT_EQ(t.PhotoMetricInterpretationString(0), "RGB");
        // outside the pages
        EXPECT_EQ(t.Width(1), 0);
        EXPECT_EQ(t.Width(-1), 0);
        EXPECT_EQ(t.CompressionString(1), "");
        EXPECT_EQ(t.PhotoMetricInterpretationString(-1), "");
    }
}

TEST(clsTIFFsupp, ShortValuesAreUnsigned) {
    // SHORT codes above 32767 must stay positive, while LONG and SLONG codes come back signed and
    // may be negative. The last case shows that a BYTE field is accepted too.
    const struct {
        Entry e;
        int32_t value;
        const char *text;
    } cases[] = {
        {{259, 3, 1, 32773}, 32773, "PackBits compression"},
        {{259, 3, 1, 50000}, 50000, "Unknown comp code 50000"},
        {{259, 4, 1, uint32_t(-32763)}, -32763, "PackBits compression"},
        {{259, 9, 1, uint32_t(-15536)}, -15536, "Unknown comp code -15536 or 50000"},
        {{259, 1, 1, 7}, 7, "JPEG compression"},
    };
    for (const auto &c : cases) {
        TiffBytes f(false);
        // A width of 40000 would turn negative if SHORT were read as signed.
        f.dir({{256, 3, 1, 40000}, c.e});
        clsTIFFsupp t;
        ASSERT_TRUE(t.TestTIFFBytes(f.b, false));
        EXPECT_EQ(t.Width(0), 40000);
        EXPECT_EQ(t.Compression(0), c.value);
        EXPECT_EQ(t.CompressionString(0), c.text);
    }
    // A missing tag leaves 0. The page exists, so the name is the unknown-code text and not the
    // empty string given for a page out of range.
    TiffBytes none(true);
    none.dir({{256, 3, 1, 10}});
    clsTIFFsupp t;
    ASSERT_TRUE(t.TestTIFFBytes(none.b, true));
    EXPECT_EQ(t.Compression(0), 0);
    EXPECT_EQ(t.CompressionString(0), "Unknown comp code 0");
}

TEST(clsTIFFsupp, NamesOfEveryCode) {
    // Code 3 has no name and stands for the default branch, as 7 does in the photometric list.
    const std::pair<uint32_t, const char *> comp[] = {
        {1, "No compression"},   {2, "CCITT Group 3 comp"}, {4, "CCITT Group 4 comp"}, {5, "LZW compression"},
        {7, "JPEG compression"}, {8, "ZIP compression"},    {3, "Unknown comp code 3"}};
    const std::pair<uint32_t, const char *> photo[] = {{0, "WhiteIsZero"},
                                                       {1, "BlackIsZero"},
                                                       {2, "RGB"},
                                                       {3, "RGB Palette"},
                                                       {4, "Transparency mask"},
                                                       {5, "CMYK"},
                                                       {6, "YCbCr"},
                                                       {8, "CIELab"},
                                                       {7, "Unknown ColorSpace code 7"}};
    for (const auto &[v, text] : comp) {
        TiffBytes f(false);
        f.dir({{259, 3, 1, v}});
        clsTIFFsupp t;
        ASSERT_TRUE(t.TestTIFFBytes(f.b, false));
        EXPECT_EQ(t.CompressionString(0), text);
    }
    for (const auto &[v, text] : photo) {
        TiffBytes f(false);
        f.dir({{262, 3, 1, v}});
        clsTIFFsupp t;
        ASSERT_TRUE(t.TestTIFFBytes(f.b, false));
        EXPECT_EQ(t.PhotoMetricInterpretationString(0), text);
    }
    // A LONG is needed to get a negative code; the text then adds -2 + 65536 = 65534.
    TiffBytes neg(false);
    neg.dir({{262, 4, 1, uint32_t(-2)}});
    clsTIFFsupp t;
    ASSERT_TRUE(t.TestTIFFBytes(neg.b, false));
    EXPECT_EQ(t.PhotoMetricInterpretationString(0), "Unknown ColorSpace code -2 or 65534");
}

TEST(clsTIFFsupp, PagesAndChains) {
    TiffBytes f(false);
    f.dir({{256, 3, 1, 11}, {257, 3, 1, 12}});
    f.dir({{256, 3, 1, 21}, {258, 3, 1, 1}});
    // Four samples give 32 from the count alone, so the value field can stay 0.
    f.dir({{256, 4, 1, 31}, {258, 3, 4, 0}});
    clsTIFFsupp t;
    ASSERT_TRUE(t.TestTIFFBytes(f.b, false));
    EXPECT_EQ(t.PageCount(), 3);
    EXPECT_EQ(t.Width(0), 11);
    EXPECT_EQ(t.Width(1), 0); // only page 0 read
    // Probing again with the same object replaces the earlier results; this time the tags of all
    // three pages are read.
    ASSERT_TRUE(t.TestTIFFBytes(f.b, true));
    EXPECT_EQ(t.Width(1), 21);
    EXPECT_EQ(t.BPP(1), 1);
    EXPECT_EQ(t.Width(2), 31);
    EXPECT_EQ(t.BPP(2), 32);
    t.ClearUp();
    EXPECT_EQ(t.PageCount(), 3); // kept
    // Page 1 is still within the kept count, so it is the length of the emptied list that makes
    // this 0.
    EXPECT_EQ(t.Width(1), 0);

    // a chain that comes back to a directory it has visited ends there
    TiffBytes loop(true);
    size_t next = 0;
    const size_t first = loop.dir({{256, 3, 1, 5}});
    loop.dir({{256, 3, 1, 6}}, &next);
    // The second directory now links back to the first; each is counted once.
    loop.put32(next, uint32_t(first));
    ASSERT_TRUE(t.TestTIFFBytes(loop.b, true));
    EXPECT_EQ(t.PageCount(), 2);
    TiffBytes self(false);
    self.dir({{256, 3, 1, 5}}, &next);
    // 16 is where this file's only directory starts, so it links to itself.
    self.put32(next, 16);
    ASSERT_TRUE(t.TestTIFFBytes(self.b, true));
    EXPECT_EQ(t.PageCount(), 1);

    // a first directory at or past the end: one page, no entries
    TiffBytes past(false);
    // The first offset is not compared with the file length. The entry count and the next link
    // both read as 0 out there, which leaves one empty page and a successful probe.
    past.put32(4, 5000);
    ASSERT_TRUE(t.TestTIFFBytes(past.b, true));
    EXPECT_EQ(t.PageCount(), 1);
    EXPECT_EQ(t.Width(0), 0);
    // a next offset past the end ends the chain
    TiffBytes far(false);
    far.dir({{256, 3, 1, 5}}, &next);
    // Unlike the first offset, a next link is checked against the length and makes no extra page.
    far.put32(next, 99999);
    ASSERT_TRUE(t.TestTIFFBytes(far.b, true));
    EXPECT_EQ(t.PageCount(), 1);
}

TEST(clsTIFFsupp, Refusals) {
    clsTIFFsupp t;
    // Fails on the order mark alone: the bytes after it would pass as 42 and a first offset of 8
    // in little-endian order.
    std::vector<uint8_t> bm{'B', 'M', 42, 0, 8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(t.TestTIFFBytes(bm, false));
    TiffBytes v43(false, 43);
    v43.dir({{256, 3, 1, 5}});
    EXPECT_FALSE(t.TestTIFFBytes(v43.b, false));
    // With no dir() call the first-directory offset stays 0, so there are no pages to report.
    TiffBytes noDir(true);
    EXPECT_FALSE(t.TestTIFFBytes(noDir.b, false));
    // a used tag of an unusable type (RATIONAL) fails; an unused one is passed over
    TiffBytes rational(false);
    rational.dir({{256, 5, 1, 16}});
    EXPECT_FALSE(t.TestTIFFBytes(rational.b, false));
    TiffBytes other(false);
    other.dir({{282, 5, 1, 16}, {256, 3, 1, 9}});
    ASSERT_TRUE(t.TestTIFFBytes(other.b, false));
    EXPECT_EQ(t.Width(0), 9);
    // a tag given twice counts by its first entry, the one the decoder reads
    TiffBytes twice(false);
    // The later entries differ in type and value from the first ones, so reading either of them
    // would show up as a 1.
    twice.dir({{256, 4, 1, 3000}, {257, 3, 1, 2000}, {256, 3, 1, 1}, {257, 3, 1, 1}});
    ASSERT_TRUE(t.TestTIFFBytes(twice.b, false));
    EXPECT_EQ(std::pair(t.Width(0), t.Height(0)), std::pair(3000, 2000));
    // An empty input is shorter than the 8 bytes a header needs.
    EXPECT_FALSE(t.TestTIFFBytes({}, false));
    EXPECT_FALSE(t.TestTIFF("/no/such/file.tif", false));
    // the three samples cannot be read: 24
    TiffBytes bps(false);
    // The file is 34 bytes long, so 60000 + 6 lies past its end.
    bps.dir({{258, 3, 3, 60000}});
    ASSERT_TRUE(t.TestTIFFBytes(bps.b, false));
    EXPECT_EQ(t.BPP(0), 24);
}

TEST(clsTIFFsupp, FilesWrittenByLibtiff) {
    QTemporaryDir dir;
    const QString path = dir.filePath("pages.tif");
    // The 70000 width does not fit in a SHORT, and the 16-bit page checks that the samples are
    // really added up instead of being taken as 24.
    const struct {
        uint32_t w, h;
        uint16_t spp, bps, comp, photo;
    } pages[] = {{33, 17, 3, 8, COMPRESSION_LZW, PHOTOMETRIC_RGB},
                 {8, 9, 1, 8, COMPRESSION_NONE, PHOTOMETRIC_MINISBLACK},
                 {70000, 2, 1, 1, COMPRESSION_PACKBITS, PHOTOMETRIC_MINISWHITE},
                 {5, 6, 4, 8, COMPRESSION_ADOBE_DEFLATE, PHOTOMETRIC_SEPARATED},
                 {12, 3, 3, 16, COMPRESSION_NONE, PHOTOMETRIC_RGB}};
    TIFF *tif = TIFFOpen(path.toLocal8Bit().constData(), "w");
    ASSERT_NE(tif, nullptr);
    for (const auto &p : pages) {
        TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, p.w);
        TIFFSetField(tif, TIFFTAG_IMAGELENGTH, p.h);
        TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, p.spp);
        TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, p.bps);
        TIFFSetField(tif, TIFFTAG_COMPRESSION, p.comp);
        TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, p.photo);
        TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
        TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, p.h);
        // The row size depends on the tags set above, so it is asked for after them. The fill
        // value does not matter, as the probe decodes no pixels.
        std::vector<uint8_t> row(size_t(TIFFScanlineSize(tif)), 0x5A);
        for (uint32_t y = 0; y < p.h; ++y)
            ASSERT_EQ(TIFFWriteScanline(tif, row.data(), y, 0), 1);
        // Finishes the current page; the fields set in the next round belong to a new directory.
        ASSERT_TRUE(TIFFWriteDirectory(tif));
    }
    // Closed before probing so that everything libtiff holds is on disk.
    TIFFClose(tif);

    clsTIFFsupp t;
    ASSERT_TRUE(t.TestTIFF(path, true));
    ASSERT_EQ(t.PageCount(), 5);
    // Samples times bits for each page, for example 3 * 16 = 48 for the last.
    const int32_t bpp[] = {24, 8, 1, 32, 48};
    const char *comp[] = {"LZW compression", "No compression", "PackBits compression", "ZIP compression",
                          "No compression"};
    const char *photo[] = {"RGB", "BlackIsZero", "WhiteIsZero", "CMYK", "RGB"};
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(t.Width(i), int32_t(pages[i].w));
        EXPECT_EQ(t.Height(i), int32_t(pages[i].h));
        EXPECT_EQ(t.BPP(i), bpp[i]);
        EXPECT_EQ(t.CompressionString(i), comp[i]);
        EXPECT_EQ(t.PhotoMetricInterpretationString(i), photo[i]);
    }
}

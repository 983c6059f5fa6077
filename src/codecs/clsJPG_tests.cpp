// The JPEG writer: its tables and sampling against the numbers they must give, the layout of the
// files it writes, and libjpeg (the outside world) reading those files back.
#include "codecs/clsJPG.h"

#include "core/clsDIB.h"
#include "platform/gdi/gdi.h"

#include <QCryptographicHash>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

// A colour in the order the picture functions return it. FillImage reverses it when it writes the
// bitmap, whose pixels are stored blue first.
struct RGB {
    uint8_t r, g, b;
};

// A 32-bit bitmap filled from fn(x, y), y = 0 the top row.
void FillImage(clsDIB &dib, int32_t w, int32_t h, const std::function<RGB(int32_t, int32_t)> &fn) {
    // A failed ASSERT returns from this helper and not from the test that called it, so the test
    // goes on with whatever bitmap it has. The macro also needs the function to return void.
    ASSERT_TRUE(dib.CreateBlankDIB(w, h, 32, 0xFFFFFF, false));
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(dib.DIBhDIB(), v));
    for (int32_t y = 0; y < h; ++y) {
        // The view may be stored top row first or bottom row first. Bottom-up with h = 12, picture
        // row 0 lands in memory row 11 and row 11 in memory row 0. The stride rather than w * 4
        // gives the distance between rows.
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int32_t x = 0; x < w; ++x) {
            const RGB c = fn(x, y);
            row[x * 4 + 0] = c.b, row[x * 4 + 1] = c.g, row[x * 4 + 2] = c.r, row[x * 4 + 3] = 0;
        }
    }
}

// A photo-like test picture: smooth shading, a few hard edges and fine grain, the same every run.
RGB PhotoPixel(int32_t x, int32_t y) {
    // The arithmetic is unsigned so that overflow wraps in a defined way; the grain is a pure
    // function of the coordinates, and a test can call this again to get the reference pixels for
    // a picture it has already saved.
    uint32_t s = uint32_t(x) * 73856093u ^ uint32_t(y) * 19349663u;
    s = (s ^ (s >> 13)) * 1274126177u;
    // The remainder is 0 to 16, so the grain runs from -8 to 8 and is added to the three channels
    // alike.
    const double grain = double(s % 17) - 8.0;
    double r = 120 + 70 * std::sin(x / 23.0) + 40 * std::cos((x + 2 * y) / 37.0) + grain;
    double g = 110 + 60 * std::cos(y / 19.0) + 30 * std::sin((x - y) / 29.0) + grain;
    double b = 100 + 50 * std::sin((x + y) / 31.0) + 45 * std::cos(x / 13.0 + y / 53.0) + grain;
    // Tiles are 40 pixels square, and one is hard-edged when its column and row numbers add up to
    // a multiple of 5: the tile at (0, 0) is, the one at (40, 0) is not, the one at (200, 0) is
    // again. The values replace the shading, and blue carries no grain here.
    if ((x / 40 + y / 40) % 5 == 0)
        r = 230 - grain, g = 40 + grain, b = 60; // hard-edged tiles
    // Clamping comes before the cast because converting a double outside 0 to 255 to uint8_t is
    // undefined. The fraction is cut off, not rounded.
    auto c = [](double v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    return {c(r), c(g), c(b)};
}

// The copy gives the gtest macros an owned vector to compare and print, independent of what the
// writer does with its planes afterwards.
std::vector<int16_t> Plane(const clsJPG &j, int k) {
    const auto p = j.CoefficientPlane(k);
    return std::vector<int16_t>(p.begin(), p.end());
}

// A file that cannot be opened comes back empty, just like an empty file. Segments then returns no
// segments and the libjpeg reader reports a failed decode, so the caller's checks fail there.
std::vector<uint8_t> ReadAll(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    const QByteArray b = f.readAll();
    return std::vector<uint8_t>(b.begin(), b.end());
}

// One marker with its data. The tests address these by position in the file, so seg[1] is the
// segment right after SOI; SOI and EOI themselves have empty payloads.
struct Segment {
    uint8_t marker;
    std::vector<uint8_t> payload; // after the length field; for SOS also the entropy-coded data
};

// The file's segments from SOI to EOI (the entropy-coded data is appended to the SOS payload).
std::vector<Segment> Segments(const std::vector<uint8_t> &f) {
    std::vector<Segment> out;
    // Data without a leading SOI gives an empty list, which no expected marker list equals.
    if (f.size() < 4 || f[0] != 0xFF || f[1] != 0xD8)
        return out;
    out.push_back({0xD8, {}});
    size_t p = 2;
    while (p + 2 <= f.size()) {
        // After a segment has been stepped over, the next byte has to start a marker. If a length
        // field is wrong the walk lands elsewhere, and the whole result is dropped instead of
        // returning half a list.
        if (f[p] != 0xFF)
            return {};
        const uint8_t m = f[p + 1];
        // The walk stops at EOI and ignores bytes behind it, so a test that cares about trailing
        // data has to look at the end of the file itself. A file that ends without EOI gives a
        // list without 0xD9.
        if (m == 0xD9) {
            out.push_back({0xD9, {}});
            break;
        }
        if (p + 4 > f.size())
            return {};
        // The length is big-endian and counts its own two bytes but not the marker. For 00 10 it
        // is 16: the payload is the 14 bytes from p + 4 on, and the next marker is at p + 18.
        const size_t len = size_t(f[p + 2]) << 8 | f[p + 3];
        Segment s{m, std::vector<uint8_t>(f.begin() + long(p + 4), f.begin() + long(p + 2 + len))};
        p += 2 + len;
        if (m == 0xDA) {
            // Inside the coded data 0xFF followed by 0x00 is a data byte with its stuffed zero,
            // while 0xFF followed by anything else is a marker and ends the scan. The stuffed
            // zeros are kept in the payload, and the stuffing test relies on that.
            while (p + 1 < f.size() && !(f[p] == 0xFF && f[p + 1] != 0x00))
                s.payload.push_back(f[p++]);
        }
        out.push_back(std::move(s));
    }
    return out;
}

// Reduces the list to its marker bytes, so that a test can state the layout of a whole file as one
// vector.
std::vector<uint8_t> Markers(const std::vector<Segment> &s) {
    std::vector<uint8_t> m;
    for (const auto &x : s)
        m.push_back(x.marker);
    return m;
}

// ---- libjpeg as the reader and as the reference writer -----------------------------------------

struct JpegErr {
    // This has to stay the first member: libjpeg knows just the address of pub, and JpegErrorExit
    // casts that address back to the whole struct to reach the jump buffer.
    jpeg_error_mgr pub;
    jmp_buf jump;
};
// libjpeg requires that its error_exit does not return. Jumping back makes the setjmp in the
// running encode or decode function return 1, and the function cleans up there; the default
// handler would end the whole test program.
void JpegErrorExit(j_common_ptr c) {
    std::longjmp(reinterpret_cast<JpegErr *>(c->err)->jump, 1);
}
// Replaces the printing of messages alone. The standard manager still counts warnings in
// num_warnings, which the decoder reports.
void JpegQuiet(j_common_ptr) {}

// The outcome of one decode. The flag starts out false and is set as the last step, so pixels and
// sizes mean something just when it is true.
struct Decoded {
    bool ok = false;
    int width = 0, height = 0, components = 0;
    long warnings = 0;
    std::string comment;
    std::vector<uint8_t> pixels; // RGB (or grey) rows, top first
};

Decoded DecodeWithLibjpeg(const std::vector<uint8_t> &file) {
    Decoded d;
    jpeg_decompress_struct cinfo;
    JpegErr err;
    // The error manager has to be in place before the decompressor is created, since creating it
    // can already report an error through it.
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    err.pub.output_message = JpegQuiet;
    // Returns 0 when the jump point is set and 1 when JpegErrorExit jumps here. It must come
    // before the first libjpeg call that can fail, or the jump would go to a buffer that was not
    // filled in.
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        d.ok = false;
        return d;
    }
    jpeg_create_decompress(&cinfo);
    // The source reads straight from the vector's memory, so the file must stay alive and
    // unchanged until decoding is finished.
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    // Comments are dropped unless they are asked for before the header is read. The limit of
    // 0xFFFF is above the 65533 bytes that one segment can carry, so no comment is cut short.
    jpeg_save_markers(&cinfo, JPEG_COM, 0xFFFF);
    jpeg_read_header(&cinfo, TRUE);
    // The saved data has no terminating zero, hence the explicit length. With several comment
    // segments the last one wins, because each assign replaces the one before.
    for (jpeg_saved_marker_ptr m = cinfo.marker_list; m; m = m->next)
        if (m->marker == JPEG_COM)
            d.comment.assign(reinterpret_cast<const char *>(m->data), m->data_length);
    jpeg_start_decompress(&cinfo);
    // The output size and component count are settled by jpeg_start_decompress. A colour file
    // comes out as 3 components of RGB by default and a greyscale one as 1, which are the layouts
    // the tests compare against.
    d.width = int(cinfo.output_width), d.height = int(cinfo.output_height),
    d.components = cinfo.output_components;
    d.pixels.resize(size_t(d.width) * size_t(d.height) * size_t(d.components));
    // jpeg_read_scanlines moves output_scanline on by the rows it delivered. The row pointer is
    // worked out from it on each pass, so the rows end up packed without padding.
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row =
            d.pixels.data() + size_t(cinfo.output_scanline) * size_t(d.width) * size_t(d.components);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    // Read after jpeg_finish_decompress, which still reads on to EOI and can add warnings of its
    // own.
    d.warnings = err.pub.num_warnings;
    jpeg_destroy_decompress(&cinfo);
    d.ok = true;
    return d;
}

// What `cjpeg -quality Q -sample 1x1 -baseline` writes, or with optimised Huffman tables.
std::vector<uint8_t> EncodeWithLibjpeg(const std::vector<uint8_t> &rgb, int w, int h, int quality,
                                       bool optimize) {
    jpeg_compress_struct cinfo;
    JpegErr err;
    cinfo.err = jpeg_std_error(&err.pub);
    err.pub.error_exit = JpegErrorExit;
    // A null pointer with size 0 tells jpeg_mem_dest to allocate the buffer itself and to enlarge
    // it as needed.
    unsigned char *buf = nullptr;
    unsigned long size = 0;
    std::vector<uint8_t> out;
    if (setjmp(err.jump)) {
        jpeg_destroy_compress(&cinfo);
        return out;
    }
    jpeg_create_compress(&cinfo);
    jpeg_mem_dest(&cinfo, &buf, &size);
    cinfo.image_width = JDIMENSION(w);
    cinfo.image_height = JDIMENSION(h);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    // The defaults depend on in_color_space, so that has to be set first, and every setting below
    // has to follow, or it would be overwritten.
    jpeg_set_defaults(&cinfo);
    // TRUE holds the quantisation entries to 255, as a baseline file requires.
    jpeg_set_quality(&cinfo, quality, TRUE);
    // The defaults store chroma at half size in both directions. Factors of 1 keep it at full
    // size, as the tested writer does (its frame header says 0x11 for each component), so sizes
    // and PSNR compare like with like.
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    cinfo.optimize_coding = optimize ? TRUE : FALSE;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        // The scanline interface takes non-const rows although the compressor just reads them; the
        // cast leaves the caller's pixels as they are.
        JSAMPROW row = const_cast<uint8_t *>(rgb.data()) + size_t(cinfo.next_scanline) * size_t(w) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    // The buffer pointer and size have their final values once jpeg_finish_compress has flushed
    // the output, so the copy waits until then.
    out.assign(buf, buf + size);
    jpeg_destroy_compress(&cinfo);
    // The memory destination leaves its buffer to the caller; destroying the compressor does not
    // release it.
    free(buf);
    return out;
}

// Peak signal-to-noise ratio in dB, higher being closer. The loop runs over the first vector, so
// the second must be at least as long and the first must not be empty. If each byte differs by 2,
// the mean square error is 4 and the result is about 42.1 dB.
double Psnr(const std::vector<uint8_t> &a, const std::vector<uint8_t> &b) {
    double se = 0;
    for (size_t i = 0; i < a.size(); ++i) {
        const double d = double(a[i]) - double(b[i]);
        se += d * d;
    }
    const double mse = se / double(a.size());
    // Identical data has no error to divide by; 99 stands for it and passes the tests' lower
    // limits.
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

// gtest builds a fresh fixture for each test, so each has a temporary folder of its own that is
// removed when the test ends. Tests can therefore reuse file names without seeing each other's
// files.
class JpgFile : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString path(const char *name) const { return dir.filePath(name); }
};

} // namespace

// ---- options and quantisation -------------------------------------------------------------------

TEST(JpgQuality, ScaledTablesMatchTheirKnownValues) {
    clsJPG j;
    EXPECT_EQ(j.Quality(), 75);
    // The entries are in zig-zag order. The values fit base x scale + 50, divided by 100 as a real
    // number and rounded halves to even: at quality 75 the scale is 50, so base 16 gives 8.5 and
    // becomes 8, while base 14 gives 7.5 and also becomes 8.
    const std::vector<uint16_t> q75luma = {8, 6, 6, 8, 6, 6, 8, 8, 7, 8};
    const std::vector<uint16_t> q75chroma = {9, 10, 10, 12, 11, 12, 24, 14, 14, 24};
    EXPECT_EQ(std::vector<uint16_t>(j.QuantTable(0).begin(), j.QuantTable(0).begin() + 10), q75luma);
    EXPECT_EQ(std::vector<uint16_t>(j.QuantTable(1).begin(), j.QuantTable(1).begin() + 10), q75chroma);

    j.setQuality(50); // real division: the base values 11 and 13 become 12 and 14
    const std::vector<uint16_t> q50luma = {16, 12, 12, 14, 12, 10, 16, 14, 14, 14};
    EXPECT_EQ(std::vector<uint16_t>(j.QuantTable(0).begin(), j.QuantTable(0).begin() + 10), q50luma);

    // The scale below 50 is 5000 / q rounded halves to even: q 16 gives 312 (16 -> 50, not 51),
    // q 30 gives 167 (99 -> 166, not 165).
    j.setQuality(16);
    EXPECT_EQ(j.QuantTable(0)[0], 50);
    j.setQuality(30);
    EXPECT_EQ(j.QuantTable(1)[63], 166);

    // At the top of the range the scaled values fall below 1 and are held at 1, since a quantiser
    // of 0 could not divide anything.
    j.setQuality(100);
    for (int n = 0; n < 2; ++n)
        for (uint16_t v : j.QuantTable(n))
            EXPECT_EQ(v, 1);
    // At the bottom of the range the scaled values go far beyond 255 and are held there, the
    // largest entry an 8-bit table can store.
    j.setQuality(1);
    for (int n = 0; n < 2; ++n)
        for (uint16_t v : j.QuantTable(n))
            EXPECT_EQ(v, 255);

    // A quality outside 1 to 100 is ignored: the number stays at the 1 set just before, and the
    // table keeps its contents.
    const auto before = j.QuantTable(0);
    for (int bad : {0, -5, 101}) {
        j.setQuality(bad);
        EXPECT_EQ(j.Quality(), 1);
        EXPECT_EQ(j.QuantTable(0), before);
    }
}

TEST(JpgQuality, ZigZagMapFollowsTheStandardPath) {
    clsJPG j;
    const auto &z = j.ZigZag();
    // natural position -> zig-zag index
    EXPECT_EQ(z[0], 0);
    // The index is row x 8 + column, so entry 1 is the second column of the top row and entry 8
    // the first column of the second row.
    EXPECT_EQ(z[1], 1);
    EXPECT_EQ(z[8], 2);
    EXPECT_EQ(z[16], 3);
    EXPECT_EQ(z[9], 4);
    EXPECT_EQ(z[2], 5);
    EXPECT_EQ(z[3], 6);
    EXPECT_EQ(z[7], 28);
    EXPECT_EQ(z[56], 35);
    EXPECT_EQ(z[63], 63);
    // The spot checks above would miss a doubled entry elsewhere. Marking each value and counting
    // 64 marks shows that the map is a permutation.
    std::vector<bool> seen(64);
    for (uint8_t v : z)
        seen[v] = true;
    EXPECT_EQ(std::count(seen.begin(), seen.end(), true), 64);
}

TEST(JpgComment, LengthLimitAndError) {
    clsJPG j;
    EXPECT_EQ(j.LastErrorNumber(), 0);
    // The segment's 16-bit length counts its own two bytes, which leaves 65535 - 2 = 65533 for the
    // text.
    EXPECT_TRUE(j.setComment(QString(65533, QChar('x'))));
    EXPECT_TRUE(j.setComment("kept"));
    // One character too many is refused as a whole, not truncated, and the comment set before it
    // stays.
    EXPECT_FALSE(j.setComment(QString(65534, QChar('x'))));
    EXPECT_EQ(j.Comment(), "kept");
    EXPECT_EQ(j.LastErrorNumber(), 1);
    EXPECT_EQ(j.LastErrorText(), "Illegal Comment Length");
}

// ---- sampling -----------------------------------------------------------------------------------

TEST(JpgSample, SinglePixelSamples) {
    // At quality 100 the quantisers are 1, and the DC term of an 8 x 8 transform is 8 times the
    // mean sample, so the expected numbers follow directly: white 127 x 8 = 1016, black -128 x 8 =
    // -1024, and for red Cb = -0.1687 x 255 = -43.03, times 8 is -344.2, stored as -344.
    struct Case {
        RGB px;
        int16_t y, cb, cr; // DC coefficients at quality 100 (8 x the sample)
    };
    // White: Y 127, Cb 0; black: Y -128; pure red: Cr 127.5 (Y 255 x 0.299 - 128 = -51.755).
    const Case cases[] = {
        {{255, 255, 255}, 1016, 0, 0}, {{0, 0, 0}, -1024, 0, 0}, {{255, 0, 0}, -414, -344, 1020}};
    for (const auto &c : cases) {
        clsDIB img;
        // One pixel is padded out to a full block of equal samples, so DC alone is non-zero and
        // the other 63 coefficients must be 0.
        FillImage(img, 1, 1, [&](int32_t, int32_t) { return c.px; });
        clsJPG j;
        j.setQuality(100);
        ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 1, 1, 0, 0));
        ASSERT_EQ(j.ComponentCount(), 3);
        const int16_t expect[3] = {c.y, c.cb, c.cr};
        for (int k = 0; k < 3; ++k) {
            const auto p = Plane(j, k);
            ASSERT_EQ(p.size(), 64u);
            EXPECT_EQ(p[0], expect[k]) << "component " << k;
            for (int i = 1; i < 64; ++i)
                EXPECT_EQ(p[size_t(i)], 0);
        }
    }
}

TEST(JpgSample, EdgesRepeatTheLastColumnAndRow) {
    // A 9 x 9 image gives four blocks whose padding repeats column 8 and row 8: the same planes
    // as a 16 x 16 image padded by hand.
    auto px = [](int32_t x, int32_t y) { return PhotoPixel(x * 7, y * 5); };
    clsDIB small, padded;
    FillImage(small, 9, 9, px);
    FillImage(padded, 16, 16, [&](int32_t x, int32_t y) { return px(std::min(x, 8), std::min(y, 8)); });
    clsJPG a, b;
    ASSERT_TRUE(a.SampleHDC(small.DIBhDC(), 9, 9, 0, 0));
    ASSERT_TRUE(b.SampleHDC(padded.DIBhDC(), 16, 16, 0, 0));
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(a.CoefficientPlane(k).size(), 4u * 64u);
        EXPECT_EQ(Plane(a, k), Plane(b, k));
    }
}

TEST(JpgSample, ARegionOfAnyBitmapSamplesAlike) {
    // The region read in place from a 32-bit bitmap and the one copied out of a paletted bitmap
    // (through a section of our own) give the same planes; so does a region at an offset.
    clsDIB pal8;
    ASSERT_TRUE(pal8.CreateBlankDIB(20, 12, 8, 0xFFFFFF, false));
    std::vector<gdi::RGBQUAD> table(256);
    // The three channels run differently along the palette, so swapped channels or a wrong index
    // would show. Blue is i, green 255 - i, and red wraps: i = 100 gives 300, stored as 44.
    for (int i = 0; i < 256; ++i)
        table[size_t(i)] = {uint8_t(i), uint8_t(255 - i), uint8_t(i * 3)};
    gdi::SetDIBColorTable(pal8.DIBhDC(), 0, 256, table.data());
    gdi::BitmapView v;
    ASSERT_TRUE(gdi::GetBitmapView(pal8.DIBhDIB(), v));
    // The rows are written in memory order without a look at v.topDown. That is enough here,
    // because both planes come from this one bitmap and its orientation cancels out.
    for (int32_t y = 0; y < 12; ++y)
        for (int32_t x = 0; x < 20; ++x)
            v.bits[size_t(y) * size_t(v.stride) + size_t(x)] = uint8_t(x * 11 + y * 17);
    clsDIB big;
    // The larger bitmap goes on past the region on each side in a different colour. The partial
    // blocks of the 20 x 12 region must repeat the region's own last column and row, so reading on
    // into the background would change the planes.
    ASSERT_TRUE(big.CreateBlankDIB(30, 20, 32, 0x123456, false));
    gdi::BitBlt(big.DIBhDC(), 5, 3, 20, 12, pal8.DIBhDC(), 0, 0, gdi::SRCCOPY);

    clsJPG a, b;
    ASSERT_TRUE(a.SampleHDC(pal8.DIBhDC(), 20, 12, 0, 0));
    ASSERT_TRUE(b.SampleHDC(big.DIBhDC(), 20, 12, 5, 3));
    for (int k = 0; k < 3; ++k)
        EXPECT_EQ(Plane(a, k), Plane(b, k));
}

TEST(JpgSample, EveryKernelGivesTheSamePlanes) {
    // The portable kernel is the reference; the vector kernels must match it bit for bit, on whole
    // and edge blocks, from 32-bit pixels read in place and 24-bit ones copied first.
    clsDIB img, pal8;
    // 75 and 43 both leave 3 over after division by 8, so there are padded blocks at the right, at
    // the bottom and in the corner next to the whole ones.
    FillImage(img, 75, 43, PhotoPixel);
    ASSERT_TRUE(pal8.CreateBlankDIB(75, 43, 8, 0, false));
    // The blit maps the photo to the colours the 8-bit bitmap has. The loss does not matter, since
    // each source is compared with itself across kernels and not with the other source.
    gdi::BitBlt(pal8.DIBhDC(), 0, 0, 75, 43, img.DIBhDC(), 0, 0, gdi::SRCCOPY);
    for (clsDIB *src : {&img, &pal8}) {
        for (int q : {1, 50, 100}) {
            clsJPG ref;
            ref.setQuality(q);
            ref.setKernel(clsJPG::Kernel::Portable);
            ASSERT_TRUE(ref.SampleHDC(src->DIBhDC(), 75, 43));
            // Auto is compared too, which covers whichever kernel the class picks by itself on
            // this machine.
            std::vector<clsJPG::Kernel> kernels = {clsJPG::Kernel::Sse2, clsJPG::Kernel::Auto};
            // The wider kernels join where the class reports support for them, so a run on a
            // lesser processor compares fewer kernels and still passes.
            if (clsJPG::HasAvx2())
                kernels.push_back(clsJPG::Kernel::Avx2);
            if (clsJPG::HasAvx512())
                kernels.push_back(clsJPG::Kernel::Avx512);
            for (auto k : kernels) {
                clsJPG j;
                j.setQuality(q);
                j.setKernel(k);
                ASSERT_TRUE(j.SampleHDC(src->DIBhDC(), 75, 43));
                for (int c = 0; c < 3; ++c)
                    EXPECT_EQ(Plane(j, c), Plane(ref, c)) << "kernel " << int(k) << " q " << q;
            }
        }
    }
}

TEST(JpgSample, EveryColourGivesTheSamePlanesOnEveryKernel) {
    // The vector kernels form the colour sums their own way: every one of the 2^24 colours, in
    // sixteen pictures of 1024 x 1024 (4-byte pixels read in place) in a scrambled order (an odd
    // multiplier permutes the 24-bit numbers), so that the blocks' coefficients fall everywhere, at
    // quality 100, where they keep the most of the sums.
    constexpr int32_t side = 1024;
    std::vector<uint8_t> px(size_t(side) * side * 4);
    // SamplePixels takes one pointer per row, top row first, and the number of bytes per pixel.
    // The pointers hold for all slices because px is refilled in place and not resized.
    std::vector<const uint8_t *> rows(side);
    for (int32_t y = 0; y < side; ++y)
        rows[size_t(y)] = px.data() + size_t(y) * side * 4;
    std::vector<clsJPG::Kernel> kernels = {clsJPG::Kernel::Sse2};
    if (clsJPG::HasAvx2())
        kernels.push_back(clsJPG::Kernel::Avx2);
    if (clsJPG::HasAvx512())
        kernels.push_back(clsJPG::Kernel::Avx512);
    for (uint32_t slice = 0; slice < 16; ++slice) {
        for (uint32_t i = 0; i < uint32_t(side * side); ++i) {
            // The slice gives the top 4 bits and i the lower 20, so the 16 slices number 0 to 2^24
            // - 1 once each, and the odd multiplier maps these numbers one to one modulo 2^24.
            // Number 1 becomes 0x9E3779, stored as blue 0x79, green 0x37, red 0x9E; number 2
            // becomes 0x3C6EF2.
            const uint32_t colour = ((slice << 20 | i) * 0x9E3779u) & 0xFFFFFFu;
            px[size_t(i) * 4] = uint8_t(colour), px[size_t(i) * 4 + 1] = uint8_t(colour >> 8);
            px[size_t(i) * 4 + 2] = uint8_t(colour >> 16);
        }
        clsJPG ref;
        ref.setQuality(100);
        ref.setKernel(clsJPG::Kernel::Portable);
        ASSERT_TRUE(ref.SamplePixels(rows.data(), 4, side, side));
        for (auto k : kernels) {
            clsJPG j;
            j.setQuality(100);
            j.setKernel(k);
            ASSERT_TRUE(j.SamplePixels(rows.data(), 4, side, side));
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(Plane(j, c), Plane(ref, c)) << "kernel " << int(k) << " slice " << slice;
        }
    }
}

TEST(JpgSample, KernelsRoundEveryProductOnItsOwn) {
    // A block of a photo (red, green, blue by rows) where a multiply fused with the addition after
    // it gives a different coefficient: every kernel must round the product first.
    const uint8_t block[8][24] = {{128, 140, 97,  129, 140, 98,  129, 140, 99,  130, 141, 99,
                                   130, 140, 100, 130, 140, 101, 131, 140, 101, 131, 139, 102},
                                  {128, 139, 99,  128, 140, 99,  129, 140, 100, 129, 141, 100,
                                   130, 141, 101, 130, 140, 101, 131, 140, 102, 132, 139, 102},
                                  {127, 138, 100, 127, 139, 100, 128, 139, 100, 129, 140, 100,
                                   129, 140, 101, 130, 140, 101, 131, 140, 101, 132, 140, 102},
                                  {126, 137, 100, 126, 137, 100, 127, 138, 100, 128, 139, 100,
                                   129, 139, 100, 130, 140, 101, 131, 140, 101, 132, 140, 102},
                                  {125, 136, 101, 125, 136, 101, 126, 137, 100, 127, 138, 100,
                                   128, 138, 100, 129, 139, 101, 130, 139, 101, 132, 139, 102},
                                  {124, 135, 101, 124, 136, 101, 125, 136, 101, 126, 137, 101,
                                   127, 137, 101, 128, 138, 101, 130, 138, 101, 131, 139, 102},
                                  {123, 134, 102, 124, 135, 102, 125, 136, 102, 126, 136, 102,
                                   127, 137, 102, 128, 137, 102, 129, 138, 102, 131, 139, 102},
                                  {123, 134, 103, 124, 135, 103, 125, 136, 103, 126, 136, 103,
                                   127, 136, 103, 128, 137, 103, 129, 138, 103, 130, 138, 103}};
    clsDIB img;
    FillImage(img, 8, 8, [&](int32_t x, int32_t y) {
        const uint8_t *p = block[y] + x * 3;
        return RGB{p[0], p[1], p[2]};
    });
    clsJPG ref;
    ref.setKernel(clsJPG::Kernel::Portable);
    ASSERT_TRUE(ref.SampleHDC(img.DIBhDC(), 8, 8));
    // Pins the reference itself. Without this, a build that fused the multiply and add in each
    // kernel alike would still find them all equal and pass.
    EXPECT_EQ(ref.CoefficientPlane(0)[2], 2);
    for (auto k : {clsJPG::Kernel::Sse2, clsJPG::Kernel::Avx2, clsJPG::Kernel::Avx512}) {
        clsJPG j;
        j.setKernel(k);
        ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 8, 8));
        for (int c = 0; c < 3; ++c)
            EXPECT_EQ(Plane(j, c), Plane(ref, c)) << "kernel " << int(k) << " component " << c;
    }
}

TEST(JpgSample, GrayscaleHasOnePlaneAndRefusesBadSizes) {
    clsDIB img;
    FillImage(img, 10, 10, PhotoPixel);
    clsJPG j;
    j.setGrayscale(true);
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 10, 10));
    EXPECT_EQ(j.ComponentCount(), 1);
    // 10 x 10 pixels need 2 x 2 blocks of 64 coefficients.
    EXPECT_EQ(j.CoefficientPlane(0).size(), 4u * 64u);
    EXPECT_TRUE(j.CoefficientPlane(1).empty());
    EXPECT_FALSE(j.SampleHDC(img.DIBhDC(), 0, 10));
    EXPECT_EQ(j.FrameWidth(), 0); // the frame size is replaced before anything can fail
    // Width and height are 16-bit fields in the frame header, so 65535 is the largest size that
    // can be written.
    EXPECT_FALSE(j.SampleHDC(img.DIBhDC(), 65536, 1));
}

// ---- saving -------------------------------------------------------------------------------------

TEST_F(JpgFile, NoPlanesNoFile) {
    clsJPG j;
    EXPECT_FALSE(j.SaveJPG(path("a.jpg"))); // before any sampling
    EXPECT_FALSE(QFile::exists(path("a.jpg")));

    clsDIB img;
    FillImage(img, 16, 16, PhotoPixel);
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 16, 16));
    // A new writer is already in colour, so this sets the value it has, and the planes go all the
    // same. Grayscale therefore has to be chosen before sampling, not between sampling and saving.
    j.setGrayscale(false); // drops the planes
    EXPECT_FALSE(j.SaveJPG(path("b.jpg")));
    EXPECT_FALSE(QFile::exists(path("b.jpg")));

    // A failed sampling after a good one: the old planes are not written under the new size, nor
    // under the old one.
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 16, 16));
    EXPECT_FALSE(j.SampleHDC(img.DIBhDC(), 16, 0));
    EXPECT_FALSE(j.SaveJPG(path("c.jpg")));
    EXPECT_FALSE(QFile::exists(path("c.jpg")));
}

TEST_F(JpgFile, SegmentsOfColourAndGreyscaleFiles) {
    clsDIB img;
    // Neither side is a multiple of 8, so the header check below shows that the true size is
    // written and not the padded 24 x 16.
    FillImage(img, 21, 13, PhotoPixel);
    clsJPG j;
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 21, 13));
    ASSERT_TRUE(j.SaveJPG(path("c.jpg")));
    auto seg = Segments(ReadAll(path("c.jpg")));
    // In order: SOI, APP0, two quantisation tables, the frame header, four Huffman tables, the
    // scan header with its data, and EOI. No comment was set, so there is no 0xFE segment.
    EXPECT_EQ(Markers(seg),
              (std::vector<uint8_t>{0xD8, 0xE0, 0xDB, 0xDB, 0xC0, 0xC4, 0xC4, 0xC4, 0xC4, 0xDA, 0xD9}));
    // The JFIF name with its zero byte, version 1.1, no density unit, a 1 : 1 pixel ratio and no
    // thumbnail.
    EXPECT_EQ(seg[1].payload, (std::vector<uint8_t>{'J', 'F', 'I', 'F', 0, 1, 1, 0, 0, 1, 0, 1, 0, 0}));
    // The high half of this byte is the entry size, 0 for 8 bits, and the low half the table
    // number: 0 for luma, 1 for chroma.
    EXPECT_EQ(seg[2].payload[0], 0x00);
    EXPECT_EQ(seg[3].payload[0], 0x01);
    EXPECT_EQ(std::vector<uint8_t>(seg[2].payload.begin() + 1, seg[2].payload.begin() + 4),
              (std::vector<uint8_t>{8, 6, 6}));
    // 8 bits per sample, then height 13 before width 21, then 3 components, each with its number,
    // sampling 1 x 1 (0x11) and quantisation table. Cb and Cr share table 1.
    EXPECT_EQ(seg[4].payload, (std::vector<uint8_t>{8, 0, 13, 0, 21, 3, 1, 0x11, 0, 2, 0x11, 1, 3, 0x11, 1}));
    // The high half is the class, 0 for DC and 1 for AC, and the low half the table number, so the
    // order is DC 0, AC 0, DC 1, AC 1.
    EXPECT_EQ(seg[5].payload[0], 0x00);
    EXPECT_EQ(seg[6].payload[0], 0x10);
    EXPECT_EQ(seg[7].payload[0], 0x01);
    EXPECT_EQ(seg[8].payload[0], 0x11);
    // The scan header takes 10 bytes for 3 components, and the coded data follows in the same
    // payload. Y uses tables 0, Cb and Cr tables 1 (0x11); 0x00 to 0x3F covers all 64 coefficients
    // in one scan.
    EXPECT_EQ(std::vector<uint8_t>(seg[9].payload.begin(), seg[9].payload.begin() + 10),
              (std::vector<uint8_t>{3, 1, 0x00, 2, 0x11, 3, 0x11, 0x00, 0x3F, 0x00}));
    // The same planes saved again give the same file.
    ASSERT_TRUE(j.SaveJPG(path("c2.jpg")));
    EXPECT_EQ(ReadAll(path("c.jpg")), ReadAll(path("c2.jpg")));

    clsJPG g;
    g.setGrayscale(true);
    ASSERT_TRUE(g.SampleHDC(img.DIBhDC(), 21, 13));
    ASSERT_TRUE(g.SaveJPG(path("g.jpg")));
    seg = Segments(ReadAll(path("g.jpg")));
    // With one component the chroma quantisation table and the second pair of Huffman tables are
    // left out.
    EXPECT_EQ(Markers(seg), (std::vector<uint8_t>{0xD8, 0xE0, 0xDB, 0xC0, 0xC4, 0xC4, 0xDA, 0xD9}));
    EXPECT_EQ(seg[3].payload, (std::vector<uint8_t>{8, 0, 13, 0, 21, 1, 1, 0x11, 0}));
    EXPECT_EQ(std::vector<uint8_t>(seg[6].payload.begin(), seg[6].payload.begin() + 6),
              (std::vector<uint8_t>{1, 1, 0x00, 0x00, 0x3F, 0x00}));
}

TEST_F(JpgFile, CommentSegment) {
    clsDIB img;
    FillImage(img, 8, 8, PhotoPixel);
    clsJPG j;
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 8, 8));
    // The comment may be set or changed after sampling; unlike setGrayscale it leaves the planes
    // alone.
    ASSERT_TRUE(j.setComment("A"));
    ASSERT_TRUE(j.SaveJPG(path("a.jpg")));
    const auto f = ReadAll(path("a.jpg"));
    // SOI, APP0 (18 bytes), then FF FE 00 03 41.
    EXPECT_EQ(std::vector<uint8_t>(f.begin() + 20, f.begin() + 25),
              (std::vector<uint8_t>{0xFF, 0xFE, 0, 3, 'A'}));
    // Text outside ASCII goes out in the Windows-1252 code page, one byte a character.
    ASSERT_TRUE(j.setComment(QString::fromUtf8("caf\u00e9 \u20ac \u4e2d")));
    ASSERT_TRUE(j.SaveJPG(path("b.jpg")));
    const auto d = DecodeWithLibjpeg(ReadAll(path("b.jpg")));
    ASSERT_TRUE(d.ok);
    // In that code page é is 0xE9 and the euro sign 0x80. The Chinese character has no place in it
    // and goes out as a question mark.
    EXPECT_EQ(d.comment, std::string("caf\xE9 \x80 ?"));
}

TEST_F(JpgFile, UniformImageCodesEveryBlockWithEobAlone) {
    clsDIB img;
    // 64 x 40 is exactly 8 x 5 blocks of one colour, so no AC coefficient is set anywhere and each
    // DC difference after the first is 0.
    FillImage(img, 64, 40, [](int32_t, int32_t) { return RGB{90, 140, 200}; });
    clsJPG j;
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 64, 40));
    ASSERT_TRUE(j.SaveJPG(path("u.jpg")));
    const auto seg = Segments(ReadAll(path("u.jpg")));
    int dht = 0;
    for (const auto &s : seg) {
        if (s.marker != 0xC4)
            continue;
        const auto &p = s.payload;
        int total = 0;
        // Byte 0 holds class and number, bytes 1 to 16 how many codes there are of each length,
        // and the symbols start at byte 17.
        for (int i = 1; i <= 16; ++i)
            total += p[size_t(i)];
        if (p[0] & 0x10) {
            // AC: one symbol, EOB, with the one-bit code.
            EXPECT_EQ(total, 1);
            EXPECT_EQ(p[1], 1);
            EXPECT_EQ(p[17], 0x00);
        } else {
            // DC: the first block's size (of each component sharing the table) and 0 for every
            // difference after it.
            EXPECT_EQ(total, (p[0] & 0x0F) == 0 ? 2 : 3);
            EXPECT_NE(std::find(p.begin() + 17, p.end(), 0x00), p.end());
        }
        ++dht;
    }
    // Makes sure the checks in the loop ran, once for each of the four tables.
    EXPECT_EQ(dht, 4);
    const auto d = DecodeWithLibjpeg(ReadAll(path("u.jpg")));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.warnings, 0);
    // The chroma DC step of 9 is 9 / 8 = 1.125 sample levels, so rounding moves a sample by about
    // 0.56 at most. The conversion back to RGB adds such errors up, hence the margin of 2.
    for (size_t i = 0; i < d.pixels.size(); i += 3) {
        ASSERT_NEAR(d.pixels[i], 90, 2);
        ASSERT_NEAR(d.pixels[i + 1], 140, 2);
        ASSERT_NEAR(d.pixels[i + 2], 200, 2);
    }
}

TEST_F(JpgFile, StuffingPaddingAndReplacingALongerFile) {
    // Noise at quality 100 makes long codes and many 0xFF bytes.
    clsDIB img;
    FillImage(img, 48, 48, [](int32_t x, int32_t y) {
        uint32_t s = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 17);
        s ^= s >> 15, s *= 2246822519u, s ^= s >> 13;
        return RGB{uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16)};
    });
    {
        // Puts a longer file in the way first. The inner scope closes it, so its bytes are on disk
        // before SaveJPG writes to the same path.
        QFile old(path("n.jpg"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(200000, 'x'));
    }
    clsJPG j;
    j.setQuality(100);
    ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), 48, 48));
    ASSERT_TRUE(j.SaveJPG(path("n.jpg")));
    const auto f = ReadAll(path("n.jpg"));
    // If the old file were overwritten without being cut to length, it would keep its 200000 bytes
    // and end in x instead of FF D9.
    ASSERT_LT(f.size(), 200000u);
    ASSERT_EQ(f[f.size() - 2], 0xFF);
    ASSERT_EQ(f[f.size() - 1], 0xD9);
    const auto seg = Segments(f);
    ASSERT_EQ(seg.size(), 11u);
    const auto &sos = seg[9].payload;
    int ff = 0;
    // Starts behind the 10 bytes of the scan header, which are not stuffed.
    for (size_t i = 10; i < sos.size(); ++i) {
        if (sos[i] == 0xFF) {
            ++ff;
            ASSERT_LT(i + 1, sos.size());
            EXPECT_EQ(sos[i + 1], 0x00);
        }
    }
    // Shows that the picture did produce 0xFF bytes; without any, the loop above would have
    // checked nothing.
    EXPECT_GT(ff, 0);
    const auto d = DecodeWithLibjpeg(f);
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.warnings, 0);            // a wrong pad or a missing stuffed byte makes libjpeg warn
    EXPECT_EQ(j.OutputBufferSize(), 0u); // freed after the write

    // A file that cannot be written: False, and the assembled stream stays until the next save.
    EXPECT_FALSE(j.SaveJPG(path("no/such/folder/n.jpg")));
    EXPECT_GT(j.OutputBufferSize(), 0u);
    j.ClearUp();
    EXPECT_EQ(j.OutputBufferSize(), 0u);
}

TEST(JpgHuffman, LengthsAreLimitedTo16Bits) {
    // Counts doubling from symbol to symbol give an unlimited code of 25 bits; the table must fold
    // them within 16 and stay a prefix code with the all-ones point free.
    clsJPG j;
    std::array<int64_t, 257> counts{};
    // Symbol s occurs 2^s times, so each symbol outweighs all the rarer ones together. This is
    // what drives Huffman codes to their greatest depth.
    for (int s = 0; s < 25; ++s)
        counts[size_t(s)] = int64_t(1) << s;
    clsJPG::HuffTable t;
    // The flag tells a DC table from an AC one. It is false here because symbols up to 24 occur,
    // and the DC check at the end of this test already refuses 12.
    ASSERT_TRUE(j.BuildHuffTable(counts, false, t));
    int total = 0;
    double kraft = 0;
    for (int len = 1; len <= 16; ++len) {
        total += t.bits[size_t(len)];
        // Each code of length len takes up 2^-len of the code space. A sum below 1 means that a
        // code is left over, so the all-ones pattern need not be given to a symbol.
        kraft += t.bits[size_t(len)] * std::ldexp(1.0, -len);
    }
    EXPECT_EQ(total, 25);
    EXPECT_LT(kraft, 1.0);
    // The limit was really reached; with shorter codes throughout, this test would prove nothing
    // about the folding.
    EXPECT_GT(t.bits[16], 0);
    // Folding may lengthen or shorten codes but must not lose a symbol, since one without a code
    // could not be written.
    for (int s = 0; s < 25; ++s)
        EXPECT_GE(t.len[size_t(s)], 1);
    // The most frequent symbol gets the shortest code.
    EXPECT_EQ(t.huffval.front(), 24);
    EXPECT_EQ(t.len[24], 1);

    // A single symbol gets the one-bit code 0.
    std::array<int64_t, 257> one{};
    one[5] = 1000;
    ASSERT_TRUE(j.BuildHuffTable(one, true, t));
    EXPECT_EQ(t.bits[1], 1);
    EXPECT_EQ(t.len[5], 1);
    // With one bit there are two codes, and 1 is the all-ones pattern that has to stay free, so 0
    // is left.
    EXPECT_EQ(t.code[5], 0);

    // A DC symbol above 11 fails the table check.
    std::array<int64_t, 257> bad{};
    bad[12] = 3;
    // A second, valid symbol makes this an ordinary table apart from symbol 12, so the refusal
    // comes from that symbol's value and not from a lone entry.
    bad[1] = 4;
    EXPECT_FALSE(j.BuildHuffTable(bad, true, t));
    EXPECT_EQ(j.LastErrorText(), "Bad Huffman Table");
}

// ---- the outside world reads what we write -------------------------------------------------------

TEST_F(JpgFile, LibjpegReadsOurFilesAsWellAsItsOwn) {
    const int W = 320, H = 240;
    clsDIB img;
    FillImage(img, W, H, PhotoPixel);
    std::vector<uint8_t> rgb(size_t(W) * H * 3), grey(size_t(W) * H);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const RGB c = PhotoPixel(x, y);
            uint8_t *p = rgb.data() + (size_t(y) * W + x) * 3;
            p[0] = c.r, p[1] = c.g, p[2] = c.b;
            // Rounded luma with the usual JPEG weights, the reference for the greyscale file at
            // the end.
            grey[size_t(y) * W + x] = uint8_t(std::lround(0.299 * c.r + 0.587 * c.g + 0.114 * c.b));
        }
    for (int q : {75, 90}) {
        clsJPG j;
        j.setQuality(q);
        ASSERT_TRUE(j.setComment("Quillora test"));
        ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), W, H));
        const QString file = path("photo.jpg");
        ASSERT_TRUE(j.SaveJPG(file));
        const auto ours = ReadAll(file);
        const auto d = DecodeWithLibjpeg(ours);
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.warnings, 0);
        EXPECT_EQ(d.width, W);
        EXPECT_EQ(d.height, H);
        EXPECT_EQ(d.components, 3);
        EXPECT_EQ(d.comment, "Quillora test");

        // The same pixels at the same quality and sampling, once with the standard Huffman tables
        // and once with tables fitted to the image.
        const auto ref = EncodeWithLibjpeg(rgb, W, H, q, false);
        const auto refOpt = EncodeWithLibjpeg(rgb, W, H, q, true);
        const auto dr = DecodeWithLibjpeg(ref);
        ASSERT_TRUE(dr.ok);
        // Both decoded files are measured against the original pixels, not against each other, so
        // the two encoders may differ in single coefficients as long as the loss is alike.
        const double psnrOurs = Psnr(d.pixels, rgb), psnrRef = Psnr(dr.pixels, rgb);
        // Our size includes a comment segment of 4 + 13 = 17 bytes that the reference files do not
        // have; it is negligible at this picture size but would weigh on a tiny one.
        const double sizeRatio = double(ours.size()) / double(ref.size());
        std::printf(
            "quality %d: PSNR ours %.3f dB, libjpeg %.3f dB; size ours %zu, libjpeg %zu (ratio %.3f), "
            "libjpeg optimised %zu\n",
            q, psnrOurs, psnrRef, ours.size(), ref.size(), sizeRatio, refOpt.size());
        EXPECT_NEAR(psnrOurs, psnrRef, 0.2);
        EXPECT_LE(sizeRatio, 1.05);
        // Our tables are optimised for each image; libjpeg's optimised ones do no better.
        EXPECT_LE(double(ours.size()) / double(refOpt.size()), 1.05);

        QImage qi;
        // A second way in, through Qt's image plugin. The plugin has to be present at run time, or
        // load fails whatever the file holds.
        ASSERT_TRUE(qi.load(file, "JPEG"));
        EXPECT_EQ(qi.width(), W);
        EXPECT_FALSE(qi.isGrayscale());
    }

    clsJPG g;
    g.setGrayscale(true);
    ASSERT_TRUE(g.SampleHDC(img.DIBhDC(), W, H));
    ASSERT_TRUE(g.SaveJPG(path("grey.jpg")));
    const auto d = DecodeWithLibjpeg(ReadAll(path("grey.jpg")));
    ASSERT_TRUE(d.ok);
    EXPECT_EQ(d.warnings, 0);
    EXPECT_EQ(d.components, 1);
    // 33 dB is a mean square error of about 33, or some 5.7 grey levels of root mean square error.
    EXPECT_GT(Psnr(d.pixels, grey), 33.0);
    QImage qi;
    ASSERT_TRUE(qi.load(path("grey.jpg"), "JPEG"));
    EXPECT_TRUE(qi.isGrayscale());
}

TEST_F(JpgFile, OddSizesRoundTrip) {
    // Sizes that are not whole blocks, and the smallest image.
    for (auto [w, h] : {std::pair{1, 1}, {9, 9}, {17, 3}, {3, 31}}) {
        clsDIB img;
        FillImage(img, w, h, [](int32_t x, int32_t y) { return PhotoPixel(x * 9, y * 9); });
        clsJPG j;
        j.setQuality(95);
        ASSERT_TRUE(j.SampleHDC(img.DIBhDC(), w, h));
        ASSERT_TRUE(j.SaveJPG(path("o.jpg")));
        const auto d = DecodeWithLibjpeg(ReadAll(path("o.jpg")));
        ASSERT_TRUE(d.ok);
        EXPECT_EQ(d.warnings, 0);
        // ASSERT and not EXPECT, because Psnr indexes both vectors by the length of the first and
        // needs them to agree.
        ASSERT_EQ(d.width, w);
        ASSERT_EQ(d.height, h);
        std::vector<uint8_t> src;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const RGB c = PhotoPixel(x * 9, y * 9);
                src.insert(src.end(), {c.r, c.g, c.b});
            }
        // The limit is looser than for the big picture: with every 9th pixel taken, neighbours
        // differ strongly, which costs more in quantisation. 28 dB is about 10 levels of root mean
        // square error.
        EXPECT_GT(Psnr(d.pixels, src), 28.0) << w << " x " << h;
    }
}

// ---- the bytes written ------------------------------------------------------------------------

TEST_F(JpgFile, SameBytesAsBeforeForEverySettingKernelAndSource) {
    // SHA-256 of whole files as this writer produced them before its kernels were reworked: any
    // change to the conversion, transform, quantisation, tables or bit writing shows here. Every
    // kernel, and 32-bit, 24-bit and copied sources, give the same file.
    auto noise = [](int32_t x, int32_t y) {
        uint32_t s = uint32_t(x * 2654435761u) ^ uint32_t(y * 40503u + 17);
        s ^= s >> 15, s *= 2246822519u, s ^= s >> 13;
        return RGB{uint8_t(s), uint8_t(s >> 8), uint8_t(s >> 16)};
    };
    auto stripes = [](int32_t x, int32_t y) {
        // Hard edges with long runs of zero coefficients between them.
        const uint8_t v = ((x / 3 + y / 5) & 1) ? 255 : 0;
        return RGB{v, uint8_t(255 - v), uint8_t(x * 4)};
    };
    struct Case {
        const char *name;
        int32_t w, h, quality;
        bool grey;
        const char *comment;
        std::function<RGB(int32_t, int32_t)> px;
        const char *sha256;
    };
    // The digests belong to these exact pictures as well as to the writer: a change to PhotoPixel,
    // noise or stripes, or to a size, quality or comment here, alters the file and so its digest.
    const Case cases[] = {
        {"photo q1", 75, 43, 1, false, "", PhotoPixel,
         "85c94a536d48642681f769aecf5cfd958b5b2752455671416a1db06daf8c6cd8"},
        {"photo q10", 75, 43, 10, false, "", PhotoPixel,
         "c5d01939ad3e6050dc71b0e5df1e801525917fa39ea0c64cc17a2dc738ad0238"},
        {"photo q50", 75, 43, 50, false, "", PhotoPixel,
         "2a930c4c2132debe1a3bdef83e08db6b6fc31b9230d6c824550f218fb41132aa"},
        {"photo q75", 75, 43, 75, false, "", PhotoPixel,
         "1597a08a20b5c97835f6ff34a7b64f5ee2e1fc461e985da206f1aaaf2722f664"},
        {"photo q90", 75, 43, 90, false, "", PhotoPixel,
         "7eb146a33cbff28a48078d619e92069e1b68a9e21f5ebef6148e98f16fcc0703"},
        {"photo q100", 75, 43, 100, false, "", PhotoPixel,
         "56ca9f8f94730fbbd95e27c9100b2710710a23827aa0947cb18fcdb88e28763d"},
        {"photo grey q75", 75, 43, 75, true, "", PhotoPixel,
         "ba183934efc92269cd8623194c00c5859535e1b5fababd3563a7beaf4031eb8a"},
        {"photo grey q100", 75, 43, 100, true, "", PhotoPixel,
         "1515ff0f0f79812b3396f7e24fd7be74b33fe93466042694bf6fe23aa681ccfd"},
        {"photo comment", 75, 43, 85, false, "Quillora", PhotoPixel,
         "d892f4d658aa603a919e6cc6723707a2cbfe74d0c564f0f56019d38bdb6eea03"},
        {"large q85", 517, 389, 85, false, "", PhotoPixel,
         "dddd7f0abcc3947a72f5c61a93c1e0911c0961e44899f851a487beba50335eb4"},
        {"large grey q30", 517, 389, 30, true, "", PhotoPixel,
         "e626417a99fd91465b32c795b782548b589adde5f21be99e5e820180fc6b8adc"},
        {"noise q100", 48, 48, 100, false, "", noise,
         "a67732da4fa8f12ec58c9e003ba95f9ceaf1305aa64881722b7e5aaa3a301c76"},
        {"noise q75", 61, 29, 75, false, "", noise,
         "08ac6026658d7e2e9ad02e129286bce02e2d189d9274851a530ce09d800f2ce6"},
        {"noise grey q95", 40, 33, 95, true, "", noise,
         "c86cd6555f22c56a9216ef2029633de5777ea9fb0c9947f84adca8cf9ba30e67"},
        {"stripes q90", 96, 64, 90, false, "", stripes,
         "77bf47805b17fa5b3d5c29f6f8534c9c8b7d7478bd3ea38e2386983d74ffbf4c"},
        {"1 x 1", 1, 1, 75, false, "", PhotoPixel,
         "bccf8770e0795c5c3e94edb080e149311febe6280c5ac17ed5af79b29895bafe"},
        {"1 x 1 grey", 1, 1, 75, true, "", PhotoPixel,
         "5d9cf39b5363be8cdf3b627ae23b0eacd0520aa74d58594808584611d6eefcc9"},
        {"8 x 8", 8, 8, 75, false, "", noise,
         "17228ee4430279106eb25959441817fbd7376569b64a86d3fd5c110f6078bd37"},
        {"9 x 9", 9, 9, 95, false, "", noise,
         "73e17c2067b2abcb5097f4804385a51824d8ff8a37b07e8bc1d94b46cfad16cf"},
        {"17 x 3", 17, 3, 60, false, "", noise,
         "149b350676744a2c286f5ccc35699432dd9562aac4db81e3c040b0cf64870f4f"},
        {"3 x 31", 3, 31, 60, false, "", noise,
         "ea7d61d62abf6405d74a643975ae7777743163024117355ff54e6b379007c643"},
        {"uniform", 64, 40, 75, false, "",
         [](int32_t, int32_t) {
             return RGB{90, 140, 200};
         },
         "11898baf8fab78048e5ac278261e48ee37973b5ef65b3e8164c21aafaff4049c"},
    };
    std::vector<clsJPG::Kernel> kernels = {clsJPG::Kernel::Portable, clsJPG::Kernel::Sse2};
    if (clsJPG::HasAvx2())
        kernels.push_back(clsJPG::Kernel::Avx2);
    if (clsJPG::HasAvx512())
        kernels.push_back(clsJPG::Kernel::Avx512);
    for (const auto &c : cases) {
        clsDIB img32, img24, pal8;
        FillImage(img32, c.w, c.h, c.px);
        ASSERT_TRUE(img24.CreateBlankDIB(c.w, c.h, 24, 0, false));
        gdi::BitBlt(img24.DIBhDC(), 0, 0, c.w, c.h, img32.DIBhDC(), 0, 0, gdi::SRCCOPY);
        // An offset region of a larger 32-bit bitmap.
        clsDIB framed;
        // The margins are 4 and 3 columns and 3 and 2 rows wide, in another colour, so a wrong
        // offset or padding taken from outside the region changes the file.
        ASSERT_TRUE(framed.CreateBlankDIB(c.w + 7, c.h + 5, 32, 0x123456, false));
        gdi::BitBlt(framed.DIBhDC(), 4, 3, c.w, c.h, img32.DIBhDC(), 0, 0, gdi::SRCCOPY);
        // The device contexts are borrowed from the bitmaps above, which live until the end of
        // this pass over the cases.
        struct Source {
            const char *name;
            gdi::HDC dc;
            int32_t left, top;
        };
        const Source sources[] = {{"32-bit", img32.DIBhDC(), 0, 0},
                                  {"24-bit", img24.DIBhDC(), 0, 0},
                                  {"region", framed.DIBhDC(), 4, 3}};
        for (const auto k : kernels) {
            for (const auto &s : sources) {
                // A new writer for each kernel and source, so nothing can carry over from one file
                // to the next.
                clsJPG j;
                j.setKernel(k);
                j.setQuality(c.quality);
                // Set before SampleHDC, because setting it afterwards would drop the planes and
                // the save would fail.
                j.setGrayscale(c.grey);
                ASSERT_TRUE(j.setComment(QString::fromLatin1(c.comment)));
                ASSERT_TRUE(j.SampleHDC(s.dc, c.w, c.h, s.left, s.top));
                ASSERT_TRUE(j.SaveJPG(path("g.jpg")));
                const auto f = ReadAll(path("g.jpg"));
                // toHex gives lower-case digits, as the table has them; the comparison is of plain
                // text.
                const QByteArray sha =
                    QCryptographicHash::hash(
                        QByteArray(reinterpret_cast<const char *>(f.data()), qsizetype(f.size())),
                        QCryptographicHash::Sha256)
                        .toHex();
                // EXPECT lets the loops go on, so one run names each case, source and kernel that
                // differs. Failures for one kernel point to that kernel, failures for one source
                // to the way its pixels are read, and failures throughout to the shared coding
                // steps.
                EXPECT_EQ(sha.toStdString(), c.sha256) << c.name << ", " << s.name << ", kernel " << int(k);
            }
        }
    }
}

#pragma once
// Helpers of the tests of every JPEG reader: progressive files of a chosen number of scans, written
// by libjpeg from a scan script that keeps the format's rules, and the found file of thousands of
// scans.
#include "platform/gdiplus/Jpeg.h"

#include <QString>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <vector>

namespace jpegtest {

// 70 KB, 4000 x 4000, 5,000 scans.
inline QString FoundManyScans() {
    return QStringLiteral(QUILLORA_TESTDATA_DIR "/found/jpeg-progressive-5000-scans.jpg");
}

// A w x h picture of `components` samples a pixel in the colour space, written by libjpeg at
// quality 95 (by the scan script when one is given; arithmetic-coded when asked); `fill(y, row)`
// gives row y's samples.
inline std::vector<uint8_t> CompressedJPEG(int w, int h, int components, J_COLOR_SPACE space,
                                           const std::function<void(int, JSAMPLE *)> &fill,
                                           const std::vector<jpeg_scan_info> *script = nullptr,
                                           bool arithmetic = false) {
    jpeg_compress_struct c;
    jpeg_error_mgr err;
    c.err = jpeg_std_error(&err);
    jpeg_create_compress(&c);
    unsigned char *mem = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&c, &mem, &size);
    c.image_width = JDIMENSION(w);
    c.image_height = JDIMENSION(h);
    c.input_components = components;
    c.in_color_space = space;
    jpeg_set_defaults(&c);
    jpeg_set_quality(&c, 95, TRUE);
    if (script) {
        c.scan_info = script->data();
        c.num_scans = int(script->size());
    }
    c.arith_code = arithmetic ? TRUE : FALSE;
    jpeg_start_compress(&c, TRUE);
    std::vector<JSAMPLE> row(static_cast<size_t>(w) * size_t(components));
    while (c.next_scanline < c.image_height) {
        fill(int(c.next_scanline), row.data());
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&c, &r, 1);
    }
    jpeg_finish_compress(&c);
    std::vector<uint8_t> out(mem, mem + size);
    jpeg_destroy_compress(&c);
    std::free(mem);
    return out;
}

// A grey picture of w x h (a diagonal ramp) as a progressive JPEG of exactly `scans` scans, 64 to
// 704: the DC coefficient and each AC coefficient in a band of its own, each band's first scan
// followed by refinement scans (one bit each, at most ten a band) spread evenly over the bands.
inline std::vector<uint8_t> ProgressiveJPEG(int w, int h, int scans) {
    int bits[64] = {};
    for (int extra = scans - 64, k = 0; extra > 0; k = (k + 1) % 64)
        if (bits[k] < 10)
            ++bits[k], --extra;
    std::vector<jpeg_scan_info> script;
    for (int k = 0; k < 64; ++k)
        for (int a = bits[k]; a >= 0; --a) {
            jpeg_scan_info s{};
            s.comps_in_scan = 1;
            s.component_index[0] = 0;
            s.Ss = s.Se = k;
            s.Ah = a == bits[k] ? 0 : a + 1;
            s.Al = a;
            script.push_back(s);
        }
    return CompressedJPEG(
        w, h, 1, JCS_GRAYSCALE,
        [w, h](int y, JSAMPLE *row) {
            for (int x = 0; x < w; ++x)
                row[x] = JSAMPLE((x + y) * 255 / (w + h));
        },
        &script);
}

// A w x h picture of one grey as a sequential JPEG, Huffman- or arithmetic-coded.
inline std::vector<uint8_t> FlatGreyJPEG(int w, int h, bool arithmetic) {
    return CompressedJPEG(
        w, h, 1, JCS_GRAYSCALE, [w](int, JSAMPLE *row) { std::fill(row, row + w, JSAMPLE(200)); }, nullptr,
        arithmetic);
}

} // namespace jpegtest

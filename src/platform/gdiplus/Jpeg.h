#pragma once
// What every reader of JPEG data in the program shares with the layer's JPEG codec
// (Codec_jpeg.cpp): the error manager, the bound on the scans of a file, and the codec's decoding
// into a QImage for the roads that would otherwise hand JPEG bytes to the toolkit's image reader,
// which has no bound.
//
// A progressive file (or a sequential one of several scans) is read scan by scan before its first
// row comes out, and each scan passes over the whole picture, however few bytes it holds: a 70 KB
// file of thousands of scans keeps a decoder busy for many seconds, a 1 MB one for minutes. Encoders
// write ten scans for the standard progression and a few dozen at most for tuned ones; a file whose
// scans go past kMaxJpegScans is refused when the first scan past it begins.
#include "platform/gdiplus/GdiplusTypes.h"

#include <cstdio>
// (after cstdio, which it needs)
#include <jpeglib.h>

#include <QImage>

#include <csetjmp>
#include <cstdint>
#include <span>

namespace gdiplus {

inline constexpr int kMaxJpegScans = 256;

// The error manager of a compression or decompression (cinfo.err = trap.Manager(), before
// jpeg_create_...): an error ends it through a jump back to the caller's setjmp(trap.jump), which
// nothing with a destructor may lie across; no message is printed. Of the warnings, the two that
// tell a file cut short are noted: libjpeg makes up the missing picture data and goes on as if the
// file were whole.
struct JpegErrorTrap {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    bool endOfData = false;   // the bytes ended before the end marker
    bool bitsMissing = false; // the decoder wanted bits the data did not hold

    jpeg_error_mgr *Manager();
    // After jpeg_start_decompress, which reads a picture of several scans whole: the bytes ended
    // before its scans were all there.
    bool CutInScans() const { return endOfData; }
    // After the rows: the bytes ended while the decoder still wanted picture data. (A single-scan
    // file that lacks no more than its end marker is whole.)
    bool CutInRows() const { return endOfData && bitsMissing; }
};

// The bound put on decompressors: Watch after jpeg_create_decompress (which clears the
// decompressor's progress monitor) and before jpeg_start_decompress; the bound outlives the
// decompressor's reading. The scan past the bound ends the decompression through the error
// manager's error_exit, which must not return (it jumps back to the caller). Trivially
// destructible, so that the jump may pass over it; declared before the jump's target, it tells
// there why the decompression ended.
class JpegScanBound {
public:
    JpegScanBound() = default;
    JpegScanBound(const JpegScanBound &) = delete;
    JpegScanBound &operator=(const JpegScanBound &) = delete;

    void Watch(jpeg_decompress_struct &cinfo);
    // True once a decompression was ended for its scans.
    bool Exceeded() const { return exceeded_; }

private:
    static void Monitor(j_common_ptr cinfo);

    jpeg_progress_mgr mgr_{};        // the first member: the monitor finds the bound from cinfo->progress
    volatile bool exceeded_ = false; // set between the jump's start and its target
};

// An upper bound on the scans libjpeg reads from JPEG data, for a decoder the bound cannot be put
// on (a library's own): each scan begins with a start-of-scan marker (FF DA, fill bytes FF may come
// before it), and entropy-coded data never holds those two bytes (a data byte FF is followed by 00).
int64_t CountJpegScanMarkers(std::span<const uint8_t> bytes);

// True for bytes that begin as a JPEG file does (a start-of-image marker and the next marker).
bool IsJPEGData(std::span<const uint8_t> bytes);

// JPEG bytes decoded by the codec (the bound on scans and the codec's refusal of a file cut short
// included) into an image of Format_RGB32; a null image for bytes that are not JPEG or that the
// codec refuses, and for a picture beyond the caller's limit (tested on the frame header before
// anything of the picture is allocated).
QImage DecodeJPEGToImage(std::span<const uint8_t> bytes, const PixelLimit &inLimit);

} // namespace gdiplus

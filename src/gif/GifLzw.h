#pragma once
// The GIF variant of LZW in both directions, working in place on an 8-bit image's pixel memory.
//
// Decoding turns the joined data of one image (the bytes of its data sub-blocks, without their size
// bytes) into pixels; it never writes outside the image and stops quietly at the end code, at the
// end of the data, at a code that cannot be valid, or once every row of the image is written. When
// the code table is full (4,096 codes) no further strings are added and decoding goes on, as streams
// that delay their clear code require. A stream may begin with a clear code or straight with a root
// code: the table starts empty either way.
//
// Encoding writes the data sub-blocks of an image (254 data bytes each, the last one fewer); the
// caller writes the minimum code size byte before them and the 0 terminator after them.
#include "platform/sys/ByteReader.h"

#include <array>
#include <cstdint>
#include <span>
#include <vector>

class clsDIB;

class GifLzw {
public:
    // The rows of an 8-bit image as the coder addresses them: memory row of image row y is y when
    // topDown, else height - 1 - y.
    struct Target {
        uint8_t *bits = nullptr;
        int32_t stride = 0;
        int32_t width = 0;
        int32_t height = 0;
        bool topDown = true;
    };

    // Decodes into the image's pixels (an 8-bit clsDIB; other depths are left alone). Returns false
    // only for a minimum code size the coder's tables cannot hold (31 or more); any other fault in
    // the data ends decoding quietly, keeping the pixels written so far.
    static bool DecodeFrameImage(clsDIB &image, bool interlaced, int32_t minCodeSize,
                                 std::span<const uint8_t> data);
    static bool Decode(const Target &target, bool interlaced, int32_t minCodeSize,
                       std::span<const uint8_t> data);

    // Decodes the image of width x height into rows, row after row in the order the data gives them
    // (the order of the passes for an interlaced image; PlaceRows puts them in place). The buffer
    // grows with the rows the codes reach, up to width x height bytes: data that yields few pixels
    // costs little, whatever size it announces, and data that yields none leaves rows empty. The
    // pixels of the last row begun that the data does not reach are 0. False as for Decode.
    static bool DecodeRows(int32_t width, int32_t height, int32_t minCodeSize, std::span<const uint8_t> data,
                           std::vector<uint8_t> &rows);
    // True when the data yields at least one pixel (decoding stops there).
    static bool YieldsPixels(int32_t minCodeSize, std::span<const uint8_t> data);
    // Copies rows from DecodeRows into an 8-bit image of their width, the rest of it unchanged.
    static void PlaceRows(clsDIB &image, bool interlaced, std::span<const uint8_t> rows);

    // Appends the data sub-blocks of the image (an 8-bit clsDIB) to out; nothing for other depths
    // (result false). initialWidth is the minimum code size + 1. Pixel indexes at or above the clear
    // code (2^(initialWidth - 1)) cannot be coded and are written as index 0.
    static bool LZWEncodeDIB(io::ByteWriter &out, const clsDIB &image, int32_t initialWidth, bool interlaced);
    static void Encode(io::ByteWriter &out, const Target &source, int32_t initialWidth, bool interlaced);

    // Row order of an interlaced image of the given height (rows of pass 1, then 2, 3, 4).
    static void InterlaceOrder(int32_t height, std::span<int32_t> rowsOut);
};

#pragma once
// The image data of a PNG file as rows: the data chunks inflated a row at a time into a pair of row
// buffers and unfiltered there, so that a decoder can convert each row into its bitmap while the row
// is still in the cache, with no copy of the whole image in between.
//
// The stream's own two-byte header counts as 78 9C (deflate, 32 KB window) whatever the file holds
// there. The stream may hold less than the image needs: what is missing reads as zero bytes (before
// unfiltering). Whether the stream was sound is known at the end only: Finish is False for a
// stream that is damaged, cut short before its end, or holds more than the image needs.
#include <zlib.h>

#include <cstddef>
#include <cstdlib>
#include <cstdint>
#include <span>
#include <vector>

class PNGRowReader {
public:
    // inChunks: the data of the image-data chunks in file order (they must outlive the reader);
    // inRowBytes: the bytes of a row after its filter-type byte; inPixelBytes: bytes a whole pixel
    // (1 below 8 bits a pixel), the distance the filters look back.
    PNGRowReader(std::span<const std::span<const uint8_t>> inChunks, size_t inRowBytes, int32_t inPixelBytes);
    ~PNGRowReader();
    PNGRowReader(const PNGRowReader &) = delete;
    PNGRowReader &operator=(const PNGRowReader &) = delete;

    // The next row, unfiltered against the one before (inRowBytes bytes, valid until the next call).
    const uint8_t *NextRow();
    // The next n bytes of the stream as they are (filter-type bytes included), for a caller that
    // unfilters by itself.
    void Read(uint8_t *out, size_t n);
    // After the last row or byte wanted: True when the stream ended in good order within the size.
    bool Finish();

    // One row unfiltered: dst from the filtered bytes src (filter type inType) and the unfiltered
    // row above, prev. dst may be src or lie before it in the same buffer, never after it. An unknown
    // type copies the bytes.
    static void UnfilterRow(uint8_t *dst, const uint8_t *src, const uint8_t *prev, size_t len, int32_t bpp,
                            uint8_t inType);
    // The Paeth predictor of a byte from its left (a), upper (b) and upper-left (c) neighbours:
    // the one nearest to a + b - c, ties going to a, then b.
    static uint8_t Paeth(int32_t a, int32_t b, int32_t c) {
        const int32_t pa = std::abs(b - c), pb = std::abs(a - c), pc = std::abs(a + b - 2 * c);
        if (pa <= pb && pa <= pc)
            return uint8_t(a);
        return uint8_t(pb <= pc ? b : c);
    }

private:
    bool Feed();

    z_stream m_Zs{};
    bool m_Open = false, m_Ended = false, m_Failed = false;
    std::span<const std::span<const uint8_t>> m_Chunks;
    size_t m_NextChunk = 0;
    size_t m_HeaderLeft = 2; // bytes of the file's stream header still to pass over
    bool m_HeaderFed = false;
    size_t m_RowBytes;
    int32_t m_PixelBytes;
    // two row slots; in each the filter-type byte lies just before a 16-byte boundary
    std::vector<uint8_t> m_Rows;
    size_t m_SlotBytes = 0;
    int m_Current = 0;
};

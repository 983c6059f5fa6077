// Adam7 reading: the seven passes of an interlaced image back into full-size sample rows; and the
// pack and unpack operations of 1-, 2- and 4-bit samples that the writer shares.
#include "codecs/clsPNG.h"

#include "codecs/PNGRowReader.h"

#include <algorithm>
#include <cstring>

// Rebuilds a full-size image by walking the pass data once from front to back. For each pass,
// PassColumns and PassRowBytes give the packed row length; each row is then unfiltered in place,
// copied and handed to ScatterPassRow, which widens samples below 8 bits to a byte each and places
// the pixels with the start and step set here. Where a row begins depends on the length of all
// rows before it, so the passes must be taken in order. Picture size and bit depth come from the
// object's own state.
void clsPNG::InterlaceStartPosAndIntervals(int32_t inPass, int32_t &inX, int32_t &inY, int32_t &inXskip,
                                           int32_t &inYskip) {
    switch (inPass) {
    case 1:
        inX = 0, inY = 0, inXskip = 8, inYskip = 8;
        break;
    case 2:
        inX = 4, inY = 0, inXskip = 8, inYskip = 8;
        break;
    case 3:
        inX = 0, inY = 4, inXskip = 4, inYskip = 8;
        break;
    case 4:
        inX = 2, inY = 0, inXskip = 4, inYskip = 4;
        break;
    case 5:
        inX = 0, inY = 2, inXskip = 2, inYskip = 4;
        break;
    case 6:
        inX = 1, inY = 0, inXskip = 2, inYskip = 2;
        break;
    default:
        inX = 0, inY = 1, inXskip = 1, inYskip = 2;
        break;
    }
}

// Digits are 1-based columns within a block of 8 pixels, so pass 4 ("37") covers x = 2 and 6, then
// 10, 14 and so on. A pass number outside 1 to 7 gets the columns of pass 7, as in
// InterlaceStartPosAndIntervals.
std::string_view clsPNG::PassColumns(int32_t inPass) {
    static constexpr std::string_view cols[7] = {"1", "5", "15", "37", "1357", "2468", "12345678"};
    return (inPass >= 1 && inPass <= 7) ? cols[inPass - 1] : cols[6];
}

int32_t clsPNG::PassRowBytes(int32_t inWidth, int32_t inBitsPerPixel, std::string_view inColumns) {
    if (inWidth < 1)
        return 0;
    const int64_t k = int64_t(inColumns.size());
    const int32_t r = inWidth % 8;
    int64_t m = 0;
    // Counts the pass's columns that fall in the last, partial block. Width 11 in pass 4: one
    // whole block gives 2, the remainder 3 admits column 3 but not 7, so 3 pixels, which at 2 bits
    // each round up to 1 byte.
    for (const char c : inColumns)
        if (c - '0' <= r)
            ++m;
    const int64_t p = int64_t(inWidth / 8) * k + m;
    return int32_t((p * inBitsPerPixel + 7) / 8);
}

// ---- sample packers ------------------------------------------------------------------------------

std::array<uint8_t, 8> clsPNG::ByteToSamples1(uint8_t value) {
    std::array<uint8_t, 8> s{};
    // The leftmost pixel sits in the highest bit, so sample 0 is bit 7.
    for (int i = 0; i < 8; ++i)
        s[size_t(i)] = uint8_t((value >> (7 - i)) & 1);
    return s;
}

std::array<uint8_t, 4> clsPNG::ByteToSamples2(uint8_t value) {
    std::array<uint8_t, 4> s{};
    for (int i = 0; i < 4; ++i)
        s[size_t(i)] = uint8_t((value >> (6 - 2 * i)) & 3);
    return s;
}

std::array<uint8_t, 2> clsPNG::ByteToSamples4(uint8_t value) {
    return {uint8_t(value >> 4), uint8_t(value & 15)};
}

uint8_t clsPNG::SamplesToByte1(std::vector<uint8_t> &samples) {
    // Fewer than 8 samples give 0 instead of a partly filled byte; samples past the eighth are
    // ignored.
    if (samples.size() < 8)
        return 0;
    uint8_t v = 0;
    for (size_t i = 0; i < 8; ++i) {
        // The clamp writes to the caller's vector, so its out-of-range samples stay changed after
        // the call.
        if (samples[i] > 1)
            samples[i] = 1;
        v = uint8_t(v | (samples[i] << (7 - i)));
    }
    return v;
}

uint8_t clsPNG::SamplesToByte2(std::vector<uint8_t> &samples) {
    if (samples.size() < 4)
        return 0;
    uint8_t v = 0;
    for (size_t i = 0; i < 4; ++i) {
        if (samples[i] > 3)
            samples[i] = 3;
        v = uint8_t(v | (samples[i] << (6 - 2 * i)));
    }
    return v;
}

uint8_t clsPNG::SamplesToByte4(uint8_t high, uint8_t low) {
    // Values above 15 wrap here, unlike the clamping in the 1- and 2-bit packers: 17 is stored as
    // 1.
    return uint8_t((high % 16) * 16 + (low % 16));
}

void clsPNG::UnpackSamples(std::vector<uint8_t> &row, int32_t inBitDepth, int32_t inPixelCount) {
    if (inBitDepth != 1 && inBitDepth != 2 && inBitDepth != 4)
        return;
    const int32_t per = 8 / inBitDepth;
    const int32_t mask = (1 << inBitDepth) - 1;
    // The pixel count cuts off the padding bits of the last byte; a short row limits the result to
    // the samples it really holds.
    const size_t n = std::min(row.size() * size_t(per), size_t(std::max(inPixelCount, 0)));
    std::vector<uint8_t> out(n);
    // At depth 2 the byte 0xB4 yields 2, 3, 1, 0: for k = 1 the shift is 8 - 2 * 2 = 4, and 0x0B &
    // 3 is 3.
    for (size_t k = 0; k < n; ++k)
        out[k] = uint8_t((row[k / per] >> (8 - inBitDepth * (int32_t(k % per) + 1))) & mask);
    row = std::move(out);
}

// ---- de-interlacing ------------------------------------------------------------------------------

void clsPNG::UnfilterPassRow(std::vector<uint8_t> &row, uint8_t inFilterType,
                             std::vector<uint8_t> &previousRow) const {
    const int32_t len = int32_t(row.size());
    // A missing previous row counts as zeros, which the first row of a pass needs. Existing bytes
    // are kept, so the caller must empty or zero the vector between passes.
    if (previousRow.size() < row.size())
        previousRow.resize(row.size(), 0);
    PNGRowReader::UnfilterRow(row.data(), row.data(), previousRow.data(), size_t(len), BytesPerPixel(),
                              inFilterType);
    std::copy(row.begin(), row.end(), previousRow.begin());
}

void clsPNG::ScatterPassRow(std::vector<uint8_t> &buffer, std::vector<uint8_t> &row, int32_t inPass,
                            int32_t inRowInBlock, int32_t inBlock, int32_t inPixelsInRow) const {
    const int32_t b = BitsPerPixel();
    int32_t px;
    if (b < 8) {
        UnpackSamples(row, m_BitDepth, inPixelsInRow);
        px = 1;
    } else {
        px = b / 8;
    }
    const int64_t y = 8 * int64_t(inBlock - 1) + (inRowInBlock - 1);
    if (y < 0 || y >= m_Height || px < 1)
        return;
    const size_t rowStart = size_t(y) * size_t(m_Width) * size_t(px);
    const size_t rowBytes = size_t(m_Width) * size_t(px);
    if (rowStart + rowBytes > buffer.size())
        return;
    uint8_t *dst = buffer.data() + rowStart;
    // Pass 7 fills every column of its lines, so the row is copied whole.
    if (inPass == 7) {
        std::memcpy(dst, row.data(), std::min(row.size(), rowBytes));
        return;
    }
    int32_t x0, y0, dx, dy;
    InterlaceStartPosAndIntervals(inPass, x0, y0, dx, dy);
    const size_t count = row.size() / size_t(px);
    const uint8_t *src = row.data();
    if (px == 1) {
        for (size_t k = 0, x = size_t(x0); k < count && x < size_t(m_Width); ++k, x += size_t(dx))
            dst[x] = src[k];
    } else {
        for (size_t k = 0, x = size_t(x0); k < count && x < size_t(m_Width); ++k, x += size_t(dx))
            std::memcpy(dst + x * size_t(px), src + k * size_t(px), size_t(px));
    }
}

std::vector<uint8_t> clsPNG::DeinterlaceAdam7(const std::vector<uint8_t> &inData, int32_t inWidth,
                                              int32_t inHeight) const {
    std::vector<uint8_t> data = inData;
    return DeinterlaceInPlace(data, inWidth, inHeight);
}

// The passes are unfiltered where they lie in the data (each row against the one before it in the
// same pass) and scattered from there; the data are consumed.
std::vector<uint8_t> clsPNG::DeinterlaceInPlace(std::vector<uint8_t> &data, int32_t inWidth,
                                                int32_t inHeight) const {
    int32_t w = inWidth, h = inHeight;
    if (w < 1 || h < 1)
        w = m_Width, h = m_Height;
    const int32_t b = BitsPerPixel();
    const int32_t c = b < 8 ? 1 : b / 8;
    if (w < 1 || h < 1 || c < 1)
        return {};
    std::vector<uint8_t> out = NewBuffer(size_t(h) * size_t(w) * size_t(c));
    // The filters look back whole bytes, so the distance is at least 1 even when several pixels
    // share a byte.
    const int32_t d = std::max(1, BytesPerPixel());

    // Rows per pass: whole blocks of 8 lines plus those the remainder reaches. Height 5 gives 1,
    // 1, 1, 2, 1, 3 and 2. These counts must agree with the lines listed in places.
    const int32_t q = h / 8, r8 = h % 8;
    const int32_t rows[7] = {q + (r8 > 0),
                             q + (r8 > 0),
                             q + (r8 > 4),
                             2 * q + (r8 > 0) + (r8 > 4),
                             2 * q + (r8 > 2) + (r8 > 6),
                             4 * q + (r8 > 0) + (r8 > 2) + (r8 > 4) + (r8 > 6),
                             4 * q + (r8 > 1) + (r8 > 3) + (r8 > 5)};
    // The rows of each pass within a block of 8 image rows (1-based).
    static const std::vector<int32_t> places[7] = {{1}, {1}, {5}, {1, 5}, {3, 7}, {1, 3, 5, 7}, {2, 4, 6, 8}};

    size_t pos = 0;
    std::vector<uint8_t> zeros, row;
    for (int32_t pass = 1; pass <= 7; ++pass) {
        const std::string_view cols = PassColumns(pass);
        const int32_t n = PassRowBytes(w, b, cols);
        // A picture too narrow for a pass has no bytes for it, not even filter bytes, so pos stays
        // put. Width 4 skips pass 2 this way.
        if (n < 1)
            continue;
        // With 8 bits per pixel the byte count equals the pixel count, which UnpackSamples needs
        // to leave out padding.
        const int32_t pixels = b < 8 ? PassRowBytes(w, 8, cols) : 0;
        zeros.assign(size_t(n), 0);
        const uint8_t *previous = zeros.data();
        const auto &place = places[pass - 1];
        for (int32_t r = 0; r < rows[pass - 1]; ++r) {
            // Data that end early return the picture with the rows placed so far.
            if (pos + 1 + size_t(n) > data.size())
                return out;
            uint8_t *cur = data.data() + pos + 1;
            PNGRowReader::UnfilterRow(cur, cur, previous, size_t(n), d, data[pos]);
            previous = cur;
            const int32_t rowInBlock = place[size_t(r) % place.size()];
            const int32_t block = r / int32_t(place.size()) + 1;
            // ScatterPassRow may unpack its row in place, while the bytes at cur must stay packed
            // as the reference for the next row; hence the copy.
            row.assign(cur, cur + n);
            ScatterPassRow(out, row, pass, rowInBlock, block, pixels);
            pos += size_t(n) + 1;
        }
    }
    return out;
}

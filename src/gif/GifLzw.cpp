/*
 * Decodes and encodes GIF LZW data against 8-bit pixel memory. The decoder is a template over a
 * row source: one source steps through the rows of an existing image, in stored or interlaced
 * order, the other appends rows to a vector whose contents can be placed into an image later. The
 * encoder reads its pixels through the same row walk, finds strings in a hash table and packs the
 * codes into length-prefixed blocks. Encoder and decoder derive the string table independently, so
 * a change to when codes are added or widened on one side must be matched on the other.
 */
#include "gif/GifLzw.h"

#include "core/clsDIB.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace {

constexpr int32_t kMaxCodes = 4096; // 12-bit codes
constexpr int32_t kHashSize = 5003; // the encoder's open-addressed table (a prime above 4,096 x 1.2)
// Indexed by pass, together with the steps below. Height 5 gives row 0, then 4, then 2, then 1 and
// 3.
constexpr int32_t kPassStart[4] = {0, 4, 2, 1};
constexpr int32_t kPassStep[4] = {8, 8, 4, 2};

// Walks the rows of an image in stored order or in the four interlace passes.
class RowWalker {
public:
    RowWalker(const GifLzw::Target &t, bool interlaced) : t_(t), interlaced_(interlaced) {
        y_ = 0;
        pass_ = 0;
        // An empty image is done from the start and its row() stays null, so callers test done()
        // before using the row.
        done_ = t.height < 1 || t.width < 1;
        if (!done_)
            row_ = rowPtr(y_);
    }
    bool done() const { return done_; }
    uint8_t *row() const { return row_; }
    // Moves to the next row; done() once the last row of the last pass has been left.
    void next() {
        if (!interlaced_) {
            if (++y_ >= t_.height) {
                done_ = true;
                return;
            }
        } else {
            y_ += kPassStep[pass_];
            // A loop, not a single test, because a short image has passes without rows: at height
            // 2 the starts 4 and 2 are both skipped before row 1 is reached.
            while (y_ >= t_.height) {
                if (++pass_ >= 4) {
                    done_ = true;
                    return;
                }
                y_ = kPassStart[pass_];
            }
        }
        row_ = rowPtr(y_);
    }
    int32_t y() const { return y_; }

private:
    uint8_t *rowPtr(int32_t y) const {
        const int32_t memRow = t_.topDown ? y : t_.height - 1 - y;
        return t_.bits + size_t(memRow) * size_t(t_.stride);
    }
    // Held by reference: the Target must outlive the walker.
    const GifLzw::Target &t_;
    bool interlaced_;
    int32_t y_ = 0, pass_ = 0;
    bool done_ = false;
    uint8_t *row_ = nullptr;
};

// The rows of a width x height image in a buffer that grows as the decoder reaches them: a row is
// added (zeroed) when its first pixel arrives, the buffer's capacity at least doubling each time it
// grows and never exceeding width x height.
class GrowingRows {
public:
    GrowingRows(std::vector<uint8_t> &buf, int32_t width, int32_t height)
        : buf_(buf), w_(size_t(std::max(width, 0))), h_(std::max(height, 0)) {
        // Empties the caller's vector at once, so rows from an earlier call are gone even when
        // nothing is decoded.
        buf_.clear();
    }
    bool done() const { return k_ >= h_ || w_ == 0; }
    // The pointer holds only until a later row makes the buffer grow, so it has to be fetched
    // again after next().
    uint8_t *row() {
        const size_t need = (size_t(k_) + 1) * w_;
        if (buf_.size() < need) {
            // For an empty buffer and a 40 x 30 image the requests are 40, 80, 160, 320, 640 and
            // then 1,200 bytes, the last cut down from 1,280.
            if (buf_.capacity() < need)
                buf_.reserve(std::min(std::max(need, 2 * buf_.capacity()), w_ * size_t(h_)));
            buf_.resize(need);
        }
        return buf_.data() + size_t(k_) * w_;
    }
    void next() { ++k_; }

private:
    std::vector<uint8_t> &buf_;
    size_t w_;
    int32_t h_;
    int32_t k_ = 0;
};

// Fills t with a view of the image's own pixels, not a copy; t is usable only while that pixel
// memory exists. On false, t may be partly filled.
bool TargetOf(const clsDIB &image, GifLzw::Target &t) {
    if (image.DIBhDIB() == 0 || image.DIBBitsPtr() == nullptr || image.DIBbpp() != 8)
        return false;
    t.bits = image.DIBBitsPtr();
    t.stride = image.BytesPerScanline();
    t.width = image.DIBWidth();
    t.height = image.DIBHeight();
    t.topDown = image.BottomUp(); // the bitmap class calls a section whose first row is the top "BottomUp"
    return t.width > 0 && t.height > 0 && t.stride >= t.width;
}

// ---- decoder ---------------------------------------------------------------------------------

class Decoder {
public:
    // Rows: done(), row() (the memory of the current row, asked for only when a pixel goes there)
    // and next(). w: the width of a row.
    template <class Rows> bool run(Rows &rows, int32_t w, int32_t m, std::span<const uint8_t> data) {
        // Tested before any shift by m, since 1 << 31 does not fit int32_t. This is the one
        // failure reported to the caller.
        if (m >= 31)
            return false;
        if (m > 11)
            return true; // its codes would be wider than 12 bits: nothing can be decoded
        if (rows.done())
            return true;
        const uint8_t *d = data.data();
        const size_t n = data.size();
        size_t pos = 0;
        uint64_t acc = 0;
        int32_t nbits = 0;

        // For m = 2 the roots are 0 to 3, clear is 4, end is 5, the first free code is 6 and codes
        // start 3 bits wide.
        const int32_t clear = 1 << m;
        const int32_t end = clear + 1;
        int32_t width = m + 1;
        int32_t highest = (1 << width) - 1;
        int32_t nextFree = clear + 2;
        for (int32_t r = 0; r < clear; ++r) {
            suffix_[r] = uint8_t(r);
            first_[r] = uint8_t(r);
            len_[r] = 1;
            prefix_[r] = 0;
        }
        int32_t col = 0;
        uint8_t *row = nullptr; // the current row, fetched when its first pixel is written

        // Takes codes from the low bits upwards. The bytes 0x44 0x01 at width 3 give 4, 0 and 5,
        // the last one joining two bits of the first byte with one of the second. Leftover bits
        // too few for a code are dropped.
        auto readCode = [&](int32_t &code) -> bool {
            while (nbits < width) {
                if (pos >= n)
                    return false;
                acc |= uint64_t(d[pos++]) << nbits;
                nbits += 8;
            }
            code = int32_t(acc & uint64_t((1u << width) - 1));
            acc >>= width;
            nbits -= width;
            return true;
        };
        // Moves the column on by n pixels of the row, to the next row at its end; false once the
        // image is full.
        auto advance = [&](int32_t n) -> bool {
            // n must not exceed w - col, otherwise the equality test below would miss the row end.
            col += n;
            if (col == w) {
                col = 0;
                rows.next();
                if (rows.done())
                    return false;
                // Fetched lazily by putString: asking for the row here would make GrowingRows add
                // one that may never receive a pixel.
                row = nullptr;
            }
            return true;
        };
        // Writes the string of code c; false once the image is full.
        auto putString = [&](int32_t c) -> bool {
            if (!row)
                row = rows.row();
            const int32_t L = len_[c];
            // The prefix chain yields a string last byte first. If the string fits in the row it
            // is written backwards straight into place.
            if (L <= w - col) {
                uint8_t *p = row + col + L - 1;
                for (int32_t k = 0; k < L; ++k) {
                    *p-- = suffix_[c];
                    c = prefix_[c];
                }
                return advance(L);
            }
            // A string that crosses a row end is unwound into stack_ first, then copied in pieces:
            // 7 pixels at column 2 of a 5-pixel row go out as 3 and 4. Once the image is full the
            // rest is dropped.
            int32_t sp = L;
            for (int32_t k = 0; k < L; ++k) {
                stack_[--sp] = suffix_[c];
                c = prefix_[c];
            }
            int32_t i = 0;
            while (i < L) {
                if (!row)
                    row = rows.row();
                const int32_t chunk = std::min(L - i, w - col);
                std::memcpy(row + col, stack_.data() + i, size_t(chunk));
                i += chunk;
                if (!advance(chunk))
                    return false;
            }
            return true;
        };

        int32_t code = 0;
        // A stream should begin with a clear code, but need not: its first code may be a root, and
        // the state at the start is the state after a clear code.
        bool firstCode = true;
        int32_t prev = 0;
        for (;;) {
            if (!readCode(code))
                return true;
            if (code == end)
                return true;
            if (code == clear) {
                firstCode = true;
                width = m + 1;
                highest = (1 << width) - 1;
                // The old entries need no wiping: codes above nextFree are rejected, and each
                // entry is rewritten before nextFree passes it.
                nextFree = clear + 2;
                continue;
            }
            if (firstCode) {
                if (code > clear)
                    return true; // only a root can follow a clear code
                firstCode = false;
                if (!putString(code))
                    return true;
                prev = code;
                continue;
            }
            // Equality is allowed: that code names the entry defined just below, which is why the
            // entry is made before putString runs. With m = 4, codes 3, 18, 19 define 18 as 3 3
            // and 19 as 3 3 3, each as it is read.
            if (code > nextFree)
                return true;
            if (nextFree < kMaxCodes) {
                // The new string: the previous one and the first byte of the current one (of the
                // previous one when the code is the string being defined).
                const uint8_t sb = code < nextFree ? first_[code] : first_[prev];
                prefix_[nextFree] = uint16_t(prev);
                suffix_[nextFree] = sb;
                first_[nextFree] = first_[prev];
                len_[nextFree] = uint16_t(len_[prev] + 1);
                ++nextFree;
                // Widens as soon as the next code could need another bit: with 5-bit codes, when
                // nextFree becomes 32. At 12 bits the width stays until a clear code.
                if (nextFree > highest && width < 12) {
                    ++width;
                    highest = (1 << width) - 1;
                }
            } else if (code == nextFree) {
                return true; // cannot happen with 12-bit codes; kept as a guard
            }
            if (!putString(code))
                return true;
            prev = code;
        }
    }

private:
    std::array<uint16_t, kMaxCodes> prefix_{};
    std::array<uint8_t, kMaxCodes> suffix_{};
    std::array<uint8_t, kMaxCodes> first_{};
    std::array<uint16_t, kMaxCodes> len_{};
    // Each new entry is one pixel longer than an existing one, so no string reaches 4,096 pixels
    // and the stack cannot overflow.
    std::array<uint8_t, kMaxCodes + 1> stack_{};
};

// ---- encoder ---------------------------------------------------------------------------------

class Encoder {
public:
    Encoder(io::ByteWriter &out) : out_(out) {}

    void run(const GifLzw::Target &s, int32_t b0, bool interlaced) {
        // Values outside 3 to 12 are coded as the nearest bound, so the minimum code size byte the
        // caller writes has to agree with the clamped value less 1.
        b0_ = std::clamp(b0, 3, 12);
        clear_ = 1 << (b0_ - 1);
        end_ = clear_ + 1;
        nextFree_ = clear_ + 2;
        width_ = b0_;
        highest_ = (1 << b0_) - 1;
        clearFlag_ = false;
        acc_ = 0;
        nbits_ = 0;
        count_ = 0;
        // -1 marks a free slot; real keys are never negative.
        keys_.fill(-1);

        RowWalker rows(s, interlaced);
        const int32_t w = s.width;
        const uint8_t *row = rows.done() ? nullptr : rows.row();
        int32_t col = 0;
        const uint32_t clearCode = uint32_t(clear_);
        auto nextPixel = [&]() -> int32_t {
            if (rows.done())
                return -1;
            uint32_t p = row[col];
            if (p >= clearCode)
                p = 0;
            if (++col == w) {
                col = 0;
                rows.next();
                if (!rows.done())
                    row = rows.row();
            }
            return int32_t(p);
        };

        outputCode(clear_);
        int32_t prefix = nextPixel();
        // An image without pixels still gets a clear code and an end code.
        if (prefix < 0) {
            outputCode(end_);
            return;
        }
        for (int32_t c = nextPixel(); c >= 0; c = nextPixel()) {
            // The prefix is below 4,096, so it fills the low 12 bits and each pair has its own
            // key. Pixel 3 after prefix 6 gives key 12294 and slot 54.
            const int32_t key = (c << 12) + prefix;
            int32_t i = (c << 4) ^ prefix;
            if (keys_[i] == key) {
                prefix = codes_[i];
                continue;
            }
            if (keys_[i] >= 0) {
                // Stepping back by kHashSize - i amounts to stepping forward by i: slot 54 leads
                // to 108, then 162. Slot 0 would lead to itself, hence the step of 1. The size is
                // prime and the table never full, so the probe meets the key or a free slot.
                const int32_t disp = i == 0 ? 1 : kHashSize - i;
                bool found = false;
                for (;;) {
                    i -= disp;
                    if (i < 0)
                        i += kHashSize;
                    if (keys_[i] == key) {
                        found = true;
                        break;
                    }
                    if (keys_[i] < 0)
                        break;
                }
                if (found) {
                    prefix = codes_[i];
                    continue;
                }
            }
            // The longest known string ends here. i now points at the free slot where the new pair
            // belongs.
            outputCode(prefix);
            if (nextFree_ < kMaxCodes) {
                codes_[i] = uint16_t(nextFree_++);
                keys_[i] = key;
            } else {
                clearBlock();
            }
            prefix = c;
        }
        // One string is still pending when the pixels run out.
        outputCode(prefix);
        outputCode(end_);
    }

private:
    void outputCode(int32_t code) {
        acc_ |= uint64_t(code) << nbits_;
        nbits_ += width_;
        while (nbits_ >= 8) {
            byteOut(uint8_t(acc_));
            acc_ >>= 8;
            nbits_ -= 8;
        }
        // Runs after this code's bits are packed but before run() adds the entry for it. The
        // decoder's table is one entry behind, so both sides widen after the same code: from 3
        // bits, after the third code following a clear.
        if (nextFree_ > highest_ || clearFlag_) {
            if (clearFlag_) {
                // The clear code itself went out at the old width, which the reader is still
                // using; only the codes after it start narrow again.
                width_ = b0_;
                highest_ = (1 << b0_) - 1;
                clearFlag_ = false;
            } else {
                ++width_;
                highest_ = width_ == 12 ? kMaxCodes : (1 << width_) - 1;
            }
        }
        if (code == end_) {
            // Pads the last partial byte with zero bits. nbits_ can end below zero, hence the
            // reset.
            while (nbits_ > 0) {
                byteOut(uint8_t(acc_));
                acc_ >>= 8;
                nbits_ -= 8;
            }
            nbits_ = 0;
            flush();
        }
    }
    void clearBlock() {
        // Forgets the strings before the clear code is sent; the flag makes outputCode reset the
        // width afterwards.
        keys_.fill(-1);
        nextFree_ = clear_ + 2;
        clearFlag_ = true;
        outputCode(clear_);
    }
    void byteOut(uint8_t b) {
        packet_[size_t(count_++)] = b;
        if (count_ >= 254)
            flush();
    }
    void flush() {
        // An empty block must not be written: its size byte of 0 would read as the end of the
        // image data.
        if (count_ > 0) {
            out_.u8(uint8_t(count_));
            out_.bytes(packet_.data(), size_t(count_));
            count_ = 0;
        }
    }

    io::ByteWriter &out_;
    int32_t b0_ = 3, clear_ = 4, end_ = 5, nextFree_ = 6, width_ = 3, highest_ = 7;
    bool clearFlag_ = false;
    uint64_t acc_ = 0;
    int32_t nbits_ = 0;
    std::array<int32_t, kHashSize> keys_{};
    std::array<uint16_t, kHashSize> codes_{};
    std::array<uint8_t, 256> packet_{};
    int32_t count_ = 0;
};

} // namespace

bool GifLzw::Decode(const Target &target, bool interlaced, int32_t minCodeSize,
                    std::span<const uint8_t> data) {
    // Must come before run(), which would shift by a negative count.
    if (minCodeSize < 0)
        return true;
    Decoder dec;
    RowWalker rows(target, interlaced);
    return dec.run(rows, target.width, minCodeSize, data);
}

bool GifLzw::DecodeRows(int32_t width, int32_t height, int32_t minCodeSize, std::span<const uint8_t> data,
                        std::vector<uint8_t> &rows) {
    GrowingRows grow(rows, width, height);
    if (minCodeSize < 0)
        return true;
    Decoder dec;
    return dec.run(grow, width, minCodeSize, data);
}

bool GifLzw::YieldsPixels(int32_t minCodeSize, std::span<const uint8_t> data) {
    // In a 1 x 1 image the first pixel ends decoding, and the buffer gains its row only for that
    // pixel. At size 2, 0x2C holds clear and end and leaves it empty; 0x44 holds clear and root 0
    // and does not.
    std::vector<uint8_t> one;
    return DecodeRows(1, 1, minCodeSize, data, one) && !one.empty();
}

void GifLzw::PlaceRows(clsDIB &image, bool interlaced, std::span<const uint8_t> rows) {
    Target t;
    if (!TargetOf(image, t))
        return;
    RowWalker walk(t, interlaced);
    const size_t w = size_t(t.width);
    // Source rows are packed at the image width while the walker follows the stride. A short last
    // row is copied as far as it goes, and rows beyond the image are ignored.
    for (size_t at = 0; at < rows.size() && !walk.done(); at += w, walk.next())
        std::memcpy(walk.row(), rows.data() + at, std::min(w, rows.size() - at));
}

bool GifLzw::DecodeFrameImage(clsDIB &image, bool interlaced, int32_t minCodeSize,
                              std::span<const uint8_t> data) {
    // Tested before the image, so an unusable code size is reported even when the image is not
    // 8-bit.
    if (minCodeSize >= 31)
        return false;
    Target t;
    if (!TargetOf(image, t))
        return true;
    return Decode(t, interlaced, minCodeSize, data);
}

void GifLzw::Encode(io::ByteWriter &out, const Target &source, int32_t initialWidth, bool interlaced) {
    Encoder enc(out);
    enc.run(source, initialWidth, interlaced);
}

bool GifLzw::LZWEncodeDIB(io::ByteWriter &out, const clsDIB &image, int32_t initialWidth, bool interlaced) {
    Target t;
    if (!TargetOf(image, t))
        return false;
    Encode(out, t, initialWidth, interlaced);
    return true;
}

void GifLzw::InterlaceOrder(int32_t height, std::span<int32_t> rowsOut) {
    // The walker forms a pointer for each row it visits, so it gets one byte per row to point
    // into; the bytes are never read.
    std::vector<uint8_t> dummy(size_t(std::max(height, 1)));
    Target t{dummy.data(), 1, 1, height, true};
    RowWalker rows(t, true);
    size_t k = 0;
    // Stops at the shorter of the image and the span; surplus entries of rowsOut keep their
    // values.
    while (!rows.done() && k < rowsOut.size()) {
        rowsOut[k++] = rows.y();
        rows.next();
    }
}

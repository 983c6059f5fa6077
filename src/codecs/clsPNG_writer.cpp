// The PNG writer: the two save operations, the chunk sequence, row filters, Adam7 interlacing and
// the image-data chunks. A file is laid out whole in memory and written through a temporary file
// beside the target that replaces it only when every byte is on disk.
#include "codecs/clsPNG.h"

#include "codecs/basCodecMessage.h"
#include "core/basGlobals.h"
#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"
#include "platform/sys/Text1252.h"

#include <QFileInfo>

#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <limits>

namespace {

// Bytes a row of packed pixels takes, rounded up to whole bytes and without any padding: 10 pixels
// at 1 bit give (10 + 7) / 8 = 2. The product is formed in 64 bits because width times bpp can
// exceed 32 bits before the division.
int32_t RowBytesFor(int32_t width, int32_t bpp) {
    return int32_t((int64_t(width) * bpp + 7) / 8);
}

} // namespace

// A code without a case of its own still yields a message: the prefix and the number, with nothing
// after them.
QString clsPNG::SaveErrorMessage(int32_t inErrNum) {
    QString text;
    switch (inErrNum) {
    case SaveErrNoName:
        text = QStringLiteral("No zLib file name supplied yet.");
        break;
    case SaveErrBitDepth:
        text = QStringLiteral("Not of allowable bit depth.");
        break;
    case SaveErrReadOnly:
        text = QStringLiteral("File exists and read only.");
        break;
    case SaveErrRows:
        text = QStringLiteral("Data bytes not of multiples of height.");
        break;
    case SaveErrUnexpected:
        text = QStringLiteral("Unexpected error occurred on save file.");
        break;
    default:
        break;
    }
    return QStringLiteral("Error: ") + QString::number(inErrNum) + QStringLiteral("   ") + text;
}

// The only place here that puts a save error on screen. The save operations just set m_ErrorNum
// and return the code, so showing it is left to the caller.
void clsPNG::FlagErrMsgSave(int32_t inErrNum) {
    codecs::ShowMessage(SaveErrorMessage(inErrNum), codecs::ProgramTitle(), codecs::MsgIcon::None);
}

// ---- chunk primitives ----------------------------------------------------------------------------

uint32_t clsPNG::BigEndianLong(uint32_t inValue) {
    // Swaps the four bytes whatever the byte order of the host: 0x01020304 becomes 0x04030201.
    return (inValue >> 24) | ((inValue >> 8) & 0xFF00u) | ((inValue << 8) & 0xFF0000u) | (inValue << 24);
}

// Fills a four-byte buffer with the most significant byte first: 45455 (0xB18F) becomes 00 00 B1
// 8F. The caller must size the buffer beforehand; with another size, or a value outside 0 to
// 0xFFFFFFFF, the buffer keeps its old contents and nothing reports it.
void clsPNG::ValueToBytesBE(int64_t inValue, std::vector<uint8_t> &bytes) {
    if (bytes.size() != 4 || inValue < 0 || inValue > int64_t(0xFFFFFFFF))
        return;
    for (int i = 0; i < 4; ++i)
        bytes[size_t(i)] = uint8_t(inValue >> (8 * (3 - i)));
}

// Writes one complete chunk: length, type, data, CRC. With inColorFlag set, inData and inLength
// are ignored and the data become inColor as three 16-bit samples, red from the lowest byte:
// 0x00112233 gives 00 33 00 22 00 11.
void clsPNG::WritePNGChunk(io::ByteWriter &inFile, std::string_view inType, std::span<const uint8_t> inData,
                           int32_t inLength, bool inColorFlag, int32_t inColor) {
    uint8_t colorBytes[6];
    if (inColorFlag) {
        colorBytes[0] = 0, colorBytes[1] = uint8_t(inColor);
        colorBytes[2] = 0, colorBytes[3] = uint8_t(inColor >> 8);
        colorBytes[4] = 0, colorBytes[5] = uint8_t(inColor >> 16);
        inData = std::span<const uint8_t>(colorBytes, 6);
        inLength = 6;
    }
    // The length is cut to the bytes really present, so the length field always agrees with the
    // data that follow. A negative length counts as zero.
    const size_t n = std::min(size_t(std::max(inLength, 0)), inData.size());
    uint8_t type[4] = {0, 0, 0, 0};
    std::memcpy(type, inType.data(), std::min<size_t>(4, inType.size()));
    inFile.u32be(uint32_t(n));
    inFile.bytes(type, 4);
    if (n)
        inFile.bytes(inData.data(), n);
    // The CRC covers the type and the data but not the length field.
    uLong crc = crc32(0L, type, 4);
    // Empty data must skip this step: an empty span may carry a null pointer, and for that zlib
    // returns its starting value, which would throw away the CRC of the type. IEND depends on it.
    if (n)
        crc = crc32_z(crc, inData.data(), n);
    inFile.u32be(uint32_t(crc));
}

// Lays out eight big-endian numbers of four bytes each, white point first, then red, green and
// blue, each as x and y times 100000: 31270 stands for 0.3127. A buffer that is not exactly 32
// bytes is left alone.
void clsPNG::BuildCHRMData(std::vector<uint8_t> &inArr) {
    if (inArr.size() != 32)
        return;
    std::fill(inArr.begin(), inArr.end(), 0);
    static const int64_t values[8] = {31270, 32900, 64000, 33000, 30000, 60000, 15000, 6000};
    std::vector<uint8_t> four(4);
    for (int i = 0; i < 8; ++i) {
        ValueToBytesBE(values[i], four);
        std::copy(four.begin(), four.end(), inArr.begin() + 4 * i);
    }
}

// Turns four-byte blue, green, red, unused entries into the three-byte red, green, blue ones of a
// PLTE chunk. The count is limited to the whole entries inPalette holds, and a negative count
// gives an empty result.
void clsPNG::PaletteToRGBTriples(const std::vector<uint8_t> &inPalette, std::vector<uint8_t> &plte,
                                 int32_t inEntries) {
    const size_t n = std::min(size_t(std::max(inEntries, 0)), inPalette.size() / 4);
    plte.resize(n * 3);
    for (size_t i = 0; i < n; ++i) {
        plte[3 * i] = inPalette[4 * i + 2];
        plte[3 * i + 1] = inPalette[4 * i + 1];
        plte[3 * i + 2] = inPalette[4 * i];
    }
}

// Works in place on tightly packed pixels, so it has to run before AddFilterBytes puts a byte in
// front of each row. The alpha plane is indexed by the same running pixel number, which means it
// must be ordered like the rows.
void clsPNG::ConvertBGRToRGB(std::vector<uint8_t> &ioScanLines, int32_t inWidth, int32_t inHeight,
                             int32_t inBPP) const {
    const size_t px = inBPP == 32 ? 4 : 3;
    const size_t pixels = std::min(size_t(inWidth) * size_t(inHeight), ioScanLines.size() / px);
    const bool alphaPlane = inBPP == 32 && m_SaveAlphaBytes.size() == size_t(inWidth) * size_t(inHeight);
    uint8_t *p = ioScanLines.data();
    for (size_t i = 0; i < pixels; ++i, p += px) {
        std::swap(p[0], p[2]);
        // Without an alpha plane of the image's size every pixel is opaque.
        if (px == 4)
            p[3] = alphaPlane ? m_SaveAlphaBytes[i] : 255;
    }
}

// ---- rows, filters, interlacing ------------------------------------------------------------------

bool clsPNG::AddFilterBytes(const std::vector<uint8_t> &inRows, std::vector<uint8_t> &outFiltered,
                            const std::vector<uint8_t> &inFilters, int32_t inHeight) const {
    if (inRows.empty() || inHeight < 1 || inRows.size() % size_t(inHeight) != 0)
        return false;
    if (inFilters.empty() || inFilters.size() != size_t(inHeight))
        return false;
    const size_t rowBytes = inRows.size() / size_t(inHeight);
    outFiltered = NewBuffer(size_t(inHeight) * (rowBytes + 1));
    for (size_t y = 0; y < size_t(inHeight); ++y) {
        uint8_t *dst = outFiltered.data() + y * (rowBytes + 1);
        // With filtering switched off the byte is 0 whatever the list says, as ApplyRowFilters
        // will then leave the rows raw and the type byte has to tell a decoder so.
        dst[0] = m_ToSetFilter ? inFilters[y] : 0;
        std::memcpy(dst + 1, inRows.data() + y * rowBytes, rowBytes);
    }
    return true;
}

// Replaces raw bytes by their difference from a predicted value, using the type already stored at
// the head of each row. Call it once only on a given buffer: a second pass would take differences
// for pixels. It does nothing if filtering is off or the buffer does not divide into rows.
void clsPNG::ApplyRowFilters(std::vector<uint8_t> &ioFiltered, int32_t inHeight, int32_t inColorType,
                             int32_t inBitDepth) const {
    if (!m_ToSetFilter || inHeight < 1 || ioFiltered.empty() || ioFiltered.size() % size_t(inHeight) != 0)
        return;
    const size_t stride = ioFiltered.size() / size_t(inHeight);
    const size_t len = stride - 1;
    // Distance in bytes to the matching byte of the pixel on the left. Below 8 bits several pixels
    // share a byte, so the byte before is used.
    const size_t bpp = inBitDepth < 8 ? 1 : size_t(std::max(1, BytesPerPixel(inColorType, inBitDepth)));
    // The result goes to a second buffer because each prediction reads the unfiltered bytes to the
    // left and above. Filtering in place would overwrite them before they are needed.
    std::vector<uint8_t> out(ioFiltered.size());
    const std::vector<uint8_t> zeros(len, 0);
    for (size_t y = 0; y < size_t(inHeight); ++y) {
        const uint8_t *rowIn = ioFiltered.data() + y * stride;
        const uint8_t *raw = rowIn + 1;
        // The row above the first one counts as all zeros, and so do the bytes left of the first
        // pixel further down.
        const uint8_t *prior = y == 0 ? zeros.data() : ioFiltered.data() + (y - 1) * stride + 1;
        uint8_t *dst = out.data() + y * stride;
        uint8_t type = rowIn[0];
        // A type beyond the five defined ones is written as 0, and the row stays raw, so the
        // stored byte and the data still match.
        if (type > 4)
            type = 0;
        dst[0] = type;
        uint8_t *o = dst + 1;
        for (size_t x = 0; x < len; ++x) {
            const int32_t left = x >= bpp ? raw[x - bpp] : 0;
            const int32_t up = prior[x];
            const int32_t upLeft = x >= bpp ? prior[x - bpp] : 0;
            int32_t pred = 0;
            switch (type) {
            case 1:
                pred = left;
                break;
            case 2:
                pred = up;
                break;
            case 3:
                // The sum is formed in int, so it cannot wrap at 255: left 200 and up 101 predict
                // 150.
                pred = (left + up) / 2;
                break;
            case 4:
                pred = PaethPredictor(uint8_t(left), uint8_t(up), uint8_t(upLeft));
                break;
            default:
                break;
            }
            // The difference is kept modulo 256, and a decoder undoes it by adding modulo 256: raw
            // 3 with prediction 5 is stored as 254.
            o[x] = uint8_t(raw[x] - pred);
        }
    }
    ioFiltered = std::move(out);
}

// Rearranges whole filter-byte rows into the seven Adam7 passes, one after another, and filters
// each pass by itself. The input must still be unfiltered, with only the wanted types in its
// leading bytes, since pixels are picked out of the rows by position.
void clsPNG::InterlaceAdam7(std::vector<uint8_t> &ioFiltered, int32_t inWidth, int32_t inHeight,
                            int32_t inColorType, int32_t inBitDepth) const {
    const bool depthOk =
        inBitDepth == 1 || inBitDepth == 2 || inBitDepth == 4 || inBitDepth == 8 || inBitDepth == 16;
    // The size limit has to agree with the interlace flag WritePNGFile puts in IHDR; otherwise the
    // header would announce a layout the data do not have. From 5 by 5 pixels on, no pass is
    // empty, as the latest starts are column 4 in pass 2 and row 4 in pass 3. Smaller images are
    // only filtered here, in their normal row order.
    if (inWidth < 5 || inHeight < 5 || !depthOk) {
        if (m_ToSetFilter)
            ApplyRowFilters(ioFiltered, inHeight, inColorType, inBitDepth);
        return;
    }
    if (ioFiltered.size() % size_t(inHeight) != 0)
        return;
    const size_t stride = ioFiltered.size() / size_t(inHeight);
    const bool low = inBitDepth < 8;
    const size_t px = low ? 1 : size_t(std::max(1, BitsPerPixel(inColorType, inBitDepth) / 8));

    // At 1, 2 and 4 bits the rows are first spread to one byte a pixel, after their filter byte.
    std::vector<uint8_t> spread;
    size_t rowLen = stride; // filter byte and pixel bytes of one row
    const uint8_t *rows = ioFiltered.data();
    if (low) {
        rowLen = size_t(inWidth) + 1;
        spread.assign(size_t(inHeight) * rowLen, 0);
        // The leftmost pixel sits in the highest bits of a byte. At 2 bits, pixel 5 lies in the
        // second data byte (5 / 4 = 1) and is shifted down by 8 - 2 * (1 + 1) = 4 before the mask
        // 3 isolates it.
        const int32_t per = 8 / inBitDepth;
        const int32_t mask = (1 << inBitDepth) - 1;
        for (size_t y = 0; y < size_t(inHeight); ++y) {
            const uint8_t *src = ioFiltered.data() + y * stride;
            uint8_t *dst = spread.data() + y * rowLen;
            dst[0] = src[0];
            for (int32_t x = 0; x < inWidth; ++x)
                dst[1 + x] = uint8_t((src[1 + x / per] >> (8 - inBitDepth * (x % per + 1))) & mask);
        }
        rows = spread.data();
    }

    std::vector<uint8_t> out;
    out.reserve(ioFiltered.size() + 7 * size_t(inHeight));
    std::vector<uint8_t> passRows, passFilters, passFiltered, samples;
    for (int32_t pass = 1; pass <= 7; ++pass) {
        int32_t x0, y0, dx, dy;
        InterlaceStartPosAndIntervals(pass, x0, y0, dx, dy);
        // Counts the full steps plus one more if the remainder reaches the start column. At width
        // 10 and step 8, start 0 gives 1 + 1 = 2 columns (0 and 8), while start 4 gives 1 + 0,
        // column 4 alone. Rows are counted the same way.
        const int32_t cols = inWidth / dx + (x0 < inWidth % dx ? 1 : 0);
        const int32_t nrows = inHeight / dy + (y0 < inHeight % dy ? 1 : 0);
        if (cols < 1 || nrows < 1)
            continue;
        size_t passRowBytes;
        int32_t per = 1;
        if (low) {
            per = 8 / inBitDepth;
            // Each pass row is packed on its own and rounded up to whole bytes: 3 columns at 4
            // bits take 2 bytes.
            passRowBytes = size_t((cols + per - 1) / per);
        } else {
            passRowBytes = size_t(cols) * px;
        }
        passRows.assign(size_t(nrows) * passRowBytes, 0);
        passFilters.assign(size_t(nrows), 0);
        for (int32_t r = 0; r < nrows; ++r) {
            const uint8_t *src = rows + size_t(y0 + r * dy) * rowLen;
            // A pass row inherits the filter type chosen for the image row its pixels come from.
            passFilters[size_t(r)] = src[0];
            uint8_t *dst = passRows.data() + size_t(r) * passRowBytes;
            if (!low) {
                for (int32_t c = 0; c < cols; ++c)
                    std::memcpy(dst + size_t(c) * px, src + 1 + size_t(x0 + c * dx) * px, px);
                continue;
            }
            // Pad the pass row with zero pixels to whole bytes, then pack it back.
            samples.assign(passRowBytes * size_t(per), 0);
            for (int32_t c = 0; c < cols; ++c)
                samples[size_t(c)] = src[1 + x0 + c * dx];
            // The sample buffer holds exactly passRowBytes * per entries, so the last group is
            // complete even when the columns run out. With 3 columns at 4 bits, the second byte
            // packs sample 2 and a zero.
            for (size_t k = 0; k < passRowBytes; ++k) {
                if (inBitDepth == 1) {
                    std::vector<uint8_t> eight(samples.begin() + std::ptrdiff_t(8 * k),
                                               samples.begin() + std::ptrdiff_t(8 * k + 8));
                    dst[k] = SamplesToByte1(eight);
                } else if (inBitDepth == 2) {
                    std::vector<uint8_t> four(samples.begin() + std::ptrdiff_t(4 * k),
                                              samples.begin() + std::ptrdiff_t(4 * k + 4));
                    dst[k] = SamplesToByte2(four);
                } else {
                    dst[k] = SamplesToByte4(samples[2 * k], samples[2 * k + 1]);
                }
            }
        }
        if (!AddFilterBytes(passRows, passFiltered, passFilters, nrows))
            continue;
        // Filtering happens per pass because a decoder treats each pass as an image of its own:
        // its first row has nothing above it, and "above" means the previous row of the same pass.
        if (m_ToSetFilter)
            ApplyRowFilters(passFiltered, nrows, inColorType, inBitDepth);
        out.insert(out.end(), passFiltered.begin(), passFiltered.end());
    }
    ioFiltered = std::move(out);
}

// ---- compression and image-data chunks -----------------------------------------------------------

int32_t clsPNG::ZlibCompress(const std::vector<uint8_t> &inSource, std::vector<uint8_t> &outDest,
                             int32_t inLevel) {
    const size_t n = inSource.size();
    if (n == 0)
        return 0;
    // Room for data that do not shrink: the input plus a thousandth plus 15 bytes, so 10000 bytes
    // get 10025.
    const double room = num::RoundHalfEven(double(n) + double(n) * 0.001 + 15.0);
    outDest = NewBuffer(size_t(room) + 1);
    uLongf destLen = uLongf(room);
    const int rc = compress2(outDest.data(), &destLen, inSource.data(), uLong(n), inLevel);
    if (rc == Z_OK)
        outDest.resize(size_t(destLen));
    return rc;
}

// The buffer is replaced by its compressed form (compressed from the buffer into new memory).
int32_t clsPNG::CompressIDATData(std::vector<uint8_t> &ioBuffer) {
    std::vector<uint8_t> dest;
    const int32_t rc = ZlibCompress(ioBuffer, dest, 9);
    if (rc == 0)
        ioBuffer = std::move(dest);
    return rc;
}

// The image data are compressed as one zlib stream at level 9 (what compress2 makes of them) and
// the stream is laid straight into the file's chunks: every chunk holds the split size, the last
// one the rest, and no chunk is empty.
int32_t clsPNG::WriteIDATChunks(std::vector<uint8_t> &inData, io::ByteWriter &inFile) const {
    const size_t split = size_t(m_IDATchunkSplitSize >= 1 ? m_IDATchunkSplitSize : 204800);
    const size_t n = inData.size();
    // With no input at all, a single IDAT of length zero is written and no zlib stream is started.
    if (n == 0) {
        WritePNGChunk(inFile, "IDAT", {}, 0);
        return 0;
    }
    // avail_in is a uInt and the input is handed over in one piece, so anything larger cannot be
    // described to zlib.
    if (n > size_t(std::numeric_limits<uInt>::max()))
        return Z_MEM_ERROR;
    // The room the compressed stream may take, as ZlibCompress gives it.
    const size_t room = size_t(num::RoundHalfEven(double(n) + double(n) * 0.001 + 15.0));
    z_stream z{};
    int rc = deflateInit(&z, 9);
    if (rc != Z_OK)
        return rc;
    // The bound is the most the stream can need when finished in one go. The reservation adds 12
    // bytes for each chunk, 4 each for length, type and CRC, so that the buffer need not move
    // while chunks are added.
    const size_t bound = size_t(deflateBound(&z, uLong(n)));
    std::vector<uint8_t> &buf = inFile.buffer();
    buf.reserve(buf.size() + bound + (bound / split + 1) * 12);
    z.next_in = inData.data();
    z.avail_in = uInt(n);
    static const uint8_t kType[4] = {'I', 'D', 'A', 'T'};
    // The type is the same in every chunk, so its CRC is worked out once and continued over each
    // chunk's data.
    const uLong typeCrc = crc32(0L, kType, 4);
    size_t total = 0;
    // With a bound of 500000 and a split of 204800 the slots are 204800, 204800 and 500000 -
    // 409600 + 1 = 90401. The extra 1 keeps the slot from ever being empty, so deflate always has
    // somewhere to write.
    for (;;) {
        // A chunk's slot: the split size, or less where the whole rest of the stream fits.
        const size_t slot = std::min(split, bound - std::min(bound, total) + 1);
        const size_t at = buf.size();
        buf.resize(at + 8 + slot);
        // The output pointer is taken anew after every resize, since growing the vector may move
        // its memory. The 8 bytes skipped are for length and type.
        z.next_out = buf.data() + at + 8;
        z.avail_out = uInt(slot);
        // Z_FINISH is right from the first call because all input is already supplied. Z_OK means
        // the slot filled up and another chunk is needed; Z_STREAM_END means the stream is
        // complete.
        rc = deflate(&z, Z_FINISH);
        if (rc != Z_OK && rc != Z_STREAM_END) {
            buf.resize(at);
            deflateEnd(&z);
            return rc == Z_BUF_ERROR ? Z_BUF_ERROR : rc;
        }
        const size_t produced = slot - z.avail_out;
        total += produced;
        // A round that gave no bytes takes its reserved header back, so it leaves no empty chunk
        // behind.
        if (produced == 0) {
            buf.resize(at);
        } else {
            uint8_t *head = buf.data() + at;
            const uint32_t len = uint32_t(produced);
            head[0] = uint8_t(len >> 24), head[1] = uint8_t(len >> 16), head[2] = uint8_t(len >> 8),
            head[3] = uint8_t(len);
            std::memcpy(head + 4, kType, 4);
            const uint32_t crc = uint32_t(crc32_z(typeCrc, head + 8, produced));
            // The unused end of the slot must be cut off before the CRC is appended, or the CRC
            // would land behind stale bytes instead of directly after the data.
            buf.resize(at + 8 + produced);
            inFile.u32be(crc);
        }
        if (rc == Z_STREAM_END)
            break;
    }
    deflateEnd(&z);
    // compress2 would have refused a stream larger than the room it was given.
    if (total > room)
        return Z_BUF_ERROR;
    inData.clear();
    inData.shrink_to_fit();
    return 0;
}

// ---- the file ------------------------------------------------------------------------------------

int32_t clsPNG::WritePNGFile(const QString &inFileSpec, std::vector<uint8_t> &inScanLines, int32_t inWidth,
                             int32_t inHeight, int32_t inBPP, const std::vector<uint8_t> &inPalette,
                             bool inFiltered) {
    const auto fail = [this](int32_t code) {
        m_ErrorNum = code;
        return code;
    };
    try {
        if (inFileSpec.isEmpty())
            return fail(SaveErrUnexpected);
        // A target that may not be replaced (read-only, hidden, a folder) stays as it is.
        if (QFileInfo(inFileSpec).exists() && IsFileProtected(inFileSpec))
            return fail(SaveErrReadOnly);

        int32_t colorType, bitDepth;
        switch (inBPP) {
        case 1:
        case 2:
        case 4:
        case 8:
            colorType = 3, bitDepth = inBPP;
            break;
        case 24:
            colorType = 2, bitDepth = 8;
            break;
        case 32:
            colorType = 6, bitDepth = 8;
            break;
        default:
            return fail(SaveErrBitDepth);
        }
        // Any interlace request is Adam7; images narrower or lower than 5 pixels are not interlaced.
        const uint8_t interlace = (m_Interlacing != 0 && inWidth >= 5 && inHeight >= 5) ? 1 : 0;

        io::ByteWriter file;
        file.reserve(4096);
        file.bytes(m_Signature.data(), m_Signature.size());

        // Width and height fill bytes 0 to 7. Bytes 10 and 11, the compression and filter methods,
        // stay 0, the one value PNG defines for each.
        std::vector<uint8_t> ihdr(13, 0), four(4);
        ValueToBytesBE(inWidth, four);
        std::copy(four.begin(), four.end(), ihdr.begin());
        ValueToBytesBE(inHeight, four);
        std::copy(four.begin(), four.end(), ihdr.begin() + 4);
        ihdr[8] = uint8_t(bitDepth);
        ihdr[9] = uint8_t(colorType);
        ihdr[12] = interlace;
        WritePNGChunk(file, "IHDR", ihdr, 13);

        if (m_sRGB == 1) {
            const uint8_t intent = uint8_t(m_SRGBrenderingIntent);
            WritePNGChunk(file, "sRGB", std::span<const uint8_t>(&intent, 1), 1);
            // gAMA holds the value times 100000, so 45455 is 0.45455, or 1 / 2.2. gAMA and cHRM
            // serve readers that do not understand sRGB.
            ValueToBytesBE(45455, four);
            WritePNGChunk(file, "gAMA", four, 4);
            std::vector<uint8_t> chrm(32);
            BuildCHRMData(chrm);
            WritePNGChunk(file, "cHRM", chrm, 32);
        }

        if (colorType == 3) {
            std::vector<uint8_t> plte;
            PaletteToRGBTriples(inPalette, plte, int32_t(inPalette.size() / 4));
            WritePNGChunk(file, "PLTE", plte, int32_t(plte.size()));
            const size_t entries = plte.size() / 3;
            // Index of the first palette entry with this colour, or -1. The colour carries red in
            // its lowest byte, while plte is already in red, green, blue order.
            const auto find = [&](int32_t color) -> int32_t {
                for (size_t i = 0; i < entries; ++i)
                    if (plte[3 * i] == uint8_t(color) && plte[3 * i + 1] == uint8_t(color >> 8) &&
                        plte[3 * i + 2] == uint8_t(color >> 16))
                        return int32_t(i);
                return -1;
            };
            if (m_HasTranspColor) {
                const int32_t i = find(m_TranspColor);
                std::vector<uint8_t> trns;
                if (i >= 0) {
                    // One alpha value per entry, up to the transparent one: index 2 gives 255,
                    // 255, 0. Entries beyond the end of tRNS count as opaque, so the rest can be
                    // left out. A colour missing from the palette leaves a single 255, and nothing
                    // is transparent.
                    trns.assign(size_t(i) + 1, 255);
                    trns[size_t(i)] = 0;
                } else {
                    trns.assign(1, 255);
                }
                WritePNGChunk(file, "tRNS", trns, int32_t(trns.size()));
            }
            if (m_HasBKGDChunk) {
                // The background must be a palette index, so a colour that is not in the palette
                // falls back to entry 0.
                const uint8_t index = uint8_t(std::max(find(m_BKGDColorToUse), 0));
                WritePNGChunk(file, "bKGD", std::span<const uint8_t>(&index, 1), 1);
            }
        }
        if (colorType == 2 && m_HasTranspColor)
            WritePNGChunk(file, "tRNS", {}, 6, true, m_TranspColor);
        if ((colorType == 2 || colorType == 6) && m_HasBKGDChunk)
            WritePNGChunk(file, "bKGD", {}, 6, true, m_BKGDColorToUse);

        std::vector<uint8_t> filtered;
        // Rows from TrueColorRows already have their filter byte and red first. Converting them
        // again would swap the colours back and shift every row by its filter byte.
        if (inFiltered) {
            filtered = std::move(inScanLines);
        } else {
            if (inBPP == 24 || inBPP == 32)
                ConvertBGRToRGB(inScanLines, inWidth, inHeight, inBPP);
            std::vector<uint8_t> filters;
            // The list of filter types counts only if it has exactly one entry per row; otherwise
            // every row gets type 0.
            if (m_ToSetFilter && m_SaveFilterTypes.size() == size_t(std::max(inHeight, 0)))
                filters = m_SaveFilterTypes;
            else
                filters.assign(size_t(std::max(inHeight, 0)), 0);
            if (!AddFilterBytes(inScanLines, filtered, filters, inHeight))
                return fail(SaveErrRows);
        }
        // The unfiltered rows are released here, before filtering and compression allocate buffers
        // of similar size.
        inScanLines.clear();
        inScanLines.shrink_to_fit();
        // InterlaceAdam7 does the filtering itself, also for images too small to interlace, so
        // ApplyRowFilters must not follow it.
        if (m_Interlacing != 0)
            InterlaceAdam7(filtered, inWidth, inHeight, colorType, bitDepth);
        else if (m_ToSetFilter)
            ApplyRowFilters(filtered, inHeight, colorType, bitDepth);

        // A compression failure is reported by its code only, so batch work stays silent.
        if (WriteIDATChunks(filtered, file) != 0)
            return fail(SaveErrUnexpected);

        if (!m_CommentText.isEmpty()) {
            const QByteArray ansi = sys::ToCp1252(m_CommentText);
            const std::vector<uint8_t> text(ansi.begin(), ansi.end());
            WritePNGChunk(file, "tEXt", text, int32_t(text.size()));
        }
        WritePNGChunk(file, "IEND", {}, 0);

        // Nothing has touched the target up to this point, so each earlier return leaves an
        // existing file unchanged.
        if (!sys::WriteFileAtomic(inFileSpec, file.buffer()))
            return fail(sys::IsReadOnlyFile(inFileSpec) ? SaveErrReadOnly : SaveErrUnexpected);
        return 0;
    } catch (...) {
        return fail(SaveErrUnexpected);
    }
}

// ---- the save operations -------------------------------------------------------------------------

bool clsPNG::PlainTrueColor(const gdi::BitmapView &inView) {
    const bool standard =
        (inView.masks[0] == 0xFF0000 && inView.masks[1] == 0xFF00 && inView.masks[2] == 0xFF) ||
        (inView.masks[0] == 0 && inView.masks[1] == 0 && inView.masks[2] == 0);
    return inView.bpp == 32 && inView.bits && inView.stride >= 4 * inView.width && standard;
}

// Builds rows ready for WritePNGFile with inFiltered set: filter-type byte, then red, green, blue
// and, at 32 bits, alpha. The caller must have checked the view with PlainTrueColor and made sure
// it is at least inWidth by inHeight, as nothing is checked here. The fourth source byte is never
// used as alpha.
std::vector<uint8_t> clsPNG::TrueColorRows(const gdi::BitmapView &inView, int32_t inWidth, int32_t inHeight,
                                           int32_t inBPP) const {
    const size_t w = size_t(inWidth), h = size_t(inHeight);
    const size_t px = inBPP == 32 ? 4 : 3;
    const size_t stride = w * px + 1;
    const bool listed = m_ToSetFilter && m_SaveFilterTypes.size() == h;
    const bool alphaPlane = inBPP == 32 && m_SaveAlphaBytes.size() == w * h;
    std::vector<uint8_t> out = NewBuffer(stride * h);
    for (size_t y = 0; y < h; ++y) {
        // For a bottom-up bitmap the row is counted from the view's own height, not inHeight, so a
        // larger source gives its upper part: in a view 10 rows high, output row 0 is memory row
        // 9.
        const size_t row = inView.topDown ? y : size_t(inView.height) - 1 - y;
        const uint8_t *src = inView.bits + row * size_t(inView.stride);
        uint8_t *dst = out.data() + y * stride;
        *dst++ = listed ? m_SaveFilterTypes[y] : 0;
        if (px == 3) {
            for (size_t x = 0; x < w; ++x, src += 4, dst += 3)
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0];
        } else if (alphaPlane) {
            const uint8_t *a = m_SaveAlphaBytes.data() + y * w;
            for (size_t x = 0; x < w; ++x, src += 4, dst += 4)
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0], dst[3] = a[x];
        } else {
            for (size_t x = 0; x < w; ++x, src += 4, dst += 4)
                dst[0] = src[2], dst[1] = src[1], dst[2] = src[0], dst[3] = 255;
        }
    }
    return out;
}

// Saves the upper left part of a device context. It tries three routes in turn: reading the
// selected bitmap directly, reading a 32-bit copy, and converting that copy with GetDIBits, which
// the depths up to 8 always take.
int32_t clsPNG::SavePNG(const QString &inFileSpec, gdi::HDC inSrcHDC, int32_t inWidth, int32_t inHeight,
                        int32_t inBPP) {
    if (inBPP != 1 && inBPP != 4 && inBPP != 8 && inBPP != 24 && inBPP != 32) {
        m_ErrorNum = SaveErrBitDepth;
        return SaveErrBitDepth;
    }
    // An alpha plane needs four channels, so it overrides the requested depth, even a paletted
    // one.
    if (m_HasAlphaForSave && inBPP != 32)
        inBPP = 32;
    // At most 2^28 pixels, for example 16384 by 16384, which is 1 GiB at 4 bytes each. The product
    // is formed in 64 bits so that large sides cannot wrap past the test.
    if (inWidth < 1 || inHeight < 1 || int64_t(inWidth) * inHeight > int64_t(1) << 28) {
        m_ErrorNum = SaveErrUnexpected;
        return SaveErrUnexpected;
    }
    try {
        const int32_t rowBytes = RowBytesFor(inWidth, inBPP);
        if (inBPP == 24 || inBPP == 32) {
            // A 32-bit source that covers the whole image is read in place, as the copy below would
            // hold exactly its pixels.
            gdi::BitmapView v;
            const gdi::HBITMAP sel = gdi::GetSelectedBitmap(inSrcHDC);
            if (sel && gdi::GetBitmapView(sel, v) && PlainTrueColor(v) && v.width >= inWidth &&
                v.height >= inHeight) {
                m_ScratchDIB.ClearUp();
                std::vector<uint8_t> filtered = TrueColorRows(v, inWidth, inHeight, inBPP);
                return WritePNGFile(inFileSpec, filtered, inWidth, inHeight, inBPP, {}, true);
            }
        }
        // The copy starts out white, so areas the source does not cover are saved as white.
        if (!m_ScratchDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF)) {
            m_ErrorNum = SaveErrUnexpected;
            return SaveErrUnexpected;
        }
        gdi::BitBlt(m_ScratchDIB.DIBhDC(), 0, 0, inWidth, inHeight, inSrcHDC, 0, 0, gdi::SRCCOPY);

        if (inBPP == 24 || inBPP == 32) {
            // True-colour rows come straight from the copy's memory: each row behind its filter-type
            // byte, red first, and at 32 bits the alpha plane put in (opaque without one of the
            // image's size).
            gdi::BitmapView v;
            if (gdi::GetBitmapView(m_ScratchDIB.DIBhDIB(), v) && PlainTrueColor(v) && v.width == inWidth &&
                v.height == inHeight) {
                // The rows have to be built before ClearUp, because the view points into the
                // scratch bitmap's memory.
                std::vector<uint8_t> filtered = TrueColorRows(v, inWidth, inHeight, inBPP);
                m_ScratchDIB.ClearUp();
                return WritePNGFile(inFileSpec, filtered, inWidth, inHeight, inBPP, {}, true);
            }
        }

        gdi::BITMAPINFO bmi;
        bmi.bmiHeader.biWidth = inWidth;
        bmi.bmiHeader.biHeight = -inHeight; // top-down rows
        bmi.bmiHeader.biPlanes = 1;
        bmi.bmiHeader.biBitCount = uint16_t(inBPP);
        bmi.bmiHeader.biCompression = gdi::BI_RGB;
        if (inBPP <= 8)
            bmi.bmiColors.assign(size_t(1) << inBPP, gdi::RGBQUAD{});
        // DIB rows are padded to a multiple of four bytes, PNG rows are not: 10 pixels at 24 bits
        // take 30 bytes, padded to 32. The second buffer exists only where the two differ.
        const int32_t stride = BytesPerScanline(inWidth, int16_t(inBPP));
        // Rows without padding are read straight into the scan lines.
        std::vector<uint8_t> scan = NewBuffer(size_t(rowBytes) * size_t(inHeight));
        std::vector<uint8_t> bits;
        if (stride != rowBytes)
            bits = NewBuffer(size_t(stride) * size_t(inHeight));
        const int lines =
            gdi::GetDIBits(m_ScratchDIB.DIBhDC(), m_ScratchDIB.DIBhDIB(), 0, unsigned(inHeight),
                           stride == rowBytes ? scan.data() : bits.data(), bmi, gdi::DIB_RGB_COLORS);
        // Fewer rows than asked for count as failure; the rest of the buffer would not hold image
        // data.
        if (lines != inHeight) {
            m_ScratchDIB.ClearUp();
            m_ErrorNum = SaveErrUnexpected;
            return SaveErrUnexpected;
        }
        std::vector<uint8_t> palette;
        if (inBPP <= 8) {
            const size_t entries = size_t(1) << inBPP;
            palette.assign(entries * 4, 0);
            for (size_t i = 0; i < entries && i < bmi.bmiColors.size(); ++i) {
                palette[4 * i] = bmi.bmiColors[i].rgbBlue;
                palette[4 * i + 1] = bmi.bmiColors[i].rgbGreen;
                palette[4 * i + 2] = bmi.bmiColors[i].rgbRed;
            }
        }
        if (stride != rowBytes)
            for (int32_t y = 0; y < inHeight; ++y)
                std::memcpy(scan.data() + size_t(y) * size_t(rowBytes),
                            bits.data() + size_t(y) * size_t(stride), size_t(rowBytes));
        bits.clear();
        bits.shrink_to_fit();
        m_ScratchDIB.ClearUp();
        return WritePNGFile(inFileSpec, scan, inWidth, inHeight, inBPP, palette);
    } catch (...) {
        m_ScratchDIB.ClearUp();
        m_ErrorNum = SaveErrUnexpected;
        return SaveErrUnexpected;
    }
}

// Reduces the picture to at most 2, 4, 16 or 256 colours and saves it as indices with a palette.
// The work is done on a copy in m_ScratchDIB, so the pixels of inDIB are only read. m_ScratchDIB
// and m_Pal are working storage for the call and are cleared whether it succeeds or fails, apart
// from the bit-depth check, which comes before either is used.
int32_t clsPNG::SavePNG_Paletted(const QString &inFileSpec, clsDIB &inDIB, int32_t inWidth, int32_t inHeight,
                                 int32_t inBPP) {
    if (inBPP != 1 && inBPP != 2 && inBPP != 4 && inBPP != 8) {
        m_ErrorNum = SaveErrBitDepth;
        return SaveErrBitDepth;
    }
    const auto fail = [this]() {
        m_ScratchDIB.ClearUp();
        m_Pal.ClearUp();
        m_ErrorNum = SaveErrUnexpected;
        return SaveErrUnexpected;
    };
    if (inWidth < 1 || inHeight < 1 || !inDIB.DIBhDIB() || int64_t(inWidth) * inHeight > int64_t(1) << 28)
        return fail();
    try {
        const int32_t rowBytes = RowBytesFor(inWidth, inBPP);
        if (!m_ScratchDIB.CreateBlankDIB(inWidth, inHeight, 32, 0xFFFFFF))
            return fail();
        gdi::BitBlt(m_ScratchDIB.DIBhDC(), 0, 0, inWidth, inHeight, inDIB.DIBhDC(), 0, 0, gdi::SRCCOPY);

        bool reduced = false;
        switch (inBPP) {
        case 8:
            m_Pal.CreateOptimal(m_ScratchDIB, 256, 8, -1);
            reduced = m_PalDither.DitherToPalette256(m_ScratchDIB, m_Pal, true);
            break;
        case 4:
            m_Pal.CreateOptimal(m_ScratchDIB, 16, 8, -1);
            reduced = m_PalDither.DitherToPalette16(m_ScratchDIB, m_Pal, true);
            break;
        // Four colours go through the 256-colour routine, giving one byte per pixel; the rows are
        // packed to 2 bits further down.
        case 2:
            m_Pal.CreateOptimal(m_ScratchDIB, 4, 8, -1);
            reduced = m_PalDither.DitherToPalette256(m_ScratchDIB, m_Pal, true);
            break;
        default:
            m_Pal.CreatePalette2();
            reduced = m_PalDither.DitherToPalette01(m_ScratchDIB, m_Pal);
            break;
        }
        if (!reduced)
            return fail();

        // The reduced image goes through a palette BMP in the program's private temporary folder.
        QString folder = ProgramTempFolder();
        if (folder.isEmpty())
            return fail();
        if (!folder.endsWith(QLatin1Char('/')))
            folder += QLatin1Char('/');
        const QString temp = folder + QStringLiteral("tmpSavePNGxx.bmp");
        // The name is fixed, so a file left by an earlier run is removed before the new one is
        // written.
        if (FileExists(temp))
            DeleteFileIfAllowed(temp);
        // The 2-bit image is stored as an 8-bit BMP and keeps one index per byte until it is
        // packed.
        const int32_t bmpBPP = inBPP == 2 ? 8 : inBPP;
        const bool saved =
            m_ScratchDIB.Save_DIB_To_File_Paletted(temp, m_ScratchDIB, m_Pal, m_PalDither, bmpBPP);
        m_ScratchDIB.ClearUp();
        const bool loaded =
            saved &&
            m_ScratchDIB.CreateDIBFromFile(
                temp, gdi::PixelLimit(std::max(inWidth, inHeight), int64_t(inWidth) * inHeight), true, false);
        // Deleted whether or not loading worked, and only after the attempt to load it, so neither
        // outcome leaves the file behind.
        DeleteFileIfAllowed(temp);
        // The row copy below relies on exactly this size and depth, so a reloaded bitmap that
        // differs in either is refused.
        if (!loaded || m_ScratchDIB.DIBWidth() != inWidth || m_ScratchDIB.DIBHeight() != inHeight ||
            m_ScratchDIB.InfoHeader().biBitCount != bmpBPP)
            return fail();

        // The palette: the entries in use.
        std::vector<uint8_t> palette;
        const gdi::RGBQUAD *entries = m_Pal.PalettePtr();
        // Limited by both the colour count and the table size, so the loop cannot read past the
        // entries. The palette may be shorter than the depth allows, and PLTE then has just this
        // many colours.
        const int32_t count = std::min(m_Pal.MaxCount(), m_Pal.TableEntries());
        if (!entries || count < 1)
            return fail();
        palette.resize(size_t(count) * 4);
        for (int32_t i = 0; i < count; ++i) {
            palette[4 * size_t(i)] = entries[i].rgbBlue;
            palette[4 * size_t(i) + 1] = entries[i].rgbGreen;
            palette[4 * size_t(i) + 2] = entries[i].rgbRed;
            palette[4 * size_t(i) + 3] = 0;
        }

        // The reloaded rows lie top row first in memory.
        const uint8_t *bits = m_ScratchDIB.DIBBitsPtr();
        const size_t stride = size_t(m_ScratchDIB.BytesPerScanline());
        // A 2-bit target still reads one byte per pixel here, so the source row must hold inWidth
        // bytes, not the packed length.
        if (!bits || stride < size_t(inBPP == 2 ? inWidth : rowBytes))
            return fail();
        std::vector<uint8_t> scan(size_t(rowBytes) * size_t(inHeight), 0);
        for (int32_t y = 0; y < inHeight; ++y) {
            const uint8_t *src = bits + size_t(y) * stride;
            uint8_t *dst = scan.data() + size_t(y) * size_t(rowBytes);
            if (inBPP == 2) {
                std::vector<uint8_t> four(4);
                for (int32_t k = 0; k < rowBytes; ++k) {
                    for (int32_t j = 0; j < 4; ++j) {
                        const int32_t x = 4 * k + j;
                        // Pixels past the right edge become 0, and an index above 3 is held at 3
                        // so it cannot spill into the neighbouring pixel's bits. At width 5 a row
                        // takes 2 bytes, the second made of pixel 4 and three zeros.
                        four[size_t(j)] = x < inWidth ? std::min<uint8_t>(src[x], 3) : 0;
                    }
                    dst[k] = SamplesToByte2(four);
                }
            } else {
                std::memcpy(dst, src, size_t(rowBytes));
            }
        }
        // Both can go now: the indices are in scan and the colours in palette, so WritePNGFile
        // needs neither object.
        m_ScratchDIB.ClearUp();
        m_Pal.ClearUp();
        return WritePNGFile(inFileSpec, scan, inWidth, inHeight, inBPP, palette);
    } catch (...) {
        return fail();
    }
}

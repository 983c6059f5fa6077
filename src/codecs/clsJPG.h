#pragma once
// The program's own writer of baseline sequential JPEG files (Huffman coding, 8-bit samples, JFIF
// header, no chroma subsampling, no restart intervals). A caller sets Quality (and, when wanted,
// Grayscale and Comment), calls SampleHDC with a device context that holds the image, then SaveJPG
// with the target path. SampleHDC turns the pixels into planes of quantised DCT coefficients;
// SaveJPG builds Huffman tables from that image's own symbol counts and writes the file. One object
// serves any number of images in turn. Nothing here shows a message: failures are results, and the
// number and text of the last error raised inside are kept for the caller.
#include "platform/gdi/gdi.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class clsJPG {
public:
    clsJPG();
    ~clsJPG();
    clsJPG(const clsJPG &) = delete;
    clsJPG &operator=(const clsJPG &) = delete;

    // 1 to 100 (75 after creation); a value outside that range is ignored. Setting it rebuilds the
    // scaled quantisation tables and their divisors.
    int32_t Quality() const { return m_Quality; }
    void setQuality(int32_t q);

    // One component (Y) when True, three (Y, Cb, Cr) when False. Setting it rebuilds the component
    // list, which drops any planes already sampled.
    bool Grayscale() const { return m_Grayscale; }
    void setGrayscale(bool v);

    // The file's comment segment; at most 65533 characters. A longer text is refused (false, error 1
    // "Illegal Comment Length") and the previous comment stays.
    const QString &Comment() const { return m_Comment; }
    bool setComment(const QString &v);

    // Samples the lWidth x lHeight region at (lSrcLeft, lSrcTop) of the device context into the
    // coefficient planes. False when the region cannot be sampled (a side below 1 or above 65535,
    // no memory), after the frame size has been replaced.
    bool SampleHDC(gdi::HDC lhDC, int32_t lWidth, int32_t lHeight, int32_t lSrcLeft = 0, int32_t lSrcTop = 0);

    // Writes the planes of the last successful SampleHDC as a JPEG file (temporary file beside the
    // target, renamed over it). True when the whole file was written; False, with any existing file
    // untouched, on any failure (no planes, a failed table check, the stream outgrowing its buffer,
    // the file not written). Planes and options are left as they are.
    bool SaveJPG(const QString &FileName);

    // Frees the output buffer (after a failed save it is kept until the next save or this call).
    void ClearUp();

    // The last error raised inside the object: number (1 for every error of this class, 0 when none
    // has been raised) and its text.
    int32_t LastErrorNumber() const { return m_ErrNumber; }
    const QString &LastErrorText() const { return m_ErrText; }

    // ---- inspection ----------------------------------------------------------------------------
    // Scaled quantiser values of table 0 (luminance) or 1 (chrominance), zig-zag order.
    const std::array<uint16_t, 64> &QuantTable(int n) const { return m_Quant[n & 1]; }
    // Zig-zag index of natural position row * 8 + column.
    const std::array<uint8_t, 64> &ZigZag() const { return m_ZigZag; }
    int32_t ComponentCount() const { return static_cast<int32_t>(m_Comp.size()); }
    // Quantised coefficients of a component: 64 per block, blocks in raster order, each block in
    // zig-zag order; empty when there are no planes (none sampled, or the last sampling failed).
    // Unpacked from the packed blocks when first asked for.
    std::span<const int16_t> CoefficientPlane(int32_t comp) const;
    int32_t FrameWidth() const { return m_FrameW; }
    int32_t FrameHeight() const { return m_FrameH; }
    size_t OutputBufferSize() const { return m_OutSize; }

    // The block kernel: the fastest the processor runs (the default), or one chosen for tests and
    // measurements. All give the same planes; a kernel the processor lacks falls back to the next.
    enum class Kernel { Auto, Portable, Sse2, Avx2, Avx512 };
    void setKernel(Kernel k) { m_Kernel = k; }
    // The kernel the encoder runs: the one asked for, or where the processor lacks it the next.
    Kernel KernelInUse() const;
    // Whether the processor runs the AVX2 kernel, and the AVX-512 one (F, BW and VL).
    static bool HasAvx2();
    static bool HasAvx512();

    // Samples 24-bit (3 bytes: blue, green, red) or 32-bit (4 bytes, the fourth ignored) pixels in
    // memory: rowPtr(y) gives image row y, 0 the top row. Used by SampleHDC; also the entry for
    // callers that hold pixels without a device context.
    bool SamplePixels(const uint8_t *const *rows, int32_t bytesPerPixel, int32_t lWidth, int32_t lHeight);

    // One Huffman table: BITS (bits[1..16], the number of codes of each length), HUFFVAL (the
    // symbols in code order), and each symbol's code length (0 when it has none) and code.
    struct HuffTable {
        std::array<uint8_t, 17> bits{};
        std::vector<uint8_t> huffval;
        std::array<uint8_t, 256> len{};
        std::array<uint16_t, 256> code{};
    };
    // Builds a table from the counts of symbols 0 to 255 (entry 256 is ignored): code lengths
    // limited to 16 bits, then the codes. False, with error 1 "Bad Huffman Table", when the table
    // fails its checks (no symbol, a DC symbol above 11, a code that overflows its length).
    bool BuildHuffTable(const std::array<int64_t, 257> &counts, bool isDC, HuffTable &t);

private:
    // Large buffers that are written before they are read: not zero-filled, and backed by huge pages
    // where the kernel offers them.
    struct FreeDeleter {
        void operator()(void *p) const;
    };
    template <typename T> using LargeMemory = std::unique_ptr<T[], FreeDeleter>;
    static void *AllocLarge(size_t bytes); // throws std::bad_alloc
    struct Component {
        uint8_t id = 0;
        uint8_t quantTable = 0;
    };

    void RaiseError(const char *text);
    void BuildComponentList();
    bool PrepareDivisors(int n);
    bool SampleRows(const uint8_t *const *rows, int32_t bpp);

    int32_t m_Quality = 0;
    bool m_Grayscale = false;
    QString m_Comment;

    std::array<std::array<uint16_t, 64>, 2> m_BaseQuant{};
    std::array<std::array<uint16_t, 64>, 2> m_Quant{};
    std::array<std::array<float, 64>, 2> m_Divisor{};
    std::array<uint8_t, 64> m_ZigZag{};
    std::array<double, 8> m_Scale{};

    Kernel m_Kernel = Kernel::Auto;
    int32_t m_Precision = 8;
    int32_t m_FrameW = 0, m_FrameH = 0;
    std::vector<Component> m_Comp;
    // The planes, packed as the scan's symbols: one record per block of each component, in the order
    // the scan codes them (block by block, each block's components in turn). A record is the number
    // of its AC symbols (1 byte), the size of its DC difference (1 byte) and that difference's extra
    // bits, then the AC symbols in zig-zag order, each a run/size byte followed by its extra bits.
    // Extra bits take no byte for size 0 (ZRL and EOB stand alone), one for sizes up to 8 and two
    // (in the processor's byte order) above. Most blocks of a photo hold a few coefficients, so this
    // is a fraction of the plain planes' memory, and the scan only looks up the codes.
    static constexpr size_t kMaxRecord = 4 + 64 + 2 * 63;
    // Room after the last record: extra bits are written and read two bytes at a time.
    static constexpr size_t kRecordSlack = 2;
    LargeMemory<uint8_t> m_Packed;
    size_t m_PackedCapacity = 0, m_PackedSize = 0;
    // Block grid of the planes held, and whether they belong to the current frame size.
    int32_t m_PlaneBlocksX = 0, m_PlaneBlocksY = 0;
    bool m_PlanesValid = false;
    // The planes unpacked for CoefficientPlane, made when first asked for.
    mutable std::vector<std::vector<int16_t>> m_Unpacked;
    // Symbol counts of the planes held (DC and AC, table 0 for Y, 1 for Cb and Cr), taken while
    // each block is sampled: they depend on the planes only.
    std::array<std::array<int64_t, 257>, 2> m_DcCount{}, m_AcCount{};

    LargeMemory<uint8_t> m_Out; // the file being assembled
    size_t m_OutSize = 0;

    int32_t m_ErrNumber = 0;
    QString m_ErrText;
};

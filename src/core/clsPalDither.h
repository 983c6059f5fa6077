#pragma once
// The colour-reduction object. It reduces the pixels of a 32-bit bitmap to black and white or to the
// colours of a palette, writes the reduced colours back into the bitmap, and keeps the palette
// indices packed as the rows of a 1-, 4- or 8-bit bitmap in its index buffer (DataPalettized): row r
// of the buffer is memory row r of the bitmap, each row padded to four bytes, the leftmost pixel in
// the high-order bits of its byte, so the buffer is exactly the pixel block of a BMP file.
#include "platform/sys/Array2D.h"

#include <array>
#include <cstdint>
#include <functional>
#include <string_view>

class clsDIB;
class clsPal;

class clsPalDither {
public:
    clsPalDither();
    ~clsPalDither() = default;
    clsPalDither(const clsPalDither &) = delete;
    clsPalDither &operator=(const clsPalDither &) = delete;

    // Events: the percentage done after a row, and the end of a reduction (the holder forwards both
    // to its progress bar). They run synchronously inside the loops and must not touch the bitmap.
    std::function<void(int32_t)> onProgress;
    std::function<void()> onProgressEnd;

    // Frees the index buffer.
    void ClearUp();
    // A copy of the index buffer: bounds 0 .. stride - 1 (byte in the row), 0 .. height - 1 (row);
    // empty before the first reduction and after ClearUp.
    Array2D<uint8_t> DataPalettized() const { return m_Index; }

    // Black and white around the image's mean grey, by error diffusion; inPALweight (positive)
    // scales the error passed on by 10 / inPALweight. The bitmap must hold a 32-bit image; an empty
    // or other bitmap, or a weight that is not positive, is refused (false, nothing done).
    bool DitherToBW_Stucki(clsDIB &inDIB, int32_t inPALweight);
    bool DitherToBW_FloydSteinberg(clsDIB &inDIB, int32_t inPALweight);
    bool DitherToBW_Burke(clsDIB &inDIB, int32_t inPALweight);
    // Black and white by the 4 x 4 ordered dither.
    bool DitherToBW_Ordered(clsDIB &inDIB);

    // 1-bit indices of an image that is already black and white, for a two-colour palette.
    bool DitherToPalette01(clsDIB &inDIB, clsPal &inPal);
    // Nearest entries of a palette of at most 16 entries, 4-bit indices, on the 32-bit bitmap itself.
    bool DitherToPalette16(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError = true);
    // Nearest entries of a palette of up to 256 entries, 8-bit indices, worked on a 32-bit copy that
    // is painted back over the bitmap (of any depth) at the end.
    bool DitherToPalette256(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError = true);

private:
    struct Tap {
        int32_t dx, dy, weight;
    };
    // strictBounds: a term reaches column x only when x < W - 1 and row y only when y < H - 1.
    bool DiffuseToBW(clsDIB &inDIB, int32_t inPALweight, const Tap *taps, int32_t tapCount, int32_t divisor,
                     bool strictBounds, int32_t errorRows, bool endAfterFirstPass);
    bool DitherToPaletteN(clsDIB &inDIB, clsPal &inPal, bool inDiffuseError, int32_t bpp);
    uint8_t *AllocIndexBuffer(int32_t inWidth, int32_t inHeight, int32_t inBPP);
    static uint8_t BitStringToByte(std::string_view bits);
    void RaiseProgress(int32_t percent) {
        if (onProgress)
            onProgress(percent);
    }
    void RaiseProgressEnd() {
        if (onProgressEnd)
            onProgressEnd();
    }

    std::array<int32_t, 32> BitMask{}; // entry n = 2^n
    Array2D<uint8_t> m_Index;
};

/*
 * Looks up one product per channel and coefficient, sums three and rounds once, so no
 * multiplication is left per colour. Both conversions reject out-of-range channels first, because
 * the channels index the tables.
 */
#include "effects/clsYCbCr.h"

#include <cmath>

namespace {
constexpr double kFwd[8] = {0.257, 0.504, 0.098, 0.148, 0.291, 0.439, 0.368, 0.071};
// Columns 1 to 4 of m_Inv: V for red, V and U for green, U for blue.
constexpr double kInv[4] = {1.596, 0.813, 0.392, 2.017};
bool IsByte(int32_t v) {
    return v >= 0 && v <= 255;
}
int32_t Nint(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}
} // namespace

clsYCbCr::clsYCbCr() {
    BuildYCbCrTables();
}

void clsYCbCr::BuildYCbCrTables() {
    for (int32_t v = 0; v < 256; ++v)
        for (int32_t c = 0; c < 8; ++c)
            m_Fwd[v][c] = kFwd[c] * v;
    for (int32_t v = 0; v < 256; ++v) {
        m_Inv[v][0] = 1.164 * (v - 16);
        for (int32_t c = 0; c < 4; ++c)
            m_Inv[v][c + 1] = kInv[c] * (v - 128);
    }
}

void clsYCbCr::ClampToRange(uint8_t inLow, uint8_t inHigh, int32_t inValue, uint8_t &outValue) {
    // Compared before narrowing: Y 255 with neutral chroma gives 278, which a bare cast would wrap
    // to 22.
    outValue = inValue < inLow ? inLow : (inValue > inHigh ? inHigh : uint8_t(inValue));
}

bool clsYCbCr::RGBToYUV(int32_t R, int32_t G, int32_t B, float &Y, float &U, float &V) const {
    if (!IsByte(R) || !IsByte(G) || !IsByte(B))
        return false;
    uint8_t y, u, v;
    ClampToRange(16, 235, Nint((m_Fwd[G][1] + m_Fwd[R][0]) + m_Fwd[B][2]) + 16, y);
    ClampToRange(16, 240, Nint((-m_Fwd[R][3] - m_Fwd[G][4]) + m_Fwd[B][5]) + 128, u);
    // Column 5 (0.439) serves blue in U and red in V. White sums to 0 here, so V is 128.
    ClampToRange(16, 240, Nint((m_Fwd[R][5] - m_Fwd[G][6]) - m_Fwd[B][7]) + 128, v);
    Y = y, U = u, V = v;
    return true;
}

bool clsYCbCr::YUVToYUV(int32_t Y, int32_t U, int32_t V, int32_t &R, int32_t &G, int32_t &B) const {
    if (!IsByte(Y) || !IsByte(U) || !IsByte(V))
        return false;
    uint8_t r, g, b;
    ClampToRange(0, 255, Nint(m_Inv[V][1] + m_Inv[Y][0]), r);
    ClampToRange(0, 255, Nint((m_Inv[Y][0] - m_Inv[V][2]) - m_Inv[U][3]), g);
    ClampToRange(0, 255, Nint(m_Inv[U][4] + m_Inv[Y][0]), b);
    R = r, G = g, B = b;
    return true;
}

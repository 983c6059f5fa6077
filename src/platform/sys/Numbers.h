#pragma once
// The arithmetic of the form toolkit, used wherever the program computes a position, a size or a
// colour: rounding to nearest with halves to even, Int (floor), Fix (toward zero), integer division
// toward zero, and single-precision helpers where a computation is carried out in float.
#include <cmath>
#include <cstdint>

namespace num {

// Round to the nearest whole number, halves to the even neighbour (2.5 -> 2, 3.5 -> 4, -2.5 -> -2).
inline double RoundHalfEven(double v) { return std::nearbyint(v); }
inline int32_t CLng(double v) { return static_cast<int32_t>(std::nearbyint(v)); }
inline int32_t CLng(float v) { return static_cast<int32_t>(std::nearbyint(v)); }

// Int(): the greatest whole number not above v.
inline double Int(double v) { return std::floor(v); }
inline float Int(float v) { return std::floor(v); }
inline int32_t IntL(double v) { return static_cast<int32_t>(std::floor(v)); }

// Fix(): drops the fraction, toward zero.
inline double Fix(double v) { return std::trunc(v); }
inline int32_t FixL(double v) { return static_cast<int32_t>(std::trunc(v)); }

// Integer division "\" truncating toward zero (C++ already does; kept for readability of formulas).
inline int32_t IDiv(int32_t a, int32_t b) { return a / b; }
inline int64_t IDiv(int64_t a, int64_t b) { return a / b; }

// Single-precision value of a double computation (a ratio divided in double, stored in a Single).
inline float Sng(double v) { return static_cast<float>(v); }

// Clamp to a byte.
inline uint8_t ClampByte(double v) {
    if (v < 0) return 0;
    if (v > 255) return 255;
    return static_cast<uint8_t>(v);
}
inline uint8_t ClampByte(int32_t v) { return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v)); }

// Row stride of a bitmap: rows padded to a multiple of four bytes.
inline int32_t StrideFor(int32_t width, int32_t bpp) {
    return static_cast<int32_t>(((static_cast<int64_t>(width) * bpp + 31) / 32) * 4);
}

} // namespace num

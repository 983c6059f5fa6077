#pragma once
// Conversions between RGB and YCbCr by ITU-R BT.601 in studio range (Y 16..235, Cb and Cr 16..240),
// through product tables built once per object: keep one object for repeated conversions.
#include <cstdint>

class clsYCbCr {
public:
    clsYCbCr();

    // YCbCr of a colour (U is Cb, V is Cr). False, with the results untouched, when a channel lies
    // outside 0..255.
    bool RGBToYUV(int32_t R, int32_t G, int32_t B, float &Y, float &U, float &V) const;
    // RGB of a YCbCr triple. False, with the results untouched, when a value lies outside 0..255.
    bool YUVToYUV(int32_t Y, int32_t U, int32_t V, int32_t &R, int32_t &G, int32_t &B) const;

private:
    void BuildYCbCrTables();
    static void ClampToRange(uint8_t inLow, uint8_t inHigh, int32_t inValue, uint8_t &outValue);

    double m_Fwd[256][8];
    double m_Inv[256][5];
};

#pragma once
// The six lines of the colour-values window for a colour: its value, RGB with hexadecimal, HLS,
// CMYK, YCbCr (studio range) and the HTML notation, and the conversions behind them.
#include <QString>

#include <array>
#include <cstdint>

class ColorValuesText {
public:
    // The lines lblColorValue(0) to lblColorValue(5) for a colour 0x00BBGGRR.
    static std::array<QString, 6> Lines(int32_t inColor);
    // Hue in degrees (0 up to 360), lightness and saturation 0 to 240.
    static void RGBToHLS(int32_t R, int32_t G, int32_t B, double &H, double &L, double &S);
    // Each component 0 to 255.
    static void RGBToCMYK(int32_t R, int32_t G, int32_t B, int32_t &C, int32_t &M, int32_t &Y, int32_t &K);
    // ITU-R BT.601 studio range: Y 16 to 235, Cb and Cr 16 to 240, whole numbers.
    static void RGBToYUV(int32_t R, int32_t G, int32_t B, float &Y, float &Cb, float &Cr);
    // The pattern "##0": rounded to a whole number, at least one digit.
    static QString FormatWhole(double v);
};

/*
 * Turns one packed colour into the six text lines of the colour-values window. Lines splits the
 * number into red, green and blue, hands them to the HLS, CMYK and YCbCr conversions, which answer
 * through reference parameters, and rounds the results with FormatWhole. Nothing is kept between
 * calls.
 */
#include "shell/mainwindow/ColorValuesText.h"

#include "app/basQvMainProUI.h"
#include "platform/sys/Numbers.h"

#include <algorithm>

namespace {

double clampTo(double lo, double hi, double v) {
    return v < lo ? lo : (v > hi ? hi : v);
}

} // namespace

QString ColorValuesText::FormatWhole(double v) {
    return QString::number(num::CLng(v));
}

void ColorValuesText::RGBToHLS(int32_t R, int32_t G, int32_t B, double &H, double &L, double &S) {
    const double r = R / 255.0, g = G / 255.0, b = B / 255.0;
    const double mx = std::max({r, g, b});
    const double mn = std::min({r, g, b});
    L = (mx + mn) / 2;
    // Greys are settled here because the divisions below would fail: d is 0, and so is mx + mn for
    // black and 2 - mx - mn for white.
    if (mx == mn) {
        H = 0;
        S = 0;
    } else {
        const double d = mx - mn;
        S = L <= 0.5 ? d / (mx + mn) : d / (2 - mx - mn);
        if (r == mx)
            H = (g - b) / d;
        else if (g == mx)
            H = 2 + (b - r) / d;
        else
            H = 4 + (r - g) / d;
    }
    H *= 60;
    // When red is the maximum and blue exceeds green, the hue comes out negative: 255, 0, 128
    // gives about -30, which becomes 330.
    if (H < 0)
        H += 360;
    L *= 240;
    S *= 240;
}

void ColorValuesText::RGBToCMYK(int32_t R, int32_t G, int32_t B, int32_t &C, int32_t &M, int32_t &Y,
                                int32_t &K) {
    // K is the part common to all three inks, so at least one of C, M and Y ends at 0: 200, 100,
    // 50 gives K 55, then C 0, M 100, Y 150.
    K = std::min({255 - R, 255 - G, 255 - B});
    C = 255 - R - K;
    M = 255 - G - K;
    Y = 255 - B - K;
}

void ColorValuesText::RGBToYUV(int32_t R, int32_t G, int32_t B, float &Y, float &Cb, float &Cr) {
    R = std::clamp(R, 0, 255);
    G = std::clamp(G, 0, 255);
    B = std::clamp(B, 0, 255);
    // The sum is rounded before the offset is added: white gives 219.045, hence 219 + 16 = 235.
    Y = float(clampTo(16, 235, num::CLng((0.504 * G + 0.257 * R) + 0.098 * B) + 16));
    Cb = float(clampTo(16, 240, num::CLng((-0.148 * R - 0.291 * G) + 0.439 * B) + 128));
    Cr = float(clampTo(16, 240, num::CLng((0.439 * R - 0.368 * G) - 0.071 * B) + 128));
}

std::array<QString, 6> ColorValuesText::Lines(int32_t c) {
    // Red sits in the lowest byte: 33023 (0x0080FF) splits into R 255, G 128, B 0.
    const int32_t R = c % 256;
    const int32_t G = (c / 256) % 256;
    const int32_t B = (c / 65536) % 256;
    double H, L, S;
    RGBToHLS(R, G, B, H, L, S);
    int32_t C, M, Yk, K;
    RGBToCMYK(R, G, B, C, M, Yk, K);
    float Y, Cb, Cr;
    RGBToYUV(R, G, B, Y, Cb, Cr);
    const auto hex = [](int32_t v) { return QString::number(v, 16).toUpper(); };
    std::array<QString, 6> out;
    out[0] = QStringLiteral("Color Value:  ") + QString::number(c);
    out[1] = QStringLiteral("RGB ( %1,  %2,  %3 )   /   hex  %4,  %5,  %6")
                 .arg(R)
                 .arg(G)
                 .arg(B)
                 .arg(hex(R), hex(G), hex(B));
    out[2] = QStringLiteral("HLS:     H = ") + FormatWhole(H) + QStringLiteral("   L = ") + FormatWhole(L) +
             QStringLiteral("   S = ") + FormatWhole(S);
    out[3] = QStringLiteral("CMYK:   C = ") + FormatWhole(C) + QStringLiteral("   M = ") + FormatWhole(M) +
             QStringLiteral("   Y = ") + FormatWhole(Yk) + QStringLiteral("   K = ") + FormatWhole(K);
    out[4] = QStringLiteral("YCbCr:   Y = ") + FormatWhole(Y) + QStringLiteral("   Cb = ") + FormatWhole(Cb) +
             QStringLiteral("   Cr = ") + FormatWhole(Cr);
    out[5] = QStringLiteral("HTML   #") + RGBToHexString(R, G, B);
    return out;
}

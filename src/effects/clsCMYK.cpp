/*
 * Turns red, green and blue into four inks and back by full black extraction: k takes the smallest
 * complement, and the other three are rescaled to the range that k leaves.
 */
#include "effects/clsCMYK.h"

#include <algorithm>
#include <cmath>

namespace {
int32_t Low8(int32_t v) {
    return v & 255;
}
int32_t Nint(double v) {
    return static_cast<int32_t>(std::nearbyint(v));
}
} // namespace

void clsCMYK::setRGB(int32_t inColor) {
    m_r = Low8(inColor), m_g = Low8(inColor >> 8), m_b = Low8(inColor >> 16);
    RGBToCMYK();
}
void clsCMYK::setr(int32_t v) {
    m_r = Low8(v), RGBToCMYK();
}
void clsCMYK::setg(int32_t v) {
    m_g = Low8(v), RGBToCMYK();
}
void clsCMYK::setb(int32_t v) {
    m_b = Low8(v), RGBToCMYK();
}
void clsCMYK::setC(int32_t v) {
    m_C = Low8(v), CMYKToRGB();
}
void clsCMYK::setM(int32_t v) {
    m_M = Low8(v), CMYKToRGB();
}
void clsCMYK::sety(int32_t v) {
    m_y = Low8(v), CMYKToRGB();
}
void clsCMYK::setk(int32_t v) {
    m_k = Low8(v), CMYKToRGB();
}

void clsCMYK::FromCMYK(int32_t inC, int32_t inM, int32_t inY, int32_t inK) {
    m_C = Low8(inC), m_M = Low8(inM), m_y = Low8(inY), m_k = Low8(inK);
    CMYKToRGB();
}

void clsCMYK::RGBToCMYK() {
    m_C = 255 - m_r, m_M = 255 - m_g, m_y = 255 - m_b;
    m_k = std::min({m_C, m_M, m_y});
    // Black would divide 0 by 0 below, so its other inks are fixed at 255 here.
    if (m_k == 255) {
        m_C = m_M = m_y = 255;
        return;
    }
    const double den = 255 - m_k;
    // For r, g, b of 128, 0, 0 k is 127 and den is 128, so C = 0 and M = y = 255.
    m_C = Nint(255 * (255 - m_k - m_r) / den);
    m_M = Nint(255 * (255 - m_k - m_g) / den);
    m_y = Nint(255 * (255 - m_k - m_b) / den);
}

void clsCMYK::CMYKToRGB() {
    // With C = 128 and k = 55 the ink is 200 * 128 / 255 + 55 = 155.4, so r = 255 - 155 = 100.
    auto channel = [this](int32_t c) { return 255 - std::min(255, Nint((255 - m_k) * c / 255.0 + m_k)); };
    m_r = channel(m_C), m_g = channel(m_M), m_b = channel(m_y);
}

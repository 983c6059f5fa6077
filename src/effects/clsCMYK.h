#pragma once
// One colour held both as red, green, blue and as cyan, magenta, yellow, black on a 0..255 scale:
// writing one side recomputes the other. Every write keeps the value's low 8 bits.
#include <cstdint>

class clsCMYK {
public:
    // The colour as 0x00BBGGRR; writing it takes bytes 0, 1 and 2 (byte 3 is ignored).
    int32_t RGB() const { return m_r + 256 * m_g + 65536 * m_b; }
    void setRGB(int32_t inColor);
    int32_t r() const { return m_r; }
    void setr(int32_t v);
    int32_t g() const { return m_g; }
    void setg(int32_t v);
    int32_t b() const { return m_b; }
    void setb(int32_t v);
    int32_t C() const { return m_C; }
    void setC(int32_t v);
    int32_t M() const { return m_M; }
    void setM(int32_t v);
    int32_t y() const { return m_y; }
    void sety(int32_t v);
    int32_t k() const { return m_k; }
    void setk(int32_t v);
    void FromCMYK(int32_t inC, int32_t inM, int32_t inY, int32_t inK);

private:
    void CMYKToRGB();
    void RGBToCMYK();

    int32_t m_r = 0, m_g = 0, m_b = 0;
    int32_t m_C = 0, m_M = 0, m_y = 0, m_k = 0;
};

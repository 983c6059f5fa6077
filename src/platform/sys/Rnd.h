#pragma once
// The program's one pseudo-random generator, shared by every caller: uniform single-precision values
// 0 <= r < 1 (24 random bits, so every value is exact in a float). Nothing seeds it but Randomize.
//
// Loops that draw millions of values take a RndStream, which works on a copy of the shared state and
// hands it back when it ends, so that the draws continue the one sequence.
#include <cstdint>

namespace sys {

namespace detail {
inline uint32_t &RndState() {
    static uint32_t state = 0x2545F491u;
    return state;
}
inline uint32_t RndStep(uint32_t &s) {
    s ^= s << 13;
    s ^= s >> 17;
    s ^= s << 5;
    return s;
}
} // namespace detail

// Restarts the sequence (0 stands for the generator's own start value).
inline void Randomize(uint32_t seed) {
    detail::RndState() = seed ? seed : 0x2545F491u;
}

inline float Rnd() {
    return float(detail::RndStep(detail::RndState()) >> 8) * (1.0f / 16777216.0f);
}

class RndStream {
public:
    RndStream() : s_(detail::RndState()) {}
    ~RndStream() { detail::RndState() = s_; }
    RndStream(const RndStream &) = delete;
    RndStream &operator=(const RndStream &) = delete;
    float operator()() { return float(detail::RndStep(s_) >> 8) * (1.0f / 16777216.0f); }

private:
    uint32_t s_;
};

} // namespace sys

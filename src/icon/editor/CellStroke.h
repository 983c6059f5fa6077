#pragma once
// The cells a painting drag passes between two pointer samples. A quick hand reports the pointer
// some cells apart (and the window system folds motions that wait in the queue into one); a
// painting drag joins its samples with these cells so that the stroke has no gaps.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>

namespace iconcells {

// Calls f(x, y) for every cell of the line from (x0, y0) to (x1, y1), one cell a step, the first
// cell left out (the previous sample painted it).
template <class F> void forEachCellAfter(int32_t x0, int32_t y0, int32_t x1, int32_t y1, F &&f) {
    const int32_t dx = x1 - x0, dy = y1 - y0;
    const int32_t steps = std::max(std::abs(dx), std::abs(dy));
    for (int32_t i = 1; i <= steps; ++i)
        f(x0 + int32_t(std::nearbyint(double(dx) * i / steps)),
          y0 + int32_t(std::nearbyint(double(dy) * i / steps)));
}

} // namespace iconcells

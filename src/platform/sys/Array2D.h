#pragma once
// A two-dimensional array with the bounds its owner gives (lower and upper, both inclusive), laid out
// with the first index varying fastest, as the toolkit's arrays are. An array that was never
// dimensioned is empty (dimensioned() is false).
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <vector>

template <typename T> class Array2D {
public:
    Array2D() = default;
    Array2D(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) { redim(lo1, hi1, lo2, hi2); }

    // ReDim: new bounds, contents zeroed. Bounds with hi < lo leave the array empty.
    void redim(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
        if (hi1 < lo1 || hi2 < lo2) {
            clear();
            return;
        }
        lo1_ = lo1, hi1_ = hi1, lo2_ = lo2, hi2_ = hi2;
        data_.assign(size_t(hi1 - lo1 + 1) * size_t(hi2 - lo2 + 1), T{});
    }
    // ReDim Preserve of the last dimension only keeps the elements that remain inside.
    void redimPreserve(int32_t lo1, int32_t hi1, int32_t lo2, int32_t hi2) {
        Array2D<T> n(lo1, hi1, lo2, hi2);
        if (dimensioned()) {
            for (int32_t y = std::max(lo2, lo2_); y <= std::min(hi2, hi2_); ++y)
                for (int32_t x = std::max(lo1, lo1_); x <= std::min(hi1, hi1_); ++x) n(x, y) = (*this)(x, y);
        }
        *this = std::move(n);
    }
    void clear() {
        data_.clear();
        lo1_ = lo2_ = 0;
        hi1_ = hi2_ = -1;
    }
    bool dimensioned() const { return !data_.empty(); }

    int32_t lbound(int dim) const { return dim == 1 ? lo1_ : lo2_; }
    int32_t ubound(int dim) const { return dim == 1 ? hi1_ : hi2_; }
    int32_t count(int dim) const { return dimensioned() ? ubound(dim) - lbound(dim) + 1 : 0; }
    bool inside(int32_t x, int32_t y) const {
        return dimensioned() && x >= lo1_ && x <= hi1_ && y >= lo2_ && y <= hi2_;
    }

    T &operator()(int32_t x, int32_t y) { return data_[index(x, y)]; }
    const T &operator()(int32_t x, int32_t y) const { return data_[index(x, y)]; }

    T *data() { return data_.data(); }
    const T *data() const { return data_.data(); }
    size_t size() const { return data_.size(); }
    std::vector<T> &raw() { return data_; }
    const std::vector<T> &raw() const { return data_; }

    bool operator==(const Array2D &o) const = default;

private:
    size_t index(int32_t x, int32_t y) const {
        return size_t(y - lo2_) * size_t(hi1_ - lo1_ + 1) + size_t(x - lo1_);
    }
    int32_t lo1_ = 0, hi1_ = -1, lo2_ = 0, hi2_ = -1;
    std::vector<T> data_;
};

#pragma once
// Counts a piece of code for as long as it runs (a failure that leaves it included): a handler
// that runs, say, so that what it calls can tell it is inside one.
#include <cstdint>

namespace sys {

class CountWhile {
public:
    explicit CountWhile(int32_t &inCount) : count_(inCount) { ++count_; }
    ~CountWhile() { --count_; }
    CountWhile(const CountWhile &) = delete;
    CountWhile &operator=(const CountWhile &) = delete;

private:
    int32_t &count_;
};

} // namespace sys

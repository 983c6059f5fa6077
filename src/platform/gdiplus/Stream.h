#pragma once
// A stream over bytes held in memory: the form in which images are loaded from byte arrays. It
// keeps its own copy of the bytes and frees them with itself.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace gdiplus {

class Stream {
public:
    // A stream over a copy of the bytes; nothing when the copy cannot be made.
    static std::unique_ptr<Stream> FromBytes(std::span<const uint8_t> bytes);
    // A stream that takes the bytes over (no copy).
    static std::unique_ptr<Stream> Adopt(std::vector<uint8_t> &&bytes);
    std::span<const uint8_t> bytes() const { return *data_; }
    std::shared_ptr<const std::vector<uint8_t>> shared() const { return data_; }

private:
    explicit Stream(std::shared_ptr<const std::vector<uint8_t>> d) : data_(std::move(d)) {}
    std::shared_ptr<const std::vector<uint8_t>> data_;
};

} // namespace gdiplus

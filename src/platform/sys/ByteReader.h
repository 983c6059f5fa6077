#pragma once
// The one bounds-checked reader of outside bytes and its writing twin. Every codec reads a file
// through ByteReader: integers in either byte order, spans and skips, and a "failed" state that sticks
// once a read runs past the end, so that a parser can read a whole header and test once.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <vector>

namespace io {

class ByteReader {
public:
    ByteReader() = default;
    explicit ByteReader(std::span<const uint8_t> data) : data_(data) {}
    ByteReader(const uint8_t *data, size_t size) : data_(data, size) {}

    size_t size() const { return data_.size(); }
    size_t pos() const { return pos_; }
    size_t remaining() const { return failed_ ? 0 : data_.size() - pos_; }
    bool failed() const { return failed_; }
    bool ok() const { return !failed_; }
    void fail() { failed_ = true; }
    std::span<const uint8_t> data() const { return data_; }

    // True when n more bytes are present (and the reader has not failed).
    bool has(size_t n) const { return !failed_ && n <= data_.size() - pos_; }

    bool seek(size_t p) {
        if (failed_ || p > data_.size()) {
            failed_ = true;
            return false;
        }
        pos_ = p;
        return true;
    }
    bool skip(size_t n) {
        if (!has(n)) {
            failed_ = true;
            return false;
        }
        pos_ += n;
        return true;
    }

    uint8_t u8() {
        if (!has(1)) return fail0();
        return data_[pos_++];
    }
    uint16_t u16le() {
        if (!has(2)) return fail0();
        uint16_t v = uint16_t(data_[pos_] | (data_[pos_ + 1] << 8));
        pos_ += 2;
        return v;
    }
    uint16_t u16be() {
        if (!has(2)) return fail0();
        uint16_t v = uint16_t((data_[pos_] << 8) | data_[pos_ + 1]);
        pos_ += 2;
        return v;
    }
    uint32_t u32le() {
        if (!has(4)) return fail0();
        uint32_t v = uint32_t(data_[pos_]) | (uint32_t(data_[pos_ + 1]) << 8) |
                     (uint32_t(data_[pos_ + 2]) << 16) | (uint32_t(data_[pos_ + 3]) << 24);
        pos_ += 4;
        return v;
    }
    uint32_t u32be() {
        if (!has(4)) return fail0();
        uint32_t v = (uint32_t(data_[pos_]) << 24) | (uint32_t(data_[pos_ + 1]) << 16) |
                     (uint32_t(data_[pos_ + 2]) << 8) | uint32_t(data_[pos_ + 3]);
        pos_ += 4;
        return v;
    }
    int16_t i16le() { return static_cast<int16_t>(u16le()); }
    int16_t i16be() { return static_cast<int16_t>(u16be()); }
    int32_t i32le() { return static_cast<int32_t>(u32le()); }
    int32_t i32be() { return static_cast<int32_t>(u32be()); }

    // A view of the next n bytes (empty and failed when they are not all there).
    std::span<const uint8_t> bytes(size_t n) {
        if (!has(n)) {
            failed_ = true;
            return {};
        }
        auto s = data_.subspan(pos_, n);
        pos_ += n;
        return s;
    }
    bool copy(void *dst, size_t n) {
        auto s = bytes(n);
        if (failed_) return false;
        if (n) std::memcpy(dst, s.data(), n);
        return true;
    }
    // Bytes at an absolute offset without moving; empty when out of range (does not fail the reader).
    std::span<const uint8_t> at(size_t offset, size_t n) const {
        if (offset > data_.size() || n > data_.size() - offset) return {};
        return data_.subspan(offset, n);
    }

private:
    uint8_t fail0() {
        failed_ = true;
        return 0;
    }
    std::span<const uint8_t> data_;
    size_t pos_ = 0;
    bool failed_ = false;
};

class ByteWriter {
public:
    std::vector<uint8_t> &buffer() { return buf_; }
    const std::vector<uint8_t> &buffer() const { return buf_; }
    size_t size() const { return buf_.size(); }
    void reserve(size_t n) { buf_.reserve(n); }

    void u8(uint8_t v) { buf_.push_back(v); }
    void u16le(uint16_t v) {
        buf_.push_back(uint8_t(v));
        buf_.push_back(uint8_t(v >> 8));
    }
    void u16be(uint16_t v) {
        buf_.push_back(uint8_t(v >> 8));
        buf_.push_back(uint8_t(v));
    }
    void u32le(uint32_t v) {
        for (int i = 0; i < 4; ++i) buf_.push_back(uint8_t(v >> (8 * i)));
    }
    void u32be(uint32_t v) {
        for (int i = 3; i >= 0; --i) buf_.push_back(uint8_t(v >> (8 * i)));
    }
    void i16le(int16_t v) { u16le(static_cast<uint16_t>(v)); }
    void i32le(int32_t v) { u32le(static_cast<uint32_t>(v)); }
    void i32be(int32_t v) { u32be(static_cast<uint32_t>(v)); }
    void bytes(std::span<const uint8_t> s) { buf_.insert(buf_.end(), s.begin(), s.end()); }
    void bytes(const void *p, size_t n) {
        auto b = static_cast<const uint8_t *>(p);
        buf_.insert(buf_.end(), b, b + n);
    }
    void text(const std::string &s) { bytes(s.data(), s.size()); }
    void fill(uint8_t v, size_t n) { buf_.insert(buf_.end(), n, v); }
    // Overwrites 4 bytes at an earlier position (sizes known only at the end).
    void patch32le(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) buf_[at + i] = uint8_t(v >> (8 * i));
    }
    void patch32be(size_t at, uint32_t v) {
        for (int i = 0; i < 4; ++i) buf_[at + i] = uint8_t(v >> (8 * (3 - i)));
    }

private:
    std::vector<uint8_t> buf_;
};

} // namespace io

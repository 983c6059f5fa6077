#pragma once
// The error of a frame number outside a document's records, or of a palette position outside
// 0 .. 255: raised by the per-frame and palette members of clsGIF before they change anything.
// Members that answer with a code or a flag catch it themselves.
#include <stdexcept>
#include <string>

class GIFRangeError : public std::out_of_range {
public:
    explicit GIFRangeError(const std::string &what) : std::out_of_range(what) {}
};

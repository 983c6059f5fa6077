// Feeds arbitrary bytes to the assembler's JPEG header walk. Every read must stay within the bytes
// given (the sanitizers watch that), and a size found must be the SOF0 segment's own 16-bit numbers.
#include "gifedit/builders/frmQvGIFaniBuild.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    int32_t w = -1, h = -1;
    const bool ok = ReadJPEGDimensionsFromBytes(std::span<const uint8_t>(data, size), w, h);
    if (!ok && (w != -1 || h != -1))
        std::abort();
    if (ok && (w < 0 || w > 65535 || h < 0 || h > 65535))
        std::abort();
    return 0;
}

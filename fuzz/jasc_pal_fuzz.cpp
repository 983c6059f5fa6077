// Feeds arbitrary bytes to the palette-file reader under both count rules.
#include "codecs/basJASCPal.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    for (const auto rule : {JASCCountRule::LeadingNumber, JASCCountRule::Exactly256}) {
        JASCPalette pal{};
        ReadJASCPalBytes(std::span<const uint8_t>(data, size), rule, pal);
    }
    return 0;
}

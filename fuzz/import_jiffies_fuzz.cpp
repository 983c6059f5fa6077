// Feeds arbitrary bytes to the import window's chunk walk of display times, for step counts from 1
// to 120 taken from the first byte. Every read must stay within the bytes given (the sanitizers
// watch that), and every value found must lie in 1 to 90.
#include "gifedit/builders/frmQvGIFaniImport.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const size_t steps = size ? 1 + data[0] % 120 : 1;
    std::vector<int16_t> jiffies(steps, -1);
    if (ReadANIJiffiesFromBytes(std::span<const uint8_t>(data, size), jiffies))
        for (int16_t j : jiffies)
            if (j < 1 || j > 90)
                std::abort();
    return 0;
}

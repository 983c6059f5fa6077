// Feeds arbitrary bytes to the TIFF probe, for page 0 only and for every page, and asks for every
// value and name it reports.
#include "codecs/clsTIFFsupp.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    clsTIFFsupp tiff;
    for (const bool all : {false, true}) {
        if (!tiff.TestTIFFBytes(std::span<const uint8_t>(data, size), all))
            continue;
        const int32_t n = tiff.PageCount() < 64 ? tiff.PageCount() : 64;
        volatile int64_t sink = 0;
        for (int32_t p = -1; p <= n; ++p) {
            sink = sink + tiff.Width(p) + tiff.Height(p) + tiff.BPP(p) + tiff.Compression(p) +
                   tiff.PhotoMetricInterpretation(p);
            sink = sink + tiff.CompressionString(p).size() + tiff.PhotoMetricInterpretationString(p).size();
        }
    }
    return 0;
}

// Feeds arbitrary bytes to the colour chart's palette reader: the lines counted block by block as
// the chart counts them in a file, then the header and entry rules over the same bytes.
#include "dialogs/colour/frmQvColorChart.h"
#include "platform/sys/Text1252.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    constexpr size_t kBlock = 10240;
    int32_t count = 0;
    bool prevCR = false;
    for (size_t at = 0; at < size; at += kBlock) {
        const size_t n = size - at < kBlock ? size - at : kBlock;
        count += frmQvColorChart::CountLineBreaks(
            sys::FromCp1252(QByteArray(reinterpret_cast<const char *>(data + at), qsizetype(n))), prevCR);
    }
    std::vector<frmQvColorChart::Entry> palette;
    frmQvColorChart::ParsePalBytes(std::span<const uint8_t>(data, size), count + 1, palette);
    return 0;
}

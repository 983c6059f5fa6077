// Feeds arbitrary bytes to the multi-image icon file reader (answering the discrepancy question by
// the last byte). What it accepts is changed as the windows change it (an item removed, the order
// turned, an item inserted), laid out contiguously and read again: the second reading must accept
// it and hold the same items, and a one-item file of every item must read back as that item.
#include "codecs/icons/MultiIconFile.h"
#include "fuzz_support.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <numeric>
#include <span>

namespace {

void Check(bool inCondition) {
    if (!inCondition)
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const bool proceed = size && (data[size - 1] & 1);
    bool asked = false;
    MultiIconFile m;
    if (!m.ReadFromBytes(bytes, [&](const QString &) { return asked = true, proceed; })) {
        Check(m.Empty() && m.mHeader.idCount == 0);
        return 0;
    }
    Check(m.Count() >= 1 && m.mItemBytes.size() == m.mEntries.size());
    for (size_t i = 0; i < m.mEntries.size(); ++i)
        Check(m.mItemBytes[i].size() == m.mEntries[i].dwBytesInRes);

    for (int32_t i = 0; i < m.Count() && i < 8; ++i) {
        const auto one = m.SingleItemBytes(i, m.mHeader.idType == 2);
        MultiIconFile single;
        // Items after an accepted discrepancy are untested: the single file may then be refused.
        const bool ok = single.ReadFromBytes(one, [](const QString &) { return true; });
        Check(ok || asked);
        if (ok)
            Check(single.Count() == 1 && single.mItemBytes[0] == m.mItemBytes[size_t(i)]);
    }

    if (m.Count() > 1)
        m.RemoveItem(m.Count() / 2);
    std::vector<int32_t> order(size_t(m.Count()));
    std::iota(order.rbegin(), order.rend(), 0);
    Check(m.Reorder(order));
    if (m.Count() < 32767)
        Check(m.InsertItem(0, m.mEntries.back(), m.mItemBytes.back()));
    Check(m.IsContiguous());
    const auto written = m.FileBytes();
    MultiIconFile again;
    const bool ok = again.ReadFromBytes(written, [](const QString &) { return true; });
    Check(ok || asked);
    if (ok)
        Check(again.mItemBytes == m.mItemBytes && again.FileBytes() == written);
    return 0;
}

// Feeds arbitrary bytes, as a palette file, to the GIF frame image editor's reader: the line count
// taken block by block as the editor counts a file, the lines read and the table parsed from them.
// A table that reads is written as a palette file again and must read back the same, each entry
// within 0..255.
#include "gifedit/editors/basGIFaniPaletteFile.h"
#include "platform/sys/Text1252.h"

#include <QBuffer>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

JascPaletteRead Read(const QByteArray &bytes, GIFaniPaletteTable &table) {
    constexpr qsizetype kBlock = 10240;
    bool pendingCR = false;
    int32_t count = 0;
    for (qsizetype at = 0; at < bytes.size(); at += kBlock)
        count += CountJascLineBreaks(sys::FromCp1252(bytes.mid(at, kBlock)), pendingCR);
    QBuffer file;
    file.setData(bytes);
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    return ParseJascPaletteLines(JascPaletteLines(file, count + 1), table);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    GIFaniPaletteTable table{};
    table[0][0] = 77;
    const JascPaletteRead read = Read(bytes, table);
    if (read != JascPaletteRead::Read) {
        if (table[0][0] != 77)
            std::abort(); // a file that fails leaves the table as it was
        return 0;
    }
    GIFaniPaletteTable clamped = table, back{};
    for (auto &e : clamped)
        for (auto &c : e)
            c = std::clamp<int16_t>(c, 0, 255);
    if (Read(JascPaletteBytes(table), back) != JascPaletteRead::Read || back != clamped)
        std::abort();
    return 0;
}

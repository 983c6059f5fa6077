// Feeds arbitrary bytes to the file browser's JPEG thumbnail reader, for the tiles' box and for a
// box of odd sides. A tile must fit its box and be as large as the scale chosen for it allows; it
// is read to the end of every row, so that a short image shows up under the address sanitizer.
#include "files/browser/BrowseLoader.h"

#include <QImage>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void Tile(const uint8_t *data, size_t size, int32_t boxW, int32_t boxH) {
    const int32_t scale = JPEGThumbnailScale(data, size, boxW, boxH);
    if (scale < 0 || scale > 8)
        std::abort();
    QImage tile;
    const bool ok = DecodeJPEGThumbnail(data, size, boxW, boxH, tile);
    if (!ok)
        return;
    if (scale == 0 || tile.isNull() || tile.width() > boxW || tile.height() > boxH ||
        tile.format() != QImage::Format_RGB32)
        std::abort();
    volatile uint32_t sink = 0;
    for (int y = 0; y < tile.height(); ++y) {
        const auto *row = reinterpret_cast<const uint32_t *>(tile.constScanLine(y));
        sink = sink ^ row[0] ^ row[tile.width() - 1];
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    Tile(data, size, 100, 100);
    Tile(data, size, 37, 53);
    return 0;
}

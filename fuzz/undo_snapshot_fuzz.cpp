// Feeds arbitrary bytes, as a snapshot file, to the undo store's restore: once into an empty bitmap
// and once into a bitmap of its own that a failed restore must leave as it was. The one it reuses
// (a 32-bit bitmap of the header's size, when that size is small) is made for inputs of odd length.
// A restored bitmap is 32 bits of the file's size; its last row is read back, so that rows written
// short or outside the bitmap show up under the address sanitizer.
#include "core/clsDIB.h"
#include "document/frmQuillora_Undo.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

int32_t Le32(const uint8_t *p) {
    return int32_t(uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24);
}

void ReadBack(clsDIB &d) {
    if (d.DIBWidth() < 1 || d.DIBHeight() < 1 || !d.DIBBitsPtr() || d.InfoHeader().biBitCount != 32)
        std::abort(); // a restore gives a 32-bit image
    volatile uint8_t sink = 0;
    const uint8_t *last = d.DIBBitsPtr() + int64_t(d.DIBHeight() - 1) * d.BytesPerScanline();
    for (int32_t x = 0; x < d.DIBWidth() * 4; x += 3)
        sink = sink + last[x];
}

} // namespace

// Snapshots are the program's own files in its private folder, of images no larger than the canvas
// allows (25,000,000 pixels). A bitmap file beyond that (the general reader takes up to 2^28 pixels,
// which a few bytes of RLE can declare) restores correctly but takes seconds under the sanitizers.
bool BeyondTheCanvas(const uint8_t *data, size_t size) {
    if (size < 26)
        return false;
    const bool core = Le32(data + 14) == 12;
    const int64_t w = core ? (data[18] | data[19] << 8) : Le32(data + 18);
    const int64_t h = core ? (data[20] | data[21] << 8) : Le32(data + 22);
    return w * (h < 0 ? -h : h) > 25000000;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp();
    if (BeyondTheCanvas(data, size))
        return 0;
    static const QString path =
        sys::PrivateTempFolder() + QStringLiteral("undo_fuzz_%1.m_temp").arg(::getpid());
    if (!WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;
    clsDIB fresh;
    if (clsUndoStore::RestoreUndoSnapshot(path, fresh))
        ReadBack(fresh);

    // A bitmap of its own: the header's size when small (the store then reuses it), else 3 x 2.
    int32_t w = 3, h = 2;
    if ((size & 1) && size >= 26) {
        const int32_t fw = Le32(data + 18), fh = Le32(data + 22);
        if (fw >= 1 && fw <= 256 && fh >= 1 && fh <= 256)
            w = fw, h = fh;
    }
    clsDIB own;
    if (!own.CreateBlankDIB(w, h, 32, 0x123456))
        return 0;
    const uint32_t before = *reinterpret_cast<const uint32_t *>(own.DIBBitsPtr());
    if (clsUndoStore::RestoreUndoSnapshot(path, own)) {
        ReadBack(own);
    } else if (own.DIBWidth() != w || own.DIBHeight() != h ||
               std::memcmp(own.DIBBitsPtr(), &before, 4) != 0) {
        std::abort(); // a failed restore leaves the bitmap as it was
    }
    return 0;
}

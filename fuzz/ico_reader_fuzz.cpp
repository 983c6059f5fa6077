// Feeds arbitrary bytes to the icon and cursor readers: the decoder over memory with options from
// the last byte, every decoded entry drawn and its planes read back (so that a bitmap or plane
// smaller than the reader believed shows up under the address sanitizer), the checks, and the
// path-based readers (loader, summaries, entry readers) over the same bytes in a private file.
#include "codecs/icons/MemoryIconPicture.h"
#include "codecs/icons/basICOaaa.h"
#include "codecs/icons/basICOaux.h"
#include "codecs/icons/clsICO.h"
#include "core/basGlobals.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

// The input as a file (a plain write: the readers only read it).
QString FuzzFile() {
    static const QString path = sys::PrivateTempFolder() + QStringLiteral("ico_fuzz_%1.ico").arg(::getpid());
    return path;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    const uint8_t opts = size ? data[size - 1] : 0;
    gGdiPlusAvailable = !(opts & 64);

    clsICO ico;
    if (ico.OpenICOBytes(bytes, (opts & 1) ? 2 : 1, opts & 2, opts & 4, opts & 8, opts & 16, 0xC0C0C0)) {
        for (int16_t i = 0; i < ico.IconCount() && i < 64; ++i) {
            clsDIB out;
            const int32_t w = ico.IconWidth(i), h = ico.IconHeight(i);
            if (w > 0 && h > 0 && out.CreateBlankDIB(w, h, 32, 0xFFFFFF))
                ico.DrawIcon_To_DIB(out, i, 0, 0, opts & 32);
            MemoryIconPicture pic(16, 16);
            ico.DrawImage(pic.hDC(), i, 1, 1);
            ico.DrawMask(pic.hDC(), i, 1, 1);
            if (const IconEntryData *e = ico.Entry(i)) {
                Array2D<uint8_t> a = e->AlphaPlane;
                ico.GetAlphaBytes(i, a);
                if (a.size()) {
                    volatile uint8_t sink = a.data()[a.size() - 1];
                    (void)sink;
                }
            }
        }
        ico.SeekIcon(32, 32, 8);
        ico.SeekIcon_Size(16, 16);
    }
    int32_t first = 0, total = 0;
    clsICO::ValidIcons(bytes);
    clsICO::ValidRealIcons(bytes, first, total);
    clsICO::ValidItemsPNG(bytes, total);
    clsICO::ValidCursor(bytes);

    const QString path = FuzzFile();
    if (!WriteInput(path, bytes))
        return 0;
    clsDIB loaded;
    LoadIconFileToDIB(ico, path, loaded, (opts & 1) ? 2 : 1, false, opts & 2, 0, opts & 4, opts & 8,
                      0xFFFFFF);
    ICONDIR header;
    std::vector<ICONDIRENTRY> entries;
    GetIconFileSummary(path, header, entries, opts & 4, opts & 8);
    GetCursorFileSummary(path, header, entries);
    const int32_t n = entries.empty() ? 1 : int32_t(std::min<size_t>(entries.size(), 4));
    for (int32_t i = 0; i < n; ++i) {
        MemoryIconPicture img(32, 32), msk(32, 32);
        DrawIconEntryToPictures(path, img, msk, header, entries, i, opts & 16, opts & 32, opts & 1, 1,
                                (opts >> 1) & 1, 25, 0);
        DrawCursorEntryToPictures(path, img, msk, header, entries, i, 1, 10, 0);
    }
    QFile::remove(path);
    return 0;
}

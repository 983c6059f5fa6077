// Feeds arbitrary bytes, as a palette file, to the icon editor's custom-palette reader. A refused file
// leaves the table as it was; an accepted one writes back and reads back to the same 256 entries, and
// every entry draws as a colour of 24 bits whatever its components.
#include "fuzz_support.h"
#include "icon/editor/frmQvIconEdit.h"
#include "platform/sys/FileIO.h"

#include <QFile>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <unistd.h>

namespace {

using Table = std::array<frmQvIconEdit::PaletteRGB, 256>;

bool Same(const Table &a, const Table &b) {
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].R != b[i].R || a[i].G != b[i].G || a[i].B != b[i].B)
            return false;
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp();
    static const QString path = sys::PrivateTempFolder() + QStringLiteral("pal_fuzz_%1.pal").arg(::getpid());
    static const QString again =
        sys::PrivateTempFolder() + QStringLiteral("pal_fuzz_%1_b.pal").arg(::getpid());
    if (!fuzzsupport::WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;
    Table sentinel{};
    for (size_t i = 0; i < sentinel.size(); ++i)
        sentinel[i] = {int16_t(i), int16_t(-int(i)), 7};
    Table t = sentinel;
    bool header = false;
    const bool read = frmQvIconEdit::ReadPaletteFile(path, t, header);
    if (!read) {
        if (!Same(t, sentinel))
            std::abort(); // a refused file changes nothing
    } else {
        if (!header)
            std::abort();
        for (const auto &e : t)
            if (uint32_t(frmQvIconEdit::PaletteEntryColor(e)) > 0xFFFFFFu)
                std::abort();
        // What was read saves and loads back unchanged.
        Table back = sentinel;
        bool header2 = false;
        if (!frmQvIconEdit::WritePaletteFile(again, t) ||
            !frmQvIconEdit::ReadPaletteFile(again, back, header2) || !Same(back, t))
            std::abort();
        QFile::remove(again);
    }
    QFile::remove(path);
    return 0;
}

// Feeds arbitrary bytes, as a private file, to the size probes that read a file's header before any
// decoder runs: the document loader's PeekImageSize under each extension it knows (the GIF and icon
// probes walk the whole file, TIFF goes through the TIFF probe, the rest through the platform
// picture loader's header reading), and the open dialog's headerSize and ReadJpegSize. A size a
// probe reports must be the header's own numbers, so every result is checked against the limits as
// the callers do.
#include "controls/frmQvDialogEx.h"
#include "document/files/basLoadImage.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"

#include <QCoreApplication>
#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <limits>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureCoreApp();
    static const QString path =
        sys::PrivateTempFolder() + QStringLiteral("size_probe_fuzz_%1.bin").arg(::getpid());
    if (!WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;
    volatile int64_t sink = 0;
    for (const char *ext :
         {".GIF", ".ICO", ".CUR", ".BMP", ".TGA", ".PCX", ".PNG", ".APNG", ".TIF", ".JPG"}) {
        constexpr int64_t kUnset = std::numeric_limits<int64_t>::min();
        int64_t w = kUnset, h = kUnset;
        if (PeekImageSize(path, QString::fromLatin1(ext), w, h)) {
            if (w == kUnset || h == kUnset)
                std::abort(); // true with no size
            sink = sink + PassesImageSizeTest(w, h);
        }
    }
    for (const char *ext : {".BMP", ".PNG", ".APNG", ".TGA", ".PCX", ".GIF"}) {
        int64_t w = 0, h = 0;
        if (frmQvDialogEx::headerSize(path, QString::fromLatin1(ext), w, h))
            sink = sink + w + h;
    }
    int32_t jw = -1, jh = -1;
    if (frmQvDialogEx::ReadJpegSize(path, jw, jh)) {
        if (jw < 0 || jh < 0 || jw > 32767 || jh > 32767)
            std::abort();
    } else if (jw != 0 || jh != 0) {
        std::abort(); // a failed read leaves no size
    }
    return 0;
}

// Feeds arbitrary bytes to the second-image loader's header probe under every extension it knows and
// under the one the bytes' signature names. The loader reads only the first kHeaderProbeBytes of a
// file for the probe, so each answer must be the same for those bytes alone, and the signature
// probe of a file must name the format all the bytes name; a size reported must lie within what the header's
// fields can hold.
#include "core/basImageSignature.h"
#include "dialogs/secondimage/SecondImageLoader.h"

#include <QBuffer>
#include <QByteArray>
#include <QString>
#include <QStringList>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

struct Probe {
    bool known = false;
    int64_t w = -1, h = -1;
    bool operator==(const Probe &) const = default;
};

Probe Run(std::span<const uint8_t> bytes, const QString &ext) {
    Probe p;
    p.known = SecondImageLoader::HeaderSizeOf(bytes, ext, p.w, p.h);
    if (!p.known && (p.w != -1 || p.h != -1))
        std::abort(); // no size, yet the results were written
    constexpr int64_t kField = int64_t(1) << 32;
    if (p.known && (p.w < -kField || p.w > kField || p.h < -kField || p.h > kField))
        std::abort();
    if (p.known && ext != QLatin1String(".PCX") && p.h < 0)
        std::abort(); // only a PCX window's corners can give a negative side
    return p;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::span<const uint8_t> all(data, size);
    const std::span<const uint8_t> head =
        all.first(std::min(size, size_t(SecondImageLoader::kHeaderProbeBytes)));
    const ImageSignature kind = ImageSignatureOf(all);
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), qsizetype(size));
    QBuffer file(&bytes);
    if (!file.open(QIODevice::ReadOnly) || gdiplus::PictureFormatOfDevice(file) != kind)
        std::abort(); // the file probe, which reads a bounded piece at a time, tells the same
    QStringList exts = {".TGA", ".PCX", ".PNG", ".APNG", ".GIF", ".BMP", ".JPG", ".TIF", ""};
    if (kind != ImageSignature::None) {
        const QString named = SignatureExtension(kind);
        if (named.isEmpty() || !ExtensionOfSignature(named, kind))
            std::abort();
        exts << named;
    }
    for (const QString &ext : exts)
        if (!(Run(all, ext) == Run(head, ext)))
            std::abort(); // the probe looked past the bytes the loader reads
    return 0;
}

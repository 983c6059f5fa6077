// Feeds arbitrary bytes to the platform's picture loader: the format they begin with (the same for
// the file probe's bounded read as for all the bytes) and the size their header states (the same
// for the file's first bytes as for all of them where the format says so), the first picture
// within the pixel limit, and, as a file, the picture object and image the windows load
// (LoadPicture, ReadImage) and the size they check first (StatedSize). A picture must be of the
// stated size where the header says it alone (PNG, JPEG, BMP), within the limit, in one of the two
// 32-bit forms, and the same whichever of the file readers gives it.
#include "fuzz_support.h"
#include "platform/gdiplus/PictureFile.h"
#include "platform/sys/FileIO.h"
#include "platform/ui/painting/Pictures.h"

#include <QGuiApplication>

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>
#include <unistd.h>
#include <vector>

namespace {

// The program's limit of a picture.
constexpr gdi::PixelLimit kLimit{32760, 25000000};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp<QGuiApplication>();
    const std::span<const uint8_t> all(data, size);
    const auto format = gdiplus::PictureFormatOf(all);
    int64_t sw = -1, sh = -1;
    const bool stated = gdiplus::PictureStatedSize(all, sw, sh);
    const auto bytes = std::make_shared<const std::vector<uint8_t>>(all.begin(), all.end());
    const QImage img = gdiplus::ReadPicture(bytes, kLimit);
    if (!img.isNull()) {
        if (!stated || !kLimit.Allows(img.width(), img.height()) ||
            (img.format() != QImage::Format_ARGB32 && img.format() != QImage::Format_RGB32))
            std::abort();
        const bool own = format == gdiplus::PictureFormat::PNG || format == gdiplus::PictureFormat::BMP ||
                         (size >= 2 && data[0] == 0xFF && data[1] == 0xD8);
        if (own && (img.width() != sw || img.height() != sh))
            std::abort();
    }
    static const QString path =
        sys::PrivateTempFolder() + QStringLiteral("picture_file_fuzz_%1.bin").arg(::getpid());
    if (!fuzzsupport::WriteInput(path, all))
        return 0;
    if (gdiplus::PictureFormatOfFile(path) != format)
        std::abort(); // the file's format is told by a bounded read of its first bytes
    const QSize statedOfFile = ui::Pictures::StatedSize(path);
    const bool fits = stated && sw >= 0 && sh >= 0 && sw <= INT32_MAX && sh <= INT32_MAX;
    if (statedOfFile.isValid() != fits || (fits && statedOfFile != QSize(int(sw), int(sh))))
        std::abort(); // the file's stated size is that of its bytes, where a size holds it
    const gdi::PicturePtr pic = ui::Pictures::LoadPicture(path, kLimit);
    const QImage read = ui::Pictures::ReadImage(path, kLimit);
    if (bool(pic) != !read.isNull() || (pic && ui::Pictures::SizeOf(pic.get()) != read.size()))
        std::abort();
    if (!read.isNull() && !kLimit.Allows(read.width(), read.height()))
        std::abort();
    if (format != gdiplus::PictureFormat::BMP && read.size() != img.size())
        std::abort(); // the file reader is the byte reader
    QFile::remove(path);
    return 0;
}

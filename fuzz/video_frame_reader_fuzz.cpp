// Feeds arbitrary bytes to the video-frame reader through a private file: the open (a stream that
// opens has frames within the reader's bound), the size, the frame count and the duration, then the
// first frames decoded into a buffer of exactly the size the reader gives (so that a conversion
// writing past it shows up under the address sanitizer), and the first frame once more after them
// (the step back to the start of the stream).
#include "fuzz_support.h"
#include "platform/media/VideoFrameReader.h"
#include "platform/sys/FileIO.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <span>
#include <unistd.h>
#include <vector>

namespace {

// Guard bytes after the frame: more than the widest block of pixels a converter writes at once.
constexpr size_t kGuard = 256;
constexpr uint8_t kGuardByte = 0xA5;

void CheckGuard(const std::vector<uint8_t> &pixels, size_t frameBytes) {
    for (size_t i = frameBytes; i < pixels.size(); ++i)
        if (pixels[i] != kGuardByte) {
            std::fprintf(stderr, "the frame reader wrote %zu bytes or more past the frame\n",
                         i - frameBytes + 1);
            std::abort();
        }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString folder = sys::PrivateTempFolder();
    if (folder.isEmpty())
        return 0;
    const QString path = folder + QStringLiteral("video_fuzz_%1.avi").arg(::getpid());
    if (!fuzzsupport::WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;

    media::VideoFrameReader video;
    // The video import's limit.
    const gdi::PixelLimit limit(2000, 3000000);
    if (video.Open(path, limit)) {
        const int32_t w = video.Width(), h = video.Height();
        // An open stream's frames are within the limit.
        if (!limit.Allows(w, h)) {
            std::fprintf(stderr, "opened a stream of %d x %d\n", w, h);
            std::abort();
        }
        const int64_t n = video.FrameCount();
        video.DurationMs();
        const int32_t stride = 4 * w;
        const size_t frameBytes = size_t(stride) * size_t(h);
        std::vector<uint8_t> pixels(frameBytes + kGuard, kGuardByte);
        volatile uint8_t sink = 0;
        for (int64_t i : {int64_t(0), int64_t(1), int64_t(2), int64_t(0), n - 1, n}) {
            if (video.ReadFrame(i, pixels.data(), stride))
                sink = sink ^ pixels[frameBytes - 1];
            CheckGuard(pixels, frameBytes);
        }
        // A stride too small for the frame is refused, not written past.
        video.ReadFrame(0, pixels.data(), stride - 1);
        CheckGuard(pixels, frameBytes);
        video.Close();
    }
    QFile::remove(path);
    return 0;
}

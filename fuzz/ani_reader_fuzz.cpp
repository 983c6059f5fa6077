// Feeds arbitrary bytes to the animated cursor reader through a private file: the open, every query,
// the drawing of the first steps and the extraction of frames and groups into a second file.
#include "codecs/icons/clsCurANI.h"
#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"

#include <QFile>

#include <cstddef>
#include <cstdint>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

// The input as a file (a plain write: the readers only read it).
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    gGdiPlusAvailable = true;
    static const QString folder = sys::PrivateTempFolder();
    const QString path = folder + QStringLiteral("ani_fuzz_%1.ani").arg(::getpid());
    const QString dest = folder + QStringLiteral("ani_fuzz_%1.out").arg(::getpid());
    if (!WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;

    clsCurANI ani;
    ani.OpenANI(path);
    std::vector<uint8_t> rates;
    ani.GetJiffies(path, rates);
    for (int32_t g = 0; g < 3; ++g) {
        int32_t w = 0, h = 0, x = 0, y = 0, bpp = 0;
        ani.GetGroupCount(path, g, g == 1);
        ani.GetFrameWidthAndHeight(path, w, h, g);
        ani.getFrameHotspot(path, x, y, g);
        ani.getFrameBPP(path, bpp, g);
    }
    ani.GetFrameCount(path);
    clsDIB target;
    if (target.CreateBlankDIB(48, 48, 32, 0xFFFFFF)) {
        const int32_t steps = std::min(ani.FrameCount(), 4);
        for (int32_t k = 0; k <= steps; ++k) {
            int32_t w = k % 2 ? 48 : 32, h = w;
            ani.FrameDraw(target.DIBhDC(), k, k % 4, w, h, k == 2 ? -1 : 0x00FF00);
        }
    }
    ani.showANIheader(path);
    ani.showFrameBitmapInfo(path, 1);
    ani.ExtractFrame(dest, path, 1, 1);
    ani.ExtractFrame(dest, path, 0, 0);
    ani.ExtractGroup(dest, path, 1);
    ani.ClearUp();
    QFile::remove(dest);
    QFile::remove(path);
    return 0;
}

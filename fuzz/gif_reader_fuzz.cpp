// Feeds arbitrary bytes to the GIF reader (decoding every frame), to the LZW decoder on its own (the
// bytes taken as a code stream, the image size and code size from the last bytes, guard bytes around
// the image) and to the frame-adding parser through a file. Whatever loads is drawn, run through the
// palette repair, the minimising steps and the frame-difference rebuild, written and read back: the
// written file must load with the same number of frames.
#include "gif/GifLzw.h"
#include "gif/basGIFaniChangePal.h"
#include "gif/basGIFaniMinimize.h"
#include "gif/clsGIF.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <QString>

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <vector>

namespace {

void DecodeRaw(const uint8_t *data, size_t size) {
    if (size < 3)
        return;
    const int w = 1 + data[size - 1] % 48, h = 1 + data[size - 2] % 48;
    const bool interlaced = data[size - 3] & 1;
    const int m = (data[size - 3] >> 1) % 12;
    const int stride = w + 3;
    constexpr size_t guard = 16;
    std::vector<uint8_t> mem(guard + size_t(stride) * size_t(h) + guard, 0xA5);
    GifLzw::Target t{mem.data() + guard, stride, w, h, (data[size - 3] & 0x80) != 0};
    GifLzw::Decode(t, interlaced, m, std::span<const uint8_t>(data, size - 3));
    for (size_t i = 0; i < guard; ++i)
        if (mem[i] != 0xA5 || mem[mem.size() - 1 - i] != 0xA5)
            std::abort();
    for (int y = 0; y < h; ++y)
        for (int x = w; x < stride; ++x)
            if (mem[guard + size_t(y) * size_t(stride) + size_t(x)] != 0xA5)
                std::abort();
}

void Exercise(clsGIF &g) {
    clsDIB target;
    if (target.CreateBlankDIB(64, 48, 32, 0x123456)) {
        for (int16_t f = 1; f <= g.FramesCount(); ++f) {
            g.FrameDraw(target.DIBhDC(), f, 0, 0, f & 1, f & 2);
            g.FrameDrawImage(target.DIBhDC(), f, 1, 1, 9, 7, f & 1);
        }
    }
    RepairPaletteConsistency(g);
    const int16_t n = g.FramesCount();
    if (g.GlobalPaletteExists())
        RemoveUnusedGlobalPaletteEntries(g);
    for (int16_t f = 1; f <= n; ++f)
        if (g.LocalPaletteUsed(f))
            RemoveUnusedLocalPaletteEntries(g, f);
    if (g.GlobalPaletteExists())
        RectifyDuplicateGlobalPaletteEntries(g);
    for (int16_t f = 1; f <= n; ++f)
        if (g.LocalPaletteUsed(f))
            RectifyDuplicateLocalPaletteEntries(g, f);
    RemoveSlackTransparentAreas(g);
    ConvertAllFramesToGlobalPalette(g);
    if (g.GlobalPaletteExists())
        MoveGlobalTransparentEntry(g, 0);
    for (int16_t f = 1; f <= n; ++f)
        MoveLocalTransparentEntry(g, f, 0);
    RebuildFramesPerFrameDifferences(g);
    if (g.GlobalPaletteExists() && n > 0 && !g.LocalPaletteUsed(1))
        ReduceGlobalPaletteColors(g, 16);
    g.Remask_All_Frames();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    DecodeRaw(data, size);

    clsGIF g;
    std::vector<uint8_t> stream(data, data + size);
    if (g.LoadStream(stream, true) == 0) {
        const int16_t frames = g.FramesCount();
        Exercise(g);
        std::vector<uint8_t> out;
        if (!g.SaveToBytes(out, 0, g.CommentText()))
            std::abort(); // the repair leaves a savable document
        clsGIF back;
        if (back.LoadStream(out, true) != 0 || back.FramesCount() != frames)
            std::abort();
    }

    if (size < (1u << 16)) {
        static const QString path =
            sys::PrivateTempFolder() + QStringLiteral("gif_reader_fuzz_%1.gif").arg(qint64(getpid()));
        QFile f(path);
        if (f.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
            f.write(reinterpret_cast<const char *>(data), qint64(size));
            f.close();
            clsGIF a;
            a.SetFirstFrameBgdSize(40, 30);
            if (a.LoadFromGIFFileAddOn(path, 1, 5, 2, size > 0 && (data[0] & 1), true, 0xFFFFFF, 3, 4, false) == 0) {
                a.LoadFromGIFFileAddOn(path, 2, 5, 9, false, false, 0, -2, 0, true);
                a.FrameInsertImage(path, 1);
                a.FrameReplaceImage(path, a.FramesCount());
                a.FrameInsertBlank(2, 0, 0);
                a.FrameCopy(1, a.FramesCount());
                std::vector<uint8_t> out;
                RepairPaletteConsistency(a);
                a.SaveToBytes(out);
            }
            QFile::remove(path);
        }
    }
    return 0;
}

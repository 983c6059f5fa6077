// Feeds arbitrary bytes, as a file called .jpg, .png, .gif and .bmp in turn, to the conversion
// windows' loader in its three variants: the silent loader of Batch Convert and Batch Resize (alpha
// kept and not) and the single-file converter's, which says why it refuses. What loads must keep
// File > Open's limits, its display and raw images of one size; a refusal of the single-file
// converter says one thing, the batch windows none.
#include "files/conversion/ConversionSource.h"
#include "picture_roads.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

namespace {

struct Source : ConversionSource {
    explicit Source(Variant v) : ConversionSource(v) {}
    clsDIB work;
    clsDIB &ScratchDIB() override { return work; }
};

void Check(const Source &s) {
    fuzzroads::CheckPicture(s.DIBdisp.DIBWidth(), s.DIBdisp.DIBHeight());
    if (s.DIBraw.DIBhDIB() &&
        (s.DIBraw.DIBWidth() != s.DIBdisp.DIBWidth() || s.DIBraw.DIBHeight() != s.DIBdisp.DIBHeight()))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzroads::EnsureApp();
    fuzzroads::ForEachName(std::span<const uint8_t>(data, size), [](const QString &path) {
        for (auto v : {ConversionSource::Variant::BatchConvert, ConversionSource::Variant::BatchResize}) {
            for (bool keepAlpha : {true, false}) {
                Source s(v);
                bool keep = keepAlpha;
                if (s.LoadImageFileToDIB(path, keep))
                    Check(s);
                if (!ui::MsgBoxService::Prompts().isEmpty())
                    std::abort(); // the batch windows load silently
            }
        }
        Source f(ConversionSource::Variant::FileConvert);
        const bool loaded = f.LoadImageFile(path);
        fuzzreach::Reached(loaded);
        if (loaded)
            Check(f);
        else if (ui::MsgBoxService::Prompts().size() > 1)
            std::abort();
    });
    return 0;
}

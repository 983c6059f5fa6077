// Feeds arbitrary bytes, as a file called .jpg, .png, .gif and .bmp in turn, to the file browser's
// loader: as a thumbnail, in the full view (the browser's and the full-screen viewer's) and as a
// slide of the show at a screen's size and at the picture's own. A full view or slide must keep
// File > Open's limits, at the size the loader reports; a thumbnail must be no larger.
#include "files/browser/BrowseLoader.h"
#include "picture_roads.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzroads::EnsureApp();
    static BrowseLoader loader;
    fuzzroads::ForEachName(std::span<const uint8_t>(data, size), [](const QString &path) {
        clsDIB dib;
        if (loader.LoadPicFileToDIBbrowse(path, dib, true))
            fuzzroads::CheckPicture(dib.DIBWidth(), dib.DIBHeight());
        clsDIB full;
        const bool loaded = loader.LoadPicFileToDIBbrowse(path, full, false);
        fuzzreach::Reached(loaded);
        if (loaded)
            fuzzroads::CheckPicture(full.DIBWidth(), full.DIBHeight());
        for (int32_t side : {640, 0}) {
            clsDIB slide;
            int32_t w = 0, h = 0;
            if (!loader.LoadPicFileToDIBcover(path, slide, side, side * 3 / 4, w, h))
                continue;
            fuzzroads::CheckPicture(w, h);
            fuzzroads::CheckPicture(slide.DIBWidth(), slide.DIBHeight());
            if (slide.DIBWidth() > w || slide.DIBHeight() > h)
                std::abort(); // a slide is never larger than its picture
        }
    });
    return 0;
}

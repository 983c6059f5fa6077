// Feeds arbitrary bytes, as a file called .jpg, .png, .gif and .bmp in turn, to the second-image
// loader of each of its three windows. What loads must keep File > Open's limits, the load bitmap
// of the size the loader reports; a refusal leaves no bitmap and says at most one thing.
#include "dialogs/secondimage/SecondImageLoader.h"
#include "picture_roads.h"
#include "platform/ui/forms/Form.h"
#include "platform/ui/painting/PictureBox.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzroads::EnsureApp();
    static ui::Form form(QStringLiteral("frmLoaderHost"));
    static ui::PictureBox picNoAutoRedraw(form, QStringLiteral("picNoAutoRedraw"));
    static ui::PictureBox picAuto(form, QStringLiteral("picAuto"));
    fuzzroads::ForEachName(std::span<const uint8_t>(data, size), [](const QString &path) {
        using W = SecondImageLoader::Window;
        for (W w : {W::Tile, W::Layer, W::Comparison}) {
            SecondImageLoader loader(w, picNoAutoRedraw, picAuto);
            loader.AllowedExt = SecondImageLoader::PatternOfLibraries();
            const bool loaded = loader.LoadFile(path);
            fuzzreach::Reached(loaded);
            if (loaded) {
                fuzzroads::CheckPicture(loader.W, loader.H);
                if (loader.LoadDIB.DIBWidth() != loader.W || loader.LoadDIB.DIBHeight() != loader.H)
                    std::abort();
            } else if (loader.LoadDIB.DIBhDIB() || ui::MsgBoxService::Prompts().size() > 1) {
                std::abort();
            }
            ui::MsgBoxService::ClearLog();
        }
    });
    return 0;
}

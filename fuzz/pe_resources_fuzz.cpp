// Feeds arbitrary bytes to the PE resource reader as a library mapped as data, then runs what the
// library icon extractor does with it: the individual and group passes with both options, the group
// count and seek, every group's multi-image file and item files, every individual's one-image file
// and the icon drawn from it. Everything must end (loops, overlapping directories) and stay inside
// the input.
#include "core/basGDIProc.h"
#include "core/basGlobals.h"
#include "fuzz_support.h"
#include "icon/extractors/basIEDLLlib.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

void Pass(bool groups, bool icons) {
    ReleaseRecords();
    gResIconsOption = icons;
    gResGroupPass = groups;
    gResIndividualPass = !groups;
    EnumResourceTypesA(gResModule.get());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    fuzzsupport::EnsureApp();
    static uintptr_t token = 0;
    static const bool started = [] {
        gGdiPlusAvailable = true;
        return GdiplusStart(token);
    }();
    (void)started;

    gResModule = sys::PeModule::FromBytes(std::vector<uint8_t>(data, data + size));
    if (!gResModule)
        return 0;
    Pass(true, true);
    CountGroupItems();
    for (int32_t n = 1; n <= RecordCount() && n <= 64; ++n) {
        SeekIconIndexInGroup(n, 32, 32, 8);
        BuildGroupMultiIconFile(n);
        GroupDirHeader h;
        std::vector<GroupDirEntry> entries;
        if (!ReadGroupDirectory(n, h, entries))
            continue;
        std::vector<uint8_t> image;
        for (size_t i = 0; i < entries.size() && i < 16; ++i) {
            BuildGroupItemSaveFile(n, int32_t(i));
            if (ReadGroupItemImage(n, entries[i], image) == 0)
                continue;
            ItemImage item;
            QString message;
            if (BuildGroupItemFile(entries[i], image, item, message) && !item.isPNG)
                IconResourceToPicture(item.file, 0xFFFFFF);
        }
    }
    for (bool icons : {true, false}) {
        Pass(false, icons);
        for (int32_t n = 1; n <= RecordCount() && n <= 64; ++n) {
            ItemImage item;
            if (FormIndividualFile(n, item) && !item.isPNG && icons)
                IconResourceToPicture(item.file, 0xC0C0C0);
        }
    }
    ReleaseLibrary();
    return 0;
}

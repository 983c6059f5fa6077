// Feeds arbitrary bytes to the EXIF reader as a whole file and asks for every listing, value and
// name it reports.
#include "codecs/clsEXIF.h"

#include <cstddef>
#include <cstdint>
#include <span>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    clsEXIF exif;
    volatile int64_t sink = 0;
    if (exif.ReadEXITInfoBytes(std::span<const uint8_t>(data, size)) == QLatin1String("0")) {
        for (const ExifTagEntry &e : exif.TagEntries())
            sink = sink + e.TagName.size() + e.ValueText.size() + e.ValueCount + int64_t(e.ValueField);
        sink = sink + exif.EndPosEXIF() + exif.LengthEXIF() + exif.IntelByteAlignment();
    }
    sink = sink + exif.ListInfoTags().size() + exif.DateTimeStamp().size() + exif.Width().size();
    sink = sink + exif.ListDateAndSize().size() + exif.Height().size();
    sink = sink + exif.ListDate().size();
    return 0;
}

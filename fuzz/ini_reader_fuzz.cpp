// Feeds arbitrary bytes, as a settings file, to the profile functions. A few keys the program reads
// are read before and after each write; the write of a value must read back as written and must
// leave every other section's values as they were, and so must the removal of the key and of the
// whole section.
#include "fuzz_support.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/IniFile.h"

#include <QCoreApplication>
#include <QFile>

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <span>
#include <unistd.h>

namespace {

using fuzzsupport::WriteInput;

struct Probe {
    const char *section, *key;
};
// Keys of sections other than the one written.
constexpr std::array<Probe, 6> kProbes{{{"Settings", "LastFolder"},
                                        {"settings", "zoom"},
                                        {"SysInfo", "ReportKey"},
                                        {"Recent", "File1"},
                                        {"Options", "Quality"},
                                        {"", ""}}};
const QString kSection = QStringLiteral("Fuzz");
const QString kKey = QStringLiteral("Key");
const QString kNone = QStringLiteral("<none>");

std::array<QString, kProbes.size()> ReadProbes(const QString &path) {
    std::array<QString, kProbes.size()> out;
    for (size_t i = 0; i < kProbes.size(); ++i) {
        out[i] = sys::GetPrivateProfileString(QString::fromLatin1(kProbes[i].section),
                                              QString::fromLatin1(kProbes[i].key), kNone, path);
        if (out[i].size() > 255)
            std::abort(); // values are cut to 255 characters
    }
    return out;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static const QString path = sys::PrivateTempFolder() + QStringLiteral("ini_fuzz_%1.ini").arg(::getpid());
    if (!WriteInput(path, std::span<const uint8_t>(data, size)))
        return 0;
    const auto before = ReadProbes(path);
    sys::GetPrivateProfileString(kSection, kKey, kNone, path, 1);

    const QString value = QStringLiteral("C:/a b/\u00e9t\u00e9 = 1");
    if (!sys::WritePrivateProfileString(kSection, kKey, value, path))
        std::abort();
    if (sys::GetPrivateProfileString(kSection, kKey, kNone, path) != value)
        std::abort(); // a written value reads back
    if (ReadProbes(path) != before)
        std::abort(); // and changes no other section

    if (!sys::WritePrivateProfileString(kSection, kKey, std::nullopt, path) || ReadProbes(path) != before)
        std::abort();
    if (!sys::WritePrivateProfileString(kSection, std::nullopt, std::nullopt, path) ||
        ReadProbes(path) != before)
        std::abort();
    QFile::remove(path);
    return 0;
}

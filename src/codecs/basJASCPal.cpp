#include "codecs/basJASCPal.h"

#include "codecs/basCodecMessage.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Numbers.h"

#include <cmath>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

// Three header lines and 256 entry lines.
constexpr size_t kMaxLines = 259;
// A palette file is a few kilobytes; anything this large is not one.
constexpr int64_t kMaxFileBytes = int64_t(64) << 20;

// Decimal with at least three digits ("000" format): 7 -> "007", -5 -> "-005", 1000 -> "1000".
std::string Format000(int32_t v) {
    std::string digits = std::to_string(v < 0 ? -int64_t(v) : int64_t(v));
    if (digits.size() < 3)
        digits.insert(0, 3 - digits.size(), '0');
    return v < 0 ? "-" + digits : digits;
}

// The leading numeric value of a text, as the toolkit's Val reads it: blanks, tabs and line feeds
// are passed over anywhere, an optional sign, digits, one decimal point; 0 when no number starts it.
double LeadingValue(std::string_view s) {
    std::string num;
    bool dot = false, any = false;
    for (const char c : s) {
        if (c == ' ' || c == '\t' || c == '\n')
            continue;
        if ((c == '+' || c == '-') && num.empty()) {
            num.push_back(c);
        } else if (c >= '0' && c <= '9') {
            num.push_back(c);
            any = true;
        } else if (c == '.' && !dot) {
            num.push_back(c);
            dot = true;
        } else {
            break;
        }
    }
    if (!any)
        return 0.0;
    return std::strtod(num.c_str(), nullptr);
}

// A field as a 16-bit integer: optional surrounding tabs, an optional sign, digits with an optional
// fraction (rounded to the nearest, halves to even). Nothing for anything else or out of range.
std::optional<int16_t> FieldValue(std::string_view s) {
    while (!s.empty() && (s.front() == '\t'))
        s.remove_prefix(1);
    while (!s.empty() && (s.back() == '\t'))
        s.remove_suffix(1);
    if (s.empty())
        return std::nullopt;
    size_t i = 0;
    std::string num;
    if (s[0] == '+' || s[0] == '-')
        num.push_back(s[i++]);
    bool digits = false, dot = false;
    for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
            num.push_back(c);
            digits = true;
        } else if (c == '.' && !dot) {
            num.push_back(c);
            dot = true;
        } else {
            return std::nullopt;
        }
    }
    if (!digits)
        return std::nullopt;
    const double v = num::RoundHalfEven(std::strtod(num.c_str(), nullptr));
    if (v < -32768.0 || v > 32767.0)
        return std::nullopt;
    return int16_t(v);
}

} // namespace

std::vector<uint8_t> BuildJASCPalText(std::span<const JASCEntry> inEntries) {
    std::string text = "JASC-PAL\r\n0100\r\n" + std::to_string(inEntries.size()) + "\r\n";
    for (const auto &e : inEntries)
        text += Format000(e[0]) + " " + Format000(e[1]) + " " + Format000(e[2]) + "\r\n";
    return std::vector<uint8_t>(text.begin(), text.end());
}

bool WriteJASCPalFile(const QString &inFileSpec, std::span<const JASCEntry> inEntries) {
    try {
        return sys::WriteFileAtomic(inFileSpec, BuildJASCPalText(inEntries));
    } catch (...) {
        return false;
    }
}

JASCReadResult ReadJASCPalBytes(std::span<const uint8_t> inBytes, JASCCountRule inRule,
                                JASCPalette &ioPalette) {
    try {
        // Only lines ended by CR LF count; a last line without one is never read.
        size_t pairs = 0;
        for (size_t i = 0; i + 1 < inBytes.size(); ++i)
            if (inBytes[i] == '\r' && inBytes[i + 1] == '\n')
                ++pairs, ++i;
        const size_t wanted = std::min(pairs, kMaxLines);

        // A line ends at CR; an LF right after it belongs to that end. An LF alone is a character.
        std::vector<std::string_view> lines;
        const char *text = reinterpret_cast<const char *>(inBytes.data());
        size_t pos = 0;
        while (lines.size() < wanted && pos < inBytes.size()) {
            size_t end = pos;
            while (end < inBytes.size() && inBytes[end] != '\r')
                ++end;
            lines.emplace_back(text + pos, end - pos);
            pos = end;
            if (pos < inBytes.size())
                ++pos; // the CR
            if (pos < inBytes.size() && inBytes[pos] == '\n')
                ++pos;
        }

        bool header = lines.size() >= 3 && lines[0] == "JASC-PAL" && lines[1] == "0100";
        if (header) {
            if (inRule == JASCCountRule::Exactly256) {
                header = lines[2] == "256";
            } else {
                const double n = LeadingValue(lines[2]);
                header = n >= 1.0 && n <= 256.0;
            }
        }
        if (!header) {
            codecs::ShowMessage(JASCNotRecognizedText(), codecs::ProgramTitle(), codecs::MsgIcon::None);
            return JASCReadResult::NotRecognized;
        }

        ioPalette.fill(JASCEntry{0, 0, 0});
        for (size_t k = 3; k < lines.size(); ++k) {
            const std::string_view line = lines[k];
            if (line.empty())
                continue;
            std::vector<std::string_view> fields;
            size_t start = 0;
            for (size_t i = 0; i <= line.size(); ++i) {
                if (i == line.size() || line[i] == ' ') {
                    fields.push_back(line.substr(start, i - start));
                    start = i + 1;
                }
            }
            if (fields.size() != 3)
                continue;
            JASCEntry e{};
            for (size_t c = 0; c < 3; ++c) {
                const auto v = FieldValue(fields[c]);
                if (!v)
                    return JASCReadResult::Failed;
                e[c] = *v;
            }
            ioPalette[k - 3] = e;
        }
        return JASCReadResult::Loaded;
    } catch (...) {
        return JASCReadResult::Failed;
    }
}

JASCReadResult ReadJASCPalFile(const QString &inFileSpec, JASCCountRule inRule, JASCPalette &ioPalette) {
    const auto bytes = sys::ReadFileBytes(inFileSpec, kMaxFileBytes);
    if (!bytes || bytes->empty())
        return JASCReadResult::Failed;
    return ReadJASCPalBytes(*bytes, inRule, ioPalette);
}

#include "platform/sys/IniFile.h"

#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

#include <QByteArrayView>
#include <QStringDecoder>
#include <QStringList>

namespace sys {
namespace {

// Largest settings file read (a profile file is small; anything bigger is not ours).
constexpr int64_t kMaxIniBytes = 16 * 1024 * 1024;

constexpr char kUtf8Bom[] = "\xEF\xBB\xBF";

// A line of the file: UTF-8 when its bytes are valid UTF-8, else the classic single-byte form
// (Windows-1252). Lines are judged one by one, so a file that an older version added a line to
// in the classic form reads right throughout.
QString LineText(QByteArrayView bytes) {
    // The file's byte-order mark is taken off before; one at the start of a line is text.
    QStringDecoder utf8(QStringDecoder::Utf8,
                        QStringDecoder::Flag::Stateless | QStringDecoder::Flag::ConvertInitialBom);
    QString text = utf8.decode(bytes);
    if (utf8.hasError())
        return FromCp1252(bytes.toByteArray());
    return text;
}

// The lines of the file; bom tells whether it began with the UTF-8 byte-order mark.
QStringList ReadLines(const QString &path, bool &exists, bool &bom) {
    const auto bytes = ReadFileBytes(path, kMaxIniBytes);
    exists = bytes.has_value();
    bom = false;
    if (!bytes) return {};
    QByteArrayView all(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size()));
    if (all.startsWith(kUtf8Bom)) {
        bom = true;
        all = all.sliced(3);
    }
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i <= all.size(); ++i) {
        if (i < all.size() && all[i] != '\r' && all[i] != '\n')
            continue;
        lines.append(LineText(all.sliced(start, i - start)));
        if (i + 1 < all.size() && all[i] == '\r' && all[i + 1] == '\n')
            ++i;
        start = i + 1;
    }
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

// Written as UTF-8, with the byte-order mark when the file had one.
bool WriteLines(const QString &path, const QStringList &lines, bool bom) {
    QString text;
    for (const QString &l : lines) text += l + QLatin1Char('\n');
    const QByteArray bytes = (bom ? QByteArray(kUtf8Bom) : QByteArray()) + text.toUtf8();
    return WriteFileAtomic(path, std::span(reinterpret_cast<const uint8_t *>(bytes.constData()), size_t(bytes.size())));
}

// The section name of a "[name]" line, or nothing.
std::optional<QString> SectionOf(const QString &line) {
    const QString t = line.trimmed();
    if (!t.startsWith(QLatin1Char('['))) return std::nullopt;
    const qsizetype close = t.indexOf(QLatin1Char(']'));
    if (close < 0) return std::nullopt;
    return t.mid(1, close - 1).trimmed();
}

// The key of a "key=value" line, or nothing.
std::optional<QString> KeyOf(const QString &line, QString *value = nullptr) {
    const QString t = line.trimmed();
    if (t.isEmpty() || t.startsWith(QLatin1Char(';'))) return std::nullopt;
    const qsizetype eq = t.indexOf(QLatin1Char('='));
    if (eq < 0) return std::nullopt;
    if (value) *value = t.mid(eq + 1).trimmed();
    return t.left(eq).trimmed();
}

bool Same(const QString &a, const QString &b) { return a.compare(b, Qt::CaseInsensitive) == 0; }

// First and one-past-last line of a section's body; -1 when absent.
void FindSection(const QStringList &lines, const QString &section, qsizetype &head, qsizetype &end) {
    head = -1;
    end = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const auto s = SectionOf(lines[i]);
        if (!s) continue;
        if (head >= 0) {
            end = i;
            return;
        }
        if (Same(*s, section)) head = i;
    }
    if (head >= 0) end = lines.size();
}

} // namespace

QString GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                                const QString &path, int bufferChars) {
    const int maxChars = bufferChars > 0 ? bufferChars - 1 : 0;
    bool exists = false, bom = false;
    const QStringList lines = ReadLines(path, exists, bom);
    qsizetype head, end;
    FindSection(lines, section, head, end);
    QString result = defaultValue;
    if (head >= 0) {
        for (qsizetype i = head + 1; i < end; ++i) {
            QString v;
            const auto k = KeyOf(lines[i], &v);
            if (k && Same(*k, key)) {
                if (v.size() >= 2 && ((v.front() == '"' && v.back() == '"') || (v.front() == '\'' && v.back() == '\'')))
                    v = v.mid(1, v.size() - 2);
                result = v;
                break;
            }
        }
    }
    // A character outside the 16-bit range is not cut in two.
    if (result.size() > maxChars && maxChars > 0 && result[maxChars - 1].isHighSurrogate())
        return result.left(maxChars - 1);
    return result.left(maxChars);
}

bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path) {
    bool exists = false, bom = false;
    QStringList lines = ReadLines(path, exists, bom);
    qsizetype head, end;
    FindSection(lines, section, head, end);

    if (!key) { // remove the whole section
        if (head < 0) return exists;
        lines.erase(lines.begin() + head, lines.begin() + end);
        return WriteLines(path, lines, bom);
    }
    qsizetype found = -1;
    if (head >= 0) {
        for (qsizetype i = head + 1; i < end; ++i) {
            const auto k = KeyOf(lines[i]);
            if (k && Same(*k, *key)) {
                found = i;
                break;
            }
        }
    }
    if (!value) { // remove the key
        if (found < 0) return true;
        lines.removeAt(found);
        return WriteLines(path, lines, bom);
    }
    const QString line = *key + QLatin1Char('=') + *value;
    if (found >= 0) {
        lines[found] = line;
    } else if (head >= 0) {
        qsizetype at = end;
        while (at > head + 1 && lines[at - 1].trimmed().isEmpty()) --at; // after the section's last line
        lines.insert(at, line);
    } else {
        if (!lines.isEmpty() && !lines.back().trimmed().isEmpty()) lines.append(QString());
        lines.append(QLatin1Char('[') + section + QLatin1Char(']'));
        lines.append(line);
    }
    return WriteLines(path, lines, bom);
}

} // namespace sys

#include "platform/sys/IniFile.h"

#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

#include <QStringList>

namespace sys {
namespace {

// Largest settings file read (a profile file is small; anything bigger is not ours).
constexpr int64_t kMaxIniBytes = 16 * 1024 * 1024;

QStringList ReadLines(const QString &path, bool &exists) {
    const auto bytes = ReadFileBytes(path, kMaxIniBytes);
    exists = bytes.has_value();
    if (!bytes) return {};
    QString text = FromCp1252(QByteArray(reinterpret_cast<const char *>(bytes->data()), qsizetype(bytes->size())));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    QStringList lines = text.split(QLatin1Char('\n'));
    if (!lines.isEmpty() && lines.back().isEmpty()) lines.removeLast();
    return lines;
}

bool WriteLines(const QString &path, const QStringList &lines) {
    QString text;
    for (const QString &l : lines) text += l + QLatin1Char('\n');
    const QByteArray bytes = ToCp1252(text);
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
    bool exists = false;
    const QStringList lines = ReadLines(path, exists);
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
    return result.left(maxChars);
}

bool WritePrivateProfileString(const QString &section, const std::optional<QString> &key,
                               const std::optional<QString> &value, const QString &path) {
    bool exists = false;
    QStringList lines = ReadLines(path, exists);
    qsizetype head, end;
    FindSection(lines, section, head, end);

    if (!key) { // remove the whole section
        if (head < 0) return exists;
        lines.erase(lines.begin() + head, lines.begin() + end);
        return WriteLines(path, lines);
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
        return WriteLines(path, lines);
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
    return WriteLines(path, lines);
}

} // namespace sys

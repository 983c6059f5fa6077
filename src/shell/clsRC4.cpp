// The RC4 cipher.
#include "shell/clsRC4.h"

#include "core/basQvMainPro.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

#include <QFileInfo>

#include <utility>

void clsRC4::setKeyUsed(const QString &inNewKey) {
    if (inNewKey == m_Key)
        return;
    m_Key = inNewKey;
    const QByteArray key = sys::ToCp1252(inNewKey);
    for (int i = 0; i < 256; ++i)
        m_sBox[size_t(i)] = uint8_t(i);
    if (key.isEmpty())
        return; // no key bytes: the schedule stays the identity
    int j = 0;
    for (int i = 0; i < 256; ++i) {
        j = (j + uint8_t(key[i % key.size()]) + m_sBox[size_t(i)]) % 256;
        std::swap(m_sBox[size_t(i)], m_sBox[size_t(j)]);
    }
}

void clsRC4::EncryptByte(std::vector<uint8_t> &m_arrByte, const QString &inKey) {
    if (!inKey.isEmpty())
        setKeyUsed(inKey);
    std::array<uint8_t, 256> s = m_sBox;
    int i = 0, j = 0;
    for (uint8_t &b : m_arrByte) {
        i = (i + 1) % 256;
        j = (j + s[size_t(i)]) % 256;
        std::swap(s[size_t(i)], s[size_t(j)]);
        b ^= s[size_t((s[size_t(i)] + s[size_t(j)]) % 256)];
    }
}

bool clsRC4::cipherFile(const QString &InFile, const QString &OutFile, const QString &inKey,
                        bool inOverWrite) {
    if (!FileExists(InFile))
        return false;
    if (!inOverWrite && QFileInfo::exists(OutFile))
        return false;
    auto bytes = sys::ReadFileBytes(InFile);
    if (!bytes || bytes->empty())
        return false;
    EncryptByte(*bytes, inKey);
    // Written beside the target and renamed over it: a failed write keeps the earlier copy, and a
    // read-only copy is refused rather than replaced.
    return sys::WriteFileAtomic(OutFile, *bytes);
}

bool clsRC4::RC4EncryptFile(const QString &InFile, const QString &OutFile, const QString &inKey,
                            bool inOverWrite) {
    return cipherFile(InFile, OutFile, inKey, inOverWrite);
}

bool clsRC4::RC4DecryptFile(const QString &InFile, const QString &OutFile, const QString &inKey,
                            bool inOverWrite) {
    return cipherFile(InFile, OutFile, inKey, inOverWrite);
}

QString clsRC4::EncryptString(const QString &Text, const QString &inKey, bool OutputInHex) {
    const QByteArray in = sys::ToCp1252(Text);
    std::vector<uint8_t> bytes(in.begin(), in.end());
    EncryptByte(bytes, inKey);
    if (!OutputInHex)
        return sys::FromCp1252(
            QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
    const size_t need = bytes.size() * 2;
    if (m_Buffer.size() < need)
        m_Buffer.resize((need / 1024 + 1) * 1024);
    static const char digits[] = "0123456789ABCDEF";
    m_BufferUsed = 0;
    for (uint8_t b : bytes) {
        m_Buffer[m_BufferUsed++] = uint8_t(digits[b >> 4]);
        m_Buffer[m_BufferUsed++] = uint8_t(digits[b & 15]);
    }
    return QString::fromLatin1(reinterpret_cast<const char *>(m_Buffer.data()), qsizetype(m_BufferUsed));
}

QString clsRC4::DecryptString(QString &Text, const QString &inKey, bool IsTextInHex) {
    if (IsTextInHex) {
        QByteArray raw;
        for (qsizetype i = 0; i + 1 < Text.size(); i += 2) {
            bool ok = false;
            const int v = Text.mid(i, 2).toInt(&ok, 16);
            raw.append(char(ok ? v : 0));
        }
        Text = sys::FromCp1252(raw);
    }
    const QByteArray in = sys::ToCp1252(Text);
    std::vector<uint8_t> bytes(in.begin(), in.end());
    EncryptByte(bytes, inKey);
    return sys::FromCp1252(QByteArray(reinterpret_cast<const char *>(bytes.data()), qsizetype(bytes.size())));
}

#pragma once
// The RC4 stream cipher over byte arrays, texts and whole files. Every call starts the key stream
// afresh from the key schedule, so enciphering and deciphering are the same operation.
#include <QString>

#include <array>
#include <cstdint>
#include <vector>

class clsRC4 {
public:
    void setKeyUsed(const QString &inNewKey);
    void EncryptByte(std::vector<uint8_t> &m_arrByte, const QString &inKey);
    void DecryptByte(std::vector<uint8_t> &m_arrByte, const QString &inKey) { EncryptByte(m_arrByte, inKey); }
    bool RC4EncryptFile(const QString &InFile, const QString &OutFile, const QString &inKey,
                        bool inOverWrite);
    bool RC4DecryptFile(const QString &InFile, const QString &OutFile, const QString &inKey,
                        bool inOverWrite);
    QString EncryptString(const QString &Text, const QString &inKey, bool OutputInHex);
    QString DecryptString(QString &Text, const QString &inKey, bool IsTextInHex);

private:
    bool cipherFile(const QString &InFile, const QString &OutFile, const QString &inKey, bool inOverWrite);
    QString m_Key;
    std::array<uint8_t, 256> m_sBox{};
    // The buffer of the hexadecimal forms, grown in steps of 1024 bytes.
    std::vector<uint8_t> m_Buffer;
    size_t m_BufferUsed = 0;
};

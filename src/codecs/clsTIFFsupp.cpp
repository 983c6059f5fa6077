/*
 * Turns a TIFF file on disk or in memory into a table of directories and five per-page value lists
 * that the accessors and name functions answer from. Both entry points clear the old results and
 * wrap their source in a bounds-checked read function, so Probe and ReadPageTags work the same on
 * either. Probe settles the byte order, walks the directory chain, sizes the lists to the page
 * count and then has the tags read. The read function and file length are set for one probe only,
 * and ReadValue depends on both.
 */
#include "codecs/clsTIFFsupp.h"

#include "platform/sys/ByteReader.h"

#include <QFile>

#include <algorithm>
#include <cstring>
#include <unordered_set>

namespace {

constexpr uint16_t kTagImageWidth = 256;
constexpr uint16_t kTagImageLength = 257;
constexpr uint16_t kTagBitsPerSample = 258;
constexpr uint16_t kTagCompression = 259;
constexpr uint16_t kTagPhotometric = 262;

// Bytes of one value of a field type this probe reads; 0 for the others.
int32_t TypeSize(int64_t type) {
    // A size of 0 is the refusal signal: ReadPageTags fails the page when a tag it uses has such a
    // type, for example RATIONAL (5).
    switch (type) {
    case 1: // BYTE
    case 2: // ASCII
    case 6: // SBYTE
        return 1;
    case 3: // SHORT
        return 2;
    case 4: // LONG
    case 9: // SLONG
        return 4;
    default:
        return 0;
    }
}

QString CodeText(const char *unknown, int32_t v) {
    QString s = QString::fromLatin1(unknown) + QString::number(v);
    // A negative code may be a 16-bit one that was sign-extended, so its unsigned reading is shown
    // too: -15536 + 65536 gives "-15536 or 50000".
    if (v < 0)
        s += QStringLiteral(" or ") + QString::number(int64_t(v) + 65536);
    return s;
}

} // namespace

clsTIFFsupp::clsTIFFsupp() {
    ClearUp();
}

void clsTIFFsupp::ClearUp() {
    m_Pages.clear();
    for (auto *list : {&m_Width, &m_Height, &m_BPP, &m_Compression, &m_Photometric})
        list->assign(1, 0);
}

int32_t clsTIFFsupp::ValueOf(const std::vector<int32_t> &list, int32_t inPage) const {
    // Both limits are needed: after ClearUp the page count can still be 3 while each list holds
    // one entry.
    if (inPage < 0 || inPage >= m_PageCount || size_t(inPage) >= list.size())
        return 0;
    return list[size_t(inPage)];
}

QString clsTIFFsupp::CompressionString(int32_t inPage) const {
    // Checked here as well as in ValueOf, because the 0 returned for a page out of range would
    // otherwise read as "Unknown comp code 0" instead of an empty string.
    if (inPage < 0 || inPage >= m_PageCount)
        return {};
    const int32_t v = Compression(inPage);
    switch (v) {
    case 1:
        return QStringLiteral("No compression");
    case 2:
        return QStringLiteral("CCITT Group 3 comp");
    case 4:
        return QStringLiteral("CCITT Group 4 comp");
    case 5:
        return QStringLiteral("LZW compression");
    case 7:
        return QStringLiteral("JPEG compression");
    case 8:
        return QStringLiteral("ZIP compression");
    case 32773:
    // The same 16 bits read as signed: 32773 - 65536 = -32763. A SHORT field yields the positive
    // form, a LONG or SLONG field can hold the negative one.
    case -32763:
        return QStringLiteral("PackBits compression");
    default:
        return CodeText("Unknown comp code ", v);
    }
}

QString clsTIFFsupp::PhotoMetricInterpretationString(int32_t inPage) const {
    if (inPage < 0 || inPage >= m_PageCount)
        return {};
    const int32_t v = PhotoMetricInterpretation(inPage);
    switch (v) {
    case 0:
        return QStringLiteral("WhiteIsZero");
    case 1:
        return QStringLiteral("BlackIsZero");
    case 2:
        return QStringLiteral("RGB");
    case 3:
        return QStringLiteral("RGB Palette");
    case 4:
        return QStringLiteral("Transparency mask");
    case 5:
        return QStringLiteral("CMYK");
    case 6:
        return QStringLiteral("YCbCr");
    case 8:
        return QStringLiteral("CIELab");
    default:
        return CodeText("Unknown ColorSpace code ", v);
    }
}

bool clsTIFFsupp::TestTIFF(const QString &inFileSpec, bool inGetAllTagValues) {
    ClearUp();
    QFile f(inFileSpec);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const qint64 length = f.size();
    if (length < 0)
        return false;
    const ReadAt read = [&f, length](uint64_t offset, size_t n, uint8_t *dst) -> bool {
        // The offset is compared first, so the subtraction cannot wrap below zero; adding offset
        // and n instead could overflow.
        if (offset > uint64_t(length) || n > uint64_t(length) - offset)
            return false;
        if (!f.seek(qint64(offset)))
            return false;
        return f.read(reinterpret_cast<char *>(dst), qint64(n)) == qint64(n);
    };
    return Probe(uint64_t(length), read, inGetAllTagValues);
}

bool clsTIFFsupp::TestTIFFBytes(std::span<const uint8_t> inBytes, bool inGetAllTagValues) {
    ClearUp();
    const io::ByteReader file(inBytes);
    const ReadAt read = [&file](uint64_t offset, size_t n, uint8_t *dst) -> bool {
        if (offset > file.size())
            return false;
        const auto s = file.at(size_t(offset), n);
        // A span shorter than asked for counts as a failed read, so no partial value gets through.
        if (s.size() != n)
            return false;
        if (n)
            std::memcpy(dst, s.data(), n);
        return true;
    };
    return Probe(inBytes.size(), read, inGetAllTagValues);
}

int64_t clsTIFFsupp::ReadValue(uint64_t inOffset, int32_t inSize) const {
    if (!m_Read || (inSize != 1 && inSize != 2 && inSize != 4))
        return 0;
    // Failure and a stored zero look alike to callers, and they rely on it: an unreadable next
    // link ends the chain, and an unreadable entry count makes an empty directory.
    if (inOffset > m_FileLength || uint64_t(inSize) > m_FileLength - inOffset)
        return 0;
    uint8_t b[4] = {0, 0, 0, 0};
    if (!(*m_Read)(inOffset, size_t(inSize), b))
        return 0;
    io::ByteReader r(b, size_t(inSize));
    switch (inSize) {
    case 1:
        return r.u8();
    case 2:
        return m_BigEndian ? r.u16be() : r.u16le();
    default:
        return m_BigEndian ? r.i32be() : r.i32le();
    }
}

bool clsTIFFsupp::Probe(uint64_t fileLength, const ReadAt &readAt, bool inGetAllTagValues) {
    // Points at the caller's function object, which lives only as long as the call; Done resets
    // the pointer on every return path.
    m_Read = &readAt;
    m_FileLength = fileLength;
    struct Done {
        clsTIFFsupp *self;
        ~Done() { self->m_Read = nullptr; }
    } done{this};

    uint8_t header[16] = {};
    const size_t have = size_t(std::min<uint64_t>(16, fileLength));
    if (have < 8 || !readAt(0, have, header))
        return false;
    // The byte order has to be settled before the first ReadValue, which uses it for the 42 check
    // just below.
    if (header[0] == 'I' && header[1] == 'I')
        m_BigEndian = false;
    else if (header[0] == 'M' && header[1] == 'M')
        m_BigEndian = true;
    else
        return false;
    if (ReadValue(2, 2) != 42)
        return false;

    int64_t offset = ReadValue(4, 4);
    m_PageCount = 0;
    std::unordered_set<int64_t> visited;
    // Offsets are read as signed 32-bit numbers, so a zero or negative one ends the chain.
    while (offset > 0) {
        // A directory met a second time would start the chain over: it ends here.
        if (!visited.insert(offset).second)
            break;
        PageEntry page;
        page.offset = uint32_t(offset);
        page.entries = uint16_t(ReadValue(uint64_t(offset), 2));
        m_Pages.push_back(page);
        ++m_PageCount;
        // The link follows the two-byte count and the 12-byte entries: a directory at 16 with 5
        // entries has it at 16 + 2 + 60 = 78.
        int64_t next = ReadValue(uint64_t(offset) + 2 + 12 * uint64_t(page.entries), 4);
        if (next >= int64_t(fileLength))
            next = 0;
        offset = next;
    }
    if (m_PageCount == 0)
        return false;

    // All pages get a slot even when only page 0 is read, so the others report 0 and ReadPageTags
    // can index by page.
    for (auto *list : {&m_Width, &m_Height, &m_BPP, &m_Compression, &m_Photometric})
        list->assign(size_t(m_PageCount), 0);
    const int32_t last = inGetAllTagValues ? m_PageCount : 1;
    for (int32_t p = 0; p < last; ++p)
        if (!ReadPageTags(p))
            return false;
    return true;
}

bool clsTIFFsupp::ReadPageTags(int32_t inPage) {
    if (!m_Read || inPage < 0 || inPage >= m_PageCount || size_t(inPage) >= m_Pages.size())
        return true;
    const PageEntry &page = m_Pages[size_t(inPage)];
    // The first entry of a tag is the one the decoder reads (libtiff passes over later ones).
    std::unordered_set<int64_t> seen;
    for (uint32_t e = 0; e < page.entries; ++e) {
        // Within an entry the tag is at 0, the type at 2, the count at 4 and the value or its
        // offset at 8.
        const uint64_t entry = uint64_t(page.offset) + 2 + 12 * uint64_t(e);
        const int64_t tag = ReadValue(entry, 2);
        // The order of the tests matters: unused tags and repeats are skipped before their type is
        // looked at, so a RATIONAL resolution tag does not fail the page.
        if ((tag != kTagImageWidth && tag != kTagImageLength && tag != kTagBitsPerSample &&
             tag != kTagCompression && tag != kTagPhotometric) ||
            !seen.insert(tag).second)
            continue;
        const int64_t type = ReadValue(entry + 2, 2);
        const int64_t count = ReadValue(entry + 4, 4);
        const int32_t size = TypeSize(type);
        if (size == 0)
            return false;
        // Only the type's own size is read, since short values sit at the front of the field. A
        // big-endian SHORT 640 read as four bytes would come out as 640 * 65536.
        const int32_t value = int32_t(ReadValue(entry + 8, size));
        const size_t p = size_t(inPage);
        switch (tag) {
        case kTagImageWidth:
            m_Width[p] = value;
            break;
        case kTagImageLength:
            m_Height[p] = value;
            break;
        case kTagCompression:
            m_Compression[p] = value;
            break;
        case kTagPhotometric:
            m_Photometric[p] = value;
            break;
        // Any tag let through by the filter above without a case of its own would land here and
        // overwrite the bits per pixel.
        default: // BitsPerSample
            if (count == 1) {
                m_BPP[p] = value;
            } else if (count == 3) {
                // Three samples: their sum, read where the field keeps them (in the entry when they
                // fit in its four bytes, else at the offset it holds); 24 when they cannot be read.
                uint64_t at = entry + 8;
                // Three BYTEs fit in the entry; three SHORTs take 6 bytes, so the field is read
                // again in full as an offset. The unsigned cast keeps a high offset from turning
                // negative.
                if (3 * size > 4)
                    at = uint64_t(uint32_t(ReadValue(entry + 8, 4)));
                if (at + uint64_t(3 * size) <= m_FileLength) {
                    int64_t sum = 0;
                    for (int32_t k = 0; k < 3; ++k)
                        sum += ReadValue(at + uint64_t(k * size), size);
                    // Three LONG samples can add up to more than 32 bits hold, so the sum is taken
                    // in 64 bits and clamped.
                    m_BPP[p] = int32_t(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
                } else {
                    m_BPP[p] = 24;
                }
            } else if (count == 4) {
                m_BPP[p] = 32;
            }
            break;
        }
    }
    return true;
}

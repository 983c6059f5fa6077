#include "codecs/clsEXIF.h"

#include "core/basQvMainPro.h"
#include "platform/sys/EventPump.h"
#include "platform/sys/FileIO.h"
#include "platform/sys/Text1252.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <cfloat>
#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

#include <sys/stat.h>

namespace {

// Byte sizes of the TIFF field types 0 to 12.
constexpr int kTypeSizes[13] = {0, 1, 1, 2, 4, 8, 1, 1, 2, 4, 8, 4, 8};

struct TagRow {
    int32_t number;
    const char *name;
};
constexpr TagRow kTags[61] = {
    {0x010E, "ImageDescription"},
    {0x010F, "Manufacturer"},
    {0x0110, "Model"},
    {0x0112, "OrientationRowColumn"},
    {0x011A, "XResolution"},
    {0x011B, "YResolution"},
    {0x0128, "ResolutionUnit"},
    {0x0131, "Software"},
    {0x0132, "DateTime"},
    {0x013E, "WhitePoint"},
    {0x013F, "PrimaryChromaticities"},
    {0x0211, "YCbCrCoefficients"},
    {0x0213, "YCbCrPositioning"},
    {0x0214, "ReferenceBlackWhite"},
    {0x8298, "Copyright"},
    {0x8769, "ExifOffset"},
    {0x829A, "ExposureTime"},
    {0x829D, "FNumber"},
    {0x8822, "ExposureProgram"},
    {0x8827, "ISOSpeedRatings"},
    {0x9000, "ExifVersion"},
    {0x9003, "DateTimeOriginal"},
    {0x9004, "DateTimeDigitized"},
    {0x9101, "ComponentsConfiguration"},
    {0x9102, "CompressedBitsPerPixel"},
    {0x9201, "ShutterSpeedValue"},
    {0x9202, "ApertureValue"},
    {0x9203, "BrightnessValue"},
    {0x9204, "ExposureBiasValue"},
    {0x9205, "MaxApertureValue"},
    {0x9206, "SubjectDistance"},
    {0x9207, "MeteringMode"},
    {0x9208, "LightSource"},
    {0x9209, "Flash"},
    {0x920A, "FocalLength"},
    {0x927C, "ManufacturerNote"},
    {0x9286, "UserComment"},
    {0x9290, "SubsecTime"},
    {0x9291, "SubsecTimeOriginal"},
    {0x9292, "SubsecTimeDigitized"},
    {0xA000, "FlashPixVersion"},
    {0xA001, "ColorSpace"},
    {0xA002, "ExifOriginalImageWidth"},
    {0xA003, "ExifOriginalImageHeight"},
    {0xA004, "RelatedSoundFile"},
    {0xA005, "ExifInteroperabilityOffset"},
    {0xA20E, "FocalPlaneXResolution"},
    {0xA20F, "FocalPlaneYResolution"},
    {0xA210, "FocalPlaneResolutionUnit"},
    {0xA215, "ExposureIndex"},
    {0xA217, "SensingMethod"},
    {0xA300, "FileSource"},
    {0xA301, "SceneType"},
    {0xA302, "CFAPattern"},
    {0xA402, "ExposureMode"},
    {0xA403, "WhiteBalance"},
    {0xA404, "ZoomRatio"},
    {0xA408, "Contrast"},
    {0xA409, "Saturation"},
    {0xA40A, "Sharpness"},
    {0xA40C, "SubjectDistanceRange"},
};

constexpr int32_t kExifOffset = 0x8769;
constexpr int32_t kInteropOffset = 0xA005;
constexpr int32_t kMaxTableIndex = 32767;

// The marker scan looks at pairs starting at 1-based odd positions 3 .. 1999 (0-based 2 .. 1998).
constexpr size_t kLastScanPair = 1998;
// Enough of a file's start for every read: the scan, a segment of the largest length after the last
// pair the scan examines, and the "Exif" and TIFF headers.
constexpr size_t kHeadBytes = kLastScanPair + 2 + 65535 + 16;

constexpr uint8_t kExifHeader[6] = {'E', 'x', 'i', 'f', 0, 0};

// Any fault of the structure or of a value while a block is read; caught by the read itself.
struct ReadFault {};

// The first bytes of a file, its length and its last two bytes.
struct FileHead {
    std::vector<uint8_t> head;
    uint64_t length = 0;
    uint8_t last2[2] = {0, 0};
};

std::optional<FileHead> ReadFileHead(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return std::nullopt;
    const qint64 n = f.size();
    if (n < 2)
        return std::nullopt;
    FileHead h;
    h.length = uint64_t(n);
    h.head.resize(size_t(std::min<qint64>(n, qint64(kHeadBytes))));
    if (f.read(reinterpret_cast<char *>(h.head.data()), qint64(h.head.size())) != qint64(h.head.size()))
        return std::nullopt;
    if (!f.seek(n - 2) || f.read(reinterpret_cast<char *>(h.last2), 2) != 2)
        return std::nullopt;
    return h;
}

bool IsJpegByEnds(std::span<const uint8_t> head, const uint8_t last2[2]) {
    return head.size() >= 2 && head[0] == 0xFF && head[1] == 0xD8 && last2[0] == 0xFF && last2[1] == 0xD9;
}

// The 0-based position of the first FF E1 pair of the scan; nothing when the scan meets none (or
// the file ends first).
std::optional<size_t> FindApp1(std::span<const uint8_t> head) {
    for (size_t o = 2; o <= kLastScanPair && o + 2 <= head.size(); o += 2)
        if (head[o] == 0xFF && head[o + 1] == 0xE1)
            return o;
    return std::nullopt;
}

// The 0-based end of the segment whose marker stands at p (the first byte after it), or nothing
// when its length field is not in the bytes.
std::optional<size_t> SegmentEnd(std::span<const uint8_t> head, size_t p) {
    const auto len = io::ByteReader(head).at(p + 2, 2);
    if (len.size() != 2)
        return std::nullopt;
    return p + 2 + (size_t(len[0]) << 8 | len[1]);
}

bool HasExifHeaderAt(std::span<const uint8_t> bytes, size_t at) {
    const auto h = io::ByteReader(bytes).at(at, 6);
    return h.size() == 6 && std::memcmp(h.data(), kExifHeader, 6) == 0;
}

// The leading decimal number of a text: spaces, a sign, digits, a fraction and an exponent; 0 when
// the text does not start with a number.
double LeadingNumber(const QString &text) {
    const QByteArray s = text.toLatin1();
    size_t i = 0;
    const size_t n = size_t(s.size());
    while (i < n && (s[i] == ' ' || s[i] == '\t'))
        ++i;
    std::string num;
    if (i < n && (s[i] == '-' || s[i] == '+'))
        num += s[i++];
    bool digits = false;
    while (i < n && s[i] >= '0' && s[i] <= '9')
        num += s[i++], digits = true;
    if (i < n && s[i] == '.') {
        num += s[i++];
        while (i < n && s[i] >= '0' && s[i] <= '9')
            num += s[i++], digits = true;
    }
    if (!digits)
        return 0;
    if (i < n && (s[i] == 'e' || s[i] == 'E')) {
        size_t j = i + 1;
        std::string exp = "e";
        if (j < n && (s[j] == '-' || s[j] == '+'))
            exp += s[j++];
        bool expDigits = false;
        while (j < n && s[j] >= '0' && s[j] <= '9')
            exp += s[j++], expDigits = true;
        if (expDigits)
            num += exp;
    }
    return std::strtod(num.c_str(), nullptr);
}

// A number's text as the leading-number rule reads it back: whole numbers in plain digits.
QString PlainNumber(double v) {
    if (v == std::trunc(v) && std::fabs(v) < 1e15)
        return QString::number(v, 'f', 0);
    return QString::number(v, 'g', 15);
}

QString WholeNumber(double v) {
    return QString::number(v, 'f', 0);
}

// The pattern "0", "0.0" or "0.000": rounded to that many decimals, halves away from zero, with the
// locale's decimal separator. A result that does not fit a double is a fault.
QString FormatDecimals(double x, int decimals) {
    const double scale = decimals == 0 ? 1 : decimals == 1 ? 10 : 1000;
    const double s = std::fabs(x) * scale;
    if (!std::isfinite(s))
        throw ReadFault{};
    double units = std::floor(s);
    const double frac = s - units;
    // A half that the binary fraction shows just below .5 (1.005 is 1.00499999...) still rounds up.
    if (frac >= 0.5 || 0.5 - frac <= 8 * DBL_EPSILON * std::max(1.0, s))
        units += 1;
    QString digits = QString::number(units, 'f', 0);
    if (decimals > 0) {
        while (digits.size() <= decimals)
            digits.prepend(u'0');
        digits.insert(digits.size() - decimals, QLocale().decimalPoint());
    }
    if (x < 0 && units != 0)
        digits.prepend(u'-');
    return digits;
}

QString Label(const QString &name, int32_t v) {
    struct Row {
        const char *name;
        int32_t value;
        const char *label;
    };
    static const Row kLabels[] = {
        {"OrientationRowColumn", 1, "[Top, Left]"},
        {"OrientationRowColumn", 2, "[Top, Right]"},
        {"OrientationRowColumn", 3, "[Bottom, Right]"},
        {"OrientationRowColumn", 4, "[Bottom, Left]"},
        {"OrientationRowColumn", 5, "[Left, Top]"},
        {"OrientationRowColumn", 6, "[Right, Top]"},
        {"OrientationRowColumn", 7, "[Right, Bottom]"},
        {"OrientationRowColumn", 8, "[Left, Bottom]"},
        {"ResolutionUnit", 2, "Inch"},
        {"ResolutionUnit", 3, "Centimeter"},
        {"YCbCrPositioning", 1, "Center of pixel array "},
        {"YCbCrPositioning", 2, "Datum point"},
        {"ColorSpace", 1, "sRGB"},
        {"ColorSpace", 65535, "Uncalibrated"},
        {"MeteringMode", 0, "Unknown"},
        {"MeteringMode", 1, "Average"},
        {"MeteringMode", 2, "Center Weighted Average"},
        {"MeteringMode", 3, "Spot"},
        {"MeteringMode", 4, "MultiSpot"},
        {"MeteringMode", 5, "Pattern/Multisegment"},
        {"MeteringMode", 6, "Partial"},
        {"LightSource", 0, "Unknown"},
        {"LightSource", 1, "Daylight"},
        {"LightSource", 2, "Fluorescent"},
        {"LightSource", 3, "Tungsten"},
        {"LightSource", 4, "Flash"},
        {"LightSource", 9, "Fine weather"},
        {"LightSource", 10, "Cloudy weather"},
        {"LightSource", 11, "Shade"},
        {"LightSource", 12, "Daylight fluorescent"},
        {"LightSource", 13, "Day white fluorescent"},
        {"LightSource", 14, "Cool white fluorescent"},
        {"LightSource", 15, "White fluorescent"},
        {"LightSource", 17, "Standard light A"},
        {"LightSource", 18, "Standard light B"},
        {"LightSource", 19, "Standard light C"},
        {"LightSource", 20, "D55"},
        {"LightSource", 21, "D65"},
        {"LightSource", 22, "D75"},
        {"LightSource", 23, "D50"},
        {"LightSource", 24, "ISO studio tungsten"},
        {"Flash", 0, "No flash"},
        {"Flash", 1, "Flash on"},
        {"Flash", 2, "No return light detected"},
        {"Flash", 3, "Return light detected"},
        {"SensingMethod", 1, "Undefined"},
        {"SensingMethod", 2, "One-chip color area sensor"},
        {"SensingMethod", 3, "Two-chip color area sensor"},
        {"SensingMethod", 4, "Three-chip color area sensor"},
        {"SensingMethod", 5, "Color sequential area sensor"},
        {"SensingMethod", 7, "Trilinear sensor"},
        {"SensingMethod", 8, "Color sequential linear sensor"},
        {"ExposureMode", 0, "Auto exposure"},
        {"ExposureMode", 1, "Manual exposure"},
        {"ExposureMode", 2, "Auto bracket"},
        {"WhiteBalance", 0, "Auto balance"},
        {"WhiteBalance", 1, "Manual balance"},
        {"Contrast", 0, "Normal"},
        {"Contrast", 1, "Soft"},
        {"Contrast", 2, "Hard"},
        {"Saturation", 0, "Normal"},
        {"Saturation", 1, "Low saturation"},
        {"Saturation", 2, "High saturation"},
        {"Sharpness", 0, "Normal"},
        {"Sharpness", 1, "Soft"},
        {"Sharpness", 2, "Hard"},
        {"SubjectDistanceRange", 1, "Macro"},
        {"SubjectDistanceRange", 2, "Close View"},
        {"SubjectDistanceRange", 3, "Distant view"},
    };
    for (const Row &r : kLabels)
        if (r.value == v && name == QLatin1String(r.name))
            return QString::fromLatin1(r.label);
    return {};
}

bool IsHiddenInListing(const QString &name) {
    static const char *const kNames[] = {"YCbCrCoefficients",
                                         "ExifOffset",
                                         "ExposureBiasValue",
                                         "ManufacturerNote",
                                         "UserComment",
                                         "ExifInteroperabilityOffset",
                                         "FocalPlaneXResolution",
                                         "FocalPlaneYResolution",
                                         "FocalPlaneResolutionUnit",
                                         "FileSource"};
    for (const char *n : kNames)
        if (name == QLatin1String(n))
            return true;
    return false;
}

// The names "Tag #..." of the tags missing from the table.
bool IsUnnamedTag(const QString &name) {
    return name.size() > 5 && name.startsWith(QLatin1String("TAG #"), Qt::CaseInsensitive);
}

QString Line(const QString &name, const QString &text) {
    return name + QStringLiteral(":   ") + text + QStringLiteral("     \r\n");
}

const QString kNoExif = QStringLiteral("Current file without EXIF.");
const QString kFailed = QStringLiteral("Failed to open the file.");

} // namespace

clsEXIF::clsEXIF() = default;

QString clsEXIF::GetTagName(int32_t lID) const {
    for (const TagRow &r : kTags)
        if (r.number == lID)
            return QString::fromLatin1(r.name);
    return QStringLiteral("Tag #") + QString::number(lID);
}

QString clsEXIF::ReadEXITInfo(const QString &sFilename) {
    if (!FileExists(sFilename)) {
        m_ReadStatus = 2;
        return QStringLiteral("2");
    }
    const auto file = ReadFileHead(sFilename);
    if (!file) {
        m_ReadStatus = 2;
        return QStringLiteral("2");
    }
    return ReadFromHead(file->head, file->last2);
}

QString clsEXIF::ReadEXITInfoBytes(std::span<const uint8_t> inFile) {
    if (inFile.size() < 2) {
        m_ReadStatus = 2;
        return QStringLiteral("2");
    }
    const uint8_t last2[2] = {inFile[inFile.size() - 2], inFile[inFile.size() - 1]};
    return ReadFromHead(inFile.first(std::min(inFile.size(), kHeadBytes)), last2);
}

QString clsEXIF::ReadFromHead(std::span<const uint8_t> head, const uint8_t last2[2]) {
    const auto status = [this](int s) {
        m_ReadStatus = s;
        m_Block = io::ByteReader();
        return QString::number(s);
    };
    if (!IsJpegByEnds(head, last2))
        return status(1);
    const auto p = FindApp1(head);
    if (!p)
        return status(1);
    const auto end = SegmentEnd(head, *p);
    if (!end)
        return status(2);
    m_LengthEXIF = int32_t(*end - *p - 2);
    m_EndPosEXIF = int32_t(*end);
    const io::ByteReader file(head);
    if (file.at(*p + 4, 6).size() != 6)
        return status(2);
    if (!HasExifHeaderAt(head, *p + 4))
        return status(1);
    const size_t B = *p + 10; // the TIFF header, 0-based
    const auto order = file.at(B, 2);
    const auto ifd0Field = file.at(B + 4, 4);
    if (order.size() != 2 || ifd0Field.size() != 4)
        return status(2);
    m_IntelByteAlignment = order[0] == 'I' && order[1] == 'I';
    if (*end > head.size())
        return status(2);
    m_Block = io::ByteReader(head.first(*end));
    m_TagEntries.assign(1, ExifTagEntry{});
    try {
        const uint32_t ifd0 = uint32_t(ReadUnsigned(B + 4, 4));
        const uint32_t exif = ReadDirectory(B, ifd0, kExifOffset);
        // An IFD0 without an Exif sub-directory has nothing more to read; a sub-directory that is
        // IFD0 itself would list IFD0 twice.
        if (exif != 0) {
            if (exif == ifd0)
                throw ReadFault{};
            ReadDirectory(B, exif, kInteropOffset);
        }
    } catch (const ReadFault &) {
        return status(2);
    }
    return status(0);
}

uint32_t clsEXIF::ReadDirectory(size_t B, uint32_t offset, int32_t wantedTag) {
    size_t Q = B + offset;
    const size_t n = size_t(ReadUnsigned(Q, 2));
    Q += 2;
    // Every entry must be present before the table grows for it.
    if (n && m_Block.at(Q, n * 12).size() != n * 12)
        throw ReadFault{};
    const size_t first = m_TagEntries.size();
    if (first - 1 + n > size_t(kMaxTableIndex))
        throw ReadFault{};
    m_TagEntries.resize(first + n);
    uint32_t result = 0;
    for (size_t i = 0; i < n; ++i, Q += 12) {
        ExifTagEntry &e = m_TagEntries[first + i];
        e.TagID = int32_t(ReadUnsigned(Q, 2));
        e.TagType = int32_t(ReadUnsigned(Q + 2, 2));
        const double count = ReadUnsigned(Q + 4, 4);
        if (count > double(std::numeric_limits<int32_t>::max()))
            throw ReadFault{};
        e.ValueCount = int32_t(count);
        e.ValueField = ReadUnsigned(Q + 8, 4);
        e.TagName = GetTagName(e.TagID);
        DecodeTagValue(e, B, Q);
        if (e.TagID == wantedTag) {
            const double v = std::nearbyint(LeadingNumber(e.ValueText));
            if (!(v >= 0 && v <= double(std::numeric_limits<int32_t>::max())))
                throw ReadFault{};
            result = uint32_t(v);
        }
    }
    return result;
}

double clsEXIF::ReadUnsigned(size_t pos, size_t size) const {
    const auto b = m_Block.at(pos, size);
    if (b.size() != size)
        throw ReadFault{};
    double v = 0;
    if (m_IntelByteAlignment) {
        for (size_t k = size; k-- > 0;)
            v = v * 256 + b[k];
    } else {
        for (size_t k = 0; k < size; ++k)
            v = v * 256 + b[k];
    }
    return v;
}

double clsEXIF::ReadSigned(size_t pos, size_t size) const {
    const double v = ReadUnsigned(pos, size);
    const double half = std::ldexp(1.0, int(8 * size) - 1);
    return v >= half ? v - 2 * half : v;
}

QString clsEXIF::ReadRational(size_t pos, double &holder, bool &hasQuotient) const {
    const double num = ReadUnsigned(pos, 4), den = ReadUnsigned(pos + 4, 4);
    hasQuotient = den != 0;
    if (hasQuotient)
        holder = num / den;
    return WholeNumber(num) + u'/' + WholeNumber(den);
}

QString clsEXIF::ReadSignedRational(size_t pos, double &holder, bool &hasQuotient) const {
    const double num = ReadSigned(pos, 4), den = ReadSigned(pos + 4, 4);
    hasQuotient = den != 0;
    if (hasQuotient)
        holder = num / den;
    return WholeNumber(num) + u'/' + WholeNumber(den);
}

std::span<const uint8_t> clsEXIF::Cut(const ValueBytes &v) const {
    const size_t size = m_Block.size();
    if (v.start >= size)
        return {};
    return m_Block.at(v.start, std::min(v.length, size - v.start));
}

QString clsEXIF::BytesAsText(const ValueBytes &v) const {
    const auto b = Cut(v);
    return sys::FromCp1252(QByteArray(reinterpret_cast<const char *>(b.data()), qsizetype(b.size())));
}

QString clsEXIF::PrintableOnly(std::span<const uint8_t> bytes) {
    QString s;
    for (const uint8_t c : bytes)
        if (c >= 32 && c <= 127)
            s += QChar(c);
    return s;
}

void clsEXIF::DecodeTagValue(ExifTagEntry &e, size_t B, size_t Q) {
    if (e.TagType < 0 || e.TagType > 12)
        throw ReadFault{};
    const size_t size = size_t(kTypeSizes[e.TagType]);
    const uint64_t total = uint64_t(size) * uint64_t(e.ValueCount);
    const ValueBytes v =
        total > 4 ? ValueBytes{B + size_t(e.ValueField), size_t(total)} : ValueBytes{Q + 8, 4};
    const int32_t id = e.TagID;
    QString text;
    switch (e.TagType) {
    case 2:
        text = BytesAsText(v);
        break;
    case 0:
    case 1:
    case 3:
    case 4:
    case 11:
    case 12:
        if (size)
            text = WholeNumber(ReadUnsigned(v.start, size));
        break;
    case 6:
    case 8:
    case 9:
        text = WholeNumber(ReadSigned(v.start, size));
        break;
    case 5:
    case 10: {
        const bool isSigned = e.TagType == 10;
        const auto rational = [&](size_t pos, double &holder, bool &has) {
            return isSigned ? ReadSignedRational(pos, holder, has) : ReadRational(pos, holder, has);
        };
        const bool special =
            isSigned ? (id == 0x9201 || id == 0x9204)
                     : (id == 0x011A || id == 0x011B || id == 0x829A || id == 0x829D || id == 0x9206 ||
                        id == 0xA20E || id == 0xA20F || id == 0x9202 || id == 0x9205 || id == 0x920A);
        if (special) {
            bool has = false;
            text = rational(v.start, e.ValueField, has);
            // Without a quotient (a zero denominator) the rational's own text stands.
            if (!has)
                break;
            const double q = e.ValueField;
            switch (id) {
            case 0x011A:
            case 0x011B:
                text = FormatDecimals(q, 0);
                break;
            case 0x829A:
                if (q == 0)
                    throw ReadFault{};
                text = QStringLiteral("1/") + FormatDecimals(1 / q, 0) + QStringLiteral(" sec");
                break;
            case 0x9202:
            case 0x9205:
                text = FormatDecimals(std::pow(std::sqrt(2.0), q), 1);
                break;
            case 0x920A:
                text = FormatDecimals(q, 1) + QStringLiteral(" mm");
                break;
            case 0x9201:
                text = QStringLiteral("1/") + FormatDecimals(std::pow(2.0, q), 0) + QStringLiteral(" sec");
                break;
            default: // FNumber, SubjectDistance, the focal-plane resolutions, ExposureBiasValue
                text = FormatDecimals(q, 1);
                break;
            }
        } else if (e.ValueCount >= 2) {
            // Each element is read where it stands: a list that runs past the block ends the read.
            for (int32_t k = 0; k < e.ValueCount; ++k) {
                double q = 0;
                bool has = false;
                rational(v.start + size_t(k) * 8, q, has);
                if (k)
                    text += u'/';
                if (has)
                    text += FormatDecimals(q, 3);
            }
        } else {
            double q = 0;
            bool has = false;
            text = rational(v.start, q, has);
        }
        break;
    }
    case 7:
        if (id == 0x9000 || id == 0xA000) {
            const auto b = Cut(v);
            const auto chars = [](std::span<const uint8_t> s) {
                return QString::fromLatin1(reinterpret_cast<const char *>(s.data()), qsizetype(s.size()));
            };
            const auto lead = b.first(std::min<size_t>(2, b.size()));
            const auto tail = b.last(std::min<size_t>(2, b.size()));
            text = PlainNumber(LeadingNumber(chars(lead))) + u'.' + chars(tail);
        } else if (id == 0x9101) {
            static const char *const kComponents[7] = {"", "Y", "Cb", "Cr", "R", "G", "B"};
            for (size_t k = 0; k < 4; ++k) {
                const double c = ReadUnsigned(v.start + k, 1);
                if (c > 6)
                    throw ReadFault{};
                text += QLatin1String(kComponents[int(c)]);
            }
        } else if (id == 0x927C) {
            text = PrintableOnly(Cut(v));
        } else if (id == 0xA300 || id == 0xA301) {
            text = WholeNumber(ReadUnsigned(v.start, 1));
        } else {
            text = BytesAsText(v);
        }
        break;
    default:
        break;
    }
    text.remove(QChar(0));
    e.ValueText = text;
}

bool clsEXIF::ListingRefused(QString &result) {
    m_DateTimeStamp.clear();
    m_Width.clear();
    m_Height.clear();
    switch (m_ReadStatus) {
    case 0:
        return false;
    case 1:
        result = kNoExif;
        return true;
    case 2:
        result = kFailed;
        return true;
    default:
        result.clear();
        return true;
    }
}

QString clsEXIF::ListInfoTags() {
    QString result;
    if (ListingRefused(result))
        return result;
    bool date = false, width = false, height = false;
    for (size_t i = 1; i < m_TagEntries.size(); ++i) {
        const ExifTagEntry &e = m_TagEntries[i];
        if (IsUnnamedTag(e.TagName) || IsHiddenInListing(e.TagName))
            continue;
        QString shown = e.ValueText;
        if (e.TagName == QLatin1String("DateTimeOriginal")) {
            m_DateTimeStamp = shown;
            date = true;
        } else if (e.TagName == QLatin1String("ExifOriginalImageWidth")) {
            m_Width = shown;
            width = true;
        } else if (e.TagName == QLatin1String("ExifOriginalImageHeight")) {
            m_Height = shown;
            height = true;
        } else {
            // The coded values of the label table show their labels.
            const double v = std::nearbyint(LeadingNumber(e.ValueText));
            if (v >= double(std::numeric_limits<int32_t>::min()) &&
                v <= double(std::numeric_limits<int32_t>::max())) {
                const QString label = Label(e.TagName, int32_t(v));
                if (!label.isEmpty())
                    shown = label;
            }
        }
        result += Line(e.TagName, shown);
    }
    if (date && width && height)
        return result;
    m_ReadStatus = 3;
    return QStringLiteral("Date or size missing.");
}

QString clsEXIF::ListDateAndSize() {
    QString result;
    if (ListingRefused(result))
        return result;
    bool date = false, width = false, height = false;
    for (size_t i = 1; i < m_TagEntries.size() && !(date && width && height); ++i) {
        const ExifTagEntry &e = m_TagEntries[i];
        if (IsUnnamedTag(e.TagName))
            continue;
        if (e.TagName == QLatin1String("DateTimeOriginal")) {
            m_DateTimeStamp = e.ValueText;
            date = true;
        } else if (e.TagName == QLatin1String("ExifOriginalImageWidth")) {
            m_Width = e.ValueText;
            width = true;
        } else if (e.TagName == QLatin1String("ExifOriginalImageHeight")) {
            m_Height = e.ValueText;
            height = true;
        } else {
            continue;
        }
        if (!e.ValueText.isEmpty())
            result += Line(e.TagName, e.ValueText);
    }
    if (date && width && height)
        return result;
    m_ReadStatus = 3;
    return QStringLiteral("Date or size missing.");
}

QString clsEXIF::ListDate() {
    QString result;
    if (ListingRefused(result))
        return result;
    for (size_t i = 1; i < m_TagEntries.size(); ++i) {
        const ExifTagEntry &e = m_TagEntries[i];
        if (IsUnnamedTag(e.TagName) || e.TagName != QLatin1String("DateTimeOriginal"))
            continue;
        m_DateTimeStamp = e.ValueText;
        if (e.ValueText.isEmpty())
            return {};
        return e.TagName + QStringLiteral(":   ") + e.ValueText;
    }
    m_ReadStatus = 3;
    return QStringLiteral("Date missing.");
}

bool clsEXIF::IsFromDigitalCamera(const QString &sFilename) {
    if (ReadEXITInfo(sFilename) != QLatin1String("0"))
        return false;
    ListDateAndSize();
    return m_DateTimeStamp.trimmed().size() > 10;
}

bool clsEXIF::EraseEXIFData(const QString &EXIFfile, const QString &newEXIFFile) {
    // Only the start of the photo is read here; the rest goes from file to file.
    const auto file = ReadFileHead(EXIFfile);
    if (!file || !IsJpegByEnds(file->head, file->last2))
        return false;
    const auto p = FindApp1(file->head);
    if (!p)
        return false;
    const auto end = SegmentEnd(file->head, *p);
    // The two bytes after the segment must be there.
    if (!end || *end + 2 > file->length)
        return false;
    const auto next = io::ByteReader(file->head).at(*end, 2);
    if (next.size() != 2)
        return false;
    // What stands before the segment (the start marker, a JFIF header) stays, unless the bytes after
    // it begin with a start marker of their own.
    const bool hasStart = next[0] == 0xFF && next[1] == 0xD8;
    const auto before = std::span<const uint8_t>(file->head).first(hasStart ? 0 : *p);
    // The photo stays as it was, so a new copy needs no flush to the disk; one that replaces a file
    // is flushed before it takes the name.
    return sys::WriteFileAtomicSpliced(newEXIFFile, before, EXIFfile, int64_t(*end),
                                       sys::Flush::WhenReplacing);
}

namespace {

// The end of the APP0 segments (JFIF and its extension) that follow the start marker, within the
// bytes read; 2 when none does.
size_t LeadingApp0End(std::span<const uint8_t> head) {
    size_t at = 2;
    while (at + 4 <= head.size() && head[at] == 0xFF && head[at + 1] == 0xE0) {
        const auto end = SegmentEnd(head, at);
        if (!end || *end > head.size())
            break;
        at = *end;
    }
    return at;
}

// The segments from..to of a file's start without its APP0 segments; all of them when they do not
// walk from one segment to the next up to to.
std::vector<uint8_t> WithoutApp0(std::span<const uint8_t> head, size_t from, size_t to) {
    std::vector<uint8_t> kept;
    for (size_t at = from; at < to;) {
        const auto end = at + 4 <= to && head[at] == 0xFF ? SegmentEnd(head, at) : std::nullopt;
        if (!end || *end > to)
            return std::vector<uint8_t>(head.begin() + std::ptrdiff_t(from),
                                        head.begin() + std::ptrdiff_t(to));
        if (head[at + 1] != 0xE0)
            kept.insert(kept.end(), head.begin() + std::ptrdiff_t(at), head.begin() + std::ptrdiff_t(*end));
        at = *end;
    }
    return kept;
}

// True when two paths name one file on disk (a folder that ignores letter case, a link).
bool SameFile(const QString &a, const QString &b) {
    struct stat sa {
    }, sb{};
    if (::stat(QFile::encodeName(a).constData(), &sa) != 0)
        return false;
    if (::stat(QFile::encodeName(b).constData(), &sb) != 0)
        return false;
    return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

} // namespace

bool clsEXIF::AddbackEXIFData(const QString &EXIFfile, const QString &tmpFile, const QString &newEXIFFile) {
    // Every input is checked before anything is written; the source is never renamed, and the output
    // replaces its target only once it is complete.
    const auto source = ReadFileHead(EXIFfile);
    if (!source || source->length < 100)
        return false;
    if (!IsJpegByEnds(source->head, source->last2))
        return false;
    const auto p = FindApp1(source->head);
    if (!p)
        return false;
    const auto end = SegmentEnd(source->head, *p);
    if (!end || *end > source->head.size())
        return false;

    const auto tmp = ReadFileHead(tmpFile);
    if (!tmp || !IsJpegByEnds(tmp->head, tmp->last2))
        return false;
    // A file that carries an EXIF block of its own would end up with two.
    if (const auto tp = FindApp1(tmp->head); tp && HasExifHeaderAt(tmp->head, *tp + 4))
        return false;

    // When the target is the source named in other letter case, the output takes the source's place.
    const bool replacesSource = newEXIFFile.compare(EXIFfile, Qt::CaseInsensitive) == 0 &&
                                newEXIFFile != EXIFfile && !SameFile(newEXIFFile, EXIFfile);
    // The start marker, one JFIF header (the re-saved file's, else the source's), the source's
    // other segments before its EXIF segment, that segment, then the rest of the re-saved file.
    const std::span<const uint8_t> src(source->head);
    size_t tmpApp0 = LeadingApp0End(tmp->head);
    std::vector<uint8_t> head(src.begin(), src.begin() + 2);
    head.insert(head.end(), tmp->head.begin() + 2, tmp->head.begin() + std::ptrdiff_t(tmpApp0));
    const auto before = tmpApp0 > 2 ? WithoutApp0(src, 2, *p)
                                    : std::vector<uint8_t>(src.begin() + 2, src.begin() + std::ptrdiff_t(*p));
    head.insert(head.end(), before.begin(), before.end());
    // The marker scan looks for the segment at even offsets only: should APP0 segments of odd
    // length move it to an odd one, the source's start goes in as it is.
    if (head.size() % 2 != 0) {
        head.assign(src.begin(), src.begin() + std::ptrdiff_t(*p));
        tmpApp0 = 2;
    }
    head.insert(head.end(), src.begin() + std::ptrdiff_t(*p), src.begin() + std::ptrdiff_t(*end));
    if (!sys::WriteFileAtomicSpliced(newEXIFFile, head, tmpFile, int64_t(tmpApp0)))
        return false;
    sys::ProcessPendingEvents();
    if (replacesSource && !SameFile(newEXIFFile, EXIFfile))
        DeleteFileIfAllowed(EXIFfile);
    return true;
}

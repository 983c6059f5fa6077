/*
 * Keeps the live session tokens and a presence switch in file-level variables and decides from
 * them whether the layer counts as started. A successful start adds a token and a shutdown removes
 * it; the encoder queries refuse to work while the set is empty. The GUID conversions and the
 * export probe need no token. Callers ask for the size of the encoder list first, allocate that
 * much and then fetch the records.
 */
#include "platform/gdiplus/Gdiplus.h"

#include <set>

namespace gdiplus {

namespace {

Presence gPresence = Presence::Present;
// A set rather than a counter, so ending the same token twice cannot close another caller's
// session.
std::set<uintptr_t> gTokens;
// Counts up and is not set back by a shutdown, so a stale token does not match a newer session.
uintptr_t gNextToken = 0x1000;

// The records are filled by position, so the values must follow the field order of ImageCodecInfo.
// The texts are literals that live as long as the program, which lets GetImageEncoders copy just
// the pointers.
const ImageCodecInfo kEncoders[] = {
    {EncoderBMP, ImageFormatBMP, u"Built-in BMP Codec", nullptr, u"BMP", u"*.BMP;*.DIB;*.RLE", u"image/bmp",
     0x10007, 1, 0, 0},
    {EncoderJPEG, ImageFormatJPEG, u"Built-in JPEG Codec", nullptr, u"JPEG", u"*.JPG;*.JPEG;*.JPE;*.JFIF",
     u"image/jpeg", 0x10007, 1, 0, 0},
    {EncoderGIF, ImageFormatGIF, u"Built-in GIF Codec", nullptr, u"GIF", u"*.GIF", u"image/gif", 0x10007, 1,
     0, 0},
    {EncoderTIFF, ImageFormatTIFF, u"Built-in TIFF Codec", nullptr, u"TIFF", u"*.TIF;*.TIFF", u"image/tiff",
     0x10007, 1, 0, 0},
    {EncoderPNG, ImageFormatPNG, u"Built-in PNG Codec", nullptr, u"PNG", u"*.PNG", u"image/png", 0x10007, 1,
     0, 0},
};
constexpr uint32_t kEncoderCount = sizeof(kEncoders) / sizeof(kEncoders[0]);

int HexValue(QChar c) {
    const ushort u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

} // namespace

// Affects later start-ups and export probes; tokens already live stay live.
void SetPresence(Presence p) {
    gPresence = p;
}
Presence GetPresence() {
    return gPresence;
}

// The arguments are checked first, then the version, then the presence, so version 2 gives
// UnsupportedGdiplusVersion even while the layer plays absent. On failure *token stays as it was.
Status GdiplusStartup(uintptr_t *token, const GdiplusStartupInput *input, void *) {
    if (!token || !input)
        return Status::InvalidParameter;
    if (input->GdiplusVersion != 1)
        return Status::UnsupportedGdiplusVersion;
    if (gPresence != Presence::Present)
        return Status::GenericError;
    const uintptr_t t = gNextToken++;
    gTokens.insert(t);
    *token = t;
    return Status::Ok;
}

void GdiplusShutdown(uintptr_t token) {
    gTokens.erase(token);
}
bool IsStarted() {
    return !gTokens.empty();
}
int LiveTokenCount() {
    return int(gTokens.size());
}

bool LibraryExports(const QString &functionName) {
    if (gPresence == Presence::Absent)
        return false;
    static const char *const kExports[] = {
        "GdiplusStartup",      "GdiplusShutdown",      "GdipCreateFromHDC",       "GdipLoadImageFromFile",
        "GdipSaveImageToFile", "GdipGetImageEncoders", "GdipGetImageEncodersSize"};
    for (const char *e : kExports)
        if (functionName == QLatin1String(e))
            return true;
    return false;
}

// The length of 38 is two braces, four dashes and 32 digits.
bool CLSIDFromString(const QString &text, GUID &out) {
    // {8-4-4-4-12}
    if (text.size() != 38 || text[0] != '{' || text[37] != '}')
        return false;
    static const int dashes[] = {9, 14, 19, 24};
    for (int d : dashes)
        if (text[d] != '-')
            return false;
    // Reads count digits starting at from. The longest group has 12 digits, which is 48 bits, so v
    // cannot overflow.
    auto hex = [&](int from, int count, uint64_t &v) {
        v = 0;
        for (int i = 0; i < count; ++i) {
            const int h = HexValue(text[from + i]);
            if (h < 0)
                return false;
            v = v << 4 | uint64_t(h);
        }
        return true;
    };
    uint64_t a, b, c, d, e;
    if (!hex(1, 8, a) || !hex(10, 4, b) || !hex(15, 4, c) || !hex(20, 4, d) || !hex(25, 12, e))
        return false;
    GUID g;
    g.Data1 = uint32_t(a);
    g.Data2 = uint16_t(b);
    g.Data3 = uint16_t(c);
    // Data4 follows the text, high byte first: the group 9A73 gives 0x9A and then 0x73.
    g.Data4[0] = uint8_t(d >> 8);
    g.Data4[1] = uint8_t(d);
    for (int i = 0; i < 6; ++i)
        g.Data4[2 + i] = uint8_t(e >> (8 * (5 - i)));
    out = g;
    return true;
}

QString StringFromCLSID(const GUID &g) {
    QString s =
        QString::asprintf("{%08X-%04X-%04X-%02X%02X-", g.Data1, g.Data2, g.Data3, g.Data4[0], g.Data4[1]);
    for (int i = 2; i < 8; ++i)
        s += QString::asprintf("%02X", g.Data4[i]);
    return s + "}";
}

Status GetImageEncodersSize(uint32_t *numEncoders, uint32_t *size) {
    if (!numEncoders || !size)
        return Status::InvalidParameter;
    if (!IsStarted())
        return Status::GdiplusNotInitialized;
    *numEncoders = kEncoderCount;
    *size = uint32_t(sizeof(kEncoders));
    return Status::Ok;
}

Status GetImageEncoders(uint32_t numEncoders, uint32_t size, ImageCodecInfo *encoders) {
    if (!encoders)
        return Status::InvalidParameter;
    if (!IsStarted())
        return Status::GdiplusNotInitialized;
    // The count must match exactly, while a larger buffer is accepted.
    if (numEncoders != kEncoderCount || size < sizeof(kEncoders))
        return Status::InsufficientBuffer;
    for (uint32_t i = 0; i < kEncoderCount; ++i)
        encoders[i] = kEncoders[i];
    return Status::Ok;
}

} // namespace gdiplus

#pragma once
// Values, records and identifiers of the graphics library layer: status codes, pixel formats, the
// drawing modes, GUIDs and the encoder records. The numbers are the library's published ones, so
// that code written against its documentation reads the same here.
#include "platform/gdi/PixelLimit.h"

#include <cstdint>
#include <cstring>

namespace gdiplus {

enum class Status : int32_t {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    Declined = 6, // a direct road declines the bytes: the caller takes the general one
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
};

// The largest picture a caller of a reader takes (platform/gdi/PixelLimit.h): a decoder tests the
// size a page or frame states against it before it allocates anything for that picture, and
// refuses one beyond it (Status::ValueOverflow from the image's constructors and frame selection).
using PixelLimit = gdi::PixelLimit;
using gdi::kLayerLimit;

using ARGB = uint32_t; // alpha in the top byte, then red, green, blue
inline constexpr ARGB MakeARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return uint32_t(a) << 24 | uint32_t(r) << 16 | uint32_t(g) << 8 | uint32_t(b);
}

using PixelFormat = uint32_t;
constexpr PixelFormat PixelFormatUndefined = 0;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;  // straight alpha
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B; // premultiplied alpha
inline constexpr int32_t BitsOf(PixelFormat f) {
    return int32_t((f >> 8) & 0xFF);
}
inline constexpr bool IsIndexed(PixelFormat f) {
    return (f & 0x00010000) != 0;
}
inline constexpr bool HasAlpha(PixelFormat f) {
    return (f & 0x00040000) != 0;
}

enum class Unit : int32_t {
    World = 0,
    Display = 1,
    Pixel = 2,
    Point = 3,
    Inch = 4,
    Document = 5,
    Millimeter = 6
};

enum class SmoothingMode : int32_t {
    Invalid = -1,
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    None = 3,
    AntiAlias = 4,
};

enum class InterpolationMode : int32_t {
    Invalid = -1,
    Default = 0,
    LowQuality = 1,
    HighQuality = 2,
    Bilinear = 3,
    Bicubic = 4,
    NearestNeighbor = 5,
    HighQualityBilinear = 6,
    HighQualityBicubic = 7,
};

// None, HighSpeed and Default put pixel centres on whole coordinates; Half and HighQuality on
// halves (a whole coordinate is then a pixel's corner).
enum class PixelOffsetMode : int32_t {
    Invalid = -1,
    Default = 0,
    HighSpeed = 1,
    HighQuality = 2,
    None = 3,
    Half = 4
};

enum class LineCap : int32_t {
    Flat = 0,
    Square = 1,
    Round = 2,
    Triangle = 3,
    NoAnchor = 0x10,
    SquareAnchor = 0x11,
    RoundAnchor = 0x12,
    DiamondAnchor = 0x13,
    ArrowAnchor = 0x14,
};

enum class FillMode : int32_t { Alternate = 0, Winding = 1 };
enum class WrapMode : int32_t { Tile = 0, TileFlipX = 1, TileFlipY = 2, TileFlipXY = 3, Clamp = 4 };
enum class MatrixOrder : int32_t { Prepend = 0, Append = 1 };

enum class RotateFlipType : int32_t {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    RotateNoneFlipY = 6,
    Rotate90FlipY = 7,
};

enum class EncoderParameterValueType : uint32_t { Byte = 1, ASCII = 2, Short = 3, Long = 4, Rational = 5 };

struct Point {
    int32_t X = 0, Y = 0;
};
struct PointF {
    float X = 0, Y = 0;
};
struct Rect {
    int32_t X = 0, Y = 0, Width = 0, Height = 0;
};
struct RectF {
    float X = 0, Y = 0, Width = 0, Height = 0;
};

struct GUID {
    uint32_t Data1 = 0;
    uint16_t Data2 = 0;
    uint16_t Data3 = 0;
    uint8_t Data4[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    bool operator==(const GUID &o) const {
        return Data1 == o.Data1 && Data2 == o.Data2 && Data3 == o.Data3 &&
               std::memcmp(Data4, o.Data4, 8) == 0;
    }
    bool isNull() const { return *this == GUID{}; }
};
static_assert(sizeof(GUID) == 16);
using CLSID = GUID;

// Published identifiers: frame dimensions, encoder parameters, image formats and the encoders.
constexpr GUID FrameDimensionPage{
    0x7462DC86, 0x6180, 0x4C7E, {0x8E, 0x3F, 0xEE, 0x73, 0x33, 0xA7, 0xA4, 0x83}};
constexpr GUID FrameDimensionTime{
    0x6AEDBD6D, 0x3FB5, 0x418A, {0x83, 0xA6, 0x7F, 0x45, 0x22, 0x9D, 0xC8, 0x72}};
constexpr GUID EncoderQuality{0x1D5BE4B5, 0xFA4A, 0x452D, {0x9C, 0xDD, 0x5D, 0xB3, 0x51, 0x05, 0xE7, 0xEB}};
constexpr GUID EncoderColorDepth{
    0x66087055, 0xAD66, 0x4C7C, {0x9A, 0x18, 0x38, 0xA2, 0x31, 0x0B, 0x83, 0x37}};
constexpr GUID ImageFormatBMP{0xB96B3CAB, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatJPEG{0xB96B3CAE, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatPNG{0xB96B3CAF, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatGIF{0xB96B3CB0, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatTIFF{0xB96B3CB1, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatIcon{0xB96B3CB5, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatEMF{0xB96B3CAC, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatWMF{0xB96B3CAD, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr GUID ImageFormatMemoryBMP{
    0xB96B3CAA, 0x0728, 0x11D3, {0x9D, 0x7B, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderBMP{0x557CF400, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderJPEG{0x557CF401, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderGIF{0x557CF402, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderTIFF{0x557CF405, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};
constexpr CLSID EncoderPNG{0x557CF406, 0x1A04, 0x11D3, {0x9A, 0x73, 0x00, 0x00, 0xF8, 0x1E, 0xF3, 0x2E}};

// One encoder of the list the library publishes. The texts are zero-terminated UTF-16 strings that
// the library owns for as long as it runs.
struct ImageCodecInfo {
    CLSID Clsid;
    GUID FormatID;
    const char16_t *CodecName = nullptr;
    const char16_t *DllName = nullptr;
    const char16_t *FormatDescription = nullptr;
    const char16_t *FilenameExtension = nullptr;
    const char16_t *MimeType = nullptr;
    uint32_t Flags = 0;
    uint32_t Version = 1;
    uint32_t SigCount = 0;
    uint32_t SigSize = 0;
};

struct EncoderParameter {
    GUID Guid;
    uint32_t NumberOfValues = 0;
    EncoderParameterValueType Type = EncoderParameterValueType::Long;
    const void *Value = nullptr;
};
// A list of at most one parameter, which is all the program ever passes.
struct EncoderParameters {
    uint32_t Count = 0;
    EncoderParameter Parameter[1];
};

} // namespace gdiplus

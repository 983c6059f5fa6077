#pragma once
// The file tools' test kit: the windows registered, a folder of fixture images made by ImageMagick
// or by hand, and the outside readers (ImageMagick's identify, libpng, libtiff, libjpeg) that check
// what the windows write.
#include "app/AppTestSupport.h"
#include "app/basQvMainProState.h"
#include "codecs/icons/clsICO_testkit.h"
#include "core/basGlobals.h"
#include "files/RegisterFileWindows.h"
#include "platform/gdiplus/misnamed_testkit.h"
#include "platform/sys/OutsideTools_testkit.h"
#include "platform/ui/dialogs/CommonDialogs.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <csetjmp>
#include <cstdio>
#include <functional>

// gtest prints texts as themselves.
inline void PrintTo(const QString &s, std::ostream *os) {
    *os << '"' << s.toStdString() << '"';
}

namespace filestest {

inline bool HaveMagick() {
    return !QStandardPaths::findExecutable(QStringLiteral("convert")).isEmpty() &&
           !QStandardPaths::findExecutable(QStringLiteral("identify")).isEmpty();
}

// Runs an ImageMagick tool; its standard output, or nothing when it failed.
inline std::optional<QByteArray> Magick(const QString &tool, const QStringList &args) {
    QProcess p;
    p.start(tool, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        return std::nullopt;
    return p.readAllStandardOutput();
}

// identify's "width height depth channels" of a file (the first frame), e.g. "16 8 8 srgba".
// (The picture is turned to its stored orientation first: ImageMagick keeps a TGA's origin as a
// property rather than in the pixels.)
inline QString Identify(const QString &path, const QString &format = QStringLiteral("%w %h %z %[channels]")) {
    const auto out =
        Magick(QStringLiteral("convert"), {path + "[0]", QStringLiteral("-auto-orient"),
                                           QStringLiteral("-format"), format, QStringLiteral("info:")});
    return out ? QString::fromUtf8(*out).trimmed() : QString();
}

// Pixel (x, y) of a file as ImageMagick reads it: "red,green,blue,alpha", each 0 to 255. (Numbers, as
// every release gives them; the name or notation a release gives a colour is its own.)
inline QString PixelChannels(const QString &path, int x, int y) {
    const QString p = QStringLiteral("p{%1,%2}").arg(x).arg(y);
    QStringList channels;
    for (const char c : {'r', 'g', 'b', 'a'})
        channels << QStringLiteral("%[fx:int(255*%1.%2+.5)]").arg(p).arg(QLatin1Char(c));
    return Identify(path, channels.join(QLatin1Char(',')));
}

// Whether ImageMagick finds every pixel of a file opaque (its %[opaque], whose spelling of true and
// false a release chooses); empty when it reads nothing.
inline std::optional<bool> Opaque(const QString &path) {
    const QString said = Identify(path, QStringLiteral("%[opaque]")).toLower();
    if (said != QLatin1String("true") && said != QLatin1String("false"))
        return std::nullopt;
    return said == QLatin1String("true");
}

// A PNG read by libpng: width, height, colour type, bit depth and whether it carries tRNS; with
// the pixels as RGBA (top row first) when asked.
struct PngInfo {
    bool ok = false;
    uint32_t w = 0, h = 0;
    int colorType = -1, bitDepth = 0;
    bool trns = false;
    int trnsR = -1, trnsG = -1, trnsB = -1;
    std::vector<uint8_t> rgba;
};
// libpng over an open file; false when it refuses the file.
inline bool ReadPngFrom(FILE *f, PngInfo &r) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    r.w = png_get_image_width(png, info);
    r.h = png_get_image_height(png, info);
    r.colorType = png_get_color_type(png, info);
    r.bitDepth = png_get_bit_depth(png, info);
    r.trns = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (r.trns && r.colorType == PNG_COLOR_TYPE_RGB) {
        png_color_16p c = nullptr;
        png_get_tRNS(png, info, nullptr, nullptr, &c);
        if (c)
            r.trnsR = c->red, r.trnsG = c->green, r.trnsB = c->blue;
    }
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    r.rgba.resize(size_t(r.w) * r.h * 4);
    std::vector<png_bytep> rows(r.h);
    for (uint32_t y = 0; y < r.h; ++y)
        rows[y] = r.rgba.data() + size_t(y) * r.w * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}
inline PngInfo ReadPng(const QString &path) {
    PngInfo r;
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return r;
    r.ok = ReadPngFrom(f, r);
    std::fclose(f);
    return r.ok ? r : PngInfo();
}

// A TIFF read by libtiff: size, bits per sample, samples per pixel, and the pixels as RGBA.
struct TiffInfo {
    bool ok = false;
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 0;
    std::vector<uint32_t> abgr; // top row first
};
inline TiffInfo ReadTiff(const QString &path) {
    TiffInfo r;
    TIFFSetWarningHandler(nullptr);
    TIFFSetErrorHandler(nullptr);
    TIFF *t = TIFFOpen(QFile::encodeName(path).constData(), "r");
    if (!t)
        return r;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &r.w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &r.h);
    TIFFGetFieldDefaulted(t, TIFFTAG_BITSPERSAMPLE, &r.bits);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &r.samples);
    r.abgr.resize(size_t(r.w) * r.h);
    r.ok = TIFFReadRGBAImageOriented(t, r.w, r.h, r.abgr.data(), ORIENTATION_TOPLEFT, 0) != 0;
    TIFFClose(t);
    return r;
}

// A JPEG decoded by libjpeg: size and components; false when libjpeg refuses it.
struct JpegInfo {
    bool ok = false;
    int w = 0, h = 0, components = 0;
};
struct JpegErr {
    jpeg_error_mgr mgr;
    jmp_buf jump;
};
inline bool ReadJpegFrom(FILE *f, JpegInfo &r) {
    jpeg_decompress_struct cinfo;
    JpegErr err;
    cinfo.err = jpeg_std_error(&err.mgr);
    err.mgr.error_exit = [](j_common_ptr c) { longjmp(reinterpret_cast<JpegErr *>(c->err)->jump, 1); };
    if (setjmp(err.jump)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_stdio_src(&cinfo, f);
    jpeg_read_header(&cinfo, TRUE);
    jpeg_start_decompress(&cinfo);
    std::vector<uint8_t> row(size_t(cinfo.output_width) * cinfo.output_components);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW p = row.data();
        jpeg_read_scanlines(&cinfo, &p, 1);
    }
    r.w = int(cinfo.output_width);
    r.h = int(cinfo.output_height);
    r.components = cinfo.output_components;
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
    return true;
}
inline JpegInfo ReadJpeg(const QString &path) {
    JpegInfo r;
    FILE *f = std::fopen(QFile::encodeName(path).constData(), "rb");
    if (!f)
        return r;
    r.ok = ReadJpegFrom(f, r);
    std::fclose(f);
    return r;
}

// The fixture of every file-tool test: a fresh data folder, the message boxes and file dialogs
// scripted, the libraries present, and a source and a destination folder.
class FilesTest : public apptest::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        RegisterFileWindows();
        ui::DialogService::Reset();
        ui::DialogService::setScripted(true);
        gGdiPlusAvailable = true;
        gGdiPlusStartFailed = false;
        gZlibAvailable = -1;
        gTempFolder = gDataFolder + QStringLiteral("tmp/");
        QDir().mkpath(gTempFolder);
        src = gDataFolder + QStringLiteral("src/");
        out = gDataFolder + QStringLiteral("out/");
        QDir().mkpath(src);
        QDir().mkpath(out);
    }
    void TearDown() override {
        ui::Forms::clearModalDriver();
        ui::DialogService::Reset();
        gGdiPlusAvailable = true;
        gZlibAvailable = -1;
        AppTest::TearDown();
    }
    // Makes a fixture in the source folder with ImageMagick's convert.
    QString Make(const QString &name, const QStringList &convertArgs) const {
        const QString p = src + name;
        QStringList args = convertArgs;
        args << p;
        return Magick(QStringLiteral("convert"), args) ? p : QString();
    }
    QString WriteFile(const QString &name, const icotest::Bytes &b) const {
        const QString p = src + name;
        return icotest::WriteBytes(p, b) ? p : QString();
    }
    // Opens a window by name as its opener does (gDialogMode set) and lets `act` work it.
    template <class W> void Run(const char *name, int16_t mode, const std::function<void(W &)> &act) {
        gDialogMode = mode;
        ui::Forms::setModalDriver([&](ui::Form &f) { act(static_cast<W &>(f)); });
        ASSERT_TRUE(WindowRegistry::ShowModal(QString::fromLatin1(name)));
        ui::Forms::clearModalDriver();
    }
    QString src, out;
};

// Pictures under names whose extension is no format the program takes, written into `dir`
// (without a trailing "/"): "photo.JPG.bak" holding a JPEG, "g.x" a GIF and "photo.png.~1~" a PNG.
// Every road refuses them, whatever their bytes. Empty when a writer failed.
inline QStringList WriteUnknownNames(const QString &dir) {
    const std::pair<const char *, misnamed::Bytes> files[] = {{"photo.JPG.bak", misnamed::JPEGBytes()},
                                                              {"g.x", misnamed::GIFBytes()},
                                                              {"photo.png.~1~", misnamed::PNGBytes()}};
    QStringList paths;
    for (const auto &[name, bytes] : files) {
        const QString path = dir + QLatin1Char('/') + QLatin1String(name);
        if (!misnamed::WriteFile(path, bytes))
            return {};
        paths << path;
    }
    return paths;
}

} // namespace filestest

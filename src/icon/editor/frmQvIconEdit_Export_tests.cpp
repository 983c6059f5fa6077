// File > Export: what libpng, libtiff, libjpeg, giflib and ImageMagick (TGA) read from the files,
// with and without the icon's alpha, and the export's names, refusals and messages.
#include "icon/editor/frmQvIconEdit_testkit.h"

#include "core/basGlobals.h"
#include "document/document_testkit.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QFileInfo>

namespace icontest {
namespace {

// Runs the editor's export command on fixture icons and reads the results back through separate
// decoders, so pixels, headers and messages are checked rather than a return value. The PNG and
// TIFF readers bring their files to one pixel form with the top row first, so the same constants
// serve both. The fixture queues the path the file dialog will return, clears the message log and
// then clicks the menu item, so a log must be looked at before the next export clears it. The
// tests share the editor's first container and the global gGdiPlusAvailable.
struct Rgba {
    int w = 0, h = 0, colorType = -1, channels = 0;
    std::vector<uint32_t> px; // 0xAABBGGRR
    // Rows follow each other without padding and nothing is range-checked: in a 32-pixel-wide
    // image at(2, 29) reads element 29 * 32 + 2 = 930.
    uint32_t at(int x, int y) const { return px[size_t(y) * size_t(w) + size_t(x)]; }
};

bool readPngRgba(const QString &path, Rgba &out) {
    FILE *f = std::fopen(path.toLocal8Bit().constData(), "rb");
    if (!f)
        return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports a fatal error by jumping back to this point, so the read structures and the
    // file are released here too.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(f);
        return false;
    }
    png_init_io(png, f);
    png_read_info(png, info);
    out.w = int(png_get_image_width(png, info));
    out.h = int(png_get_image_height(png, info));
    // Colour type and channel count are taken before the conversions below are requested, so they
    // describe the file as written and not the expanded buffer.
    out.colorType = png_get_color_type(png, info);
    out.channels = png_get_channels(png, info);
    // These requests turn palette, low-depth, 16-bit and grey images into 8-bit RGB. The expansion
    // also makes an alpha channel from a tRNS chunk, which is why filler alpha is added only when
    // the file has neither. The result is four bytes a pixel, the size img is allocated for.
    png_set_expand(png);
    png_set_strip_16(png);
    png_set_gray_to_rgb(png);
    if (!(out.colorType & PNG_COLOR_MASK_ALPHA) && !png_get_valid(png, info, PNG_INFO_tRNS))
        png_set_add_alpha(png, 0xFF, PNG_FILLER_AFTER);
    png_read_update_info(png, info);
    std::vector<uint8_t> img(size_t(out.w) * size_t(out.h) * 4);
    std::vector<png_bytep> rows(size_t(out.h));
    for (int y = 0; y < out.h; ++y)
        rows[size_t(y)] = img.data() + size_t(y) * size_t(out.w) * 4;
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(f);
    // The bytes come as R, G, B, A and are packed with red lowest: FF FF 00 CC becomes 0xCC00FFFF.
    // Pixels are appended, so at() addresses this image only if px was empty on entry.
    for (size_t i = 0; i < img.size(); i += 4)
        out.px.push_back(uint32_t(img[i]) | uint32_t(img[i + 1]) << 8 | uint32_t(img[i + 2]) << 16 |
                         uint32_t(img[i + 3]) << 24);
    return true;
}

bool readTiffRgba(const QString &path, Rgba &out) {
    // The handler is process-wide in libtiff; null silences warnings for later reads as well.
    TIFFSetWarningHandler(nullptr);
    TIFF *t = TIFFOpen(path.toLocal8Bit().constData(), "r");
    if (!t)
        return false;
    uint32_t w = 0, h = 0;
    uint16_t spp = 1;
    TIFFGetField(t, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(t, TIFFTAG_IMAGELENGTH, &h);
    TIFFGetFieldDefaulted(t, TIFFTAG_SAMPLESPERPIXEL, &spp);
    out.w = int(w);
    out.h = int(h);
    out.channels = spp;
    std::vector<uint32_t> raster(size_t(w) * h);
    // libtiff packs red into the low byte and alpha into the high one, as in readPngRgba. Asking
    // for the top-left orientation puts the top row first; the plain call would deliver the bottom
    // row first.
    const bool ok = TIFFReadRGBAImageOriented(t, w, h, raster.data(), ORIENTATION_TOPLEFT, 0);
    TIFFClose(t);
    out.px.assign(raster.begin(), raster.end());
    return ok;
}

// Largest difference in any one colour channel, with alpha ignored: 0x33FFFF against 0x30FAFF
// gives 5.
int diff(uint32_t a, uint32_t b) {
    int m = 0;
    for (int s = 0; s < 24; s += 8)
        m = std::max(m, std::abs(int((a >> s) & 0xFF) - int((b >> s) & 0xFF)));
    return m;
}

class ExportTest : public IconEditTest {
protected:
    void SetUp() override {
        IconEditTest::SetUp();
        // Suites before may have removed the private temporary folder.
        QDir().mkpath(ProgramTempFolder());
        // With this false the export stops before its dialog, so each test starts with it true.
        gGdiPlusAvailable = true;
    }
    QString exportTo(int16_t index, const QString &name) {
        const QString path = tmp.path() + QLatin1Char('/') + name;
        // A file left by an earlier export would let a failed one pass the reading that follows.
        QFile::remove(path);
        // The answer has to be queued before the click, because the export asks for its path while
        // the click runs.
        ui::DialogService::PushPath(path);
        ui::MsgBoxService::ClearLog();
        ed->mnuFileExportSub_Click(index);
        return path;
    }
    QTemporaryDir tmp;
};

// b32.ico: red, green and blue quarters, a yellow square of alpha 204 at 16..23 and the rest of
// the fourth quarter transparent.
constexpr uint32_t kRed = 0x0000FF, kWhite = 0xFFFFFF, kYellow = 0x00FFFF;

TEST_F(ExportTest, AlphaIconsKeepTheirAlphaInPngTiffAndTga) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b32.ico"));
    const bool changed = ed->Containers[0].Changed;

    Rgba png;
    const QString pngPath = exportTo(0, QStringLiteral("a.png"));
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("Export successful.")});
    ASSERT_TRUE(readPngRgba(pngPath, png));
    // The name proposed in the dialog comes from the icon's own file, not from the path queued as
    // the answer.
    EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("b32.png"));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB_ALPHA);
    EXPECT_EQ(png.at(2, 2), 0xFF000000u | kRed);
    // A fully transparent pixel still carries a colour in the PNG, and that colour is white.
    EXPECT_EQ(png.at(28, 28), 0x00000000u | kWhite);
    EXPECT_EQ(png.at(20, 20) >> 24, 204u);
    EXPECT_EQ(png.at(20, 20) & 0xFFFFFF, kYellow);

    Rgba tif;
    ASSERT_TRUE(readTiffRgba(exportTo(1, QStringLiteral("a.tiff")), tif));
    EXPECT_EQ(tif.channels, 4);
    EXPECT_EQ(tif.at(2, 2), 0xFF000000u | kRed);
    EXPECT_EQ(tif.at(28, 28) >> 24, 0u);
    EXPECT_EQ(tif.at(20, 20) >> 24, 204u);

    // TGA: 32 bits, run-length coded; ImageMagick reads the alpha the right way up.
    const QString tga = exportTo(2, QStringLiteral("a.tga"));
    const QByteArray head = doctest::ReadFile(tga).left(18);
    ASSERT_EQ(head.size(), 18);
    // Byte 2 of the 18-byte TGA header is the image type, where 10 means run-length coded true
    // colour; byte 16 is the depth in bits.
    EXPECT_EQ(int(head[2]), 10);
    EXPECT_EQ(int(uint8_t(head[16])), 32);
    // Without the tool on the machine only the header is checked.
    if (doctest::HaveTool("convert")) {
        ASSERT_TRUE(icontest::Run(QStringLiteral("convert"),
                                  {tga, QStringLiteral("-auto-orient"),
                                   QStringLiteral("PNG32:") + tmp.path() + QStringLiteral("/t.png")},
                                  tmp.path()));
        Rgba t;
        ASSERT_TRUE(readPngRgba(tmp.path() + QStringLiteral("/t.png"), t));
        EXPECT_EQ(t.at(2, 2), 0xFF000000u | kRed);
        EXPECT_EQ(t.at(28, 28) >> 24, 0u);
        EXPECT_EQ(t.at(20, 20) >> 24, 204u);
        // Blue is the high colour byte here. A vertically flipped image would show the red quarter
        // at this place.
        EXPECT_EQ(t.at(2, 29) & 0xFFFFFF, 0xFF0000u); // blue below, not flipped
    }

    // JPEG and GIF show the icon over white.
    doctest::Decoded jpg;
    ASSERT_TRUE(doctest::ReadJPEG(exportTo(4, QStringLiteral("a.jpg")), jpg));
    // JPEG is lossy, so colours are compared within a tolerance, wider for the small yellow square
    // than for the plain white area.
    EXPECT_LE(diff(uint32_t(jpg.at(28, 28)), kWhite), 8);
    // Over white, alpha 204 leaves 255 - 204 = 51 = 0x33 of blue, while red and green stay at 255.
    EXPECT_LE(diff(uint32_t(jpg.at(20, 20)), 0x33FFFF), 24); // yellow at 80 % over white
    doctest::GifDecoded gif;
    const QString gifPath = exportTo(5, QStringLiteral("a.gif"));
    ASSERT_TRUE(doctest::ReadGIF(gifPath, gif));
    EXPECT_EQ(doctest::ReadFile(gifPath).left(6), QByteArray("GIF87a"));
    EXPECT_TRUE(gif.palette.count(int32_t(kWhite)));
    EXPECT_EQ(uint32_t(gif.at(28, 28)), kWhite);
    EXPECT_EQ(gif.transparentIndex, -1);

    // Nothing of the icon changes.
    EXPECT_EQ(ed->Containers[0].Changed, changed);
    EXPECT_EQ(ed->Containers[0].FileSpec, Fx().path("b32.ico"));
}

TEST_F(ExportTest, IconsWithoutFittingAlphaAreExportedOnWhite) {
    REQUIRE_FIXTURES();
    ASSERT_TRUE(Load("b4.ico"));
    // A source text that names no file makes the export propose Untitled.
    ed->Containers[0].FileSpec = QStringLiteral("(Imported)");
    Rgba png;
    ASSERT_TRUE(readPngRgba(exportTo(0, QStringLiteral("b.png")), png));
    EXPECT_EQ(ui::DialogService::LastFileRequest().fileName, QStringLiteral("Untitled.png"));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);
    // The file has no alpha channel; the 0xFF is the filler readPngRgba adds.
    EXPECT_EQ(png.at(28, 28), 0xFF000000u | kWhite);
    // Few colours: an 8-bit colour-mapped TGA.
    const QByteArray head = doctest::ReadFile(exportTo(2, QStringLiteral("b.tga"))).left(18);
    ASSERT_EQ(head.size(), 18);
    // Byte 1 set to 1 announces a colour map, and type 9 is its run-length coded form.
    EXPECT_EQ(int(head[1]), 1);
    EXPECT_EQ(int(head[2]), 9);
    EXPECT_EQ(int(uint8_t(head[16])), 8);

    // An alpha icon whose plane does not fit goes out without alpha.
    ASSERT_TRUE(Load("b32.ico"));
    // The plane is cut far below the icon's 32 by 32 while the icon itself stays a 32-bit one.
    ed->WorkingAlpha[0].redim(0, 2, 0, 2);
    ASSERT_TRUE(readPngRgba(exportTo(0, QStringLiteral("c.png")), png));
    EXPECT_EQ(png.colorType, PNG_COLOR_TYPE_RGB);

    // Cancelled dialog and an empty editing area.
    ui::DialogService::PushCancel();
    ui::MsgBoxService::ClearLog();
    ed->mnuFileExportSub_Click(4);
    EXPECT_TRUE(ui::MsgBoxService::Prompts().isEmpty());
    ed->Containers[0].InEditingArea = false;
    ed->mnuFileExportSub_Click(0);
    EXPECT_EQ(ui::MsgBoxService::Prompts(), QStringList{QStringLiteral("No icon in Editing Area yet")});
    const bool gdip = gGdiPlusAvailable;
    // The count of file dialogs must not grow, which shows that the library is tested before a
    // path is asked for.
    gGdiPlusAvailable = false;
    ed->Containers[0].InEditingArea = true;
    ui::MsgBoxService::ClearLog();
    const size_t asked = ui::DialogService::FileLog().size();
    ed->mnuFileExportSub_Click(1); // the graphics library is reported missing; no dialog
    EXPECT_EQ(ui::DialogService::FileLog().size(), asked);
    EXPECT_FALSE(ui::MsgBoxService::Prompts().contains(QStringLiteral("Export successful.")));
    gGdiPlusAvailable = gdip;
}

} // namespace
} // namespace icontest

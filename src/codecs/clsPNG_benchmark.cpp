// PNG decoding and encoding of the standard inputs: our codec against libpng, both timed in the same
// run on the same bytes. Decoding starts from the file's bytes in memory and ends with the decoded
// pixels (ours: the bitmap and the alpha plane; libpng: 8-bit RGB or RGBA rows, and for the palette
// picture the same 4-byte pixels as our bitmap, checked equal before the timing).
// Encoding starts from pixels in memory and ends with the file on disk, libpng set to what our
// writer does (compression level 9, filter None on every row). Each benchmark reports our time,
// libpng's and the ratio (ours / libpng's; below 1 means we are faster) as counters and prints them.
// The input folder comes from QUILLORA_BENCH_INPUTS (default ./bench-inputs), made by
// ../shared/tools/make-bench-inputs; bench/png-vs-libpng.sh runs it all.
#include "codecs/clsPNG.h"

#include "core/basGlobals.h"
#include "core/clsDIB.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>
#include <png.h>

#include <array>
#include <chrono>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

QString InputFolder() {
    const QString env = qEnvironmentVariable("QUILLORA_BENCH_INPUTS");
    return env.isEmpty() ? QStringLiteral("bench-inputs") : env;
}

const std::vector<uint8_t> *InputBytes(const char *name) {
    static std::map<std::string, std::optional<std::vector<uint8_t>>> cache;
    auto it = cache.find(name);
    if (it == cache.end())
        it = cache.emplace(name, sys::ReadFileBytes(InputFolder() + "/" + name)).first;
    return it->second ? &*it->second : nullptr;
}

// ---- libpng ----------------------------------------------------------------------------------------

struct MemSource {
    const uint8_t *data;
    size_t size, pos;
};

void ReadFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto *src = static_cast<MemSource *>(png_get_io_ptr(png));
    if (n > src->size - src->pos)
        png_error(png, "read past the end");
    std::memcpy(out, src->data + src->pos, n);
    src->pos += n;
}

void PngFail(png_structp png, png_const_charp) {
    std::longjmp(png_jmpbuf(png), 1);
}
void PngQuiet(png_structp, png_const_charp) {}

// Indices through the palette into 4-byte pixels (outside the function that calls setjmp, which
// the compiler keeps from optimising).
void Spread(const std::vector<uint8_t> &indices, const std::array<uint32_t, 256> &lut,
            std::vector<uint8_t> &out) {
    clsPNG::PrepareLarge(out, indices.size() * 4);
    out.resize(indices.size() * 4);
    uint8_t *d = out.data();
    for (const uint8_t i : indices)
        std::memcpy(d, &lut[i], 4), d += 4;
}

// Decodes to 8-bit RGB or RGBA rows, or with asOurs true a palette picture to the 4-byte blue,
// green, red, alpha pixels our decoder makes of it (alpha 255 where the palette has none, 0 for
// an index past the palette); returns the number of pixel bytes (0 on failure).
size_t LibpngDecode(const std::vector<uint8_t> &file, std::vector<uint8_t> &pixels, bool asOurs = false) {
    MemSource src{file.data(), file.size(), 0};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    png_infop info = png_create_info_struct(png);
    std::vector<png_bytep> rows;
    std::vector<uint8_t> indices;
    std::array<uint32_t, 256> lut{};
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return 0;
    }
    png_set_read_fn(png, &src, ReadFromMemory);
    png_read_info(png, info);
    // A palette picture for our pixels: libpng's indices, spread through the palette afterwards
    // (faster than libpng's own expansion to 4 bytes a pixel).
    const bool lookup = asOurs && png_get_color_type(png, info) == PNG_COLOR_TYPE_PALETTE;
    if (lookup) {
        png_colorp pal = nullptr;
        int n = 0;
        png_get_PLTE(png, info, &pal, &n);
        png_bytep alpha = nullptr;
        int na = 0;
        if (png_get_valid(png, info, PNG_INFO_tRNS))
            png_get_tRNS(png, info, &alpha, &na, nullptr);
        for (int i = 0; i < 256; ++i)
            lut[size_t(i)] = i < n ? uint32_t(pal[i].blue) | uint32_t(pal[i].green) << 8 |
                                         uint32_t(pal[i].red) << 16 | uint32_t(i < na ? alpha[i] : 255) << 24
                                   : 0;
        png_set_packing(png);
    } else {
        png_set_expand(png);
    }
    png_set_strip_16(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const size_t rowBytes = png_get_rowbytes(png, info);
    const size_t h = png_get_image_height(png, info);
    std::vector<uint8_t> &decoded = lookup ? indices : pixels;
    clsPNG::PrepareLarge(decoded, rowBytes * h); // the memory our decoder's buffers get
    decoded.resize(rowBytes * h);
    rows.resize(h);
    for (size_t y = 0; y < h; ++y)
        rows[y] = decoded.data() + y * rowBytes;
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (lookup)
        Spread(indices, lut, pixels);
    return pixels.size();
}

bool LibpngEncode(const char *path, int w, int h, bool alpha, const std::vector<uint8_t> &rgb) {
    FILE *fp = std::fopen(path, "wb");
    if (!fp)
        return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngFail, PngQuiet);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        std::fclose(fp);
        return false;
    }
    png_init_io(png, fp);
    png_set_compression_level(png, 9);
    png_set_filter(png, 0, PNG_FILTER_NONE);
    png_set_IHDR(png, info, png_uint_32(w), png_uint_32(h), 8,
                 alpha ? PNG_COLOR_TYPE_RGBA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    const size_t rowBytes = size_t(w) * (alpha ? 4 : 3);
    for (int y = 0; y < h; ++y)
        png_write_row(png, rgb.data() + size_t(y) * rowBytes);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    std::fclose(fp);
    return true;
}

double Ms(Clock::duration d) {
    return std::chrono::duration<double, std::milli>(d).count();
}

void Report(benchmark::State &state, const char *what, double ours, double ref) {
    state.counters["ours_ms"] = ours;
    state.counters["libpng_ms"] = ref;
    state.counters["ratio"] = ref > 0 ? ours / ref : 0;
    std::printf("%-32s ours %9.1f ms   libpng %9.1f ms   ratio %.2f\n", what, ours, ref,
                ref > 0 ? ours / ref : 0);
}

// ---- decoding ----------------------------------------------------------------------------------------

// True when our bitmap of the palette picture holds, row by row, libpng's pixels of it.
bool SameAsLibpng(const std::vector<uint8_t> &bytes) {
    clsPNG png;
    std::vector<uint8_t> ref;
    if (png.OpenPNGBytes(bytes, gdi::kLayerLimit, false) != 0 || LibpngDecode(bytes, ref, true) == 0)
        return false;
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(png.Image().DIBhDIB(), v) || v.bpp != 32 ||
        ref.size() != size_t(v.width) * size_t(v.height) * 4)
        return false;
    const size_t row = size_t(v.width) * 4;
    for (int32_t y = 0; y < v.height; ++y)
        if (std::memcmp(v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride),
                        ref.data() + size_t(y) * row, row) != 0)
            return false;
    return true;
}

// True when our decode of a picture of true colours gives libpng's pixels: its colours in every
// opaque pixel of our bitmap (the others are composed over the background), and, for a picture with
// alpha, its alpha in our alpha plane (bottom line first) or one alpha of 0 or 255 throughout.
bool SameColoursAsLibpng(const std::vector<uint8_t> &bytes) {
    clsPNG png;
    std::vector<uint8_t> ref;
    if (png.OpenPNGBytes(bytes, gdi::kLayerLimit, false) != 0 || LibpngDecode(bytes, ref) == 0)
        return false;
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(png.Image().DIBhDIB(), v) || v.bpp < 24 || v.width < 1 || v.height < 1)
        return false;
    const size_t n = size_t(v.width) * size_t(v.height), px = ref.size() / n, step = size_t(v.bpp) / 8;
    if ((px != 3 && px != 4) || ref.size() != n * px)
        return false;
    Array2D<uint8_t> plane;
    const bool alpha = px == 4 && png.getAlphaBytePNG(plane);
    if (alpha && (plane.count(1) != v.width || plane.count(2) != v.height))
        return false;
    for (int32_t y = 0; y < v.height; ++y) {
        const uint8_t *row = v.bits + size_t(v.topDown ? y : v.height - 1 - y) * size_t(v.stride);
        const uint8_t *p = ref.data() + size_t(y) * size_t(v.width) * px;
        for (int32_t x = 0; x < v.width; ++x, row += step, p += px) {
            const uint8_t a = px == 4 ? p[3] : 255;
            if (alpha ? plane(plane.lbound(1) + x, plane.lbound(2) + v.height - 1 - y) != a
                      : (a != 255 && a != ref[3]))
                return false;
            if (a == 255 && (row[0] != p[2] || row[1] != p[1] || row[2] != p[0]))
                return false;
        }
    }
    return true;
}

void Decode(benchmark::State &state, const char *name, bool palette = false) {
    const auto *bytes = InputBytes(name);
    if (!bytes) {
        state.SkipWithError("benchmark input missing: run ../shared/tools/make-bench-inputs");
        return;
    }
    if (palette ? !SameAsLibpng(*bytes) : !SameColoursAsLibpng(*bytes)) {
        state.SkipWithError("our pixels differ from libpng's");
        return;
    }
    double ours = 0, ref = 0;
    int64_t n = 0;
    for (auto _ : state) {
        // Both decoders decode into new memory, as opening a file does.
        std::vector<uint8_t> pixels;
        auto t0 = Clock::now();
        {
            clsPNG png;
            png.ClearUp();
            png.setZLib_To_Use_On_Load(1);
            if (png.OpenPNGBytes(*bytes, gdi::kLayerLimit, false) != 0) {
                state.SkipWithError("our decoder refused the input");
                return;
            }
            Array2D<uint8_t> alpha;
            if (png.BitmapBPP() == 32)
                png.getAlphaBytePNG(alpha);
            benchmark::DoNotOptimize(png.Image().DIBBitsPtr());
            benchmark::DoNotOptimize(alpha.data());
        }
        auto t1 = Clock::now();
        if (LibpngDecode(*bytes, pixels, palette) == 0) {
            state.SkipWithError("libpng refused the input");
            return;
        }
        benchmark::DoNotOptimize(pixels.data());
        auto t2 = Clock::now();
        ours += Ms(t1 - t0);
        ref += Ms(t2 - t1);
        ++n;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    Report(state, (std::string("decode ") + name).c_str(), ours / double(n), ref / double(n));
}

void BM_PNG_Decode_RGBA24MP(benchmark::State &s) {
    Decode(s, "rgba-24mp.png");
}
void BM_PNG_Decode_PaletteInterlaced(benchmark::State &s) {
    Decode(s, "palette-interlaced.png", true);
}
void BM_PNG_Decode_Photo24MP(benchmark::State &s) {
    Decode(s, "photo-24mp.png");
}
BENCHMARK(BM_PNG_Decode_RGBA24MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PNG_Decode_PaletteInterlaced)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PNG_Decode_Photo24MP)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

// ---- encoding ----------------------------------------------------------------------------------------

void Encode(benchmark::State &state, const char *name, int bpp) {
    const auto *bytes = InputBytes(name);
    if (!bytes) {
        state.SkipWithError("benchmark input missing: run ../shared/tools/make-bench-inputs");
        return;
    }
    // The source pixels: the input decoded by libpng (RGB or RGBA), and the same as a bitmap.
    std::vector<uint8_t> rgb;
    if (LibpngDecode(*bytes, rgb) == 0) {
        state.SkipWithError("libpng refused the input");
        return;
    }
    clsPNG reader;
    if (reader.OpenPNGBytes(*bytes, gdi::kLayerLimit, false) != 0) {
        state.SkipWithError("our decoder refused the input");
        return;
    }
    const int w = reader.Width(), h = reader.Height();
    const bool alpha = bpp == 32;
    const size_t px = rgb.size() / (size_t(w) * size_t(h));
    std::vector<uint8_t> src(size_t(w) * size_t(h) * (alpha ? 4 : 3));
    std::vector<uint8_t> plane;
    clsDIB dib;
    dib.CreateBlankDIB(w, h, 32, 0xFFFFFF);
    gdi::BitmapView v;
    gdi::GetBitmapView(dib.DIBhDIB(), v);
    for (int y = 0; y < h; ++y) {
        uint8_t *row = v.bits + size_t(v.topDown ? y : h - 1 - y) * size_t(v.stride);
        for (int x = 0; x < w; ++x) {
            const uint8_t *p = rgb.data() + (size_t(y) * size_t(w) + size_t(x)) * px;
            row[4 * x] = p[2], row[4 * x + 1] = p[1], row[4 * x + 2] = p[0];
            uint8_t *d = src.data() + (size_t(y) * size_t(w) + size_t(x)) * (alpha ? 4 : 3);
            d[0] = p[0], d[1] = p[1], d[2] = p[2];
            if (alpha) {
                d[3] = px == 4 ? p[3] : 255;
                plane.push_back(d[3]);
            }
        }
    }
    QString folder = sys::PrivateTempFolder();
    if (folder.isEmpty())
        folder = QStringLiteral("./");
    const QString oursPath = folder + "bench-ours.png";
    const std::string refPath = (folder + "bench-libpng.png").toStdString();
    double ours = 0, ref = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        clsPNG png;
        if (alpha)
            png.SetAlphaBytes(plane);
        if (png.SavePNG(oursPath, dib.DIBhDC(), w, h, bpp) != 0) {
            state.SkipWithError("our writer failed");
            return;
        }
        auto t1 = Clock::now();
        if (!LibpngEncode(refPath.c_str(), w, h, alpha, src)) {
            state.SkipWithError("libpng's writer failed");
            return;
        }
        auto t2 = Clock::now();
        ours += Ms(t1 - t0);
        ref += Ms(t2 - t1);
        ++n;
        state.SetIterationTime(std::chrono::duration<double>(t1 - t0).count());
    }
    // libpng reads the source's pixels back from our file.
    std::vector<uint8_t> back;
    const auto written = sys::ReadFileBytes(oursPath);
    const bool same = written && LibpngDecode(*written, back) != 0 && back == src;
    QFile::remove(oursPath);
    QFile::remove(QString::fromStdString(refPath));
    if (!same) {
        state.SkipWithError("libpng reads other pixels from our file");
        return;
    }
    Report(state, (std::string("encode ") + name).c_str(), ours / double(n), ref / double(n));
}

void BM_PNG_Encode_Photo2MP_24(benchmark::State &s) {
    Encode(s, "photo-2mp.png", 24);
}
void BM_PNG_Encode_RGBA24MP_32(benchmark::State &s) {
    Encode(s, "rgba-24mp.png", 32);
}
BENCHMARK(BM_PNG_Encode_Photo2MP_24)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PNG_Encode_RGBA24MP_32)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

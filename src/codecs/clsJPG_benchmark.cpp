// JPEG encoding of the standard 24-megapixel photo-like input: our writer against libjpeg(-turbo)
// with the settings of `cjpeg -quality 75 -sample 1x1 -baseline`, both timed in the same run from
// pixels in memory to a file on disk, each a fresh encoder. The ratio (our time / libjpeg's) is printed and
// reported as a counter. The input folder comes from QUILLORA_BENCH_INPUTS (default ./bench-inputs), made by
// ../shared/tools/make-bench-inputs.
#include "codecs/clsJPG.h"

#include "core/clsDIB.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QFile>
#include <QString>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kQuality = 75;

struct Input {
    int32_t width = 0, height = 0;
    std::vector<uint8_t> rgb; // rows top first
    std::unique_ptr<clsDIB> dib;
};

QString InputFolder() {
    const QString env = qEnvironmentVariable("QUILLORA_BENCH_INPUTS");
    return env.isEmpty() ? QStringLiteral("bench-inputs") : env;
}

// Reads a binary PPM (P6, maxval 255) of the benchmark set.
std::optional<Input> LoadPpm(const QString &path) {
    const auto bytes = sys::ReadFileBytes(path);
    if (!bytes)
        return std::nullopt;
    io::ByteReader r(*bytes);
    auto token = [&r]() {
        std::string t;
        while (r.has(1)) {
            const char c = char(r.u8());
            if (c == '#') {
                while (r.has(1) && r.u8() != '\n') {
                }
                continue;
            }
            if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
                if (!t.empty())
                    break;
                continue;
            }
            t.push_back(c);
        }
        return t;
    };
    if (token() != "P6")
        return std::nullopt;
    Input in;
    in.width = std::atoi(token().c_str());
    in.height = std::atoi(token().c_str());
    if (token() != "255" || in.width < 1 || in.height < 1)
        return std::nullopt;
    const auto px = r.bytes(size_t(in.width) * size_t(in.height) * 3);
    if (r.failed())
        return std::nullopt;
    in.rgb.assign(px.begin(), px.end());
    in.dib = std::make_unique<clsDIB>();
    if (!in.dib->CreateBlankDIB(in.width, in.height, 32, 0xFFFFFF, false))
        return std::nullopt;
    gdi::BitmapView v;
    if (!gdi::GetBitmapView(in.dib->DIBhDIB(), v))
        return std::nullopt;
    for (int32_t y = 0; y < in.height; ++y) {
        uint8_t *row = v.bits + size_t(v.topDown ? y : in.height - 1 - y) * size_t(v.stride);
        const uint8_t *src = in.rgb.data() + size_t(y) * size_t(in.width) * 3;
        for (int32_t x = 0; x < in.width; ++x) {
            row[x * 4 + 0] = src[x * 3 + 2];
            row[x * 4 + 1] = src[x * 3 + 1];
            row[x * 4 + 2] = src[x * 3 + 0];
            row[x * 4 + 3] = 0;
        }
    }
    return in;
}

const Input *TheInput() {
    static std::optional<Input> input = LoadPpm(InputFolder() + "/photo-24mp.ppm");
    return input ? &*input : nullptr;
}

// libjpeg encodes into memory and the file is written the way ours is (a temporary file beside the
// target, renamed over it), so that both sides pay the same for the file.
bool EncodeWithLibjpeg(const Input &in, const QString &path) {
    jpeg_compress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_compress(&cinfo);
    unsigned char *buf = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&cinfo, &buf, &size);
    cinfo.image_width = JDIMENSION(in.width);
    cinfo.image_height = JDIMENSION(in.height);
    cinfo.input_components = 3;
    cinfo.in_color_space = JCS_RGB;
    jpeg_set_defaults(&cinfo);
    jpeg_set_quality(&cinfo, kQuality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    jpeg_start_compress(&cinfo, TRUE);
    while (cinfo.next_scanline < cinfo.image_height) {
        JSAMPROW row =
            const_cast<uint8_t *>(in.rgb.data()) + size_t(cinfo.next_scanline) * size_t(in.width) * 3;
        jpeg_write_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_compress(&cinfo);
    jpeg_destroy_compress(&cinfo);
    const bool ok = sys::WriteFileAtomic(path, std::span<const uint8_t>(buf, size));
    std::free(buf);
    return ok;
}

void BM_JpegEncode24MP_VsLibjpeg(benchmark::State &state) {
    const Input *in = TheInput();
    if (!in) {
        state.SkipWithError("photo-24mp.ppm not found: run ../shared/tools/make-bench-inputs and set "
                            "QUILLORA_BENCH_INPUTS");
        return;
    }
    const QString folder = sys::PrivateTempFolder();
    const QString ours = folder + "bench-quillora.jpg";
    const QString theirs = folder + "bench-libjpeg.jpg";
    double oursTotal = 0, theirsTotal = 0, sampleTotal = 0;
    int64_t n = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        const auto t0 = clock::now();
        clsJPG j;
        j.setQuality(kQuality);
        const bool sampled = j.SampleHDC(in->dib->DIBhDC(), in->width, in->height, 0, 0);
        const auto tSampled = clock::now();
        const bool saved = sampled && j.SaveJPG(ours);
        const auto t1 = clock::now();
        sampleTotal += std::chrono::duration<double>(tSampled - t0).count();
        const bool refSaved = EncodeWithLibjpeg(*in, theirs);
        const auto t2 = clock::now();
        if (!saved || !refSaved) {
            state.SkipWithError("an encoder failed");
            break;
        }
        const double a = std::chrono::duration<double>(t1 - t0).count();
        const double b = std::chrono::duration<double>(t2 - t1).count();
        state.SetIterationTime(a);
        oursTotal += a, theirsTotal += b, ++n;
    }
    if (n == 0)
        return;
    const double ratio = oursTotal / theirsTotal;
    const qint64 oursSize = QFile(ours).size(), theirsSize = QFile(theirs).size();
    state.counters["libjpeg_ms"] = theirsTotal / double(n) * 1000.0;
    state.counters["sample_ms"] = sampleTotal / double(n) * 1000.0;
    state.counters["time_ratio"] = ratio;
    state.counters["size_ratio"] = double(oursSize) / double(theirsSize);
    std::printf(
        "JPEG encode 24 MP, quality %d: quillora %.1f ms, libjpeg %.1f ms, ratio %.2f (file %lld vs %lld "
        "bytes)\n",
        kQuality, oursTotal / double(n) * 1000.0, theirsTotal / double(n) * 1000.0, ratio,
        static_cast<long long>(oursSize), static_cast<long long>(theirsSize));
    QFile::remove(ours);
    QFile::remove(theirs);
}

} // namespace

BENCHMARK(BM_JpegEncode24MP_VsLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(3);

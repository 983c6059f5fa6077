// JPEG encoding of the standard 24-megapixel photo-like input: our writer against libjpeg(-turbo)
// with the settings of `cjpeg -quality Q -sample 1x1 -baseline` (Q 75 and 85, the benchmark's
// argument), once with the standard tables of the JPEG standard's Annex K (one pass) and once with
// -optimize (Huffman tables from the image's own counts, as ours), all timed in the same run from
// pixels in memory to a file on disk, each a fresh encoder. Both ratios (our time / libjpeg's) are
// printed, each on a row of its own named by what it compares, and reported as the counters
// ratio_vs_libjpeg_standard_tables and ratio_vs_libjpeg_optimize; the printed SHA-256 of our file
// shows a faster writer still writes the same bytes. QUILLORA_BENCH_JPG_KERNEL (auto, avx512, avx2,
// sse2, portable; default auto) picks our block kernel, so that the AVX2 one can be measured on a
// processor with AVX-512. The input folder comes from QUILLORA_BENCH_INPUTS (default
// ./bench-inputs), made by ../shared/tools/make-bench-inputs. Also: the decoding of a progressive
// JPEG of many scans, our refusal against libjpeg's reading of every scan.
#include "codecs/clsJPG.h"

#include "core/clsDIB.h"
#include "platform/gdiplus/Jpeg.h"
#include "platform/sys/ByteReader.h"
#include "platform/sys/FileIO.h"

#include <QCryptographicHash>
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

int gQuality = 75;

clsJPG::Kernel KernelOfEnvironment(QString &name) {
    name = qEnvironmentVariable("QUILLORA_BENCH_JPG_KERNEL", QStringLiteral("auto")).toLower();
    if (name == QLatin1String("avx512"))
        return clsJPG::Kernel::Avx512;
    if (name == QLatin1String("avx2"))
        return clsJPG::Kernel::Avx2;
    if (name == QLatin1String("sse2"))
        return clsJPG::Kernel::Sse2;
    if (name == QLatin1String("portable"))
        return clsJPG::Kernel::Portable;
    name = QStringLiteral("auto");
    return clsJPG::Kernel::Auto;
}

const char *KernelName(clsJPG::Kernel k) {
    switch (k) {
    case clsJPG::Kernel::Avx512:
        return "avx512";
    case clsJPG::Kernel::Avx2:
        return "avx2";
    case clsJPG::Kernel::Sse2:
        return "sse2";
    case clsJPG::Kernel::Portable:
        return "portable";
    case clsJPG::Kernel::Auto:
        break;
    }
    return "auto";
}

// The kernel our last encode ran.
clsJPG::Kernel gKernelRan = clsJPG::Kernel::Auto;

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
// target, renamed over it), so that both sides pay the same for the file. Quality gQuality, every
// component at full resolution, baseline; with `optimize`, Huffman tables built from the image's own
// symbol counts (cjpeg -optimize), which is the work our writer always does; without it, the
// standard tables of the JPEG standard's Annex K in one pass.
bool EncodeWithLibjpeg(const Input &in, const QString &path, bool optimize) {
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
    jpeg_set_quality(&cinfo, gQuality, TRUE);
    for (int i = 0; i < cinfo.num_components; ++i)
        cinfo.comp_info[i].h_samp_factor = cinfo.comp_info[i].v_samp_factor = 1;
    cinfo.optimize_coding = optimize ? TRUE : FALSE;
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

// The three encoders as functions of their own, so that a profiler (callgrind --toggle-collect)
// can count each apart.
__attribute__((noinline)) bool EncodeOurs(const Input &in, const QString &path, double &sampleSeconds) {
    const auto t0 = std::chrono::steady_clock::now();
    clsJPG j;
    QString name;
    j.setKernel(KernelOfEnvironment(name));
    gKernelRan = j.KernelInUse();
    j.setQuality(gQuality);
    const bool sampled = j.SampleHDC(in.dib->DIBhDC(), in.width, in.height, 0, 0);
    sampleSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    return sampled && j.SaveJPG(path);
}
__attribute__((noinline)) bool EncodeLibjpegOptimised(const Input &in, const QString &path) {
    return EncodeWithLibjpeg(in, path, true);
}
__attribute__((noinline)) bool EncodeLibjpegStandard(const Input &in, const QString &path) {
    return EncodeWithLibjpeg(in, path, false);
}

QByteArray Sha256Of(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

// Ours, libjpeg with tables from the image (the same work) and libjpeg with the standard tables
// (one pass less), interleaved and in a turning order, so that a change in the machine's load
// falls on all three alike.
void BM_JpegEncode24MP_VsLibjpeg(benchmark::State &state) {
    const Input *in = TheInput();
    if (!in) {
        state.SkipWithError("photo-24mp.ppm not found: run ../shared/tools/make-bench-inputs and set "
                            "QUILLORA_BENCH_INPUTS");
        return;
    }
    gQuality = int(state.range(0));
    const QString folder = sys::PrivateTempFolder();
    const QString ours = folder + "bench-quillora.jpg";
    const QString optimised = folder + "bench-libjpeg-optimised.jpg";
    const QString standard = folder + "bench-libjpeg-standard.jpg";
    double total[3] = {0, 0, 0}, sampleTotal = 0;
    int64_t n = 0;
    using clock = std::chrono::steady_clock;
    for (auto _ : state) {
        bool ok = true;
        double seconds[3] = {0, 0, 0};
        for (int k = 0; k < 3; ++k) {
            const int side = int((n + k) % 3);
            const auto t0 = clock::now();
            double sample = 0;
            if (side == 0)
                ok = EncodeOurs(*in, ours, sample) && ok;
            else if (side == 1)
                ok = EncodeLibjpegOptimised(*in, optimised) && ok;
            else
                ok = EncodeLibjpegStandard(*in, standard) && ok;
            seconds[side] = std::chrono::duration<double>(clock::now() - t0).count();
            sampleTotal += sample;
        }
        if (!ok) {
            state.SkipWithError("an encoder failed");
            break;
        }
        state.SetIterationTime(seconds[0]);
        for (int s = 0; s < 3; ++s)
            total[s] += seconds[s];
        ++n;
    }
    if (n == 0)
        return;
    auto ms = [n](double t) { return t / double(n) * 1000.0; };
    const qint64 oursSize = QFile(ours).size(), optSize = QFile(optimised).size(),
                 stdSize = QFile(standard).size();
    state.counters["libjpeg_optimised_ms"] = ms(total[1]);
    state.counters["libjpeg_standard_ms"] = ms(total[2]);
    state.counters["sample_ms"] = ms(sampleTotal);
    state.counters["ratio_vs_libjpeg_standard_tables"] = total[0] / total[2];
    state.counters["ratio_vs_libjpeg_optimize"] = total[0] / total[1];
    state.counters["size_ratio_vs_libjpeg_optimize"] = double(oursSize) / double(optSize);
    QString asked;
    KernelOfEnvironment(asked);
    std::printf(
        "JPEG encode 24 MP, quality %d, 4:4:4, baseline, from pixels in memory to a file; our kernel: %s "
        "(asked for: %s)\n"
        "  quillora (tables from the image's counts)  %.1f ms (sampling %.1f ms), %lld bytes, sha256 %s\n"
        "  libjpeg, standard tables (one pass)        %.1f ms, %lld bytes; ours / libjpeg standard tables "
        "%.2f\n"
        "  libjpeg -optimize (tables from the counts) %.1f ms, %lld bytes; ours / libjpeg -optimize %.2f\n",
        gQuality, KernelName(gKernelRan), qPrintable(asked), ms(total[0]), ms(sampleTotal),
        static_cast<long long>(oursSize), Sha256Of(ours).constData(), ms(total[2]),
        static_cast<long long>(stdSize), total[0] / total[2], ms(total[1]), static_cast<long long>(optSize),
        total[0] / total[1]);
    // QUILLORA_BENCH_OUT (a folder) keeps our file and libjpeg's with the standard tables, so that
    // their pictures can be checked against the input.
    const QString keep = qEnvironmentVariable("QUILLORA_BENCH_OUT");
    if (!keep.isEmpty()) {
        const QString q = QString::number(gQuality);
        QFile::remove(keep + "/ours-q" + q + ".jpg");
        QFile::remove(keep + "/libjpeg-q" + q + ".jpg");
        QFile::copy(ours, keep + "/ours-q" + q + ".jpg");
        QFile::copy(standard, keep + "/libjpeg-q" + q + ".jpg");
    }
    QFile::remove(ours);
    QFile::remove(optimised);
    QFile::remove(standard);
}

// A progressive JPEG of many scans (QUILLORA_BENCH_JPEG_SCANS, the found file of 5,000 scans over
// 4000 x 4000 by default): the graphics layer's codec, which refuses it once the scan past its bound
// begins, against libjpeg reading every scan (as djpeg does), each in turn in the same process. The
// counter libjpeg_all_scans_ms and the printed ratio ours / libjpeg tell the two apart.
void BM_JpegManyScans_VsLibjpeg(benchmark::State &state) {
    const QString path =
        qEnvironmentVariable("QUILLORA_BENCH_JPEG_SCANS",
                             QStringLiteral("../shared/testdata/found/jpeg-progressive-5000-scans.jpg"));
    const auto bytes = sys::ReadFileBytes(path);
    if (!bytes) {
        state.SkipWithError("the JPEG of many scans not found: set QUILLORA_BENCH_JPEG_SCANS");
        return;
    }
    using clock = std::chrono::steady_clock;
    double ours = 0, theirs = 0;
    int scans = 0;
    int64_t n = 0;
    for (auto _ : state) {
        auto t0 = clock::now();
        const bool refused = gdiplus::DecodeJPEGToImage(*bytes, gdiplus::kLayerLimit).isNull();
        const double o = std::chrono::duration<double>(clock::now() - t0).count();
        t0 = clock::now();
        jpeg_decompress_struct cinfo;
        jpeg_error_mgr err;
        cinfo.err = jpeg_std_error(&err);
        err.emit_message = [](j_common_ptr, int) {};
        jpeg_create_decompress(&cinfo);
        jpeg_mem_src(&cinfo, bytes->data(), static_cast<unsigned long>(bytes->size()));
        jpeg_read_header(&cinfo, TRUE);
        jpeg_start_decompress(&cinfo);
        std::vector<JSAMPLE> row(size_t(cinfo.output_width) * size_t(cinfo.output_components));
        while (cinfo.output_scanline < cinfo.output_height) {
            JSAMPROW r = row.data();
            jpeg_read_scanlines(&cinfo, &r, 1);
        }
        scans = cinfo.input_scan_number;
        jpeg_finish_decompress(&cinfo);
        jpeg_destroy_decompress(&cinfo);
        theirs += std::chrono::duration<double>(clock::now() - t0).count();
        if (!refused) {
            state.SkipWithError("our codec decoded a file past its bound on scans");
            return;
        }
        state.SetIterationTime(o);
        ours += o;
        ++n;
    }
    if (n == 0)
        return;
    state.counters["libjpeg_all_scans_ms"] = theirs / double(n) * 1000.0;
    state.counters["ratio_vs_libjpeg"] = ours / theirs;
    std::printf("JPEG of %d scans (%s): ours refuses it past scan %d in %.0f ms, libjpeg reads every scan in "
                "%.0f ms; ours / libjpeg %.3f\n",
                scans, qPrintable(path), gdiplus::kMaxJpegScans, ours / double(n) * 1000.0,
                theirs / double(n) * 1000.0, ours / theirs);
}

} // namespace

BENCHMARK(BM_JpegManyScans_VsLibjpeg)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK(BM_JpegEncode24MP_VsLibjpeg)
    ->Arg(75)
    ->Arg(85)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3);

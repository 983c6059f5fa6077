// The video-frame reader against ffmpeg and ffprobe: every frame equals what ffmpeg decodes to
// BGRA, count and duration agree with ffprobe's, backward reads give the same pictures, and files
// without video, truncated or not video at all are refused or end early without harm.
#include "platform/media/VideoFrameReader.h"

#include "platform/gdi/gdi_testkit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

// The video import's frames: 3,000,000 pixels.
constexpr gdi::PixelLimit kImportFrames{gdi::kLayerLimit.maxSide, 3000000};

bool Have(const char *tool) {
    return !QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty();
}

QByteArray RunTool(const QString &tool, const QStringList &args, bool *ok = nullptr) {
    QProcess p;
    p.setWorkingDirectory(QDir::tempPath());
    p.start(tool, args);
    // Nothing to read: a tool that looks at its input for keys sees it closed.
    p.closeWriteChannel();
    const bool done =
        p.waitForFinished(120000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    if (ok)
        *ok = done;
    return done ? p.readAllStandardOutput() : QByteArray();
}

const char *const kVideos[] = {"mjpeg.avi",    "mpeg4.avi", "rawvideo.avi",
                               "msvideo1.avi", "odd.avi",   "nocount.avi"};

// The bytes of a file, and a file of bytes.
QByteArray ReadAll(const QString &path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}
void WriteAll(const QString &path, const QByteArray &bytes) {
    QFile f(path);
    if (f.open(QIODevice::WriteOnly))
        f.write(bytes);
}

// A 32-bit little-endian field of an AVI file: at `offset` bytes into the data of the first chunk
// named `tag` at or after `from`.
void PutLE32(QByteArray &avi, const char *tag, qsizetype offset, uint32_t value, qsizetype from = 0) {
    const qsizetype at = avi.indexOf(tag, from);
    if (at < 0)
        return;
    for (int i = 0; i < 4; ++i)
        avi[at + 8 + offset + i] = char(value >> (8 * i));
}
uint32_t LE32At(const QByteArray &b, qsizetype at) {
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
        v = v << 8 | uchar(b[at + i]);
    return v;
}

// A zlib stream that inflates to 512 MB of zeros, in about 500 KB: the same fully flushed block of
// 1 MB, 512 times, and the check value of the whole.
QByteArray Inflates512MB() {
    z_stream z{};
    deflateInit(&z, 9);
    const std::vector<Bytef> zeros(size_t(1) << 20);
    std::vector<Bytef> out(64 * 1024);
    auto step = [&](const Bytef *in, uInt n, int flush) {
        z.next_in = const_cast<Bytef *>(in);
        z.avail_in = n;
        z.next_out = out.data();
        z.avail_out = uInt(out.size());
        deflate(&z, flush);
        return QByteArray(reinterpret_cast<const char *>(out.data()), qsizetype(out.size() - z.avail_out));
    };
    const QByteArray first = step(zeros.data(), uInt(zeros.size()), Z_FULL_FLUSH);
    const QByteArray block = step(zeros.data(), uInt(zeros.size()), Z_FULL_FLUSH);
    QByteArray last = step(nullptr, 0, Z_FINISH);
    deflateEnd(&z);
    const uint32_t total = 512u << 20, adler = (total % 65521u) << 16 | 1u; // of zeros only
    last.chop(4);
    for (int i = 3; i >= 0; --i)
        last.append(char(adler >> (8 * i)));
    return first + block.repeated(511) + last;
}

// A PNG chunk: length, type, data, check value.
QByteArray PngChunk(const char *type, const QByteArray &data) {
    QByteArray c;
    for (int i = 3; i >= 0; --i)
        c.append(char(uint32_t(data.size()) >> (8 * i)));
    const QByteArray body = QByteArray(type, 4) + data;
    const uLong crc = crc32(0, reinterpret_cast<const Bytef *>(body.constData()), uInt(body.size()));
    c += body;
    for (int i = 3; i >= 0; --i)
        c.append(char(crc >> (8 * i)));
    return c;
}

// The chunk of `type` (zTXt or iCCP) whose data inflates to 512 MB, of even length.
QByteArray Inflating512MBChunk(const char *type) {
    const QByteArray z = Inflates512MB();
    const QByteArray name = std::strcmp(type, "zTXt") == 0 ? "Comment" : "ICC";
    QByteArray c = PngChunk(type, name + QByteArray(2, '\0') + z);
    return c.size() % 2 == 0 ? c : PngChunk(type, name + "s" + QByteArray(2, '\0') + z);
}

// A 1 x 1 PNG file with the chunk after its header.
QByteArray PngWith(const QByteArray &chunk) {
    QByteArray ihdr("\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 13);
    const Bytef pixel[4] = {0, 255, 0, 0};
    std::vector<Bytef> idat(64);
    uLongf n = uLongf(idat.size());
    compress(idat.data(), &n, pixel, 4);
    return QByteArray("\x89PNG\r\n\x1a\n", 8) + PngChunk("IHDR", ihdr) + chunk +
           PngChunk("IDAT", QByteArray(reinterpret_cast<const char *>(idat.data()), qsizetype(n))) +
           PngChunk("IEND", QByteArray());
}

// An AVI of PNG frames with the chunk put after the header of its first frame (the sizes of the
// frame's chunk, its list, the file and its index entry grown to match).
QByteArray AviWithChunkInFirstFrame(QByteArray avi, const QByteArray &chunk) {
    const qsizetype movi = avi.indexOf("movi"), frame = avi.indexOf("00dc", movi);
    const uint32_t grow = uint32_t(chunk.size());
    avi.insert(frame + 8 + 8 + 25, chunk); // past the signature and the header chunk
    PutLE32(avi, "00dc", -4, LE32At(avi, frame + 4) + grow, movi);
    PutLE32(avi, "movi", -12, LE32At(avi, movi - 4) + grow, movi - 8);
    PutLE32(avi, "RIFF", -4, LE32At(avi, 4) + grow);
    if (const qsizetype idx = avi.indexOf("idx1", movi); idx > 0)
        PutLE32(avi, "idx1", 12, LE32At(avi, idx + 8 + 12) + grow, idx);
    return avi;
}

// Clips made once by ffmpeg (each tool run costs most of a second, so one run writes them all):
// 30 frames of 176 x 144 at 5 frames a second in four codecs, a copy of one whose header gives no
// frame count, the same in a transport stream, 7 frames of an odd size, 2 PNG frames of 64 x 48,
// one PNG frame of 5000 x 5000 and a copy whose header says 64 x 48, audio only, a truncated copy;
// and, decoded by ffmpeg, every frame of each video as BGRA ("NAME.bgra").
const QString &Clips() {
    static QTemporaryDir dir;
    static bool made = false;
    if (!made && dir.isValid() && Have("ffmpeg")) {
        made = true;
        const QString d = dir.path() + QStringLiteral("/");
        // The sources are cut to length: ffmpeg runs until every input has ended.
        QStringList make = {"-v",
                            "error",
                            "-y",
                            "-t",
                            "6",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=176x144:rate=5",
                            "-t",
                            "0.7",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=38x24:rate=10,format=rgb24,crop=37:23:0:0",
                            "-f",
                            "lavfi",
                            "-i",
                            "sine=frequency=440:duration=1",
                            "-t",
                            "0.4",
                            "-f",
                            "lavfi",
                            "-i",
                            "testsrc2=size=64x48:rate=5",
                            "-t",
                            "0.2",
                            "-f",
                            "lavfi",
                            "-i",
                            "color=c=red:size=5000x5000:rate=5"};
        auto out = [&](int input, const QStringList &args, const QString &name) {
            const char *frames[] = {"30", "7", "0", "2", "1"};
            make << "-map" << QString::number(input) << "-frames:v" << frames[input] << args << d + name;
        };
        out(0, {"-c:v", "mjpeg"}, "mjpeg.avi");
        out(0, {"-c:v", "mpeg4", "-g", "12"}, "mpeg4.avi");
        out(0, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "rawvideo.avi");
        out(0, {"-c:v", "msvideo1", "-pix_fmt", "rgb555le"}, "msvideo1.avi");
        out(0, {"-c:v", "mpeg4", "-f", "mpegts"}, "stream.ts");
        out(1, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "odd.avi");
        out(3, {"-c:v", "png", "-write_index", "0"}, "png.avi");
        out(4, {"-c:v", "png"}, "huge.avi");
        make << "-map"
             << "2"
             << "-c:a"
             << "pcm_s16le" << d + "audio.avi";
        RunTool(QStringLiteral("ffmpeg"), make);
        // No frame count in the header (the stream's length and the file's total frames are 0).
        QByteArray nocount = ReadAll(d + "mpeg4.avi");
        PutLE32(nocount, "strh", 32, 0);
        PutLE32(nocount, "avih", 16, 0);
        WriteAll(d + "nocount.avi", nocount);
        // A header of 64 x 48 over a frame of 5000 x 5000.
        QByteArray liar = ReadAll(d + "huge.avi");
        PutLE32(liar, "strf", 4, 64);
        PutLE32(liar, "strf", 8, 48);
        PutLE32(liar, "avih", 32, 64);
        PutLE32(liar, "avih", 36, 48);
        WriteAll(d + "liar.avi", liar);
        QStringList decode = {"-v", "error", "-y"};
        for (const char *v : kVideos)
            decode << "-i" << d + QString::fromLatin1(v);
        int i = 0;
        for (const char *v : kVideos)
            decode << "-map" << QStringLiteral("%1:v").arg(i++) << "-f"
                   << "rawvideo"
                   << "-pix_fmt"
                   << "bgra" << d + QString::fromLatin1(v) + QStringLiteral(".bgra");
        RunTool(QStringLiteral("ffmpeg"), decode);
        QFile full(d + "mjpeg.avi");
        QFile cut(d + "truncated.avi");
        if (full.open(QIODevice::ReadOnly) && cut.open(QIODevice::WriteOnly))
            cut.write(full.read(full.size() / 2));
        QFile text(d + "text.avi");
        if (text.open(QIODevice::WriteOnly))
            text.write("RIFF this is not a video at all\n");
        // Files that name other files: a list of clips and a playlist of one segment.
        QFile list(d + "list.avi"), play(d + "play.m3u8");
        if (list.open(QIODevice::WriteOnly))
            list.write("ffconcat version 1.0\nfile 'rawvideo.avi'\n");
        if (play.open(QIODevice::WriteOnly))
            play.write("#EXTM3U\n#EXT-X-TARGETDURATION:6\n#EXTINF:6.0,\nstream.ts\n#EXT-X-ENDLIST\n");
    }
    static const QString path = dir.path() + QStringLiteral("/");
    return path;
}

class VideoFrameReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Have("ffmpeg") || !Have("ffprobe"))
            GTEST_SKIP() << "ffmpeg and ffprobe make and read the clips";
        Clips();
    }
    static QString Clip(const char *name) { return Clips() + QString::fromLatin1(name); }
};

TEST_F(VideoFrameReaderTest, EveryFrameEqualsFfmpegsAndTheCountAndDurationFfprobes) {
    // ffprobe's count (decoding every frame) and duration of one clip; the others are the same
    // 30 frames of 6 seconds but the small one, 7 frames of 0.7 seconds.
    bool ok = false;
    const QString probe = QString::fromLatin1(
        RunTool(QStringLiteral("ffprobe"),
                {"-v", "error", "-select_streams", "v:0", "-count_frames", "-show_entries",
                 "stream=nb_read_frames,duration", "-of", "default=nw=1", Clip("mpeg4.avi")},
                &ok));
    ASSERT_TRUE(ok);
    EXPECT_TRUE(probe.contains(QStringLiteral("nb_read_frames=30"))) << probe.toStdString();
    EXPECT_TRUE(probe.contains(QStringLiteral("duration=6.0"))) << probe.toStdString();
    for (const char *name : kVideos) {
        SCOPED_TRACE(name);
        const QString path = Clip(name);
        const bool small = QString::fromLatin1(name) == QStringLiteral("odd.avi");
        QFile decoded(path + QStringLiteral(".bgra"));
        ASSERT_TRUE(decoded.open(QIODevice::ReadOnly));
        const QByteArray raw = decoded.readAll();

        media::VideoFrameReader r;
        ASSERT_TRUE(r.Open(path, kImportFrames));
        EXPECT_EQ(r.Width(), small ? 37 : 176);
        EXPECT_EQ(r.Height(), small ? 23 : 144);
        const int64_t n = r.FrameCount();
        EXPECT_EQ(n, small ? 7 : 30);
        EXPECT_EQ(r.DurationMs(), small ? 700 : 6000);
        const int32_t w = r.Width(), h = r.Height(), stride = 4 * w + 8; // rows wider than the picture
        const size_t frameBytes = size_t(4) * w * h;
        ASSERT_EQ(raw.size(), qsizetype(frameBytes * size_t(n)));
        std::vector<uint8_t> px(size_t(stride) * h);
        auto same = [&](int64_t i) {
            for (int32_t y = 0; y < h; ++y)
                if (memcmp(px.data() + size_t(y) * stride,
                           raw.constData() + frameBytes * i + size_t(4) * w * y, size_t(4) * w) != 0)
                    return false;
            return true;
        };
        for (int64_t i = 0; i < n; ++i) {
            ASSERT_TRUE(r.ReadFrame(i, px.data(), stride)) << i;
            EXPECT_TRUE(same(i)) << "frame " << i;
        }
        EXPECT_FALSE(r.ReadFrame(n, px.data(), stride));
        // Backwards and with a gap: the same pictures.
        for (int64_t i : {int64_t(3), n - 2, int64_t(0)}) {
            ASSERT_TRUE(r.ReadFrame(i, px.data(), stride)) << i;
            EXPECT_TRUE(same(i)) << "again " << i;
        }
    }
}

// Clips of yuv420p whose widths leave a remainder of 8 to 15 by 16 or lie under 16, where the
// converter writes whole blocks of 16 pixels past the end of a row: each frame goes into memory of
// exactly its size, followed by guard bytes that must stay as they were, and equals ffmpeg's BGRA.
TEST_F(VideoFrameReaderTest, FramesOfEveryWidthStayInsideTheirMemory) {
    const int widths[] = {300, 426, 600, 1000, 12};
    constexpr int kHeight = 24, kFrames = 3;
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList make = {"-nostdin", "-v", "error", "-y"}, decode = {"-nostdin", "-v", "error", "-y"};
    for (int w : widths)
        make << "-f"
             << "lavfi"
             << "-i" << QStringLiteral("testsrc2=size=%1x%2:rate=5:duration=1").arg(w).arg(kHeight);
    for (int i = 0; i < int(std::size(widths)); ++i) {
        const QString clip = dir.filePath(QStringLiteral("w%1.avi").arg(widths[i]));
        make << "-map" << QString::number(i) << "-frames:v" << QString::number(kFrames) << "-c:v"
             << "rawvideo"
             << "-pix_fmt"
             << "yuv420p" << clip;
        decode << "-i" << clip;
    }
    for (int i = 0; i < int(std::size(widths)); ++i)
        decode << "-map" << QStringLiteral("%1:v").arg(i) << "-f"
               << "rawvideo"
               << "-pix_fmt"
               << "bgra" << dir.filePath(QStringLiteral("w%1.bgra").arg(widths[i]));
    bool made = false, decoded = false;
    RunTool(QStringLiteral("ffmpeg"), make, &made);
    RunTool(QStringLiteral("ffmpeg"), decode, &decoded);
    ASSERT_TRUE(made && decoded);
    constexpr size_t kGuard = 256;
    constexpr uint8_t kGuardByte = 0xA5;
    for (int w : widths) {
        SCOPED_TRACE(w);
        QFile raw(dir.filePath(QStringLiteral("w%1.bgra").arg(w)));
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        const QByteArray want = raw.readAll();
        const size_t frameBytes = size_t(4) * w * kHeight;
        ASSERT_EQ(want.size(), qsizetype(frameBytes * kFrames));
        media::VideoFrameReader r;
        ASSERT_TRUE(r.Open(dir.filePath(QStringLiteral("w%1.avi").arg(w)), kImportFrames));
        ASSERT_EQ(r.Width(), w);
        ASSERT_EQ(r.Height(), kHeight);
        std::vector<uint8_t> px(frameBytes + kGuard, kGuardByte);
        for (int i = 0; i < kFrames; ++i) {
            ASSERT_TRUE(r.ReadFrame(i, px.data(), 4 * w)) << i;
            // How far past the frame the last changed guard byte lies.
            size_t past = 0;
            for (size_t k = px.size(); k > frameBytes && past == 0; --k)
                if (px[k - 1] != kGuardByte)
                    past = k - frameBytes;
            EXPECT_EQ(past, 0u) << "frame " << i << " was written up to " << past << " bytes past its memory";
            EXPECT_EQ(memcmp(px.data(), want.constData() + frameBytes * i, frameBytes), 0) << "frame " << i;
        }
    }
}

TEST_F(VideoFrameReaderTest, FilesWithoutVideoOrCutShortAreRefusedOrEndEarly) {
    media::VideoFrameReader r;
    EXPECT_FALSE(r.Open(Clip("audio.avi"), kImportFrames));
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.Open(Clip("text.avi"), kImportFrames));
    EXPECT_FALSE(r.Open(Clip("missing.avi"), kImportFrames));
    std::vector<uint8_t> px(4 * 176 * 144);
    EXPECT_FALSE(r.ReadFrame(0, px.data(), 4 * 176));

    // The header still says 30 frames; the frames past the cut do not come.
    ASSERT_TRUE(r.Open(Clip("truncated.avi"), kImportFrames));
    EXPECT_EQ(r.FrameCount(), 30);
    EXPECT_TRUE(r.ReadFrame(0, px.data(), 4 * 176));
    EXPECT_FALSE(r.ReadFrame(29, px.data(), 4 * 176));
    // Rows narrower than the picture are refused.
    EXPECT_FALSE(r.ReadFrame(0, px.data(), 4 * 175));
}

// Only an AVI file opens, whatever the name of another: FFmpeg would take a transport stream, an
// icon file of 32 PNG entries that each state 5000 x 5000 (3 GB as FFmpeg's guess decodes them),
// or a PNG whose text or colour profile inflates to 512 MB (1.1 GB); each is refused within a
// small memory.
TEST_F(VideoFrameReaderTest, OnlyAviFilesOpenWhateverTheirName) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList others = {Clip("stream.ts"),
                          QStringLiteral(QUILLORA_TESTDATA_DIR "/found/ico-32-png-entries-named-avi.avi")};
    QFile::copy(Clip("stream.ts"), dir.filePath("ts.avi"));
    others << dir.filePath("ts.avi");
    for (const char *type : {"zTXt", "iCCP"}) {
        const QString png = dir.filePath(QStringLiteral("%1.avi").arg(QString::fromLatin1(type)));
        WriteAll(png, PngWith(Inflating512MBChunk(type)));
        ASSERT_LT(QFileInfo(png).size(), 600 * 1024);
        others << png;
    }
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    for (const QString &f : others) {
        SCOPED_TRACE(f.toStdString());
        // (The decoder's threads take their stacks' address space.)
        EXPECT_TRUE(gditest::RunsWithinMemory(size_t(320) << 20, [&] {
            media::VideoFrameReader r;
            return !r.Open(f, kImportFrames) && !r.IsOpen();
        }));
    }
}

// A stream whose header states frames above the bound is refused before a frame is decoded; a
// frame larger than its header says is not decoded; a PNG frame whose text or colour profile
// inflates to 512 MB decodes to its picture, the chunk passed over. All within a small memory.
TEST_F(VideoFrameReaderTest, FramesBeyondTheBoundAreNotDecoded) {
    media::VideoFrameReader plain;
    ASSERT_TRUE(plain.Open(Clip("png.avi"), kImportFrames));
    ASSERT_EQ(plain.FrameCount(), 2);
    std::vector<uint8_t> want(4 * 64 * 48), got(4 * 64 * 48);
    ASSERT_TRUE(plain.ReadFrame(0, want.data(), 4 * 64));
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    QStringList inflating;
    for (const char *type : {"zTXt", "iCCP"}) {
        inflating << dir.filePath(QStringLiteral("%1.avi").arg(QString::fromLatin1(type)));
        WriteAll(inflating.back(),
                 AviWithChunkInFirstFrame(ReadAll(Clip("png.avi")), Inflating512MBChunk(type)));
    }
    // (A decoder passes over a text chunk whose memory it cannot have: the peak tells.)
    for (const QString &f : inflating) {
        SCOPED_TRACE(f.toStdString());
        bool decoded = false;
        const int64_t grown = gditest::PeakMemoryGrowth([&] {
            media::VideoFrameReader r;
            decoded = r.Open(f, kImportFrames) && r.ReadFrame(0, got.data(), 4 * 64) && got == want;
        });
        EXPECT_TRUE(decoded);
        EXPECT_LT(grown, int64_t(64) << 20) << "the frame took " << grown / 1024 << " kB";
    }
    if (!gditest::AddressCapUsable())
        GTEST_SKIP() << "no address-space cap under the address sanitizer";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(320) << 20, [&] {
        media::VideoFrameReader r;
        return !r.Open(Clip("huge.avi"), kImportFrames);
    })) << "5000 x 5000 stated";
    EXPECT_TRUE(gditest::RunsWithinMemory(size_t(320) << 20, [&] {
        media::VideoFrameReader r;
        return r.Open(Clip("liar.avi"), kImportFrames) && r.Width() == 64 && r.Height() == 48 &&
               !r.ReadFrame(0, got.data(), 4 * 64);
    })) << "5000 x 5000 under a header of 64 x 48";
    // The caller's limit holds for the size the stream's header states.
    media::VideoFrameReader r;
    EXPECT_TRUE(r.Open(Clip("odd.avi"), gdi::PixelLimit{37, 37 * 23}));
    for (const gdi::PixelLimit limit : {gdi::PixelLimit{36, 37 * 23}, gdi::PixelLimit{37, 37 * 23 - 1}})
        EXPECT_FALSE(r.Open(Clip("odd.avi"), limit));
}

// A file that names other files (a list of clips, a playlist) gives no frame: the reader opens the
// file it was given and nothing else, neither the files nor the addresses a file names.
TEST_F(VideoFrameReaderTest, FilesThatNameOtherFilesGiveNoFrame) {
    std::vector<uint8_t> px(4 * 176 * 144);
    for (const char *name : {"list.avi", "play.m3u8"}) {
        SCOPED_TRACE(name);
        media::VideoFrameReader r;
        EXPECT_FALSE(r.Open(Clip(name), kImportFrames) && r.ReadFrame(0, px.data(), 4 * 176));
    }
}

} // namespace

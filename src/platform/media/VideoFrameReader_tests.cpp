// The video-frame reader against ffmpeg and ffprobe: every frame equals what ffmpeg decodes to
// BGRA, count and duration agree with ffprobe's, backward reads give the same pictures, and files
// without video, truncated or not video at all are refused or end early without harm.
#include "platform/media/VideoFrameReader.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <vector>

namespace {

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
                               "msvideo1.avi", "odd.avi",   "stream.ts"};

// Clips made once by ffmpeg (each tool run costs most of a second, so one run writes them all):
// 30 frames of 176 x 144 at 5 frames a second in four codecs and in a transport stream (no frame
// count in its header), 7 frames of an odd size, audio only, a truncated copy; and, decoded by
// ffmpeg, every frame of each video as BGRA ("NAME.bgra").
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
                            "sine=frequency=440:duration=1"};
        auto out = [&](int input, const QStringList &args, const QString &name) {
            make << "-map" << QString::number(input) << "-frames:v" << (input == 0 ? "30" : "7") << args
                 << d + name;
        };
        out(0, {"-c:v", "mjpeg"}, "mjpeg.avi");
        out(0, {"-c:v", "mpeg4", "-g", "12"}, "mpeg4.avi");
        out(0, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "rawvideo.avi");
        out(0, {"-c:v", "msvideo1", "-pix_fmt", "rgb555le"}, "msvideo1.avi");
        out(0, {"-c:v", "mpeg4", "-f", "mpegts"}, "stream.ts");
        out(1, {"-c:v", "rawvideo", "-pix_fmt", "bgr24"}, "odd.avi");
        make << "-map"
             << "2"
             << "-c:a"
             << "pcm_s16le" << d + "audio.avi";
        RunTool(QStringLiteral("ffmpeg"), make);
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
        ASSERT_TRUE(r.Open(path));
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
        ASSERT_TRUE(r.Open(dir.filePath(QStringLiteral("w%1.avi").arg(w))));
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
    EXPECT_FALSE(r.Open(Clip("audio.avi")));
    EXPECT_FALSE(r.IsOpen());
    EXPECT_FALSE(r.Open(Clip("text.avi")));
    EXPECT_FALSE(r.Open(Clip("missing.avi")));
    std::vector<uint8_t> px(4 * 176 * 144);
    EXPECT_FALSE(r.ReadFrame(0, px.data(), 4 * 176));

    // The header still says 30 frames; the frames past the cut do not come.
    ASSERT_TRUE(r.Open(Clip("truncated.avi")));
    EXPECT_EQ(r.FrameCount(), 30);
    EXPECT_TRUE(r.ReadFrame(0, px.data(), 4 * 176));
    EXPECT_FALSE(r.ReadFrame(29, px.data(), 4 * 176));
    // Rows narrower than the picture are refused.
    EXPECT_FALSE(r.ReadFrame(0, px.data(), 4 * 175));
}

// A file that names other files (a list of clips, a playlist) gives no frame: the reader opens the
// file it was given and nothing else, neither the files nor the addresses a file names.
TEST_F(VideoFrameReaderTest, FilesThatNameOtherFilesGiveNoFrame) {
    std::vector<uint8_t> px(4 * 176 * 144);
    for (const char *name : {"list.avi", "play.m3u8"}) {
        SCOPED_TRACE(name);
        media::VideoFrameReader r;
        EXPECT_FALSE(r.Open(Clip(name)) && r.ReadFrame(0, px.data(), 4 * 176));
    }
}

} // namespace

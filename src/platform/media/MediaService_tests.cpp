// The media service: a short WAV written here is opened, played in a loop and closed by the real
// player (or, on a machine without sound output, stands still with the loop set); a name with
// blanks and quotes is opened as it is; the scripted service records the commands.
#include "platform/media/MediaService.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Half a second of a 440 Hz tone, 8 kHz, 16-bit mono.
bool WriteWav(const QString &path) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return false;
    const int rate = 8000, n = rate / 2;
    QDataStream s(&f);
    s.setByteOrder(QDataStream::LittleEndian);
    auto tag = [&](const char *t) { s.writeRawData(t, 4); };
    tag("RIFF");
    s << quint32(36 + n * 2);
    tag("WAVE");
    tag("fmt ");
    s << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2) << quint16(2)
      << quint16(16);
    tag("data");
    s << quint32(n * 2);
    for (int i = 0; i < n; ++i)
        s << qint16(std::lround(8000 * std::sin(2 * M_PI * 440 * i / rate)));
    return s.status() == QDataStream::Ok;
}

class MediaTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        media::MediaService::Reset();
    }
    void TearDown() override { media::MediaService::Reset(); }
    QTemporaryDir dir;
};

TEST_F(MediaTest, RealPlayerOpensPlaysLoopedAndCloses) {
    const QString path = dir.path() + QStringLiteral("/my \"loop\" close all.wav");
    ASSERT_TRUE(WriteWav(path));
    ASSERT_TRUE(media::MediaService::Open(path, QStringLiteral("music")));
    ASSERT_TRUE(media::MediaService::PlayLooped(QStringLiteral("MUSIC")));
    QElapsedTimer t;
    t.start();
    media::MediaState st;
    do {
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        st = media::MediaService::State(QStringLiteral("music"));
    } while (!st.playing && t.elapsed() < 3000);
    EXPECT_TRUE(st.open);
    EXPECT_TRUE(st.looped);
    EXPECT_EQ(st.source, path) << "the name is the file's own, whatever it holds";
    EXPECT_TRUE(st.playing || st.noOutput) << qPrintable(st.error);
    media::MediaService::CloseAll();
    EXPECT_FALSE(media::MediaService::State(QStringLiteral("music")).open);
    EXPECT_FALSE(media::MediaService::PlayLooped(QStringLiteral("music")));
}

TEST_F(MediaTest, MissingFileIsRefusedAndScriptedCommandsAreRecorded) {
    EXPECT_FALSE(media::MediaService::Open(dir.path() + "/none.wav", QStringLiteral("a")));
    media::MediaService::Reset();
    media::MediaService::setScripted(true);
    const QString path = dir.path() + "/x.wav";
    ASSERT_TRUE(WriteWav(path));
    media::MediaService::CloseAll();
    EXPECT_TRUE(media::MediaService::Open(path, QStringLiteral("x")));
    EXPECT_TRUE(media::MediaService::PlayLooped(QStringLiteral("x")));
    const auto &log = media::MediaService::Log();
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[0].kind, media::MediaCommand::Kind::CloseAll);
    EXPECT_EQ(log[1].kind, media::MediaCommand::Kind::Open);
    EXPECT_EQ(log[1].path, path);
    EXPECT_EQ(log[2].kind, media::MediaCommand::Kind::PlayLooped);
    EXPECT_FALSE(media::MediaService::State(QStringLiteral("x")).open) << "nothing plays while scripted";
}

// A file the player cannot play is told to the listener with the player's reason (on a machine
// without sound output, that is what it hears of, at once).
TEST_F(MediaTest, AFileThatCannotPlayIsToldToTheListener) {
    const QString path = dir.path() + QStringLiteral("/not sound.mp3");
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, '\x5a'));
    f.close();
    QStringList told;
    media::MediaService::setFailureListener(
        [&](const QString &alias, const QString &why) { told << alias + QStringLiteral(": ") + why; });
    ASSERT_TRUE(media::MediaService::Open(path, QStringLiteral("music")));
    media::MediaService::PlayLooped(QStringLiteral("music"));
    QElapsedTimer t;
    t.start();
    while (told.isEmpty() && t.elapsed() < 5000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    ASSERT_FALSE(told.isEmpty());
    EXPECT_TRUE(told[0].startsWith(QStringLiteral("music: "))) << qPrintable(told[0]);
    EXPECT_GT(told[0].size(), 7) << "with a reason";

    // Scripted: the failure asked for comes with the next play, once.
    media::MediaService::Reset();
    media::MediaService::setScripted(true);
    told.clear();
    media::MediaService::setFailureListener([&](const QString &, const QString &why) { told << why; });
    media::MediaService::ScriptFailure(QStringLiteral("no sound server"));
    EXPECT_FALSE(media::MediaService::PlayLooped(QStringLiteral("x")));
    EXPECT_TRUE(media::MediaService::PlayLooped(QStringLiteral("x")));
    EXPECT_EQ(told, QStringList{"no sound server"});
}

} // namespace

int main(int argc, char **argv) {
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}

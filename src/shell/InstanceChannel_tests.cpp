// The single-instance channel: a running instance answers this user's later starts with its window
// titles and takes their command line; a stale endpoint is ignored and replaced.
#include "shell/InstanceChannel.h"
#include "shell/basStartup.h"

#include "platform/ui/Constants.h"
#include "platform/ui/MsgBox.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <atomic>
#include <optional>

namespace {

// A running instance on a thread of its own, so that this thread can wait for its answers. A hung
// one listens but never runs its event loop.
class RunningInstance {
public:
    explicit RunningInstance(QStringList titles, bool hung = false) {
        thread_.reset(QThread::create([this, titles, hung] {
            InstanceChannel channel;
            channel.titlesProvider = [titles] { return titles; };
            channel.commandAccepts = [](const QString &handle) { return handle == QLatin1String("42"); };
            channel.commandReceiver = [this](const QString &text) { received = text; };
            listening = channel.Listen();
            ready = true;
            QEventLoop loop;
            while (!stop) {
                if (!hung)
                    loop.processEvents(QEventLoop::AllEvents, 20);
                QThread::msleep(5);
            }
        }));
        thread_->start();
        while (!ready)
            QThread::msleep(5);
    }
    ~RunningInstance() {
        stop = true;
        thread_->wait();
    }
    std::atomic<bool> ready{false}, stop{false}, listening{false};
    QString received;

private:
    std::unique_ptr<QThread> thread_;
};

class InstanceChannelTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        chmod(dir.path().toLocal8Bit().constData(), 0700);
        InstanceChannel::setEndpointFolder(dir.path());
    }
    void TearDown() override { InstanceChannel::setEndpointFolder(QString()); }
    QTemporaryDir dir;
};

} // namespace

TEST_F(InstanceChannelTest, EndpointIsPerUserInsideAPrivateFolder) {
    const QString path = InstanceChannel::EndpointPath();
    EXPECT_TRUE(path.startsWith(dir.path() + QStringLiteral("/")));
    EXPECT_TRUE(path.contains(QString::number(getuid())));
    chmod(dir.path().toLocal8Bit().constData(), 0755); // open to others: not used
    EXPECT_TRUE(InstanceChannel::EndpointPath().isEmpty());
    EXPECT_FALSE(InstanceChannel::RunningInstanceAnswers());
}

TEST_F(InstanceChannelTest, NoInstanceOrAStaleEndpointMeansThisIsTheFirst) {
    EXPECT_FALSE(IsPreviousInstanceRunning());
    // A left-over file where the socket would be (a crashed run, or something planted).
    QFile f(InstanceChannel::EndpointPath());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.close();
    EXPECT_FALSE(IsPreviousInstanceRunning());
    EXPECT_FALSE(IsEditorWindowOpen());
    RunningInstance first({QStringLiteral("Quillora")});
    EXPECT_TRUE(first.listening);
    EXPECT_TRUE(IsPreviousInstanceRunning());
}

TEST_F(InstanceChannelTest, EditorTitlesBlockTheHandOver) {
    {
        RunningInstance first({QStringLiteral("Quillora"), QStringLiteral("  icon editor of QUILLORA ")});
        EXPECT_TRUE(IsEditorWindowOpen());
        EXPECT_EQ(gWindowTitleCount, 2);
        EXPECT_EQ(gWindowTitles[1], QStringLiteral("Quillora "));
    }
    RunningInstance first({QStringLiteral("Quillora"), QStringLiteral("Animated GIF Main Screen - x")});
    EXPECT_FALSE(IsEditorWindowOpen());
}

TEST_F(InstanceChannelTest, CommandLineReachesTheReceiverOfTheHandle) {
    using H = InstanceChannel::HandOver;
    RunningInstance first({QStringLiteral("Quillora")});
    EXPECT_EQ(InstanceChannel::SendCommandLine(QStringLiteral("42"), QStringLiteral("\"/tmp/a b.png\"")),
              H::Handled);
    EXPECT_EQ(first.received, QStringLiteral("\"/tmp/a b.png\""));
    EXPECT_EQ(InstanceChannel::SendCommandLine(QStringLiteral("7"), QStringLiteral("/tmp/c.png")),
              H::Refused);
    EXPECT_EQ(first.received, QStringLiteral("\"/tmp/a b.png\""));
}

TEST_F(InstanceChannelTest, AHungInstanceIsPassedOverAndReplaced) {
    InstanceChannel::setAnswerWait(300);
    {
        RunningInstance hung({QStringLiteral("Quillora")}, true);
        ASSERT_TRUE(hung.listening);
        // The socket accepts, but nothing answers: this start is the first.
        EXPECT_FALSE(IsPreviousInstanceRunning());
        EXPECT_FALSE(IsEditorWindowOpen());
        EXPECT_EQ(InstanceChannel::SendCommandLine(QStringLiteral("42"), QStringLiteral("/tmp/a.png")),
                  InstanceChannel::HandOver::NoAnswer);
        // A hand-over into nothing is not made: the caller goes on as the first instance.
        EXPECT_FALSE(HandOverToRunningInstance(QStringLiteral("/tmp/a.png")));
        EXPECT_TRUE(hung.received.isEmpty());
        // It takes the endpoint over, and later starts find it.
        RunningInstance next({QStringLiteral("Quillora")});
        EXPECT_TRUE(next.listening);
        EXPECT_TRUE(IsPreviousInstanceRunning());
    }
    InstanceChannel::setAnswerWait(0);
}

TEST_F(InstanceChannelTest, SecondStartWithoutAFileSaysTheProgramIsRunning) {
    ui::MsgBoxService::Reset();
    ui::MsgBoxService::setScripted(true);
    HandOverToRunningInstance(QString());
    ASSERT_EQ(ui::MsgBoxService::Log().size(), 1u);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].prompt, QStringLiteral("Program is already running.\r\n\r\n"));
    EXPECT_EQ(ui::MsgBoxService::Log()[0].buttons, ui::vbExclamation);
    EXPECT_EQ(ui::MsgBoxService::Log()[0].title, QStringLiteral("Quillora"));
    ui::MsgBoxService::Reset();
}

// The messages as they arrive: whole, in part (nothing yet, the stream where it was), and an answer
// whose count of texts is far beyond its bytes, which reads as nothing and reserves nothing for it.
TEST(InstanceChannelMessages, ReadWholeMessagesOnlyAndTrustNoCount) {
    QByteArray request;
    {
        QDataStream out(&request, QIODevice::WriteOnly);
        out << QStringLiteral("COMMAND") << QStringLiteral("42") << QStringLiteral("/tmp/a b.png");
    }
    {
        QDataStream in(request);
        const auto r = InstanceChannel::ReadRequest(in);
        ASSERT_TRUE(r.has_value());
        EXPECT_EQ(r->command, QStringLiteral("COMMAND"));
        EXPECT_EQ(r->a, QStringLiteral("42"));
        EXPECT_EQ(r->b, QStringLiteral("/tmp/a b.png"));
    }
    {
        const QByteArray part = request.left(request.size() - 2);
        QDataStream in(part);
        EXPECT_FALSE(InstanceChannel::ReadRequest(in).has_value());
        EXPECT_EQ(in.device()->pos(), 0);
    }
    QByteArray answer;
    {
        QDataStream out(&answer, QIODevice::WriteOnly);
        out << QStringList{QStringLiteral("Quillora"), QString()};
    }
    {
        QDataStream in(answer);
        const auto a = InstanceChannel::ReadAnswer(in);
        ASSERT_TRUE(a.has_value());
        EXPECT_EQ(*a, (QStringList{QStringLiteral("Quillora"), QString()}));
    }
    QByteArray huge;
    {
        QDataStream out(&huge, QIODevice::WriteOnly);
        out << quint32(0xFFFFFFF0u) << QStringLiteral("1");
    }
    QDataStream in(huge);
    std::optional<QStringList> a;
    EXPECT_NO_THROW(a = InstanceChannel::ReadAnswer(in));
    EXPECT_FALSE(a.has_value());
}

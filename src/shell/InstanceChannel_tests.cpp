// The single-instance channel: a running instance answers this user's later starts with its window
// titles and takes their command line; a stale endpoint is ignored and replaced.
#include "shell/InstanceChannel.h"
#include "shell/basStartup.h"

#include "platform/ui/Constants.h"
#include "platform/ui/dialogs/MsgBox.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QEventLoop>
#include <QFile>
#include <QLocalSocket>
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

namespace {

QByteArray RequestBytes(const QString &command, const QString &a, const QString &b) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << command << a << b;
    return bytes;
}

// A request whose first text announces that many bytes, followed by a few of them.
QByteArray AnnouncedRequest(quint32 length) {
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out << length << quint32(0x00410042u);
    return bytes;
}

// The commands of the requests that the reader cuts from the bytes fed in pieces of the given size
// (0: all at once); "!" stands for a refusal, after which nothing more is read.
QStringList CutRequests(const QByteArray &bytes, qsizetype piece) {
    InstanceChannel::RequestReader reader;
    QStringList got;
    using R = InstanceChannel::RequestReader::Result;
    for (qsizetype at = 0; at < bytes.size();) {
        const qsizetype n = piece > 0 ? std::min(piece, bytes.size() - at) : bytes.size();
        reader.append(QByteArrayView(bytes).sliced(at, n));
        at += n;
        InstanceChannel::Request r;
        for (R result; (result = reader.next(r)) != R::NeedMore;) {
            if (result == R::Refused)
                return got << QStringLiteral("!");
            got << r.command + QLatin1Char(':') + r.b;
        }
    }
    return got;
}

} // namespace

// The running instance's reading of a connection's bytes: whole requests as they complete, however
// the bytes are cut, several on one connection; a request longer than the limit, or with a text of
// an odd number of bytes, refuses the connection as soon as its length is there.
TEST(InstanceChannelMessages, RequestsAreCutFromTheBytesAsTheyArrive) {
    const QByteArray two =
        RequestBytes(QStringLiteral("TITLES"), {}, {}) +
        RequestBytes(QStringLiteral("COMMAND"), QStringLiteral("42"), QStringLiteral("/tmp/a.png"));
    const QStringList both{QStringLiteral("TITLES:"), QStringLiteral("COMMAND:/tmp/a.png")};
    EXPECT_EQ(CutRequests(two, 0), both);
    EXPECT_EQ(CutRequests(two, 1), both);
    EXPECT_EQ(CutRequests(two, 5), both);
    EXPECT_EQ(CutRequests(two.left(two.size() - 1), 1), QStringList{QStringLiteral("TITLES:")});

    // The longest request taken, and one text character more.
    const qsizetype fixed = RequestBytes(QStringLiteral("COMMAND"), QStringLiteral("42"), QString()).size();
    const QString longest((InstanceChannel::kMaxRequestBytes - fixed) / 2, QLatin1Char('x'));
    EXPECT_EQ(
        CutRequests(RequestBytes(QStringLiteral("COMMAND"), QStringLiteral("42"), longest), 4096).size(), 1);
    EXPECT_EQ(
        CutRequests(RequestBytes(QStringLiteral("COMMAND"), QStringLiteral("42"), longest + QLatin1Char('x')),
                    0),
        QStringList{QStringLiteral("!")});

    // Announced far beyond the limit: refused from the first four bytes, nothing else is needed.
    for (const quint32 length : {0xFFFFFFF0u, 0xFFFFFFFEu, 0x00010002u}) {
        InstanceChannel::RequestReader reader;
        reader.append(AnnouncedRequest(length).left(4));
        InstanceChannel::Request r;
        EXPECT_EQ(reader.next(r), InstanceChannel::RequestReader::Result::Refused) << length;
    }
    EXPECT_EQ(CutRequests(AnnouncedRequest(3), 0), QStringList{QStringLiteral("!")});
    // A null text (length all ones) is a text of its own.
    QByteArray nulls;
    {
        QDataStream out(&nulls, QIODevice::WriteOnly);
        out << QStringLiteral("TITLES") << QString() << QString();
    }
    EXPECT_EQ(CutRequests(nulls + nulls, 1),
              (QStringList{QStringLiteral("TITLES:"), QStringLiteral("TITLES:")}));
}

// On the socket of a running instance: two requests sent at once each get their answers, a request
// sent byte by byte is answered, one that announces gigabytes loses its connection at once, and the
// instance goes on answering. A later start does not send a command line beyond the limit.
TEST_F(InstanceChannelTest, EachRequestOfAConnectionIsAnsweredAndAHugeOneDropped) {
    RunningInstance first({QStringLiteral("Quillora")});
    ASSERT_TRUE(first.listening);
    const auto connect = [] {
        auto s = std::make_unique<QLocalSocket>();
        s->connectToServer(InstanceChannel::EndpointPath());
        EXPECT_TRUE(s->waitForConnected(2000));
        return s;
    };
    const auto answers = [](QLocalSocket &s, int count) {
        QDataStream in(&s);
        QStringList got;
        while (got.size() < count) {
            if (auto a = InstanceChannel::ReadAnswer(in)) {
                got << a->join(QLatin1Char(','));
                continue;
            }
            if (!s.waitForReadyRead(5000))
                break;
        }
        return got;
    };
    {
        auto s = connect();
        s->write(RequestBytes(QStringLiteral("TITLES"), {}, {}) +
                 RequestBytes(QStringLiteral("COMMAND"), QStringLiteral("42"), QStringLiteral("/tmp/b.png")));
        s->flush();
        EXPECT_EQ(answers(*s, 3),
                  (QStringList{QStringLiteral("Quillora"), QStringLiteral("1"), QStringLiteral("handled")}));
    }
    {
        auto s = connect();
        for (const char byte : RequestBytes(QStringLiteral("TITLES"), {}, {})) {
            s->write(&byte, 1);
            s->waitForBytesWritten(1000);
            QThread::msleep(1);
        }
        EXPECT_EQ(answers(*s, 1), QStringList{QStringLiteral("Quillora")});
    }
    {
        auto s = connect();
        s->write(AnnouncedRequest(0xFFFFFFF0u));
        s->write(QByteArray(1 << 16, 'x'));
        s->flush();
        EXPECT_TRUE(s->state() == QLocalSocket::UnconnectedState || s->waitForDisconnected(5000));
    }
    EXPECT_TRUE(IsPreviousInstanceRunning());
    const QString tooLong(InstanceChannel::kMaxRequestBytes / 2, QLatin1Char('y'));
    EXPECT_EQ(InstanceChannel::SendCommandLine(QStringLiteral("42"), tooLong),
              InstanceChannel::HandOver::Refused);
    EXPECT_EQ(first.received, QStringLiteral("/tmp/b.png"));
}

// The per-user local socket of the single-instance test and hand-over.
#include "shell/InstanceChannel.h"

#include "platform/sys/FileIO.h"

#include <QDataStream>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QtEndian>

#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

QString &folderOverride() {
    static QString f;
    return f;
}

// The folder holds the endpoint only when it is ours and closed to everyone else.
bool IsPrivateFolder(const QString &folder) {
    struct stat st {};
    if (stat(folder.toLocal8Bit().constData(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0;
}

// The endpoint is a socket of this user.
bool IsOwnSocket(const QString &path) {
    struct stat st {};
    if (lstat(path.toLocal8Bit().constData(), &st) != 0)
        return false;
    return S_ISSOCK(st.st_mode) && st.st_uid == getuid();
}

// The process at the other end runs as this user.
bool PeerIsSameUser(const QLocalSocket &s) {
    const qintptr fd = s.socketDescriptor();
    if (fd < 0)
        return false;
    struct ucred cred {};
    socklen_t len = sizeof cred;
    if (getsockopt(int(fd), SOL_SOCKET, SO_PEERCRED, &cred, &len) != 0)
        return false;
    return cred.uid == getuid();
}

constexpr int kConnectMs = 1000;
// A running instance answers at once from its event loop (also inside its modal windows): one that
// has not answered in this time is hung or stopping.
constexpr int kDefaultAnswerMs = 2000;
int sAnswerMs = kDefaultAnswerMs;
// Handling a handed-over file may show the running instance's own messages first.
constexpr int kHandledMs = 120000;

// Connects to the running instance of this user, or nothing.
std::unique_ptr<QLocalSocket> Connect() {
    const QString path = InstanceChannel::EndpointPath();
    if (path.isEmpty() || !IsOwnSocket(path))
        return nullptr;
    auto s = std::make_unique<QLocalSocket>();
    s->connectToServer(path);
    if (!s->waitForConnected(kConnectMs) || !PeerIsSameUser(*s))
        return nullptr;
    return s;
}

// The next answer on the socket (a list of texts), waiting at most the given time for it.
std::optional<QStringList> WaitForAnswer(QLocalSocket &s, QDataStream &in, int waitMs) {
    QDeadlineTimer deadline(waitMs);
    for (;;) {
        if (auto reply = InstanceChannel::ReadAnswer(in))
            return reply;
        if (deadline.hasExpired() || !s.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return std::nullopt;
    }
}

// A request as it goes on the socket: a command word and two texts.
QByteArray RequestBytes(const QString &command, const QString &a, const QString &b) {
    QByteArray req;
    QDataStream out(&req, QIODevice::WriteOnly);
    out << command << a << b;
    return req;
}

// Sends a request.
std::unique_ptr<QLocalSocket> Send(const QByteArray &req) {
    auto s = Connect();
    if (!s)
        return nullptr;
    s->write(req);
    if (!s->waitForBytesWritten(kConnectMs))
        return nullptr;
    return s;
}

void Answer(QLocalSocket &s, const QStringList &reply) {
    QByteArray out;
    {
        QDataStream o(&out, QIODevice::WriteOnly);
        o << reply;
    }
    s.write(out);
    s.flush();
}

} // namespace

InstanceChannel::InstanceChannel() = default;
InstanceChannel::~InstanceChannel() {
    Close();
}

void InstanceChannel::setEndpointFolder(const QString &folder) {
    folderOverride() = folder;
}

QString InstanceChannel::EndpointPath() {
    QString folder = folderOverride().isEmpty() ? sys::PrivateRuntimeFolder() : folderOverride();
    if (folder.isEmpty())
        return QString();
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    if (!IsPrivateFolder(folder))
        return QString();
    return folder + QStringLiteral("Quillora-%1.sock").arg(getuid());
}

bool InstanceChannel::Listen() {
    const QString path = EndpointPath();
    if (path.isEmpty())
        return false;
    // Whatever is there has not answered as our running instance: it is stale or not ours.
    QLocalServer::removeServer(path);
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    if (!server_->listen(path)) {
        server_.reset();
        return false;
    }
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] { serve(); });
    return true;
}

void InstanceChannel::Close() {
    if (!server_)
        return;
    server_->close();
    server_.reset();
}

bool InstanceChannel::IsListening() const {
    return server_ && server_->isListening();
}

void InstanceChannel::serve() {
    while (server_ && server_->hasPendingConnections()) {
        QPointer<QLocalSocket> s = server_->nextPendingConnection();
        if (!s)
            continue;
        if (!PeerIsSameUser(*s)) {
            s->abort();
            s->deleteLater();
            continue;
        }
        // The socket holds no more than one longest request either: past that it stops taking
        // bytes from the system until they are read.
        s->setReadBufferSize(kMaxRequestBytes);
        auto connection = std::make_shared<Connection>();
        QObject::connect(s, &QLocalSocket::disconnected, s, &QObject::deleteLater);
        QObject::connect(s, &QLocalSocket::readyRead, s,
                         [this, s, connection] { serveConnection(s, connection); });
    }
}

void InstanceChannel::serveConnection(QPointer<QLocalSocket> s, std::shared_ptr<Connection> c) {
    // Handling a command line may run the event loop (the running instance's own messages); the
    // bytes that arrive meanwhile wait until the answer to the request before them has gone.
    if (c->busy)
        return;
    c->busy = true;
    while (s) {
        Request request;
        const auto result = c->reader.next(request);
        if (result == RequestReader::Result::Refused) {
            s->abort();
            s->deleteLater();
            break;
        }
        if (result == RequestReader::Result::NeedMore) {
            if (s->bytesAvailable() <= 0)
                break;
            c->reader.append(s->read(std::max<qint64>(1, c->reader.room())));
            continue;
        }
        answerRequest(s, request);
    }
    c->busy = false;
}

void InstanceChannel::answerRequest(const QPointer<QLocalSocket> &s, const Request &request) {
    if (request.command == QLatin1String("TITLES")) {
        Answer(*s, titlesProvider ? titlesProvider() : QStringList());
    } else if (request.command == QLatin1String("COMMAND")) {
        // Taken or refused goes back at once, so that the later start can tell a running instance
        // from a hung one; "handled" follows when the text has been handled.
        const bool ok = commandAccepts && commandAccepts(request.a);
        Answer(*s, {ok ? QStringLiteral("1") : QStringLiteral("0")});
        if (!ok)
            return;
        if (commandReceiver)
            commandReceiver(request.b);
        if (s)
            Answer(*s, {QStringLiteral("handled")});
    } else {
        Answer(*s, {});
    }
}

void InstanceChannel::RequestReader::append(QByteArrayView bytes) {
    if (!refused_)
        buffer_.append(bytes);
}

InstanceChannel::RequestReader::Result InstanceChannel::RequestReader::next(Request &out) {
    const auto refuse = [this] {
        refused_ = true;
        buffer_.clear();
        return Result::Refused;
    };
    if (refused_)
        return Result::Refused;
    // Each text is its length in bytes (32 bits, most significant first; all ones for a null
    // text) and that many bytes of UTF-16.
    while (texts_ < 3) {
        if (scanned_ + 4 > kMaxRequestBytes)
            return refuse();
        if (buffer_.size() - scanned_ < 4)
            return Result::NeedMore;
        const quint32 length = qFromBigEndian<quint32>(buffer_.constData() + scanned_);
        qint64 end = scanned_ + 4;
        if (length != 0xFFFFFFFFu) {
            if (length % 2 != 0)
                return refuse();
            end += qint64(length);
        }
        if (end > kMaxRequestBytes)
            return refuse();
        if (end > buffer_.size())
            return Result::NeedMore;
        scanned_ = qsizetype(end);
        ++texts_;
    }
    const QByteArray whole = QByteArray::fromRawData(buffer_.constData(), scanned_);
    QDataStream in(whole);
    const auto request = ReadRequest(in);
    if (!request)
        return refuse();
    out = *request;
    buffer_.remove(0, scanned_);
    scanned_ = 0;
    texts_ = 0;
    return Result::Ready;
}

std::optional<InstanceChannel::Request> InstanceChannel::ReadRequest(QDataStream &in) {
    in.startTransaction();
    Request r;
    in >> r.command >> r.a >> r.b;
    if (!in.commitTransaction())
        return std::nullopt;
    return r;
}

std::optional<QStringList> InstanceChannel::ReadAnswer(QDataStream &in) {
    in.startTransaction();
    // The list as the stream writes it (a count, then the texts), read text by text: the count is
    // the sender's word, and the stream's own list reader reserves room for all of it first (a
    // count near four billion asked for about a hundred gigabytes).
    quint32 count = 0;
    in >> count;
    QStringList reply;
    for (quint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        QString text;
        in >> text;
        reply.append(text);
    }
    if (!in.commitTransaction())
        return std::nullopt;
    return reply;
}

void InstanceChannel::setAnswerWait(int milliseconds) {
    sAnswerMs = milliseconds > 0 ? milliseconds : kDefaultAnswerMs;
}

bool InstanceChannel::RunningInstanceAnswers() {
    return QueryWindowTitles().has_value();
}

std::optional<QStringList> InstanceChannel::QueryWindowTitles() {
    auto s = Send(RequestBytes(QStringLiteral("TITLES"), {}, {}));
    if (!s)
        return std::nullopt;
    QDataStream in(s.get());
    return WaitForAnswer(*s, in, sAnswerMs);
}

InstanceChannel::HandOver InstanceChannel::SendCommandLine(const QString &handle,
                                                           const QString &commandLine) {
    const QByteArray req = RequestBytes(QStringLiteral("COMMAND"), handle, commandLine);
    // The running instance takes no request this long, and no command line this long names a
    // file it could open: the instance that answers refuses it.
    if (req.size() > kMaxRequestBytes)
        return RunningInstanceAnswers() ? HandOver::Refused : HandOver::NoAnswer;
    auto s = Send(req);
    if (!s)
        return HandOver::NoAnswer;
    QDataStream in(s.get());
    const auto taken = WaitForAnswer(*s, in, sAnswerMs);
    if (!taken)
        return HandOver::NoAnswer;
    if (taken->value(0) != QLatin1String("1"))
        return HandOver::Refused;
    // The text is the running instance's now; a late or missing "handled" changes nothing.
    WaitForAnswer(*s, in, kHandledMs);
    return HandOver::Handled;
}

#pragma once
// The local socket through which a second start of the program reaches the running instance of the
// same user: it lists the running instance's window titles and hands over a command line. The
// endpoint lives in the user's private 0700 runtime folder under a name that carries the user id;
// an endpoint that is stale, not a socket of ours, or answered by another user's process is
// ignored, and the new process then starts as the first instance. So is a running instance that
// does not answer within a short time (it is hung, or stopping).
#include <QByteArray>
#include <QByteArrayView>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDataStream;
class QLocalServer;
class QLocalSocket;

class InstanceChannel {
public:
    InstanceChannel();
    ~InstanceChannel();

    // The socket's full path ("" when there is no private folder to hold it).
    static QString EndpointPath();
    // For tests: put the endpoint in another private folder ("" restores the default).
    static void setEndpointFolder(const QString &folder);

    // ---- the running instance ---------------------------------------------------------------------
    // Listens at the endpoint, removing a stale one; false when that fails.
    bool Listen();
    void Close();
    bool IsListening() const;
    // What the running instance answers: its window titles; whether the receiver of a handle is
    // there to take a command line (the answer goes back at once); and the handling of the command
    // line, after which the later start is told it has been handled.
    std::function<QStringList()> titlesProvider;
    std::function<bool(const QString &handle)> commandAccepts;
    std::function<void(const QString &commandLine)> commandReceiver;

    // ---- a later start ----------------------------------------------------------------------------
    // True when a running instance of this user answers at the endpoint.
    static bool RunningInstanceAnswers();
    // The running instance's window titles, or nothing when none answers.
    static std::optional<QStringList> QueryWindowTitles();
    // How a hand-over went: handled by the running instance; refused (no receiver of that handle);
    // or no answer within the short wait (no running instance, or one that is hung or stopping).
    enum class HandOver { Handled, Refused, NoAnswer };
    // Hands a command line to the receiver of a handle and waits until it has been handled (a
    // long wait: the running instance may show its own messages first).
    static HandOver SendCommandLine(const QString &handle, const QString &commandLine);
    // For tests: the wait for an answer in milliseconds (0 restores the default).
    static void setAnswerWait(int milliseconds);

    // ---- the messages -----------------------------------------------------------------------------
    // A request is a command word and two texts, an answer a list of texts. Each reader takes one
    // whole message from the bytes received so far, in a transaction of the stream: nothing, with
    // the stream where it was, while the message is not all there; nothing also for a damaged one.
    struct Request {
        QString command, a, b;
    };
    static std::optional<Request> ReadRequest(QDataStream &in);
    static std::optional<QStringList> ReadAnswer(QDataStream &in);

    // The longest request the running instance takes. A request carries a command word, a window
    // handle and a command line whose text is opened as one path (at most PATH_MAX, 4,096 bytes,
    // which is 8 KiB as the stream writes text); 64 KiB holds that several times over, also a
    // command line of a few dozen ordinary file names, while a longer one cannot name a file. A
    // connection that announces more is dropped at once, before its bytes are taken in.
    static constexpr qsizetype kMaxRequestBytes = 64 * 1024;

    // The running instance's side of one connection: takes the bytes as they arrive and cuts whole
    // requests out of them, looking at each byte once (the lengths of the texts are checked as soon
    // as they arrive, the texts decoded once they are whole). Several requests may follow one
    // another on one connection.
    class RequestReader {
    public:
        enum class Result { NeedMore, Ready, Refused };
        // Room left for bytes before the request being gathered reaches the longest allowed.
        qsizetype room() const { return kMaxRequestBytes - buffer_.size(); }
        // Takes more bytes. A caller that takes at most room() at a time holds no more than one
        // longest request: a fuller buffer holds a whole request, or is refused.
        void append(QByteArrayView bytes);
        // The next whole request, when the bytes taken hold one (it is then removed from them);
        // Refused once they cannot begin a request the instance takes (too long or damaged), and
        // from then on.
        Result next(Request &out);

    private:
        QByteArray buffer_;
        qsizetype scanned_ = 0; // bytes of buffer_ that hold whole texts of the request
        int texts_ = 0;         // whole texts of the request so far
        bool refused_ = false;
    };

private:
    struct Connection {
        RequestReader reader;
        bool busy = false;
    };
    void serve();
    void serveConnection(QPointer<QLocalSocket> s, std::shared_ptr<Connection> c);
    void answerRequest(const QPointer<QLocalSocket> &s, const Request &request);
    std::unique_ptr<QLocalServer> server_;
};

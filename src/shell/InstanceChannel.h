#pragma once
// The local socket through which a second start of the program reaches the running instance of the
// same user: it lists the running instance's window titles and hands over a command line. The
// endpoint lives in the user's private 0700 runtime folder under a name that carries the user id;
// an endpoint that is stale, not a socket of ours, or answered by another user's process is
// ignored, and the new process then starts as the first instance. So is a running instance that
// does not answer within a short time (it is hung, or stopping).
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDataStream;
class QLocalServer;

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

private:
    void serve();
    std::unique_ptr<QLocalServer> server_;
};

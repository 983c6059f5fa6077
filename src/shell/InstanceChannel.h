#pragma once
// The local socket through which a second start of the program reaches the running instance of the
// same user: it lists the running instance's window titles and hands over a command line. The
// endpoint lives in the user's private 0700 runtime folder under a name that carries the user id;
// an endpoint that is stale, not a socket of ours, or answered by another user's process is
// ignored, and the new process then starts as the first instance.
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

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
    // What the running instance answers: its window titles, and the receipt of a command line for
    // the receiver of a handle (false: no such receiver).
    std::function<QStringList()> titlesProvider;
    std::function<bool(const QString &handle, const QString &commandLine)> commandReceiver;

    // ---- a later start ----------------------------------------------------------------------------
    // True when a running instance of this user answers at the endpoint.
    static bool RunningInstanceAnswers();
    // The running instance's window titles, or nothing when none answers.
    static std::optional<QStringList> QueryWindowTitles();
    // Hands a command line to the receiver of a handle and waits until it has been handled; false
    // when no instance answers or the receiver is not there.
    static bool SendCommandLine(const QString &handle, const QString &commandLine);

private:
    void serve();
    std::unique_ptr<QLocalServer> server_;
};

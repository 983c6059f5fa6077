#pragma once
// The program's media commands: open a sound file under an alias, play it in a loop, close
// everything. A file name is always a value of its own, never spliced into a command text, so no
// name (blanks, quotes, words of the command language) can change what a command does.
//
// Like the message boxes, the commands go through one service: tests script it (the commands are
// recorded and nothing plays) or let the real player run and read its state.
#include <QString>

#include <functional>
#include <vector>

namespace media {

struct MediaCommand {
    enum class Kind { CloseAll, Open, PlayLooped };
    Kind kind = Kind::CloseAll;
    QString path;  // Open: the file
    QString alias; // Open and PlayLooped: the name the file is known by
};

// What the real player reports of an alias.
struct MediaState {
    bool open = false;
    bool playing = false;  // playing, or asked to play and waiting for its sound output
    bool looped = false;   // repeats without end
    bool noOutput = false; // the machine has no sound output: the player stands still
    QString error;         // the player's own error text, empty when none
    QString source;        // the file it plays
};

class MediaService {
public:
    // Closes every file opened through the service.
    static void CloseAll();
    // Opens a sound file under an alias; false when it cannot be opened.
    static bool Open(const QString &inPath, const QString &inAlias);
    // Plays an opened alias from the start, again and again until it is closed; false when the
    // alias is not open.
    static bool PlayLooped(const QString &inAlias);
    static MediaState State(const QString &inAlias);

    // Told when an opened file cannot play: the player reports an error (at once or later, from
    // the event loop), or the machine has no sound output. It gets the alias and the player's own
    // reason. One listener at a time; nullptr removes it.
    using FailureListener = std::function<void(const QString &alias, const QString &reason)>;
    static void setFailureListener(FailureListener inListener);

    // ---- for tests ----
    static void setScripted(bool on);
    static bool Scripted();
    static const std::vector<MediaCommand> &Log();
    // The next PlayLooped of the scripted service fails with this reason (told to the listener).
    static void ScriptFailure(const QString &inReason);
    // Clears the log, the players, the scripted failure and the listener.
    static void Reset();
};

} // namespace media

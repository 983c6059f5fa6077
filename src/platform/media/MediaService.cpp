#include "platform/media/MediaService.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include <map>
#include <memory>
#include <utility>

namespace media {

namespace {

struct Player {
    std::unique_ptr<QAudioOutput> output;
    std::unique_ptr<QMediaPlayer> player;
    bool noOutput = false;
};

struct ServiceState {
    bool scripted = false;
    QString scriptedFailure;
    MediaService::FailureListener listener;
    std::vector<MediaCommand> log;
    std::map<QString, Player> players; // by alias, letter case ignored
};

ServiceState &state() {
    static ServiceState s;
    return s;
}

QString key(const QString &inAlias) {
    return inAlias.toCaseFolded();
}

void tellFailure(const QString &inAlias, const QString &inReason) {
    // A copy: the listener may set another one.
    if (const MediaService::FailureListener l = state().listener)
        l(inAlias, inReason);
}

} // namespace

void MediaService::CloseAll() {
    ServiceState &s = state();
    s.log.push_back({MediaCommand::Kind::CloseAll, QString(), QString()});
    for (auto &[alias, p] : s.players)
        if (p.player)
            p.player->stop();
    s.players.clear();
}

bool MediaService::Open(const QString &inPath, const QString &inAlias) {
    ServiceState &s = state();
    s.log.push_back({MediaCommand::Kind::Open, inPath, inAlias});
    if (s.scripted)
        return QFileInfo(inPath).isFile();
    if (inAlias.isEmpty() || !QFileInfo(inPath).isFile())
        return false;
    Player p;
    p.player = std::make_unique<QMediaPlayer>();
    p.output = std::make_unique<QAudioOutput>();
    p.noOutput = QMediaDevices::audioOutputs().isEmpty();
    p.player->setAudioOutput(p.output.get());
    QObject::connect(p.player.get(), &QMediaPlayer::errorOccurred,
                     [alias = inAlias](QMediaPlayer::Error, const QString &why) { tellFailure(alias, why); });
    p.player->setSource(QUrl::fromLocalFile(QFileInfo(inPath).absoluteFilePath()));
    s.players[key(inAlias)] = std::move(p);
    return true;
}

bool MediaService::PlayLooped(const QString &inAlias) {
    ServiceState &s = state();
    s.log.push_back({MediaCommand::Kind::PlayLooped, QString(), inAlias});
    if (s.scripted) {
        if (s.scriptedFailure.isEmpty())
            return true;
        const QString why = std::exchange(s.scriptedFailure, QString());
        tellFailure(inAlias, why);
        return false;
    }
    auto it = s.players.find(key(inAlias));
    if (it == s.players.end() || !it->second.player)
        return false;
    it->second.player->setLoops(QMediaPlayer::Infinite);
    it->second.player->play();
    // Without a sound output the player stands still and says nothing of it.
    if (it->second.noOutput)
        tellFailure(inAlias, QStringLiteral("no sound output"));
    return true;
}

MediaState MediaService::State(const QString &inAlias) {
    MediaState r;
    const ServiceState &s = state();
    auto it = s.players.find(key(inAlias));
    if (it == s.players.end() || !it->second.player)
        return r;
    const QMediaPlayer &p = *it->second.player;
    r.open = true;
    r.playing = p.playbackState() == QMediaPlayer::PlayingState;
    r.looped = p.loops() == QMediaPlayer::Infinite;
    r.noOutput = it->second.noOutput;
    r.error = p.errorString();
    r.source = p.source().toLocalFile();
    return r;
}

void MediaService::setFailureListener(FailureListener inListener) {
    state().listener = std::move(inListener);
}

void MediaService::ScriptFailure(const QString &inReason) {
    state().scriptedFailure = inReason;
}

void MediaService::setScripted(bool on) {
    state().scripted = on;
}

bool MediaService::Scripted() {
    return state().scripted;
}

const std::vector<MediaCommand> &MediaService::Log() {
    return state().log;
}

void MediaService::Reset() {
    ServiceState &s = state();
    s.players.clear();
    s.log.clear();
    s.scripted = false;
    s.scriptedFailure.clear();
    s.listener = nullptr;
}

} // namespace media

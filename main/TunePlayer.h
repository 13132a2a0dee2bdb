#pragma once
// The background tune's player. Qt's media player loads the whole sound system (GStreamer and the
// sound server's client), so the player is a module of its own, carried inside the program and
// loaded only when the tune is first played; the wizard talks to it through this.
#include <QString>

class QObject;

class TunePlayer
{
public:
    virtual ~TunePlayer() = default;

    // Plays the local file from its start; whatever played before stops.
    virtual void Play(const QString& file) = 0;
    virtual void Stop() = 0;
    virtual bool Playing() const = 0;
    // The local file last given to Play.
    virtual QString Source() const = 0;
    virtual qint64 PositionMs() const = 0;
    // Whether the player found the file unplayable.
    virtual bool Failed() const = 0;
};

// The module's one entry point, by this name: makes a player owned by parent.
using MakeTunePlayerFunction = TunePlayer*(QObject* parent);
inline constexpr const char kMakeTunePlayerSymbol[] = "trovik_make_tune_player";

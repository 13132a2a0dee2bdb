// The tune's player over Qt's media player, and the only code that includes it. It is built as a
// module of its own that the program carries and loads on first use (LateModules).
#include "TunePlayer.h"

#include <QAudioOutput>
#include <QMediaPlayer>
#include <QObject>
#include <QUrl>

#include <type_traits>

namespace
{

class QtTunePlayer final : public QObject, public TunePlayer
{
public:
    explicit QtTunePlayer(QObject* parent) : QObject(parent)
    {
        setObjectName(QStringLiteral("MediaPlayer1"));
        player_.setAudioOutput(&output_);
    }

    void Play(const QString& file) override
    {
        player_.stop();
        player_.setSource(QUrl::fromLocalFile(file));
        player_.setPosition(0);
        player_.play();
    }

    void Stop() override
    {
        if (player_.playbackState() != QMediaPlayer::StoppedState)
            player_.stop();
    }

    bool Playing() const override { return player_.playbackState() == QMediaPlayer::PlayingState; }

    QString Source() const override { return player_.source().toLocalFile(); }

    qint64 PositionMs() const override { return player_.position(); }

    bool Failed() const override { return player_.error() != QMediaPlayer::NoError; }

private:
    QAudioOutput output_;
    QMediaPlayer player_;
};

} // namespace

extern "C" Q_DECL_EXPORT TunePlayer* trovik_make_tune_player(QObject* parent)
{
    return new QtTunePlayer(parent);
}

// The program calls it through this type.
static_assert(std::is_same_v<decltype(trovik_make_tune_player), MakeTunePlayerFunction>);

// The settings file trovik.ini beside the program, and the background tune.
#include "Files.h"
#include "IniFile.h"
#include "LateModules.h"
#include "PictureControl.h"
#include "QtFileName.h"
#include "TunePlayer.h"
#include "UMain.h"
#include "WinPath.h"

void TForm1::AccessSettings(char mode)
{
    platform::TIniFile ini(ProgramFolder() + "trovik.ini");
    if (mode == 'R') {
        SetSound(ini.ReadBool("sound", "volume", true));
        // The brand before the model: a brand position that differs clears the model position.
        SetBrandIndex(ini.ReadInteger("mobile", "brand", -1));
        SetPhoneIndex(ini.ReadInteger("mobile", "phone", -1));
        SetPictureFolder(ini.ReadString("image", "path", "C:\\"));
        const std::string fit =
            ini.ReadString("image", "fit", std::string(WallpaperFitKey(WallpaperFit::OnWhite)));
        SetFit(WallpaperFitFromKey(fit).value_or(WallpaperFit::OnWhite));
    } else if (mode == 'W') {
        ini.WriteBool("sound", "volume", FSoundOn);
        ini.WriteInteger("mobile", "brand", FBrandIndex);
        ini.WriteInteger("mobile", "phone", FPhoneIndex);
        ini.WriteString("image", "path", FPictureFolder);
        ini.WriteString("image", "fit", std::string(WallpaperFitKey(FFit)));
    }
}

void TForm1::SetSound(bool on)
{
    FSoundOn = on;
    imgSoundOn->setVisible(on);
    imgSoundOff->setVisible(!on);
    // Before the window is on screen the player is not even made: the window comes first.
    if (!FWindowShown)
        return;
    // The tune is a nicety: no sound device, or a file that will not play, is not worth a word.
    try {
        if (on)
            PlayTune();
        else
            StopTune();
    } catch (...) {
    }
}

void TForm1::PlayTune()
{
    const std::string tune = ProgramFolder() + "TrovikSND.mp3";
    if (!platform::FileExists(tune))
        return;
    const QString tuneFile = platform::QtFileName(tune);
    if (tuneFile.isEmpty())
        return;
    if (!MediaPlayer1) {
        // Without its module the wizard stays silent, as it does without the tune's file.
        QString whyNot;
        MediaPlayer1 = NewTunePlayer(this, whyNot);
        if (!MediaPlayer1)
            return;
    }
    MediaPlayer1->Play(tuneFile);
}

// The tune that the settings turned on starts once the window is on screen, from the event loop,
// so that loading the media player never holds back the window's first appearance.
void TForm1::StartTuneAfterShow()
{
    if (FWindowShown)
        return;
    FWindowShown = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            if (FSoundOn)
                SetSound(true);
        },
        Qt::QueuedConnection);
}

void TForm1::StopTune()
{
    if (MediaPlayer1)
        MediaPlayer1->Stop();
}

void TForm1::SetPictureFolder(const std::string& folder)
{
    FPictureFolder = folder;
}

void TForm1::imgSoundOnClick()
{
    SetSound(!FSoundOn);
}

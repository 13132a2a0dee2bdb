// The background tune through the real media player: played from the program's folder when
// sound is on, stopped when it is turned off, started again from its beginning.
#include <gtest/gtest.h>

#include "TunePlayer.h"
#include <fstream>
#include <iterator>

#include "WizardFixture.h"

namespace
{

class WizardSound : public WizardFixture
{
protected:
    void CopyTune()
    {
        std::ifstream in(std::string(std::getenv("TROVIK_SOURCE_DIR")) + "/assets/TrovikSND.mp3",
                         std::ios::binary);
        ASSERT_TRUE(in.good());
        WriteWinFile(Folder + "TrovikSND.mp3",
                     {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
    }
};

TEST_F(WizardSound, WithoutTheTuneSoundIsOnButSilent)
{
    OpenForms();
    EXPECT_TRUE(form->FSoundOn);
    EXPECT_TRUE(Control("imgSoundOn")->isVisible());
    EXPECT_EQ(form->MediaPlayer1, nullptr);
}

TEST_F(WizardSound, TuneStartsAtCreationStopsAndStartsAgain)
{
    CopyTune();
    OpenForms();
    ASSERT_NE(form->MediaPlayer1, nullptr);
    EXPECT_TRUE(form->MediaPlayer1->Source().endsWith("TrovikSND.mp3"));
    EXPECT_TRUE(form->MediaPlayer1->Playing());

    // Well into the tune, so that a restart that went on from there would show.
    ASSERT_TRUE(WaitFor([this] { return form->MediaPlayer1->PositionMs() > 1500; }))
        << form->MediaPlayer1->PositionMs();

    Click("imgSoundOn");
    EXPECT_FALSE(form->MediaPlayer1->Playing());
    EXPECT_TRUE(Control("imgSoundOff")->isVisible());
    Click("imgSoundOff");
    EXPECT_TRUE(form->MediaPlayer1->Playing());
    // From its beginning: the position is back near 0 and then moves on from there.
    EXPECT_LT(form->MediaPlayer1->PositionMs(), 1000);
    ASSERT_TRUE(WaitFor([this] { return form->MediaPlayer1->PositionMs() > 0; }));
    EXPECT_LT(form->MediaPlayer1->PositionMs(), 1500);
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WizardSound, TuneThatCannotPlayIsDroppedWithoutAWord)
{
    WriteWinFile(Folder + "TrovikSND.mp3", "not a tune at all");
    OpenForms();
    WaitFor([this] { return form->MediaPlayer1->Failed(); });
    Click("imgSoundOn");
    Click("imgSoundOff");
    EXPECT_TRUE(form->FSoundOn);
    EXPECT_TRUE(Control("imgSoundOn")->isVisible());
    EXPECT_TRUE(Reports().empty());
}

} // namespace

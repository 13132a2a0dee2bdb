// The settings file trovik.ini: defaults, values that do not convert, the order of reading, and
// writing at every close.
#include <gtest/gtest.h>

#include <filesystem>

#include "IniFile.h"
#include "WinPath.h"
#include "WinString.h"
#include "WizardFixture.h"

namespace
{

using WizardSettings = WizardFixture;

// Opening the forms with no settings file must not create one either, since the file is written at
// the close. The position -1 means that no brand or model is chosen.
TEST_F(WizardSettings, FirstRunGivesTheDefaults)
{
    OpenForms();
    EXPECT_TRUE(form->FSoundOn);
    EXPECT_TRUE(Control("imgSoundOn")->isVisible());
    EXPECT_FALSE(Control("imgSoundOff")->isVisible());
    EXPECT_EQ(form->FBrandIndex, -1);
    EXPECT_EQ(form->FPhoneIndex, -1);
    EXPECT_EQ(form->FPictureFolder, "C:\\");
    EXPECT_FALSE(WinFileExists(Folder + "trovik.ini"));
}

TEST_F(WizardSettings, VolumeIsAnIntegerFlag)
{
    // Text that converts to zero turns the sound off, in hex as well: 0x0 is off, while 5 and -1
    // are on. Text that does not convert, an empty value and a missing key leave the default,
    // which is on. "VOLUME = 0" shows that case and blanks around the key do not count.
    const std::pair<const char*, bool> cases[] = {
        {"volume=5", true},    {"volume=abc", true}, {"volume=0", false},   {"volume=", true},
        {"volume=0x0", false}, {"volume=-1", true},  {"VOLUME = 0", false}, {"", true},
    };
    for (const auto& [line, on] : cases) {
        SCOPED_TRACE(line);
        WriteSettings(std::string("[Sound]\r\n") + line + "\r\n");
        OpenForms();
        EXPECT_EQ(form->FSoundOn, on);
        EXPECT_EQ(Control("imgSoundOn")->isVisible(), on);
        EXPECT_EQ(Control("imgSoundOff")->isVisible(), !on);
        // Closing writes the settings, so it has to come before the next case writes its own line.
        CloseForms();
    }
}

TEST_F(WizardSettings, ModelPositionIsReadAfterTheBrandPosition)
{
    // The phone stands above the brand here, and its value in hex still arrives as 3, so the order
    // of the lines does not matter.
    WriteSettings("[mobile]\r\nphone=0x3\r\nbrand=2\r\n[image]\r\npath=D:\\Fotos\\\r\n");
    OpenForms();
    EXPECT_EQ(form->FBrandIndex, 2);
    EXPECT_EQ(form->FPhoneIndex, 3);
    EXPECT_EQ(form->FPictureFolder, "D:\\Fotos\\");
}

TEST_F(WizardSettings, EveryCloseWritesAllFourValues)
{
    WriteSettings("; kept\r\n[mobile]\r\nbrand=7\r\nphone=junk\r\n[other]\r\nx=y\r\n");
    OpenForms();
    form->close(); // at step 1, nothing chosen
    const platform::TIniFile ini(Folder + "trovik.ini");
    EXPECT_EQ(ini.ReadString("sound", "volume", "?"), "1");
    EXPECT_EQ(ini.ReadString("mobile", "brand", "?"), "7");
    // "junk" did not convert and was held as -1, and that replaces the text in the file, while the
    // brand 7 goes back as it was read.
    EXPECT_EQ(ini.ReadString("mobile", "phone", "?"), "-1");
    EXPECT_EQ(ini.ReadString("image", "path", "?"), "C:\\");
    EXPECT_EQ(ini.ReadString("other", "x", "?"), "y");
    EXPECT_NE(ReadWinFile(Folder + "trovik.ini").find("; kept"), std::string::npos);
}

TEST_F(WizardSettings, SoundTurnedOffStaysOffAtTheNextRun)
{
    OpenForms();
    Click("imgSoundOn");
    EXPECT_FALSE(form->FSoundOn);
    EXPECT_TRUE(Control("imgSoundOff")->isVisible());
    CloseForms();
    EXPECT_EQ(platform::TIniFile(Folder + "trovik.ini").ReadString("sound", "volume", "?"), "0");
    OpenForms();
    EXPECT_FALSE(form->FSoundOn);
    EXPECT_TRUE(Control("imgSoundOff")->isVisible());
    Click("imgSoundOff");
    EXPECT_TRUE(form->FSoundOn);
}

TEST_F(WizardSettings, GarbageSettingsReadAsDefaults)
{
    // Broken section heads and keys come first. As 131 is odd, the loop then runs through every
    // byte value, NUL and line ends included, before it repeats after 256 steps.
    std::string junk = "[mobile\r\nbrand\r\n=3\r\n[sound]]\r\n";
    for (int i = 0; i < 5000; ++i)
        junk.push_back(static_cast<char>((i * 131) & 0xFF));
    WriteSettings(junk);
    OpenForms();
    EXPECT_EQ(form->FBrandIndex, -1);
    EXPECT_EQ(form->FPhoneIndex, -1);
    form->close();
    EXPECT_TRUE(Reports().empty());
}

TEST_F(WizardSettings, UnwritableSettingsAreReportedAndCloseStillCleansUp)
{
    OpenForms();
    // A folder where the file should be: no writer can replace it.
    const auto host = platform::HostPath(Folder + "trovik.ini");
    std::filesystem::create_directory(*host);
    // No export has run here. The name is set by hand, so that the close has a bitmap and the JPEG
    // beside it to delete even though its write of the settings fails.
    form->FExportBmp = Folder + "000000000000meadow.bmp";
    WriteWinFile(form->FExportBmp, "BM");
    WriteWinFile(Folder + "000000000000meadow.jpg", "jpeg");
    form->close();
    EXPECT_FALSE(form->isVisible());
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("trovik.ini"), std::string::npos) << Reports()[0];
    EXPECT_FALSE(WinFileExists(Folder + "000000000000meadow.bmp"));
    EXPECT_FALSE(WinFileExists(Folder + "000000000000meadow.jpg"));
}

} // namespace

// The verbs of a file type in HKEY_CLASSES_ROOT and the installer's "&Send To Mobile" verb.
#include "SendToMobile.h"
#include "uFileAssociation.h"

#include "Errors.h"
#include "PrefixFixture.h"
#include "WinString.h"

#include <gtest/gtest.h>

using platform::RootKey;

namespace
{

// The path holds spaces and goes in without quotes or a "%1"; the tests expect it back from the
// registry character for character.
const std::string kCommand = "C:\\Program Files\\Korvel Software\\Trovik\\Trovik.exe";

// The empty value name stands for the key's default value, where a verb keeps its caption and a
// Command key its command line.
void SetDefault(const std::string& key, const std::string& value)
{
    fixture::SetValue(RootKey::ClassesRoot, key, "", value);
}

// A default value that isn't there reads as "<missing>", which tells it apart from one that is set
// but empty.
std::string Default(const std::string& key)
{
    return fixture::Value(RootKey::ClassesRoot, key, "");
}

// Makes the key and leaves its default value unset, unlike SetDefault with "". A failed
// ASSERT_TRUE here returns from this helper alone, so the calling test would still go on.
void MakeKey(const std::string& key)
{
    platform::TRegistry registry(RootKey::ClassesRoot);
    ASSERT_TRUE(registry.OpenKey(key, true));
}

} // namespace

TEST(FileAssociation, ExtensionGetsOneLeadingDot)
{
    TFileAssociation association;
    for (const char* given : {"bmp", ".bmp"}) {
        association.SetExtension(given);
        EXPECT_EQ(association.Extension, ".bmp") << given;
    }
    // An empty extension stays empty and doesn't turn into a lone ".".
    association.SetExtension("");
    EXPECT_EQ(association.Extension, "");
}

TEST(FileAssociation, TheVerbGoesUnderTheFileTypeOnlyWhenItsKeyExists)
{
    SetDefault(".bmp", "Paint.Picture");
    MakeKey("Paint.Picture");
    SetDefault(".jpg", "jpegfile"); // names a type without a key of its own
    MakeKey(".gif");                // no default value
    // ".png" has no key at all.

    const struct {
        // `base` is the key that must receive the verb. ".jpg" names "jpegfile", which has no key,
        // so the verb falls back to ".jpg" itself; "png" gets its dot first and lands under
        // ".png".
        std::string extension, base;
    } cases[] = {{".bmp", "Paint.Picture"}, {".jpg", ".jpg"}, {".gif", ".gif"}, {"png", ".png"}};
    for (const auto& c : cases) {
        RegisterSendToMobile(c.extension, kCommand);
        EXPECT_EQ(Default(c.base + "\\Shell\\SendToMobile"), "&Send To Mobile") << c.extension;
        EXPECT_EQ(Default(c.base + "\\Shell\\SendToMobile\\Command"), kCommand) << c.extension;
    }
    platform::TRegistry registry(RootKey::ClassesRoot);
    // The verb goes to one place only, and looking up a missing type must not create its key.
    EXPECT_FALSE(registry.KeyExists(".bmp\\Shell"));
    EXPECT_FALSE(registry.KeyExists("jpegfile"));
}

TEST(FileAssociation, ReadsEveryVerbOfTheType)
{
    SetDefault(".bmp", "Paint.Picture");
    SetDefault("Paint.Picture\\Shell\\open", "&Open");
    SetDefault("Paint.Picture\\Shell\\open\\Command", "mspaint \"%1\"");
    SetDefault("Paint.Picture\\Shell\\printto", ""); // a verb without a Command key
    MakeKey("Paint.Picture\\Shell\\edit");

    TFileAssociation association;
    association.SetExtension("bmp");
    EXPECT_EQ(association.FileType, "Paint.Picture");
    EXPECT_TRUE(association.HasFileType());
    TShellActionList* actions = association.Actions();
    EXPECT_EQ(actions->KeyPath, "Paint.Picture\\Shell\\");
    // open, printto and edit: the Command key below open is not a verb of its own.
    ASSERT_EQ(actions->Count(), 3);

    // The lookup ignores case and keeps the registry's spelling. Had "OPEN" been added as new, the
    // count of 4 further down would be 5.
    TShellAction* open = actions->FindOrAdd("OPEN");
    EXPECT_EQ(open->Name, "open");
    EXPECT_EQ(open->Caption, "&Open");
    EXPECT_EQ(open->Command, "mspaint \"%1\"");
    EXPECT_EQ(open->OwnerKeyPath(), "Paint.Picture\\Shell\\");
    EXPECT_EQ(actions->FindOrAdd("printto")->Command, "");
    EXPECT_EQ(actions->FindOrAdd("edit")->Caption, "");

    // A new verb is appended without touching the registry.
    TShellAction* added = actions->FindOrAdd("SendToMobile");
    EXPECT_EQ(actions->Count(), 4);
    EXPECT_EQ(actions->Items(3), added);
    EXPECT_EQ(added->Owner, actions);
    platform::TRegistry registry(RootKey::ClassesRoot);
    EXPECT_FALSE(registry.KeyExists("Paint.Picture\\Shell\\SendToMobile"));

    association.Clear();
    EXPECT_EQ(association.Extension, "");
    EXPECT_EQ(association.FileType, "");
    // The same list pointer is read again after Clear, so Clear has to empty the list and not
    // replace it.
    EXPECT_EQ(actions->Count(), 0);
}

TEST(FileAssociation, ASecondRegistrationLeavesOneVerbWithTheNewerCommand)
{
    SetDefault(".jpg\\Shell\\sendtomobile", "old caption");
    SetDefault(".jpg\\Shell\\sendtomobile\\Command", "C:\\Old\\Trovik.exe");
    SetDefault(".jpg\\Shell\\open\\Command", "viewer %1");

    RegisterSendToMobile(".jpg", "C:\\Old Again\\Trovik.exe");
    RegisterSendToMobile(".jpg", kCommand);

    platform::TRegistry registry(RootKey::ClassesRoot);
    ASSERT_TRUE(registry.OpenKey(".jpg\\Shell", false));
    int verbs = 0;
    // The comparison ignores case, so a "sendtomobile" left beside a new "SendToMobile" would
    // count as 2.
    for (const std::string& name : registry.GetKeyNames())
        verbs += platform::SameText(name, "SendToMobile") ? 1 : 0;
    EXPECT_EQ(verbs, 1);
    EXPECT_EQ(Default(".jpg\\Shell\\SendToMobile"), "&Send To Mobile");
    EXPECT_EQ(Default(".jpg\\Shell\\SendToMobile\\Command"), kCommand);
    EXPECT_EQ(Default(".jpg\\Shell\\open\\Command"), "viewer %1"); // other verbs untouched
}

TEST(FileAssociation, AVerbWithoutAListCannotFindItsKey)
{
    TShellAction orphan;
    orphan.Name = "SendToMobile";
    // Each of these needs the key path, which comes from the owning list, and this action has
    // none.
    const std::function<void()> operations[] = {
        [&] { orphan.OwnerKeyPath(); },  [&] { orphan.Read(); },
        [&] { orphan.CreateKey(); },     [&] { orphan.SetCaption("x"); },
        [&] { orphan.SetCommand("x"); },
    };
    for (const auto& operation : operations) {
        try {
            operation();
            ADD_FAILURE() << "no error";
        } catch (const EShellActionError& e) {
            EXPECT_STREQ(e.what(), "Could not find a TShellActionList");
        }
    }
    // SetCommand("x") threw before it stored anything.
    EXPECT_EQ(orphan.Command, "");
}

TEST(FileAssociation, ARegistryThatCannotBeWrittenStopsTheRegistration)
{
    platform::SetRegistryWriteFailureForTests(true);
    // EXPECT_THROW, unlike ASSERT_THROW, carries on after a failure, so the next line still
    // switches writing back on for MakeKey and later tests.
    EXPECT_THROW(RegisterSendToMobile(".gif", kCommand), platform::Error);
    platform::SetRegistryWriteFailureForTests(false);
    platform::TRegistry registry(RootKey::ClassesRoot);
    EXPECT_FALSE(registry.KeyExists(".gif\\Shell\\SendToMobile"));

    // With the verb's key already there, the caption is what fails.
    MakeKey(".gif\\Shell\\SendToMobile");
    platform::SetRegistryWriteFailureForTests(true);
    EXPECT_THROW(RegisterSendToMobile(".gif", kCommand), platform::Error);
    platform::SetRegistryWriteFailureForTests(false);
    EXPECT_EQ(Default(".gif\\Shell\\SendToMobile"), "<missing>");
    // The caption is written before the command, so a failed caption leaves no Command key behind.
    EXPECT_FALSE(registry.KeyExists(".gif\\Shell\\SendToMobile\\Command"));
}

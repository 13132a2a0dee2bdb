// The utility unit's routines that go through the layer: start folder, shell, shell folders,
// and the house style of forms.
#include "SYS_KORVEL.h"

#include "Files.h"
#include "PrefixFixture.h"
#include "Registry.h"
#include "Shell.h"
#include "TestApp.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QTreeView>
#include <QWidget>

#include <gtest/gtest.h>

namespace
{

const char kShellFolders[] =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\Shell Folders";

} // namespace

TEST(StartFolder, IsTheCurrentFolderAtStartAndStaysPut)
{
    ASSERT_TRUE(platform::SetCurrentDir("C:\\TEMP"));
    InitStartFolder();
    EXPECT_EQ(StartFolder, "C:\\TEMP");
    ASSERT_TRUE(platform::SetCurrentDir("C:\\"));
    EXPECT_EQ(StartFolder, "C:\\TEMP");
    InitStartFolder();
    EXPECT_EQ(StartFolder, "C:\\");
}

TEST(ShellOpen, HandsTheTextToTheShellAsOpenShownNormally)
{
    std::vector<platform::ShellRequest> seen;
    platform::SetShellHandlerForTests([&](const platform::ShellRequest& r) {
        seen.push_back(r);
        return false; // a shell that cannot open it: still no error
    });
    ShellOpen("http://127.0.0.1/maker");
    platform::SetShellHandlerForTests(nullptr);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].Verb, "open");
    EXPECT_EQ(seen[0].File, "http://127.0.0.1/maker");
    EXPECT_EQ(seen[0].Parameters, "");
    EXPECT_EQ(seen[0].Directory, "");
    EXPECT_EQ(seen[0].Show, platform::SW_SHOWNORMAL);
}

TEST(ShellFolders, ReadAsStoredAndEmptyWhenMissing)
{
    platform::TRegistry registry(platform::RootKey::CurrentUser);
    ASSERT_TRUE(registry.OpenKey(kShellFolders, true));
    registry.WriteString("My Pictures", "D:\\My Pics\\");
    registry.WriteString("Desktop", "C:\\Desk");
    registry.CloseKey();
    EXPECT_EQ(MyPicturesFolder(), "D:\\My Pics\\"); // no backslash added or removed
    EXPECT_EQ(ReadShellFolder("Desktop"), "C:\\Desk");
    EXPECT_EQ(ReadShellFolder("Nothing Here"), "");
}

TEST(ShellFolders, AnAccountWithoutTheExplorerKeyReadsEmptyAndGetsTheKey)
{
    fixture::RewriteRegistry([](platform::RegistryStore& store) {
        store.DeleteKey(platform::RootKey::CurrentUser,
                        "Software\\Microsoft\\Windows\\CurrentVersion\\Explorer");
    });
    EXPECT_EQ(MyPicturesFolder(), "");
    EXPECT_EQ(ReadShellFolder("Desktop"), "");
    platform::TRegistry registry(platform::RootKey::CurrentUser);
    EXPECT_TRUE(registry.KeyExists("Software\\Microsoft\\Windows\\CurrentVersion\\Explorer"));
    EXPECT_FALSE(registry.KeyExists(kShellFolders));
}

TEST(ApplyFormStyle, FollowsTheHouseStyleTable)
{
    TestApp();
    QWidget form;
    QFont fancy(QStringLiteral("Courier"), 13);
    fancy.setBold(true);
    auto red = [](QWidget* w) {
        QPalette p = w->palette();
        p.setColor(QPalette::WindowText, Qt::red);
        p.setColor(QPalette::Text, Qt::red);
        w->setPalette(p);
    };
    auto make = [&](auto* w, const char* name, QWidget* parent) {
        w->setObjectName(name);
        w->setParent(parent);
        w->setFont(fancy);
        red(w);
        return w;
    };
    auto* panel = make(new QFrame, "Panel1", &form);
    auto* check = make(new QCheckBox, "CheckBox1", panel); // owned through a panel
    auto* label = make(new QLabel, "Label1", &form);
    auto* combo = make(new QComboBox, "Combo1", &form);
    combo->setEditable(true);
    auto* group = make(new QGroupBox, "Group1", &form);
    auto* button = make(new QPushButton, "Button1", &form);
    auto* edit = make(new QLineEdit, "Edit1", &form);
    auto* list = make(new QListWidget, "List1", &form);
    auto* tree = make(new QTreeView, "Tree1", &form);
    auto* scroll = make(new QScrollArea, "Scroll1", &form);

    ApplyFormStyle(&form);

    const QString house = QStringLiteral("MS Sans Serif");
    for (QWidget* w :
         std::initializer_list<QWidget*>{panel, check, label, group, button, edit, list}) {
        EXPECT_EQ(w->font().family(), house) << w->objectName().toStdString();
        EXPECT_EQ(w->font().pointSize(), 13) << w->objectName().toStdString();
        EXPECT_TRUE(w->font().bold()) << w->objectName().toStdString();
    }
    for (QWidget* w : std::initializer_list<QWidget*>{combo, combo->lineEdit(), tree, scroll})
        EXPECT_EQ(w->font().family(), QStringLiteral("Courier")) << w->objectName().toStdString();

    EXPECT_EQ(check->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(group->palette().color(QPalette::WindowText), QColor(Qt::black));
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(Qt::red));
    EXPECT_EQ(edit->palette().color(QPalette::Text), QColor(Qt::red));
}

TEST(ApplyFormStyle, LeavesControlsMadeLaterAlone)
{
    TestApp();
    QWidget form;
    form.setFont(QFont(QStringLiteral("Courier")));
    QLabel early(&form);
    ApplyFormStyle(&form);
    QLabel late(&form);
    EXPECT_EQ(early.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(late.font().family(), QStringLiteral("Courier")); // the form's, not the house face
}

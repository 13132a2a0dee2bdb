// The wizard under real keys and mouse on an X server of the test's own: xdotool types and drags
// as a user would, and the window system routes the events to whichever control has the focus
// or lies under the mouse.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

#include <QCursor>
#include <QElapsedTimer>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QScrollArea>
#include <QTest>
#include <QTimer>

#include <filesystem>

#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"
#include "WaitUntil.h"
#include "WinPath.h"
#include "WizardFixture.h"

namespace
{

// Runs xdotool with the given arguments and waits for it; the events it sends are delivered at
// the next turn of the event loop.
void Xdo(const QStringList& arguments)
{
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"), arguments), 0)
        << arguments.join(' ').toStdString();
}

// Counts the input events of each kind that reach the program's windows from the X server.
class InputEvents : public QObject
{
public:
    int Count(QEvent::Type type) const { return counts_.value(type); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched->isWindowType())
            ++counts_[event->type()];
        return false;
    }

private:
    QHash<QEvent::Type, int> counts_;
};

class WizardInput : public WizardFixture
{
protected:
    void SetUp() override
    {
        WizardFixture::SetUp();
        WriteCatalogueAndPictureFolder();
        qApp->installEventFilter(&events_);
    }
    void TearDown() override
    {
        qApp->removeEventFilter(&events_);
        WizardFixture::TearDown();
    }

    void Open()
    {
        OpenForms();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
        // Clicks land on it once the X server has it where the window thinks it is.
        ASSERT_TRUE(
            fixture::WaitUntil([&] { return PlaceOnServer() == form->mapToGlobal(QPoint()); }));
    }

    // The window's place on the screen as the X server has it.
    QPoint PlaceOnServer() const
    {
        QProcess xdotool;
        xdotool.start("xdotool", {"getwindowgeometry", "--shell", QString::number(form->winId())});
        xdotool.waitForFinished();
        const QString out = QString::fromLatin1(xdotool.readAllStandardOutput());
        const auto value = [&](const char* name) {
            return QRegularExpression(QString("%1=(-?\\d+)").arg(name))
                .match(out)
                .captured(1)
                .toInt();
        };
        return {value("X"), value("Y")};
    }

    // Runs xdotool, then waits until the window has received the event of `type` that it sent.
    void XdoThen(QEvent::Type type, const QStringList& arguments)
    {
        const int before = events_.Count(type);
        Xdo(arguments);
        EXPECT_TRUE(fixture::WaitUntil([&] { return events_.Count(type) > before; }))
            << "no " << int(type) << " event after xdotool " << arguments.join(' ').toStdString();
    }

    QPoint OnScreen(QPoint inWindow) const { return form->mapToGlobal(inWindow); }

    // Moves the pointer, and waits until the X server has it there.
    void MoveTo(QPoint at)
    {
        Xdo({"mousemove", QString::number(at.x()), QString::number(at.y())});
        EXPECT_TRUE(fixture::WaitUntil([&] { return QCursor::pos() == at; }));
    }
    void MouseTo(QPoint inWindow) { MoveTo(OnScreen(inWindow)); }

    // A real click at a place of the window's client area. A second click at the same place
    // waits until it can no longer make a double click with the first.
    void ClickHere(QPoint inWindow)
    {
        if (inWindow == lastClick_ && clickClock_.isValid() &&
            clickClock_.elapsed() <= QApplication::doubleClickInterval())
            QTest::qWait(QApplication::doubleClickInterval() - int(clickClock_.elapsed()) + 50);
        MouseTo(inWindow);
        XdoThen(QEvent::MouseButtonRelease, {"click", "1"});
        lastClick_ = inWindow;
        clickClock_.start();
    }
    void ClickArea(const char* name) { ClickHere(Control(name)->geometry().center()); }
    void ClickRow(const char* list, int row) { ClickHere(EntryCentre(form, list, row)); }

    // A real key press and release, into the window that has the keyboard focus.
    void Press(const char* key) { XdoThen(QEvent::KeyRelease, {"key", key}); }

    // Drags from a place of the window by the given distance, in small steps as a hand does.
    void Drag(QPoint inWindow, QPoint by)
    {
        MouseTo(inWindow);
        XdoThen(QEvent::MouseButtonPress, {"mousedown", "1"});
        const QPoint from = OnScreen(inWindow);
        for (int step = 1; step <= 4; ++step) {
            const QPoint at = from + by * step / 4;
            XdoThen(QEvent::MouseMove,
                    {"mousemove", QString::number(at.x()), QString::number(at.y())});
        }
        XdoThen(QEvent::MouseButtonRelease, {"mouseup", "1"});
    }

    void GoToPictureStep()
    {
        ClickArea("S2Next");
        ClickRow("ListBox1", RowOf("ListBox1", "Nokia"));
        ClickArea("S2Next");
        ClickRow("ListBox2", RowOf("ListBox2", "6600"));
        ClickArea("S2Next");
        ASSERT_EQ(form->FStep, 4);
    }

    void ClickFirstCard()
    {
        TImageCard* card = FirstPaintedCard();
        ASSERT_NE(card, nullptr);
        ClickHere(card->mapTo(form, card->rect().center()));
        ASSERT_EQ(form->FExplore->CardList->SelectedCard(), card);
    }

    InputEvents events_;
    // The program's double click spans its windows, and so the tests one after another.
    static inline QPoint lastClick_;
    static inline QElapsedTimer clickClock_;
};

TEST_F(WizardInput, EnterInTheListsAndOnACardGoesOnAsADoubleClickDoes)
{
    Open();
    ClickArea("S2Next");
    ASSERT_EQ(form->FStep, 2);
    Press("Return"); // nothing chosen yet: the brand message, as a double click gives it
    EXPECT_EQ(Messages(), std::vector<int>{1});
    ClickRow("ListBox1", RowOf("ListBox1", "Nokia"));
    Press("Return");
    ASSERT_EQ(form->FStep, 3);
    ClickRow("ListBox2", RowOf("ListBox2", "6600"));
    Press("KP_Enter");
    ASSERT_EQ(form->FStep, 4);
    ClickFirstCard();
    Press("Return");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_EQ(form->FPictureFile, Pictures + "meadow.jpg");
    EXPECT_EQ(Messages(), std::vector<int>{1});
}

TEST_F(WizardInput, EnterAmongTheCardsWithNoneChosenAsksForAPictureAsNextDoes)
{
    Open();
    GoToPictureStep();
    QWidget* cards = form->FExplore->findChild<QWidget*>("sbImageView");
    cards->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(fixture::WaitUntil([&] { return QApplication::focusWidget() == cards; }));
    ASSERT_EQ(form->FExplore->CardList->SelectedCard(), nullptr);
    Press("Return");
    EXPECT_EQ(form->FStep, 4);
    EXPECT_EQ(Messages(), std::vector<int>{3});
}

TEST_F(WizardInput, TheBrandAndModelStepsNeedNoMouse)
{
    WriteSettings("[mobile]\r\nbrand=1\r\n[image]\r\npath=" + Pictures + "\r\n");
    Open();
    ClickArea("S2Next");
    Press("Return"); // the remembered brand, Nokia
    ASSERT_EQ(form->FStep, 3);
    EXPECT_EQ(form->FCurrentBrand, "Nokia");
    Press("Down"); // nothing was chosen: the first model
    EXPECT_EQ(List("ListBox2")->SelectedIndex(), 0);
    Press("Down");
    Press("Return");
    ASSERT_EQ(form->FStep, 4);
    EXPECT_EQ(form->FSelectedPhone->ModelText(), "7650");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WizardInput, EnterInTheFolderTreeOpensTheFolderAndDoesNotGoOn)
{
    Open();
    GoToPictureStep();
    ClickFirstCard();
    auto* tree = form->FExplore->findChild<QWidget*>("DirectoryListBox1");
    ClickHere(tree->mapTo(form, QPoint(40, 8))); // the first row: the drive's root
    Press("Return");
    EXPECT_EQ(form->FStep, 4);
    EXPECT_EQ(form->FExplore->CurrentFolder(), "C:\\");
}

TEST_F(WizardInput, EnterSpaceAndEscapeCloseTheMessageAsOkDoes)
{
    MessageWindowSeam::Enable(false);
    Open();
    ClickArea("S2Next");
    for (const char* key : {"Return", "space", "Escape"}) {
        SCOPED_TRACE(key);
        // Answers the message once it is up: the click below waits in it until it closes.
        bool answered = false;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            if (answered || !Form4->isVisible())
                return;
            answered = true;
            QProcess::startDetached(
                QStringLiteral("xdotool"),
                {"windowfocus", "--sync", QString::number(Form4->winId()), "key", key});
        });
        answer.start(50);
        ClickArea("S2Next"); // no brand: the message window, modal
        ASSERT_TRUE(WaitFor([&] { return answered && !Form4->isVisible(); }));
        EXPECT_EQ(Form4->result(), QDialog::Accepted);
        EXPECT_EQ(form->FStep, 2);
    }
}

TEST_F(WizardInput, EscapeChangesNothingButThePaneAtThePictureStep)
{
    Open();
    ClickArea("S2Next");
    ClickRow("ListBox1", RowOf("ListBox1", "Nokia"));
    Press("Escape");
    EXPECT_EQ(form->FStep, 2);
    EXPECT_TRUE(Control("ListBox1")->isVisible());
    ClickArea("S2Next");
    ClickRow("ListBox2", RowOf("ListBox2", "6600"));
    Press("Escape");
    EXPECT_EQ(form->FStep, 3);
    EXPECT_TRUE(Control("ListBox2")->isVisible());
    ClickArea("S2Next");
    ClickFirstCard();
    Press("Escape");
    EXPECT_EQ(form->FStep, 4);
    EXPECT_FALSE(form->FExplore->isVisible());
    ClickArea("Back");
    ClickArea("S2Next");
    EXPECT_TRUE(form->FExplore->isVisible());
    ClickArea("S2Next");
    ASSERT_EQ(form->FStep, 5);
    Press("Escape");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_TRUE(Control("PaintBox1")->isVisible());
    ClickArea("S2Next");
    ASSERT_EQ(form->FStep, 6);
    Press("Escape");
    EXPECT_EQ(form->FStep, 6);
    EXPECT_TRUE(form->isVisible());
    EXPECT_TRUE(Messages().empty());
}

// The whole wizard by real keys alone: the focus opens on each step's first control, Tab walks
// the shown controls in their order, the arrow keys and Space choose a card, and Enter at the
// preview, where the focus rests on the preview, sends nothing.
TEST_F(WizardInput, TheKeyboardAloneGoesThroughEveryStep)
{
    for (const char* name : {"lake.jpg", "sky.jpg"}) {
        QImage picture(48, 64, QImage::Format_RGB32);
        picture.fill(Qt::darkBlue);
        picture.save(QString::fromStdString(platform::HostPath(Pictures + name)->string()), "JPG");
    }
    Open();
    // The control of the wizard's window that the keys go to.
    const auto focus = [this] {
        const QWidget* w = form->focusWidget();
        return w ? w->objectName().toStdString() : std::string("(none)");
    };
    // The names the focus visits while Tab is pressed, from the step's first control around.
    const auto tabs = [&](int count) {
        std::vector<std::string> seen{focus()};
        for (int i = 0; i < count; ++i) {
            Press("Tab");
            seen.push_back(focus());
        }
        return seen;
    };
    using Names = std::vector<std::string>;
    const std::string sound = form->FSoundOn ? "imgSoundOn" : "imgSoundOff";
    EXPECT_EQ(tabs(3), (Names{"Image5", "S2Next", sound, "Image5"}));
    Press("Return"); // the start picture
    ASSERT_EQ(form->FStep, 2);
    EXPECT_EQ(focus(), "ListBox1");
    for (int row = 0; row <= RowOf("ListBox1", "Nokia"); ++row)
        Press("Down");
    Press("Return");
    ASSERT_EQ(form->FStep, 3);
    EXPECT_EQ(tabs(5), (Names{"ListBox2", "Back", "S2Next", "pbExit", sound, "ListBox2"}));
    for (int row = 0; row <= RowOf("ListBox2", "6600"); ++row)
        Press("Down");
    Press("Return");
    ASSERT_EQ(form->FStep, 4);
    ASSERT_NE(FirstPaintedCard(), nullptr);
    // The cards have the focus; after them come the buttons, then the pane's drive and folders.
    EXPECT_EQ(tabs(6), (Names{"sbImageView", "Back", "S2Next", "pbExit", sound, "DriveComboBox1",
                              "DirectoryListBox1"}));
    Press("Tab");
    ASSERT_EQ(focus(), "sbImageView");
    Press("Right");
    Press("Right");
    Press("Left");
    Press("space");
    Press("Return");
    ASSERT_EQ(form->FStep, 5);
    EXPECT_EQ(form->FPictureFile, Pictures + "meadow.jpg"); // lake, meadow, sky
    EXPECT_EQ(focus(), "PaintBox1");
    Press("Return");
    Press("KP_Enter");
    Press("space");
    EXPECT_EQ(form->FStep, 5);
    EXPECT_EQ(form->Uploads, 0);
    // After the preview its three fits, then the buttons.
    EXPECT_EQ(tabs(5),
              (Names{"PaintBox1", "FitOnWhite", "FitFillScreen", "FitBlurred", "Back", "S2Next"}));
    Press("Return"); // Send it!
    ASSERT_EQ(form->FStep, 6);
    EXPECT_EQ(form->Uploads, 1);
    EXPECT_EQ(tabs(3), (Names{"DoItAgain", "PaintBox2", sound, "Back"}));
    Press("shift+Tab");
    Press("space"); // the sound switch: its other icon keeps the focus
    EXPECT_EQ(focus(), form->FSoundOn ? "imgSoundOn" : "imgSoundOff");
    EXPECT_TRUE(Messages().empty());
}

TEST_F(WizardInput, DraggingThePictureMovesTheWindowAndAClickStaysAClick)
{
    Open();
    const QPoint start = form->pos();
    Drag({325, 150}, {40, 30}); // on the start picture, which a click would leave
    EXPECT_EQ(form->pos(), start + QPoint(40, 30));
    EXPECT_EQ(form->FStep, 1);

    ClickHere({325, 150});
    EXPECT_EQ(form->FStep, 2);
    EXPECT_EQ(form->pos(), start + QPoint(40, 30));

    // Dragging in a list chooses in the list; the window stays.
    Drag(EntryCentre(form, "ListBox1", 0), {0, 40});
    EXPECT_EQ(form->pos(), start + QPoint(40, 30));

    // At the preview step the preview lies over the picture: dragging it moves the window too.
    ClickRow("ListBox1", RowOf("ListBox1", "Nokia"));
    ClickArea("S2Next");
    ClickRow("ListBox2", RowOf("ListBox2", "6600"));
    ClickArea("S2Next");
    ClickFirstCard();
    ClickArea("S2Next");
    ASSERT_EQ(form->FStep, 5);
    Drag({325, 120}, {-60, 20});
    EXPECT_EQ(form->pos(), start + QPoint(-20, 50));
    EXPECT_EQ(form->FStep, 5);
    ClickArea("S2Next"); // the click areas still answer after the moves
    EXPECT_EQ(form->FStep, 6);
}

// The program itself, started with options that Qt would act on if it saw them: a right-to-left
// layout, a style sheet, a place and size, another platform. It looks and behaves exactly as
// when started without them.
TEST_F(WizardInput, ArgumentsChangeNothing)
{
    const std::filesystem::path folder = *platform::HostPath(Folder);
    const std::string program = std::string(std::getenv("TROVIK_BINARY_DIR")) + "/bin/Trovik";
    std::filesystem::copy_file(program, folder / "Trovik");
    WriteWinFile(Folder + "red.qss", "* { background: red; color: red; }");

    // Compared where the round step picture is opaque: its anti-aliased rim is blended with
    // whatever lay under the window, which differs from one run to the next.
    const QImage stepPicture(QString::fromLocal8Bit(std::getenv("TROVIK_SOURCE_DIR")) +
                             "/assets/wizard/step2.png");
    ASSERT_FALSE(stepPicture.isNull());
    const auto differingPixels = [&](const QImage& a, const QImage& b) {
        if (a.size() != b.size())
            return -1;
        int differing = 0;
        for (int y = 0; y < std::min(a.height(), stepPicture.height()); ++y)
            for (int x = 0; x < std::min(a.width(), stepPicture.width()); ++x)
                if (qAlpha(stepPicture.pixel(x, y)) == 255 && a.pixel(x, y) != b.pixel(x, y))
                    ++differing;
        return differing;
    };

    struct Seen {
        QString geometry;
        QImage brands;
    };
    // Runs the program with these arguments and clicks Next!; `shown` tells from the window's
    // picture after the click, and the one before it, whether the brand step is drawn whole.
    const auto run = [&](const QStringList& arguments,
                         const std::function<bool(const QImage&, const QImage&)>& shown) {
        Seen seen;
        QProcess wizard;
        wizard.setWorkingDirectory(QString::fromStdString(folder.string()));
        wizard.start(QString::fromStdString((folder / "Trovik").string()), arguments);
        EXPECT_TRUE(wizard.waitForStarted());
        QString window;
        WaitFor([&] {
            QProcess search;
            search.start("xdotool",
                         {"search", "--onlyvisible", "--pid", QString::number(wizard.processId())});
            search.waitForFinished();
            window = QString::fromLatin1(search.readAllStandardOutput()).split('\n').first();
            return !window.isEmpty();
        });
        EXPECT_FALSE(window.isEmpty()) << "no window";
        if (!window.isEmpty()) {
            QProcess geometry;
            geometry.start("xdotool", {"getwindowgeometry", window});
            geometry.waitForFinished();
            // Its place and size, without the first line, which names the window.
            const QString described = QString::fromLatin1(geometry.readAllStandardOutput());
            seen.geometry = described.mid(described.indexOf('\n') + 1).simplified();
            const QRegularExpressionMatch at =
                QRegularExpression("Position: (\\d+),(\\d+)").match(seen.geometry);
            const QPoint origin(at.captured(1).toInt(), at.captured(2).toInt());
            const QPoint next = origin + QPoint(320, 556);
            const QString shot = QString::fromStdString((folder / "brands.png").string());
            const auto grab = [&] {
                QProcess::execute("import", {"-window", window, shot});
                return QImage(shot);
            };
            const QImage start = grab();
            Xdo({"mousemove", QString::number(next.x()), QString::number(next.y()), "click", "1"});
            // The brand step, its catalogue read and its list drawn.
            QImage last = start;
            WaitFor([&] {
                seen.brands = grab();
                const bool done = shown(seen.brands, last);
                last = seen.brands;
                return done;
            });
        }
        wizard.kill();
        wizard.waitForFinished();
        return seen;
    };

    // Without options the step is drawn whole once the window shows it and its picture stays as
    // it is; with them it must come out the same as without.
    const auto showsTheStep = [&](const QImage& now) {
        // The heading band above the list, where no control lies over the picture.
        int opaque = 0, same = 0;
        for (int y = 90; y < 236 && y < now.height(); ++y)
            for (int x = 100; x < 560 && x < now.width(); ++x) {
                const QRgb want = stepPicture.pixel(x, y);
                if (qAlpha(want) != 255)
                    continue;
                ++opaque;
                const QRgb got = now.pixel(x, y);
                same += std::abs(qRed(got) - qRed(want)) + std::abs(qGreen(got) - qGreen(want)) +
                            std::abs(qBlue(got) - qBlue(want)) <=
                        24;
            }
        return opaque > 0 && same * 10 >= opaque * 9;
    };
    const Seen plain = run({}, [&](const QImage& now, const QImage& before) {
        return showsTheStep(now) && now == before;
    });
    EXPECT_TRUE(plain.geometry.contains("660x685")) << plain.geometry.toStdString();
    ASSERT_FALSE(plain.brands.isNull());
    const QString sheet = QString::fromStdString((folder / "red.qss").string());
    for (const QStringList& options :
         {QStringList{"-reverse", "-stylesheet", sheet, "-geometry", "200x150+0+0", "-style",
                      "windows", "-title", "Other"},
          QStringList{"-platform", "offscreen"}}) {
        SCOPED_TRACE(options.join(' ').toStdString());
        const Seen given = run(options, [&](const QImage& now, const QImage&) {
            return differingPixels(now, plain.brands) == 0;
        });
        EXPECT_EQ(given.geometry.toStdString(), plain.geometry.toStdString());
        EXPECT_EQ(differingPixels(given.brands, plain.brands), 0);
    }
}

} // namespace

// The main window for the keyboard and the screen reader: what each control is called, the Tab
// order, and where the focus goes when a step opens.
#include "ClickArea.h"
#include "PaintBoxControl.h"
#include "PictureControl.h"
#include "UMain.h"
#include "WizardListBox.h"

#include "UExplore.h"

namespace
{

// What each step's picture asks of the user, as its heading says it.
QString StepInstruction(int step)
{
    switch (step) {
    case 1:
        return QStringLiteral("Trovik, wallpapers for your mobile. Click to begin.");
    case 2:
        return QStringLiteral("Select your mobile device brand:");
    case 3:
        return QStringLiteral("Select your mobile device model:");
    case 4:
        return QStringLiteral("Select an image for your wallpaper");
    case 5:
        return QStringLiteral("Your wallpaper, ready to be sent to your mobile!");
    case 6:
        return QStringLiteral("Cheers, you did it!");
    default:
        return QString();
    }
}

} // namespace

void TForm1::NameControls()
{
    Back->SetSpoken(QStringLiteral("Back"));
    pbExit->SetSpoken(QStringLiteral("Exit"));
    PaintBox2->SetSpoken(QStringLiteral("Click here to check out more fun software"));
    DoItAgain->SetSpoken(QStringLiteral("Do it Again!"));
    imgSoundOn->SetSpoken(QStringLiteral("Sound on: turn the sound off"));
    imgSoundOff->SetSpoken(QStringLiteral("Sound off: turn the sound on"));
    ListBox1->setAccessibleName(QStringLiteral("Brand"));
    ListBox2->setAccessibleName(QStringLiteral("Model"));
    PaintBox1->setAccessibleName(QStringLiteral("Your wallpaper"));
    FitOnWhite->SetSpoken(QStringLiteral("Fit on white"), QAccessible::RadioButton);
    FitFillScreen->SetSpoken(QStringLiteral("Fill the screen"), QAccessible::RadioButton);
    FitBlurred->SetSpoken(QStringLiteral("Blurred background"), QAccessible::RadioButton);
    // The start picture is marked by a ring inside its round outline.
    Image5->SetFocusMarkPlace(Image5->rect().adjusted(31, 31, -31, -31), true);

    // The step's content first, then the buttons from left to right, then the sound switch.
    QWidget* const order[] = {Image5,     ListBox1,      ListBox2,   Panel1,     PaintBox1,
                              FitOnWhite, FitFillScreen, FitBlurred, Back,       S2Next,
                              pbExit,     DoItAgain,     PaintBox2,  imgSoundOn, imgSoundOff};
    for (std::size_t i = 1; i < std::size(order); ++i)
        setTabOrder(order[i - 1], order[i]);
}

void TForm1::IntroduceExplorePane()
{
    // The pane's controls come after the model list, where the pane lies among the steps.
    setTabOrder(ListBox2, FExplore);
    // The pane takes the focus itself, to see its keys: the screen reader calls it by the step.
    FExplore->setAccessibleName(StepInstruction(4));
}

void TForm1::SpeakStep(int step)
{
    setAccessibleDescription(StepInstruction(step));
    if (step == 1)
        Image5->SetSpoken(QStringLiteral("Start"));
    else
        Image5->SetSpoken(StepInstruction(step), QAccessible::Graphic);
    if (step == 6)
        S2Next->SetSpoken(QString(), QAccessible::Graphic); // nothing comes after step 6
    else
        S2Next->SetSpoken(step == 1   ? QStringLiteral("Click to begin")
                          : step == 5 ? QStringLiteral("Send it!")
                                      : QStringLiteral("Next"));
    ListBox1->setAccessibleDescription(StepInstruction(2));
    ListBox2->setAccessibleDescription(StepInstruction(3));
    PaintBox1->setAccessibleDescription(StepInstruction(5));
}

void TForm1::FocusStep(int step)
{
    // The first control of the step; never one that the step hides. At the preview the focus
    // rests on the preview itself, so that Enter there sends nothing.
    QWidget* first = nullptr;
    switch (step) {
    case 1:
        first = Image5;
        break;
    case 2:
        first = ListBox1->isVisibleTo(this) ? static_cast<QWidget*>(ListBox1) : S2Next;
        break;
    case 3:
        first = ListBox2;
        break;
    case 4:
        if (FExplore)
            FExplore->FocusFirstControl();
        return;
    case 5:
        first = PaintBox1;
        break;
    case 6:
        first = DoItAgain;
        break;
    default:
        return;
    }
    first->setFocus(Qt::OtherFocusReason);
}

void TForm1::SoundIconClick()
{
    // The switch that was clicked hides and the other one shows in its place: a keyboard user
    // keeps the focus on the switch.
    const QWidget* focus = focusWidget();
    const bool focused = focus == imgSoundOn || focus == imgSoundOff;
    imgSoundOnClick();
    if (focused)
        (FSoundOn ? imgSoundOn : imgSoundOff)->setFocus(Qt::OtherFocusReason);
}

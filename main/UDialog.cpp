#include "UDialog.h"

#include <QKeyEvent>

#include "ClickArea.h"
#include "PictureControl.h"
#include "ScreenPicture.h"
#include "ShapedForm.h"
#include "UDialogImageBuffer.h"

TForm4* Form4 = nullptr;

namespace
{
bool seamOn = false;

// The words of message picture 1 .. 4, for the screen reader.
QString MessageText(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral("Please select your brand first!");
    case 2:
        return QStringLiteral("Please select your model first!");
    case 3:
        return QStringLiteral("Please select an image first!");
    case 4:
        return QStringLiteral(
            "The internet connection failed. Please connect to internet and try again.");
    default:
        return QString();
    }
}
// The file of message picture 1 .. 4, for a screen of another density than the store's.
QString MessagePicturePath(int number)
{
    static const char* const names[] = {"brand", "model", "image", "internet"};
    return QStringLiteral(":/wizard/message_%1.png").arg(QLatin1String(names[number - 1]));
}
} // namespace

void MessageWindowSeam::Enable(bool on)
{
    seamOn = on;
}

bool MessageWindowSeam::Enabled()
{
    return seamOn;
}

std::vector<int>& MessageWindowSeam::Shown()
{
    static std::vector<int> shown;
    return shown;
}

TForm4::TForm4(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Form4"));
    setWindowTitle(QStringLiteral("Trovik")); // where a desktop shows it, the program's name
    setModal(true);
    MakeBorderlessPictureForm(this, QSize(241, 249));
    Image1 = new PictureControl(QStringLiteral("Image1"), QRect(0, 0, 241, 249), this);
    Image1->setCursor(Qt::ArrowCursor);
    Image1->SetSpoken(QString(), QAccessible::StaticText);
    PaintBox1 = new ClickArea(QStringLiteral("PaintBox1"), QRect(88, 152, 65, 41), this);
    PaintBox1->SetSpoken(QStringLiteral("OK!"));
    connect(PaintBox1, &ClickArea::clicked, this, [this] { PaintBox1Click(); });
}

void TForm4::ShowMessagePicture(int number)
{
    if (Form3 && number >= 1 && number <= 4) {
        const PictureControl* store[] = {Form3->Image2, Form3->Image1, Form3->Image3,
                                         Form3->Image4};
        Image1->SetPicture(store[number - 1]->Picture());
        Image1->SetPictureSource(
            [number](qreal ratio) { return LoadScreenPicture(MessagePicturePath(number), ratio); });
        ShapeFormToPicture(this, Image1->Picture());
        // The message is read out as the window's text, and OK! has the focus.
        Image1->SetSpoken(MessageText(number), QAccessible::StaticText);
        setAccessibleDescription(MessageText(number));
        PaintBox1->setFocus(Qt::OtherFocusReason);
    }
    if (MessageWindowSeam::Enabled()) {
        MessageWindowSeam::Shown().push_back(number);
        return;
    }
    exec();
}

void TForm4::PaintBox1Click()
{
    accept();
}

void TForm4::keyPressEvent(QKeyEvent* event)
{
    // OK! is the only answer; Enter, Space and Escape give it as a click on it does.
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Space:
    // Escape is caught here because QDialog would answer it with reject(), not accept().
    case Qt::Key_Escape:
        event->accept();
        PaintBox1Click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

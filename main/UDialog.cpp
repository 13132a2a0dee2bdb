#include "UDialog.h"

#include <QKeyEvent>

#include "ClickArea.h"
#include "PictureControl.h"
#include "ShapedForm.h"
#include "UDialogImageBuffer.h"

TForm4* Form4 = nullptr;

namespace
{
bool seamOn = false;
}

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
    PaintBox1 = new ClickArea(QStringLiteral("PaintBox1"), QRect(88, 152, 65, 41), this);
    connect(PaintBox1, &ClickArea::clicked, this, [this] { PaintBox1Click(); });
}

void TForm4::ShowMessagePicture(int number)
{
    if (Form3 && number >= 1 && number <= 4) {
        const PictureControl* store[] = {Form3->Image2, Form3->Image1, Form3->Image3,
                                         Form3->Image4};
        Image1->SetPicture(store[number - 1]->Picture());
        ShapeFormToPicture(this, Image1->Picture());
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
    case Qt::Key_Escape:
        event->accept();
        PaintBox1Click();
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

#include "UImageBuffer.h"

#include "PictureControl.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    PictureControl** images[] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6};
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        *images[i] = new PictureControl(QStringLiteral("Image") + n, QRect(0, 0, 650, 650), this);
        (*images[i])->SetPicture(QPixmap(QStringLiteral(":/wizard/step%1.png").arg(n)));
    }
}

QPixmap TForm2::GetStepPicture(int step) const
{
    const PictureControl* images[] = {Image1, Image2, Image3, Image4, Image5, Image6};
    if (step < 1 || step > 6)
        return {};
    return images[step - 1]->Picture();
}

#include "UImageBuffer.h"

#include "PictureControl.h"
#include "ScreenPicture.h"

TForm2* Form2 = nullptr;

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    PictureControl** images[] = {&Image1, &Image2, &Image3, &Image4, &Image5, &Image6};
    for (int i = 0; i < 6; ++i) {
        const QString n = QString::number(i + 1);
        *images[i] = new PictureControl(QStringLiteral("Image") + n, QRect(0, 0, 650, 650), this);
    }
    // Only the first step's picture is needed before the window shows; each other one is
    // decoded when its step is first entered.
    GetStepPicture(1);
}

QPixmap TForm2::GetStepPicture(int step, qreal devicePixelRatio) const
{
    PictureControl* images[] = {Image1, Image2, Image3, Image4, Image5, Image6};
    if (step < 1 || step > 6)
        return {};
    const qreal ratio = devicePixelRatio > 0 ? devicePixelRatio : devicePixelRatioF();
    PictureControl* image = images[step - 1];
    if (image->Picture().isNull() || image->Picture().devicePixelRatio() != PictureRatioAt(ratio))
        image->SetPicture(
            LoadScreenPicture(QStringLiteral(":/wizard/step%1.png").arg(step), ratio));
    return image->Picture();
}

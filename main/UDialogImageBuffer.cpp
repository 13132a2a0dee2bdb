#include "UDialogImageBuffer.h"

#include "PictureControl.h"
#include "ScreenPicture.h"

TForm3* Form3 = nullptr;

TForm3::TForm3(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form3"));
    const struct {
        PictureControl** image;
        const char* resource;
    } pictures[] = {
        {&Image1, ":/wizard/message_model.png"},
        {&Image2, ":/wizard/message_brand.png"},
        {&Image3, ":/wizard/message_image.png"},
        {&Image4, ":/wizard/message_internet.png"},
    };
    int n = 1;
    for (const auto& p : pictures) {
        *p.image =
            new PictureControl(QStringLiteral("Image%1").arg(n++), QRect(0, 0, 240, 240), this);
        (*p.image)->SetPicture(
            LoadScreenPicture(QString::fromLatin1(p.resource), devicePixelRatioF()));
    }
}

#include "UUnInstallBuffer.h"

#include "UninstallPictures.h"

#include <QLabel>
#include <QTabWidget>

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Image1 = new QLabel;
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(UninstallPicture(TUninstallPicture::Farewell, devicePixelRatioF()));
    Image1->setFixedSize(400, 400);
    PageControl1->addTab(Image1, QStringLiteral("Image1"));
}

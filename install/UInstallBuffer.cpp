#include "UInstallBuffer.h"

#include "InstallPictures.h"

#include <QLabel>
#include <QTabWidget>

namespace
{

QLabel* AddPicturePage(QTabWidget* pages, const char* name, const QPixmap& picture)
{
    auto* label = new QLabel;
    label->setObjectName(QString::fromLatin1(name));
    label->setPixmap(picture);
    label->setFixedSize(400, 400);
    pages->addTab(label, QString::fromLatin1(name));
    return label;
}

} // namespace

TForm2::TForm2(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("Form2"));
    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    Image2 = AddPicturePage(PageControl1, "Image2",
                            InstallPicture(TInstallPicture::Installing, devicePixelRatioF()));
    Image3 = AddPicturePage(PageControl1, "Image3",
                            InstallPicture(TInstallPicture::Done, devicePixelRatioF()));
}

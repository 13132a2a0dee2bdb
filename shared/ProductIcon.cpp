#include "ProductIcon.h"

#include <QFile>
#include <QString>

// The resources live in this static library; naming them here keeps the linker from dropping
// their registration. Outside any namespace, as the registration's name must be.
static void RegisterIconResources()
{
    Q_INIT_RESOURCE(icons);
}

namespace
{

void LoadIconResources()
{
    static const bool loaded = (RegisterIconResources(), true);
    (void)loaded;
}

QString ResourceOf(int size)
{
    return QStringLiteral(":/icons/trovik-%1.png").arg(size);
}

} // namespace

QIcon ProductIcon()
{
    LoadIconResources();
    QIcon icon;
    for (int size : kProductIconSizes)
        icon.addFile(ResourceOf(size), QSize(size, size));
    return icon;
}

QByteArray ProductIconPng(int size)
{
    LoadIconResources();
    QFile file(ResourceOf(size));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

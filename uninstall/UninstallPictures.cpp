#include "UninstallPictures.h"

#include <QString>

// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadUninstallResources()
{
    Q_INIT_RESOURCE(uninstall);
}

QPixmap UninstallPicture(TUninstallPicture which)
{
    static const bool loaded = (LoadUninstallResources(), true);
    (void)loaded;
    switch (which) {
    case TUninstallPicture::Question:
        return QPixmap(QStringLiteral(":/uninstall/question.png"));
    case TUninstallPicture::Farewell:
        return QPixmap(QStringLiteral(":/uninstall/farewell.png"));
    }
    return {};
}

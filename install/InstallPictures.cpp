#include "InstallPictures.h"

#include <QString>

// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadInstallResources()
{
    Q_INIT_RESOURCE(install);
}

QPixmap InstallPicture(TInstallPicture which)
{
    static const bool loaded = (LoadInstallResources(), true);
    (void)loaded;
    switch (which) {
    case TInstallPicture::Start:
        return QPixmap(QStringLiteral(":/install/start.png"));
    case TInstallPicture::Installing:
        return QPixmap(QStringLiteral(":/install/installing.png"));
    case TInstallPicture::Done:
        return QPixmap(QStringLiteral(":/install/done.png"));
    }
    return {};
}

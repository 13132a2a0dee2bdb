#include "InstallPictures.h"

#include "ScreenPicture.h"

#include <QString>

// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadInstallResources()
{
    Q_INIT_RESOURCE(install);
}

QPixmap InstallPicture(TInstallPicture which, qreal devicePixelRatio)
{
    static const bool loaded = (LoadInstallResources(), true);
    (void)loaded;
    switch (which) {
    case TInstallPicture::Start:
        return LoadScreenPicture(QStringLiteral(":/install/start.png"), devicePixelRatio);
    case TInstallPicture::Installing:
        return LoadScreenPicture(QStringLiteral(":/install/installing.png"), devicePixelRatio);
    case TInstallPicture::Done:
        return LoadScreenPicture(QStringLiteral(":/install/done.png"), devicePixelRatio);
    }
    return {};
}

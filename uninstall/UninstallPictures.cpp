#include "UninstallPictures.h"

#include "ScreenPicture.h"

#include <QString>

// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadUninstallResources()
{
    Q_INIT_RESOURCE(uninstall);
}

QPixmap UninstallPicture(TUninstallPicture which, qreal devicePixelRatio)
{
    static const bool loaded = (LoadUninstallResources(), true);
    (void)loaded;
    switch (which) {
    case TUninstallPicture::Question:
        return LoadScreenPicture(QStringLiteral(":/uninstall/question.png"), devicePixelRatio);
    case TUninstallPicture::Farewell:
        return LoadScreenPicture(QStringLiteral(":/uninstall/farewell.png"), devicePixelRatio);
    }
    return {};
}

#include "InstallPictures.h"

#include <QString>

#ifdef TROVIK_HAVE_INSTALL_PICTURES
// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadInstallResources()
{
    Q_INIT_RESOURCE(install);
}
#endif

QPixmap InstallPicture(TInstallPicture which)
{
#ifdef TROVIK_HAVE_INSTALL_PICTURES
    static const bool loaded = (LoadInstallResources(), true);
    (void)loaded;
#endif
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

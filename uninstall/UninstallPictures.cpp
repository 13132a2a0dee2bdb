#include "UninstallPictures.h"

#include <QString>

#ifdef TROVIK_HAVE_UNINSTALL_PICTURES
// The resources live in this static library; naming them here keeps the linker from
// dropping their registration.
static void LoadUninstallResources()
{
    Q_INIT_RESOURCE(uninstall);
}
#endif

QPixmap UninstallPicture(TUninstallPicture which)
{
#ifdef TROVIK_HAVE_UNINSTALL_PICTURES
    static const bool loaded = (LoadUninstallResources(), true);
    (void)loaded;
#endif
    switch (which) {
    case TUninstallPicture::Question:
        return QPixmap(QStringLiteral(":/uninstall/question.png"));
    case TUninstallPicture::Farewell:
        return QPixmap(QStringLiteral(":/uninstall/farewell.png"));
    }
    return {};
}

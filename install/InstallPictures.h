#pragma once
// The installer's three state pictures, 400 x 400 with transparent corners, from the
// program's resources (a null picture when the resources were not built in).
#include <QPixmap>

enum class TInstallPicture { Start, Installing, Done };

// At the density that suits a screen of the device pixel ratio.
QPixmap InstallPicture(TInstallPicture which, qreal devicePixelRatio = 1.0);

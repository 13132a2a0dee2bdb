#pragma once
// The uninstaller's two pictures, 400 x 400 with transparent corners, from the program's
// resources (a null picture when the resources were not built in).
#include <QPixmap>

enum class TUninstallPicture { Question, Farewell };

// At the density that suits a screen of the device pixel ratio.
QPixmap UninstallPicture(TUninstallPicture which, qreal devicePixelRatio = 1.0);

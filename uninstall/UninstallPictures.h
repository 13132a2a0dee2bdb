#pragma once
// The uninstaller's two pictures, 400 x 400 with transparent corners, from the program's
// resources (a null picture when the resources were not built in).
#include <QPixmap>

enum class TUninstallPicture { Question, Farewell };

QPixmap UninstallPicture(TUninstallPicture which);

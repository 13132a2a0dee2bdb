#include "FontSubstitutes.h"

#include "HouseStyle.h"

#include <QFont>

void InstallFontSubstitutes()
{
    // Cantarell is a humanist sans like the pictures' face; DejaVu Sans is the dialog face.
    QFont::insertSubstitution(QStringLiteral("Trebuchet MS"), QStringLiteral("Cantarell"));
    QFont::insertSubstitution(HouseFace(), QStringLiteral("DejaVu Sans"));
}

#pragma once
// The maker's house look, shared by the windows of the three programs and by the pictures.
#include <QColor>
#include <QFont>
#include <QString>

// The dark blue of the pictures: red 13, green 24, blue 131, which the old colour layout (red
// in the lowest byte) writes as 8591373.
inline constexpr QRgb HouseBlue = qRgb(13, 24, 131);

// The light blue of the focus mark, which shows on the dark blue of the pictures.
inline constexpr QRgb HouseFocus = qRgb(138, 181, 255);

// The face of the maker's text controls; the programs map it to an installed face.
inline QString HouseFace()
{
    return QStringLiteral("MS Sans Serif");
}

// The maker's dialog font: the house face at 8 point.
inline QFont HouseDialogFont()
{
    QFont font(HouseFace());
    font.setPointSize(8);
    return font;
}

#pragma once
// The product icon that all three programs show on their windows and that the installer puts
// into the icon theme.
#include <QByteArray>
#include <QIcon>

inline constexpr int kProductIconSizes[] = {16, 32, 48, 64, 128, 256};

// Every size at once, for QApplication::setWindowIcon.
QIcon ProductIcon();

// The PNG file of one of kProductIconSizes; empty for another size.
QByteArray ProductIconPng(int size);

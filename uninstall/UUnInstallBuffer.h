#pragma once
// The uninstaller's hidden store of the farewell picture; never shown.
#include <QWidget>

class QLabel;
class QTabWidget;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QLabel* Image1 = nullptr; // farewell
};

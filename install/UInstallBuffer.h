#pragma once
// The installer's hidden store of the Installing and Done pictures; never shown.
#include <QWidget>

class QLabel;
class QTabWidget;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    QTabWidget* PageControl1 = nullptr;
    QLabel* Image2 = nullptr; // Installing
    QLabel* Image3 = nullptr; // Done
};

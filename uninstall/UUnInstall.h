#pragma once
// The uninstaller's window: the question picture with its refusal and Yes areas, then the
// farewell picture with Exit.
#include <string>

#include <QWidget>

class ClickArea;
class QLabel;
class TForm2;

// The install folder handed over by the first run, with its trailing backslash; set before
// the windows are made, read by the removal.
extern std::string InstallPath;

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // `buffer` holds the farewell picture and must outlive the window.
    explicit TForm1(TForm2* buffer, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    ClickArea* Image2 = nullptr; // refusal
    ClickArea* Image3 = nullptr; // Yes
    ClickArea* Image4 = nullptr; // Exit

    void RemoveInstallation();

    void Image2Click();
    void Image3Click();
    void Image4Click();

private:
    void ShowPicture(const QPixmap& picture);

    TForm2* buffer_;
};

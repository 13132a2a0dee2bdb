#pragma once
// The installer's window: one round picture in three states (Start, Installing, Done) with
// click areas over the labels drawn in it.
#include <string>

#include <QWidget>

class ClickArea;
class QLabel;
class QLineEdit;
class TForm2;

enum class TInstallState { Installing, Done };

class TForm1 : public QWidget
{
    Q_OBJECT
public:
    // `buffer` holds the pictures of the later states and must outlive the window.
    explicit TForm1(TForm2* buffer, QWidget* parent = nullptr);

    QLabel* Image1 = nullptr;
    QLineEdit* Edit1 = nullptr;
    ClickArea* Image2 = nullptr; // Change directory
    ClickArea* Image3 = nullptr; // GO!
    ClickArea* Image5 = nullptr; // LET'S START!
    ClickArea* Image6 = nullptr; // Exit

    const std::string& InstallFolder() const { return installFolder_; }
    void SetInstallFolder(const std::string& value);

    // The folder whose Data subfolder holds the files to install: the installer's own folder.
    std::string SourceFolder;

    void ShowState(TInstallState state);
    void InstallFiles();
    void RegisterSendToMobile(const std::string& extension);

    void Image2Click();
    void Image3Click();
    void Image5Click();
    void Image6Click();

private:
    void NameControls(); // for the keyboard and the screen reader
    void FormCreate();
    void ShowPicture(const QPixmap& picture);
    void Reshow();

    TForm2* buffer_;
    std::string installFolder_;
};

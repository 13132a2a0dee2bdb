#pragma once
// The folder tree of the explore pane, as a classic directory list: the path from the drive's
// root down to the current folder, then the current folder's sub-folders.
#include <QListWidget>
#include <map>
#include <string>

// Setting its folder also makes that folder the process's current folder; OnChange is raised
// whenever the folder changes, by the user (double click or Enter) or by the program.
class TDirectoryListBox : public QListWidget
{
    Q_OBJECT
    // A folder tree, though a list underneath: the house style leaves its font alone.
    Q_CLASSINFO("HouseStyle", "own font")
public:
    explicit TDirectoryListBox(QWidget* parent);

    // A full Windows path without a trailing backslash, except at a drive root.
    const std::string& Directory() const { return directory_; }
    // Raises platform::Error when the folder cannot be entered.
    void SetDirectory(const std::string& path);
    char Drive() const;
    // Moves to the folder last used on that drive (its root the first time).
    void SetDrive(char drive);

signals:
    void OnChange();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    // The rows, then the focus mark round them while a keyboard user's focus is on the tree.
    void paintEvent(QPaintEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;

private:
    void BuildList();
    void OpenItem(QListWidgetItem* item);

    std::string directory_;
    std::map<char, std::string> driveFolders_;
};

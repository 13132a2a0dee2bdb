#pragma once
// The drive selector: the prefix's drive letters, and the drive that it is set to.
#include <QComboBox>

// Holds a drive letter, also one that is not (or no longer) present; raises OnChange when the
// drive changes, by the user or by SetDrive.
class TDriveComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDriveComboBox(QWidget* parent);

    char Drive() const { return drive_; }
    void SetDrive(char drive); // compares without regard to case
    void RefreshDrives();

signals:
    void OnChange();

protected:
    void showPopup() override;
    // The selector, then the focus mark round it while a keyboard user's focus is on it.
    void paintEvent(QPaintEvent* event) override;

private:
    void SelectDriveItem();
    void UserPicked(int index);

    char drive_ = 'C';
    bool filling_ = false;
};

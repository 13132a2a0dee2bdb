#include "DriveComboBox.h"

#include "Files.h"
#include "FocusMark.h"
#include "WinPath.h"

#include <QPainter>
#include <QStyle>
#include <cctype>

namespace
{
char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}
} // namespace

TDriveComboBox::TDriveComboBox(QWidget* parent) : QComboBox(parent)
{
    const std::string current = platform::GetCurrentDir();
    if (current.size() >= 2 && current[1] == ':')
        drive_ = Upper(current[0]);
    RefreshDrives();
    connect(this, &QComboBox::activated, this, &TDriveComboBox::UserPicked);
}

void TDriveComboBox::RefreshDrives()
{
    filling_ = true;
    clear();
    const QIcon icon = style()->standardIcon(QStyle::SP_DriveHDIcon);
    for (char letter : platform::Drives())
        addItem(icon, QStringLiteral("%1:").arg(QChar(letter).toLower()), QChar(letter));
    SelectDriveItem();
    filling_ = false;
}

void TDriveComboBox::SelectDriveItem()
{
    setCurrentIndex(findData(QChar(drive_)));
}

// Drives come and go (a link added to the prefix); the list is read again when it opens.
void TDriveComboBox::showPopup()
{
    RefreshDrives();
    QComboBox::showPopup();
}

void TDriveComboBox::SetDrive(char drive)
{
    drive = Upper(drive);
    if (drive == drive_)
        return;
    drive_ = drive;
    if (findData(QChar(drive_)) < 0)
        RefreshDrives();
    SelectDriveItem();
    emit OnChange();
}

void TDriveComboBox::UserPicked(int index)
{
    if (filling_ || index < 0)
        return;
    const QChar letter = itemData(index).toChar();
    if (letter.isNull())
        return;
    const char drive = static_cast<char>(letter.toLatin1());
    if (drive == drive_)
        return;
    drive_ = drive;
    emit OnChange();
}

void TDriveComboBox::paintEvent(QPaintEvent* event)
{
    QComboBox::paintEvent(event);
    if (!FocusMarkShown(this))
        return;
    QPainter painter(this);
    DrawFocusMark(painter, rect());
}

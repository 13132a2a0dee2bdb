#include "DirectoryListBox.h"

#include "Dialogs.h"
#include "Errors.h"
#include "Files.h"
#include "FocusMark.h"
#include "FolderCards.h"
#include "WinPath.h"
#include "WinString.h"

#include <QKeyEvent>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>
#include <cctype>

namespace
{

constexpr int kPathRole = Qt::UserRole;
constexpr int kLevelRole = Qt::UserRole + 1;
constexpr int kIndent = 10;

char Upper(char c)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
}

// Each entry is indented by its depth below the drive's root.
class IndentDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override
    {
        QStyleOptionViewItem indented = option;
        indented.rect.adjust(kIndent * index.data(kLevelRole).toInt(), 0, 0, 0);
        QStyledItemDelegate::paint(painter, indented, index);
    }
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        size.rwidth() += kIndent * index.data(kLevelRole).toInt();
        size.setHeight(16);
        return size;
    }
};

std::vector<std::string> SubFolders(const std::string& folder)
{
    std::vector<std::string> names;
    platform::TSearchRec rec;
    if (platform::FindFirst(platform::IncludeTrailingBackslash(folder) + "*.*",
                            platform::faDirectory | platform::faHidden | platform::faSysFile |
                                platform::faReadOnly | platform::faArchive,
                            rec) == 0) {
        do {
            if ((rec.Attr & platform::faDirectory) && rec.Name != "." && rec.Name != "..")
                names.push_back(rec.Name);
        } while (platform::FindNext(rec) == 0);
    }
    platform::FindClose(rec);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        return platform::UpperCase(a) < platform::UpperCase(b);
    });
    return names;
}

} // namespace

TDirectoryListBox::TDirectoryListBox(QWidget* parent) : QListWidget(parent)
{
    setItemDelegate(new IndentDelegate(this));
    setUniformItemSizes(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    connect(this, &QListWidget::itemDoubleClicked, this, &TDirectoryListBox::OpenItem);
    directory_ = platform::GetCurrentDir();
    if (directory_.size() >= 2 && directory_[1] == ':')
        driveFolders_[Upper(directory_[0])] = directory_;
    BuildList();
}

char TDirectoryListBox::Drive() const
{
    return directory_.size() >= 2 && directory_[1] == ':' ? Upper(directory_[0]) : 'C';
}

void TDirectoryListBox::SetDirectory(const std::string& path)
{
    const std::string folder = platform::NormalizeWinPath(path);
    if (folder.empty() || !platform::SetCurrentDir(folder))
        throw platform::Error("Cannot open the folder " + path + ".");
    const bool changed = !platform::SameText(folder, directory_);
    directory_ = folder;
    driveFolders_[Upper(folder[0])] = folder;
    BuildList();
    if (changed)
        emit OnChange();
}

void TDirectoryListBox::SetDrive(char drive)
{
    drive = Upper(drive);
    if (drive == Drive())
        return;
    const std::string root = std::string(1, drive) + ":\\";
    auto it = driveFolders_.find(drive);
    const std::string target =
        it != driveFolders_.end() && platform::DirectoryExists(it->second) ? it->second : root;
    SetDirectory(target);
}

void TDirectoryListBox::BuildList()
{
    clear();
    if (directory_.size() < 3)
        return;
    const QIcon open = style()->standardIcon(QStyle::SP_DirOpenIcon);
    const QIcon closed = style()->standardIcon(QStyle::SP_DirClosedIcon);

    // The root, then each folder on the way down to the current one.
    std::vector<std::pair<std::string, std::string>> chain; // shown name, full path
    const std::string root = directory_.substr(0, 3);
    chain.emplace_back(platform::LowerCase(root), root);
    std::string path = root;
    size_t start = 3;
    while (start < directory_.size()) {
        size_t end = directory_.find('\\', start);
        if (end == std::string::npos)
            end = directory_.size();
        const std::string name = directory_.substr(start, end - start);
        path = platform::IncludeTrailingBackslash(path) + name;
        chain.emplace_back(name, path);
        start = end + 1;
    }
    int level = 0;
    for (const auto& [name, full] : chain) {
        auto* item =
            new QListWidgetItem(open, QString::fromStdString(platform::ShownName(name)), this);
        item->setData(kPathRole, QString::fromStdString(full));
        item->setData(kLevelRole, level++);
    }
    setCurrentRow(count() - 1);
    // A folder of 100,000 photos takes longer to list than a frame lasts.
    std::vector<std::string> subFolders;
    RunBesideGuiThread([&] { subFolders = SubFolders(directory_); });
    for (const std::string& name : subFolders) {
        auto* item =
            new QListWidgetItem(closed, QString::fromStdString(platform::ShownName(name)), this);
        item->setData(kPathRole, QString::fromStdString(
                                     platform::IncludeTrailingBackslash(directory_) + name));
        item->setData(kLevelRole, level);
    }
}

void TDirectoryListBox::OpenItem(QListWidgetItem* item)
{
    if (!item)
        return;
    const std::string target = item->data(kPathRole).toString().toStdString();
    try {
        SetDirectory(target);
    } catch (const std::exception& e) {
        platform::ShowException(e);
    }
}

void TDirectoryListBox::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        OpenItem(currentItem());
        return;
    }
    QListWidget::keyPressEvent(event);
}

void TDirectoryListBox::paintEvent(QPaintEvent* event)
{
    QListWidget::paintEvent(event);
    PaintViewportFocusMark(this);
}

void TDirectoryListBox::focusInEvent(QFocusEvent* event)
{
    QListWidget::focusInEvent(event);
    viewport()->update();
}

void TDirectoryListBox::focusOutEvent(QFocusEvent* event)
{
    QListWidget::focusOutEvent(event);
    viewport()->update();
}

#pragma once
// The explore pane of the picture step: drive selector, folder tree and the card area.
#include <QWidget>
#include <string>

class QComboBox;
class QLabel;
class QScrollArea;
class TDirectoryListBox;
class TImageCardList;

// The picture browser: opens a folder and shows its pictures as a grid of cards.
class TFExplore : public QWidget {
    Q_OBJECT
public:
    explicit TFExplore(QWidget* owner);
    ~TFExplore() override;

    void StartOnFolder(const std::string& folder);

    TImageCardList* CardList = nullptr;

    const std::string& CurrentFolder() const { return currentFolder_; }
    const std::string& TitleBase() const { return titleBase_; }

    void OpenFolder(const std::string& path);
    bool CheckFolder(const std::string& path);
    void FillCards();
    void LayoutCards();
    void ReadFavorites();
    std::string LookupAlbumName(const std::string& folderName);
    void SetAlbumTitle(const std::string& albumName);

signals:
    void OnDblClick(QObject* sender);

private:
    std::string currentFolder_;
    std::string titleBase_;
};

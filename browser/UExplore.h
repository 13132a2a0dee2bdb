#pragma once
// The explore pane of the picture step: drive selector, folder tree and the card area.
#include <QMetaObject>
#include <QWidget>
#include <string>

class QFrame;
class QLabel;
class QScrollArea;
class TDirectoryListBox;
class TDriveComboBox;
class FolderCardsReader;
class TImageCard;
class TImageCardList;

// The picture browser: opens a folder and shows its pictures as a grid of cards.
class TFExplore : public QWidget
{
    Q_OBJECT
public:
    explicit TFExplore(QWidget* owner);
    ~TFExplore() override;

    // Reads the favourites, opens `folder` (when not empty), sets the album title and shows the
    // pane. Called once, after the pane has been placed in its container.
    void StartOnFolder(const std::string& folder);

    // The cards of the current folder; the wizard reads its SelectedCard.
    TImageCardList* CardList = nullptr;

    // The folder shown, with a trailing backslash; empty until a folder was opened.
    const std::string& CurrentFolder() const { return currentFolder_; }
    const std::string& TitleBase() const { return titleBase_; }

    // Gives the keyboard focus to the cards, or to the folder tree when there are none.
    void FocusFirstControl();

    void OpenFolder(const std::string& path);
    bool CheckFolder(const std::string& path);
    void FillCards();
    void LayoutCards();
    void ReadFavorites();
    std::string LookupAlbumName(const std::string& folderName);
    void SetAlbumTitle(const std::string& albumName);

    // The controls, by their form names.
    QFrame* Panel5 = nullptr;
    QLabel* Label1 = nullptr;
    TDriveComboBox* DriveComboBox1 = nullptr;
    QFrame* Panel2 = nullptr;
    TDirectoryListBox* DirectoryListBox1 = nullptr;
    QScrollArea* sbImageView = nullptr;
    QWidget* CardArea() const { return cardArea_; } // the scrolled surface holding the cards

signals:
    // A card was double-clicked, or Enter pressed among the cards; the sender is the pane.
    void OnDblClick(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    // Paints the pane's own surface; the paint guard catches what this raises.
    virtual void PaintSurface();
    void resizeEvent(QResizeEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FormCreate();
    void FormDestroy();
    void FormKeyDown(QKeyEvent* event);
    void FormKeyUp(QKeyEvent* event);
    // The keys that the pane acts on itself, and that go no further.
    bool IsPaneKey(const QKeyEvent* event) const;
    bool FocusInCardArea() const;
    // The keys among the cards: arrows, Home and End move the current card (with Shift they
    // select), Space selects it. True when the key was one of them.
    bool CardKey(const QKeyEvent* event);
    bool IsCardKey(const QKeyEvent* event) const;
    void LandOnCards();
    void CurrentCardChanged(int previous, int current);
    void ScrollToCurrentCard();
    void PaintCardFocusMark();
    void DriveComboBox1Change();
    void DirectoryListBox1Change();
    void sbImageViewResize();
    void CardDblClick(QObject* card);
    // The widget of card `index`, hidden, in its grid place.
    TImageCard* MakeCard(int index, const std::string& name);
    void AttachTreeChange();
    void DetachTreeChange();
    void ShowCardsNearView();

    QWidget* cardArea_ = nullptr;
    QMetaObject::Connection treeChange_;
    int columns_ = 1;
    bool trimPosted_ = false;
    bool showingNearView_ = false;        // ShowCardsNearView runs: the cards it makes are near
    FolderCardsReader* reader_ = nullptr; // the cards of the folder being opened, being read
    std::string currentFolder_;
    std::string cardsFolder_; // the folder that the cards were read from
    std::string titleBase_;
};

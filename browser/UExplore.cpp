#include "UExplore.h"

#include "AlbumFile.h"
#include "CardAccessible.h"
#include "CardGeometry.h"
#include "Dialogs.h"
#include "DirectoryListBox.h"
#include "DriveComboBox.h"
#include "Errors.h"
#include "Files.h"
#include "FocusMark.h"
#include "FolderCards.h"
#include "HandlerGuard.h"
#include "HouseStyle.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "IniFile.h"
#include "PlainFile.h"
#include "SYS_KORVEL.h"
#include "WinPath.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>

#include <optional>

namespace
{

const QColor kTreeSelection(65, 110, 175); // the cards' selection colour
constexpr int kTopHeight = 33;
constexpr int kTreeWidth = 207;

void Paint(QWidget* w, const QColor& background, const QColor& text)
{
    QPalette palette = w->palette();
    palette.setColor(QPalette::Window, background);
    palette.setColor(QPalette::Base, background);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::Text, text);
    w->setPalette(palette);
    w->setAutoFillBackground(true);
}

// The modifier keys as a key event leaves them: pressing Ctrl holds Ctrl, releasing it not.
TShiftState ShiftOf(const QKeyEvent* event)
{
    Qt::KeyboardModifiers mods = event->modifiers();
    const bool press = event->type() == QEvent::KeyPress;
    auto adjust = [&](int key, Qt::KeyboardModifier flag) {
        if (event->key() == key)
            mods = press ? (mods | flag) : (mods & ~flag);
    };
    adjust(Qt::Key_Shift, Qt::ShiftModifier);
    adjust(Qt::Key_Control, Qt::ControlModifier);
    adjust(Qt::Key_Alt, Qt::AltModifier);
    return TShiftState{mods.testFlag(Qt::ShiftModifier), mods.testFlag(Qt::AltModifier),
                       mods.testFlag(Qt::ControlModifier)};
}

bool IsEnterKey(const QKeyEvent* event)
{
    return event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
}

// The move of a key among the cards, if it is one.
std::optional<CardMove> CardMoveOf(int key)
{
    switch (key) {
    case Qt::Key_Left:
        return CardMove::Left;
    case Qt::Key_Right:
        return CardMove::Right;
    case Qt::Key_Up:
        return CardMove::Up;
    case Qt::Key_Down:
        return CardMove::Down;
    case Qt::Key_Home:
        return CardMove::First;
    case Qt::Key_End:
        return CardMove::Last;
    default:
        return std::nullopt;
    }
}

} // namespace

TFExplore::TFExplore(QWidget* owner) : QWidget(owner)
{
    InstallCardAccessible();
    setObjectName(QStringLiteral("FExplore"));
    setFont(HouseDialogFont());
    // A click on the pane's surface gives it the keys; Tab goes to its controls instead.
    setFocusPolicy(Qt::ClickFocus);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, Qt::white); // clWindow
    setPalette(palette);

    Panel5 = new QFrame(this);
    Panel5->setObjectName(QStringLiteral("Panel5"));
    Paint(Panel5, HouseBlue, Qt::white);

    Label1 = new QLabel(QStringLiteral("Drive"), Panel5);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->move(8, 8);
    Paint(Label1, HouseBlue, Qt::white);
    Label1->adjustSize();

    DriveComboBox1 = new TDriveComboBox(Panel5);
    DriveComboBox1->setObjectName(QStringLiteral("DriveComboBox1"));
    DriveComboBox1->setGeometry(96, 5, 155, 19);
    DriveComboBox1->setAccessibleName(QStringLiteral("Drive"));
    Label1->setBuddy(DriveComboBox1);

    Panel2 = new QFrame(this);
    Panel2->setObjectName(QStringLiteral("Panel2"));
    Paint(Panel2, HouseBlue, Qt::white);

    DirectoryListBox1 = new TDirectoryListBox(Panel2);
    DirectoryListBox1->setObjectName(QStringLiteral("DirectoryListBox1"));
    DirectoryListBox1->setFrameShape(QFrame::NoFrame);
    DirectoryListBox1->setAccessibleName(QStringLiteral("Folder"));
    Paint(DirectoryListBox1, HouseBlue, Qt::white);
    {
        QPalette p = DirectoryListBox1->palette();
        p.setColor(QPalette::Highlight, kTreeSelection);
        p.setColor(QPalette::HighlightedText, Qt::white);
        DirectoryListBox1->setPalette(p);
    }

    sbImageView = new QScrollArea(this);
    sbImageView->setObjectName(QStringLiteral("sbImageView"));
    sbImageView->setFrameShape(QFrame::NoFrame);
    sbImageView->setWidgetResizable(false);
    sbImageView->setAccessibleName(QStringLiteral("Pictures"));
    sbImageView->setAccessibleDescription(
        QStringLiteral("The arrow keys move among the pictures, Space selects one, Enter goes on"));
    Paint(sbImageView, HouseBlue, Qt::white);
    Paint(sbImageView->viewport(), HouseBlue, Qt::white);
    cardArea_ = new QWidget;
    cardArea_->setObjectName(QStringLiteral("CardArea"));
    Paint(cardArea_, HouseBlue, Qt::white);
    sbImageView->setWidget(cardArea_);

    // The pane sees the keys typed into its controls before they do.
    for (QObject* control :
         {static_cast<QObject*>(DriveComboBox1), static_cast<QObject*>(DirectoryListBox1),
          static_cast<QObject*>(sbImageView), static_cast<QObject*>(sbImageView->viewport())})
        control->installEventFilter(this);
    cardArea_->installEventFilter(this); // draws the current card's focus mark

    for (QScrollBar* bar : {sbImageView->verticalScrollBar(), sbImageView->horizontalScrollBar()})
        connect(bar, &QScrollBar::valueChanged, this, [this] { ShowCardsNearView(); });
    connect(DriveComboBox1, &TDriveComboBox::OnChange, this,
            [this] { RunHandler([this] { DriveComboBox1Change(); }); });
    AttachTreeChange();

    resize(460, 248);
    FormCreate();
}

TFExplore::~TFExplore()
{
    FormDestroy();
}

void TFExplore::FormCreate()
{
    CardList = new TImageCardList;
    connect(CardList, &TImageCardList::OnCardDblClick, this, &TFExplore::CardDblClick);
    connect(CardList, &TImageCardList::CurrentChanged, this, &TFExplore::CurrentCardChanged);
    setWindowTitle(QStringLiteral("Import"));
    ApplyFormStyle(this);
}

void TFExplore::FormDestroy()
{
    delete CardList;
    CardList = nullptr;
}

void TFExplore::CardDblClick(QObject*)
{
    emit OnDblClick(this);
}

void TFExplore::AttachTreeChange()
{
    if (!treeChange_)
        treeChange_ = connect(DirectoryListBox1, &TDirectoryListBox::OnChange, this,
                              [this] { RunHandler([this] { DirectoryListBox1Change(); }); });
}

void TFExplore::DetachTreeChange()
{
    disconnect(treeChange_);
    treeChange_ = {};
}

void TFExplore::resizeEvent(QResizeEvent*)
{
    const int w = width(), h = height();
    Panel5->setGeometry(0, 0, w, kTopHeight);
    Panel2->setGeometry(0, kTopHeight, kTreeWidth, std::max(0, h - kTopHeight));
    DirectoryListBox1->setGeometry(0, 0, kTreeWidth, std::max(0, h - kTopHeight));
    sbImageView->setGeometry(kTreeWidth, kTopHeight, std::max(0, w - kTreeWidth),
                             std::max(0, h - kTopHeight));
}

void TFExplore::StartOnFolder(const std::string& folder)
{
    // A navigation error is reported, and the start still completes: the pane is shown.
    RunHandler([this] { ReadFavorites(); });
    titleBase_ = windowTitle().toStdString();
    if (!folder.empty()) {
        RunHandler([&] { OpenFolder(folder); });
        SetAlbumTitle(LookupAlbumName(LastFolderName(currentFolder_)));
    }
    show();
}

void TFExplore::ReadFavorites()
{
    const platform::TIniFile ini(StartFolder + "\\Blix.ini");
    const std::string favorites = ini.ReadString("Explorer", "Favorites", MyPicturesFolder());
    const std::string first = favorites.substr(0, favorites.find(';'));
    if (platform::DirectoryExists(first))
        OpenFolder(first);
}

void TFExplore::OpenFolder(const std::string& path)
{
    // Moving the tree below must start no second navigation.
    DetachTreeChange();
    struct Reattach {
        TFExplore* pane;
        ~Reattach() { pane->AttachTreeChange(); }
    } reattach{this};

    currentFolder_ = path.empty() || path.back() == '\\' ? path : path + '\\';
    if (!CheckFolder(currentFolder_))
        return;
    // The cards are read beside the GUI thread while the drive selector and the tree move.
    FolderCardsReader reader(platform::NormalizeWinPath(currentFolder_ + "*.*"));
    struct ReaderScope {
        FolderCardsReader*& slot;
        ~ReaderScope() { slot = nullptr; }
    } readerScope{reader_};
    reader_ = &reader;
    if (path.size() >= 2 && path[1] == ':')
        DriveComboBox1->SetDrive(path[0]);
    DirectoryListBox1->SetDirectory(currentFolder_);
    // The card area stays hidden while its cards are replaced: destroying and making cards
    // then costs no redraws.
    cardArea_->hide();
    struct ShowCardArea {
        QWidget* area;
        ~ShowCardArea() { area->show(); }
    } showAtEnd{cardArea_};
    CardList->ClearCards();
    // Every folder opens at its top, whatever the last one was scrolled to.
    sbImageView->verticalScrollBar()->setValue(0);
    sbImageView->horizontalScrollBar()->setValue(0);
    FillCards();
    LayoutCards();
}

bool TFExplore::CheckFolder(const std::string& path)
{
    if (platform::DirectoryExists(path))
        return true;
    const std::string text = "Could not open path " + path + ". Check if the path is available.";
    for (;;) {
        const int answer = platform::MessageDlg(text, platform::MsgDlgType::Error,
                                                platform::mbAbort | platform::mbRetry);
        if (answer == platform::mrRetry) {
            if (platform::DirectoryExists(path))
                return true;
        } else if (answer == platform::mrAbort) {
            OpenFolder("C:\\");
            return false;
        }
    }
}

void TFExplore::DriveComboBox1Change()
{
    const std::string root = std::string(1, DriveComboBox1->Drive()) + ":\\";
    bool aborted = false;
    while (!platform::DirectoryExists(root)) {
        const int answer =
            platform::MessageDlg("Selected drive inaccessible.", platform::MsgDlgType::Error,
                                 platform::mbAbort | platform::mbRetry);
        if (answer == platform::mrAbort) {
            aborted = true;
            break;
        }
    }
    if (aborted)
        DriveComboBox1->SetDrive('C');
    DirectoryListBox1->SetDrive(DriveComboBox1->Drive());
}

void TFExplore::DirectoryListBox1Change()
{
    OpenFolder(DirectoryListBox1->Directory());
}

void TFExplore::FillCards()
{
    // Listing, looking at and sorting a camera roll runs beside the GUI thread: the reader
    // that the navigation started, or one of its own. The pattern is made whole here, where
    // the current folder is known.
    std::vector<TCardEntry> cards;
    if (reader_) {
        cards = reader_->Take();
        reader_ = nullptr;
    } else {
        cards = FolderCardsReader(platform::NormalizeWinPath(currentFolder_ + "*.*")).Take();
    }
    cardsFolder_ = currentFolder_;
    CardList->Fill(std::move(cards),
                   [this](int index, const std::string& name) { return MakeCard(index, name); });
}

TImageCard* TFExplore::MakeCard(int index, const std::string& name)
{
    auto* card = new TImageCard(cardArea_);
    card->setVisible(false);
    card->SetFilename(cardsFolder_ + name);
    card->SetTitle(name);
    card->SetHighQuality(false);
    card->ShowHint = true;
    card->setGeometry(CardBounds(index, columns_));
    // A card asked for from outside the view is let go again once the event loop runs.
    if (!trimPosted_ && !showingNearView_) {
        trimPosted_ = true;
        QMetaObject::invokeMethod(
            this,
            [this] {
                trimPosted_ = false;
                ShowCardsNearView();
            },
            Qt::QueuedConnection);
    }
    return card;
}

void TFExplore::LayoutCards()
{
    // The card area is hidden while the cards move, so that it redraws once.
    cardArea_->hide();
    sbImageView->verticalScrollBar()->setSingleStep(100);
    columns_ = CardColumns(sbImageView->width());
    // Every card keeps its grid place, a failed one too, so that a new layout after a failure
    // leaves no card behind; none while the list is being emptied. Only the cards that have a
    // widget are moved; the others get their place when they are made.
    const int n = CardList->Clearing() ? 0 : CardList->Count();
    if (n > 0)
        for (const int i : CardList->MadeIndexes())
            CardList->MadeCard(i)->setGeometry(CardBounds(i, columns_));
    // The scrolled surface reaches to the farthest card, as far as the scroll bars go; the
    // view around it has the same colour.
    cardArea_->resize(CardSurfaceSize(n, columns_));
    ShowCardsNearView();
    cardArea_->show();
}

// Only the cards in view, and a screen's height of them above and below, are shown; the
// others have no widget, or keep theirs hidden while the cache holds it. A folder of 100,000
// pictures thus opens and scrolls as fast as one of a few, and a card still loads at its first
// paint.
void TFExplore::ShowCardsNearView()
{
    if (!CardList)
        return; // the pane is being destroyed
    const int n = CardList->Clearing() ? 0 : CardList->Count();
    const int top = sbImageView->verticalScrollBar()->value();
    const int height = std::max(1, sbImageView->viewport()->height());
    const int firstRow = std::max(0, (top - height - kCardMargin) / kCardPitch);
    const int lastRow = std::max(0, (top + 2 * height) / kCardPitch);
    const int begin = std::min(n, firstRow * columns_);
    const int end = std::min(n, (lastRow + 1) * columns_);
    for (const int i : CardList->MadeIndexes())
        if ((i < begin || i >= end) && !CardList->MadeCard(i)->isHidden())
            CardList->MadeCard(i)->setVisible(false);
    showingNearView_ = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done{showingNearView_};
    for (int i = begin; i < end; ++i)
        if (TImageCard* card = CardList->Cards(i); card->isHidden())
            card->setVisible(true);
    CardList->KeepCardsNear(begin, end, CardCacheCards(end - begin));
}

void TFExplore::sbImageViewResize()
{
    if (CardList)
        LayoutCards();
}

std::string TFExplore::LookupAlbumName(const std::string& folderName)
{
    // A file that cannot be read (missing, locked, no access, not a plain file) gives no album
    // name.
    try {
        return AlbumNameFromRecords(platform::ReadPlainFile(JoinPath(StartFolder, "Album.krv")),
                                    folderName);
    } catch (const platform::Error&) {
        return std::string();
    }
}

void TFExplore::SetAlbumTitle(const std::string& albumName)
{
    setWindowTitle(QString::fromStdString(titleBase_ + " - Selected album: " + albumName));
}

bool TFExplore::IsPaneKey(const QKeyEvent* event) const
{
    const int key = event->key();
    return key == Qt::Key_Escape || key == Qt::Key_F5 ||
           (key == Qt::Key_A && event->modifiers().testFlag(Qt::ControlModifier)) ||
           (IsEnterKey(event) && FocusInCardArea()) || IsCardKey(event);
}

bool TFExplore::IsCardKey(const QKeyEvent* event) const
{
    return FocusInCardArea() && CardList->Count() > 0 &&
           (CardMoveOf(event->key()) || event->key() == Qt::Key_Space);
}

bool TFExplore::CardKey(const QKeyEvent* event)
{
    if (!IsCardKey(event))
        return false;
    const bool shift = event->modifiers().testFlag(Qt::ShiftModifier);
    const bool ctrl = event->modifiers().testFlag(Qt::ControlModifier);
    if (event->key() == Qt::Key_Space) {
        if (CardList->CurrentIndex() < 0)
            CardList->SetCurrentIndex(0);
        CardList->ChooseCurrent(ctrl);
        return true;
    }
    const int from = CardList->CurrentIndex();
    CardList->SetCurrentIndex(
        CardAfterMove(from, *CardMoveOf(event->key()), CardList->Count(), columns_));
    ScrollToCurrentCard();
    if (shift)
        CardList->ExtendToCurrent(std::max(from, 0));
    return true;
}

void TFExplore::FocusFirstControl()
{
    if (CardList && CardList->Count() > 0) {
        LandOnCards();
        sbImageView->setFocus(Qt::OtherFocusReason);
    } else
        DirectoryListBox1->setFocus(Qt::OtherFocusReason);
}

void TFExplore::LandOnCards()
{
    // The keyboard lands on the selected card, or the first.
    if (CardList->CurrentIndex() >= 0 || CardList->Count() == 0)
        return;
    CardList->SetCurrentIndex(std::max(0, CardList->SelectedIndex()));
}

void TFExplore::CurrentCardChanged(int, int current)
{
    if (current < 0 || !FocusInCardArea())
        return;
    QAccessibleEvent focus(CardList->Cards(current), QAccessible::Focus);
    QAccessible::updateAccessibility(&focus);
}

void TFExplore::ScrollToCurrentCard()
{
    // The card comes into view with its mark's room; the scroll shows the cards near it.
    if (CardList->CurrentIndex() < 0)
        return;
    const QRect place = CardBounds(CardList->CurrentIndex(), columns_);
    const int margin = kCardPitch - kCardSize + kFocusMarkGap;
    sbImageView->ensureVisible(place.center().x(), place.center().y(), place.width() / 2 + margin,
                               place.height() / 2 + margin);
}

void TFExplore::PaintCardFocusMark()
{
    const int current = CardList->CurrentIndex();
    if (current < 0 || !KeyboardInUse() || !sbImageView->hasFocus())
        return;
    QPainter painter(cardArea_);
    DrawFocusMark(painter,
                  CardBounds(current, columns_)
                      .adjusted(-kFocusMarkGap, -kFocusMarkGap, kFocusMarkGap, kFocusMarkGap));
}

bool TFExplore::FocusInCardArea() const
{
    // The control of the pane's window that the keys go to.
    const QWidget* focus = window()->focusWidget();
    return focus && (focus == this || focus == sbImageView || sbImageView->isAncestorOf(focus));
}

void TFExplore::FormKeyDown(QKeyEvent* event)
{
    CardList->SetShiftState(ShiftOf(event));
    if (CardKey(event))
        return;
    // Enter among the cards goes on with the selected card, as a double click on it does; with
    // none selected it goes on all the same, so that the wizard asks for a picture as Next does.
    // In the folder tree it keeps opening the folder.
    if (IsEnterKey(event) && FocusInCardArea()) {
        if (TImageCard* card = CardList->SelectedCard())
            CardList->CardDblClicked(card);
        else
            emit OnDblClick(this);
        return;
    }
    if (event->key() == Qt::Key_A && event->modifiers().testFlag(Qt::ControlModifier))
        CardList->SelectAll();
    if (event->key() == Qt::Key_Escape)
        close();
    else if (event->key() == Qt::Key_F5)
        OpenFolder(currentFolder_);
}

void TFExplore::FormKeyUp(QKeyEvent* event)
{
    CardList->SetShiftState(ShiftOf(event));
}

void TFExplore::keyPressEvent(QKeyEvent* event)
{
    RunHandler([&] { FormKeyDown(event); });
}

void TFExplore::keyReleaseEvent(QKeyEvent* event)
{
    RunHandler([&] { FormKeyUp(event); });
}

bool TFExplore::eventFilter(QObject* watched, QEvent* event)
{
    if (!CardList)
        return QWidget::eventFilter(watched, event); // the pane is being destroyed
    if (watched == sbImageView && event->type() == QEvent::Resize)
        RunHandler([this] { sbImageViewResize(); });
    // The view gets its size after the card area's own resize, which the filter sees first:
    // the cards near the view are chosen again once the view has its real height.
    if (watched == sbImageView->viewport() && event->type() == QEvent::Resize)
        RunHandler([this] { ShowCardsNearView(); });
    if (watched == cardArea_ && event->type() == QEvent::Paint)
        PaintCardFocusMark();
    if (watched == sbImageView &&
        (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        if (event->type() == QEvent::FocusIn)
            LandOnCards();
        cardArea_->update();
        if (event->type() == QEvent::FocusIn && CardList->CurrentCard()) {
            QAccessibleEvent focus(CardList->CurrentCard(), QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        RunHandler([&] { FormKeyDown(key); });
        // The pane's own keys stop here; the rest go on to the control and, unused, to the
        // pane, where they only report the modifier keys once more.
        return IsPaneKey(key);
    }
    if (event->type() == QEvent::KeyRelease) {
        auto* key = static_cast<QKeyEvent*>(event);
        RunHandler([&] { FormKeyUp(key); });
    }
    return QWidget::eventFilter(watched, event);
}

void TFExplore::PaintSurface()
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().color(QPalette::Window));
}

void TFExplore::paintEvent(QPaintEvent*)
{
    try {
        PaintSurface();
    } catch (...) {
        // Not reported: the selected card, if any, shows its error state from now on.
        if (TImageCard* card = CardList ? CardList->SelectedCard() : nullptr) {
            card->DestroyPictureView();
            card->SetFailed(true);
        }
    }
}

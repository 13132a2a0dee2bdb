#pragma once
// The thumbnail card: one picture file shown small inside a coloured ring, with its name on a
// white strip. The card reads its file only at its first paint.
#include "PictureCancel.h"

#include <QPointer>
#include <QWidget>
#include <cstdint>
#include <memory>
#include <string>

class CardDecodePool;
class QLabel;
class TCardPicture;
struct TCardPixels;
class TImageCardList;
class TInnerPanel;
enum class TCardFailure : std::uint8_t;
class TPictureView;

// The focus mark of the current card lies this far outside it, in the gap between the cards.
constexpr int kFocusMarkGap = 3;

// Colours in the old layout: red in the lowest byte, then green, then blue.
using TColor = std::uint32_t;
QColor ToQColor(TColor color);
TColor FromQColor(const QColor& color);

// The picture logic of a card: ring colours, lazy load, fitting and clicks.
class TClientImageCard : public QWidget
{
    Q_OBJECT
public:
    explicit TClientImageCard(QWidget* owner);
    ~TClientImageCard() override;

    const std::string& Filename() const { return filename_; }
    void SetFilename(const std::string& value); // drops double quotes; reloads when loaded
    const std::string& Title() const { return title_; }
    virtual void SetTitle(const std::string& value);

    int BorderSize() const { return borderSize_; }
    void SetBorderSize(int value);
    bool HighQuality() const { return highQuality_; }
    void SetHighQuality(bool value) { highQuality_ = value; }

    TColor MouseOverColor = 16757898;
    TColor SelectedColor = 11497025;
    TColor SavedColor = 0;

    bool Selected() const { return selected_; }
    virtual void SetSelected(bool value);
    bool Failed() const { return failed_; }
    void SetFailed(bool value);
    // Why the card failed: the error word it shows, or none.
    TCardFailure FailureKind() const;
    bool Loading() const { return loading_; }

    // The panel's colour; ParentColor makes the card take its container's colour.
    TColor Color() const;
    void SetColor(TColor value);
    bool ParentColor() const { return parentColor_; }
    void SetParentColor(bool value);

    std::string Hint;
    bool ShowHint = false;

    TImageCardList* OwnerList() const { return ownerList_; }
    void SetOwnerList(TImageCardList* list) { ownerList_ = list; }
    // The card's place in its owning list.
    int ListIndex() const { return listIndex_; }
    void SetListIndex(int index) { listIndex_ = index; }
    // A new widget of a card that the list had before: its selection, and a failure as the
    // card showed it, without loading the picture again.
    void RestoreState(bool selected, TCardFailure failure);

    TInnerPanel* InnerPanel() const { return inner_; }
    TPictureView* PictureView() const { return view_; }
    void DestroyPictureView();

    // The card that the keyboard is on, marked in its card area when that has the focus.
    bool KeyboardCurrent() const { return keyboardCurrent_; }
    void SetKeyboardCurrent(bool value);
    // Its state in words, for the screen reader: "ERROR" or "Too large", and "selected".
    QString SpokenState() const;
    // What a click on its picture does, for the screen reader.
    void Click() { DoCardClick(); }

    // A card can load only while it and every control up to its window are shown and enabled.
    bool CanFocus() const;

    void setVisible(bool visible) override; // fits the picture before showing

    virtual void FitPicture();
    virtual void LoadPicture();

signals:
    void OnClick(QObject* sender);
    void OnDblClick(QObject* sender);

protected:
    void paintEvent(QPaintEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

    void DoCardClick();
    void DoCardDblClick();
    void CreateParts();
    bool PartsExist() const { return inner_ != nullptr; }
    void resizeEvent(QResizeEvent* event) override;

    // Ends a load that went wrong: the error word and its tooltip, and no picture.
    void ShowLoadError(bool tooLarge);
    void PictureDrawFailed();
    // The picture's pixels are decoded on the decode pool, never on the GUI thread; the card
    // shows them when they arrive. A new picture, or the card's end, cancels the decode.
    void StartDecode(QSize target);
    void DecodeEnded(const TCardPicture* picture, TCardPixels pixels);
    void CancelDecode();
    // Tells the owning list that the selection or the failure changed.
    void ReportState();

    TInnerPanel* inner_ = nullptr;
    TPictureView* view_ = nullptr;

private:
    std::string filename_;
    std::string title_;
    int borderSize_ = 2;
    bool highQuality_ = true;
    bool selected_ = false;
    bool failed_ = false;
    bool hoverLit_ = false; // the pointer's entry gave the card its hover colour
    bool loading_ = false;
    bool parentColor_ = true;
    TColor color_ = 0;
    TImageCardList* ownerList_ = nullptr;
    int listIndex_ = -1;
    bool tooLarge_ = false; // the error shown is "Too large"
    bool errorShown_ = false;
    bool keyboardCurrent_ = false;
    QPointer<CardDecodePool> decodePool_;
    std::uint64_t decodeTicket_ = 0;
    PictureCancel decodeCancel_; // told to stop when the decode is no longer wanted
};

// The card that the system creates: a client card with its title label.
class TImageCard : public TClientImageCard
{
    Q_OBJECT
public:
    explicit TImageCard(QWidget* owner);
    ~TImageCard() override;

    void SetTitle(const std::string& value) override;
    void LoadPicture() override;

    bool ShowTitle = true;
    QLabel* TitleLabel() const { return titleLabel_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void LayoutTitle();
    void WireClicks();

private:
    QLabel* titleLabel_ = nullptr;
};

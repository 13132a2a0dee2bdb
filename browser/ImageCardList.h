#pragma once
// The cards of the open folder, in name order, with the selection rules. A card is a light
// entry (its file's name, whether it is selected, whether it failed); its widget, a
// TImageCard, exists only while the card is in or near the view, or was asked for. So a folder
// of 100,000 pictures holds 100,000 entries and a few hundred widgets.
#include <QObject>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class TClientImageCard;
class TImageCard;

// The modifier keys of the last key event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// Why a card cannot show its picture; None while it can.
enum class TCardFailure : std::uint8_t { None, Failed, CannotOpen, TooLarge };

// One card of the list, with or without its widget.
struct TCardEntry {
    std::string Name; // the picture file's name in the folder, also the card's title
    bool Selected = false;
    TCardFailure Failure = TCardFailure::None;
    TImageCard* Card = nullptr; // the widget, while it exists
    bool Pinned = false;        // added as a widget (AddCard): the widget lives as the entry
};

// Holds and owns the cards; a click selects, Ctrl toggles, Shift selects a range.
class TImageCardList : public QObject
{
    Q_OBJECT
public:
    // Makes the widget of card `index`, hidden, in its place; the list then gives it its state.
    using CardMaker = std::function<TImageCard*(int index, const std::string& name)>;

    TImageCardList();
    ~TImageCardList() override;

    void AddCard(TImageCard* card);
    // The cards of a folder, as entries without widgets; `maker` makes a widget when one is
    // wanted. Replaces nothing: call ClearCards first.
    void Fill(std::vector<TCardEntry> entries, CardMaker maker);
    void ClearCards();
    int Count() const { return static_cast<int>(entries_.size()); }
    // The card at `index`, its widget made now if it had none. A widget made this way may be
    // let go once the event loop runs again and the view is far from it. Throws
    // platform::Error outside 0..Count-1.
    TImageCard* Cards(int index);
    TImageCard* Cards(int index) const { return const_cast<TImageCardList*>(this)->Cards(index); }
    // The widget of card `index` if it has one now; null otherwise.
    TImageCard* MadeCard(int index) const;
    const TCardEntry& Entry(int index) const { return entries_[static_cast<size_t>(index)]; }
    int ValidCount() const;
    TImageCard* SelectedCard() const;
    int SelectedIndex() const; // -1 when no card is selected
    bool IsSelected(int index) const { return Entry(index).Selected; }

    // The cards that have a widget now and could let it go.
    std::vector<int> MadeIndexes() const;
    // Lets go of the widgets farthest from the cards [begin, end) until at most `keep` remain;
    // those inside the range stay. Their entries keep the selection and the failure.
    void KeepCardsNear(int begin, int end, int keep);

    void SetShiftState(TShiftState state);
    void ClearSelection();
    void CardClicked(TClientImageCard* card);
    void SelectAll();
    // The double-click handler that AddCard gives each card: raises OnCardDblClick.
    void CardDblClicked(TClientImageCard* card);

    // The keyboard's current card, -1 for none. A click makes the clicked card current.
    int CurrentIndex() const { return current_; }
    TImageCard* CurrentCard() const;
    // Moves the current card (kept within the cards); the selection stays as it is.
    void SetCurrentIndex(int index);
    // Space: the current card alone is selected, as a click selects; `add` (Ctrl+Space) adds it
    // to the selection, or takes it out, as a click with Ctrl does.
    void ChooseCurrent(bool add);
    // Shift+arrow: the cards from the last one chosen (or `from`, when none was) to the current
    // one are the selection.
    void ExtendToCurrent(int from);

    bool KeepSelection() const { return keepSelection_; }
    TShiftState ShiftState() const { return shiftState_; }
    bool SelectingAll() const { return selectingAll_; }
    bool Clearing() const { return clearing_; }

    // A card widget of this list reports a change of its selection or failure.
    void CardStateChanged(TClientImageCard* card);

signals:
    void OnCardDblClick(QObject* sender);
    void CurrentChanged(int previous, int current);

private:
    void Adopt(int index, TImageCard* card);
    void ClickCard(int index);
    void SetSelected(int index, bool value);
    // Keeps the entry's flag and the bounds of the selection up to date.
    void NoteSelected(int index, bool value);
    void DestroyWidgets();
    void Release(int index);

    std::vector<TCardEntry> entries_;
    std::vector<int> made_; // the cards that have a widget now
    CardMaker maker_;
    bool keepSelection_ = false;
    TShiftState shiftState_;
    bool selectingAll_ = false;
    bool clearing_ = false;
    int current_ = -1;
    int anchor_ = -1; // the card last chosen, where Shift+arrow selects from
    // Every selected card lies in [selLow_, selHigh_]; the cards [0, selectedPrefix_) are all
    // selected. Clearing and the Shift range then walk only what they must.
    int selLow_ = 0;
    int selHigh_ = -1;
    int selectedPrefix_ = 0;
};

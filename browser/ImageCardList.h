#pragma once
// The cards of the open folder, owned in the order they were found, with the selection rules.
#include <QObject>
#include <vector>

class TClientImageCard;
class TImageCard;

// The modifier keys of the last key event.
struct TShiftState {
    bool Shift = false;
    bool Alt = false;
    bool Ctrl = false;
};

// Holds and owns the cards; a click selects, Ctrl toggles, Shift selects a range.
class TImageCardList : public QObject
{
    Q_OBJECT
public:
    TImageCardList();
    ~TImageCardList() override;

    void AddCard(TImageCard* card);
    void ClearCards();
    int Count() const { return static_cast<int>(cards_.size()); }
    TImageCard* Cards(int index) const; // throws platform::Error outside 0..Count-1
    int ValidCount() const;
    TImageCard* SelectedCard() const;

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

signals:
    void OnCardDblClick(QObject* sender);
    void CurrentChanged(int previous, int current);

private:
    std::vector<TImageCard*> cards_;
    bool keepSelection_ = false;
    TShiftState shiftState_;
    bool selectingAll_ = false;
    bool clearing_ = false;
    int current_ = -1;
    int anchor_ = -1; // the card last chosen, where Shift+arrow selects from
};

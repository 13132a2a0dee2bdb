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

    bool KeepSelection() const { return keepSelection_; }
    TShiftState ShiftState() const { return shiftState_; }
    bool SelectingAll() const { return selectingAll_; }
    bool Clearing() const { return clearing_; }

signals:
    void OnCardDblClick(QObject* sender);

private:
    std::vector<TImageCard*> cards_;
    bool keepSelection_ = false;
    TShiftState shiftState_;
    bool selectingAll_ = false;
    bool clearing_ = false;
};

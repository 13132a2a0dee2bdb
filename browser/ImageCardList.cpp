#include "ImageCardList.h"

#include "Errors.h"
#include "ImageCard.h"
#include "UProgesssDialog.h"

#include <algorithm>
#include <memory>

namespace
{
// Sets a flag for the life of a scope, and clears it on every way out.
class FlagScope
{
public:
    explicit FlagScope(bool& flag) : flag_(flag) { flag_ = true; }
    ~FlagScope() { flag_ = false; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    bool& flag_;
};
} // namespace

TImageCardList::TImageCardList() = default;

TImageCardList::~TImageCardList()
{
    while (!cards_.empty()) {
        TImageCard* card = cards_.back();
        cards_.pop_back();
        delete card;
    }
}

void TImageCardList::AddCard(TImageCard* card)
{
    cards_.push_back(card);
    card->SetOwnerList(this);
    // The card reports its clicks; the list applies its selection rules to them.
    connect(card, &TClientImageCard::OnClick, this, [this, card] { CardClicked(card); });
    connect(card, &TClientImageCard::OnDblClick, this, [this, card] { CardDblClicked(card); });
}

void TImageCardList::CardDblClicked(TClientImageCard* card)
{
    emit OnCardDblClick(card);
}

void TImageCardList::ClearCards()
{
    FlagScope clearing(clearing_);
    current_ = anchor_ = -1;
    while (!cards_.empty()) {
        TImageCard* card = cards_.back();
        cards_.pop_back();
        delete card;
    }
}

TImageCard* TImageCardList::Cards(int index) const
{
    if (index < 0 || index >= Count())
        throw platform::Error("List index out of bounds (" + std::to_string(index) + ")");
    return cards_[static_cast<size_t>(index)];
}

int TImageCardList::ValidCount() const
{
    if (clearing_)
        return 0;
    int valid = 0;
    for (const TImageCard* card : cards_)
        if (!card->Failed())
            ++valid;
    return valid;
}

TImageCard* TImageCardList::SelectedCard() const
{
    for (TImageCard* card : cards_)
        if (card->Selected())
            return card;
    return nullptr;
}

void TImageCardList::SetShiftState(TShiftState state)
{
    if (!selectingAll_)
        keepSelection_ = state.Shift || state.Ctrl;
    shiftState_ = state;
}

void TImageCardList::ClearSelection()
{
    for (TImageCard* card : cards_)
        card->SetSelected(false);
}

void TImageCardList::CardClicked(TClientImageCard* card)
{
    const auto at = std::find(cards_.begin(), cards_.end(), card);
    if (at != cards_.end() && !selectingAll_) {
        anchor_ = static_cast<int>(at - cards_.begin());
        SetCurrentIndex(anchor_);
    }
    if (!keepSelection_)
        ClearSelection();
    const bool was = card->Selected();
    if (shiftState_.Shift) {
        // Everything after the first selected card up to the clicked one joins the selection.
        bool passedSelected = false;
        for (TImageCard* c : cards_) {
            if (passedSelected)
                c->SetSelected(true);
            else if (c->Selected())
                passedSelected = true;
            if (c == card)
                break;
        }
    }
    card->SetSelected(!was);
}

void TImageCardList::SelectAll()
{
    std::unique_ptr<TProgressDialog> dialog;
    {
        FlagScope selecting(selectingAll_);
        dialog = std::make_unique<TProgressDialog>();
        dialog->SetMax(Count());
        dialog->ShowProgress();
        // Pumping events may let a key or a folder change alter the list; walk by index.
        for (int i = 0; i < Count(); ++i) {
            dialog->Step();
            if (i >= Count())
                break;
            TImageCard* card = cards_[static_cast<size_t>(i)];
            if (!card->Selected())
                CardClicked(card);
        }
        dialog.reset();
    }
    keepSelection_ = false;
}

TImageCard* TImageCardList::CurrentCard() const
{
    return current_ >= 0 && current_ < Count() ? cards_[static_cast<size_t>(current_)] : nullptr;
}

void TImageCardList::SetCurrentIndex(int index)
{
    const int previous = current_;
    current_ = Count() == 0 ? -1 : std::clamp(index, 0, Count() - 1);
    if (TImageCard* old =
            previous >= 0 && previous < Count() ? cards_[static_cast<size_t>(previous)] : nullptr)
        old->SetKeyboardCurrent(false);
    if (TImageCard* now = CurrentCard())
        now->SetKeyboardCurrent(true);
    if (previous != current_)
        emit CurrentChanged(previous, current_);
}

void TImageCardList::ChooseCurrent(bool add)
{
    TImageCard* card = CurrentCard();
    if (!card)
        return;
    const TShiftState keys = shiftState_;
    SetShiftState(TShiftState{false, false, add});
    CardClicked(card);
    SetShiftState(keys);
}

void TImageCardList::ExtendToCurrent(int from)
{
    if (!CurrentCard())
        return;
    if (anchor_ < 0 || anchor_ >= Count())
        anchor_ = std::clamp(from, 0, Count() - 1);
    const int low = std::min(anchor_, current_);
    const int high = std::max(anchor_, current_);
    for (int i = 0; i < Count(); ++i)
        cards_[static_cast<size_t>(i)]->SetSelected(i >= low && i <= high);
}

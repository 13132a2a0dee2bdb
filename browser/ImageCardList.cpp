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

// How far card `i` lies from the cards [begin, end).
int DistanceToRange(int i, int begin, int end)
{
    return i < begin ? begin - i : (i >= end ? i - end + 1 : 0);
}
} // namespace

TImageCardList::TImageCardList() = default;

TImageCardList::~TImageCardList()
{
    DestroyWidgets();
}

void TImageCardList::DestroyWidgets()
{
    // The last card first, as the cards were always destroyed.
    std::sort(made_.begin(), made_.end());
    while (!made_.empty()) {
        TCardEntry& entry = entries_[static_cast<size_t>(made_.back())];
        made_.pop_back();
        TImageCard* card = entry.Card;
        entry.Card = nullptr;
        delete card;
    }
}

void TImageCardList::Release(int index)
{
    TCardEntry& entry = entries_[static_cast<size_t>(index)];
    TImageCard* card = entry.Card;
    entry.Card = nullptr;
    made_.erase(std::find(made_.begin(), made_.end(), index));
    delete card;
}

void TImageCardList::Adopt(int index, TImageCard* card)
{
    TCardEntry& entry = entries_[static_cast<size_t>(index)];
    entry.Card = card;
    made_.push_back(index);
    card->SetOwnerList(this);
    card->SetListIndex(index);
    // The card reports its clicks; the list applies its selection rules to them.
    connect(card, &TClientImageCard::OnClick, this, [this, card] { CardClicked(card); });
    connect(card, &TClientImageCard::OnDblClick, this, [this, card] { CardDblClicked(card); });
}

void TImageCardList::AddCard(TImageCard* card)
{
    TCardEntry entry;
    entry.Name = card->Title();
    entry.Pinned = true;
    entries_.push_back(std::move(entry));
    const int index = Count() - 1;
    Adopt(index, card);
    CardStateChanged(card);
}

void TImageCardList::Fill(std::vector<TCardEntry> entries, CardMaker maker)
{
    const int first = Count();
    if (entries_.empty())
        entries_ = std::move(entries);
    else
        entries_.insert(entries_.end(), std::make_move_iterator(entries.begin()),
                        std::make_move_iterator(entries.end()));
    maker_ = std::move(maker);
    for (int i = first; i < Count(); ++i)
        if (entries_[static_cast<size_t>(i)].Selected)
            NoteSelected(i, true);
}

void TImageCardList::CardDblClicked(TClientImageCard* card)
{
    emit OnCardDblClick(card);
}

void TImageCardList::ClearCards()
{
    FlagScope clearing(clearing_);
    current_ = anchor_ = -1;
    maker_ = nullptr; // no widget is made while the others go
    DestroyWidgets();
    // The entries hold no widget any more: letting them go calls nothing of the window system.
    entries_.clear();
    entries_.shrink_to_fit();
    selLow_ = 0;
    selHigh_ = -1;
    selectedPrefix_ = 0;
}

TImageCard* TImageCardList::Cards(int index)
{
    if (index < 0 || index >= Count())
        throw platform::Error("List index out of bounds (" + std::to_string(index) + ")");
    TCardEntry& entry = entries_[static_cast<size_t>(index)];
    if (!entry.Card && maker_) {
        TImageCard* card = maker_(index, entry.Name);
        Adopt(index, card);
        card->RestoreState(entry.Selected, entry.Failure);
        card->SetKeyboardCurrent(index == current_);
    }
    return entry.Card;
}

TImageCard* TImageCardList::MadeCard(int index) const
{
    return index >= 0 && index < Count() ? entries_[static_cast<size_t>(index)].Card : nullptr;
}

std::vector<int> TImageCardList::MadeIndexes() const
{
    std::vector<int> made;
    for (const int i : made_)
        if (!entries_[static_cast<size_t>(i)].Pinned)
            made.push_back(i);
    return made;
}

void TImageCardList::KeepCardsNear(int begin, int end, int keep)
{
    std::vector<int> made = MadeIndexes();
    if (static_cast<int>(made.size()) <= keep)
        return;
    std::sort(made.begin(), made.end(), [&](int a, int b) {
        return DistanceToRange(a, begin, end) > DistanceToRange(b, begin, end);
    });
    const size_t drop = made.size() - static_cast<size_t>(std::max(0, keep));
    for (size_t k = 0; k < drop; ++k) {
        const int i = made[k];
        if (DistanceToRange(i, begin, end) == 0)
            break;
        Release(i);
    }
}

int TImageCardList::ValidCount() const
{
    if (clearing_)
        return 0;
    int valid = 0;
    for (const TCardEntry& entry : entries_)
        if (entry.Failure == TCardFailure::None)
            ++valid;
    return valid;
}

int TImageCardList::SelectedIndex() const
{
    for (int i = std::max(0, selLow_); i <= std::min(selHigh_, Count() - 1); ++i)
        if (entries_[static_cast<size_t>(i)].Selected)
            return i;
    return -1;
}

TImageCard* TImageCardList::SelectedCard() const
{
    const int index = SelectedIndex();
    return index < 0 ? nullptr : Cards(index);
}

void TImageCardList::SetShiftState(TShiftState state)
{
    if (!selectingAll_)
        keepSelection_ = state.Shift || state.Ctrl;
    shiftState_ = state;
}

void TImageCardList::NoteSelected(int index, bool value)
{
    entries_[static_cast<size_t>(index)].Selected = value;
    if (value) {
        if (selLow_ > selHigh_)
            selLow_ = selHigh_ = index;
        selLow_ = std::min(selLow_, index);
        selHigh_ = std::max(selHigh_, index);
        while (selectedPrefix_ < Count() && entries_[static_cast<size_t>(selectedPrefix_)].Selected)
            ++selectedPrefix_;
    } else if (index < selectedPrefix_) {
        selectedPrefix_ = index;
    }
}

void TImageCardList::SetSelected(int index, bool value)
{
    if (TImageCard* card = entries_[static_cast<size_t>(index)].Card)
        card->SetSelected(value); // reports back through CardStateChanged
    else
        NoteSelected(index, value);
}

void TImageCardList::CardStateChanged(TClientImageCard* card)
{
    const int index = card->ListIndex();
    if (index < 0 || index >= Count() || entries_[static_cast<size_t>(index)].Card != card)
        return;
    entries_[static_cast<size_t>(index)].Failure = card->FailureKind();
    if (entries_[static_cast<size_t>(index)].Selected != card->Selected())
        NoteSelected(index, card->Selected());
}

void TImageCardList::ClearSelection()
{
    // Every widget is told, as every card always was; of the other entries only those between
    // the first and the last selected one can be selected.
    for (const int i : std::vector<int>(made_))
        if (TImageCard* card = entries_[static_cast<size_t>(i)].Card)
            card->SetSelected(false);
    for (int i = std::max(0, selLow_); i <= std::min(selHigh_, Count() - 1); ++i)
        if (entries_[static_cast<size_t>(i)].Selected)
            SetSelected(i, false);
    selLow_ = 0;
    selHigh_ = -1;
    selectedPrefix_ = 0;
}

void TImageCardList::CardClicked(TClientImageCard* card)
{
    const int index = card->ListIndex();
    if (index < 0 || index >= Count() || entries_[static_cast<size_t>(index)].Card != card) {
        // Not a card of this list: the old rules on the card alone.
        if (!keepSelection_)
            ClearSelection();
        card->SetSelected(!card->Selected());
        return;
    }
    if (!selectingAll_) {
        anchor_ = index;
        SetCurrentIndex(anchor_);
    }
    ClickCard(index);
}

void TImageCardList::ClickCard(int index)
{
    if (!keepSelection_)
        ClearSelection();
    const bool was = IsSelected(index);
    if (shiftState_.Shift) {
        // Everything after the first selected card up to the clicked one joins the selection.
        // The cards before selectedPrefix_ are selected already and need no visit.
        const int first = SelectedIndex();
        if (first >= 0 && first < index)
            for (int i = std::max(first + 1, selectedPrefix_); i <= index; ++i)
                SetSelected(i, true);
    }
    SetSelected(index, !was);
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
        // Each card is visited once, and a click on it costs the same wherever it lies.
        for (int i = 0; i < Count(); ++i) {
            dialog->Step();
            if (i >= Count())
                break;
            if (!IsSelected(i))
                ClickCard(i);
        }
        dialog.reset();
    }
    keepSelection_ = false;
}

TImageCard* TImageCardList::CurrentCard() const
{
    return current_ >= 0 && current_ < Count() ? Cards(current_) : nullptr;
}

void TImageCardList::SetCurrentIndex(int index)
{
    const int previous = current_;
    current_ = Count() == 0 ? -1 : std::clamp(index, 0, Count() - 1);
    if (TImageCard* old = MadeCard(previous))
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
    ClearSelection();
    for (int i = low; i <= high; ++i)
        SetSelected(i, true);
}

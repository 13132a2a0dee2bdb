#include "ImageCardList.h"

#include "ImageCard.h"

TImageCardList::TImageCardList() = default;
TImageCardList::~TImageCardList() { ClearCards(); }
void TImageCardList::AddCard(TImageCard* card) { cards_.push_back(card); }
void TImageCardList::ClearCards()
{
    while (!cards_.empty()) {
        delete cards_.back();
        cards_.pop_back();
    }
}
TImageCard* TImageCardList::Cards(int index) const { return cards_.at(index); }
int TImageCardList::ValidCount() const { return Count(); }
TImageCard* TImageCardList::SelectedCard() const { return nullptr; }
void TImageCardList::SetShiftState(TShiftState state) { shiftState_ = state; }
void TImageCardList::ClearSelection() {}
void TImageCardList::CardClicked(TImageCard*) {}
void TImageCardList::SelectAll() {}

// The card list: the selection rules of plain, Ctrl and Shift clicks, select all with its
// progress window, and the counts.
#include "BrowserTestSupport.h"
#include "Errors.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UProgesssDialog.h"

#include <QProgressBar>
#include <QTimer>
#include <cstring>
#include <gtest/gtest.h>

namespace
{

const TShiftState kNone{};
const TShiftState kShift{true, false, false};
const TShiftState kCtrl{false, false, true};
const TShiftState kShiftCtrl{true, false, true};

class CardListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        for (int i = 0; i < 5; ++i) {
            auto* card = new TImageCard(nullptr);
            card->SetTitle(std::string(1, char('A' + i)));
            list_.AddCard(card);
        }
    }

    // The selection as letters, e.g. "BCD".
    std::string Selection() const
    {
        std::string s;
        for (int i = 0; i < list_.Count(); ++i)
            if (list_.Cards(i)->Selected())
                s += list_.Cards(i)->Title();
        return s;
    }

    void Select(const std::string& letters)
    {
        for (int i = 0; i < list_.Count(); ++i)
            list_.Cards(i)->SetSelected(letters.find(list_.Cards(i)->Title()) != std::string::npos);
    }

    TImageCard* Card(char letter) const { return list_.Cards(letter - 'A'); }

    TImageCardList list_;
};

TEST_F(CardListTest, ClickRules)
{
    struct Case {
        const char* before;
        TShiftState keys;
        char clicked;
        const char* after;
    } cases[] = {
        {"ACE", kNone, 'B', "B"}, // plain: only the clicked card
        {"", kNone, 'A', "A"},
        {"B", kNone, 'B', "B"},    // a plain click never deselects
        {"ACE", kCtrl, 'C', "AE"}, // Ctrl toggles the clicked card only
        {"AE", kCtrl, 'C', "ACE"},
        {"B", kShift, 'D', "BCD"}, // Shift: range from the first selected card
        {"B", kShift, 'A', "AB"},  // before the first selected: only toggles
        {"", kShift, 'C', "C"},
        {"BD", kShift, 'D', "BC"}, // clicked card was selected: range, then it toggles off
        {"BE", kShift, 'D', "BCDE"},
        {"B", kShiftCtrl, 'E', "BCDE"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " click " << c.clicked);
        Select(c.before);
        list_.SetShiftState(c.keys);
        list_.CardClicked(Card(c.clicked));
        EXPECT_EQ(Selection(), c.after);
    }
}

TEST_F(CardListTest, KeyReleaseBeforeTheClickMakesItPlain)
{
    Select("AC");
    list_.SetShiftState(kCtrl);
    EXPECT_TRUE(list_.KeepSelection());
    list_.SetShiftState(kNone); // Ctrl released
    EXPECT_FALSE(list_.KeepSelection());
    list_.CardClicked(Card('E'));
    EXPECT_EQ(Selection(), "E");
    // Alt alone keeps nothing.
    list_.SetShiftState(TShiftState{false, true, false});
    EXPECT_FALSE(list_.KeepSelection());
}

TEST_F(CardListTest, SelectedCardIsTheFirstInListOrder)
{
    EXPECT_EQ(list_.SelectedCard(), nullptr);
    Card('D')->SetSelected(true);
    Card('B')->SetSelected(true);
    EXPECT_EQ(list_.SelectedCard(), Card('B'));
    TImageCardList empty;
    EXPECT_EQ(empty.SelectedCard(), nullptr);
}

TEST_F(CardListTest, SelectAllWithPartialSelection)
{
    Select("BD");
    list_.SetShiftState(kCtrl); // the pane reports Ctrl before Ctrl+A
    int seenMax = -1, seenProgress = -1;
    // Watch the gauge from inside the run: the dialog pumps events every second step.
    QTimer::singleShot(0, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* dialog = qobject_cast<TProgressDialog*>(w)) {
                seenMax = dialog->Max();
                seenProgress = dialog->Progress();
                EXPECT_TRUE(dialog->isVisible());
                EXPECT_EQ(dialog->windowTitle(), "Progress");
                EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
            }
        // A key released meanwhile does not change what the remaining clicks keep.
        list_.SetShiftState(kNone);
    });
    list_.SelectAll();
    EXPECT_EQ(Selection(), "ABCDE");
    EXPECT_EQ(seenMax, 5);
    EXPECT_EQ(seenProgress, 2);
    EXPECT_FALSE(list_.KeepSelection());
    EXPECT_FALSE(list_.SelectingAll());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_EQ(qobject_cast<TProgressDialog*>(w), nullptr);
}

TEST_F(CardListTest, SelectAllOnAnEmptyList)
{
    TImageCardList empty;
    empty.SetShiftState(kCtrl);
    empty.SelectAll();
    EXPECT_FALSE(empty.SelectingAll());
    EXPECT_EQ(empty.SelectedCard(), nullptr);
}

TEST_F(CardListTest, ProgressDialogLayout)
{
    TProgressDialog dialog;
    EXPECT_EQ(dialog.findChild<QWidget*>("Label1")->geometry(), QRect(24, 16, 241, 31));
    EXPECT_EQ(dialog.findChild<QWidget*>("Panel1")->geometry(), QRect(24, 45, 249, 20));
    auto* gauge = dialog.findChild<QProgressBar*>("Gauge1");
    ASSERT_NE(gauge, nullptr);
    EXPECT_EQ(gauge->geometry(), QRect(1, 1, 247, 18));
    dialog.SetMax(30);
    dialog.ShowProgress();
    for (int i = 0; i < 30; ++i)
        dialog.Step();
    EXPECT_EQ(dialog.Progress(), 30);
    EXPECT_EQ(dialog.width(), 293);
}

TEST_F(CardListTest, CountsAndIndexes)
{
    EXPECT_EQ(list_.Count(), 5);
    EXPECT_EQ(list_.ValidCount(), 5);
    Card('B')->SetFailed(true);
    Card('D')->SetFailed(true);
    EXPECT_EQ(list_.ValidCount(), 3);
    EXPECT_THROW(list_.Cards(5), platform::Error);
    EXPECT_THROW(list_.Cards(-1), platform::Error);
    EXPECT_EQ(Card('A')->OwnerList(), &list_);
}

TEST_F(CardListTest, ClearingCountsNoValidCards)
{
    int seenValid = -1;
    bool seenClearing = false;
    // A card being destroyed asks the list, as a layout running meanwhile would.
    QObject::connect(Card('C'), &QObject::destroyed, [&] {
        seenValid = list_.ValidCount();
        seenClearing = list_.Clearing();
    });
    list_.ClearCards();
    EXPECT_EQ(seenValid, 0);
    EXPECT_TRUE(seenClearing);
    EXPECT_FALSE(list_.Clearing());
    EXPECT_EQ(list_.Count(), 0);
}

// The keys among the cards: Space chooses the current card as a click does, Ctrl+Space as a
// click with Ctrl does, and Shift+arrow selects from the card last chosen to the current one.
TEST_F(CardListTest, KeyboardRules)
{
    struct Case {
        const char* before;
        char current;
        const char* keys; // s: Space, c: Ctrl+Space, a letter: Shift+arrow onto that card
        const char* after;
    } cases[] = {
        {"ACE", 'B', "s", "B"},  {"B", 'B', "s", "B"}, // Space never deselects
        {"AE", 'C', "c", "ACE"}, {"ACE", 'C', "c", "AE"},
        {"", 'B', "sD", "BCD"},  {"", 'D', "sB", "BCD"}, // either way from the chosen card
        {"", 'B', "sDC", "BC"},                          // back again shrinks the range
        {"E", 'B', "D", "BCD"}, // nothing chosen by key yet: from where the current card was
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << " at " << c.current << " keys " << c.keys);
        list_.ClearCards();
        SetUp();
        Select(c.before);
        list_.SetCurrentIndex(c.current - 'A');
        for (const char* k = c.keys; *k; ++k) {
            if (*k == 's' || *k == 'c') {
                list_.ChooseCurrent(*k == 'c');
            } else {
                const int from = list_.CurrentIndex();
                list_.SetCurrentIndex(*k - 'A');
                list_.ExtendToCurrent(from);
            }
        }
        EXPECT_EQ(Selection(), c.after);
        const char last = c.keys[std::strlen(c.keys) - 1];
        EXPECT_EQ(list_.CurrentCard(), Card(last >= 'A' && last <= 'Z' ? last : c.current));
        EXPECT_EQ(list_.ShiftState().Ctrl, false); // the keys leave no modifier behind
    }
}

// A card reports its clicks by its signals; the list hears them through its own connections.
TEST_F(CardListTest, ACardsClickReachesTheListAndMakesItCurrent)
{
    int goneOn = 0;
    QObject::connect(&list_, &TImageCardList::OnCardDblClick, [&](QObject* card) {
        EXPECT_EQ(card, Card('D'));
        ++goneOn;
    });
    Card('C')->Click();
    EXPECT_EQ(Selection(), "C");
    EXPECT_EQ(list_.CurrentCard(), Card('C'));
    EXPECT_TRUE(Card('C')->KeyboardCurrent());
    emit Card('D')->OnDblClick(Card('D'));
    EXPECT_EQ(goneOn, 1);
    list_.ClearCards();
    EXPECT_EQ(list_.CurrentIndex(), -1);
}

// A folder's cards as entries: widgets are made only when a card is asked for, each made once,
// and a widget let go keeps its card's selection and failure in the entry.
class FilledListTest : public testing::Test
{
protected:
    void SetUp() override
    {
        TestApp();
        std::vector<TCardEntry> entries(10000);
        for (size_t i = 0; i < entries.size(); ++i)
            entries[i].Name = "IMG_" + std::to_string(i) + ".jpg";
        list_.Fill(std::move(entries), [this](int, const std::string& name) {
            ++made_;
            auto* card = new TImageCard(nullptr);
            card->SetTitle(name);
            return card;
        });
    }

    TImageCardList list_;
    int made_ = 0;
};

TEST_F(FilledListTest, SelectAllMakesNoWidget)
{
    for (const TShiftState keys : {kCtrl, kShiftCtrl}) {
        list_.ClearSelection();
        list_.Cards(5000)->SetSelected(true);
        const int before = made_;
        list_.SetShiftState(keys);
        list_.SelectAll();
        EXPECT_EQ(made_, before);
        int selected = 0;
        for (int i = 0; i < list_.Count(); ++i)
            selected += list_.IsSelected(i);
        EXPECT_EQ(selected, list_.Count());
        EXPECT_TRUE(list_.Cards(5000)->Selected()); // the widget follows its entry
        EXPECT_EQ(list_.SelectedIndex(), 0);
    }
    // A plain click then leaves one card, and the widgets made meanwhile show it.
    list_.SetShiftState(kNone);
    list_.CardClicked(list_.Cards(7));
    EXPECT_EQ(list_.SelectedIndex(), 7);
    EXPECT_FALSE(list_.IsSelected(9999));
    EXPECT_FALSE(list_.Cards(5000)->Selected());
}

TEST_F(FilledListTest, LetGoWidgetsKeepTheirCardsState)
{
    list_.SetShiftState(kCtrl);
    list_.CardClicked(list_.Cards(3));
    list_.Cards(4)->SetFailed(true);
    EXPECT_EQ(list_.ValidCount(), 9999);
    for (int i = 0; i < 20; ++i)
        list_.Cards(i);
    EXPECT_EQ(list_.MadeIndexes().size(), 20u);
    list_.KeepCardsNear(10, 15, 8); // the far ones go, those in the range stay
    const std::vector<int> kept = list_.MadeIndexes();
    EXPECT_EQ(kept.size(), 8u);
    for (int i = 10; i < 15; ++i)
        EXPECT_NE(list_.MadeCard(i), nullptr) << i;
    EXPECT_EQ(list_.MadeCard(0), nullptr);
    EXPECT_EQ(list_.MadeCard(3), nullptr);
    EXPECT_TRUE(list_.IsSelected(3));
    EXPECT_EQ(list_.ValidCount(), 9999);
    // Made again, the cards are as they were.
    EXPECT_TRUE(list_.Cards(3)->Selected());
    EXPECT_TRUE(list_.Cards(4)->Failed());
    EXPECT_EQ(list_.Cards(4)->Title(), "IMG_4.jpg");
    EXPECT_EQ(list_.SelectedCard(), list_.Cards(3));
    list_.ClearCards();
    EXPECT_EQ(list_.Count(), 0);
    EXPECT_TRUE(list_.MadeIndexes().empty());
}

} // namespace

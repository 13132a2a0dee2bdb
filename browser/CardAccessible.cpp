/*
 * Plugs the cards into Qt's accessibility layer. InstallCardAccessible registers a factory; when
 * Qt needs an interface for an object, the factory recognises a card or its scroll area by type
 * and wraps it. The wrapper stores no state of its own and asks the card anew at each query.
 */
#include "CardAccessible.h"

#include "ImageCard.h"
#include "UExplore.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QScrollArea>

namespace
{

class CardAccessible : public QAccessibleWidget
{
public:
    explicit CardAccessible(TClientImageCard* card) : QAccessibleWidget(card, QAccessible::ListItem)
    {
    }

    // The cast holds because the constructor accepts nothing but a card.
    TClientImageCard* Card() const { return static_cast<TClientImageCard*>(widget()); }

    QString text(QAccessible::Text t) const override
    {
        switch (t) {
        case QAccessible::Name:
            return QString::fromStdString(Card()->Title());
        case QAccessible::Description:
            return Card()->SpokenState();
        default:
            return QAccessibleWidget::text(t);
        }
    }

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        // The card area holds the keyboard focus; the current card is where it is.
        const QWidget* focus = QApplication::focusWidget();
        s.focusable = true;
        // Two conditions are needed: the card must be the current one, and the focus must lie in a
        // widget around it. When the focus is elsewhere, the current card does not report itself
        // as focused.
        s.focused = Card()->KeyboardCurrent() && focus && focus->isAncestorOf(Card());
        s.selectable = true;
        s.multiSelectable = true;
        s.selected = Card()->Selected();
        return s;
    }

    QStringList actionNames() const override { return {pressAction()}; }

    void doAction(const QString& action) override
    {
        if (action == pressAction())
            Card()->Click();
    }
};

QAccessibleInterface* CardFactory(const QString&, QObject* object)
{
    if (auto* card = qobject_cast<TClientImageCard*>(object))
        return new CardAccessible(card);
    // The pane's card area holds the cards as a list holds its items.
    if (auto* area = qobject_cast<QScrollArea*>(object);
        area && qobject_cast<TFExplore*>(area->parentWidget()))
        return new QAccessibleWidget(area, QAccessible::List);
    // Null means the object is not handled here, so Qt goes on to its other factories.
    return nullptr;
}

} // namespace

void InstallCardAccessible()
{
    QAccessible::installFactory(CardFactory); // Qt keeps no factory twice
}

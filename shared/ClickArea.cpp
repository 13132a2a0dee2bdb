#include "ClickArea.h"

#include "FocusMark.h"

#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace
{

// A click area as the screen reader sees it: its role, its words, and a press action that
// clicks it.
class ClickAreaAccessible : public QAccessibleWidget
{
public:
    explicit ClickAreaAccessible(ClickArea* area) : QAccessibleWidget(area, area->SpokenRole()) {}

    ClickArea* Area() const { return static_cast<ClickArea*>(widget()); }

    QAccessible::Role role() const override { return Area()->SpokenRole(); }

    // A picture with no words, such as the Next area of the last step, is not read at all; a
    // choice says whether it is the one chosen.
    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        if (!Area()->IsButton() && Area()->accessibleName().isEmpty())
            s.invisible = true;
        if (role() == QAccessible::RadioButton) {
            s.checkable = true;
            s.checked = Area()->Checked();
        }
        return s;
    }

    QStringList actionNames() const override
    {
        if (!Area()->IsButton())
            return {};
        return {pressAction(), setFocusAction()};
    }

    void doAction(const QString& action) override
    {
        if (action == pressAction() && Area()->IsButton())
            Area()->Click();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* ClickAreaFactory(const QString&, QObject* object)
{
    if (auto* area = qobject_cast<ClickArea*>(object))
        return new ClickAreaAccessible(area);
    return nullptr;
}

} // namespace

ClickArea::ClickArea(const QString& name, const QRect& place, QWidget* parent) : QWidget(parent)
{
    QAccessible::installFactory(ClickAreaFactory); // once: Qt keeps no factory twice
    setObjectName(name);
    setGeometry(place);
    setCursor(Qt::PointingHandCursor);
    setAttribute(Qt::WA_NoSystemBackground);
    setAttribute(Qt::WA_TranslucentBackground);
    // Tab reaches it; a click leaves the focus where it was, as it always did.
    setFocusPolicy(Qt::TabFocus);
}

void ClickArea::SetSpoken(const QString& words, QAccessible::Role role)
{
    role_ = role;
    setFocusPolicy(IsButton() ? Qt::TabFocus : Qt::NoFocus);
    setAccessibleName(words);
}

void ClickArea::SetChecked(bool checked)
{
    if (checked_ == checked)
        return;
    checked_ = checked;
    QAccessible::State changed;
    changed.checked = true;
    QAccessibleStateChangeEvent event(this, changed);
    QAccessible::updateAccessibility(&event);
}

void ClickArea::SetFocusMarkPlace(const QRect& place, bool round)
{
    markPlace_ = place;
    markRound_ = round;
}

void ClickArea::mousePressEvent(QMouseEvent* event)
{
    click_.Press(*event);
}

void ClickArea::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.Release(*event, rect()))
        emit clicked();
}

void ClickArea::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        emit doubleClicked();
}

void ClickArea::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
    if (IsButton() && plain &&
        (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space)) {
        event->accept();
        emit clicked();
        return;
    }
    QWidget::keyPressEvent(event);
}

void ClickArea::paintEvent(QPaintEvent*)
{
    PaintFocusMark();
}

void ClickArea::PaintFocusMark()
{
    if (!FocusMarkShown(this))
        return;
    QPainter painter(this);
    DrawFocusMark(painter, markPlace_.isNull() ? rect() : markPlace_, markRound_);
}

#pragma once
// An invisible click area with a hand cursor, laid over a button drawn in a picture. For the
// keyboard it is a button: Tab reaches it, Enter and Space click it, and it shows the focus
// mark; a screen reader hears the words drawn under it.
#include <QAccessible>
#include <QWidget>

#include "LeftClick.h"

class ClickArea : public QWidget
{
    Q_OBJECT
public:
    ClickArea(const QString& name, const QRect& place, QWidget* parent);

    // The words drawn on the button, and what the screen reader calls it: a button takes the
    // focus; anything else (a plain picture) neither takes it nor acts, and without words the
    // screen reader passes it by.
    void SetSpoken(const QString& words, QAccessible::Role role = QAccessible::Button);
    QAccessible::Role SpokenRole() const { return role_; }
    // A button or one choice of several (a radio button): Tab reaches it and it acts.
    bool IsButton() const
    {
        return role_ == QAccessible::Button || role_ == QAccessible::RadioButton;
    }

    // A choice's state, for the screen reader: checked when it is the one chosen.
    void SetChecked(bool checked);
    bool Checked() const { return checked_; }

    // Where the focus mark goes, when not around the whole area: a round picture is marked by
    // a ring inside its outline.
    void SetFocusMarkPlace(const QRect& place, bool round);

    // What a click does, for the keyboard and the screen reader.
    void Click() { emit clicked(); }

signals:
    void clicked();
    void doubleClicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    // Draws the focus mark when it is due; a control that paints calls it last.
    void PaintFocusMark();

private:
    LeftClick click_;
    QAccessible::Role role_ = QAccessible::Button;
    QRect markPlace_;
    bool markRound_ = false;
    bool checked_ = false;
};

#pragma once
// The focus mark: where the keyboard focus is, drawn in the house colours for those who use
// the keyboard. A mouse user never sees it: a mouse press hides it until the next key.
#include <QRect>

class QAbstractScrollArea;
class QPainter;
class QWidget;

// True while the last input of the user was a key rather than a mouse press.
bool KeyboardInUse();

// Whether `control` shows its focus mark now: it has the focus, and the keyboard is in use.
bool FocusMarkShown(const QWidget* control);

// Draws the mark just inside `place`: a light line that shows on the dark blue of the pictures,
// edged in the house blue so that it also shows on white. A round mark is the ellipse inside
// `place`.
void DrawFocusMark(QPainter& painter, const QRect& place, bool round = false);

// The mark round the whole viewport of a list, or of another scrolled control, when it is due,
// whether or not an entry is current: its paintEvent calls it last, and its focus changes
// repaint the viewport.
void PaintViewportFocusMark(QAbstractScrollArea* control);

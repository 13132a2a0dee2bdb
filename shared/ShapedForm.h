#pragma once
// Borderless picture windows: no frame, no background, shaped by the picture's transparency.
#include <QPixmap>
#include <QRegion>
#include <QWidget>

#include <functional>

// The region of a picture's pixels whose alpha is at least `threshold`, moved by `offset`.
QRegion RegionFromAlpha(const QImage& picture, int threshold = 128, QPoint offset = {});

// Makes every picture window a window to the screen reader, and every plain frame inside a
// window a panel; before the first window is made.
void InstallPictureWindowAccessible();

// Removes frame and title bar, turns off background painting, sets the client size and
// centres the window on its screen.
void MakeBorderlessPictureForm(QWidget* form, QSize clientSize);

// Shapes the window to the opaque pixels of the picture shown at `offset`, in logical pixels
// whatever the picture's density.
void ShapeFormToPicture(QWidget* form, const QPixmap& picture, QPoint offset = {});

// Moves a borderless window when the user drags one of its pictures: a press there followed by
// a move beyond the drag distance moves the window with the mouse, through the window manager
// where it offers that; a press and release without such a move stays a click of the picture.
class WindowDrag : public QObject
{
public:
    explicit WindowDrag(QWidget* window);
    // The picture control that moves the window when dragged.
    void Watch(QWidget* picture);
    // Presses for which `keeps` is true (given the control and the place in it) are the
    // control's own: they never move the window.
    void LeavePresses(std::function<bool(const QObject*, QPoint)> keeps)
    {
        keeps_ = std::move(keeps);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* window_;
    bool pressed_ = false;
    bool moving_ = false;
    QPoint pressAt_;       // global position of the press
    QPoint windowAtPress_; // the window's place at the press
    std::function<bool(const QObject*, QPoint)> keeps_;
};

#include "ShapedForm.h"

#include "ScreenPicture.h"

#include <QAccessibleWidget>
#include <QApplication>
#include <QFrame>
#include <QImage>
#include <QMouseEvent>
#include <QScreen>
#include <QWindow>

QRegion RegionFromAlpha(const QImage& picture, int threshold, QPoint offset)
{
    const QImage img = picture.convertToFormat(QImage::Format_ARGB32);
    QRegion region;
    for (int y = 0; y < img.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(img.constScanLine(y));
        int runStart = -1;
        for (int x = 0; x <= img.width(); ++x) {
            const bool opaque = x < img.width() && qAlpha(line[x]) >= threshold;
            if (opaque && runStart < 0)
                runStart = x;
            if (!opaque && runStart >= 0) {
                region += QRect(runStart + offset.x(), y + offset.y(), x - runStart, 1);
                runStart = -1;
            }
        }
    }
    return region;
}

namespace
{
// A picture window (a plain widget as a window of its own) is a window to the screen reader,
// named by its title, as a framed one is.
QAccessibleInterface* PictureWindowFactory(const QString&, QObject* object)
{
    auto* form = qobject_cast<QWidget*>(object);
    if (form && form->isWindow() && form->metaObject()->superClass() == &QWidget::staticMetaObject)
        return new QAccessibleWidget(form, QAccessible::Window);
    // A plain frame inside a window (a panel holding controls) is a panel to the screen reader;
    // Qt's own calls it a border, which a reader announces as a frame, the role of windows.
    if (form && !form->isWindow() && form->metaObject() == &QFrame::staticMetaObject)
        return new QAccessibleWidget(form, QAccessible::Pane);
    return nullptr;
}
} // namespace

void InstallPictureWindowAccessible()
{
    QAccessible::installFactory(PictureWindowFactory); // Qt keeps no factory twice
}

void MakeBorderlessPictureForm(QWidget* form, QSize clientSize)
{
    InstallPictureWindowAccessible();
    form->setWindowFlag(Qt::FramelessWindowHint, true);
    form->setAttribute(Qt::WA_NoSystemBackground);
    form->setAutoFillBackground(false);
    form->setFixedSize(clientSize);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        form->move(area.center() - QPoint(clientSize.width() / 2, clientSize.height() / 2));
    }
}

void ShapeFormToPicture(QWidget* form, const QPixmap& picture, QPoint offset)
{
    if (picture.isNull())
        return;
    form->setMask(PictureOutline(picture, offset));
}

WindowDrag::WindowDrag(QWidget* window) : QObject(window), window_(window) {}

void WindowDrag::Watch(QWidget* picture)
{
    picture->installEventFilter(this);
}

bool WindowDrag::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        pressed_ = mouse->button() == Qt::LeftButton &&
                   !(keeps_ && keeps_(watched, mouse->position().toPoint()));
        moving_ = false;
        pressAt_ = mouse->globalPosition().toPoint();
        windowAtPress_ = window_->pos();
        return false; // the picture sees the press: without a move it becomes a click
    }
    case QEvent::MouseMove: {
        const auto* mouse = static_cast<QMouseEvent*>(event);
        if (!pressed_ || !(mouse->buttons() & Qt::LeftButton))
            return false;
        const QPoint moved = mouse->globalPosition().toPoint() - pressAt_;
        if (!moving_) {
            if (moved.manhattanLength() < QApplication::startDragDistance())
                return false;
            moving_ = true;
            // A window manager that moves windows itself does it as it moves framed ones.
            QWindow* handle = window_->windowHandle();
            if (handle && handle->startSystemMove()) {
                pressed_ = false;
                return true;
            }
        }
        window_->move(windowAtPress_ + moved);
        return true;
    }
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        // The end of a move is no click of the picture.
        const bool wasMoving = moving_;
        if (event->type() == QEvent::MouseButtonRelease) {
            pressed_ = false;
            moving_ = false;
        }
        return wasMoving;
    }
    default:
        return QObject::eventFilter(watched, event);
    }
}

#include "CardParts.h"

#include "CardPicture.h"

#include <QMouseEvent>
#include <QPainter>

void TCardPart::mousePressEvent(QMouseEvent* event)
{
    click_.Press(*event);
}

void TCardPart::mouseReleaseEvent(QMouseEvent* event)
{
    if (click_.Release(*event, rect()))
        emit Clicked();
}

TInnerPanel::TInnerPanel(QWidget* card, QColor color) : TCardPart(card), color_(color)
{
    setObjectName(QStringLiteral("InnerPanel"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TInnerPanel::SetCaption(const QString& caption)
{
    caption_ = caption;
    update();
}

void TInnerPanel::SetHint(const QString& hint, bool showHint)
{
    hint_ = hint;
    showHint_ = showHint;
    // A control without a tooltip shows its parent's: the picture and the title show this one.
    setToolTip(showHint ? hint : QString());
}

void TInnerPanel::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), color_);
    if (!caption_.isEmpty()) {
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignCenter, caption_);
    }
}

// The second press of a double click is no second click. The inner panel has no double-click
// action, and the double click must not reach the ring either.
void TInnerPanel::mouseDoubleClickEvent(QMouseEvent*)
{
    click_.Cancel();
}

TPictureView::TPictureView(QWidget* parent) : TCardPart(parent)
{
    setObjectName(QStringLiteral("PictureView"));
}

TPictureView::~TPictureView() = default;

void TPictureView::SetPicture(std::unique_ptr<TCardPicture> picture)
{
    picture_ = std::move(picture);
    asked_ = false;
    update();
}

void TPictureView::paintEvent(QPaintEvent*)
{
    if (!picture_)
        return;
    const QRect target = Stretch ? rect() : QRect(0, 0, picture_->Width(), picture_->Height());
    if (target.isEmpty())
        return;
    if (!picture_->Decoded() && !asked_) {
        asked_ = true;
        emit PixelsWanted(target.size());
    }
    // Without workers the pixels may have come at once.
    if (!picture_ || !picture_->Decoded())
        return;
    QPainter painter(this);
    picture_->Draw(painter, target);
}

void TPictureView::mousePressEvent(QMouseEvent* event)
{
    TCardPart::mousePressEvent(event);
    if (event->button() == Qt::RightButton)
        emit RightPressed();
}

// A double click is one click (its first press) and then the double click itself.
void TPictureView::mouseDoubleClickEvent(QMouseEvent* event)
{
    click_.Cancel();
    if (event->button() == Qt::LeftButton)
        emit DoubleClicked();
}

#pragma once
// The child controls of a thumbnail card: the inner panel and the picture view.
#include <QWidget>
#include <memory>

#include "LeftClick.h"

class TCardPicture;

// A part of a card that reports left clicks: a press and a release inside it.
class TCardPart : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

signals:
    void Clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

    LeftClick click_;
};

// A panel in a fixed colour with an optional centred caption; reports clicks.
class TInnerPanel : public TCardPart
{
    Q_OBJECT
public:
    TInnerPanel(QWidget* card, QColor color);

    QColor PanelColor() const { return color_; }
    const QString& Caption() const { return caption_; }
    void SetCaption(const QString& caption);
    void SetHint(const QString& hint, bool showHint);
    const QString& Hint() const { return hint_; }
    bool ShowHint() const { return showHint_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    QColor color_;
    QString caption_;
    QString hint_;
    bool showHint_ = false;
};

// Holds a picture and draws it stretched to its bounds; reports clicks, double clicks and
// presses of the right button. At its first draw it asks for the picture's pixels, which
// arrive later from the decode pool; until then it draws nothing.
class TPictureView : public TCardPart
{
    Q_OBJECT
public:
    explicit TPictureView(QWidget* parent);
    ~TPictureView() override;

    void SetPicture(std::unique_ptr<TCardPicture> picture);
    TCardPicture* Picture() const { return picture_.get(); }

    bool Stretch = true;
    bool Transparent = false;

signals:
    void DoubleClicked();
    void RightPressed();
    // The picture is to be drawn in a place of `target` and has no pixels yet. Asked once per
    // picture; the card answers by decoding it.
    void PixelsWanted(QSize target);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TCardPicture> picture_;
    bool asked_ = false;
};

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
// presses of the right button, and a picture that could not be decoded when first drawn.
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
    void DrawFailed();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;

private:
    std::unique_ptr<TCardPicture> picture_;
    bool broken_ = false;
};

#include "ImageCard.h"

#include <QColor>

QColor ToQColor(TColor c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }
TColor FromQColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

TClientImageCard::TClientImageCard(QWidget* owner) : QWidget(owner) {}
TClientImageCard::~TClientImageCard() = default;
void TClientImageCard::SetFilename(const std::string& value) { filename_ = value; }
void TClientImageCard::SetTitle(const std::string& value) { title_ = value; }
void TClientImageCard::SetBorderSize(int value) { borderSize_ = value; }
void TClientImageCard::SetSelected(bool value) { selected_ = value; }
TColor TClientImageCard::Color() const { return color_; }
void TClientImageCard::SetColor(TColor value) { color_ = value; parentColor_ = false; }
void TClientImageCard::SetParentColor(bool value) { parentColor_ = value; }
QWidget* TClientImageCard::InnerPanel() const { return nullptr; }
QWidget* TClientImageCard::PictureView() const { return nullptr; }
void TClientImageCard::DestroyPictureView() {}
void TClientImageCard::setVisible(bool visible) { QWidget::setVisible(visible); }
void TClientImageCard::FitPicture() {}
void TClientImageCard::LoadPicture() {}
void TClientImageCard::paintEvent(QPaintEvent*) {}
void TClientImageCard::enterEvent(QEnterEvent*) {}
void TClientImageCard::leaveEvent(QEvent*) {}
void TClientImageCard::mouseDoubleClickEvent(QMouseEvent*) {}
void TClientImageCard::DoCardClick() {}
void TClientImageCard::DoCardDblClick() { emit OnDblClick(this); }
void TClientImageCard::CreateParts() {}
bool TClientImageCard::PartsExist() const { return false; }

TImageCard::TImageCard(QWidget* owner) : TClientImageCard(owner) {}
TImageCard::~TImageCard() = default;
void TImageCard::SetTitle(const std::string& value) { TClientImageCard::SetTitle(value); }
void TImageCard::LoadPicture() {}
void TImageCard::paintEvent(QPaintEvent*) {}
void TImageCard::LayoutTitle() {}

#include "ImageCard.h"

#include "CardAccessible.h"
#include "CardDecodePool.h"
#include "CardGeometry.h"
#include "CardParts.h"
#include "CardPicture.h"
#include "Files.h"
#include "ImageCardList.h"
#include "PictureErrors.h"
#include "SYS_KORVEL.h"
#include "WinPath.h"
#include "WinString.h"

#include <QApplication>
#include <QEnterEvent>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>

namespace
{

// The default cursor again, whoever set another one.
void ResetApplicationCursor()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

} // namespace

QColor ToQColor(TColor c)
{
    return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
}

TColor FromQColor(const QColor& c)
{
    return TColor(c.red()) | (TColor(c.green()) << 8) | (TColor(c.blue()) << 16);
}

// ---- TClientImageCard ----

TClientImageCard::TClientImageCard(QWidget* owner) : QWidget(owner)
{
    InstallCardAccessible();
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TClientImageCard::~TClientImageCard()
{
    CancelDecode();
    hide();
    delete view_;
    view_ = nullptr;
    delete inner_;
    inner_ = nullptr;
}

void TClientImageCard::SetFilename(const std::string& value)
{
    // A quote in a file's own name reaches the card as its stand-in (WinNameOfHost), so only
    // the quotes around or inside a path given as on a command line go.
    std::string name;
    name.reserve(value.size());
    for (char c : value)
        if (c != '"')
            name += c;
    filename_ = std::move(name);
    if (view_)
        LoadPicture();
}

void TClientImageCard::SetTitle(const std::string& value)
{
    if (value != title_)
        title_ = value;
}

void TClientImageCard::SetBorderSize(int value)
{
    borderSize_ = value;
    if (PartsExist()) {
        inner_->setGeometry(rect().adjusted(value, value, -value, -value));
        FitPicture();
    }
}

void TClientImageCard::resizeEvent(QResizeEvent*)
{
    // The inner panel is anchored to all four sides of the card.
    if (inner_)
        inner_->setGeometry(rect().adjusted(borderSize_, borderSize_, -borderSize_, -borderSize_));
}

TColor TClientImageCard::Color() const
{
    if (parentColor_ && parentWidget())
        return FromQColor(parentWidget()->palette().color(QPalette::Window));
    if (parentColor_)
        return FromQColor(palette().color(QPalette::Window));
    return color_;
}

void TClientImageCard::SetColor(TColor value)
{
    color_ = value;
    parentColor_ = false;
    update();
}

void TClientImageCard::SetParentColor(bool value)
{
    if (value == parentColor_)
        return;
    if (!value)
        color_ = Color();
    parentColor_ = value;
    update();
}

void TClientImageCard::SetSelected(bool value)
{
    selected_ = value;
    ReportState();
    if (!PartsExist())
        return; // CreateParts shows the selection at the first paint
    if (value)
        SetColor(SelectedColor);
    else
        SetParentColor(true);
}

void TClientImageCard::SetFailed(bool value)
{
    failed_ = value;
    ReportState();
}

TCardFailure TClientImageCard::FailureKind() const
{
    if (!failed_)
        return TCardFailure::None;
    if (!errorShown_)
        return TCardFailure::Failed;
    return tooLarge_ ? TCardFailure::TooLarge : TCardFailure::CannotOpen;
}

void TClientImageCard::ReportState()
{
    if (ownerList_)
        ownerList_->CardStateChanged(this);
}

void TClientImageCard::RestoreState(bool selected, TCardFailure failure)
{
    selected_ = selected;
    if (failure == TCardFailure::None)
        return;
    CreateParts();
    if (failure == TCardFailure::Failed) {
        DestroyPictureView();
        failed_ = true;
    } else {
        ShowLoadError(failure == TCardFailure::TooLarge);
    }
}

bool TClientImageCard::CanFocus() const
{
    return window() != this && isVisible() && isEnabled();
}

void TClientImageCard::DestroyPictureView()
{
    CancelDecode();
    delete view_;
    view_ = nullptr;
}

void TClientImageCard::setVisible(bool visible)
{
    if (visible)
        FitPicture();
    QWidget::setVisible(visible);
}

void TClientImageCard::CreateParts()
{
    if (view_)
        return;
    if (!inner_) {
        // The inner panel takes the card's own colour, not the hover colour of a pointer
        // that entered before this first paint.
        inner_ = new TInnerPanel(this, ToQColor(hoverLit_ ? SavedColor : Color()));
        inner_->hide();
        inner_->setGeometry(rect().adjusted(borderSize_, borderSize_, -borderSize_, -borderSize_));
    }
    view_ = new TPictureView(inner_);
    view_->setGeometry(0, 0, 1600, 1200);
    view_->Stretch = true;
    connect(view_, &TPictureView::PixelsWanted, this, &TClientImageCard::StartDecode);
    if (selected_)
        SetSelected(true);
    inner_->show();
}

void TClientImageCard::LoadPicture()
{
    if (!CanFocus() || failed_ || loading_)
        return;
    loading_ = true;
    try {
        if (!PartsExist())
            CreateParts();
        // Nothing at all under the name: the card stays empty and shows no error. A folder
        // that carries a picture's name is something that cannot be opened.
        if (view_ && (platform::FileExists(filename_) || platform::DirectoryExists(filename_))) {
            try {
                view_->Stretch = true;
                view_->Transparent = true;
                CancelDecode();
                view_->SetPicture(TCardPicture::Open(filename_));
                TCardPicture* picture = view_->Picture();
                // Larger pictures are refused before anything is decoded.
                if (!picture->SizeAllowed())
                    throw PictureTooLarge(filename_);
                FitPicture();
                picture->SetFastJpeg(!highQuality_);
                const std::string hint =
                    Hint.empty() ? platform::ShownName(platform::UpperCase(NameFromPath(filename_)))
                                 : Hint;
                inner_->SetHint(QString::fromStdString(hint), ShowHint);
            } catch (const PictureTooLarge&) {
                ShowLoadError(true);
            } catch (const std::exception&) {
                ShowLoadError(false);
            }
        }
    } catch (...) {
        loading_ = false;
        ResetApplicationCursor();
        throw;
    }
    loading_ = false;
    ResetApplicationCursor();
}

void TClientImageCard::ShowLoadError(bool tooLarge)
{
    failed_ = true;
    errorShown_ = true;
    tooLarge_ = tooLarge;
    DestroyPictureView();
    ReportState();
    if (!inner_)
        return;
    const QString name = QString::fromStdString(
        platform::ShownName(platform::UpperCase(platform::ExtractFileName(filename_))));
    if (tooLarge) {
        inner_->SetCaption(QStringLiteral("Too large"));
        inner_->SetHint(name + QStringLiteral(" too large to edit"), true);
    } else {
        inner_->SetCaption(QStringLiteral("ERROR"));
        inner_->SetHint(name + QStringLiteral(" can not be opened"), true);
    }
}

void TClientImageCard::PictureDrawFailed()
{
    if (!failed_) {
        ShowLoadError(false);
        update();
    }
}

void TClientImageCard::StartDecode(QSize target)
{
    const TCardPicture* picture = view_ ? view_->Picture() : nullptr;
    if (!picture || failed_)
        return;
    CancelDecode();
    decodeCancel_ = PictureCancel();
    auto job = picture->DecodeJob(target, view_->Transparent, decodeCancel_);
    auto pixels = std::make_shared<TCardPixels>();
    decodePool_ = &CardDecodePool::Shared();
    decodeTicket_ = decodePool_->Submit(
        this, [job = std::move(job), pixels] { *pixels = job(); },
        [this, picture, pixels] {
            decodeTicket_ = 0;
            DecodeEnded(picture, std::move(*pixels));
        });
}

void TClientImageCard::DecodeEnded(const TCardPicture* picture, TCardPixels pixels)
{
    if (!view_ || view_->Picture() != picture)
        return;
    if (pixels.Failed) {
        // The error state replaces the picture view, which may be painting right now.
        QMetaObject::invokeMethod(this, &TClientImageCard::PictureDrawFailed, Qt::QueuedConnection);
        return;
    }
    view_->Picture()->Accept(std::move(pixels));
    view_->update();
    update(); // the card's next paint fits the picture to its decoded size
}

void TClientImageCard::CancelDecode()
{
    // A decode that runs now ends at its next row group, so that a worker is free at once and
    // a closing program does not wait for it.
    decodeCancel_.Cancel();
    if (decodeTicket_ && decodePool_)
        decodePool_->Cancel(decodeTicket_);
    decodeTicket_ = 0;
}

void TClientImageCard::FitPicture()
{
    if (failed_ || !view_ || !inner_)
        return;
    const TCardPicture* picture = view_->Picture();
    const int pw = picture ? picture->Width() : 0;
    const int ph = picture ? picture->Height() : 0;
    if (const auto place = FitPictureRect(pw, ph, inner_->width(), inner_->height()))
        view_->setGeometry(*place);
}

void TClientImageCard::paintEvent(QPaintEvent*)
{
    {
        QPainter painter(this);
        painter.fillRect(rect(), ToQColor(Color()));
    }
    if (failed_)
        return;
    if (!PartsExist()) {
        try {
            CreateParts();
            LoadPicture();
        } catch (...) {
            DestroyPictureView();
            SetFailed(true);
        }
    }
    FitPicture();
}

void TClientImageCard::enterEvent(QEnterEvent*)
{
    if (borderSize_ == 0 || selected_)
        return;
    SavedColor = Color();
    if (borderSize_ > 0) {
        SetColor(MouseOverColor);
        hoverLit_ = true;
    }
}

void TClientImageCard::leaveEvent(QEvent*)
{
    if (borderSize_ == 0)
        return;
    hoverLit_ = false;
    if (selected_)
        SetColor(SelectedColor);
    else if (SavedColor != Color())
        SetColor(SavedColor);
}

// A double click on the ring goes straight on; a single click there does nothing.
void TClientImageCard::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        DoCardDblClick();
}

void TClientImageCard::DoCardClick()
{
    emit OnClick(this);
}

void TClientImageCard::DoCardDblClick()
{
    emit OnDblClick(this);
}

void TClientImageCard::SetKeyboardCurrent(bool value)
{
    if (keyboardCurrent_ == value)
        return;
    keyboardCurrent_ = value;
    if (QWidget* area = parentWidget())
        area->update(
            geometry().adjusted(-kFocusMarkGap, -kFocusMarkGap, kFocusMarkGap, kFocusMarkGap));
}

QString TClientImageCard::SpokenState() const
{
    QStringList words;
    if (inner_ && !inner_->Caption().isEmpty())
        words << inner_->Caption();
    if (selected_)
        words << QStringLiteral("selected");
    return words.join(QStringLiteral(", "));
}

// ---- TImageCard ----

TImageCard::TImageCard(QWidget* owner) : TClientImageCard(owner) {}

TImageCard::~TImageCard()
{
    delete titleLabel_;
    titleLabel_ = nullptr;
}

void TImageCard::SetTitle(const std::string& value)
{
    if (value == Title())
        return;
    TClientImageCard::SetTitle(value);
    if (PartsExist()) {
        delete titleLabel_;
        titleLabel_ = nullptr;
        LayoutTitle();
    }
}

void TImageCard::LoadPicture()
{
    TClientImageCard::LoadPicture();
    if (!Failed())
        WireClicks();
}

void TImageCard::WireClicks()
{
    if (view_) {
        connect(view_, &TPictureView::Clicked, this, &TImageCard::DoCardClick,
                Qt::UniqueConnection);
        connect(view_, &TPictureView::RightPressed, this, &TImageCard::DoCardClick,
                Qt::UniqueConnection);
        connect(view_, &TPictureView::DoubleClicked, this, &TImageCard::DoCardDblClick,
                Qt::UniqueConnection);
    }
    if (inner_)
        connect(inner_, &TInnerPanel::Clicked, this, &TImageCard::DoCardClick,
                Qt::UniqueConnection);
}

void TImageCard::paintEvent(QPaintEvent* event)
{
    TClientImageCard::paintEvent(event);
    if (Failed()) {
        // A failed card can still be selected by a click on its inner panel.
        if (inner_)
            connect(inner_, &TInnerPanel::Clicked, this, &TImageCard::DoCardClick,
                    Qt::UniqueConnection);
        if (titleLabel_)
            titleLabel_->hide();
        return;
    }
    LayoutTitle();
}

void TImageCard::LayoutTitle()
{
    if (!inner_)
        return;
    if (titleLabel_ && titleLabel_->isHidden() == ShowTitle)
        titleLabel_->setVisible(ShowTitle);
    if (!ShowTitle || Title().empty())
        return;
    if (!titleLabel_) {
        titleLabel_ = new QLabel(inner_);
        titleLabel_->setObjectName(QStringLiteral("TitleLabel"));
        titleLabel_->setTextFormat(Qt::PlainText); // a name, never HTML
        titleLabel_->hide();
        titleLabel_->setFrameStyle(QFrame::Box | QFrame::Plain);
        titleLabel_->setLineWidth(1);
        titleLabel_->setAutoFillBackground(true);
        QPalette palette = titleLabel_->palette();
        palette.setColor(QPalette::Window, ToQColor(16777215));
        palette.setColor(QPalette::WindowText, Qt::black);
        titleLabel_->setPalette(palette);
        titleLabel_->setAlignment(Qt::AlignCenter);
        // A click on the title does nothing, not even on the panel behind it.
        titleLabel_->setAttribute(Qt::WA_NoMousePropagation);
        QFont font = titleLabel_->font();
        font.setPointSize(6);
        titleLabel_->setFont(font);
    }
    // Work out the text and the place first and change the label only where they differ, so
    // that laying out on every paint never starts another paint.
    const int inner = width() - 2 * BorderSize();
    const int top = height() - 22;
    const QFontMetrics metrics(titleLabel_->font());
    const int extra = 2 * titleLabel_->frameWidth() + 2 * titleLabel_->margin();
    auto widthOf = [&](const QString& text) { return metrics.horizontalAdvance(text) + extra; };
    QString text = QString::fromStdString(platform::ShownName(Title()));
    if (widthOf(text) > inner) {
        text += QStringLiteral("...");
        while (widthOf(text) > inner && text.size() > 3)
            text = text.left(std::max<qsizetype>(0, text.size() - 4)) + QStringLiteral("...");
    }
    const int height = metrics.height() + extra;
    const int labelWidth = std::max(widthOf(text), inner);
    if (titleLabel_->text() != text)
        titleLabel_->setText(text);
    const QRect place(0, top, labelWidth, height);
    if (titleLabel_->geometry() != place)
        titleLabel_->setGeometry(place);
    if (titleLabel_->isHidden())
        titleLabel_->show();
}

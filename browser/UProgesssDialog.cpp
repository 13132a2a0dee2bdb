#include "UProgesssDialog.h"

#include "HouseStyle.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>

namespace
{
// The window's outer height of 112 pixels less a caption bar and the dialog frame.
constexpr int kClientWidth = 293;
constexpr int kClientHeight = 85;
} // namespace

TProgressDialog::TProgressDialog()
    : QWidget(nullptr,
              Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("ProgressDialog"));
    setWindowTitle(QStringLiteral("Progress"));
    setAttribute(Qt::WA_DeleteOnClose, false);
    setFont(HouseDialogFont());
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(240, 240, 240)); // clBtnFace
    setPalette(palette);
    setAutoFillBackground(true);

    Label1 = new QLabel(this);
    Label1->setObjectName(QStringLiteral("Label1"));
    Label1->setGeometry(24, 16, 241, 31);
    Label1->setWordWrap(true);
    Label1->setTextFormat(Qt::PlainText);
    Label1->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setGeometry(24, 45, 249, 20);
    Panel1->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    Panel1->setLineWidth(1);

    Gauge1 = new QProgressBar(Panel1);
    Gauge1->setObjectName(QStringLiteral("Gauge1"));
    Gauge1->setGeometry(1, 1, 247, 18);
    Gauge1->setOrientation(Qt::Horizontal);
    Gauge1->setRange(0, 0);
    Gauge1->setTextVisible(true);
    Gauge1->setAlignment(Qt::AlignCenter);
    // Silver ground, bar in 0,128,192, as the old gauge drew it.
    Gauge1->setStyleSheet(
        QStringLiteral("QProgressBar { background: #C0C0C0; border: none; color: black; }"
                       "QProgressBar::chunk { background: #0080C0; }"));

    setFixedSize(kClientWidth, kClientHeight);
    FormCreate();
}

TProgressDialog::~TProgressDialog()
{
    FormDestroy();
}

void TProgressDialog::FormCreate()
{
    SetText("Please wait...");
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

void TProgressDialog::FormDestroy()
{
    while (QApplication::overrideCursor())
        QApplication::restoreOverrideCursor();
}

void TProgressDialog::SetMax(int max)
{
    Gauge1->setMaximum(std::max(0, max));
    Gauge1->setMinimum(0);
    // A gauge of maximum 0 still shows an empty bar rather than a busy indicator.
    if (max <= 0)
        Gauge1->setRange(0, 1);
}

void TProgressDialog::SetText(const std::string& text)
{
    text_ = text;
    Label1->setText(QString::fromStdString(text));
}

void TProgressDialog::ShowProgress()
{
    progress_ = 0;
    Gauge1->setValue(0);
    show();
    repaint();
    pumped_ = false;
}

// The gauge counts every step, but the window system hears of it at most once a frame: the
// first time at the second step, then once a frame has passed. Events are handled then, and
// the gauge is repainted, so that a selection of 100,000 cards costs the cards' time alone.
void TProgressDialog::Step()
{
    progress_ = std::min(progress_ + 1, Gauge1->maximum());
    if (++stepsSincePump_ < 2 || (pumped_ && !sincePump_.hasExpired(kFrameMs)))
        return;
    Gauge1->setValue(progress_);
    QCoreApplication::processEvents();
    stepsSincePump_ = 0;
    pumped_ = true;
    sincePump_.start();
    Gauge1->repaint();
}

int TProgressDialog::Progress() const
{
    return progress_;
}
int TProgressDialog::Max() const
{
    return Gauge1->maximum();
}

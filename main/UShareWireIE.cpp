#include "UShareWireIE.h"

#include "HandOffPage.h"
#include "HandOffServer.h"
#include "LateModules.h"
#include "PushPageAddress.h"
#include "PushPageBrowser.h"
#include "WebEngineStart.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QShortcut>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

#include <utility>
#include <vector>

namespace
{

// Outer size in pixels, window frame included; the constructor uses it as a first size and
// showEvent corrects it.
constexpr QSize kOuterSize(311, 530);

std::function<void(const std::string&)>& ShowHandler()
{
    // A static inside the function is made on first use, so it does not depend on the order in
    // which files initialise their globals. All windows share it.
    static std::function<void(const std::string&)> handler;
    return handler;
}

std::function<void(TfrmShareWireIE&, bool)>& LoadedHandler()
{
    static std::function<void(TfrmShareWireIE&, bool)> handler;
    return handler;
}

} // namespace

TfrmShareWireIE::TfrmShareWireIE(std::string pushPageHost, std::string productId, QWidget* parent)
    : QDialog(parent), pushPageHost_(std::move(pushPageHost)), productId_(std::move(productId))
{
    setObjectName(QStringLiteral("frmShareWireIE"));
    setWindowTitle(QStringLiteral("Get my mobile wallpaper"));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint);
    setModal(true);

    PrepareWebEngine();
    QString whyNot;
    browser_ = NewPushPageBrowser(this, whyNot);
    if (browser_) {
        WebBrowser1 = browser_->View();
    } else {
        auto* note = new QLabel(
            QStringLiteral("The page cannot be shown: the web browser could not be loaded (") +
                whyNot + QStringLiteral(")."),
            this);
        note->setTextFormat(Qt::PlainText); // the loader's reason may name any path
        note->setWordWrap(true);
        note->setAlignment(Qt::AlignCenter);
        note->setMargin(12);
        WebBrowser1 = note;
    }
    WebBrowser1->setObjectName(QStringLiteral("WebBrowser1"));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(WebBrowser1);
    resize(kOuterSize);

    // Escape closes it like any other dialog, also while the page has the keyboard.
    auto* close = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    close->setContext(Qt::WindowShortcut);
    connect(close, &QShortcut::activated, this, &QDialog::reject);

    if (browser_)
        browser_->OnLoadFinished([this](bool ok) {
            if (LoadedHandler())
                LoadedHandler()(*this, ok);
        });
}

// Leaves host and product id empty, which ShowPage and ShowHandOff never read; ShowPushPage needs
// the other constructor.
TfrmShareWireIE::TfrmShareWireIE(QWidget* parent) : TfrmShareWireIE({}, {}, parent) {}

void TfrmShareWireIE::ShowPushPage(const std::string& fileName)
{
    ShowPage(PushPageAddress(pushPageHost_, productId_, fileName));
}

void TfrmShareWireIE::ShowPage(const std::string& address)
{
    // The window tells the screen reader what it is; the page's own text is read inside it.
    setAccessibleDescription(QStringLiteral("The page that sends your wallpaper to your mobile: ") +
                             QString::fromStdString(address));
    if (ShowHandler()) {
        ShowHandler()(address);
        return;
    }
    if (browser_)
        browser_->Open(QUrl::fromEncoded(QByteArray::fromStdString(address)));
    exec();
}

void TfrmShareWireIE::ShowHandOff(const std::string& html, HandOffServer& server)
{
    if (ShowHandler()) {
        ShowHandler()(server.Url());
        return;
    }
    // Set straight into the view: the page needs nothing from any server, and the token is
    // never in an address the browser keeps.
    if (!browser_) {
        // No page and so no QR code: the address is given as text, for the phone's browser.
        if (auto* note = qobject_cast<QLabel*>(WebBrowser1)) {
            QString text = note->text() + QStringLiteral("\n\nOpen this address on your phone:\n") +
                           QString::fromStdString(server.Url());
            const std::vector<std::string> urls = server.Urls();
            if (urls.size() > 1)
                text += QStringLiteral("\n\nOr, on another of this computer's networks:");
            for (std::size_t i = 1; i < urls.size(); ++i)
                text += QStringLiteral("\n") + QString::fromStdString(urls[i]);
            note->setText(text);
            note->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
        }
        exec();
        return;
    }
    browser_->SetHtml(QString::fromStdString(html), QUrl(QStringLiteral("about:blank")));
    // The page's own text does not reach the screen reader: the window says it instead.
    QString address = QString::fromStdString(server.Url());
    const std::vector<std::string> urls = server.Urls();
    for (std::size_t i = 1; i < urls.size(); ++i)
        address += (i == 1 ? QStringLiteral("; other addresses of this computer: ")
                           : QStringLiteral(", ")) +
                   QString::fromStdString(urls[i]);
    const auto speak = [this, &address](const QString& state) {
        setAccessibleDescription(state + QStringLiteral(": ") + address);
        WebBrowser1->setAccessibleName(state);
        WebBrowser1->setAccessibleDescription(address);
    };
    speak(QStringLiteral("Waiting for your phone"));
    bool loaded = false;
    bool received = false;
    const auto loading = browser_->OnLoadFinished([&loaded](bool) { loaded = true; });
    QTimer watch(this); // a child, so that a test can count its looks at the server
    watch.setObjectName(QStringLiteral("watch"));
    connect(&watch, &QTimer::timeout, this, [this, &server, &loaded, &received, &speak] {
        if (!loaded)
            return; // a script before the page is there would be lost
        if (!received && server.CompletedDownloads() > 0) {
            received = true;
            browser_->RunScript(QString::fromLatin1(kShowReceivedScript));
            speak(QStringLiteral("Received"));
        }
        if (server.Running() && server.IdleTooLong()) {
            server.Stop();
            if (!received) {
                browser_->RunScript(QString::fromLatin1(kShowExpiredScript));
                speak(QStringLiteral("This address has stopped working. Close this window and "
                                     "press Send it! again."));
            }
        }
    });
    watch.start(250);
    exec();
    disconnect(loading);
}

void TfrmShareWireIE::showEvent(QShowEvent* event)
{
    // Runs at each show, so a size or place the user gave the window earlier is replaced. With a
    // frame that adds 16 x 39, for example, the inside becomes 295 x 491 and the outside stays 311
    // x 530.
    QDialog::showEvent(event);
    // The outer size includes the window manager's frame, known only once shown.
    const QSize frame = frameGeometry().size() - geometry().size();
    resize(kOuterSize - frame);
    if (const QScreen* screen =
            this->screen() ? this->screen() : QGuiApplication::primaryScreen()) {
        QRect outer(QPoint(), kOuterSize);
        outer.moveCenter(screen->availableGeometry().center());
        move(outer.topLeft());
    }
}

void TfrmShareWireIE::SetShowHandlerForTests(std::function<void(const std::string&)> handler)
{
    ShowHandler() = std::move(handler);
}

void TfrmShareWireIE::SetLoadedHandlerForTests(std::function<void(TfrmShareWireIE&, bool)> handler)
{
    LoadedHandler() = std::move(handler);
}

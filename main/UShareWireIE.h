#pragma once
// The push page window: the push service's page for one uploaded wallpaper, or the hand-off
// page of one wallpaper served on the local network, in a small modal browser window.
#include <QDialog>

#include <functional>
#include <string>

class HandOffServer;
class PushPageBrowser;

// "Get my mobile wallpaper": a sizeable 311 x 530 window, centred, filled by WebBrowser1.
class TfrmShareWireIE : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmShareWireIE(QWidget* parent = nullptr);
    TfrmShareWireIE(std::string pushPageHost, std::string productId, QWidget* parent = nullptr);

    // Opens the page for the uploaded file name and waits until the user closes the window.
    void ShowPushPage(const std::string& fileName);
    // Opens the page at a ready address and waits until the user closes the window.
    void ShowPage(const std::string& address);
    // Shows the hand-off page and waits until the user closes the window. While it waits, the
    // page turns to "Received" within a second of the server's first complete download, and
    // the server is stopped once it has had no request for its idle time.
    void ShowHandOff(const std::string& html, HandOffServer& server);

    // The browser's widget; when the browser cannot be loaded, a note that says why.
    QWidget* WebBrowser1 = nullptr;
    // The browser itself, or nullptr when it could not be loaded.
    PushPageBrowser* Browser() const { return browser_; }

    // ---- Test seams ----
    // While set, ShowPushPage and ShowHandOff hand their address here and show nothing.
    static void SetShowHandlerForTests(std::function<void(const std::string& address)> handler);
    // While set, this runs each time a page of a shown window has finished loading (ok tells
    // whether it loaded); it may look at the window and close it.
    static void SetLoadedHandlerForTests(std::function<void(TfrmShareWireIE&, bool ok)> handler);

protected:
    void showEvent(QShowEvent* event) override;

private:
    PushPageBrowser* browser_ = nullptr;
    std::string pushPageHost_;
    std::string productId_;
};

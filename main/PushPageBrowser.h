#pragma once
// The push page window's browser. The web engine is a large set of libraries that the wizard
// needs only after Send it!, so the browser is a module of its own, carried inside the program
// and loaded when the push page window is first made; the window talks to it through this.
#include <QMetaObject>
#include <QString>
#include <QUrl>
#include <QVariant>

#include <functional>

class QWidget;

class PushPageBrowser
{
public:
    virtual ~PushPageBrowser() = default;

    // The browser's widget, owned by the parent it was made with.
    virtual QWidget* View() = 0;
    virtual void Open(const QUrl& address) = 0;
    // Shows the page from its text; base is the address it is taken to come from.
    virtual void SetHtml(const QString& html, const QUrl& base) = 0;
    // Runs a script in the shown page; done, when given, gets its result.
    virtual void RunScript(const QString& script,
                           std::function<void(const QVariant&)> done = {}) = 0;
    virtual QString Title() const = 0;
    // Calls handler each time a page has finished loading, with whether it loaded.
    virtual QMetaObject::Connection OnLoadFinished(std::function<void(bool ok)> handler) = 0;
};

// The module's one entry point, by this name: makes a browser whose widget has this parent.
using MakePushPageBrowserFunction = PushPageBrowser*(QWidget* parent);
inline constexpr const char kMakePushPageBrowserSymbol[] = "trovik_make_push_page_browser";

// The push page's browser over the web engine, and the only code that includes it. It is built
// as a module of its own that the program carries and loads on first use (LateModules).
#include "PushPageBrowser.h"

#include <QWebEnginePage>
#include <QWebEngineView>

#include <type_traits>

namespace
{

class WebEnginePushPageBrowser final : public QWebEngineView, public PushPageBrowser
{
public:
    explicit WebEnginePushPageBrowser(QWidget* parent) : QWebEngineView(parent) {}

    QWidget* View() override { return this; }

    void Open(const QUrl& address) override { setUrl(address); }

    void SetHtml(const QString& html, const QUrl& base) override { setHtml(html, base); }

    void RunScript(const QString& script, std::function<void(const QVariant&)> done) override
    {
        if (done)
            page()->runJavaScript(
                script, [done = std::move(done)](const QVariant& result) { done(result); });
        else
            page()->runJavaScript(script);
    }

    QString Title() const override { return title(); }

    QMetaObject::Connection OnLoadFinished(std::function<void(bool)> handler) override
    {
        return connect(this, &QWebEngineView::loadFinished, this,
                       [handler = std::move(handler)](bool ok) { handler(ok); });
    }
};

} // namespace

extern "C" Q_DECL_EXPORT PushPageBrowser* trovik_make_push_page_browser(QWidget* parent)
{
    // On Linux the web engine hands its pages to the screen reader only when asked to, before
    // its first view; it then does so while a screen reader is running, and costs nothing else.
    if (!qEnvironmentVariableIsSet("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY"))
        qputenv("QTWEBENGINE_ENABLE_LINUX_ACCESSIBILITY", "1");
    return new WebEnginePushPageBrowser(parent);
}

// The program calls it through this type.
static_assert(std::is_same_v<decltype(trovik_make_push_page_browser), MakePushPageBrowserFunction>);

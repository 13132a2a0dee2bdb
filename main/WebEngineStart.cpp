#include "WebEngineStart.h"

#include "LateModules.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOpenGLContext>
#include <QSurfaceFormat>
#include <QTimer>

// Qt's own setter of the shared context, exported for its modules (the web engine sets the
// context the same way) and read by QGuiApplication: a context set here keeps it from making
// one of its own.
Q_GUI_EXPORT void qt_gl_set_global_share_context(QOpenGLContext* context);

namespace
{
QOpenGLContext* deferred = nullptr;
bool created = false;
// Long enough for the step that asks to be painted, far shorter than a user takes to read it.
constexpr int kPrepareDelayMs = 400;
} // namespace

void DeferSharedOpenGLContext()
{
    if (QOpenGLContext::globalShareContext())
        return;
    // Lives as long as the application, as the one Qt makes does.
    deferred = new QOpenGLContext;
    qt_gl_set_global_share_context(deferred);
    qAddPostRoutine([] {
        qt_gl_set_global_share_context(nullptr);
        delete deferred;
        deferred = nullptr;
    });
}

void PrepareWebEngine()
{
    if (!deferred || created || QOpenGLContext::globalShareContext() != deferred)
        return;
    created = true;
    // Made before any screen existed: it gets one now. Without OpenGL it stays invalid, and
    // the browser draws without sharing, as it would with no context from Qt.
    deferred->setScreen(QGuiApplication::primaryScreen());
    deferred->setFormat(QSurfaceFormat::defaultFormat());
    deferred->create();
}

void PrepareWebEngineSoon(QObject* owner)
{
    // Only where the start of the web engine was deferred: the program, not its tests.
    static bool asked = false;
    if (!deferred || asked)
        return;
    asked = true;
    QTimer::singleShot(kPrepareDelayMs, owner, [] {
        PrepareWebEngine();
        LoadPushPageModule();
    });
}

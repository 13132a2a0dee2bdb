#pragma once
// The push page's browser engine needs one OpenGL context that all others share. Qt makes it
// while the application object is made, which loads the whole software renderer at every start
// of the wizard although most runs show no web page until Send it!. Here the shared context is
// handed to Qt empty before the application exists, and created only when the browser is first
// needed.
class QObject;

// Before the QApplication, after Qt::AA_ShareOpenGLContexts: the shared context, still to create.
void DeferSharedOpenGLContext();

// Creates the shared context if nothing has yet; before the first browser view. Cheap after
// the first call, and nothing at all where Qt made the context itself.
void PrepareWebEngine();

// The same a moment from now, from the event loop, and the browser's module loaded with it: the
// step that will need the browser soon paints first, and the push page then opens as fast as it
// did with the context made and the web engine loaded at start.
void PrepareWebEngineSoon(QObject* owner);

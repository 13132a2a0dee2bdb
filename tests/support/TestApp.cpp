#include "TestApp.h"

#include "FontSubstitutes.h"

#include <QApplication>

QApplication& TestApp()
{
    static int argc = 1;
    static char name[] = "trovik-test";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
        InstallFontSubstitutes();
        return new QApplication(argc, argv);
    }();
    return *app;
}

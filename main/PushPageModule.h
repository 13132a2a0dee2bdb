#pragma once
// The push page's browser module, carried inside the program: loaded the first time a browser is
// made, so that the web engine's libraries load after Send it! and not at every start.
#include <QString>

class PushPageBrowser;
class QWidget;

// A browser whose widget has this parent, or nullptr with the reason in whyNot when the module
// cannot be loaded (the web engine's libraries missing, for one).
PushPageBrowser* NewPushPageBrowser(QWidget* parent, QString& whyNot);

// Loads the module now if it is not loaded yet, so that the first browser is made at once.
void LoadPushPageModule();

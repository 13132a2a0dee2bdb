#pragma once
// The parts of the wizard that most runs need late or never, each a module of its own carried
// inside the program and loaded from memory the first time it is needed, so that their libraries
// do not load at every start: the push page's browser (the web engine) and the tune's player
// (the sound system).
#include <QString>

class PushPageBrowser;
class QObject;
class QWidget;
class TunePlayer;

// A browser whose widget has this parent, or nullptr with the reason in whyNot when its module
// cannot be loaded (the web engine's libraries missing, for one).
PushPageBrowser* NewPushPageBrowser(QWidget* parent, QString& whyNot);

// Loads the browser's module now if it is not loaded yet, so that the first browser is made at
// once.
void LoadPushPageModule();

// A tune player owned by parent, or nullptr with the reason in whyNot.
TunePlayer* NewTunePlayer(QObject* parent, QString& whyNot);

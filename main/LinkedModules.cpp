// The push page's browser and the tune's player linked into the program the ordinary way
// (-DTROVIK_CARRIED_MODULES=OFF), in place of LateModules.cpp: for debugging, and for packagers
// whose tools read a program's libraries from its file. The same entry points as the carried
// modules, called directly; their libraries load at the program's start.
#include "LateModules.h"

#include "PushPageBrowser.h"
#include "TunePlayer.h"

extern "C" PushPageBrowser* trovik_make_push_page_browser(QWidget* parent);
extern "C" TunePlayer* trovik_make_tune_player(QObject* parent);

PushPageBrowser* NewPushPageBrowser(QWidget* parent, QString&)
{
    return trovik_make_push_page_browser(parent);
}

void LoadPushPageModule() {}

TunePlayer* NewTunePlayer(QObject* parent, QString&)
{
    return trovik_make_tune_player(parent);
}

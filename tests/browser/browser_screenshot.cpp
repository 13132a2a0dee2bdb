// Shows the explore pane as the wizard holds it, on a folder given as a host path, and saves
// a picture of it: browser_screenshot <host folder> <output.png> [selected card index]
// With the folder "--progress", it saves the progress window of selecting all instead.
#include "FontSubstitutes.h"
#include "ImageCard.h"
#include "ImageCardList.h"
#include "UExplore.h"
#include "UProgesssDialog.h"
#include "WinPath.h"

#include <QApplication>
#include <QTimer>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <thread>

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <host folder> <output.png> [selected]\n", argv[0]);
        return 2;
    }
    QApplication::setAttribute(Qt::AA_ShareOpenGLContexts);
    QApplication app(argc, argv);
    InstallFontSubstitutes();
    if (std::string(argv[1]) == "--progress") {
        TProgressDialog dialog;
        dialog.SetMax(30);
        dialog.ShowProgress();
        // The gauge shows its count once a frame: the last step comes a frame later.
        for (int i = 0; i < 11; ++i)
            dialog.Step();
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        dialog.Step();
        QTimer::singleShot(300, [&] {
            dialog.grab().save(QString::fromLocal8Bit(argv[2]));
            app.quit();
        });
        return app.exec();
    }
    QWidget main;
    main.resize(440, 289);
    auto* pane = new TFExplore(&main);
    pane->setGeometry(0, 0, 440, 289);
    main.show();
    pane->StartOnFolder(platform::WinPathFromHost(std::filesystem::absolute(argv[1])));
    const int selected = argc > 3 ? std::atoi(argv[3]) : -1;
    QTimer::singleShot(300, [&] {
        if (selected >= 0 && selected < pane->CardList->Count())
            pane->CardList->CardClicked(pane->CardList->Cards(selected));
        QTimer::singleShot(300, [&] {
            main.grab().save(QString::fromLocal8Bit(argv[2]));
            app.quit();
        });
    });
    return app.exec();
}

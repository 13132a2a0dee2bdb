#pragma once
// Where the programs lay their click areas and live controls over each picture, in the
// picture's own pixels. The art is drawn around these places and the overlays outline them.
#include <QRect>
#include <QString>
#include <vector>

namespace layout
{

// A place on a picture: a click area the art must draw a button under, or a live control
// the art must leave plain.
struct Place {
    QString name;
    QRect rect;
    bool live = false;
};

// The wizard's picture lies at 0,0 of its window, so window places are picture places.
inline const QRect Next{232, 528, 177, 57};
inline const QRect Back{104, 504, 60, 38};
inline const QRect Exit{492, 504, 45, 42};
inline const QRect MakerPage{224, 448, 161, 129};
inline const QRect DoItAgain{64, 248, 521, 177};
inline const QRect SoundIcon{35, 288, 17, 33};
inline const QRect BrandList{232, 244, 185, 217};
inline const QRect ModelList{209, 244, 222, 217};
inline const QRect ExplorePanel{105, 206, 440, 289};
inline const QRect Preview{180, 172, 300, 340};
// The three fit choices of step 5, beside the preview's phone: "Fit on white", "Fill the
// screen", "Blurred background", from the top.
inline const QRect FitChoices[3] = {{500, 236, 92, 52}, {500, 296, 92, 52}, {500, 356, 92, 52}};

// The message window shows its picture at 0,0.
inline const QRect MessageOk{88, 152, 65, 41};

// The installer shows its pictures at 0,0.
inline const QRect InstallFolderField{80, 184, 241, 20};
inline const QRect ChangeDirectory{117, 240, 44, 52};
inline const QRect Go{232, 216, 57, 65};
inline const QRect LetsStart{96, 168, 225, 65};
inline const QRect InstallExit{144, 270, 33, 25};

// The uninstaller shows its pictures at 1,0: a window place (x, y) is (x - 1, y) here.
inline QRect FromUninstallWindow(QRect r)
{
    return r.translated(-1, 0);
}
inline const QRect Refuse = FromUninstallWindow({104, 200, 105, 73});
inline const QRect Yes = FromUninstallWindow({232, 216, 57, 33});
inline const QRect UninstallExit = FromUninstallWindow({136, 260, 49, 33});

std::vector<Place> WizardStepPlaces(int step);
std::vector<Place> MessagePlaces();

} // namespace layout

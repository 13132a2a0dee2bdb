#pragma once
// The pictures that the three programs embed, each drawn from scratch.
#include <QImage>

// Step 1 ... 6 of the wizard, 650 x 650.
QImage WizardStepPicture(int step);
// Message picture 1 ... 4 of the wizard (no brand, no model, no picture, upload failed), 240 x 240.
QImage MessagePicture(int number);
// The sound icon, a treble clef, crossed out when the sound is off; 19 x 33.
QImage SoundIconPicture(bool on);

// Fit choice 0 ... 2 of step 5 ("Fit on white", "Fill the screen", "Blurred background"),
// chosen or not; 92 x 52.
QImage FitChoicePicture(int choice, bool chosen);

enum class InstallState { Start, Installing, Done };
// The installer's pictures, 400 x 400.
QImage InstallPicture(InstallState state);
// The uninstaller's question and farewell pictures, 400 x 400.
QImage UninstallPicture(bool farewell);
// The product icon, square, at one of the sizes of the icon theme (16 ... 256).
QImage ProductIconPicture(int size);

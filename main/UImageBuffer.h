#pragma once
// The hidden store of the six step pictures, each decoded at its first use; never shown.
#include <QPixmap>
#include <QWidget>

class PictureControl;

class TForm2 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm2(QWidget* parent = nullptr);

    PictureControl* Image1 = nullptr;
    PictureControl* Image2 = nullptr;
    PictureControl* Image3 = nullptr;
    PictureControl* Image4 = nullptr;
    PictureControl* Image5 = nullptr;
    PictureControl* Image6 = nullptr;

    // The picture of step 1 .. 6 for a screen of the device pixel ratio (by default this
    // store's), decoded the first time it is asked for at that ratio; no picture for any other
    // number.
    QPixmap GetStepPicture(int step, qreal devicePixelRatio = 0) const;
};

extern TForm2* Form2;

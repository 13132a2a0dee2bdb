#pragma once
// The hidden store of the four message pictures; never shown.
#include <QWidget>

class PictureControl;

class TForm3 : public QWidget
{
    Q_OBJECT
public:
    explicit TForm3(QWidget* parent = nullptr);

    PictureControl* Image1 = nullptr; // "Please select your model first!"
    PictureControl* Image2 = nullptr; // "Please select your brand first!"
    PictureControl* Image3 = nullptr; // "Please select an image first!"
    PictureControl* Image4 = nullptr; // "The internet connection failed. ..."
};

extern TForm3* Form3;

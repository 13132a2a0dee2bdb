#pragma once
// The message window: one round message picture with an OK! area, shown modally.
#include <QDialog>
#include <vector>

class ClickArea;
class PictureControl;

class TForm4 : public QDialog
{
    Q_OBJECT
public:
    explicit TForm4(QWidget* parent = nullptr);

    PictureControl* Image1 = nullptr;
    ClickArea* PaintBox1 = nullptr; // over the drawn OK! button

    // Shows message picture 1 .. 4 and waits until OK! is clicked (or Enter, Space or Escape is
    // pressed); any other number shows the picture shown last.
    void ShowMessagePicture(int number);
    void PaintBox1Click();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

extern TForm4* Form4;

// Test seam: while on, ShowMessagePicture sets the picture and records the number but runs no
// modal loop, so no headless run ever waits for a click.
struct MessageWindowSeam {
    static void Enable(bool on);
    static bool Enabled();
    static std::vector<int>& Shown();
};

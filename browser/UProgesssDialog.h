#pragma once
// The small "Progress" window of selecting all cards: a line of text and a gauge.
#include <QElapsedTimer>
#include <QWidget>
#include <string>

class QLabel;
class QFrame;
class QProgressBar;

// Shown without an owner while a long selection runs; keeps the program answering input.
class TProgressDialog : public QWidget
{
    Q_OBJECT
public:
    TProgressDialog();
    ~TProgressDialog() override;

    void SetMax(int max);
    void SetText(const std::string& text);
    void ShowProgress();
    void Step();

    int Progress() const;
    int Max() const;

private:
    void FormCreate();
    void FormDestroy();

    QLabel* Label1 = nullptr;
    QFrame* Panel1 = nullptr;
    QProgressBar* Gauge1 = nullptr;
    std::string text_;
    int stepsSincePump_ = 0;
    int progress_ = 0;
    bool pumped_ = false; // events were handled since the dialog was shown
    QElapsedTimer sincePump_;
    static constexpr qint64 kFrameMs = 16;
};

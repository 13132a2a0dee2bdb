#pragma once
// Step 5's wallpaper and its two files, made beside the GUI thread: the canvas in the chosen fit,
// the BMP and the JPEG written under the export naming rule, with the previous pair removed first
// so that at most one pair lies beside the program. A newer request makes an older one moot: its
// files are never written.
#include <QImage>
#include <QObject>

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "FillGeometry.h"
#include "PictureCancel.h"
#include "WallpaperFit.h"

// What to make: the picture, the phone's screen size, the fit and the part shown.
struct WallpaperJob {
    std::string PictureFile;
    std::string ProgramFolder; // with a trailing backslash
    int Width = 0;
    int Height = 0;
    WallpaperFit Fit = WallpaperFit::OnWhite;
    FillView View;
};

// What was made: the canvas and its BMP's path, or the reason nothing was. `PairRemoved` says
// that the previous pair was taken away before a write failed.
struct WallpaperMade {
    std::uint64_t Number = 0;
    QImage Canvas;
    QSize PictureSize; // the picture's upright size
    std::string Bmp;
    std::string Error;
    bool PairRemoved = false;
};

class WallpaperRenderer : public QObject
{
    Q_OBJECT
public:
    explicit WallpaperRenderer(QObject* parent = nullptr);
    ~WallpaperRenderer() override;

    // Makes the wallpaper on this thread: what the first paint of step 5 does.
    WallpaperMade MakeNow(const WallpaperJob& job);
    // Makes it beside the GUI thread; Made reports it, unless a later Start or Cancel came first.
    std::uint64_t Start(const WallpaperJob& job);
    // Decodes the picture small, at least needWidth x needHeight, for the preview to follow a
    // drag from; DraftMade reports it. A picture that cannot be decoded reports nothing.
    void StartDraft(const std::string& pictureFile, int needWidth, int needHeight);
    // No result of an earlier Start is reported any more, and no more of its files are written.
    void Cancel();
    // True while a Start has not reported.
    bool Busy() const { return pending_ != 0; }
    // Waits, painting but taking no input, until nothing is being made.
    void WaitUntilIdle();

    // The BMP of the pair beside the program, or "" (the JPEG lies beside it).
    std::string ExportedBmp() const;
    // Removes the pair beside the program; waits for a running make first.
    void RemoveExport();

signals:
    void Made(const WallpaperMade& made);
    void DraftMade(const QImage& draft, const std::string& pictureFile);
    void Idle();

private:
    WallpaperMade Make(const WallpaperJob& job, std::uint64_t number, const PictureCancel& cancel);
    bool Current(std::uint64_t number) const { return number == latest_.load(); }

    // Runs `work` on the worker, after the work asked before it.
    void Post(std::function<void()> work);
    void WorkerLoop();
    // On the GUI thread: reports what the worker handed over.
    void Deliver();

    std::atomic<std::uint64_t> latest_{0};
    int pending_ = 0; // Starts not yet reported, on the GUI thread

    mutable std::mutex mutex_; // guards everything below
    std::condition_variable wake_;
    std::deque<std::function<void()>> work_;
    bool stopping_ = false;
    std::string exported_;
    PictureCancel current_;      // of the make last asked for: a later one, or Cancel, stops it
    PictureCancel draftsCancel_; // of the small copies asked for: Cancel stops them
    std::vector<WallpaperMade> made_;                    // for Deliver
    std::vector<std::pair<QImage, std::string>> drafts_; // for Deliver
    std::thread worker_;
};

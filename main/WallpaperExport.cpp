#include "WallpaperExport.h"

#include <QDateTime>
#include <QEventLoop>

#include <exception>

#include "ExportFiles.h"
#include "Files.h"
#include "PictureErrors.h"
#include "PictureFile.h"
#include "WallpaperRender.h"
#include "WinString.h"

namespace
{
void RemovePair(const std::string& bmp)
{
    if (bmp.empty())
        return;
    platform::DeleteFile(bmp);
    platform::DeleteFile(platform::ChangeFileExt(bmp, ".jpg"));
}
} // namespace

// One worker makes one wallpaper at a time, in the order asked: a later one removes the pair an
// earlier one wrote.
WallpaperRenderer::WallpaperRenderer(QObject* parent)
    : QObject(parent), worker_([this] { WorkerLoop(); })
{
}

WallpaperRenderer::~WallpaperRenderer()
{
    Cancel();
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        work_.clear(); // what was asked and not begun is not wanted any more
    }
    wake_.notify_all();
    worker_.join();
}

void WallpaperRenderer::Post(std::function<void()> work)
{
    {
        std::lock_guard lock(mutex_);
        work_.push_back(std::move(work));
    }
    wake_.notify_one();
}

void WallpaperRenderer::WorkerLoop()
{
    for (;;) {
        std::function<void()> work;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, [this] { return stopping_ || !work_.empty(); });
            if (work_.empty())
                return; // stopping, with nothing left to do
            work = std::move(work_.front());
            work_.pop_front();
        }
        work();
        QMetaObject::invokeMethod(this, &WallpaperRenderer::Deliver, Qt::QueuedConnection);
    }
}

void WallpaperRenderer::Deliver()
{
    std::vector<WallpaperMade> made;
    std::vector<std::pair<QImage, std::string>> drafts;
    {
        std::lock_guard lock(mutex_);
        made.swap(made_);
        drafts.swap(drafts_);
    }
    for (const auto& [draft, file] : drafts)
        emit DraftMade(draft, file);
    for (const WallpaperMade& m : made) {
        --pending_;
        if (Current(m.Number) && (!m.Canvas.isNull() || !m.Error.empty()))
            emit Made(m);
    }
    if (!made.empty() && pending_ == 0)
        emit Idle();
}

WallpaperMade WallpaperRenderer::Make(const WallpaperJob& job, std::uint64_t number,
                                      const PictureCancel& cancel)
{
    WallpaperMade made;
    made.Number = number;
    std::string bmp;
    try {
        QImage canvas =
            RenderWallpaper(job.PictureFile, job.Width, job.Height, job.Fit, job.View, &cancel);
        if (!Current(number))
            return made; // a newer wallpaper is wanted: nothing is written for this one
        {
            std::lock_guard lock(mutex_);
            RemovePair(exported_);
            made.PairRemoved = !exported_.empty();
            exported_.clear();
        }
        // Another wizard in the same folder may have made the same picture's wallpaper in the
        // same second: the stamp takes the next free second, so neither removes the other's.
        QDateTime when = QDateTime::currentDateTime();
        bmp = ExportBmpPath(job.ProgramFolder, job.PictureFile, when);
        while (platform::FileExists(bmp) ||
               platform::FileExists(platform::ChangeFileExt(bmp, ".jpg"))) {
            when = when.addSecs(1);
            bmp = ExportBmpPath(job.ProgramFolder, job.PictureFile, when);
        }
        SaveBmp(canvas, bmp);
        // The JPEG straight from the canvas still in memory: the same bytes as the JPEG of the
        // bitmap just written, without reading it back.
        ConvertBmpToJpeg(bmp, canvas);
        {
            std::lock_guard lock(mutex_);
            exported_ = bmp;
        }
        made.Bmp = bmp;
        made.Canvas = std::move(canvas);
        try {
            const PictureHeader header = ReadPictureHeader(job.PictureFile);
            made.PictureSize = QSize(header.Width, header.Height);
        } catch (const std::exception&) {
            made.PictureSize =
                made.Canvas.size(); // the picture changed since; the canvas stands in
        }
    } catch (const PictureCancelled&) {
        RemovePair(bmp);
        return made; // a newer wallpaper is wanted, or none: nothing to say
    } catch (const std::exception& e) {
        // Nothing half-made stays behind.
        RemovePair(bmp);
        made.Error = e.what();
        if (made.Error.empty())
            made.Error = "The wallpaper could not be made.";
    }
    return made;
}

WallpaperMade WallpaperRenderer::MakeNow(const WallpaperJob& job)
{
    Cancel();
    WaitUntilIdle();
    return Make(job, latest_.load(), PictureCancel());
}

std::uint64_t WallpaperRenderer::Start(const WallpaperJob& job)
{
    const std::uint64_t number = ++latest_;
    ++pending_;
    PictureCancel cancel;
    {
        std::lock_guard lock(mutex_);
        current_.Cancel(); // the make before is not wanted any more
        current_ = cancel;
    }
    Post([this, job, number, cancel] {
        WallpaperMade made;
        made.Number = number;
        if (Current(number))
            made = Make(job, number, cancel);
        std::lock_guard lock(mutex_);
        made_.push_back(std::move(made));
    });
    return number;
}

void WallpaperRenderer::StartDraft(const std::string& pictureFile, int needWidth, int needHeight)
{
    PictureCancel cancel;
    {
        std::lock_guard lock(mutex_);
        cancel = draftsCancel_;
    }
    Post([this, pictureFile, needWidth, needHeight, cancel] {
        QImage draft;
        try {
            draft = DecodePreviewPicture(pictureFile, needWidth, needHeight, &cancel);
        } catch (const std::exception&) {
            return; // the full render reports what is wrong with the picture
        }
        std::lock_guard lock(mutex_);
        drafts_.emplace_back(std::move(draft), pictureFile);
    });
}

void WallpaperRenderer::Cancel()
{
    ++latest_;
    std::lock_guard lock(mutex_);
    current_.Cancel();
    draftsCancel_.Cancel();
    draftsCancel_ = PictureCancel();
}

void WallpaperRenderer::WaitUntilIdle()
{
    if (pending_ == 0)
        return;
    QEventLoop loop;
    connect(this, &WallpaperRenderer::Idle, &loop, &QEventLoop::quit);
    loop.exec(QEventLoop::ExcludeUserInputEvents);
}

std::string WallpaperRenderer::ExportedBmp() const
{
    std::lock_guard lock(mutex_);
    return exported_;
}

void WallpaperRenderer::RemoveExport()
{
    Cancel();
    WaitUntilIdle();
    std::lock_guard lock(mutex_);
    RemovePair(exported_);
    exported_.clear();
}

#include "WallpaperExport.h"

#include <QDateTime>
#include <QEventLoop>
#include <QThreadPool>

#include <exception>

#include "ExportFiles.h"
#include "Files.h"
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

WallpaperRenderer::WallpaperRenderer(QObject* parent)
    : QObject(parent), pool_(new QThreadPool(this))
{
    // One make at a time, in the order asked: a later one removes the pair an earlier one wrote.
    pool_->setMaxThreadCount(1);
}

WallpaperRenderer::~WallpaperRenderer()
{
    Cancel();
    pool_->waitForDone();
}

WallpaperMade WallpaperRenderer::Make(const WallpaperJob& job, std::uint64_t number)
{
    WallpaperMade made;
    made.Number = number;
    std::string bmp;
    try {
        QImage canvas = RenderWallpaper(job.PictureFile, job.Width, job.Height, job.Fit, job.View);
        if (!Current(number))
            return made; // a newer wallpaper is wanted: nothing is written for this one
        {
            std::lock_guard lock(mutex_);
            RemovePair(exported_);
            made.PairRemoved = !exported_.empty();
            exported_.clear();
        }
        bmp = ExportBmpPath(job.ProgramFolder, job.PictureFile, QDateTime::currentDateTime());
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
    return Make(job, latest_.load());
}

std::uint64_t WallpaperRenderer::Start(const WallpaperJob& job)
{
    const std::uint64_t number = ++latest_;
    ++pending_;
    pool_->start([this, job, number] {
        WallpaperMade made;
        made.Number = number;
        if (Current(number))
            made = Make(job, number);
        QMetaObject::invokeMethod(
            this,
            [this, made = std::move(made)] {
                --pending_;
                if (Current(made.Number) && (!made.Canvas.isNull() || !made.Error.empty()))
                    emit Made(made);
                if (pending_ == 0)
                    emit Idle();
            },
            Qt::QueuedConnection);
    });
    return number;
}

void WallpaperRenderer::StartDraft(const std::string& pictureFile, int needWidth, int needHeight)
{
    pool_->start([this, pictureFile, needWidth, needHeight] {
        QImage draft;
        try {
            draft = DecodePreviewPicture(pictureFile, needWidth, needHeight);
        } catch (const std::exception&) {
            return; // the full render reports what is wrong with the picture
        }
        QMetaObject::invokeMethod(
            this, [this, draft, pictureFile] { emit DraftMade(draft, pictureFile); },
            Qt::QueuedConnection);
    });
}

void WallpaperRenderer::Cancel()
{
    ++latest_;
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

#pragma once
// A way to stop a picture decode from another thread: the card that goes, the folder that is
// left, the program that closes. Copies share one flag, so the decode's copy sees what its
// owner's copy is told. A JPEG decode looks at it at every row group and ends at once.
#include <atomic>
#include <memory>

class PictureCancel
{
public:
    PictureCancel() : flag_(std::make_shared<std::atomic<bool>>(false)) {}
    void Cancel() const { flag_->store(true, std::memory_order_relaxed); }
    bool Cancelled() const { return flag_->load(std::memory_order_relaxed); }
    const std::atomic<bool>* Flag() const { return flag_.get(); }

private:
    std::shared_ptr<std::atomic<bool>> flag_;
};

// Raises PictureCancelled when `cancel` is given and has been told to stop.
void StopIfCancelled(const PictureCancel* cancel);

#include "FolderCards.h"

#include "Files.h"
#include "SYS_KORVEL.h"

#include <QEventLoop>
#include <thread>

std::vector<TCardEntry> ReadFolderCards(const std::string& pattern)
{
    std::vector<TCardEntry> cards;
    platform::TSearchRec rec;
    if (platform::FindFirst(pattern, platform::faAnyFile, rec) != 0)
        return cards;
    do {
        if (IsPictureFile(rec.Name)) {
            TCardEntry entry;
            entry.Name = rec.Name;
            cards.push_back(std::move(entry));
        }
    } while (platform::FindNext(rec) == 0);
    platform::FindClose(rec);
    return cards;
}

FolderCardsReader::FolderCardsReader(std::string pattern)
{
    thread_ = std::thread([this, pattern = std::move(pattern)] {
        std::vector<TCardEntry> cards = ReadFolderCards(pattern);
        std::lock_guard lock(mutex_);
        cards_ = std::move(cards);
        done_ = true;
        if (waiting_)
            QMetaObject::invokeMethod(waiting_, &QEventLoop::quit, Qt::QueuedConnection);
    });
}

FolderCardsReader::~FolderCardsReader()
{
    if (thread_.joinable())
        thread_.join();
}

std::vector<TCardEntry> FolderCardsReader::Take()
{
    QEventLoop loop;
    {
        std::unique_lock lock(mutex_);
        if (!done_) {
            waiting_ = &loop;
            lock.unlock();
            loop.exec(QEventLoop::ExcludeUserInputEvents);
            lock.lock();
            waiting_ = nullptr;
        }
    }
    if (thread_.joinable())
        thread_.join();
    return std::move(cards_);
}

void RunBesideGuiThread(const std::function<void()>& work)
{
    QEventLoop loop;
    std::exception_ptr failure;
    std::thread worker([&work, &loop, &failure] {
        try {
            work();
        } catch (...) {
            failure = std::current_exception();
        }
        QMetaObject::invokeMethod(&loop, &QEventLoop::quit, Qt::QueuedConnection);
    });
    loop.exec(QEventLoop::ExcludeUserInputEvents);
    worker.join();
    if (failure)
        std::rethrow_exception(failure);
}

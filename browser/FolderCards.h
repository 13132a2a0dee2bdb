#pragma once
// Reading a folder's picture files for its cards, beside the GUI thread: a camera roll of
// 100,000 photos takes longer to list, look at and sort than a frame lasts.
#include "ImageCardList.h"

#include <QPointer>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// The cards of the entries matching `pattern` (a whole Windows path with its mask, as
// "C:\Photos\*.*") whose names pass IsPictureFile, in the folder search's name order. Runs on
// any thread; an unreadable folder gives none.
std::vector<TCardEntry> ReadFolderCards(const std::string& pattern);

class QEventLoop;

// The cards of a folder, read on a thread of its own from the moment the reader is made, so
// that the folder tree can move to the folder meanwhile.
class FolderCardsReader
{
public:
    explicit FolderCardsReader(std::string pattern);
    ~FolderCardsReader(); // waits for the thread, if the cards were never taken
    FolderCardsReader(const FolderCardsReader&) = delete;
    FolderCardsReader& operator=(const FolderCardsReader&) = delete;

    // Waits, in a local event loop that paints and runs timers but takes no input, until the
    // cards are read, and gives them.
    std::vector<TCardEntry> Take();

private:
    std::mutex mutex_;
    bool done_ = false;
    QEventLoop* waiting_ = nullptr; // the loop that Take runs, while it runs
    std::vector<TCardEntry> cards_;
    std::thread thread_;
};

// Runs `work` on a thread of its own while the GUI thread waits in a local event loop that
// paints and runs timers but takes no input, so that the window never stands still and the
// pane sees no click or key before the work is done.
void RunBesideGuiThread(const std::function<void()>& work);

// Reading a folder's cards beside the GUI thread: the picture files in name order, and a GUI
// thread that keeps turning its event loop while the work runs.
#include "BrowserTestSupport.h"
#include "FolderCards.h"
#include "WinPath.h"

#include <QTimer>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <stdexcept>
#include <thread>

namespace
{

std::vector<std::string> Names(const std::vector<TCardEntry>& cards)
{
    std::vector<std::string> names;
    for (const TCardEntry& card : cards) {
        EXPECT_FALSE(card.Selected);
        EXPECT_EQ(card.Card, nullptr);
        names.push_back(card.Name);
    }
    return names;
}

TEST(FolderCards, PictureFilesInNameOrder)
{
    TestApp();
    TestFolder pics("Read");
    for (const char* name : {"b.JPG", "A.jpg", "c.gif", "notes.txt", "d.png", "e.jpeg.txt"})
        WriteHostFile(pics.Host(name), "x");
    fs::create_directory(pics.Host("trip.jpg"));
    const std::string pattern = platform::NormalizeWinPath(pics.Win() + "\\*.*");
    EXPECT_EQ(Names(ReadFolderCards(pattern)),
              (std::vector<std::string>{"A.jpg", "b.JPG", "c.gif", "e.jpeg.txt", "trip.jpg"}));
    EXPECT_EQ(Names(FolderCardsReader(pattern).Take()), Names(ReadFolderCards(pattern)));
    EXPECT_TRUE(ReadFolderCards("C:\\NoSuchFolder\\*.*").empty());
}

// The work waits for a timer of the GUI thread: it can only end if the event loop turns.
TEST(FolderCards, TheEventLoopTurnsWhileTheWorkRuns)
{
    TestApp();
    std::atomic<bool> ticked{false};
    bool sawTick = false;
    QTimer::singleShot(1, [&] { ticked = true; });
    RunBesideGuiThread([&] {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(30);
        while (!ticked && std::chrono::steady_clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        sawTick = ticked;
    });
    EXPECT_TRUE(sawTick);
    // A failure of the work reaches the caller on the GUI thread.
    EXPECT_THROW(RunBesideGuiThread([] { throw std::runtime_error("unreadable"); }),
                 std::runtime_error);
}

} // namespace

#pragma once
// Reading a folder's picture files for its cards, beside the GUI thread: a camera roll of
// 100,000 photos takes longer to list, look at and sort than a frame lasts.
#include "ImageCardList.h"

#include <functional>
#include <string>
#include <vector>

// The cards of the entries matching `pattern` (a whole Windows path with its mask, as
// "C:\Photos\*.*") whose names pass IsPictureFile, in the folder search's name order. Runs on
// any thread; an unreadable folder gives none.
std::vector<TCardEntry> ReadFolderCards(const std::string& pattern);

// Runs `work` on a thread of its own while the GUI thread waits in a local event loop that
// paints and runs timers but takes no input, so that the window never stands still and the
// pane sees no click or key before the work is done.
void RunBesideGuiThread(const std::function<void()>& work);

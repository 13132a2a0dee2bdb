#pragma once
// The thumbnail card as a screen reader sees it: a list item named by its file, with its state,
// in the explore pane's card area, which is a list.

// Makes every card answer the screen reader as a list item, and the card area as a list; once
// is enough, before the first pane is made.
void InstallCardAccessible();

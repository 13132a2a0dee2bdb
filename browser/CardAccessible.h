#pragma once
// The thumbnail card as a screen reader sees it: a list item named by its file, with its state.

// Makes every card answer the screen reader as a list item; once is enough.
void InstallCardAccessible();

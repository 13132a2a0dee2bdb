#pragma once
// What all three programs do first once their application object exists.

// Maps the pictures' and dialogs' faces to installed ones, gives the windows the product icon,
// opens the prefix and then reads the start folder, which is a drive path. A prefix that is
// refused (another user's, or others may write it) is reported in a message box; the result
// is then false and the program ends with a failure code.
bool StartProgram();

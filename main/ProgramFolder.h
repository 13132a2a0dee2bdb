#pragma once
// The wizard's own folder, where trovik.ini, the catalogue, the tune and the exported pictures
// live: the running program's folder, or the folder that a test points it at.
#include <string>

std::string WizardProgramFolder(); // Windows path with a trailing backslash

// Tests run side by side from one build folder and must never write beside the test program:
// they point the wizard at a folder of their own. An empty text goes back to the program's folder.
void SetWizardProgramFolderForTests(const std::string& folder);

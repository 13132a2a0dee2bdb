/*
 * Answers with the test folder while one is set, otherwise with the running program's folder.
 */
#include "ProgramFolder.h"

#include "Files.h"
#include "WinString.h"

namespace
{
std::string& Override()
{
    static std::string folder;
    return folder;
}
} // namespace

std::string WizardProgramFolder()
{
    if (!Override().empty())
        return Override();
    return platform::ExeFolder();
}

void SetWizardProgramFolderForTests(const std::string& folder)
{
    // Callers append bare file names, so the backslash is ensured here.
    Override() = folder.empty() ? std::string() : platform::IncludeTrailingBackslash(folder);
}

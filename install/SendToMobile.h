#pragma once
// The installer's shell verb: "&Send To Mobile" on picture files starts the installed wizard.
#include <string>

// Adds or overwrites the verb SendToMobile of one extension (".bmp", "jpg", ...) with
// `commandLine` as its command. Registry errors pass to the caller.
void RegisterSendToMobile(const std::string& extension, const std::string& commandLine);

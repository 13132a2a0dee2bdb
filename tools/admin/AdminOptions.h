#pragma once
// trovik-admin's options: what one run was given, the checks that refuse a bad run before
// anything is changed, and applying a good run to the installation settings.
#include "InstallationSettings.h"

#include <optional>
#include <string>
#include <vector>

// One run's options as given; an option not given is nullopt (or false).
struct AdminOptions {
    std::optional<std::string> ftpHost, ftpPort, ftpUser;
    std::optional<std::string> pushHost, productId, makerPage;
    std::optional<std::string> passwordFile;
    std::optional<std::string> handOffHost, handOffPort;
    bool passwordStdin = false;
    bool clearFtp = false;
    bool clearHandOff = false;
    bool show = false;
    std::vector<std::string> stray; // arguments that are no option

    // True when the run changes a setting or the password (--show alone changes nothing).
    bool Changes() const;
};

// The first reason to refuse the run, as the tool prints it after "trovik-admin: ", or empty
// when every option is good. `current` is the settings as they are before the run: the
// password file may only replace the file they already name.
std::string CheckAdminOptions(const AdminOptions& options, const InstallationSettings& current);

// Sets the checked options' values in `settings` (the password itself is not handled here).
void ApplyAdminOptions(const AdminOptions& options, InstallationSettings& settings);

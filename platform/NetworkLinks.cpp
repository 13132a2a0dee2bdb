#include "NetworkLinks.h"

#include <filesystem>
#include <fstream>
#include <system_error>

namespace platform
{

namespace
{

namespace fs = std::filesystem;

std::string FirstLine(const fs::path& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    return line;
}

} // namespace

std::map<std::string, NetworkLink> ReadNetworkLinks()
{
    std::map<std::string, NetworkLink> links;
    std::error_code error;
    for (const auto& entry : fs::directory_iterator("/sys/class/net", error)) {
        const fs::path dir = entry.path();
        NetworkLink link;
        try {
            link.HardwareType = std::stoi(FirstLine(dir / "type"));
        } catch (const std::exception&) {
            link.HardwareType = 0;
        }
        link.TunOrTap = fs::exists(dir / "tun_flags", error);
        link.Bridge = fs::is_directory(dir / "bridge", error);
        if (link.Bridge)
            for (const auto& port : fs::directory_iterator(dir / "brif", error))
                link.Ports.push_back(port.path().filename().string());
        link.Physical = fs::exists(dir / "device", error);
        link.Carrier = FirstLine(dir / "carrier") == "1"; // unreadable while the link is down
        if (fs::is_symlink(dir / "master", error))
            link.Master = fs::read_symlink(dir / "master", error).filename().string();
        links[dir.filename().string()] = std::move(link);
    }
    return links;
}

} // namespace platform

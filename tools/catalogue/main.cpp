// trovik-catalogue: scrambles the plain phone catalogue into the shipped MobilePhone.txt and back,
// and shows what the wizard makes of a user's OtherMobilephone.txt.
#include "Catalogue.h"
#include "CatalogueFile.h"
#include "HostFile.h"
#include "SupplementCheck.h"
#include "WinString.h"

#include <iostream>
#include <stdexcept>
#include <string>

namespace
{

// The maintainer's files are named by their host paths; the layer reads them without blocking
// on a pipe and writes them beside the target first and renames, so a failed write never leaves
// half a catalogue.
std::string ReadWholeFile(const std::string& path)
{
    auto text = platform::ReadHostFile(path);
    if (!text)
        throw std::runtime_error("cannot read " + path);
    return *text;
}

void WriteWholeFile(const std::string& path, const std::string& text)
{
    platform::WriteHostFileAtomically(path, text);
}

int Usage()
{
    std::cerr << "usage: trovik-catalogue scramble <plain catalogue> <MobilePhone.txt>\n"
                 "       trovik-catalogue unscramble <MobilePhone.txt> <plain catalogue>\n"
                 "       trovik-catalogue check <OtherMobilephone.txt> [<MobilePhone.txt>]\n";
    return 2;
}

// The wizard opens its catalogue by name without regard to letter case, in its own folder.
std::string CatalogueBeside(const std::string& supplement)
{
    std::filesystem::path folder = std::filesystem::path(supplement).parent_path();
    if (folder.empty())
        folder = ".";
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (platform::UpperCase(entry.path().filename().string()) == "MOBILEPHONE.TXT")
            return entry.path().string();
    }
    throw std::runtime_error("no MobilePhone.txt beside " + supplement +
                             "; give the catalogue as the second file");
}

// Prints every line of the supplement as the wizard reads it; 1 when a model would get no usable
// size or would be listed under no brand.
int Check(const std::string& supplement, const std::string& catalogue)
{
    std::vector<std::string> shipped = SplitTextLines(ReadWholeFile(catalogue));
    DescrambleLines(shipped);
    const SupplementReport report =
        CheckSupplement(shipped, SplitTextLines(ReadWholeFile(supplement)));
    for (const auto& line : report.lines)
        std::cout << line << '\n';
    if (!report.usable)
        std::cout << "Not every model will work: see the lines marked with !\n";
    return report.usable ? 0 : 1;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc >= 3 && std::string(argv[1]) == "check" && argc <= 4) {
        try {
            return Check(argv[2], argc == 4 ? argv[3] : CatalogueBeside(argv[2]));
        } catch (const std::exception& error) {
            std::cerr << "trovik-catalogue: " << error.what() << '\n';
            return 2;
        }
    }
    if (argc != 4)
        return Usage();
    const std::string command = argv[1];
    if (command != "scramble" && command != "unscramble")
        return Usage();
    try {
        const std::string input = ReadWholeFile(argv[2]);
        WriteWholeFile(argv[3], command == "scramble" ? ScrambleCatalogue(input)
                                                      : UnscrambleCatalogue(input));
    } catch (const std::exception& error) {
        std::cerr << "trovik-catalogue: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

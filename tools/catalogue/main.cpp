// trovik-catalogue: scrambles the plain phone catalogue into the shipped MobilePhone.txt and back.
#include "CatalogueFile.h"
#include "HostFile.h"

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
                 "       trovik-catalogue unscramble <MobilePhone.txt> <plain catalogue>\n";
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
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

// trovik-catalogue: scrambles the plain phone catalogue into the shipped MobilePhone.txt and back.
#include "CatalogueFile.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

namespace
{

std::string ReadWholeFile(const std::string& path)
{
    // Binary mode hands over line ends and NUL bytes as they are, so the conversion sees the
    // file's real bytes.
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    // An empty file sets the fail state of text, which isn't looked at, so it comes back as an
    // empty string.
    text << in.rdbuf();
    if (in.bad())
        throw std::runtime_error("cannot read " + path);
    return text.str();
}

// Writes beside the target first and renames, so a failed write never leaves half a catalogue.
void WriteWholeFile(const std::string& path, const std::string& text)
{
    // The temporary file sits in the target's own folder, so the rename stays on one file system.
    // The inner block closes the stream before the rename.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out || !out.write(text.data(), static_cast<std::streamsize>(text.size())) ||
            !out.flush()) {
            std::remove(temporary.c_str());
            throw std::runtime_error("cannot write " + path);
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::remove(temporary.c_str());
        throw std::runtime_error("cannot write " + path + ": " + error.message());
    }
}

int Usage()
{
    std::cerr << "usage: trovik-catalogue scramble <plain catalogue> <MobilePhone.txt>\n"
                 "       trovik-catalogue unscramble <MobilePhone.txt> <plain catalogue>\n";
    // Exit code 2 marks a wrong call; a failed conversion gives 1.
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
        // The input is read and converted in full before the target is touched, so a
        // CatalogueError leaves an existing target as it was, and both paths may name the same
        // file.
        const std::string input = ReadWholeFile(argv[2]);
        WriteWholeFile(argv[3], command == "scramble" ? ScrambleCatalogue(input)
                                                      : UnscrambleCatalogue(input));
    } catch (const std::exception& error) {
        std::cerr << "trovik-catalogue: " << error.what() << '\n';
        return 1;
    }
    return 0;
}

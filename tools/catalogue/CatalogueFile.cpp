#include "CatalogueFile.h"

#include "CatalogueCipher.h"

#include <cstdio>

namespace
{

std::string HexCode(unsigned char c)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "0x%02X", c);
    return buf;
}

// The three codes that the wizard's line reader treats as line ends or end of text.
bool BreaksLine(unsigned char c)
{
    return c == '\0' || c == '\r' || c == '\n';
}

void CheckShippable(std::string_view plainLine, std::size_t lineNumber)
{
    for (const char ch : plainLine) {
        const auto c = static_cast<unsigned char>(ch);
        const auto scrambled = static_cast<unsigned char>(c + CatalogueOffset);
        if (BreaksLine(scrambled))
            throw CatalogueError("line " + std::to_string(lineNumber) + ": character " +
                                 HexCode(c) +
                                 " cannot be shipped: scrambled it becomes a line break or NUL");
    }
}

} // namespace

std::string ScrambleCatalogue(std::string_view plainText)
{
    if (const auto nul = plainText.find('\0'); nul != std::string_view::npos) {
        // The NUL's line is the one that a character in its place would end up in.
        const auto lineNumber = SplitTextLines(std::string(plainText.substr(0, nul)) + 'x').size();
        throw CatalogueError("line " + std::to_string(lineNumber) +
                             ": NUL character in the plain catalogue");
    }
    const auto lines = SplitTextLines(plainText);
    std::string shipped;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i == 0) {
            shipped += lines[i];
        } else {
            CheckShippable(lines[i], i + 1);
            // The line number seeds the filler, so the same source always gives the same file.
            shipped += ScrambleLine(lines[i], static_cast<unsigned>(i));
        }
        shipped += "\r\n";
    }
    return shipped;
}

std::string UnscrambleCatalogue(std::string_view shippedText)
{
    const auto lines = SplitTextLines(shippedText);
    std::string plain;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        plain += i == 0 ? lines[i] : DescrambleLine(lines[i]);
        plain += '\n';
    }
    return plain;
}

#include "CatalogueCipher.h"

std::string DescrambleLine(std::string_view scrambled)
{
    std::string plain;
    plain.reserve(scrambled.size() / 2);
    for (std::size_t j = 2; j <= scrambled.size(); j += 2) {
        const auto code = static_cast<unsigned char>(scrambled[j - 1]);
        plain.push_back(static_cast<char>(static_cast<unsigned char>(code - CatalogueOffset)));
    }
    // Each taken character goes in front of the ones before it: the text is reversed.
    return {plain.rbegin(), plain.rend()};
}

std::string ScrambleLine(std::string_view plain, unsigned fillerSeed)
{
    std::string out;
    out.reserve(plain.size() * 2);
    unsigned state = fillerSeed * 2654435761u + 12345u;
    for (auto it = plain.rbegin(); it != plain.rend(); ++it) {
        state = state * 1103515245u + 12345u;
        out.push_back(static_cast<char>('!' + (state >> 16) % 90)); // filler, printable
        out.push_back(static_cast<char>(static_cast<unsigned char>(*it) + CatalogueOffset));
    }
    return out;
}

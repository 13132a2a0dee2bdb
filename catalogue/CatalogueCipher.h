#pragma once
// The line scrambling of the shipped phone catalogue. A scrambled line carries its plain text
// in the characters at the even positions (2, 4, 6, ... counting from 1), in reverse order, each
// raised by CatalogueOffset; the characters at the odd positions are filler.
#include <string>
#include <string_view>

constexpr unsigned char CatalogueOffset = 23;

std::string DescrambleLine(std::string_view scrambled);

// Scrambles a plain line; `fillerSeed` makes the filler characters (printable, never CR, LF
// or NUL) differ from line to line.
std::string ScrambleLine(std::string_view plain, unsigned fillerSeed);

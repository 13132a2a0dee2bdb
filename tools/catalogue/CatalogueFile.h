#pragma once
// Whole-file conversion between the plain phone catalogue and the scrambled MobilePhone.txt.
//
// Both files start with a header line that the wizard drops unread; the tool carries it over
// unchanged in both directions, so unscrambling a shipped file gives back its plain source
// exactly. Every further line is scrambled with the catalogue cipher.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

// A catalogue that cannot be converted; the message names the line (counting from 1).
class CatalogueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// The shipped form of a plain catalogue: the header line as it is, then one scrambled line per
// plain line, each ended by CR LF. Throws CatalogueError for a NUL in the plain text, and for a
// character whose scrambled code would be CR, LF or NUL (the wizard would read that line broken).
std::string ScrambleCatalogue(std::string_view plainText);

// The plain form of a shipped catalogue: the header line as it is, then every further line
// descrambled, each ended by LF.
std::string UnscrambleCatalogue(std::string_view shippedText);

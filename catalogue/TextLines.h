#pragma once
// Text split into lines as the old string list read it, for the wizard's catalogue reader and
// the catalogue tool alike.
#include <string>
#include <string_view>
#include <vector>

// A line ends at CR LF, CR or LF, a final line break adds no empty line, and a NUL ends the
// text.
std::vector<std::string> SplitTextLines(std::string_view text);

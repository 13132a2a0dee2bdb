#pragma once
// Reading the phone catalogue: its lines, its format lines and its brand block.
#include <string>
#include <string_view>
#include <vector>

#include "TextLines.h"

class TMobilePhoneList;

// The lines of a text file on a Windows path; raises platform::Error naming the file when it
// cannot be opened or read.
std::vector<std::string> ReadTextLines(const std::string& fileName);

struct ScreenSize {
    int Width = 0;
    int Height = 0;
    bool operator==(const ScreenSize&) const = default;
};

// A trimmed catalogue line whose lower-case form contains "format" sets the screen size of the
// model lines that follow it.
bool IsFormatLine(std::string_view trimmedLine);

// "Format=176*208" gives 176 x 208: the width before the first "*" after the first "=", the
// height after it; a number that does not convert is 0.
ScreenSize ParseFormatLine(std::string_view trimmedLine);

// A decimal integer after optional leading spaces, with an optional sign, and nothing after it;
// 0 for anything else (trailing blanks, letters, an empty text, a number out of range).
int DecimalOrZero(std::string_view text);

// The brand lines between "[START BRAND]" and "[END BRAND]" (markers compared in upper case,
// untrimmed), unchanged and in file order.
std::vector<std::string> CollectBrands(const std::vector<std::string>& lines);

// A model line is listed under a brand when the brand's name occurs in it, ignoring case;
// an empty brand name occurs nowhere.
bool NameHasBrand(const std::string& name, const std::string& brand);

// The catalogue file's lines as the wizard reads them: the first line, the file's own header, is
// dropped unread, and every other line is replaced by its descrambled text.
void DescrambleLines(std::vector<std::string>& lines);

// Appends one record per model line to `phones`, in line order: each line is trimmed, a format
// line sets the screen size of the model lines after it (0 x 0 before the first), and empty
// lines are skipped.
void BuildPhoneList(const std::vector<std::string>& lines, TMobilePhoneList& phones);

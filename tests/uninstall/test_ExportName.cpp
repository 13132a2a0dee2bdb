// Which names in the install folder the uninstaller takes for the wizard's exported pictures:
// only a valid render time yyMMddHHmmss, a name, and ".bmp" or ".jpg" as the wizard writes them.
#include "InstalledFiles.h"

#include <gtest/gtest.h>

namespace
{

struct NameCase {
    const char* name;
    bool isExport;
    // Printed after the name when a row fails; for the empty name it is the only text that tells
    // the row.
    const char* why;
};

// The stamp 050312143005 splits into year 05, month 03, day 12 and time 14:30:05. Longer digit
// runs are refused through their first twelve digits: 20230615123456 gives year 20 and month 23,
// with 56 left over as the name. In the row with " .jpg" the whole name is one space, which is
// enough. Rows built on 050312143005x change one part at a time, so a failure points at one rule.
const NameCase kCases[] = {
    {"050312143005holiday.bmp", true, "the wizard's own example"},
    {"050312143005holiday.jpg", true, "its JPEG twin"},
    {"050312143005a.b.bmp", true, "a name with several dots"},
    {"000101000000x.jpg", true, "the first second of 2000"},
    {"991231235959x.jpg", true, "the last second of 2099"},
    {"240229120000x.bmp", true, "29 February of a leap year"},
    {"050312143005 .jpg", true, "a one-character name"},
    {"1686829200000.jpg", false, "a millisecond time stamp (web apps)"},
    {"20230615123456.jpg", false, "a camera's yyyyMMddHHmmss"},
    {"991332256199photo.jpg", false, "month 13"},
    {"123456789012X.BMP", false, "month 34, and an upper-case extension"},
    {"050312143005holiday.JPG", false, "a camera's upper-case extension"},
    {"050312143005holiday.Jpg", false, "mixed case"},
    {"050312143005.jpg", false, "no name after the stamp"},
    {"050012143005x.jpg", false, "month 00"},
    {"050300143005x.jpg", false, "day 00"},
    {"050431143005x.jpg", false, "31 April"},
    {"230229120000x.jpg", false, "29 February of a common year"},
    {"050312243005x.jpg", false, "hour 24"},
    {"050312146005x.jpg", false, "minute 60"},
    {"050312143060x.jpg", false, "second 60"},
    {"05031214300Ax.jpg", false, "a letter inside the stamp"},
    {"050312143005x.png", false, "another picture format"},
    {"050312143005x.jpeg", false, "the long JPEG extension"},
    {"050312143005x.bmp.txt", false, "a text file"},
    {"", false, "empty"},
};

} // namespace

TEST(ExportName, OnlyTheWizardsStampNameAndExtension)
{
    // EXPECT rather than ASSERT lets the loop go on, so one run reports every row that fails.
    for (const auto& c : kCases)
        EXPECT_EQ(IsExportName(c.name), c.isExport) << c.name << ": " << c.why;
}

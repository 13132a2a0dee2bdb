// Text split into lines as the wizard's catalogue reader and the catalogue tool both read it.
#include <gtest/gtest.h>

#include "TextLines.h"

namespace
{

TEST(TextLines, EndAtCrLfCrOrLfAndStopAtNul)
{
    struct Case {
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"a", {"a"}},
        {"a\n", {"a"}},
        {"a\r\n", {"a"}},
        {"\n", {""}},
        {"a\r\nb", {"a", "b"}},
        {"a\rb\nc", {"a", "b", "c"}},
        {"a\r\nb\rc\nd", {"a", "b", "c", "d"}},
        {"a\n\rb", {"a", "", "b"}},
        {"a\r\r\nb", {"a", "", "b"}},
        {"a\r\n\r\n", {"a", ""}},
        {"a\n\nb\r\n\r\n", {"a", "", "b", ""}},
        {std::string("a\0b\nc", 5), {"a"}},
        {std::string("a\nb\0c\nd", 7), {"a", "b"}},
        {std::string("\0a", 2), {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitTextLines(c.text), c.lines) << testing::PrintToString(c.text);
}

} // namespace

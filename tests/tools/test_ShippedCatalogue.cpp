// The phone catalogue that ships with the wizard: the scrambled file matches its plain source,
// and the source is well formed for the way the wizard lists brands and models.
#include "Catalogue.h"
#include "CatalogueFile.h"
#include "UMobilePhoneList.h"
#include "WinString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace
{

std::string SourceFile(const std::string& relative)
{
    const char* root = std::getenv("TROVIK_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/" + relative, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The brand a model line is written under: what comes before its "> -".
std::string WrittenBrand(const TMobilePhone& phone)
{
    return platform::Trim(phone.Name.substr(0, phone.Name.find("> -")));
}

// The plain source read by the wizard's own rules, its header line dropped as the wizard drops
// the shipped file's: the brands of the brand block, and the phone records of the lines after
// it. A line that the wizard would read otherwise than the source means is a problem.
struct Catalogue {
    std::vector<std::string> brands;
    TMobilePhoneList phones;
    std::vector<std::string> problems;
};

std::vector<std::string> LinesAfterTheBrands(const std::vector<std::string>& lines)
{
    const auto end = std::find(lines.begin(), lines.end(), "[END BRAND]");
    return std::vector<std::string>(end == lines.end() ? end : end + 1, lines.end());
}

void ReadPlainCatalogue(std::vector<std::string> lines, Catalogue& c)
{
    lines.erase(lines.begin());
    if (lines.empty() || lines.front() != "[START BRAND]")
        c.problems.push_back("the brand block does not come first");
    if (std::find(lines.begin(), lines.end(), "[END BRAND]") == lines.end())
        c.problems.push_back("the brand block has no end");
    c.brands = CollectBrands(lines);
    const auto models = LinesAfterTheBrands(lines);
    for (const auto& line : models) {
        const std::string trimmed = platform::Trim(line);
        const ScreenSize size = ParseFormatLine(trimmed);
        if (IsFormatLine(trimmed) && (size.Width <= 0 || size.Height <= 0))
            c.problems.push_back("\"" + line + "\": a screen size the wizard reads as 0");
    }
    BuildPhoneList(models, c.phones);
    for (int i = 0; i < c.phones.Count(); ++i) {
        const TMobilePhone& phone = *c.phones.GetPhone(i);
        if (phone.Width == 0)
            c.problems.push_back("\"" + phone.Name + "\": a model before any screen size");
        if (phone.Name.find("> -") == std::string::npos)
            c.problems.push_back("\"" + phone.Name + "\": neither a screen size nor a model line");
    }
}

} // namespace

TEST(ShippedCatalogue, UnscramblesToItsPlainSource)
{
    const std::string shipped = SourceFile("assets/MobilePhone.txt");
    const std::string plain = SourceFile("assets/catalogue/MobilePhone.plain.txt");
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(UnscrambleCatalogue(shipped), plain)
        << "run: trovik-catalogue scramble "
           "assets/catalogue/MobilePhone.plain.txt assets/MobilePhone.txt";
    EXPECT_EQ(SplitTextLines(shipped).size(), SplitTextLines(plain).size());
}

TEST(ShippedCatalogue, SourceIsWellFormed)
{
    Catalogue c;
    ReadPlainCatalogue(SplitTextLines(SourceFile("assets/catalogue/MobilePhone.plain.txt")), c);
    for (const auto& p : c.problems)
        ADD_FAILURE() << p;
    EXPECT_GE(c.brands.size(), 15u);
    EXPECT_GE(c.phones.Count(), 300);

    std::map<std::string, int> modelsOfBrand;
    std::set<std::string> modelTexts;
    for (int i = 0; i < c.phones.Count(); ++i) {
        const TMobilePhone& m = *c.phones.GetPhone(i);
        const std::string brand = WrittenBrand(m);
        EXPECT_NE(std::find(c.brands.begin(), c.brands.end(), brand), c.brands.end())
            << m.Name << ": unknown brand";
        EXPECT_LE(m.Width, m.Height) << m.Name << ": sizes are written portrait, width first";
        const std::string text = m.ModelText();
        EXPECT_TRUE(modelTexts.insert(text).second)
            << m.Name << ": the wizard finds a model by its display text, which must be unique";
        for (const auto& other : c.brands) {
            EXPECT_FALSE(platform::SameText(text, other))
                << m.Name << ": a model named like a brand";
            // The wizard lists a line under every brand it contains; only a brand whose name is
            // part of the line's own brand (Sony in Sony Ericsson) may show up there too.
            if (NameHasBrand(m.Name, other) && !NameHasBrand(brand, other))
                ADD_FAILURE() << m.Name << ": would also be listed under " << other;
        }
        ++modelsOfBrand[brand];
    }
    for (const auto& brand : c.brands) {
        EXPECT_GT(modelsOfBrand[brand], 0) << brand << " has no model";
        EXPECT_FALSE(NameHasBrand("[START BRAND]", brand) || NameHasBrand("[END BRAND]", brand))
            << brand;
    }
}

// An editor's tab, a stray carriage return or another control byte around a line changes
// nothing the wizard lists: every byte up to a space is trimmed.
TEST(ShippedCatalogue, BlanksAndControlBytesAroundALineChangeNothingTheWizardLists)
{
    const auto lines = SplitTextLines(SourceFile("assets/catalogue/MobilePhone.plain.txt"));
    Catalogue clean;
    ReadPlainCatalogue(lines, clean);
    std::vector<std::string> padded = lines;
    const std::size_t models = padded.size() - LinesAfterTheBrands(padded).size();
    for (std::size_t i = models; i < padded.size(); ++i)
        padded[i] = std::string("\t\x01 ") + padded[i] + " \x1f\r\v";
    Catalogue read;
    ReadPlainCatalogue(padded, read);
    EXPECT_TRUE(read.problems.empty());
    ASSERT_EQ(read.phones.Count(), clean.phones.Count());
    for (int i = 0; i < clean.phones.Count(); ++i) {
        const TMobilePhone& a = *clean.phones.GetPhone(i);
        const TMobilePhone& b = *read.phones.GetPhone(i);
        EXPECT_EQ(b.Name, a.Name);
        EXPECT_EQ(b.ModelText(), a.ModelText());
        EXPECT_EQ(b.Width, a.Width);
        EXPECT_EQ(b.Height, a.Height);
    }
}

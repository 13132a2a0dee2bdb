// The phone catalogue that ships with the wizard: the scrambled file matches its plain source,
// and the source is well formed for the way the wizard lists brands and models.
#include "CatalogueFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <fstream>
#include <map>
#include <regex>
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

std::string Upper(std::string s)
{
    for (auto& c : s)
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
    return s;
}

bool Contains(const std::string& text, const std::string& part)
{
    return Upper(text).find(Upper(part)) != std::string::npos;
}

// The wizard's display text of a record: what follows the first "> -", trimmed.
std::string ModelText(const std::string& line)
{
    std::string text = line;
    if (const auto at = text.find("> -"); at != std::string::npos)
        text = text.substr(at + 3);
    const auto first = text.find_first_not_of(" \t");
    const auto last = text.find_last_not_of(" \t");
    return first == std::string::npos ? std::string() : text.substr(first, last - first + 1);
}

struct Model {
    std::string line;
    std::string brand;
    int width = 0;
    int height = 0;
};

struct Catalogue {
    std::vector<std::string> brands;
    std::vector<Model> models;
    std::vector<std::string> problems;
};

Catalogue ReadPlainCatalogue(const std::vector<std::string>& lines)
{
    static const std::regex format(R"(Format=(\d+)\*(\d+))");
    static const std::regex modelLine(R"((\S.*\S) > - (\S.*))");
    Catalogue c;
    enum { BeforeBrands, InBrands, AfterBrands } where = BeforeBrands;
    int width = 0;
    int height = 0;
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const std::string& line = lines[i];
        const std::string at = "line " + std::to_string(i + 1) + " \"" + line + "\": ";
        std::smatch m;
        if (where == BeforeBrands) {
            if (line != "[START BRAND]")
                c.problems.push_back(at + "expected the brand block");
            where = InBrands;
        } else if (where == InBrands) {
            if (line == "[END BRAND]")
                where = AfterBrands;
            else
                c.brands.push_back(line);
        } else if (line.empty()) {
        } else if (std::regex_match(line, m, format)) {
            width = std::stoi(m[1]);
            height = std::stoi(m[2]);
        } else if (std::regex_match(line, m, modelLine)) {
            if (width == 0)
                c.problems.push_back(at + "model before any screen size");
            c.models.push_back({line, m[1], width, height});
        } else {
            c.problems.push_back(at + "neither a screen size nor a model line");
        }
    }
    return c;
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
    const auto c =
        ReadPlainCatalogue(SplitTextLines(SourceFile("assets/catalogue/MobilePhone.plain.txt")));
    for (const auto& p : c.problems)
        ADD_FAILURE() << p;
    EXPECT_GE(c.brands.size(), 15u);
    EXPECT_GE(c.models.size(), 300u);

    std::map<std::string, int> modelsOfBrand;
    std::set<std::string> modelTexts;
    for (const auto& m : c.models) {
        EXPECT_NE(std::find(c.brands.begin(), c.brands.end(), m.brand), c.brands.end())
            << m.line << ": unknown brand";
        EXPECT_LT(m.width, m.height) << m.line << ": sizes are written portrait, width first";
        // A "format" anywhere in a line makes the wizard read it as a screen size.
        EXPECT_FALSE(Contains(m.line, "format")) << m.line;
        const std::string text = ModelText(m.line);
        EXPECT_TRUE(modelTexts.insert(text).second)
            << m.line << ": the wizard finds a model by its display text, which must be unique";
        for (const auto& brand : c.brands) {
            EXPECT_NE(Upper(text), Upper(brand)) << m.line << ": a model named like a brand";
            // The wizard lists a line under every brand it contains; only a brand whose name is
            // part of the line's own brand (Sony in Sony Ericsson) may show up there too.
            if (Contains(m.line, brand) && !Contains(m.brand, brand))
                ADD_FAILURE() << m.line << ": would also be listed under " << brand;
        }
        ++modelsOfBrand[m.brand];
    }
    for (const auto& brand : c.brands) {
        EXPECT_GT(modelsOfBrand[brand], 0) << brand << " has no model";
        EXPECT_FALSE(Contains("[START BRAND]", brand) || Contains("[END BRAND]", brand)) << brand;
    }
}

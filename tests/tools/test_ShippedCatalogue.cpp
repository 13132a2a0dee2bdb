// The phone catalogue that ships with the wizard: the scrambled file matches its plain source,
// and the source is well formed for the way the wizard lists brands and models.
#include "Catalogue.h"
#include "CatalogueFile.h"
#include "UMobilePhoneList.h"
#include "WinString.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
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

namespace
{

// The shipped file as the wizard reads it: header dropped, lines descrambled, one record per
// model line with the size of the format line above it.
struct Shipped {
    std::vector<std::string> brands;
    TMobilePhoneList phones;
};

void ReadShipped(Shipped& s)
{
    std::vector<std::string> lines = SplitTextLines(SourceFile("assets/MobilePhone.txt"));
    DescrambleLines(lines);
    s.brands = CollectBrands(lines);
    BuildPhoneList(LinesAfterTheBrands(lines), s.phones);
}

// The records a brand's model list shows, as the wizard fills it.
std::vector<const TMobilePhone*> ModelsOf(const Shipped& s, const std::string& brand)
{
    std::vector<const TMobilePhone*> models;
    for (int i = 0; i < s.phones.Count(); ++i) {
        if (NameHasBrand(s.phones.GetPhone(i)->Name, brand))
            models.push_back(s.phones.GetPhone(i));
    }
    return models;
}

const TMobilePhone* Find(const Shipped& s, const std::string& brand, const std::string& model)
{
    for (const TMobilePhone* m : ModelsOf(s, brand)) {
        if (m->ModelText() == model)
            return m;
    }
    return nullptr;
}

// The rows of the sources file: "<model line> | <width>*<height> | <source>".
std::map<std::string, std::pair<std::string, std::string>> SourceRows()
{
    std::map<std::string, std::pair<std::string, std::string>> rows;
    const auto lines = SplitTextLines(SourceFile("assets/catalogue/MobilePhone.sources.txt"));
    auto line = std::find(lines.begin(), lines.end(), "Rows");
    EXPECT_NE(line, lines.end()) << "the sources file has no Rows heading";
    for (; line != lines.end(); ++line) {
        const auto first = line->find(" | ");
        const auto second = first == std::string::npos ? first : line->find(" | ", first + 3);
        if (second == std::string::npos)
            continue;
        EXPECT_TRUE(rows.emplace(line->substr(0, first),
                                 std::pair{line->substr(first + 3, second - first - 3),
                                           platform::Trim(line->substr(second + 3))})
                        .second)
            << *line << ": a second row for the same model";
    }
    return rows;
}

constexpr const char* Cover = " (cover screen)";
constexpr const char* Inner = " (inner screen)";

bool EndsWith(const std::string& text, const std::string& end)
{
    return text.size() >= end.size() &&
           text.compare(text.size() - end.size(), end.size(), end) == 0;
}

} // namespace

TEST(ShippedCatalogue, EveryModelHasASourceRowWithItsSize)
{
    Shipped s;
    ReadShipped(s);
    ASSERT_GT(s.phones.Count(), 900);
    auto rows = SourceRows();
    for (int i = 0; i < s.phones.Count(); ++i) {
        const TMobilePhone& m = *s.phones.GetPhone(i);
        const auto row = rows.find(m.Name);
        if (row == rows.end()) {
            ADD_FAILURE() << m.Name << ": no row in MobilePhone.sources.txt";
            continue;
        }
        EXPECT_EQ(row->second.first, std::to_string(m.Width) + "*" + std::to_string(m.Height))
            << m.Name << ": the source row gives another size";
        EXPECT_FALSE(row->second.second.empty()) << m.Name << ": a row that names no source";
        rows.erase(row);
    }
    for (const auto& [line, row] : rows)
        ADD_FAILURE() << line << ": a source row for a model the catalogue does not have";
}

TEST(ShippedCatalogue, EverySizeIsPortraitAndNotZero)
{
    Shipped s;
    ReadShipped(s);
    for (int i = 0; i < s.phones.Count(); ++i) {
        const TMobilePhone& m = *s.phones.GetPhone(i);
        EXPECT_GT(m.Width, 0) << m.Name;
        // Square screens (the Siemens C65) are the only ones as wide as high.
        EXPECT_LE(m.Width, m.Height) << m.Name << ": landscape";
    }
}

// A foldable or a flip has one entry per screen, named so that the two tell apart: "X" or
// "X (inner screen)" for the main screen, and "X (cover screen)".
TEST(ShippedCatalogue, FoldablesHaveAnEntryForEachScreen)
{
    Shipped s;
    ReadShipped(s);
    for (const auto& brand : s.brands) {
        std::set<std::string> texts;
        for (const TMobilePhone* m : ModelsOf(s, brand))
            texts.insert(m->ModelText());
        for (const auto& text : texts) {
            if (EndsWith(text, Cover)) {
                const std::string base = text.substr(0, text.size() - std::strlen(Cover));
                EXPECT_TRUE(texts.count(base) + texts.count(base + Inner) == 1)
                    << brand << " " << text << ": one main screen to go with the cover screen";
            } else if (EndsWith(text, Inner)) {
                const std::string base = text.substr(0, text.size() - std::strlen(Inner));
                EXPECT_EQ(texts.count(base + Cover), 1u) << brand << " " << text;
            }
        }
    }
    const std::pair<const char*, const char*> foldables[] = {
        {"Samsung", "Galaxy Z Fold6 (inner screen)"},
        {"Samsung", "Galaxy Z Fold7 (inner screen)"},
        {"Samsung", "Galaxy Z Flip"},
        {"Samsung", "Galaxy Z Flip3"},
        {"Samsung", "Galaxy Z Flip5"},
        {"Samsung", "Galaxy Z Flip6"},
        {"Google", "Pixel Fold (inner screen)"},
        {"OnePlus", "Open (inner screen)"},
        {"Honor", "Magic V2 (inner screen)"},
        {"Oppo", "Find N3 (inner screen)"},
        {"Vivo", "X Fold3 Pro (inner screen)"},
        {"Huawei", "Mate X5 (inner screen)"},
        {"Motorola", "razr 40 ultra"},
        {"Motorola", "razr 50"},
        {"Tecno", "Phantom V Fold (inner screen)"},
        {"Tecno", "Phantom V Flip"},
    };
    for (const auto& [brand, main] : foldables) {
        std::string base = main;
        if (EndsWith(base, Inner))
            base.resize(base.size() - std::strlen(Inner));
        const TMobilePhone* inner = Find(s, brand, main);
        const TMobilePhone* cover = Find(s, brand, base + Cover);
        ASSERT_TRUE(inner && cover) << brand << " " << base;
        EXPECT_NE(inner->Width * 10000 + inner->Height, cover->Width * 10000 + cover->Height)
            << base << ": the two screens differ";
    }
    const TMobilePhone* flip6 = Find(s, "Samsung", "Galaxy Z Flip6 (cover screen)");
    ASSERT_TRUE(flip6);
    EXPECT_EQ(flip6->Width, 720);
    EXPECT_EQ(flip6->Height, 748);
}

// Four sizes that were wrong: a square screen given a 3:4 canvas gets a wallpaper that the
// phone crops or squashes.
TEST(ShippedCatalogue, TheCorrectedSizesStay)
{
    Shipped s;
    ReadShipped(s);
    const struct {
        const char* brand;
        const char* model;
        int width, height;
    } fixed[] = {
        {"Nothing", "Phone (2a)", 1084, 2412},
        {"Siemens", "C65", 130, 130},
        {"Siemens", "SL65", 130, 130},
        {"Motorola", "V220", 128, 128},
    };
    for (const auto& f : fixed) {
        const TMobilePhone* m = Find(s, f.brand, f.model);
        ASSERT_TRUE(m) << f.model;
        EXPECT_EQ(m->Width, f.width) << f.model;
        EXPECT_EQ(m->Height, f.height) << f.model;
    }
}

// The ten best-selling models of each year, from the market reports that
// MobilePhone.sources.txt names, each under its brand as the wizard lists it.
TEST(ShippedCatalogue, TheYearlyBestSellersAreThereUnderTheirBrand)
{
    Shipped s;
    ReadShipped(s);
    const std::map<int, std::vector<std::pair<const char*, const char*>>> bestSellers = {
        {2019,
         {{"Apple", "iPhone XR"},
          {"Apple", "iPhone 11"},
          {"Samsung", "Galaxy A10"},
          {"Samsung", "Galaxy A50"},
          {"Samsung", "Galaxy A20"},
          {"Apple", "iPhone 11 Pro Max"},
          {"Apple", "iPhone 8"},
          {"Xiaomi", "Redmi Note 7"},
          {"Apple", "iPhone 11 Pro"},
          {"Samsung", "Galaxy J2 Core"}}},
        {2020,
         {{"Apple", "iPhone 11"},
          {"Samsung", "Galaxy A51"},
          {"Xiaomi", "Redmi Note 8"},
          {"Xiaomi", "Redmi Note 8 Pro"},
          {"Apple", "iPhone SE (2020)"},
          {"Apple", "iPhone XR"},
          {"Apple", "iPhone 11 Pro Max"},
          {"Xiaomi", "Redmi 8A"},
          {"Xiaomi", "Redmi 8"},
          {"Apple", "iPhone 11 Pro"},
          {"Apple", "iPhone 12"},
          {"Samsung", "Galaxy A21s"}}},
        {2021,
         {{"Apple", "iPhone 12"},
          {"Apple", "iPhone 12 Pro Max"},
          {"Apple", "iPhone 13"},
          {"Apple", "iPhone 12 Pro"},
          {"Apple", "iPhone 11"},
          {"Samsung", "Galaxy A12"},
          {"Xiaomi", "Redmi 9A"},
          {"Apple", "iPhone SE (2020)"},
          {"Apple", "iPhone 13 Pro Max"},
          {"Xiaomi", "Redmi 9"}}},
        {2022,
         {{"Apple", "iPhone 13"},
          {"Apple", "iPhone 13 Pro Max"},
          {"Apple", "iPhone 14 Pro Max"},
          {"Samsung", "Galaxy A13"},
          {"Apple", "iPhone 13 Pro"},
          {"Apple", "iPhone 12"},
          {"Apple", "iPhone 14"},
          {"Apple", "iPhone 14 Pro"},
          {"Apple", "iPhone SE (2022)"},
          {"Samsung", "Galaxy A03"}}},
        {2023,
         {{"Apple", "iPhone 14"},
          {"Apple", "iPhone 14 Pro Max"},
          {"Apple", "iPhone 14 Pro"},
          {"Apple", "iPhone 13"},
          {"Apple", "iPhone 15 Pro Max"},
          {"Apple", "iPhone 15 Pro"},
          {"Apple", "iPhone 15"},
          {"Samsung", "Galaxy A14 5G"},
          {"Samsung", "Galaxy A04e"},
          {"Samsung", "Galaxy A14"}}},
        {2024,
         {{"Apple", "iPhone 15"},
          {"Apple", "iPhone 15 Pro Max"},
          {"Apple", "iPhone 15 Pro"},
          {"Samsung", "Galaxy A15 5G"},
          {"Apple", "iPhone 16 Pro Max"},
          {"Samsung", "Galaxy A15"},
          {"Samsung", "Galaxy S24 Ultra"},
          {"Apple", "iPhone 14"},
          {"Apple", "iPhone 16 Pro"},
          {"Samsung", "Galaxy A05"}}},
        {2025,
         {{"Apple", "iPhone 16"},
          {"Apple", "iPhone 17"},
          {"Apple", "iPhone 16e"},
          {"Samsung", "Galaxy A16 5G"},
          {"Samsung", "Galaxy S25 Ultra"},
          {"Apple", "iPhone 16 Pro Max"},
          {"Apple", "iPhone 16 Pro"},
          {"Apple", "iPhone 15"},
          {"Samsung", "Galaxy A06"},
          {"Xiaomi", "Redmi 14C"},
          {"Samsung", "Galaxy A55"},
          {"Apple", "iPhone 16 Plus"},
          {"Samsung", "Galaxy A16"}}},
    };
    for (const auto& [year, models] : bestSellers) {
        EXPECT_GE(models.size(), 10u) << year;
        for (const auto& [brand, model] : models) {
            EXPECT_NE(std::find(s.brands.begin(), s.brands.end(), brand), s.brands.end()) << brand;
            EXPECT_TRUE(Find(s, brand, model)) << year << ": " << brand << " " << model;
        }
    }
}

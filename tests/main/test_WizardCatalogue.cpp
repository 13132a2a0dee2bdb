// Reading the phone catalogue: lines, format lines, records, the brand block and damaged files.
#include <gtest/gtest.h>

#include <set>
#include <tuple>

#include "Catalogue.h"
#include "CatalogueCipher.h"
#include "UMobilePhoneList.h"
#include "WizardFixture.h"

namespace
{

TEST(CatalogueNumbers, DecimalOnlyElseZero)
{
    const std::pair<std::string, int> cases[] = {
        {"176", 176}, {"  176", 176}, {"-5", -5},  {"+7", 7},  {"176 ", 0},
        {"", 0},      {"x", 0},       {"0x10", 0}, {"$10", 0}, {"99999999999", 0},
        {"1e3", 0},   {"- 5", 0},     {"-", 0},    {"\t5", 0},
    };
    for (const auto& [text, value] : cases)
        EXPECT_EQ(DecimalOrZero(text), value) << '"' << text << '"';
}

TEST(CatalogueFormatLines, SizeFromTheTextAfterEqualsSplitAtTheFirstStar)
{
    const std::tuple<std::string, bool, ScreenSize> cases[] = {
        {"Format=176*208", true, {176, 208}},
        {"format=176", true, {0, 176}},
        {"Format 176*208", true, {0, 208}},
        {"Format=176 * 208", true, {0, 208}},
        {"FORMAT= 240*320", true, {240, 320}},
        {"Format=a=1*2", true, {0, 2}},
        {"Format=1*2*3", true, {1, 0}},
        {"Nokia INFORMATION kit", true, {0, 0}},
        {"Nokia 6600", false, {}},
        {"Form at", false, {}},
    };
    for (const auto& [line, isFormat, size] : cases) {
        EXPECT_EQ(IsFormatLine(line), isFormat) << line;
        if (isFormat) {
            EXPECT_EQ(ParseFormatLine(line), size) << line;
        }
    }
}

TEST(PhoneRecords, ModelTextFollowsTheFirstMarker)
{
    const std::pair<std::string, std::string> cases[] = {
        {"Nokia > - 6600", "6600"},         {"Nokia > -6600", "6600"},
        {"A > - B > - C", "B > - C"},       {"Plain model", "Plain model"},
        {"Nokia >- 6600", "Nokia >- 6600"}, {"X > - ", ""},
        {"> - \t7650\t", "7650"},
    };
    for (const auto& [name, text] : cases)
        EXPECT_EQ(TMobilePhone(name, 1, 1).ModelText(), text) << name;
}

TEST(PhoneRecords, FindByModelGivesTheFirstInListOrderExactly)
{
    TMobilePhoneList list;
    TMobilePhone* first = list.Add("Nokia > - 6600", 176, 208);
    list.Add("Siemens > - 6600", 128, 160);
    list.Add("Siemens > - SX1", 176, 220);
    EXPECT_EQ(list.FindByModel("6600"), first);
    EXPECT_EQ(list.FindByModel("SX1"), list.GetPhone(2));
    EXPECT_EQ(list.FindByModel("sx1"), nullptr);
    EXPECT_EQ(list.Count(), 3);
    EXPECT_THROW(list.GetPhone(3), std::exception);
    EXPECT_THROW(list.GetPhone(-1), std::exception);
}

// ---- Loading through the main window ----

struct Record {
    std::string name;
    int width;
    int height;
    bool operator==(const Record&) const = default;
};

std::ostream& operator<<(std::ostream& os, const Record& r)
{
    return os << '{' << r.name << ' ' << r.width << 'x' << r.height << '}';
}

struct LoadCase {
    const char* what;
    std::vector<std::string> main; // plain lines, scrambled into the file after its header
    const char* supplement;        // raw text of OtherMobilephone.txt, or nullptr
    std::vector<Record> records;
    std::multiset<std::string> brands;
};

class CatalogueLoading : public WizardFixture
{
protected:
    std::vector<Record> Records() const
    {
        std::vector<Record> out;
        for (int i = 0; i < form->FPhoneList.Count(); ++i) {
            const TMobilePhone* p = form->FPhoneList.GetPhone(i);
            out.push_back({p->Name, p->Width, p->Height});
        }
        return out;
    }
};

TEST_F(CatalogueLoading, RecordsAndBrandsFromBothFiles)
{
    const LoadCase cases[] = {
        {"only the header line", {}, nullptr, {}, {}},
        {"a model before any format line has no size",
         {"Nokia 3310", "Format=176*208", "Nokia 6600"},
         nullptr,
         {{"Nokia 3310", 0, 0}, {"Nokia 6600", 176, 208}},
         {}},
        {"format line variants",
         {"Format=176*208", "A", "format=176", "B", "Format 176*208", "C", "Format=176 * 208", "D"},
         nullptr,
         {{"A", 176, 208}, {"B", 0, 176}, {"C", 0, 208}, {"D", 0, 208}},
         {}},
        {"a word holding \"format\" is a format line and no record",
         {"Format=10*20", "Nokia INFORMATION kit", "X"},
         nullptr,
         {{"X", 0, 0}},
         {}},
        {"markers in any case; marker and brand lines are records too",
         {"Format=1*2", "[start brand]", " Nokia", "Nokia", "[End Brand]"},
         nullptr,
         {{"[start brand]", 1, 2}, {"Nokia", 1, 2}, {"Nokia", 1, 2}, {"[End Brand]", 1, 2}},
         {" Nokia", "Nokia"}},
        {"a start marker with a leading space is no marker",
         {" [START BRAND]", "Nokia", "[END BRAND]"},
         nullptr,
         {{"[START BRAND]", 0, 0}, {"Nokia", 0, 0}, {"[END BRAND]", 0, 0}},
         {}},
        {"no end marker collects to the last line; a second start is not collected",
         {"[START BRAND]", "A", "[START BRAND]", "B"},
         nullptr,
         {{"[START BRAND]", 0, 0}, {"A", 0, 0}, {"[START BRAND]", 0, 0}, {"B", 0, 0}},
         {"A", "B"}},
        {"an end marker before the start ends the brand block",
         {"[END BRAND]", "[START BRAND]", "A"},
         nullptr,
         {{"[END BRAND]", 0, 0}, {"[START BRAND]", 0, 0}, {"A", 0, 0}},
         {}},
        {"lines are trimmed and empty lines skipped",
         {"  Nokia 1 \t", "", "   ", "\t"},
         nullptr,
         {{"Nokia 1", 0, 0}},
         {}},
        {"the supplement is plain, keeps its first line and follows the main lines",
         {"Format=1*1", "Nokia"},
         "Supplement first line\r\nFormat=2*3\nNokia 9\r",
         {{"Nokia", 1, 1}, {"Supplement first line", 1, 1}, {"Nokia 9", 2, 3}},
         {}},
        {"the brand block may end in the supplement",
         {"[START BRAND]", "Nokia"},
         "Siemens\r\n[END BRAND]\r\nAlcatel",
         {{"[START BRAND]", 0, 0},
          {"Nokia", 0, 0},
          {"Siemens", 0, 0},
          {"[END BRAND]", 0, 0},
          {"Alcatel", 0, 0}},
         {"Nokia", "Siemens"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Folder = NewWinFolder("catalogue");
        SetWizardProgramFolderForTests(Folder);
        WriteCatalogue(c.main);
        if (c.supplement)
            WriteWinFile(Folder + "OtherMobilephone.txt", c.supplement);
        OpenForms();
        form->LoadCatalogue();
        form->FillBrandList(form->FCatalogueLines);
        EXPECT_EQ(Records(), c.records);
        const auto entries = List("ListBox1")->Entries();
        EXPECT_EQ(std::multiset<std::string>(entries.begin(), entries.end()), c.brands);
        CloseForms();
    }
}

TEST_F(CatalogueLoading, BrandsSortIgnoringCaseAndKeepDuplicates)
{
    WriteCatalogue(
        {"[START BRAND]", "siemens", "Alcatel", "Nokia", "benq", "Nokia", "[END BRAND]"});
    OpenForms();
    Click("S2Next");
    EXPECT_EQ(List("ListBox1")->Entries(),
              (std::vector<std::string>{"Alcatel", "benq", "Nokia", "Nokia", "siemens"}));
    EXPECT_EQ(List("ListBox1")->SelectedIndex(), -1);
}

TEST_F(CatalogueLoading, RememberedBrandIsSelectedOnlyWhenInRange)
{
    for (const auto& [saved, selected] : {std::pair{2, 2}, {0, 0}, {3, -1}, {-1, -1}}) {
        SCOPED_TRACE(saved);
        Folder = NewWinFolder("brandpos");
        SetWizardProgramFolderForTests(Folder);
        WriteCatalogue({"[START BRAND]", "A", "B", "C", "[END BRAND]"});
        WriteSettings("[mobile]\r\nbrand=" + std::to_string(saved) + "\r\n");
        OpenForms();
        Click("S2Next");
        EXPECT_EQ(List("ListBox1")->SelectedIndex(), selected);
        CloseForms();
    }
}

TEST_F(CatalogueLoading, MainCatalogueNameIsMatchedWithoutRegardToCase)
{
    WriteWinFile(Folder + "MOBILEPHONE.TXT",
                 ScrambledCatalogue({"[START BRAND]", "A", "[END BRAND]"}));
    OpenForms();
    Click("S2Next");
    EXPECT_EQ(List("ListBox1")->Entries(), std::vector<std::string>{"A"});
    EXPECT_TRUE(Reports().empty());
}

// ---- Damaged and missing files ----

TEST_F(CatalogueLoading, MissingCatalogueIsReportedAndStepTwoHasNoWayForward)
{
    WriteWinFile(Folder + "OtherMobilephone.txt", "[START BRAND]\r\nNokia\r\n[END BRAND]\r\n");
    OpenForms();
    Click("S2Next");
    ASSERT_EQ(Reports().size(), 1u);
    EXPECT_NE(Reports()[0].find("mobilephone.txt"), std::string::npos) << Reports()[0];
    EXPECT_EQ(form->FStep, 2);
    EXPECT_EQ(form->FPhoneList.Count(), 0); // the supplement alone makes no record
    EXPECT_EQ(List("ListBox1")->count(), 0);
    EXPECT_FALSE(List("ListBox1")->isVisible());
    EXPECT_FALSE(Control("Back")->isVisible());
    EXPECT_FALSE(Control("pbExit")->isVisible());
    Click("S2Next");
    EXPECT_EQ(Messages(), std::vector<int>{1});
    EXPECT_EQ(form->FStep, 2);
}

TEST_F(CatalogueLoading, DamagedCataloguesNeverCrash)
{
    std::string junk;
    for (int i = 0; i < 70000; ++i)
        junk.push_back(static_cast<char>((i * 7919 + i / 13) & 0xFF));
    const std::string hugeLine = ScrambleLine("Nokia " + std::string(1 << 20, 'x'), 5);
    const std::pair<const char*, std::string> files[] = {
        {"binary junk", junk},
        {"a one-megabyte line",
         ScrambledCatalogue({"[START BRAND]", "Nokia", "[END BRAND]"}) + hugeLine + "\r\n"},
        {"no markers at all", ScrambledCatalogue({"Format=1*2", "Nokia 6600"})},
        {"an empty file", ""},
        {"a lone CR", "\r"},
    };
    for (const auto& [what, bytes] : files) {
        SCOPED_TRACE(what);
        Folder = NewWinFolder("damaged");
        SetWizardProgramFolderForTests(Folder);
        WriteWinFile(Folder + "MobilePhone.txt", bytes);
        OpenForms();
        Click("S2Next");
        EXPECT_EQ(form->FStep, 2);
        EXPECT_TRUE(Reports().empty());
        // Whatever the list holds, Next either refuses or moves on to the model step.
        Click("S2Next");
        if (List("ListBox1")->SelectedIndex() < 0) {
            EXPECT_EQ(form->FStep, 2);
        }
        CloseForms();
    }
}

TEST_F(CatalogueLoading, OneMegabyteModelLineIsListedUnderItsBrand)
{
    const std::string model = "Nokia > - " + std::string(1 << 20, 'y');
    WriteCatalogue({"[START BRAND]", "Nokia", "[END BRAND]", "Format=10*20", model});
    OpenForms();
    GoToModelStep("Nokia");
    ASSERT_EQ(form->FStep, 3);
    EXPECT_EQ(RowOf("ListBox2", std::string(1 << 20, 'y')), 1);
}

} // namespace

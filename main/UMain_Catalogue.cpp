// The phone catalogue in the main window: loading it, the brand list and the model list.
#include "Catalogue.h"
#include "Files.h"
#include "UMain.h"
#include "WinString.h"
#include "WizardListBox.h"

void TForm1::LoadCatalogue()
{
    // Both files are read before any record is made, so a failure leaves no half catalogue.
    FCatalogueLines = ReadTextLines(ProgramFolder() + "mobilephone.txt");
    DescrambleLines(FCatalogueLines);
    const std::string supplement = ProgramFolder() + "OtherMobilephone.txt";
    if (platform::FileExists(supplement)) {
        const auto extra = ReadTextLines(supplement);
        FCatalogueLines.insert(FCatalogueLines.end(), extra.begin(), extra.end());
    }

    BuildPhoneList(FCatalogueLines, FPhoneList);
}

void TForm1::DescrambleLines(std::vector<std::string>& lines)
{
    ::DescrambleLines(lines);
}

void TForm1::FillBrandList(const std::vector<std::string>& lines)
{
    std::vector<std::string> brands = CollectBrands(lines);
    SortListTexts(brands);
    ListBox1->SetEntries(brands);
    if (FBrandIndex >= 0 && FBrandIndex < ListBox1->count())
        ListBox1->SelectAtTop(FBrandIndex);
}

void TForm1::FillModelList(const std::string& brand)
{
    ListBox2->clear();
    for (int i = 0; i < FPhoneList.Count(); ++i) {
        const TMobilePhone* phone = FPhoneList.GetPhone(i);
        if (NameHasBrand(phone->Name, brand))
            ListBox2->AddSorted(phone->ModelText());
    }
    if (FPhoneIndex >= 0 && FPhoneIndex < ListBox2->count())
        ListBox2->SelectAtTop(FPhoneIndex);
}

void TForm1::ChooseBrand()
{
    const int row = ListBox1->SelectedIndex();
    const std::string brand = ListBox1->EntryText(row);
    if (brand == FCurrentBrand)
        return; // same brand: the model list keeps its entries and its selection
    FCurrentBrand = brand;
    SetBrandIndex(row);
    FillModelList(FCurrentBrand);
}

void TForm1::ChooseModel()
{
    const int row = ListBox2->SelectedIndex();
    FSelectedPhone = FPhoneList.FindByModel(ListBox2->EntryText(row));
    SetPhoneIndex(row);
}

void TForm1::SetBrandIndex(int index)
{
    if (index == FBrandIndex)
        return;
    FBrandIndex = index;
    FPhoneIndex = -1; // a new brand forgets the remembered model
}

void TForm1::SetPhoneIndex(int index)
{
    FPhoneIndex = index;
}

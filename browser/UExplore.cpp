#include "UExplore.h"

#include "ImageCardList.h"

TFExplore::TFExplore(QWidget* owner) : QWidget(owner), CardList(new TImageCardList) {}
TFExplore::~TFExplore() { delete CardList; }
void TFExplore::StartOnFolder(const std::string&) { show(); }
void TFExplore::OpenFolder(const std::string& path) { currentFolder_ = path; }
bool TFExplore::CheckFolder(const std::string&) { return true; }
void TFExplore::FillCards() {}
void TFExplore::LayoutCards() {}
void TFExplore::ReadFavorites() {}
std::string TFExplore::LookupAlbumName(const std::string&) { return {}; }
void TFExplore::SetAlbumTitle(const std::string&) {}

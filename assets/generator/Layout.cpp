#include "Layout.h"

namespace layout
{

std::vector<Place> WizardStepPlaces(int step)
{
    std::vector<Place> places = {{"SoundIcon", SoundIcon, true}};
    switch (step) {
    case 1:
        places.push_back({"Next", Next});
        break;
    case 2:
        places.push_back({"ListBox1", BrandList, true});
        places.push_back({"Next", Next});
        break;
    case 3:
        places.push_back({"ListBox2", ModelList, true});
        places.push_back({"Back", Back});
        places.push_back({"Next", Next});
        places.push_back({"Exit", Exit});
        break;
    case 4:
        places.push_back({"Panel1", ExplorePanel, true});
        places.push_back({"Back", Back});
        places.push_back({"Next", Next});
        places.push_back({"Exit", Exit});
        break;
    case 5:
        places.push_back({"Preview", Preview, true});
        places.push_back({"Back", Back});
        places.push_back({"Send it!", Next});
        places.push_back({"Exit", Exit});
        for (const QRect& choice : FitChoices)
            places.push_back({"fit", choice});
        break;
    case 6:
        places.push_back({"DoItAgain", DoItAgain});
        places.push_back({"MakerPage", MakerPage});
        places.push_back({"Back", Back});
        places.push_back({"Exit", Exit});
        break;
    default:
        break;
    }
    return places;
}

std::vector<Place> MessagePlaces()
{
    return {{"OK!", MessageOk}};
}

} // namespace layout

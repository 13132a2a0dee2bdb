#pragma once
// What the wizard makes of a user's OtherMobilephone.txt, line by line, read by the wizard's own
// catalogue rules: the size each model gets, sizes that read as 0 or lie landscape, and model
// lines that no brand of the brand list will show.
#include <string>
#include <vector>

struct SupplementReport {
    // One per non-empty line of the supplement, "! " in front of a line that will not work.
    std::vector<std::string> lines;
    bool usable = true; // every model gets a portrait size and is listed under a brand
};

// `catalogue` is the shipped catalogue as the wizard holds it, header dropped and descrambled;
// `supplement` the supplement's lines as read from the file. The supplement's lines follow the
// catalogue's, so a model written before any size line of its own takes the catalogue's last size.
SupplementReport CheckSupplement(const std::vector<std::string>& catalogue,
                                 const std::vector<std::string>& supplement);

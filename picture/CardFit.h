#pragma once
// Where a picture goes inside a thumbnail card: plain arithmetic, checked case by case.
#include <QRect>
#include <optional>

// Where a picture of pw x ph pixels goes inside an inner panel of W x H: scaled so that its
// long side matches, shrunk by 1 % steps until it is smaller than the panel, then centred.
// Gives nothing for a picture of height 0 (the picture stays where it is).
std::optional<QRect> FitPictureRect(int pw, int ph, int W, int H);

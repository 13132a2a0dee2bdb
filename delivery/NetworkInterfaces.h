#pragma once
// This machine's network interfaces as the hand-off's choice of address sees them: their
// addresses (getifaddrs), their kind (the layer's link facts) and the default route.
#include "HandOffCandidates.h"

#include <vector>

std::vector<NetworkInterface> ReadNetworkInterfaces();

#pragma once
// The address of the push service's page for one uploaded wallpaper.
#include <string>
#include <string_view>

// A text as a URL query value: every byte but letters, digits and "-._~" percent-encoded
// (so "&", "#", "+", "%" and spaces cannot change the query).
std::string PercentEncodeQueryValue(std::string_view value);

// "http://" host "/buy/?prodID=" product "&pushproduct=1&picName=" file name.
std::string PushPageAddress(std::string_view pushPageHost, std::string_view productId,
                            std::string_view fileName);

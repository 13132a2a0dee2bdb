#pragma once
// The layer's one failure type: what the old platform raised as an exception.
#include <stdexcept>
#include <string>

namespace platform
{

class Error : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

} // namespace platform

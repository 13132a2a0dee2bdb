#include "SYS_KORVEL.h"

#include "Errors.h"

void ConvertBmpToJpeg(const std::string& path)
{
    throw platform::Error("Cannot convert " + path + " to JPEG yet");
}

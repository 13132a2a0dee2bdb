#include "PrefixAtStart.h"

#include "Dialogs.h"
#include "Errors.h"
#include "Prefix.h"

namespace platform
{

bool OpenPrefixAtStart()
{
    try {
        PrefixFolder();
        return true;
    } catch (const Error& e) {
        ShowException(e);
        return false;
    }
}

} // namespace platform

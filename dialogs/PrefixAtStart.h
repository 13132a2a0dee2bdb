#pragma once
// The programs' first step once their application object exists: opening the prefix, which
// everything on a drive path goes through.

namespace platform
{

// Opens the prefix. When it is refused (another user owns it, or others may write it) the
// standard error report says why and the result is false: the program then ends with a
// failure code instead of stopping on an error that nothing catches.
bool OpenPrefixAtStart();

} // namespace platform

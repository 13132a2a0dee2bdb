#pragma once
// The peak resident memory of the running process (VmHWM), for the memory test of step 5 and
// the export benchmark alike.
#include <fstream>
#include <string>

// The peak resident memory of this process so far, in MB; 0 when the kernel does not say.
inline double PeakResidentMb()
{
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        long long kb = 0;
        if (key == "VmHWM:" && status >> kb)
            return double(kb) / 1024.0;
        status.ignore(1 << 12, '\n');
    }
    return 0;
}

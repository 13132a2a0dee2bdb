#include "EmbeddedModule.h"

#include <dlfcn.h>
#include <errno.h>
#include <string.h>
#include <sys/mman.h>
#include <unistd.h>

namespace
{

std::string SystemError(const char* what)
{
    return std::string(what) + ": " + ::strerror(errno);
}

bool WriteWhole(int fd, const unsigned char* bytes, std::size_t size)
{
    while (size > 0) {
        const ssize_t written = ::write(fd, bytes, size);
        if (written < 0) {
            if (errno == EINTR)
                continue;
            return false;
        }
        bytes += written;
        size -= static_cast<std::size_t>(written);
    }
    return true;
}

} // namespace

void* LoadEmbeddedModule(const char* name, const unsigned char* bytes, std::size_t size,
                         std::string& error)
{
    // An anonymous file in memory that the dynamic loader opens by its descriptor's path.
    const int fd = ::memfd_create(name, MFD_CLOEXEC);
    if (fd < 0) {
        error = SystemError("memfd_create");
        return nullptr;
    }
    void* module = nullptr;
    if (!WriteWhole(fd, bytes, size)) {
        error = SystemError("write");
    } else {
        // By the process's own number, not /proc/self: a debugger reads the module's symbols
        // from the path the loader gives it, and /proc/self there would be the debugger's.
        const std::string path =
            "/proc/" + std::to_string(::getpid()) + "/fd/" + std::to_string(fd);
        module = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!module)
            error = ::dlerror();
    }
    // The loader knows a loaded module by the path it was opened by, so the descriptor of a
    // loaded one stays open for good: a later module can never get the same path and be taken
    // for it.
    if (!module)
        ::close(fd);
    return module;
}

void* EmbeddedModuleSymbol(void* module, const char* symbol, std::string& error)
{
    ::dlerror();
    void* address = ::dlsym(module, symbol);
    if (!address) {
        const char* why = ::dlerror();
        error = why ? why : std::string("no symbol ") + symbol;
    }
    return address;
}

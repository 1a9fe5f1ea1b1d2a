// Loaded before the C library (LD_PRELOAD) into a program under test: every other fsync
// and fdatasync fails as a signal would interrupt it (EINTR) before it does its work; the
// others go through.
#include <atomic>
#include <cerrno>
#include <dlfcn.h>

namespace {
std::atomic<int> llamadas{0};

bool interrumpe() { return llamadas.fetch_add(1, std::memory_order_relaxed) % 2 == 0; }

int llama(const char *nombre, int fd)
{
    using Sincroniza = int (*)(int);
    const auto real = reinterpret_cast<Sincroniza>(::dlsym(RTLD_NEXT, nombre));
    if (interrumpe()) {
        errno = EINTR;
        return -1;
    }
    return real(fd);
}
} // namespace

extern "C" int fsync(int fd) { return llama("fsync", fd); }
extern "C" int fdatasync(int fd) { return llama("fdatasync", fd); }

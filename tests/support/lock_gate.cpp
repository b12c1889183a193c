// Loaded into a program with LD_PRELOAD: holds it at its first exclusive
// flock of the file TOME_GATED_LOCK names, the moment between opening (or
// making) a lock file and locking it. It marks TOME_LOCK_GATE + ".reached"
// and waits until the file TOME_LOCK_GATE exists. So a test can let other
// copies start, run and end in that moment, whatever the timing would
// otherwise be.

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>
#include <fcntl.h>
#include <string>
#include <sys/file.h>
#include <unistd.h>

namespace {

bool isGatedLock(int fd) {
    const char* gated = std::getenv("TOME_GATED_LOCK");
    if (gated == nullptr)
        return false;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/self/fd/%d", fd);
    char target[PATH_MAX];
    const ssize_t size = ::readlink(link, target, sizeof target - 1);
    if (size < 0)
        return false;
    target[size] = '\0';
    return std::strcmp(target, gated) == 0;
}

void waitAtGate() {
    const char* gate = std::getenv("TOME_LOCK_GATE");
    if (gate == nullptr)
        return;
    const std::string reached = std::string(gate) + ".reached";
    const int marker = ::open(reached.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644);
    if (marker >= 0)
        ::close(marker);
    // A minute at most, so that a test gone wrong never hangs.
    for (int i = 0; i < 12000 && ::access(gate, F_OK) != 0; ++i)
        ::usleep(5000);
}

} // namespace

extern "C" int flock(int fd, int operation) {
    using Flock = int (*)(int, int);
    static const auto real = reinterpret_cast<Flock>(::dlsym(RTLD_NEXT, "flock"));
    static std::atomic<bool> held{false};
    if ((operation & LOCK_EX) != 0 && !held.load() && isGatedLock(fd)) {
        held = true;
        waitAtGate();
    }
    return real(fd, operation);
}

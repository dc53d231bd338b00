#include "xdisplay.h"

#include <unistd.h>

#include <cerrno>

namespace {

// A busy X server may turn a new connection away for a moment: the
// connect fails with EAGAIN, or the server resets it before the handshake.
bool ServerWasBusy(int error) {
    return error == EAGAIN || error == ECONNRESET;
}

}  // namespace

Display *Et_OpenDisplay(void) {
    for (int attempt = 1;; ++attempt) {
        errno = 0;
        Display *display = XOpenDisplay(nullptr);
        if (display != nullptr || !ServerWasBusy(errno) || attempt == 40) return display;
        usleep(25000);
    }
}

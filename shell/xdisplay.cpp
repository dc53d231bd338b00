#include "xdisplay.h"

#include <unistd.h>

#include <cerrno>

Display *Et_OpenDisplay(void) {
    for (int attempt = 1;; ++attempt) {
        errno = 0;
        Display *display = XOpenDisplay(nullptr);
        if (display != nullptr || errno != EAGAIN || attempt == 40) return display;
        usleep(25000);
    }
}

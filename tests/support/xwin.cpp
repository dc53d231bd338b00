// xwin: finds and drives top-level windows by title, so tests can wait for
// a window, press keys in it and close it as a window manager would.
//
//   xwin wait TITLE ?TIMEOUT?        print the window's id once it is viewable
//   xwin close TITLE ?TIMEOUT?       send it WM_DELETE_WINDOW
//   xwin key TITLE KEYSYM ?TIMEOUT?  send it a KeyPress and KeyRelease
//   xwin gone TITLE ?TIMEOUT?        wait until no viewable window has TITLE
//   xwin list                        print id and title of every named window
//
// A window matches when its WM_NAME or _NET_WM_NAME equals TITLE; the whole
// window tree is searched, since a window manager (or Tk's wrapper) may put
// the named window below the root's children. TIMEOUT is in seconds
// (default 10). Exit status: 0 done, 1 timed out, 2 usage or display error.
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "xdisplay.h"

namespace {

struct NamedWindow {
    Window id;
    std::string title;  // _NET_WM_NAME if set, else WM_NAME
    bool viewable;
    std::vector<std::string> names;
};

// Windows may vanish while the tree is walked; such errors are expected.
int ignoreErrors(Display *, XErrorEvent *) {
    return 0;
}

std::string netWmName(Display *display, Window window) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::string name;
    if (XGetWindowProperty(display, window, XInternAtom(display, "_NET_WM_NAME", False), 0, 4096,
                           False, AnyPropertyType, &type, &format, &count, &after,
                           &data) == Success &&
        data != nullptr) {
        if (format == 8) name.assign(reinterpret_cast<char *>(data), count);
        XFree(data);
    }
    return name;
}

std::string wmName(Display *display, Window window) {
    XTextProperty property;
    std::string name;
    if (XGetWMName(display, window, &property) != 0 && property.value != nullptr) {
        if (property.format == 8)
            name.assign(reinterpret_cast<char *>(property.value), property.nitems);
        XFree(property.value);
    }
    return name;
}

void collectNamedWindows(Display *display, Window window, std::vector<NamedWindow> &found) {
    std::vector<std::string> names;
    for (const std::string &name : {netWmName(display, window), wmName(display, window)}) {
        if (!name.empty()) names.push_back(name);
    }
    if (!names.empty()) {
        XWindowAttributes attributes;
        bool viewable = XGetWindowAttributes(display, window, &attributes) != 0 &&
                        attributes.map_state == IsViewable;
        found.push_back({window, names.front(), viewable, names});
    }
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    if (XQueryTree(display, window, &root, &parent, &children, &count) == 0) return;
    std::vector<Window> kids(children, children + count);
    if (children != nullptr) XFree(children);
    for (Window child : kids)
        collectNamedWindows(display, child, found);
}

std::vector<NamedWindow> namedWindows(Display *display) {
    std::vector<NamedWindow> found;
    collectNamedWindows(display, DefaultRootWindow(display), found);
    return found;
}

Window findViewable(Display *display, const std::string &title) {
    for (const NamedWindow &window : namedWindows(display)) {
        if (!window.viewable) continue;
        for (const std::string &name : window.names) {
            if (name == title) return window.id;
        }
    }
    return None;
}

using Clock = std::chrono::steady_clock;

// Polls until a viewable window titled title is there (wantPresent) or is
// not; returns it (None when waiting for it to go), or exits 1 when the
// time runs out.
Window pollFor(Display *display, const std::string &title, double timeout, bool wantPresent) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(timeout);
    for (;;) {
        Window window = findViewable(display, title);
        if ((window != None) == wantPresent) return window;
        if (Clock::now() >= deadline) {
            std::fprintf(stderr, "xwin: a window titled \"%s\" %s after %g s\n", title.c_str(),
                         wantPresent ? "did not appear" : "is still there", timeout);
            std::exit(1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(25));
    }
}

bool takesDeleteWindow(Display *display, Window window, Atom deleteWindow) {
    Atom *protocols = nullptr;
    int count = 0;
    bool takes = false;
    if (XGetWMProtocols(display, window, &protocols, &count) != 0) {
        for (int i = 0; i < count; ++i)
            takes = takes || protocols[i] == deleteWindow;
        XFree(protocols);
    }
    return takes;
}

int closeWindow(Display *display, Window window) {
    Atom deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    if (!takesDeleteWindow(display, window, deleteWindow)) {
        std::fprintf(stderr, "xwin: window 0x%lx does not take WM_DELETE_WINDOW\n", window);
        return 2;
    }
    XEvent event{};
    event.xclient.type = ClientMessage;
    event.xclient.window = window;
    event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
    event.xclient.format = 32;
    event.xclient.data.l[0] = long(deleteWindow);
    event.xclient.data.l[1] = CurrentTime;
    // An empty event mask delivers to the window's owner, as a window
    // manager's message does.
    XSendEvent(display, window, False, NoEventMask, &event);
    XSync(display, False);
    return 0;
}

int sendKey(Display *display, Window window, const char *keysymName) {
    KeySym keysym = XStringToKeysym(keysymName);
    KeyCode keycode = keysym == NoSymbol ? 0 : XKeysymToKeycode(display, keysym);
    if (keycode == 0) {
        std::fprintf(stderr, "xwin: no key for keysym \"%s\"\n", keysymName);
        return 2;
    }
    // Without a window manager nobody gives windows the focus; toolkits
    // such as Tk route keys by their own idea of it, so give it first.
    XSetInputFocus(display, window, RevertToPointerRoot, CurrentTime);

    XEvent event{};
    XKeyEvent &key = event.xkey;
    key.display = display;
    key.window = window;
    key.root = DefaultRootWindow(display);
    key.subwindow = None;
    key.time = CurrentTime;
    key.x = key.y = key.x_root = key.y_root = 1;
    key.keycode = keycode;
    key.same_screen = True;
    if (XkbKeycodeToKeysym(display, keycode, 0, 0) != keysym) key.state = ShiftMask;
    for (int type : {KeyPress, KeyRelease}) {
        key.type = type;
        XSendEvent(display, window, False, NoEventMask, &event);
    }
    XSync(display, False);
    return 0;
}

int listWindows(Display *display) {
    for (const NamedWindow &window : namedWindows(display)) {
        std::printf("0x%lx %s%s\n", window.id, window.title.c_str(),
                    window.viewable ? "" : " (unmapped)");
    }
    return 0;
}

[[noreturn]] void usage() {
    std::fprintf(stderr,
                 "usage: xwin wait|close|gone TITLE ?TIMEOUT?\n"
                 "       xwin key TITLE KEYSYM ?TIMEOUT?\n"
                 "       xwin list\n");
    std::exit(2);
}

double parseTimeout(const char *text) {
    char *end = nullptr;
    double seconds = std::strtod(text, &end);
    if (end == text || *end != '\0' || !(seconds >= 0)) usage();
    return seconds;
}

}  // namespace

int main(int argc, char **argv) {
    if (argc < 2) usage();
    const std::string command = argv[1];
    const bool isKey = command == "key";
    const int fixedArgs = command == "list" ? 2 : isKey ? 4 : 3;
    if (argc < fixedArgs || argc > fixedArgs + (command == "list" ? 0 : 1)) usage();
    if (command != "list" && command != "wait" && command != "close" && command != "gone" && !isKey)
        usage();
    const double timeout = argc > fixedArgs ? parseTimeout(argv[fixedArgs]) : 10.0;

    Display *display = Et_OpenDisplay();
    if (display == nullptr) {
        std::fprintf(stderr, "xwin: cannot open display \"%s\"\n", XDisplayName(nullptr));
        return 2;
    }
    XSetErrorHandler(ignoreErrors);

    int status = 0;
    if (command == "list") {
        status = listWindows(display);
    } else if (command == "gone") {
        pollFor(display, argv[2], timeout, false);
    } else {
        Window window = pollFor(display, argv[2], timeout, true);
        if (command == "wait") {
            std::printf("0x%lx\n", window);
        } else if (command == "close") {
            status = closeWindow(display, window);
        } else {
            status = sendKey(display, window, argv[3]);
        }
    }
    XCloseDisplay(display);
    return status;
}

// The message box: a small Xlib window on a display connection of its
// own. It takes the place of the Win32 message box, which the shell uses
// for start-up errors, Et_MessageBox and panics. Keeping it apart from Tk
// means a panic can show it even when Tcl or Tk is broken.
#include "msgbox.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/keysym.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "xdisplay.h"

namespace {

// Number of continuation bytes a UTF-8 lead byte announces, or -1 when
// the byte cannot start a character.
int continuationBytes(unsigned char lead) {
    if (lead < 0x80) return 0;
    // Bytes 0x80 to 0xBF are continuation bytes, so finding one where a character should start
    // means the text is malformed.
    if (lead < 0xC0) return -1;
    if (lead < 0xE0) return 1;
    if (lead < 0xF0) return 2;
    if (lead < 0xF8) return 3;
    // From 0xF8 up no byte starts a UTF-8 character.
    return -1;
}

}  // namespace

// Each character becomes one output byte. U+0080 to U+00FF keep their Latin-1 value, and
// everything else becomes '?'. For example, "é" is C3 A9, and ((0xC3 & 0x1F) << 6) | (0xA9 & 0x3F)
// gives 0xC0 | 0x29 = 0xE9. A null pointer is read as the empty string.
std::string Et_Utf8ToLatin1(const char *utf8) {
    std::string out;
    const unsigned char *p = reinterpret_cast<const unsigned char *>(utf8 != nullptr ? utf8 : "");
    while (*p != 0) {
        const unsigned char lead = *p;
        const int expected = continuationBytes(lead);
        int present = 0;
        // The terminating NUL has top bits 00, so this count stops there and never reads past the
        // end of a truncated sequence.
        while (present < expected && (p[1 + present] & 0xC0) == 0x80)
            ++present;
        if (expected == 0) {
            out += char(lead);
        } else if (expected == 1 && present == 1 && (lead == 0xC2 || lead == 0xC3)) {
            out += char(((lead & 0x1F) << 6) | (p[1] & 0x3F));  // U+0080..U+00FF
        } else {
            out += '?';  // beyond Latin-1, or malformed
        }
        // Advancing by the continuation bytes actually present, not the number announced, means a
        // cut-off sequence costs one '?'. The byte after it is read afresh, so "\xE2A" gives "?A".
        p += 1 + present;
    }
    return out;
}

namespace {

// Tab stops fall every 8 bytes from the start of the paragraph. The do-while makes a tab already
// on a stop still give 8 spaces, and "ab\tc" becomes "ab", six spaces, "c". Carriage returns are
// dropped, so CRLF text shows no stray bytes.
std::string expandTabs(const std::string &paragraph) {
    std::string out;
    for (char c : paragraph) {
        if (c == '\t') {
            do
                out += ' ';
            while (out.size() % 8 != 0);
        } else if (c != '\r') {
            out += c;
        }
    }
    return out;
}

// Length of the longest piece of text from start that fits maxWidth, but
// at least one byte. Galloping, then halving, keeps a huge paragraph from
// being measured over and over: the cost grows with the piece found, not
// with the rest of the paragraph.
size_t fittingLength(const std::string &text, size_t start, int maxWidth,
                     const Et_TextWidthFn &textWidth) {
    // The caller only asks while start < text.size(), so rest is at least 1.
    const size_t rest = text.size() - start;
    auto fits = [&](size_t n) { return textWidth(text.data() + start, int(n)) <= maxWidth; };
    // The first byte counts as fitting without being measured, so every line takes at least one
    // byte and wrapping always advances. bad = rest + 1 stands for "everything fits". Trace with
    // rest 10 where 6 bytes fit: probes 2 and 4 fit and 8 fails, then middle 6 fits and middle 7
    // fails, and the result is 6.
    size_t good = 1, bad = rest + 1;
    for (size_t probe = 2; probe <= rest; probe *= 2) {
        if (!fits(probe)) {
            bad = probe;
            break;
        }
        good = probe;
    }
    while (bad - good > 1) {
        const size_t middle = good + (bad - good) / 2;
        (fits(middle) ? good : bad) = middle;
    }
    return good;
}

// Splits one paragraph into lines of at most maxWidth, appending them to
// lines but never more than lineLimit in all.
void wrapParagraph(const std::string &text, int maxWidth, const Et_TextWidthFn &textWidth,
                   size_t lineLimit, std::vector<std::string> &lines) {
    // An empty paragraph still gives one blank line, so blank lines in the message keep their
    // spacing. The caller has checked there is room under lineLimit before calling.
    if (text.empty()) {
        lines.push_back("");
        return;
    }
    const size_t length = text.size();
    size_t start = 0;
    while (start < length && lines.size() < lineLimit) {
        size_t end = start + fittingLength(text, start, maxWidth, textWidth);
        if (end == length) {
            lines.push_back(text.substr(start));
            return;
        }
        // Prefer to break where a word ends, so words stay whole.
        size_t breakAt = end;
        // This looks back from end for the first space of a run, that is, a space after a
        // non-space. In "aa bb cc" with 5 bytes fitting, end is 5 and text[5] is such a space, so
        // the line is "aa bb".
        while (breakAt > start && !(text[breakAt] == ' ' && text[breakAt - 1] != ' '))
            --breakAt;
        // A single word wider than maxWidth has no such space, so it is cut at the width mid-word.
        if (breakAt == start) breakAt = end;
        size_t lineEnd = breakAt;
        // Trailing spaces are trimmed from the line, and the loop below skips leading spaces of
        // the next line, so no line starts or ends blank.
        while (lineEnd > start && text[lineEnd - 1] == ' ')
            --lineEnd;
        lines.push_back(text.substr(start, lineEnd - start));
        start = breakAt;
        while (start < length && text[start] == ' ')
            ++start;
    }
}

}  // namespace

// The text is cut at each '\n' into paragraphs, and each one gets its tabs expanded and is wrapped
// on its own. A maxLines below 1 is treated as 1.
std::vector<std::string> Et_LayoutMessageLines(const std::string &text, int maxWidth, int maxLines,
                                               const Et_TextWidthFn &textWidth) {
    const size_t shown = size_t(std::max(maxLines, 1));
    // One line beyond what is shown tells whether text was cut off.
    const size_t lineLimit = shown + 1;
    std::vector<std::string> lines;
    size_t start = 0;
    while (lines.size() < lineLimit) {
        size_t newline = text.find('\n', start);
        size_t end = newline == std::string::npos ? text.size() : newline;
        wrapParagraph(expandTabs(text.substr(start, end - start)), maxWidth, textWidth, lineLimit,
                      lines);
        // After the last paragraph the loop stops. A trailing '\n' leaves one more empty paragraph
        // and so a final blank line.
        if (newline == std::string::npos) break;
        start = newline + 1;
    }
    // With maxLines 3 and five wrapped lines, collection stops at 4. Three are kept and the third
    // becomes "...".
    if (lines.size() > shown) {
        lines.resize(shown);
        lines.back() = "...";
    }
    return lines;
}

namespace {

// All sizes are in pixels.
constexpr int kMargin = 16;
constexpr int kMarkerSize = 32;
constexpr int kMarkerGap = 12;
constexpr int kScreenReserve = 40;  // room left for window decorations
constexpr int kMaxTextWidth = 720;  // keeps long lines readable
constexpr int kMinButtonWidth = 80;
constexpr int kMinBoxWidth = 240;

// Fonts are tried in this order, and the first one the server can load is used.
const char *const kFontNames[] = {"-*-helvetica-medium-r-*-*-12-*", "fixed"};

// State of one open box, shared by layout, drawing and event handling. The display, windows, GC
// and font it holds are released by closeBox. buttonArmed means Button1 went down on the button
// and has not come up. The button is drawn sunk only while it is armed and the pointer is inside
// it.
struct MessageBox {
    Display *display = nullptr;
    Window box = 0;
    Window button = 0;
    GC gc = nullptr;
    XFontStruct *font = nullptr;
    unsigned long background = 0, foreground = 0, markerColour = 0, buttonPressedColour = 0;
    std::vector<std::string> lines;
    int width = 0, height = 0;
    int textX = 0, lineHeight = 0;
    int buttonWidth = 0, buttonHeight = 0;
    bool buttonArmed = false, pointerInButton = false;
    Atom deleteWindow = 0;
};

// The process has one Xlib error handler, which Tk owns when it runs; its
// default ends the process. Errors on the box's connection (a focus
// request that raced the window manager, say) are harmless, so they are
// ignored while the box is up and all others go on to the old handler.
Display *boxDisplay = nullptr;
XErrorHandler previousErrorHandler = nullptr;

// Returning 0 ignores the error. This also happens when no earlier handler was recorded.
int ignoreBoxErrors(Display *display, XErrorEvent *error) {
    if (display == boxDisplay || previousErrorHandler == nullptr) return 0;
    return previousErrorHandler(display, error);
}

// If the name is unknown or the colour cannot be allocated, the fallback pixel is used so the box
// can still be drawn. For example, gray85 falls back to white.
unsigned long namedPixel(Display *display, const char *name, unsigned long fallback) {
    XColor exact, screen;
    Colormap colormap = DefaultColormap(display, DefaultScreen(display));
    if (XAllocNamedColor(display, colormap, name, &screen, &exact) == 0) return fallback;
    return screen.pixel;
}

// A null result makes openBox give up, and the message then goes to standard error instead.
XFontStruct *loadFont(Display *display) {
    for (const char *name : kFontNames) {
        if (XFontStruct *font = XLoadQueryFont(display, name)) return font;
    }
    return nullptr;
}

// Sizes the box for its text, within the screen, and lays out the text.
void layOut(MessageBox &mb, const std::string &text) {
    const int screen = DefaultScreen(mb.display);
    const int screenWidth = DisplayWidth(mb.display, screen);
    const int screenHeight = DisplayHeight(mb.display, screen);
    XFontStruct *font = mb.font;

    mb.lineHeight = font->ascent + font->descent;
    // The text starts right of the marker: 16 + 32 + 12 = 60.
    mb.textX = kMargin + kMarkerSize + kMarkerGap;
    mb.buttonWidth = std::max(kMinButtonWidth, XTextWidth(font, "OK", 2) + 24);
    mb.buttonHeight = mb.lineHeight + 12;

    // On a 1024-pixel-wide screen, 1024 - 40 - 60 - 16 = 908, so the cap of 720 applies.
    const int maxTextWidth =
        std::min(kMaxTextWidth, screenWidth - kScreenReserve - mb.textX - kMargin);
    const int fixedHeight = kMargin + kMargin + mb.buttonHeight + kMargin;
    // For a 768-pixel-high screen with 15-pixel lines, the button is 27 high, the fixed height is
    // 75, and (768 - 40 - 75) / 15 gives 43 lines. The max avoids dividing by zero for a font of
    // zero height. A result of 0 or less is raised to 1 by Et_LayoutMessageLines.
    const int maxLines = (screenHeight - kScreenReserve - fixedHeight) / std::max(mb.lineHeight, 1);
    mb.lines = Et_LayoutMessageLines(text, maxTextWidth, maxLines, [font](const char *s, int n) {
        return XTextWidth(font, s, n);
    });

    int textWidth = 0;
    for (const std::string &line : mb.lines) {
        textWidth = std::max(textWidth, XTextWidth(font, line.data(), int(line.size())));
    }
    const int textHeight = int(mb.lines.size()) * mb.lineHeight;
    mb.width = std::max(mb.textX + textWidth + kMargin, mb.buttonWidth + 2 * kMargin);
    mb.width = std::max(mb.width, kMinBoxWidth);
    // The text area is at least as tall as the marker, so the marker is never clipped.
    mb.height = kMargin + std::max(textHeight, kMarkerSize) + kMargin + mb.buttonHeight + kMargin;
}

void setWindowManagerHints(MessageBox &mb, const char *caption, int x, int y) {
    Display *display = mb.display;
    const std::string latin1Caption = Et_Utf8ToLatin1(caption);
    XStoreName(display, mb.box, latin1Caption.c_str());
    // WM_NAME can only carry Latin-1, so the UTF-8 caption goes unchanged into _NET_WM_NAME for
    // window managers that read it.
    XChangeProperty(display, mb.box, XInternAtom(display, "_NET_WM_NAME", False),
                    XInternAtom(display, "UTF8_STRING", False), 8, PropModeReplace,
                    reinterpret_cast<const unsigned char *>(caption), int(std::strlen(caption)));

    Atom dialog = XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False);
    XChangeProperty(display, mb.box, XInternAtom(display, "_NET_WM_WINDOW_TYPE", False), XA_ATOM,
                    32, PropModeReplace, reinterpret_cast<const unsigned char *>(&dialog), 1);

    // Registering WM_DELETE_WINDOW makes the window manager's close send a ClientMessage, which
    // handleEvent treats as dismissal.
    mb.deleteWindow = XInternAtom(display, "WM_DELETE_WINDOW", False);
    XSetWMProtocols(display, mb.box, &mb.deleteWindow, 1);

    XSizeHints *size = XAllocSizeHints();
    // Equal minimum and maximum sizes keep the box from being resized. USPosition asks for the
    // centred position computed by the caller.
    size->flags = USPosition | USSize | PMinSize | PMaxSize;
    size->x = x;
    size->y = y;
    size->width = size->min_width = size->max_width = mb.width;
    size->height = size->min_height = size->max_height = mb.height;
    XSetWMNormalHints(display, mb.box, size);
    XFree(size);

    XWMHints *wm = XAllocWMHints();
    wm->flags = InputHint | StateHint;
    wm->input = True;
    wm->initial_state = NormalState;
    XSetWMHints(display, mb.box, wm);
    XFree(wm);

    // XClassHint takes non-const char pointers, so the names are writable arrays.
    char resName[] = "messageBox", resClass[] = "Quorvel";
    XClassHint classHint = {resName, resClass};
    XSetClassHint(display, mb.box, &classHint);
}

bool openBox(MessageBox &mb, const char *caption, const std::string &text) {
    mb.display = Et_OpenDisplay();
    // When there is no display or no font, false is returned and the caller reports on standard
    // error instead. A font failure closes the connection first.
    if (mb.display == nullptr) return false;
    mb.font = loadFont(mb.display);
    if (mb.font == nullptr) {
        XCloseDisplay(mb.display);
        return false;
    }
    Display *display = mb.display;
    const int screen = DefaultScreen(display);
    mb.foreground = BlackPixel(display, screen);
    mb.background = namedPixel(display, "gray85", WhitePixel(display, screen));
    mb.buttonPressedColour = namedPixel(display, "gray70", mb.background);
    mb.markerColour = namedPixel(display, "red3", mb.foreground);

    // Layout must come before window creation, because the window and button sizes come from it.
    layOut(mb, text);
    // The box is centred, and clamped to the top-left corner when it is larger than the screen.
    const int x = std::max(0, (DisplayWidth(display, screen) - mb.width) / 2);
    const int y = std::max(0, (DisplayHeight(display, screen) - mb.height) / 2);

    XSetWindowAttributes attributes;
    attributes.background_pixel = mb.background;
    attributes.border_pixel = mb.foreground;
    // StructureNotifyMask brings the MapNotify used to take focus. Keys arrive on the box itself.
    attributes.event_mask = ExposureMask | KeyPressMask | StructureNotifyMask;
    mb.box = XCreateWindow(display, RootWindow(display, screen), x, y, mb.width, mb.height, 0,
                           CopyFromParent, InputOutput, CopyFromParent,
                           CWBackPixel | CWBorderPixel | CWEventMask, &attributes);

    // The same attributes are reused for the button. Only the event mask changes, to the pointer
    // and crossing events the button needs.
    attributes.event_mask =
        ExposureMask | ButtonPressMask | ButtonReleaseMask | EnterWindowMask | LeaveWindowMask;
    mb.button = XCreateWindow(display, mb.box, (mb.width - mb.buttonWidth) / 2,
                              mb.height - kMargin - mb.buttonHeight, mb.buttonWidth,
                              mb.buttonHeight, 0, CopyFromParent, InputOutput, CopyFromParent,
                              CWBackPixel | CWBorderPixel | CWEventMask, &attributes);

    // Hints are set before mapping so the window manager sees them when the box first appears.
    setWindowManagerHints(mb, caption, x, y);

    XGCValues values;
    values.font = mb.font->fid;
    values.foreground = mb.foreground;
    values.background = mb.background;
    // One GC serves the box and the button alike, which both inherit depth and visual from the
    // root.
    mb.gc = XCreateGC(display, mb.box, GCFont | GCForeground | GCBackground, &values);

    XMapWindow(display, mb.button);
    XMapWindow(display, mb.box);
    return true;
}

// The error marker: a red disc with a white cross.
void drawMarker(const MessageBox &mb) {
    Display *display = mb.display;
    XSetForeground(display, mb.gc, mb.markerColour);
    // Arc angles are in 1/64 degree, so 360 * 64 is a full disc.
    XFillArc(display, mb.box, mb.gc, kMargin, kMargin, kMarkerSize, kMarkerSize, 0, 360 * 64);
    XSetForeground(display, mb.gc, WhitePixel(display, DefaultScreen(display)));
    XSetLineAttributes(display, mb.gc, 3, LineSolid, CapRound, JoinRound);
    const int lo = kMargin + 10, hi = kMargin + kMarkerSize - 10;
    XDrawLine(display, mb.box, mb.gc, lo, lo, hi, hi);
    XDrawLine(display, mb.box, mb.gc, lo, hi, hi, lo);
    // The GC is shared, so its line width and foreground are put back for drawText and drawButton.
    XSetLineAttributes(display, mb.gc, 1, LineSolid, CapButt, JoinMiter);
    XSetForeground(display, mb.gc, mb.foreground);
}

void drawText(const MessageBox &mb) {
    // Putting the first baseline at margin + ascent makes the top of the first line sit on the
    // margin.
    int baseline = kMargin + mb.font->ascent;
    for (const std::string &line : mb.lines) {
        XDrawString(mb.display, mb.box, mb.gc, mb.textX, baseline, line.data(), int(line.size()));
        baseline += mb.lineHeight;
    }
}

// The button is the box's only control and so always the default one:
// a double frame, sunk while it is pressed.
void drawButton(const MessageBox &mb) {
    Display *display = mb.display;
    const bool sunk = mb.buttonArmed && mb.pointerInButton;
    XSetWindowBackground(display, mb.button, sunk ? mb.buttonPressedColour : mb.background);
    XClearWindow(display, mb.button);
    XDrawRectangle(display, mb.button, mb.gc, 0, 0, mb.buttonWidth - 1, mb.buttonHeight - 1);
    XDrawRectangle(display, mb.button, mb.gc, 1, 1, mb.buttonWidth - 3, mb.buttonHeight - 3);
    const int shift = sunk ? 1 : 0;
    const int labelX = (mb.buttonWidth - XTextWidth(mb.font, "OK", 2)) / 2 + shift;
    // This baseline centres the glyphs vertically. The extra pixel on both axes makes the label
    // move with the sunk frame.
    const int labelY = (mb.buttonHeight + mb.font->ascent - mb.font->descent) / 2 + shift;
    XDrawString(display, mb.button, mb.gc, labelX, labelY, "OK", 2);
}

bool isDismissKey(XKeyEvent &key) {
    // Index 0 gives the unshifted keysym, so modifiers do not matter.
    switch (XLookupKeysym(&key, 0)) {
        case XK_Return:
        case XK_KP_Enter:
        case XK_Escape:
        case XK_space:
            return true;
        default:
            return false;
    }
}

// Release coordinates are relative to the button window. Because X grabs the pointer for the
// window that got the press, the release arrives there even after the pointer has left.
bool insideButton(const MessageBox &mb, int x, int y) {
    return x >= 0 && y >= 0 && x < mb.buttonWidth && y < mb.buttonHeight;
}

// Handles one event; returns true when it dismisses the box.
bool handleEvent(MessageBox &mb, XEvent &event) {
    switch (event.type) {
        case Expose:
            // A non-zero count means more Expose events follow, so the window is drawn whole once,
            // on the last one.
            if (event.xexpose.count != 0) return false;
            if (event.xexpose.window == mb.button) {
                drawButton(mb);
            } else {
                drawMarker(mb);
                drawText(mb);
            }
            return false;
        case MapNotify:
            // With no window manager nobody else gives the box the focus.
            if (event.xmap.window == mb.box) {
                XSetInputFocus(mb.display, mb.box, RevertToParent, CurrentTime);
            }
            return false;
        case KeyPress:
            // Return, keypad Enter, Escape or Space dismiss the box. Other keys are ignored.
            return isDismissKey(event.xkey);
        case ButtonPress:
            if (event.xbutton.window == mb.button && event.xbutton.button == Button1) {
                mb.buttonArmed = true;
                mb.pointerInButton = true;
                drawButton(mb);
            }
            return false;
        case ButtonRelease:
            if (event.xbutton.window != mb.button || event.xbutton.button != Button1) return false;
            // Only a press and a release both on the button dismiss the box. A release outside
            // disarms it and redraws it raised.
            if (mb.buttonArmed && insideButton(mb, event.xbutton.x, event.xbutton.y)) return true;
            mb.buttonArmed = false;
            drawButton(mb);
            return false;
        case EnterNotify:
        case LeaveNotify:
            if (event.xcrossing.window == mb.button) {
                mb.pointerInButton = event.type == EnterNotify;
                if (mb.buttonArmed) drawButton(mb);
            }
            return false;
        case ClientMessage:
            // This is the close request from the window manager registered in
            // setWindowManagerHints.
            return event.xclient.format == 32 && Atom(event.xclient.data.l[0]) == mb.deleteWindow;
        default:
            return false;
    }
}

void closeBox(MessageBox &mb) {
    XFreeGC(mb.display, mb.gc);
    // Destroying the box also destroys its child button window.
    XDestroyWindow(mb.display, mb.box);
    XFreeFont(mb.display, mb.font);
    XCloseDisplay(mb.display);
}

}  // namespace

// Missing caption or text become empty. The call blocks in its own event loop until the box is
// dismissed, and it handles no other events meanwhile.
void Et_ShowMessageBox(const char *caption, const char *text, bool ringBell) {
    if (caption == nullptr) caption = "";
    if (text == nullptr) text = "";

    MessageBox mb;
    if (!openBox(mb, caption, Et_Utf8ToLatin1(text))) {
        // The fallback prints the original UTF-8 text, not the Latin-1 copy.
        std::fprintf(stderr, "%s: %s\n", caption, text);
        std::fflush(stderr);
        return;
    }
    // boxDisplay is set before the handler goes in, so errors on this connection are recognised
    // from the start.
    boxDisplay = mb.display;
    previousErrorHandler = XSetErrorHandler(ignoreBoxErrors);
    if (ringBell) XBell(mb.display, 0);

    XEvent event;
    do {
        XNextEvent(mb.display, &event);
    } while (!handleEvent(mb, event));

    closeBox(mb);
    // The earlier handler is restored only after the connection is closed, so errors raised while
    // closing are still ignored.
    XSetErrorHandler(previousErrorHandler);
    boxDisplay = nullptr;
    previousErrorHandler = nullptr;
}

// Arguments after the text are ignored. The bell is never rung, and the command always succeeds
// with an empty result.
int Et_MessageBoxCmd(ClientData, Tcl_Interp *interp, int argc, const char *argv[]) {
    const char *caption = argc > 1 ? argv[1] : "Message...";
    const char *text = argc > 2 ? argv[2] : "(Empty Message)";
    Et_ShowMessageBox(caption, text, false);
    Tcl_ResetResult(interp);
    return TCL_OK;
}

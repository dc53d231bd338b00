// The message box: its text layout, its fallback without a display, and
// the real box on a private X server, driven as a user or a window
// manager would.
#include "msgbox.h"

#include <gtest/gtest.h>

#include "xdisplay.h"

// Xlib's macros (None, Bool, Status) must come after GoogleTest's headers.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <tcl.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// ---- Layout ---------------------------------------------------------------

// One pixel per byte, except that 'W' is three: the layout must measure,
// not count.
int narrowWithWideW(const char *text, int length) {
    // Summing a width per byte makes the MeasuresRatherThanCounts row need a break that counting
    // bytes would not: WW measures 6 pixels, and WW, a blank and aa measure 9, which is more than
    // the limit of 8, even though the text is only 5 bytes.
    int width = 0;
    for (int i = 0; i < length; ++i)
        width += text[i] == 'W' ? 3 : 1;
    return width;
}

// One table row: the text is laid out within maxWidth pixels and at most maxLines lines, and lines
// is the exact result expected back; name becomes the suffix of the instance's test name.
struct LayoutCase {
    const char *name;
    std::string text;
    int maxWidth;
    int maxLines;
    std::vector<std::string> lines;
};

// Worked example for tabs: in ab\tc\td the first tab pads column 2 to 8 with six blanks, and the
// second pads column 9 to 16 with seven. For CutsOffWithAnEllipsis, five lines with room for three
// keep two and put ... in the last slot, so the result never exceeds maxLines; AtLeastOneLine
// shows a limit of zero still yields one line.
const LayoutCase kLayoutCases[] = {
    {"SplitsAtNewlines", "line one\nline two", 100, 10, {"line one", "line two"}},
    {"KeepsEmptyParagraphs", "a\n\nb\n", 100, 10, {"a", "", "b", ""}},
    {"EmptyTextIsOneEmptyLine", "", 100, 10, {""}},
    {"DropsCarriageReturns", "a\r\nb\r", 100, 10, {"a", "b"}},
    {"ExpandsTabsToStopsOfEight", "ab\tc\td", 100, 10, {"ab      c       d"}},
    {"WrapsAtTheLastBlankThatFits", "aaa bbb ccc", 7, 10, {"aaa bbb", "ccc"}},
    {"DropsBlanksAtTheBreak", "aaa    bbb", 5, 10, {"aaa", "bbb"}},
    {"BreaksWordsLongerThanALine", "abcdefghij", 4, 10, {"abcd", "efgh", "ij"}},
    {"MeasuresRatherThanCounts", "WW aa", 8, 10, {"WW", "aa"}},
    {"KeepsIndentation", "    while executing", 100, 10, {"    while executing"}},
    {"AtLeastOneByteWhenNothingFits", "abc", 0, 10, {"a", "b", "c"}},
    {"ExactFitStaysOnOneLine", "abcd", 4, 10, {"abcd"}},
    {"CutsOffWithAnEllipsis", "1\n2\n3\n4\n5", 100, 3, {"1", "2", "..."}},
    {"CutsWrappedLinesToo", "aaaa bbbb cccc", 4, 2, {"aaaa", "..."}},
    {"NoEllipsisWhenAllFit", "1\n2\n3", 100, 3, {"1", "2", "3"}},
    {"AtLeastOneLine", "1\n2", 100, 0, {"..."}},
};

class MessageLayout : public testing::TestWithParam<LayoutCase> {};

TEST_P(MessageLayout, GivesTheExpectedLines) {
    const LayoutCase &c = GetParam();
    // The whole vector is compared, so the order, the count and any empty lines all have to match.
    EXPECT_EQ(Et_LayoutMessageLines(c.text, c.maxWidth, c.maxLines, narrowWithWideW), c.lines);
}

// The name generator turns each row into an instance such as
// Cases/MessageLayout.GivesTheExpectedLines/SplitsAtNewlines, so a failure names its row.
INSTANTIATE_TEST_SUITE_P(Cases, MessageLayout, testing::ValuesIn(kLayoutCases),
                         [](const auto &info) { return std::string(info.param.name); });

// An error trace can be one enormous line, or text the font draws with no
// width at all; laying it out must stay close to linear.
TEST(MessageLayoutCost, HugeParagraphsAreMeasuredSparingly) {
    // At zero pixels per byte every prefix fits, so the 200000-byte paragraph stays one line; at
    // one pixel per byte it makes far more than 40 lines of 600 pixels, so the result stops at the
    // 40-line cap.
    const std::string huge(200000, 'x');
    for (int pixelsPerByte : {0, 1}) {
        size_t measured = 0;
        // The lambda captures measured by reference, so every byte handed to the measure across
        // all calls is counted.
        auto width = [&](const char *, int length) {
            measured += size_t(length);
            return length * pixelsPerByte;
        };
        std::vector<std::string> lines = Et_LayoutMessageLines(huge, 600, 40, width);
        // Allowing fewer than 64 measured bytes per text byte rules out re-measuring each growing
        // prefix, which would cost a quadratic number of bytes.
        EXPECT_LT(measured, 64 * huge.size()) << pixelsPerByte << " pixels per byte";
        EXPECT_EQ(lines.size(), pixelsPerByte == 0 ? 1u : 40u);
    }
}

// Characters below 256 become one byte each; anything else, whether a stray continuation byte, an
// invalid lead byte, a sequence cut short or an overlong form, becomes a single question mark.
TEST(Utf8ToLatin1, KeepsLatin1AndMarksTheRest) {
    const struct {
        const char *utf8;
        std::string latin1;
    } cases[] = {
        {"plain ASCII", "plain ASCII"},
        {"Gr\xC3\xBC\xC3\x9F"
         "e \xC2\xA0",
         "Gr\xFC\xDF"
         "e \xA0"},
        {"euro \xE2\x82\xAC, emoji \xF0\x9F\x98\x80", "euro ?, emoji ?"},
        {"stray \x80 lead \xFF", "stray ? lead ?"},
        {"cut \xE2\x82", "cut ?"},
        {"cut \xC3", "cut ?"},
        {"overlong \xC0\xAF", "overlong ?"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Et_Utf8ToLatin1(c.utf8), c.latin1) << c.utf8;
    // A null pointer must give an empty string.
    EXPECT_EQ(Et_Utf8ToLatin1(nullptr), "");
}

// ---- Child processes ------------------------------------------------------

using Clock = std::chrono::steady_clock;

// The box blocks, so each one runs in a child process of its own.
struct Child {
    // A pid of -1 marks no child; startChild returns this default when the pipe cannot be made,
    // and tests assert pid > 0 before going on.
    pid_t pid = -1;
    // Read end of the stderr pipe, or -1 when stderr is not captured; readUntilEof closes it.
    int stderrFd = -1;
};

Child startChild(const std::function<void()> &body, bool captureStderr = false) {
    int fds[2] = {-1, -1};
    if (captureStderr && pipe(fds) != 0) return {};
    Child child;
    child.pid = fork();
    if (child.pid == 0) {
        if (captureStderr) {
            // Both original pipe ends are closed after dup2, so stderr is the child's only write
            // end; the parent's reader then sees EOF once the child exits.
            dup2(fds[1], STDERR_FILENO);
            close(fds[0]);
            close(fds[1]);
        }
        body();
        // _exit skips atexit handlers and static destructors, so the forked copy of the test
        // runner does not flush or tear down state it shares with the parent.
        _exit(0);
    }
    if (captureStderr) {
        // The parent must drop its own write end too, or readUntilEof would never see EOF.
        close(fds[1]);
        child.stderrFd = fds[0];
    }
    return child;
}

// Waits up to seconds for the child to end and returns its wait status;
// a child still running then is killed and -1 returned.
int waitForExit(pid_t pid, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    for (;;) {
        int status = 0;
        // With WNOHANG, waitpid returns 0 while the child is still running; polling every 10 ms
        // keeps the wait bounded by the deadline.
        if (waitpid(pid, &status, WNOHANG) == pid) return status;
        if (Clock::now() >= deadline) {
            kill(pid, SIGKILL);
            // Reaping after the kill keeps a killed child from staying a zombie.
            waitpid(pid, &status, 0);
            return -1;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

// True only if the child has not ended after the sleep; a child that has ended is reaped by this
// call.
bool stillRunningAfter(pid_t pid, int milliseconds) {
    std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
    int status = 0;
    return waitpid(pid, &status, WNOHANG) == 0;
}

// Collects output until EOF, a read error or the deadline, polling in 50 ms steps so a silent
// writer cannot block past the deadline; the descriptor is closed in every case.
std::string readUntilEof(int fd, double seconds) {
    const auto deadline = Clock::now() + std::chrono::duration<double>(seconds);
    std::string text;
    char buffer[4096];
    while (Clock::now() < deadline) {
        pollfd p = {fd, POLLIN, 0};
        if (poll(&p, 1, 50) <= 0) continue;
        ssize_t n = read(fd, buffer, sizeof buffer);
        // A read of zero means every write end has closed.
        if (n <= 0) break;
        text.append(buffer, size_t(n));
    }
    close(fd);
    return text;
}

// Runs the xwin tool and returns its exit status (-1 if it hung); its
// standard output goes to *output when given.
int runXwin(const std::vector<std::string> &args, std::string *output = nullptr) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        // The tool's own path is argv[0]; the pointers stay valid because args outlives execv in
        // the child.
        std::vector<char *> argv = {const_cast<char *>(XWIN_PATH)};
        for (const std::string &arg : args)
            argv.push_back(const_cast<char *>(arg.c_str()));
        argv.push_back(nullptr);
        execv(XWIN_PATH, argv.data());
        // Exit status 127 reports that execv failed, the same code shells use.
        _exit(127);
    }
    close(fds[1]);
    // Output is drained before the wait, so a tool that writes more than the pipe holds cannot
    // stall; the read is bounded at 20 s and the exit at 5 s.
    std::string text = readUntilEof(fds[0], 20);
    if (output != nullptr) *output = text;
    int status = waitForExit(pid, 5);
    return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// ---- Without a display ----------------------------------------------------

void runMessageBoxCommand(std::vector<const char *> argv) {
    // Tcl's library state is initialised before the first interpreter is created.
    Tcl_FindExecutable(nullptr);
    Tcl_Interp *interp = Tcl_CreateInterp();
    // Seeding the result with stale shows that the command resets it to empty on success.
    Tcl_SetResult(interp, const_cast<char *>("stale"), TCL_STATIC);
    // The command name goes first, as Tcl passes argv[0], and the clientData is null.
    argv.insert(argv.begin(), "Et_MessageBox");
    int code = Et_MessageBoxCmd(nullptr, interp, int(argv.size()), argv.data());
    // Exit status 3 fails the NoDisplay case, since every row that uses this helper expects 0.
    if (code != TCL_OK || std::string(Tcl_GetStringResult(interp)) != "") _exit(3);
}

// body runs in a child with DISPLAY unset; stderrText and exitStatus are exactly what that child
// must write and end with.
struct NoDisplayCase {
    const char *name;
    std::function<void()> body;
    std::string stderrText;
    int exitStatus;
};

// Far longer than the panic's buffer; the expected output keeps 1023 of its bytes.
const std::string kLongPanicArgument(5000, 'x');

// With no display, each row prints the caption, a colon, a blank and the text to stderr. The
// command falls back to Message... and (Empty Message) for missing arguments and ignores a third
// one. The panic box formats like printf under the caption Fatal Error in Wish and exits with 1.
const NoDisplayCase kNoDisplayCases[] = {
    {"ShowMessageBox", [] { Et_ShowMessageBox("Quorvel test", "line one\nline two", false); },
     "Quorvel test: line one\nline two\n", 0},
    {"CommandDefaults", [] { runMessageBoxCommand({}); }, "Message...: (Empty Message)\n", 0},
    {"CommandCaptionOnly", [] { runMessageBoxCommand({"Cap"}); }, "Cap: (Empty Message)\n", 0},
    {"CommandIgnoresExtraArguments",
     [] {
         runMessageBoxCommand({"Cap", "Text", "more"});
     },
     "Cap: Text\n", 0},
    {"PanicFormatsAndExitsWithOne", [] { Et_PanicBox("bad %s %d", "thing", 42); },
     "Fatal Error in Wish: bad thing 42\n", 1},
    {"PanicCutsLongMessagesToItsBuffer", [] { Et_PanicBox("%s", kLongPanicArgument.c_str()); },
     "Fatal Error in Wish: " + std::string(1023, 'x') + "\n", 1},
};

class NoDisplay : public testing::TestWithParam<NoDisplayCase> {};

TEST_P(NoDisplay, WritesCaptionAndTextToStandardError) {
    const NoDisplayCase &c = GetParam();
    Child child = startChild(
        [&] {
            // unsetenv changes only the child's environment, so DISPLAY stays set in the parent
            // for the OnDisplay tests.
            unsetenv("DISPLAY");
            c.body();
        },
        true);
    ASSERT_GT(child.pid, 0);
    // Reading to EOF before waiting means the whole output has been collected by the time the exit
    // status is checked.
    EXPECT_EQ(readUntilEof(child.stderrFd, 5), c.stderrText);
    int status = waitForExit(child.pid, 5);
    ASSERT_TRUE(status >= 0 && WIFEXITED(status)) << "child hung or crashed";
    EXPECT_EQ(WEXITSTATUS(status), c.exitStatus);
}

INSTANTIATE_TEST_SUITE_P(Cases, NoDisplay, testing::ValuesIn(kNoDisplayCases),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- On a display ---------------------------------------------------------

const char *const kTitle = "Quorvel test";

class OnDisplay : public testing::Test {
protected:
    void SetUp() override {
        // GTEST_SKIP in SetUp skips the test body; TearDown still runs, but with child_.pid still
        // -1 it does nothing.
        if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "no display";
    }

    // Starts a child showing the test box and returns the box's window.
    Window showBox(
        const std::function<void()> &body =
            [] { Et_ShowMessageBox(kTitle, "line one\nline two", false); },
        const char *title = kTitle) {
        // The tool waits up to 10 s for a window with this title and prints its id, which is
        // parsed as hexadecimal; if nothing is printed, strtoul gives 0, which equals None.
        child_ = startChild(body);
        std::string id;
        EXPECT_EQ(runXwin({"wait", title, "10"}, &id), 0) << "the box never appeared";
        return Window(std::strtoul(id.c_str(), nullptr, 16));
    }

    // The child's exit status once the box is gone, or -1.
    int exitStatusAfterDismissal(const char *title = kTitle) {
        // The pid is cleared first, so TearDown never waits on a child that has already been
        // reaped.
        int status = waitForExit(child_.pid, 5);
        child_.pid = -1;
        // The tool checks that no window with this title remains within 5 s.
        EXPECT_EQ(runXwin({"gone", title, "5"}), 0);
        return status >= 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }

    void TearDown() override {
        // A zero-second wait kills any child that a failed assertion left running, so its box does
        // not linger into the next test.
        if (child_.pid > 0) waitForExit(child_.pid, 0);
    }

    Child child_;
};

struct Dismissal {
    const char *name;
    std::vector<std::string> xwinArgs;
};

// The key names are X keysym names passed to the tool; close asks for the window to be closed the
// way a window manager would.
const Dismissal kDismissals[] = {
    {"Return", {"key", kTitle, "Return"}},     {"KP_Enter", {"key", kTitle, "KP_Enter"}},
    {"Escape", {"key", kTitle, "Escape"}},     {"Space", {"key", kTitle, "space"}},
    {"WindowManagerClose", {"close", kTitle}},
};

// Combining the fixture with WithParamInterface lets parameterised tests reuse showBox,
// exitStatusAfterDismissal and TearDown.
class DismissBox : public OnDisplay, public testing::WithParamInterface<Dismissal> {};

TEST_P(DismissBox, ReturnsToTheCaller) {
    ASSERT_NE(showBox(), Window(None));
    ASSERT_EQ(runXwin(GetParam().xwinArgs), 0);
    // Status 0 means the box call returned normally and the child reached _exit(0) in startChild.
    EXPECT_EQ(exitStatusAfterDismissal(), 0);
}

INSTANTIATE_TEST_SUITE_P(Ways, DismissBox, testing::ValuesIn(kDismissals),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(OnDisplay, OtherKeysLeaveTheBoxUp) {
    ASSERT_NE(showBox(), Window(None));
    // Neither a letter nor Tab may end the box; the 300 ms wait below gives it time to react
    // before the check.
    ASSERT_EQ(runXwin({"key", kTitle, "a"}), 0);
    ASSERT_EQ(runXwin({"key", kTitle, "Tab"}), 0);
    EXPECT_TRUE(stillRunningAfter(child_.pid, 300));
    // Return then closes the box, so the fixture does not have to kill the child.
    ASSERT_EQ(runXwin({"key", kTitle, "Return"}), 0);
    EXPECT_EQ(exitStatusAfterDismissal(), 0);
}

// Builds a button-1 event with coordinates relative to window; with an empty event mask,
// XSendEvent delivers it to the client that created the window, which is the box's process.
void sendButton(Display *display, Window window, int type, int x, int y) {
    XEvent event{};
    event.xbutton.type = type;
    event.xbutton.display = display;
    event.xbutton.window = window;
    event.xbutton.root = DefaultRootWindow(display);
    event.xbutton.button = Button1;
    event.xbutton.x = x;
    event.xbutton.y = y;
    event.xbutton.same_screen = True;
    XSendEvent(display, window, False, NoEventMask, &event);
    // XSync waits until the server has processed the request, so the event is delivered before the
    // caller checks the child.
    XSync(display, False);
}

// The OK button is the box's one child window; a click is a press and a
// release inside it, and a release outside cancels the press.
TEST_F(OnDisplay, ClickingOkDismisses) {
    Window box = showBox();
    ASSERT_NE(box, Window(None));
    Display *display = Et_OpenDisplay();
    ASSERT_NE(display, nullptr);
    Window root, parent, *children = nullptr;
    unsigned int count = 0;
    ASSERT_NE(XQueryTree(display, box, &root, &parent, &children, &count), 0);
    // Exactly one child window is expected; the list from XQueryTree must be freed with XFree.
    ASSERT_EQ(count, 1u);
    Window button = children[0];
    XFree(children);

    sendButton(display, button, ButtonPress, 5, 5);
    // An x of -5 lies left of the button, so this release is outside it.
    sendButton(display, button, ButtonRelease, -5, 5);
    EXPECT_TRUE(stillRunningAfter(child_.pid, 300)) << "a release outside must not click";
    sendButton(display, button, ButtonPress, 5, 5);
    EXPECT_TRUE(stillRunningAfter(child_.pid, 300)) << "a press alone must not click";
    sendButton(display, button, ButtonRelease, 5, 5);
    XCloseDisplay(display);
    EXPECT_EQ(exitStatusAfterDismissal(), 0);
}

// Reads up to 64 atoms. Xlib returns format-32 data as an array of long, hence the cast, and a
// missing property yields an empty vector.
std::vector<Atom> atomProperty(Display *display, Window window, const char *name) {
    Atom type;
    int format;
    unsigned long count, after;
    unsigned char *data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(display, window, XInternAtom(display, name, False), 0, 64, False,
                           XA_ATOM, &type, &format, &count, &after, &data) == Success &&
        data != nullptr) {
        const long *values = reinterpret_cast<const long *>(data);
        atoms.assign(values, values + count);
        XFree(data);
    }
    return atoms;
}

// Hundreds of lines of trace must give a box that fits on the screen,
// centred, fixed in size and marked as a dialog.
TEST_F(OnDisplay, LongTextGivesACentredDialogWithinTheScreen) {
    Window box = showBox([] {
        // A 3000-byte line and 600 trace lines give text far wider and taller than any screen.
        std::string trace = std::string(3000, 'w') + "\n";
        for (int i = 0; i < 600; ++i)
            trace += "    (procedure \"frame-" + std::to_string(i) + "\" line 1)\n";
        Et_ShowMessageBox(kTitle, trace.c_str(), true);
    });
    ASSERT_NE(box, Window(None));
    Display *display = Et_OpenDisplay();
    ASSERT_NE(display, nullptr);
    const int screenWidth = DisplayWidth(display, DefaultScreen(display));
    const int screenHeight = DisplayHeight(display, DefaultScreen(display));

    XWindowAttributes attributes;
    ASSERT_NE(XGetWindowAttributes(display, box, &attributes), 0);
    EXPECT_LE(attributes.width, screenWidth);
    EXPECT_LE(attributes.height, screenHeight);
    // Centring allows one pixel of slack for rounding when the difference is odd.
    EXPECT_NEAR(attributes.x, (screenWidth - attributes.width) / 2, 1);
    EXPECT_NEAR(attributes.y, (screenHeight - attributes.height) / 2, 1);

    XSizeHints hints;
    long supplied = 0;
    ASSERT_NE(XGetWMNormalHints(display, box, &hints, &supplied), 0);
    // Equal minimum and maximum size hints are what fix the box's size.
    EXPECT_EQ(hints.flags & (PMinSize | PMaxSize), PMinSize | PMaxSize);
    EXPECT_EQ(hints.min_width, attributes.width);
    EXPECT_EQ(hints.max_width, attributes.width);
    EXPECT_EQ(hints.min_height, attributes.height);
    EXPECT_EQ(hints.max_height, attributes.height);

    EXPECT_EQ(atomProperty(display, box, "_NET_WM_WINDOW_TYPE"),
              std::vector<Atom>{XInternAtom(display, "_NET_WM_WINDOW_TYPE_DIALOG", False)});
    Window owner = None;
    // A zero return means no WM_TRANSIENT_FOR property is set.
    EXPECT_EQ(XGetTransientForHint(display, box, &owner), 0) << "the box has no owner window";
    XCloseDisplay(display);

    ASSERT_EQ(runXwin({"key", kTitle, "Escape"}), 0);
    EXPECT_EQ(exitStatusAfterDismissal(), 0);
}

TEST_F(OnDisplay, CaptionIsFoundAsUtf8Title) {
    // The last three bytes are the same sequence that Et_Utf8ToLatin1 turns into a question mark,
    // so the tool can find this title only if it is set as UTF-8.
    const char *caption =
        "Gr\xC3\xBC\xC3\x9F"
        "e \xE2\x82\xAC";
    ASSERT_NE(showBox([caption] { Et_ShowMessageBox(caption, "text", false); }, caption),
              Window(None));
    ASSERT_EQ(runXwin({"close", caption}), 0);
    EXPECT_EQ(exitStatusAfterDismissal(caption), 0);
}

TEST_F(OnDisplay, PanicBoxEndsTheProcessWithOneWhenDismissed) {
    const char *title = "Fatal Error in Wish";
    ASSERT_NE(showBox([] { Et_PanicBox("boom %d", 7); }, title), Window(None));
    // The child must still be alive 100 ms after the box appears, because the panic exits only
    // once the box is dismissed.
    EXPECT_TRUE(stillRunningAfter(child_.pid, 100)) << "the panic must wait for the user";
    ASSERT_EQ(runXwin({"key", title, "Return"}), 0);
    // Exit status 1 matches the no-display panic rows.
    EXPECT_EQ(exitStatusAfterDismissal(title), 1);
}

}  // namespace

// Windows hands a program its arguments as one string; the C run-time
// normally splits it, but a WinMain program has to do that itself. These
// are the run-time's rules, so arguments reach the scripts as a console
// program would see them.
#include "cmdline.h"

#include <tcl.h>

#include <cstring>

#ifdef _WIN32
#include <windows.h>
#endif

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t';
}

// Every argument but the first follows a run of white space, so runs + 1
// bounds the argument count; one more slot holds the closing NULL.
int upperBoundOfSlots(const char *line) {
    int slots = 2;
    for (const char *p = line; *p != '\0'; ++p) {
        if (isBlank(*p) && !isBlank(p[1])) ++slots;
    }
    return slots;
}

// Copies one argument starting at *srcPtr (not white space, not the end)
// to dst, terminates it and advances *srcPtr past it. The copy is never
// longer than the text it came from, so the whole line plus one
// terminator bounds the space of all arguments together.
char *copyArgument(const char **srcPtr, char *dst) {
    const char *p = *srcPtr;
    bool inQuotes = false;
    while (*p != '\0' && (inQuotes || !isBlank(*p))) {
        int backslashes = 0;
        while (*p == '\\') {
            ++backslashes;
            ++p;
        }
        if (*p != '"') {
            // Backslashes not before a quote are plain characters.
            for (; backslashes > 0; --backslashes)
                *dst++ = '\\';
            if (*p == '\0' || (!inQuotes && isBlank(*p))) break;
            *dst++ = *p++;
            continue;
        }
        for (int i = 0; i < backslashes / 2; ++i)
            *dst++ = '\\';
        if (backslashes % 2 == 1) {
            *dst++ = '"';  // escaped quote
        } else if (inQuotes && p[1] == '"') {
            *dst++ = '"';  // "" inside quotes: a literal quote, still inside
            ++p;
        } else {
            inQuotes = !inQuotes;
        }
        ++p;
    }
    *dst++ = '\0';
    *srcPtr = p;
    return dst;
}

}  // namespace

int Et_SplitCommandLine(const char *commandLine, int *argcPtr, char ***argvPtr) {
    const char *line = commandLine != nullptr ? commandLine : "";
    const size_t slots = upperBoundOfSlots(line);
    const size_t textBytes = std::strlen(line) + 1;
    char *block = Tcl_Alloc(slots * sizeof(char *) + textBytes);
    char **argv = reinterpret_cast<char **>(block);
    char *text = block + slots * sizeof(char *);

    int argc = 0;
    const char *p = line;
    for (;;) {
        while (isBlank(*p))
            ++p;
        if (*p == '\0') break;
        argv[argc++] = text;
        text = copyArgument(&p, text);
    }
    argv[argc] = nullptr;

    *argcPtr = argc;
    *argvPtr = argv;
    return argc;
}

#ifdef _WIN32
int Et_SplitCommandLine(int *argcPtr, char ***argvPtr) {
    return Et_SplitCommandLine(GetCommandLineA(), argcPtr, argvPtr);
}
#endif

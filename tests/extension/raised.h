// For kernel tests: the error escape's text from running some code, or ""
// when it ran through without raising it.
#ifndef VELK_TEST_RAISED_H
#define VELK_TEST_RAISED_H

#include <string>

#include "escape.h"

template <typename Run>
std::string Raised(Run run) {
    try {
        run();
    } catch (const velk_escape &) {
        return escape_message;
    }
    return "";
}

#endif

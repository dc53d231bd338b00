/*
 * Composes the error text into the global buffer, then throws velk_escape for the catching command
 * to report.
 */
#include "escape.h"

#include <cstring>

char escape_message[ESCAPE_MESSAGE_LENGTH + 2];

void escape_error(const char *message, const char *origin) {
    size_t length = 0;
    auto append = [&length](const char *text) {
        // Each piece is cut to the room left, so the whole text never passes 1024 characters.
        size_t n = strnlen(text, ESCAPE_MESSAGE_LENGTH - length);
        memcpy(escape_message + length, text, n);
        length += n;
    };
    if (message) append(message);
    if (origin) {
        append(": ");
        append(origin);
    }
    escape_message[length] = '\n';
    escape_message[length + 1] = '\0';
    throw velk_escape{};
}

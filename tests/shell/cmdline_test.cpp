// Splitting of raw Windows command lines into argument vectors.
#include "cmdline.h"

#include <gtest/gtest.h>
#include <tcl.h>

#include <cstring>
#include <string>
#include <vector>

namespace {

// name becomes the test's parameter suffix; args is the exact argument vector expected.
struct SplitCase {
    const char *name;
    const char *line;
    std::vector<std::string> args;
};

std::vector<std::string> split(const char *line) {
    // argc starts at -1 so that the check below notices a call that never stores the count.
    int argc = -1;
    char **argv = nullptr;
    int returned = Et_SplitCommandLine(line, &argc, &argv);
    EXPECT_EQ(returned, argc);
    EXPECT_EQ(argv[argc], nullptr) << "vector must end with NULL";
    if (argc > 0) {
        // The texts follow the pointer table and fit in the room of one
        // copy of the line: the block holds no more than that.
        const char *textStart = argv[0];
        const size_t room = std::strlen(line != nullptr ? line : "") + 1;
        // The texts must begin after the pointer table, including its terminating NULL slot.
        EXPECT_GE(textStart, reinterpret_cast<const char *>(argv + argc + 1));
        const char *last = argv[argc - 1];
        EXPECT_LT(last + std::strlen(last), textStart + room);
    }
    std::vector<std::string> args(argv, argv + argc);
    // One Tcl_Free releases the pointers and the texts together, because they share one block.
    Tcl_Free(reinterpret_cast<char *>(argv));
    return args;
}

// Backslashes are literal except before a quote. 2n of them give n backslashes and the quote then
// toggles quoting; 2n + 1 give n backslashes and a literal quote. In TwoBackslashesThenQuote, the
// two backslashes give one, and the quote after them opens quoting, joining b c into the same
// word. Only blanks and tabs separate words.
const SplitCase kCases[] = {
    {"PlainAndQuoted", R"(prog a "b c" d)", {"prog", "a", "b c", "d"}},
    {"QuotedProgramName",
     R"("C:\Program Files\Quorvel\quorvel.exe" -x)",
     {R"(C:\Program Files\Quorvel\quorvel.exe)", "-x"}},
    {"QuoteInsideWord", R"(p a"b c"d)", {"p", "ab cd"}},
    {"OneBackslashEscapesQuote", R"(p a\"b)", {"p", R"(a"b)"}},
    {"TwoBackslashesThenQuote", R"(p a\\"b c")", {"p", R"(a\b c)"}},
    {"ThreeBackslashesThenQuote", R"(p a\\\"b)", {"p", R"(a\"b)"}},
    {"FourBackslashesThenQuote", R"(p "a\\\\" b)", {"p", R"(a\\)", "b"}},
    {"BackslashesNotBeforeQuote", R"(p C:\dir\\sub\ x)", {"p", R"(C:\dir\\sub\)", "x"}},
    {"TrailingBackslashesInQuotes", R"(p "a b\\")", {"p", R"(a b\)"}},
    {"DoubledQuoteInsideQuotes", R"(p "a""b c" d)", {"p", R"(a"b c)", "d"}},
    {"TripleQuoteOpensWithLiteral", R"(p """a b" c)", {"p", R"("a b)", "c"}},
    {"EmptyQuotedArgument", R"(p "" x)", {"p", "", "x"}},
    {"EmptyQuotedAtEnd", R"(p "")", {"p", ""}},
    {"LeadingAndTrailingBlanks", "  \t p  a \t ", {"p", "a"}},
    {"TabsSeparate", "p\ta\t\tb", {"p", "a", "b"}},
    {"OtherWhiteSpaceIsText", "p a\nb\rc", {"p", "a\nb\rc"}},
    {"UnterminatedQuoteRunsToEnd", R"(p "a b  c)", {"p", "a b  c"}},
    {"BlanksInsideQuotesKept", R"(p "  ")", {"p", "  "}},
    {"EmptyLine", "", {}},
    {"BlanksOnly", " \t  ", {}},
};

class SplitCommandLine : public testing::TestWithParam<SplitCase> {};

TEST_P(SplitCommandLine, GivesTheRunTimeArguments) {
    EXPECT_EQ(split(GetParam().line), GetParam().args);
}

// The case name becomes the parameter's name, so each one must be a valid gtest name suffix.
INSTANTIATE_TEST_SUITE_P(Rules, SplitCommandLine, testing::ValuesIn(kCases),
                         [](const auto &info) { return std::string(info.param.name); });

// A null line counts as empty: zero arguments and a vector holding only the NULL.
TEST(SplitCommandLineBlock, NullLineIsEmpty) {
    EXPECT_TRUE(split(nullptr).empty());
}

// The worst cases for the shared block: many one-character arguments, each
// needing its own terminator and pointer, and quotes that copy to nothing.
TEST(SplitCommandLineBlock, DenseLinesFitTheirBlock) {
    std::string singles;
    for (int i = 0; i < 500; ++i)
        singles += "x ";
    // 500 arguments come from 1000 bytes, and every blank after an x serves as that argument's
    // terminator.
    EXPECT_EQ(split(singles.c_str()).size(), 500u);

    std::string quotes = "p";
    for (int i = 0; i < 300; ++i)
        quotes += " \"\"";
    // Each quote pair takes three bytes of the line but yields an empty argument, which still
    // needs its own NUL and pointer.
    std::vector<std::string> expected(301, "");
    expected[0] = "p";
    EXPECT_EQ(split(quotes.c_str()), expected);
}

}  // namespace

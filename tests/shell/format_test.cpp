// Tests of the formatting engine, its heap-string sink and the Tcl wrappers.
#include "format.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <climits>
#include <cmath>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

// Tcl_FindExecutable initialises the Tcl library once, before any test allocates with Tcl_Alloc or
// creates an interpreter.
class TclEnvironment : public testing::Environment {
public:
    void SetUp() override { Tcl_FindExecutable(nullptr); }
};
// Registering during static initialisation makes gtest run SetUp before the first test; gtest
// takes ownership of the environment object.
testing::Environment *const kTclEnvironment = testing::AddGlobalTestEnvironment(new TclEnvironment);

// The engine's output and count, collected byte for byte (NULs included).
struct Formatted {
    std::string text;
    int count;
};

// Sink callback: appends exactly count bytes, so any NULs the engine emits stay in the text.
void AppendToString(void *target, const char *bytes, int count) {
    static_cast<std::string *>(target)->append(bytes, count);
}

// Passes its variable arguments to the engine as a va_list. count is the engine's return value,
// which the tests compare with the bytes the sink received.
Formatted Format(const char *format, ...) {
    Formatted result;
    va_list args;
    va_start(args, format);
    result.count = Et_FormatCore(AppendToString, &result.text, format, args);
    va_end(args);
    return result;
}

std::string Repeat(const std::string &piece, int times) {
    std::string result;
    for (int i = 0; i < times; ++i)
        result += piece;
    return result;
}

struct FormatCase {
    const char *what;
    // Each call is wrapped in a lambda so its arguments keep their own types through the variadic
    // call.
    std::function<Formatted()> run;
    std::string expected;
};

TEST(FormatCore, Conversions) {
    const double inf = HUGE_VAL;
    // Centring puts the smaller half of the padding first: %=7d of 42 pads 5, with 2 before and 3
    // after, and %=4s of a pads 1 before and 2 after. %.3q of a brace keeps only the first 3 bytes
    // of its escape \173. Non-finite reals print NaN with no sign and with blank padding.
    const std::vector<FormatCase> cases = {
        // %q quoting
        {"q of substitution characters", [] { return Format("source \"%q\"", "a\"b$c[d]\\e"); },
         "source \"a\\\"b\\$c\\[d\\]\\\\e\""},
        {"q of control, brace, high byte", [] { return Format("%q", "\n\t{}\xff\x01\x7f"); },
         "\\n\\t\\173\\175\\377\\001\\177"},
        {"q copies UTF-8 sequences",
         [] { return Format("%q", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"); },
         "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x99\x82"},
        {"q escapes bytes of no UTF-8 sequence",
         [] { return Format("%q", "\xe9x \xc3 \xc0\xaf \xed\xa0\x80"); },
         "\\351x \\303 \\300\\257 \\355\\240\\200"},
        {"q of backspace, form feed, return", [] { return Format("%q", "\b\f\r"); }, "\\b\\f\\r"},
        {"q with width and precision", [] { return Format("%5.2q", "abc"); }, "   ab"},
        {"q precision cuts inside an escape", [] { return Format("%.3q|", "{"); }, "\\17|"},
        {"q of NULL", [] { return Format("%q", static_cast<const char *>(nullptr)); }, "(NULL)"},
        // padding and flags
        {"centre", [] { return Format("%=7d", 42); }, "  42   "},
        {"centre of odd padding", [] { return Format("[%=4s]", "a"); }, "[ a  ]"},
        {"left-justify", [] { return Format("%-5d|", 7); }, "7    |"},
        {"centre cancels left-justify", [] { return Format("%-=5s|", "ab"); }, " ab  |"},
        {"negative star width left-justifies", [] { return Format("%*d|", -4, 7); }, "7   |"},
        {"negative star precision is its magnitude", [] { return Format("%.*s", -2, "abc"); },
         "ab"},
        {"zero pad after the sign", [] { return Format("%05d", -7); }, "-0007"},
        {"plus and blank signs", [] { return Format("%+d % d %+u", 5, 5, 5); }, "+5  5 5"},
        {"precision pads digits", [] { return Format("%.3d", 7); }, "007"},
        // integer bases and prefixes
        {"octal prefix", [] { return Format("%#o", 8); }, "010"},
        {"octal zero has no prefix", [] { return Format("%#o", 0); }, "0"},
        {"octal prefix not doubled", [] { return Format("%#.3o", 8); }, "010"},
        {"binary prefix", [] { return Format("%#b", 5); }, "0b101"},
        {"hex prefix for zero", [] { return Format("%#x", 0); }, "0x0"},
        {"hex cases", [] { return Format("%x %X %#X", 255, 255, 255); }, "ff FF 0XFF"},
        {"int reads 32 bits", [] { return Format("%u %x %d", -1, -1, INT_MIN); },
         "4294967295 ffffffff -2147483648"},
        {"long min", [] { return Format("%ld", LONG_MIN); }, "-9223372036854775808"},
        {"unsigned long max", [] { return Format("%lu %lx", ULONG_MAX, LONG_MIN); },
         "18446744073709551615 8000000000000000"},
        {"pointer as unsigned decimal",
         [] { return Format("%p", reinterpret_cast<void *>(static_cast<uintptr_t>(1234567))); },
         "1234567"},
        {"ordinals",
         [] {
             // The suffix follows the last two digits: 11, 12, 13 and 111 take th even though they
             // end in 1, 2 or 3, and 0 takes th.
             return Format("%r %r %r %r %r %r %r %r %r %r %r", 1, 2, 3, 4, 11, 12, 13, 21, 101, 111,
                           0);
         },
         "1st 2nd 3rd 4th 11th 12th 13th 21st 101st 111th 0th"},
        // characters
        {"char repeated by precision", [] { return Format("%.3c", 'x'); }, "xxx"},
        {"char with zero precision", [] { return Format("[%.0c]", 'x'); }, "[]"},
        {"char from the format", [] { return Format("%.5'-|%'x", 0); }, "-----|x"},
        {"char with width", [] { return Format("%3c", 'y'); }, "  y"},
        // strings
        {"s of NULL", [] { return Format("%s", static_cast<const char *>(nullptr)); }, "(null)"},
        {"z of NULL", [] { return Format("%z", static_cast<char *>(nullptr)); }, "(null)"},
        {"s precision", [] { return Format("%-4.2s|", "abc"); }, "ab  |"},
        {"percent", [] { return Format("100%% %3%"); }, "100%   %"},
        // reals
        {"f beyond 16 digits is zeros", [] { return Format("%.20f", 0.1); },
         "0.1" + std::string(19, '0')},
        {"e", [] { return Format("%e", 12345.678); }, "1.234568e+04"},
        {"E with three exponent digits", [] { return Format("%E %e", 1e100, 1e-300); },
         "1.000000E+100 1.000000e-300"},
        {"e of zero", [] { return Format("%e %f", 0.0, 0.0); }, "0.000000e+00 0.000000"},
        {"g fixed small", [] { return Format("%g", 0.0001); }, "0.0001"},
        {"g exponential small", [] { return Format("%g", 0.00001); }, "1e-05"},
        {"g of 100", [] { return Format("%g", 100.0); }, "100"},
        {"g of 1e20", [] { return Format("%g %G", 1e20, 1e-10); }, "1e+20 1E-10"},
        {"g with # keeps zeros", [] { return Format("%#g", 100.0); }, "100.000"},
        {"g never trims integer digits", [] { return Format("%.3g %.1g", 100.0, 100.0); },
         "100 1e+02"},
        {"f halves round up", [] { return Format("%.0f %.0f %.0f", 0.5, 2.5, 0.4); }, "1 3 0"},
        {"f rounding", [] { return Format("%.2f", 3.14159); }, "3.14"},
        {"f rounding carries", [] { return Format("%.1f", 9.96); }, "10.0"},
        {"f # keeps the point", [] { return Format("%#.0f", 3.0); }, "3."},
        {"f zero pad after the sign", [] { return Format("%010.2f", -3.14159); }, "-000003.14"},
        {"f plus sign", [] { return Format("%+.1f", 2.0); }, "+2.0"},
        {"f of a large value", [] { return Format("%.0f", 1e20); }, "100000000000000000000"},
        {"smallest denormal", [] { return Format("%e", 4.9406564584124654e-324); },
         "4.940656e-324"},
        // non-finite values: no sign, no zero padding, never a loop
        {"f of infinity", [inf] { return Format("%f", inf); }, "NaN"},
        {"f of -infinity", [inf] { return Format("%+f", -inf); }, "NaN"},
        {"e and g of NaN", [] { return Format("%e %g", std::nan(""), -std::nan("")); }, "NaN NaN"},
        {"infinity padded with blanks", [inf] { return Format("%08f|%-5e|", inf, -inf); },
         "     NaN|NaN  |"},
        // unknown conversions
        {"unknown conversion", [] { return Format("%y"); }, "%y"},
        {"unknown conversion drops flags", [] { return Format("a%-5yb"); }, "a%yb"},
    };
    // In every case the returned count must equal the number of bytes delivered to the sink.
    for (const FormatCase &c : cases) {
        const Formatted result = c.run();
        EXPECT_EQ(result.text, c.expected) << c.what;
        EXPECT_EQ(result.count, static_cast<int>(result.text.size())) << c.what;
    }
}

TEST(FormatCore, FormatEndingInsideADirective) {
    Formatted lone = Format("abc%");
    EXPECT_EQ(lone.text, "abc%");
    // A % that ends the format is still emitted, but the count is -1.
    EXPECT_EQ(lone.count, -1);

    // Flags or a width before the end: only "%" is emitted, and it is counted.
    Formatted cut = Format("ab%-5");
    EXPECT_EQ(cut.text, "ab%");
    EXPECT_EQ(cut.count, 3);

    Formatted quoteChar = Format("x%'");
    EXPECT_EQ(quoteChar.text, "x%");
    EXPECT_EQ(quoteChar.count, 2);
}

TEST(FormatCore, StoreCount) {
    int first = -1, second = -1;
    // %n stores the count so far: 3 after abc, then 8 after the five bytes of %5d.
    Formatted result = Format("abc%n%5d%9n|", &first, 7, &second);
    EXPECT_EQ(result.text, "abc    7|");  // %n ignores its width
    EXPECT_EQ(first, 3);
    EXPECT_EQ(second, 8);

    // A null %n target is skipped and the text is unchanged.
    EXPECT_EQ(Format("a%nb", static_cast<int *>(nullptr)).text, "ab");
}

TEST(FormatCore, WidthsAndPrecisionsAreCapped) {
    // Widths are capped at 990 however they are given, even when the number is too large for an
    // int. Precision is capped at 960 digits.
    EXPECT_EQ(Format("%2000d", 1).text.size(), 990u);
    EXPECT_EQ(Format("%99999999999999999999d", 1).text.size(), 990u);
    EXPECT_EQ(Format("%*d", 5000, 1).text.size(), 990u);
    EXPECT_EQ(Format("%.2000d", 1).text, std::string(959, '0') + "1");

    // INT_MIN as a star width left-justifies, with its magnitude capped to 990: the 1 followed by
    // 989 blanks.
    const std::string minWidth = Format("%*d|", INT_MIN, 1).text;
    EXPECT_EQ(minWidth, "1" + std::string(989, ' ') + "|");
    // A negative star precision uses its magnitude, so INT_MIN is capped at 960 digits.
    EXPECT_EQ(Format("%.*d", INT_MIN, 1).text.size(), 960u);
}

// Conversions at the caps: the longest texts must fit the 1000-byte
// conversion buffer (the sanitizer build catches any overrun).
TEST(FormatCore, LongestConversionsFitTheBuffer) {
    struct LengthCase {
        const char *what;
        std::function<Formatted()> run;
        size_t length;
    };
    // Lengths traced from the caps: -9.9e9 has 10 integer digits, so %.960f gives the sign, 10
    // digits, the point and 960 decimals, 972 bytes. 1e10 goes exponential as 1. plus 960 digits
    // plus e+10, 966 bytes. The 0x prefix and the th suffix fall outside the 990 width, giving
    // 992.
    const std::vector<LengthCase> cases = {
        {"f too long for fixed goes exponential", [] { return Format("%990.960f", 1e300); }, 990},
        {"zero-padded exponential", [] { return Format("%0990.960f", -1e300); }, 990},
        {"longest fixed layout", [] { return Format("%.960f", -9.9e9); }, 972},
        {"first exponent past the fixed limit", [] { return Format("%.960f", 1e10); }, 966},
        {"fixed of a tiny value", [] { return Format("%.960f", -1e-300); }, 963},
        {"largest double", [] { return Format("%.960f", DBL_MAX); }, 967},
        {"general at the caps", [] { return Format("%#0990.960g", -1e-5); }, 990},
        {"octal at the caps", [] { return Format("%#0990.960lo", ULONG_MAX); }, 990},
        {"hex prefix beyond the width", [] { return Format("%#0990lx", 1L); }, 992},
        {"ordinal at the caps", [] { return Format("%0990r", 11); }, 992},
        {"signed at the caps", [] { return Format("%+0990ld", LONG_MIN); }, 990},
        {"repeated char at the caps", [] { return Format("%-990.960c", 'z'); }, 990},
    };
    for (const LengthCase &c : cases) {
        EXPECT_EQ(c.run().text.size(), c.length) << c.what;
    }
    // DBL_MAX, printed in exponential form, keeps its leading digits and its exponent.
    const std::string largest = Format("%.960f", DBL_MAX).text;
    EXPECT_EQ(largest.substr(0, 12), "1.7976931348");
    EXPECT_EQ(largest.substr(largest.size() - 5), "e+308");
}

TEST(FormatCore, LongQuotedStringsUseTheHeap) {
    // Quoted text of 999 bytes fits the buffer with its NUL; 1000 does not.
    for (int length : {999, 1000, 5000}) {
        const std::string plain(length, 'a');
        EXPECT_EQ(Format("%q", plain.c_str()).text, plain) << length;
    }
    const std::string braces(700, '{');
    EXPECT_EQ(Format("<%q>", braces.c_str()).text, "<" + Repeat("\\173", 700) + ">");
    // Precision 6 counts output bytes, so the second escape is cut to \1.
    EXPECT_EQ(Format("%.6q", braces.c_str()).text, "\\173\\1");
}

TEST(FormatCore, StringPrecisionStopsReading) {
    const char unterminated[3] = {'a', 'b', 'c'};
    // Precision 3 stops reading after three bytes, so the array needs no terminator.
    EXPECT_EQ(Format("%.3s", unterminated).text, "abc");
}

TEST(FormatCore, FreedStringIsEmittedThenFreed) {
    const char source[] = "transient";
    char *text = Tcl_Alloc(sizeof source);
    memcpy(text, source, sizeof source);
    // %z takes a Tcl_Alloc string. The test never frees text, because the conversion frees it
    // after emitting it with width 8 and precision 5.
    EXPECT_EQ(Format("<%8.5z>", text).text, "<   trans>");
}

TEST(GrowBufferSink, MovesToTheHeapOnlyWhenTheBaseIsFull) {
    char base[200];
    // The text starts in the caller's 200-byte base array, with nothing used.
    Et_GrowBuffer buffer{base, base, 0, 200};
    const std::string a(150, 'a'), b(49, 'b'), d(500, 'd');

    Et_GrowBufferSink(&buffer, a.data(), 150);
    Et_GrowBufferSink(&buffer, b.data(), 49);  // 199 bytes and the NUL: full
    EXPECT_EQ(buffer.text, base);
    EXPECT_EQ(buffer.text, a + b);

    Et_GrowBufferSink(&buffer, "c", 1);
    EXPECT_NE(buffer.text, base);
    // Leaving the base allocates used + 2 * count + 1: 199 + 2 * 1 + 1 = 202.
    EXPECT_EQ(buffer.capacity, 199 + 2 * 1 + 1);
    EXPECT_EQ(buffer.text, a + b + "c");

    Et_GrowBufferSink(&buffer, d.data(), 500);  // grows the heap block
    // The heap block grows by the same rule: 200 + 2 * 500 + 1 = 1201.
    EXPECT_EQ(buffer.capacity, 200 + 2 * 500 + 1);
    EXPECT_EQ(buffer.used, 700);
    EXPECT_EQ(buffer.text, a + b + "c" + d);
    // Only the heap block is freed; the base is the caller's array.
    Tcl_Free(buffer.text);
}

TEST(FormatAlloc, ShortAndLongTexts) {
    const std::string shortArg(196, 's');  // 199 bytes in all: stays in the base
    const std::string longArg(5000, 'l');
    for (const std::string *arg : {&shortArg, &longArg}) {
        // Both lengths come back as a Tcl_Alloc block released with Tcl_Free, whether or not the
        // text fitted the base.
        char *text = Et_FormatAlloc("<%s>%d", arg->c_str(), 7);
        EXPECT_EQ(std::string(text), "<" + *arg + ">7");
        Tcl_Free(text);
    }
    // An empty format still returns a string, holding only its NUL.
    char *empty = Et_FormatAlloc("");
    EXPECT_STREQ(empty, "");
    Tcl_Free(empty);
}

TEST(TclSinks, DStringAndObject) {
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    const char *value = Et_DStringAppendFormat(&ds, "source \"%q\"", "my $file");
    // The return value is the DString's own value pointer, and a second call appends to it.
    EXPECT_EQ(value, Tcl_DStringValue(&ds));
    EXPECT_STREQ(Et_DStringAppendFormat(&ds, "; # %r", 2), "source \"my \\$file\"; # 2nd");
    Tcl_DStringFree(&ds);

    Tcl_Obj *obj = Tcl_NewStringObj("x=", -1);
    Tcl_IncrRefCount(obj);
    // The return value is the number of bytes appended: 42; is 3 bytes and the quoted $y is 3
    // more, so 6.
    EXPECT_EQ(Et_AppendObjFormat(obj, "%d;%q", 42, "$y"), 6);
    EXPECT_STREQ(Tcl_GetString(obj), "x=42;\\$y");
    Tcl_DecrRefCount(obj);
}

// Each test gets a fresh interpreter. TearDown clears the global trace flag so that tracing turned
// on by one test cannot reach the next.
class FormatInterpTest : public testing::Test {
protected:
    void SetUp() override { interp = Tcl_CreateInterp(); }
    void TearDown() override {
        Et_EvalTraceFlag = 0;
        Tcl_DeleteInterp(interp);
    }
    std::string Result() const { return Tcl_GetStringResult(interp); }

    Tcl_Interp *interp = nullptr;
};

TEST_F(FormatInterpTest, QuotedWordSurvivesEvaluation) {
    // The string holds every character Tcl substitutes or splits on, plus control bytes and a
    // trailing backslash.
    const char *nasty = "a \"b\" $c [d] \\e {f} }g{ \n\t\r\b\f\x01\x7f;# $::h(1) \\";
    ASSERT_EQ(Et_EvalFormat(interp, "set v \"%q\"", nasty), TCL_OK) << Result();
    EXPECT_EQ(Result(), nasty);
    // The braces are escaped, so the word also survives inside a braced body.
    ASSERT_EQ(Et_EvalFormat(interp, "proc p {} {return \"%q\"}; p", nasty), TCL_OK) << Result();
    EXPECT_EQ(Result(), nasty);
}

TEST_F(FormatInterpTest, QuotedUtf8NameSurvivesEvaluation) {
    const char *name = "M\xc3\xbcller \xe2\x82\xac/\xe9t\xc3\xa9 [x].tcl";
    ASSERT_EQ(Et_EvalFormat(interp, "set v \"%q\"", name), TCL_OK) << Result();
    // The byte 0xE9 stands alone, so %q escapes it in octal, and Tcl reads that back as the
    // character's two-byte UTF-8 form. The valid sequences pass through unchanged.
    EXPECT_EQ(Result(), "M\xc3\xbcller \xe2\x82\xac/\xc3\xa9t\xc3\xa9 [x].tcl");
}

TEST_F(FormatInterpTest, EvalReturnsTheCompletionCode) {
    // The error message is the quoted word, with its brackets left unevaluated.
    EXPECT_EQ(Et_EvalFormat(interp, "error \"%q\"", "bad [thing]"), TCL_ERROR);
    EXPECT_EQ(Result(), "bad [thing]");
}

// A non-null client data selects evaluation at global level.
int SetWhere(ClientData global, Tcl_Interp *interp, int, Tcl_Obj *const[]) {
    return global ? Et_GlobalEvalFormat(interp, "set where %s", "global")
                  : Et_EvalFormat(interp, "set where %s", "local");
}

TEST_F(FormatInterpTest, GlobalEvalRunsAtGlobalLevel) {
    Tcl_CreateObjCommand(interp, "set-here", SetWhere, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "set-global", SetWhere, reinterpret_cast<ClientData>(1), nullptr);
    // probe reports whether where exists in its own local scope after running the command.
    ASSERT_EQ(Tcl_Eval(interp, "proc probe {cmd} {$cmd; info exists where}"), TCL_OK);

    ASSERT_EQ(Tcl_Eval(interp, "probe set-here"), TCL_OK);
    EXPECT_EQ(Result(), "1");
    EXPECT_EQ(Tcl_GetVar(interp, "where", TCL_GLOBAL_ONLY), nullptr);

    ASSERT_EQ(Tcl_Eval(interp, "probe set-global"), TCL_OK);
    EXPECT_EQ(Result(), "0");
    EXPECT_STREQ(Tcl_GetVar(interp, "where", TCL_GLOBAL_ONLY), "global");
}

TEST_F(FormatInterpTest, SetResultReplacesTheResult) {
    Tcl_SetResult(interp, const_cast<char *>("old"), TCL_STATIC);
    const std::string longName(300, 'n');
    // The new result replaces old rather than being appended to it.
    Et_SetResultFormat(interp, "can't read \"%s\": %s", longName.c_str(), "no such variable");
    EXPECT_EQ(Result(), "can't read \"" + longName + "\": no such variable");
}

TEST_F(FormatInterpTest, TraceShowsScriptsAndOutcomes) {
    testing::internal::CaptureStdout();
    // This runs before the flag is set, so nothing is printed for it.
    Et_EvalFormat(interp, "set a %d", 4);
    Et_EvalTraceFlag = 1;
    Et_EvalFormat(interp, "set a %d", 5);
    Et_GlobalEvalFormat(interp, "error %s", "oops");
    // Each traced evaluation prints its script, then the completion code and the result: 0 for
    // TCL_OK, 1 for TCL_ERROR.
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "set a 5\n0 5\nerror oops\n1 oops\n");
}

}  // namespace

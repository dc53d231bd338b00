// The formatting engine and its sinks. Each conversion is made in a fixed
// buffer in the engine's frame and then handed to the sink with its padding,
// so a formatted text touches the heap only where its destination grows (or
// for a %q too long for the buffer).
#include "format.h"

#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

int Et_EvalTraceFlag = 0;

namespace {

constexpr int kConversionBufferSize = 1000;
constexpr int kMaxWidth = 990;
constexpr int kMaxPrecision = 960;
constexpr int kGrowBaseSize = 200;

constexpr int kDefaultRealPrecision = 6;
// A double carries about 16 significant decimal digits; later ones are noise.
constexpr int kRealDigits = 16;
// Enough for any finite double; only infinities exhaust it.
constexpr int kScalingBudget = 100;
// Below this sum of exponent and precision, %f uses the fixed layout.
constexpr int kFixedLayoutLimit = 970;

// Longest integer text: precision (at most the width) digits, a sign, a
// two-byte prefix and a two-byte ordinal suffix, then the NUL.
static_assert(kMaxWidth + 1 + 2 + 2 < kConversionBufferSize, "integer text fits");
// Longest fixed real: sign, exponent+1 integer digits, point and precision
// digits, with exponent+precision < kFixedLayoutLimit.
static_assert(1 + kFixedLayoutLimit + 1 < kConversionBufferSize, "fixed real fits");
// Longest exponential real: sign, digit, point, digits, e, sign, 3 digits.
static_assert(1 + 1 + 1 + kMaxPrecision + 1 + 1 + 3 < kConversionBufferSize, "exponential fits");

#define TEN_BLANKS "          "
const char kBlanks[] = TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS
    TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS TEN_BLANKS;
#undef TEN_BLANKS
constexpr int kBlankRun = sizeof kBlanks - 1;
static_assert(kBlankRun == 120, "padding is emitted in runs of 120 blanks");

// ---------------------------------------------------------------------------
// The conversion table

enum class ConversionKind : unsigned char {
    Integer,          // one int (long with "l") in the entry's base
    Pointer,          // a void * printed as an unsigned decimal
    Ordinal,          // an unsigned decimal followed by st, nd, rd or th
    FixedReal,        // %f
    ExponentialReal,  // %e, %E
    GeneralReal,      // %g, %G
    ArgumentChar,     // %c: the character comes from an int argument
    FormatChar,       // %': the character follows in the format
    String,           // %s
    FreedString,      // %z: Tcl_Free'd after use
    QuotedString,     // %q
    StoreCount,       // %n
    Percent,          // %%
};

struct Conversion {
    char letter;
    unsigned char base;  // number base of integer kinds, else 0
    const char *digits;  // digit characters of integer kinds
    bool isSigned;
    const char *prefix;   // alternate-form ("#") prefix, or null
    char exponentLetter;  // of the real kinds (%f too: it may fall back to exponential)
    ConversionKind kind;
};

const char kDecimalDigits[] = "0123456789";
const char kLowerHexDigits[] = "0123456789abcdef";
const char kUpperHexDigits[] = "0123456789ABCDEF";

using K = ConversionKind;
const Conversion kConversions[] = {
    {'d', 10, kDecimalDigits, true, nullptr, 0, K::Integer},
    {'i', 10, kDecimalDigits, true, nullptr, 0, K::Integer},
    {'u', 10, kDecimalDigits, false, nullptr, 0, K::Integer},
    {'o', 8, kDecimalDigits, false, "0", 0, K::Integer},
    {'x', 16, kLowerHexDigits, false, "0x", 0, K::Integer},
    {'X', 16, kUpperHexDigits, false, "0X", 0, K::Integer},
    {'b', 2, kDecimalDigits, false, "0b", 0, K::Integer},
    {'p', 10, kDecimalDigits, false, nullptr, 0, K::Pointer},
    {'r', 10, kDecimalDigits, false, nullptr, 0, K::Ordinal},
    {'f', 0, nullptr, true, nullptr, 'e', K::FixedReal},
    {'e', 0, nullptr, true, nullptr, 'e', K::ExponentialReal},
    {'E', 0, nullptr, true, nullptr, 'E', K::ExponentialReal},
    {'g', 0, nullptr, true, nullptr, 'e', K::GeneralReal},
    {'G', 0, nullptr, true, nullptr, 'E', K::GeneralReal},
    {'c', 0, nullptr, false, nullptr, 0, K::ArgumentChar},
    {'\'', 0, nullptr, false, nullptr, 0, K::FormatChar},
    {'s', 0, nullptr, false, nullptr, 0, K::String},
    {'z', 0, nullptr, false, nullptr, 0, K::FreedString},
    {'q', 0, nullptr, false, nullptr, 0, K::QuotedString},
    {'n', 0, nullptr, false, nullptr, 0, K::StoreCount},
    {'%', 0, nullptr, false, nullptr, 0, K::Percent},
};

const Conversion *FindConversion(char letter) {
    for (const Conversion &conversion : kConversions) {
        if (conversion.letter == letter) return &conversion;
    }
    return nullptr;
}

// ---------------------------------------------------------------------------
// The %q quoting table: what each byte becomes inside a double-quoted Tcl word.

constexpr char kCopyByte = 0;   // emitted as it is
constexpr char kOctalByte = 1;  // backslash and three octal digits
// Any other entry: a backslash followed by that character.

struct QuoteTable {
    char rule[256];
};

constexpr QuoteTable MakeQuoteTable() {
    QuoteTable table{};
    for (int byte = 0; byte < 256; ++byte) {
        const bool control = byte < 0x20 || byte == 0x7F;
        table.rule[byte] = (control || byte >= 0x80) ? kOctalByte : kCopyByte;
    }
    table.rule['\b'] = 'b';
    table.rule['\t'] = 't';
    table.rule['\n'] = 'n';
    table.rule['\f'] = 'f';
    table.rule['\r'] = 'r';
    // Substitution and quoting characters keep their meaning out of the word.
    for (const char *special = "\"$[\\]"; *special; ++special) {
        table.rule[static_cast<unsigned char>(*special)] = *special;
    }
    // Braces could unbalance a script that embeds the word in a braced body.
    table.rule['{'] = kOctalByte;
    table.rule['}'] = kOctalByte;
    return table;
}

constexpr QuoteTable kQuoteTable = MakeQuoteTable();

// Writes the quoted form of one byte to out (room for 4); returns its length.
int QuoteByte(unsigned char byte, char *out) {
    const char rule = kQuoteTable.rule[byte];
    if (rule == kCopyByte) {
        out[0] = static_cast<char>(byte);
        return 1;
    }
    out[0] = '\\';
    if (rule != kOctalByte) {
        out[1] = rule;
        return 2;
    }
    out[1] = static_cast<char>('0' + (byte >> 6));
    out[2] = static_cast<char>('0' + ((byte >> 3) & 7));
    out[3] = static_cast<char>('0' + (byte & 7));
    return 4;
}

int QuotedByteLength(unsigned char byte) {
    const char rule = kQuoteTable.rule[byte];
    return rule == kCopyByte ? 1 : rule == kOctalByte ? 4 : 2;
}

// Length of the UTF-8 sequence of two to four bytes that starts at p, or 0
// when none does. Such a sequence is copied as it is: Tcl reads an octal
// escape as one character, so escaping its bytes one by one would turn a
// non-ASCII name into a different text. Bytes above 0x7F that belong to no
// sequence are escaped, which is how Tcl reads them anyway.
int Utf8SequenceLength(const unsigned char *p) {
    const unsigned char lead = p[0];
    int length;
    unsigned char low = 0x80, high = 0xBF;  // range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0;
    }
    if (p[1] < low || p[1] > high) return 0;
    for (int i = 2; i < length; ++i) {
        if (p[i] < 0x80 || p[i] > 0xBF) return 0;
    }
    return length;
}

// Length of the quoted text of source, counted no further than limit.
int QuotedLength(const char *source, int limit) {
    long long length = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(source);
    while (*p && length < limit) {
        const int sequence = Utf8SequenceLength(p);
        if (sequence > 0) {
            length += sequence;
            p += sequence;
        } else {
            length += QuotedByteLength(*p++);
        }
    }
    return length < limit ? static_cast<int>(length) : limit;
}

// Writes exactly length bytes of the quoted text of source; the last escape
// or UTF-8 sequence may be cut.
void WriteQuoted(const char *source, int length, char *out) {
    int written = 0;
    const auto *p = reinterpret_cast<const unsigned char *>(source);
    while (written < length) {
        char quoted[4];
        int n = Utf8SequenceLength(p);
        if (n > 0) {
            memcpy(quoted, p, n);
            p += n;
        } else {
            n = QuoteByte(*p++, quoted);
        }
        if (n > length - written) n = length - written;
        memcpy(out + written, quoted, n);
        written += n;
    }
}

// ---------------------------------------------------------------------------
// Directives: the flags, width and precision between "%" and the conversion.

struct Directive {
    bool blankSign = false;
    bool alternate = false;
    bool plusSign = false;
    bool leftJustify = false;
    bool zeroPad = false;
    bool centre = false;
    int width = 0;
    bool hasPrecision = false;
    int precision = 0;
    bool isLong = false;
};

bool ApplyFlag(char c, Directive *directive) {
    switch (c) {
        case ' ':
            directive->blankSign = true;
            return true;
        case '#':
            directive->alternate = true;
            return true;
        case '+':
            directive->plusSign = true;
            return true;
        case '-':
            directive->leftJustify = true;
            return true;
        case '0':
            directive->zeroPad = true;
            return true;
        case '=':
            directive->centre = true;
            return true;
        default:
            return false;
    }
}

// Reads decimal digits, saturating above cap so no digit string overflows.
int ReadCappedNumber(const char **cursor, int cap) {
    int value = 0;
    for (; **cursor >= '0' && **cursor <= '9'; ++*cursor) {
        if (value <= cap) value = value * 10 + (**cursor - '0');
    }
    return value < cap ? value : cap;
}

// Magnitude of an int argument, capped (so INT_MIN cannot overflow).
int CappedMagnitude(int value, int cap) {
    long long magnitude = value < 0 ? -static_cast<long long>(value) : value;
    return magnitude < cap ? static_cast<int>(magnitude) : cap;
}

// Parses from just after "%" up to the conversion character; returns a
// pointer to that character (the NUL when the format ends first).
const char *ParseDirective(const char *cursor, va_list *args, Directive *directive) {
    while (ApplyFlag(*cursor, directive))
        ++cursor;
    if (directive->centre) directive->leftJustify = false;

    if (*cursor == '*') {
        int width = va_arg(*args, int);
        if (width < 0) directive->leftJustify = true;
        directive->width = CappedMagnitude(width, kMaxWidth);
        ++cursor;
    } else {
        directive->width = ReadCappedNumber(&cursor, kMaxWidth);
    }

    if (*cursor == '.') {
        ++cursor;
        directive->hasPrecision = true;
        if (*cursor == '*') {
            directive->precision = CappedMagnitude(va_arg(*args, int), kMaxPrecision);
            ++cursor;
        } else {
            directive->precision = ReadCappedNumber(&cursor, kMaxPrecision);
        }
    }

    if (*cursor == 'l') {
        directive->isLong = true;
        ++cursor;
    }
    return cursor;
}

char PositiveSign(const Directive &directive) {
    if (directive.plusSign) return '+';
    if (directive.blankSign) return ' ';
    return 0;
}

// ---------------------------------------------------------------------------
// Integer conversions. The text is built backwards so that it ends at the
// end of the buffer.

const char *OrdinalSuffix(uint64_t value) {
    const unsigned lastTwo = static_cast<unsigned>(value % 100);
    const unsigned last = static_cast<unsigned>(value % 10);
    if ((lastTwo >= 11 && lastTwo <= 13) || last == 0 || last > 3) return "th";
    static const char *const kSuffixes[] = {"", "st", "nd", "rd"};
    return kSuffixes[last];
}

int ConvertInteger(const Conversion &conversion, const Directive &directive, va_list *args,
                   char *buffer, const char **text) {
    uint64_t magnitude;
    char sign = 0;
    if (conversion.kind == K::Pointer) {
        magnitude = reinterpret_cast<uintptr_t>(va_arg(*args, void *));
    } else if (conversion.isSigned) {
        long long value = directive.isLong ? va_arg(*args, long) : va_arg(*args, int);
        if (value < 0) {
            magnitude = 0 - static_cast<uint64_t>(value);
            sign = '-';
        } else {
            magnitude = static_cast<uint64_t>(value);
            sign = PositiveSign(directive);
        }
    } else {
        magnitude = directive.isLong ? va_arg(*args, unsigned long) : va_arg(*args, unsigned int);
    }

    int precision = directive.hasPrecision ? directive.precision : 0;
    const int signWidth = sign ? 1 : 0;
    if (directive.zeroPad && precision < directive.width - signWidth) {
        precision = directive.width - signWidth;
    }

    char *const end = buffer + kConversionBufferSize - 1;
    *end = 0;
    char *p = end;
    if (conversion.kind == K::Ordinal) {
        p -= 2;
        memcpy(p, OrdinalSuffix(magnitude), 2);
    }
    char *const digitsEnd = p;
    do {
        *--p = conversion.digits[magnitude % conversion.base];
        magnitude /= conversion.base;
    } while (magnitude != 0);
    while (digitsEnd - p < precision)
        *--p = '0';
    if (sign) *--p = sign;

    if (directive.alternate && conversion.prefix) {
        // Octal's "0" prefix would only repeat a leading zero.
        const bool redundant = conversion.base == 8 && *p == '0';
        if (!redundant) {
            const size_t prefixLength = strlen(conversion.prefix);
            p -= prefixLength;
            memcpy(p, conversion.prefix, prefixLength);
        }
    }
    *text = p;
    return static_cast<int>(end - p);
}

// ---------------------------------------------------------------------------
// Real conversions. The value is scaled into [1, 10) and its digits are
// peeled off one at a time; the text is built forwards from the buffer start.

int WriteNaN(char *buffer) {
    memcpy(buffer, "NaN", 3);
    return 3;
}

// Scales a positive value into [1, 10), adjusting exponent. Fails for values
// that do not settle within the budget (infinities).
bool ScaleToUnitRange(double *value, int *exponent) {
    int steps = 0;
    for (; *value >= 1e8 && steps < kScalingBudget; ++steps) {
        *value /= 1e8;
        *exponent += 8;
    }
    for (; *value >= 10.0 && steps < kScalingBudget; ++steps) {
        *value /= 10.0;
        *exponent += 1;
    }
    for (; *value < 1e-8 && steps < kScalingBudget; ++steps) {
        *value *= 1e8;
        *exponent -= 8;
    }
    for (; *value < 1.0 && steps < kScalingBudget; ++steps) {
        *value *= 10.0;
        *exponent -= 1;
    }
    return *value >= 1.0 && *value < 10.0;
}

// Next digit of the scaled value; beyond the first kRealDigits only zeros.
char NextDigit(double *value, int *realDigitsLeft) {
    if (*realDigitsLeft <= 0) return '0';
    --*realDigitsLeft;
    int digit = static_cast<int>(*value);
    if (digit > 9) digit = 9;
    *value = (*value - digit) * 10.0;
    return static_cast<char>('0' + digit);
}

// For %g: drops trailing zeros of the fraction, and then a bare point.
char *TrimFraction(char *end) {
    while (end[-1] == '0')
        --end;
    if (end[-1] == '.') --end;
    return end;
}

struct RealLayout {
    int exponent;
    int precision;
    bool point;      // a decimal point is written
    bool trimZeros;  // %g without "#"
};

char *WriteFixed(double value, const RealLayout &layout, char *p) {
    int realDigitsLeft = kRealDigits;
    if (layout.exponent < 0) {
        *p++ = '0';
    } else {
        for (int i = 0; i <= layout.exponent; ++i)
            *p++ = NextDigit(&value, &realDigitsLeft);
    }
    if (layout.point) *p++ = '.';
    int precision = layout.precision;
    for (int zeros = -layout.exponent - 1; zeros > 0 && precision > 0; --zeros, --precision) {
        *p++ = '0';
    }
    for (; precision > 0; --precision)
        *p++ = NextDigit(&value, &realDigitsLeft);
    if (layout.trimZeros && layout.point) p = TrimFraction(p);
    return p;
}

char *WriteExponential(double value, const RealLayout &layout, char exponentLetter, char *p) {
    int realDigitsLeft = kRealDigits;
    *p++ = NextDigit(&value, &realDigitsLeft);
    if (layout.point) *p++ = '.';
    for (int i = 0; i < layout.precision; ++i)
        *p++ = NextDigit(&value, &realDigitsLeft);
    if (layout.trimZeros && layout.point) p = TrimFraction(p);

    *p++ = exponentLetter;
    int exponent = layout.exponent;
    *p++ = exponent < 0 ? '-' : '+';
    if (exponent < 0) exponent = -exponent;
    if (exponent > 99) *p++ = static_cast<char>('0' + exponent / 100 % 10);
    *p++ = static_cast<char>('0' + exponent / 10 % 10);
    *p++ = static_cast<char>('0' + exponent % 10);
    return p;
}

// Non-finite values print as "NaN" without a sign and without zero padding:
// a NaN never reaches the digit loop, and an infinity fails the scaling.
int ConvertReal(const Conversion &conversion, const Directive &directive, double value,
                char *buffer) {
    const bool general = conversion.kind == K::GeneralReal;
    int precision = directive.hasPrecision ? directive.precision : kDefaultRealPrecision;
    if (general && precision > 0) --precision;  // %g counts digits after the first
    if (std::isnan(value)) return WriteNaN(buffer);

    char sign;
    if (value < 0) {
        value = -value;
        sign = '-';
    } else {
        sign = PositiveSign(directive);
    }

    double rounding = 0.5;
    for (int i = 0; i < precision; ++i)
        rounding *= 0.1;
    if (conversion.kind == K::FixedReal) value += rounding;

    int exponent = 0;
    if (value > 0 && !ScaleToUnitRange(&value, &exponent)) return WriteNaN(buffer);
    if (conversion.kind != K::FixedReal) {
        value += rounding;
        if (value >= 10.0) {
            value /= 10.0;
            ++exponent;
        }
    }

    bool exponential = conversion.kind == K::ExponentialReal;
    if (general) {
        if (exponent < -4 || exponent > precision) {
            exponential = true;
        } else {
            precision -= exponent;
        }
    } else if (conversion.kind == K::FixedReal && exponent + precision >= kFixedLayoutLimit) {
        exponential = true;  // the fixed text would not fit the buffer
    }

    const RealLayout layout{exponent, precision, precision > 0 || directive.alternate,
                            general && !directive.alternate};
    char *p = buffer;
    if (sign) *p++ = sign;
    p = exponential ? WriteExponential(value, layout, conversion.exponentLetter, p)
                    : WriteFixed(value, layout, p);
    int length = static_cast<int>(p - buffer);

    if (directive.zeroPad && !directive.leftJustify && length < directive.width) {
        const int zeros = directive.width - length;
        const int signLength = sign ? 1 : 0;
        memmove(buffer + signLength + zeros, buffer + signLength, length - signLength);
        memset(buffer + signLength, '0', zeros);
        length = directive.width;
    }
    return length;
}

// ---------------------------------------------------------------------------
// Character and string conversions

int RepeatChar(char c, const Directive &directive, char *buffer) {
    const int times = directive.hasPrecision ? directive.precision : 1;
    memset(buffer, c, times);
    return times;
}

// strlen limited by the precision, so an unterminated array is safe when a
// precision bounds it.
int BoundedLength(const char *text, const Directive &directive) {
    const size_t limit =
        directive.hasPrecision ? static_cast<size_t>(directive.precision) : INT_MAX;
    return static_cast<int>(strnlen(text, limit));
}

// The text of one conversion and what must be freed once it is emitted.
struct ConversionText {
    const char *text = "";
    int length = 0;
    char *heapBlock = nullptr;      // a long %q
    char *freedArgument = nullptr;  // the argument of %z
};

ConversionText ConvertQuoted(const char *source, const Directive &directive, char *buffer) {
    ConversionText result;
    if (!source) {
        result.text = "(NULL)";
        result.length = static_cast<int>(strlen(result.text));
    } else {
        // The limit keeps an absurdly long string from overflowing the count.
        const int limit = directive.hasPrecision ? directive.precision : INT_MAX - 1;
        const int length = QuotedLength(source, limit);
        char *out = buffer;
        if (length + 1 > kConversionBufferSize) {
            out = result.heapBlock = Tcl_Alloc(static_cast<unsigned>(length) + 1);
        }
        WriteQuoted(source, length, out);
        out[length] = 0;
        result.text = out;
        result.length = length;
    }
    if (directive.hasPrecision && result.length > directive.precision) {
        result.length = directive.precision;
    }
    return result;
}

ConversionText ConvertString(const char *source, const Directive &directive) {
    ConversionText result;
    result.text = source ? source : "(null)";
    result.length = BoundedLength(result.text, directive);
    return result;
}

// Makes the text of every conversion but %n and %' (handled by the walk).
ConversionText Convert(const Conversion &conversion, const Directive &directive, va_list *args,
                       char *buffer) {
    ConversionText result;
    result.text = buffer;
    switch (conversion.kind) {
        case K::Integer:
        case K::Pointer:
        case K::Ordinal:
            result.length = ConvertInteger(conversion, directive, args, buffer, &result.text);
            break;
        case K::FixedReal:
        case K::ExponentialReal:
        case K::GeneralReal:
            result.length = ConvertReal(conversion, directive, va_arg(*args, double), buffer);
            break;
        case K::ArgumentChar:
            result.length = RepeatChar(static_cast<char>(va_arg(*args, int)), directive, buffer);
            break;
        case K::String:
            result = ConvertString(va_arg(*args, const char *), directive);
            break;
        case K::FreedString: {
            char *source = va_arg(*args, char *);
            result = ConvertString(source, directive);
            result.freedArgument = source;
            break;
        }
        case K::QuotedString:
            result = ConvertQuoted(va_arg(*args, const char *), directive, buffer);
            break;
        case K::Percent:
            result.text = "%";
            result.length = 1;
            break;
        case K::FormatChar:
        case K::StoreCount:
            break;
    }
    return result;
}

// ---------------------------------------------------------------------------
// The walk over the format

struct Output {
    Et_FormatSink *sink;
    void *sinkArg;
    int count;
};

void Emit(Output *out, const char *bytes, int length) {
    if (length <= 0) return;
    out->sink(out->sinkArg, bytes, length);
    out->count += length;
}

void EmitBlanks(Output *out, int length) {
    while (length > 0) {
        const int piece = length < kBlankRun ? length : kBlankRun;
        Emit(out, kBlanks, piece);
        length -= piece;
    }
}

void EmitPadded(Output *out, const Directive &directive, const char *text, int length) {
    const int padding = directive.width > length ? directive.width - length : 0;
    int before = padding;
    if (directive.leftJustify) {
        before = 0;
    } else if (directive.centre) {
        before = padding / 2;
    }
    EmitBlanks(out, before);
    Emit(out, text, length);
    EmitBlanks(out, padding - before);
}

int FormatWalk(Output *out, const char *format, va_list *args, char *buffer) {
    const char *cursor = format;
    for (;;) {
        const char *run = cursor;
        while (*cursor && *cursor != '%')
            ++cursor;
        Emit(out, run, static_cast<int>(cursor - run));
        if (!*cursor) return out->count;

        ++cursor;  // past "%"
        if (!*cursor) {
            Emit(out, "%", 1);
            return -1;
        }
        Directive directive;
        cursor = ParseDirective(cursor, args, &directive);
        if (!*cursor) {  // the format ended inside the directive
            Emit(out, "%", 1);
            return out->count;
        }

        const Conversion *conversion = FindConversion(*cursor);
        if (!conversion) {
            const char asWritten[2] = {'%', *cursor};
            Emit(out, asWritten, 2);
            ++cursor;
            continue;
        }

        if (conversion->kind == K::StoreCount) {
            int *target = va_arg(*args, int *);
            if (target) *target = out->count;
            ++cursor;
            continue;
        }

        ConversionText converted;
        if (conversion->kind == K::FormatChar) {
            ++cursor;  // to the character to repeat
            if (!*cursor) {
                Emit(out, "%", 1);
                return out->count;
            }
            converted.text = buffer;
            converted.length = RepeatChar(*cursor, directive, buffer);
        } else {
            converted = Convert(*conversion, directive, args, buffer);
        }
        ++cursor;

        EmitPadded(out, directive, converted.text, converted.length);
        if (converted.heapBlock) Tcl_Free(converted.heapBlock);
        if (converted.freedArgument) Tcl_Free(converted.freedArgument);
    }
}

// ---------------------------------------------------------------------------
// Sinks and evaluation

void AppendToDString(void *ds, const char *bytes, int count) {
    Tcl_DStringAppend(static_cast<Tcl_DString *>(ds), bytes, count);
}

void AppendToObj(void *obj, const char *bytes, int count) {
    Tcl_AppendToObj(static_cast<Tcl_Obj *>(obj), bytes, count);
}

int EvalFormatted(Tcl_Interp *interp, int evalFlags, const char *format, va_list args) {
    char *script = Et_FormatAllocV(format, args);
    if (Et_EvalTraceFlag) {
        printf("%s\n", script);
        fflush(stdout);
    }
    const int code = Tcl_EvalEx(interp, script, -1, evalFlags);
    if (Et_EvalTraceFlag) {
        printf("%d %s\n", code, Tcl_GetStringResult(interp));
        fflush(stdout);
    }
    Tcl_Free(script);
    return code;
}

}  // namespace

int Et_FormatCore(Et_FormatSink *sink, void *sinkArg, const char *format, va_list args) {
    // A copy whose address the helpers can share as they take arguments.
    va_list argList;
    va_copy(argList, args);
    Output out{sink, sinkArg, 0};
    char buffer[kConversionBufferSize];
    const int result = FormatWalk(&out, format, &argList, buffer);
    va_end(argList);
    return result;
}

void Et_GrowBufferSink(void *sinkArg, const char *bytes, int count) {
    Et_GrowBuffer *buffer = static_cast<Et_GrowBuffer *>(sinkArg);
    if (count < 0) return;
    const long long needed = static_cast<long long>(buffer->used) + count + 1;
    if (needed > buffer->capacity) {
        if (needed > INT_MAX) Tcl_Panic("formatted text longer than %d bytes", INT_MAX);
        long long capacity = static_cast<long long>(buffer->used) + 2LL * count + 1;
        if (capacity > INT_MAX) capacity = INT_MAX;
        if (buffer->text == buffer->base) {
            char *heap = Tcl_Alloc(static_cast<unsigned>(capacity));
            memcpy(heap, buffer->base, buffer->used);
            buffer->text = heap;
        } else {
            buffer->text = Tcl_Realloc(buffer->text, static_cast<unsigned>(capacity));
        }
        buffer->capacity = static_cast<int>(capacity);
    }
    memcpy(buffer->text + buffer->used, bytes, count);
    buffer->used += count;
    buffer->text[buffer->used] = 0;
}

char *Et_FormatAllocV(const char *format, va_list args) {
    char base[kGrowBaseSize];
    Et_GrowBuffer buffer{base, base, 0, kGrowBaseSize};
    Et_FormatCore(Et_GrowBufferSink, &buffer, format, args);
    buffer.text[buffer.used] = 0;
    const unsigned size = static_cast<unsigned>(buffer.used) + 1;
    if (buffer.text == base) {
        char *copy = Tcl_Alloc(size);
        memcpy(copy, base, size);
        return copy;
    }
    return Tcl_Realloc(buffer.text, size);
}

char *Et_FormatAlloc(const char *format, ...) {
    va_list args;
    va_start(args, format);
    char *text = Et_FormatAllocV(format, args);
    va_end(args);
    return text;
}

char *Et_DStringAppendFormat(Tcl_DString *ds, const char *format, ...) {
    va_list args;
    va_start(args, format);
    Et_FormatCore(AppendToDString, ds, format, args);
    va_end(args);
    return Tcl_DStringValue(ds);
}

int Et_EvalFormat(Tcl_Interp *interp, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int code = EvalFormatted(interp, 0, format, args);
    va_end(args);
    return code;
}

int Et_GlobalEvalFormat(Tcl_Interp *interp, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int code = EvalFormatted(interp, TCL_EVAL_GLOBAL, format, args);
    va_end(args);
    return code;
}

void Et_SetResultFormat(Tcl_Interp *interp, const char *format, ...) {
    Tcl_DString ds;
    Tcl_DStringInit(&ds);
    va_list args;
    va_start(args, format);
    Et_FormatCore(AppendToDString, &ds, format, args);
    va_end(args);
    Tcl_DStringResult(interp, &ds);
}

int Et_AppendObjFormat(Tcl_Obj *obj, const char *format, ...) {
    va_list args;
    va_start(args, format);
    const int count = Et_FormatCore(AppendToObj, obj, format, args);
    va_end(args);
    return count;
}

// Classic text helpers over Windows-1252 byte strings (positions count from 1 where the
// classic function did), number formatting with classic semantics, and the conversion to
// and from UTF-8 that only the platform layer uses at the screen and the printer.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace kv {

// Blank-padded or cut to exactly n bytes.
std::string padTo(std::string_view s, size_t n);
std::string space(size_t n);
std::string rtrim(std::string_view s);
// s without its trailing blanks, as a view into s.
std::string_view rtrimView(std::string_view s);
std::string_view trimView(std::string_view s); // blanks off both ends, without a copy
std::string ltrim(std::string_view s);
std::string trim(std::string_view s);
// Characters start..start+len-1 (start from 1); len < 0 means to the end.
std::string mid(std::string_view s, long start, long len = -1);
std::string left(std::string_view s, long n);
std::string right(std::string_view s, long n);
// Position (from 1) of sub in s at or after start, 0 when absent.
long instr(long start, std::string_view s, std::string_view sub);
inline long instr(std::string_view s, std::string_view sub) { return instr(1, s, sub); }
// Windows-1252 case mapping of letters (accented letters included).
std::string ucase(std::string_view s);
std::string lcase(std::string_view s);
char ucaseChar(char c);
// A string of one byte with this code.
std::string chr(int code);
// Code of the first byte, 0 for an empty text.
int asc(std::string_view s);

// Decimal text without a leading blank: "42", "-5".
std::string numText(long long v);
// Classic Val: leading blanks skipped, digits with an optional sign and decimal point,
// stops at the first other character; 0 when nothing numeric.
double val(std::string_view s);
// Whole-number conversion rounding half to even, as the classic CInt/CLng.
long long roundHalfEven(double v);
// Classic 16-bit conversion: rounds half to even and raises overflow (error 6) outside
// -32768..32767.
int cint(double v);

std::string cp1252ToUtf8(std::string_view s);
// Characters without a Windows-1252 code become "?".
std::string utf8ToCp1252(std::string_view s);
// The Windows-1252 byte of a Unicode code point, -1 when the code page has none.
int cp1252Code(uint32_t cp);

} // namespace kv

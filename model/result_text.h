// Text helpers shared by the raw-file and listing-file readers: reading one line of a result
// file opened in binary mode, and integer conversion as atoi does it but without overflow.
#pragma once

#include <climits>
#include <cstddef>
#include <istream>
#include <string>

namespace vexal_detail
{
// Longest line text a reader keeps. The rest of a longer line is read past but not stored, so a
// hostile file without line feeds cannot make a reader hold the whole file as one string.
// Simulator output lines are far shorter than this.
constexpr std::size_t kMaxResultLine = 1 << 20;

// Reads the text up to the next line feed into line, without the line feed (a carriage return
// before it stays). Sets the stream's state as std::getline does: eofbit when the file ends,
// failbit as well when not even a line feed could be read; line is then empty. When taken is
// given, the number of bytes read (the line feed included) is added to it: in a file opened in
// binary mode, how far the read position moved.
inline bool ReadResultLine(std::istream& in, std::string& line, std::streamoff* taken = nullptr)
{
    line.clear();
    std::istream::sentry ok(in, true);
    if (!ok)
        return false;
    std::streambuf* buf = in.rdbuf();
    std::streamoff extracted = 0;
    for (;;)
    {
        const int c = buf->sbumpc();
        if (c == std::char_traits<char>::eof())
        {
            in.setstate(extracted > 0 ? std::ios_base::eofbit
                                      : std::ios_base::eofbit | std::ios_base::failbit);
            break;
        }
        ++extracted;
        if (c == '\n')
            break;
        if (line.size() < kMaxResultLine)
            line.push_back(static_cast<char>(c));
    }
    if (taken != nullptr)
        *taken += extracted;
    return extracted > 0;
}

// atoi: leading white space, an optional sign, then digits as far as they go; 0 without digits.
// Saturates at the int range instead of overflowing.
inline int ParseResultInt(const char* s)
{
    while (*s == ' ' || *s == '\t' || *s == '\n' || *s == '\v' || *s == '\f' || *s == '\r')
        ++s;
    bool negative = false;
    if (*s == '+' || *s == '-')
    {
        negative = *s == '-';
        ++s;
    }
    const long long limit = negative ? -static_cast<long long>(INT_MIN) : INT_MAX;
    long long value = 0;
    for (; *s >= '0' && *s <= '9'; ++s)
    {
        value = value * 10 + (*s - '0');
        if (value > limit)
            value = limit;
    }
    return static_cast<int>(negative ? -value : value);
}

// Index of the first character at or after from that is not a TAB (the line's length when none).
inline std::size_t SkipTabs(const std::string& line, std::size_t from)
{
    while (from < line.size() && line[from] == '\t')
        ++from;
    return from;
}
} // namespace vexal_detail

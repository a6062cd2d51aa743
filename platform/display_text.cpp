#include "display_text.h"

namespace vxplatform
{

namespace
{

bool InRange(unsigned char c, unsigned char low, unsigned char high)
{
    return c >= low && c <= high;
}

// The length of the strict UTF-8 sequence at p, 0 when there is none. The second byte's range
// excludes overlong forms, the surrogates (ED A0..BF) and code points above U+10FFFF; the
// library's own UTF-8 conversion lets the last two and overlong forms of three and four bytes
// through, and the window system then fails on the characters it made of them.
size_t Utf8SequenceLength(const std::string& bytes, size_t p)
{
    const auto at = [&](size_t i) { return static_cast<unsigned char>(bytes[i]); };
    const unsigned char lead = at(p);
    if (lead < 0x80)
        return 1;
    size_t length = 0;
    unsigned char low = 0x80;
    unsigned char high = 0xBF;
    if (InRange(lead, 0xC2, 0xDF))
        length = 2;
    else if (InRange(lead, 0xE0, 0xEF))
    {
        length = 3;
        if (lead == 0xE0)
            low = 0xA0;
        else if (lead == 0xED)
            high = 0x9F;
    }
    else if (InRange(lead, 0xF0, 0xF4))
    {
        length = 4;
        if (lead == 0xF0)
            low = 0x90;
        else if (lead == 0xF4)
            high = 0x8F;
    }
    else
        return 0;
    if (p + length > bytes.size() || !InRange(at(p + 1), low, high))
        return 0;
    for (size_t i = 2; i < length; ++i)
    {
        if (!InRange(at(p + i), 0x80, 0xBF))
            return 0;
    }
    return length;
}

bool IsStrictUtf8(const std::string& bytes)
{
    for (size_t p = 0; p < bytes.size();)
    {
        const size_t length = Utf8SequenceLength(bytes, p);
        if (length == 0)
            return false;
        p += length;
    }
    return true;
}

// Windows-1252 from 0x80 to 0x9F; the bytes it leaves undefined keep their Latin-1 meaning.
// The library's Windows-1252 conversion fails a text with any of those bytes in it.
const wchar_t kWindows1252[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, // 0x80
    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F, // 0x88
    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014, // 0x90
    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178, // 0x98
};

wxString DecodeWindows1252(const std::string& bytes)
{
    std::wstring text;
    text.reserve(bytes.size());
    for (const char byte : bytes)
    {
        const unsigned char c = static_cast<unsigned char>(byte);
        text += InRange(c, 0x80, 0x9F) ? kWindows1252[c - 0x80] : static_cast<wchar_t>(c);
    }
    return wxString(text);
}

} // namespace

wxString DisplayText(const std::string& stored)
{
    if (IsStrictUtf8(stored))
        return wxString::FromUTF8(stored.data(), stored.size());
    return DecodeWindows1252(stored);
}

} // namespace vxplatform

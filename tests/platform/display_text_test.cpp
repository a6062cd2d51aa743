// The display of the model's 8-bit texts: strict UTF-8 as UTF-8, everything else as
// Windows-1252 with Latin-1 where that code page has no character.
#include "display_text.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/strconv.h>

#include <string>

namespace
{

// The characters of a text as code points, for messages that show what went wrong even where the
// text cannot be printed.
std::string CodePoints(const wxString& text)
{
    std::string points;
    for (const wxUniChar c : text)
    {
        char buffer[16];
        std::snprintf(buffer, sizeof buffer, "U+%04X ", static_cast<unsigned>(c.GetValue()));
        points += buffer;
    }
    return points;
}

// Whether every character is a Unicode scalar value, which every conversion of the library and
// the window system can encode.
bool AllScalarValues(const wxString& text)
{
    for (const wxUniChar c : text)
    {
        const unsigned value = c.GetValue();
        if (value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF))
            return false;
    }
    return true;
}

} // namespace

TEST(DisplayText, DecodesStrictUtf8AsUtf8AndAnythingElseAsWindows1252)
{
    struct Case
    {
        const char* name;
        std::string stored;
        std::string shown; // UTF-8
    };
    // clang-format off
    const Case cases[] = {
        {"Empty",                   "",                             ""},
        {"Ascii",                   "Chip 1.5 PULSE(0 5)",          "Chip 1.5 PULSE(0 5)"},
        {"Utf8TwoBytes",            "K\xc3\xbchler",                "K\xc3\xbchler"},
        {"Utf8ThreeBytes",          "5 \xe2\x82\xac",               "5 \xe2\x82\xac"},
        {"Utf8FourBytes",           "a\xf0\x9f\x94\xa5",            "a\xf0\x9f\x94\xa5"},
        {"LastBeforeSurrogates",    "\xed\x9f\xbf",                 "\xed\x9f\xbf"},
        {"FirstAfterSurrogates",    "\xee\x80\x80",                 "\xee\x80\x80"},
        {"LastCodePoint",           "\xf4\x8f\xbf\xbf",             "\xf4\x8f\xbf\xbf"},
        {"NonCharacter",            "\xef\xbf\xbf",                 "\xef\xbf\xbf"},
        {"Latin1",                  "K\xfchler",                    "K\xc3\xbchler"},
        {"Latin1Upper",             "\xc4\xd6\xdc\xdf\xb0\xb5",     "\xc3\x84\xc3\x96\xc3\x9c\xc3\x9f\xc2\xb0\xc2\xb5"},
        {"Windows1252Signs",        "5 \x80 \x84\x93\x94 \x96",     "5 \xe2\x82\xac \xe2\x80\x9e\xe2\x80\x9c\xe2\x80\x9d \xe2\x80\x93"},
        {"Windows1252Letters",      "\x8a\x8c\x8e\x9a\x9c\x9e\x9f", "\xc5\xa0\xc5\x92\xc5\xbd\xc5\xa1\xc5\x93\xc5\xbe\xc5\xb8"},
        {"UndefinedAsLatin1",       "\x81\x8d\x8f\x90\x9d",         "\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
        {"OverlongTwoBytes",        "\xc0\xaf",                     "\xc3\x80\xc2\xaf"},
        {"OverlongThreeBytes",      "\xe0\x80\xaf",                 "\xc3\xa0\xe2\x82\xac\xc2\xaf"},
        {"OverlongFourBytes",       "\xf0\x80\x80\xaf",             "\xc3\xb0\xe2\x82\xac\xe2\x82\xac\xc2\xaf"},
        {"Surrogate",               "\xed\xa0\x80",                 "\xc3\xad\xc2\xa0\xe2\x82\xac"},
        {"BeyondLastCodePoint",     "\xf4\x90\x80\x80",             "\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
        {"LeadF5",                  "\xf5\x80\x80\x80",             "\xc3\xb5\xe2\x82\xac\xe2\x82\xac\xe2\x82\xac"},
        {"TruncatedAtEnd",          "a\xe2\x82",                    "a\xc3\xa2\xe2\x80\x9a"},
        {"TruncatedInside",         "\xc3 x",                       "\xc3\x83 x"},
        {"LoneContinuation",        "\x80",                         "\xe2\x82\xac"},
        // One byte that is not UTF-8 decides for the whole text: a text has one encoding.
        {"EmbeddedHighByte",        "\xc3\xbc und \xfc",            "\xc3\x83\xc2\xbc und \xc3\xbc"},
        {"EmbeddedZero",            std::string("a\0b", 3),         std::string("a\0b", 3)},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        const wxString expected = wxString::FromUTF8(c.shown.data(), c.shown.size());
        const wxString shown = vxplatform::DisplayText(c.stored);
        EXPECT_EQ(shown, expected) << CodePoints(shown);
        EXPECT_TRUE(AllScalarValues(shown)) << CodePoints(shown);
    }
}

TEST(DisplayText, EveryByteAloneIsWindows1252OrElseLatin1)
{
    // The system's own Windows-1252 conversion is the reference; it knows no character for the
    // five bytes that the code page leaves undefined.
    const wxCSConv windows1252(wxFONTENCODING_CP1252);
    ASSERT_TRUE(windows1252.IsOk());
    for (int byte = 1; byte < 256; ++byte)
    {
        SCOPED_TRACE(byte);
        const std::string stored(1, static_cast<char>(byte));
        const wxString reference(stored.data(), windows1252, 1);
        const bool undefined =
            byte == 0x81 || byte == 0x8D || byte == 0x8F || byte == 0x90 || byte == 0x9D;
        EXPECT_EQ(reference.empty(), undefined);
        const wxString shown = vxplatform::DisplayText(stored);
        ASSERT_EQ(shown.length(), 1u);
        EXPECT_EQ(shown[0].GetValue(),
                  undefined ? static_cast<wxUint32>(byte) : reference[0].GetValue());
    }
}

TEST(DisplayText, EverySequenceGivesTextTheLibraryCanEncode)
{
    // All texts of one and two bytes, and three- and four-byte texts over every lead byte from
    // 0xC0 with the continuation bytes at their edges and beyond.
    const unsigned char edges[] = {0x00, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0, 0xBF, 0xC0, 0xFF};
    std::vector<std::string> texts;
    for (int a = 0; a < 256; ++a)
    {
        texts.push_back(std::string(1, static_cast<char>(a)));
        for (int b = 0; b < 256; ++b)
            texts.push_back({static_cast<char>(a), static_cast<char>(b)});
    }
    for (int lead = 0xC0; lead < 256; ++lead)
        for (const unsigned char b : edges)
            for (const unsigned char c : edges)
            {
                texts.push_back(
                    {static_cast<char>(lead), static_cast<char>(b), static_cast<char>(c)});
                for (const unsigned char d : edges)
                    texts.push_back({static_cast<char>(lead), static_cast<char>(b),
                                     static_cast<char>(c), static_cast<char>(d)});
            }
    int failures = 0;
    for (const std::string& stored : texts)
    {
        const wxString shown = vxplatform::DisplayText(stored);
        // Valid UTF-8 is shown as it is and gives its own bytes back; anything else shows one
        // character per byte.
        const std::string utf8 = shown.utf8_string();
        const bool ok = AllScalarValues(shown) && !shown.empty() &&
                        (utf8 == stored || shown.length() == stored.length());
        if (!ok && ++failures <= 10)
            ADD_FAILURE() << "bytes of length " << stored.size() << " shown as "
                          << CodePoints(shown);
    }
    EXPECT_EQ(failures, 0);
}

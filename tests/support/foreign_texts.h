// Element names and other stored 8-bit texts as documents from other systems hold them, and
// bytes that no encoding writes, each with the text the program shows for it (UTF-8). The
// table, the hover text and the dialogs all show the same.
#pragma once

namespace vexal_test
{

struct ForeignText
{
    const char* label;
    const char* stored;
    const char* shown;
};

// clang-format off
inline const ForeignText kForeignTexts[] = {
    {"UTF-8",                     "K\xc3\xbchler",          "K\xc3\xbchler"},
    {"Latin-1",                   "K\xfchler",              "K\xc3\xbchler"},
    {"Windows-1252",              "5 \x80 \x84x\x93",       "5 \xe2\x82\xac \xe2\x80\x9ex\xe2\x80\x9c"},
    {"undefined in Windows-1252", "A\x81\x8d\x8f\x90\x9d",  "A\xc2\x81\xc2\x8d\xc2\x8f\xc2\x90\xc2\x9d"},
    {"surrogate",                 "\xed\xa0\x80 s",         "\xc3\xad\xc2\xa0\xe2\x82\xac s"},
    {"beyond U+10FFFF",           "b \xf4\x90\x80\x80",     "b \xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac"},
    {"overlong",                  "o \xc0\xaf",             "o \xc3\x80\xc2\xaf"},
    {"truncated",                 "t \xe2\x82",             "t \xc3\xa2\xe2\x80\x9a"},
};
// clang-format on

} // namespace vexal_test

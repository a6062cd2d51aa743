// The element dialog and the material selection: what the controls show, what OK stores, the
// checks, the material property file and the texts beyond ASCII.
#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>

#include <stdlib.h>

#include <gtest/gtest.h>
#include <wx/filefn.h>
#include <wx/listbox.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/dialog_text.h"
#include "dialogs/element_dialog.h"
#include "dialogs/number_field.h"
#include "foreign_texts.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
// The 17 controls in the order of the element's fields.
const char* const kControls[] = {"IDC_EDIT1",  "IDC_EDIT2", "IDC_EDIT3", "IDC_EDIT4", "IDC_EDIT5",
                                 "IDC_EDIT6",  "IDC_EDIT7", "IDC_EDIT8", "IDC_EDIT9", "IDC_EDIT10",
                                 "IDC_EDIT11", "ID_ANZX",   "ID_ANZY",   "ID_ANZZ",   "ID_DISTX",
                                 "ID_DISTY",   "ID_DISTZ"};
using Texts = std::array<wxString, 17>;

Texts ReadControls(wxDialog& dialog)
{
    Texts texts;
    for (size_t i = 0; i < texts.size(); ++i)
        texts[i] = GetText(dialog, kControls[i]);
    return texts;
}

void FillControls(wxDialog& dialog, const Texts& texts)
{
    for (size_t i = 0; i < texts.size(); ++i)
        SetText(dialog, kControls[i], texts[i]);
}

// Every field of an element, for comparing one element with another.
struct Snapshot
{
    std::string name, powerText;
    double px, py, pz, dx, dy, dz, lth, cth, density, sx, sy, sz;
    int cx, cy, cz;

    explicit Snapshot(const TLayer& e)
        : name(e.name), powerText(e.powerText), px(e.position.x), py(e.position.y),
          pz(e.position.z), dx(e.dimensions.x), dy(e.dimensions.y), dz(e.dimensions.z), lth(e.Lth),
          cth(e.Cth), density(e.density), sx(e.distance.x), sy(e.distance.y), sz(e.distance.z),
          cx(e.countX), cy(e.countY), cz(e.countZ)
    {
    }
    bool operator==(const Snapshot& o) const
    {
        return name == o.name && powerText == o.powerText && px == o.px && py == o.py &&
               pz == o.pz && dx == o.dx && dy == o.dy && dz == o.dz && lth == o.lth &&
               cth == o.cth && density == o.density && sx == o.sx && sy == o.sy && sz == o.sz &&
               cx == o.cx && cy == o.cy && cz == o.cz;
    }
};

const char* const kKuehlkoerper = "K\xc3\xbchlk\xc3\xb6rper"; // UTF-8

struct ElementDialog : testing::Test
{
    void SetUp() override
    {
        programDir = MakeProgramDir(programFolder, false);
        canvas->appDir = wxString::FromUTF8(programDir + "/");
        element = AddElement(canvas->model, "Chip", {1.5, -2, 0}, {10, 20, 0.5});
        element->Lth = 0.39;
        element->Cth = 385;
        element->density = 8.96e-6;
        element->powerText = "PULSE(0 5 0 1.5u)";
        element->countX = 2;
        element->countZ = 3;
        element->distance = TVector3(12.5, 0, 1);
    }

    // Shows the element dialog on the element; the actions drive it and the dialogs it opens.
    int Edit(std::vector<DialogDriver::Action> actions)
    {
        DialogDriver driver;
        for (auto& action : actions)
            driver.Then(action);
        auto* dialog = new TElementDlg(canvas.get(), -1, element, canvas->settings.materialPath,
                                       canvas->appDir);
        const int result = dialog->ShowModal();
        dialog->Destroy();
        titles = driver.titles;
        return result;
    }
    // Opens the material selection from the element dialog.
    static DialogDriver::Action PressMaterial(Texts* before, Texts* after)
    {
        return [before, after](wxDialog& dialog)
        {
            if (before)
                *before = ReadControls(dialog);
            Press(dialog, wxID_YES);
            if (after)
                *after = ReadControls(dialog);
            Press(dialog, wxID_CANCEL);
        };
    }
    // Takes material `entry` of the list over into the element dialog with an empty name field;
    // returns the controls afterwards, and the list that the selection showed.
    Texts TakeMaterial(int entry, std::vector<wxString>* materials)
    {
        Texts after;
        Edit({[&](wxDialog& dialog)
              {
                  SetText(dialog, "IDC_EDIT1", "");
                  Press(dialog, wxID_YES);
                  after = ReadControls(dialog);
                  Press(dialog, wxID_CANCEL);
              },
              [&](wxDialog& select)
              {
                  *materials = Entries(select);
                  ChooseEntry(select, entry);
              }});
        return after;
    }
    std::string WriteMaterials(const std::string& text)
    {
        const std::string path = programDir + "/materials.txt";
        WriteFile(path, text);
        canvas->settings.materialPath = "materials.txt";
        return path;
    }

    ScopedScriptedPrompter prompts;
    TestCanvas canvas;
    ScratchDir programFolder;
    std::string programDir;
    TLayer* element = nullptr;
    std::vector<wxString> titles;
};
} // namespace

TEST_F(ElementDialog, ShowsTheElementWithTheUsersDecimalSeparator)
{
    struct Case
    {
        const char* separator;
        Texts expected;
    };
    // clang-format off
    const Case cases[] = {
        {".", {"Chip", "1.5", "-2", "0", "10", "20", "0.5", "0.39", "385", "8.96E-06",
               "PULSE(0 5 0 1.5u)", "2", "1", "3", "12.5", "0", "1"}},
        {",", {"Chip", "1,5", "-2", "0", "10", "20", "0,5", "0,39", "385", "8,96E-06",
               "PULSE(0 5 0 1,5u)", "2", "1", "3", "12,5", "0", "1"}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.separator);
        canvas->decimalSep = c.separator;
        Texts shown;
        wxString title;
        EXPECT_EQ(Edit({[&](wxDialog& dialog)
                        {
                            shown = ReadControls(dialog);
                            title = dialog.GetTitle();
                            Press(dialog, wxID_CANCEL);
                        }}),
                  wxID_CANCEL);
        EXPECT_EQ(shown, c.expected);
        EXPECT_EQ(title, "Modify element");
    }
}

TEST_F(ElementDialog, OkStoresEveryFieldAsTyped)
{
    canvas->decimalSep = ",";
    const wxString longName = wxString::FromUTF8(kKuehlkoerper) + wxString('x', 45);
    const Texts typed = {
        longName, " 2,25",           "-1e1", "abc", "4",  "5,5mm", "6", "0,237", "897",
        "2,7e-6", "PWL(0 0, 1 2,5)", "2.5",  "",    "-1", "1,5",   "",  "7"};
    EXPECT_EQ(Edit({[&](wxDialog& dialog)
                    {
                        FillControls(dialog, typed);
                        Press(dialog, wxID_OK);
                    }}),
              wxID_OK);
    EXPECT_TRUE(prompts.messages.empty());
    // The first 49 characters, counted as the user sees them.
    EXPECT_EQ(element->name, std::string(kKuehlkoerper) + std::string(39, 'x'));
    EXPECT_EQ(element->position.x, 2.25);
    EXPECT_EQ(element->position.y, -10.0);
    EXPECT_EQ(element->position.z, 0.0);
    EXPECT_EQ(element->dimensions.x, 4.0);
    EXPECT_EQ(element->dimensions.y, 5.5);
    EXPECT_EQ(element->dimensions.z, 6.0);
    EXPECT_DOUBLE_EQ(element->Lth, 0.237);
    EXPECT_EQ(element->Cth, 897.0);
    EXPECT_DOUBLE_EQ(element->density, 2.7e-6);
    // Every separator of the power text becomes '.', the argument commas as well.
    EXPECT_EQ(element->powerText, "PWL(0 0. 1 2.5)");
    EXPECT_EQ(element->countX, 2);
    EXPECT_EQ(element->countY, 0);
    EXPECT_EQ(element->countZ, -1);
    EXPECT_EQ(element->distance.x, 1.5);
    EXPECT_EQ(element->distance.y, 0.0);
    EXPECT_EQ(element->distance.z, 7.0);
}

TEST_F(ElementDialog, RefusedOkStaysOpenAndCancelLeavesTheElementAsItWas)
{
    struct Case
    {
        const char* label;
        int control; // index into kControls
        const char* text;
        const char* message;
    };
    // clang-format off
    const Case cases[] = {
        {"zero dimension",       4, "0",    "Dimensions must be > 0 !"},
        {"negative dimension",   6, "-1",   "Dimensions must be > 0 !"},
        {"no number",            5, "abc",  "Dimensions must be > 0 !"},
        {"infinite dimension",   5, "1e999", "Dimensions (Y direction) must be a finite number !"},
        {"zero conductivity",    7, "0",    "Material properties must be > 0 !"},
        {"empty heat capacity",  8, "",     "Material properties must be > 0 !"},
        {"negative density",     9, "-2",   "Material properties must be > 0 !"},
    };
    // clang-format on
    const Snapshot before(*element);
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        prompts.messages.clear();
        bool openAfterOk = false;
        const int result =
            Edit({[&](wxDialog& dialog)
                  {
                      // Every other field changed as well: none of it may reach the element.
                      FillControls(dialog, {"Other", "9", "9", "9", "9", "9", "9", "9", "9", "9",
                                            "V(9)", "4", "4", "4", "9", "9", "9"});
                      SetText(dialog, kControls[c.control], c.text);
                      PressOkExpectingCaretIn(dialog, kControls[c.control]);
                      openAfterOk = dialog.IsModal();
                      Press(dialog, wxID_CANCEL);
                  }});
        EXPECT_EQ(result, wxID_CANCEL);
        EXPECT_TRUE(openAfterOk);
        ExpectRefusal(prompts, c.message);
        EXPECT_TRUE(Snapshot(*element) == before);
    }

    // The dimension check comes first, and the caret goes to the first field of the row that
    // fails; corrected values then go through.
    prompts.messages.clear();
    EXPECT_EQ(Edit({[&](wxDialog& dialog)
                    {
                        SetText(dialog, "IDC_EDIT5", "0");
                        SetText(dialog, "IDC_EDIT7", "-1");
                        SetText(dialog, "IDC_EDIT9", "0");
                        SetText(dialog, "IDC_EDIT10", "0");
                        PressOkExpectingCaretIn(dialog, "IDC_EDIT5");
                        SetText(dialog, "IDC_EDIT5", "3");
                        PressOkExpectingCaretIn(dialog, "IDC_EDIT7");
                        SetText(dialog, "IDC_EDIT7", "2");
                        PressOkExpectingCaretIn(dialog, "IDC_EDIT9");
                        SetText(dialog, "IDC_EDIT9", "900");
                        PressOkExpectingCaretIn(dialog, "IDC_EDIT10");
                        SetText(dialog, "IDC_EDIT10", "2e-6");
                        Press(dialog, wxID_OK);
                    }}),
              wxID_OK);
    ASSERT_EQ(prompts.messages.size(), 4u);
    EXPECT_EQ(prompts.messages[0].message, "Dimensions must be > 0 !");
    EXPECT_EQ(prompts.messages[1].message, "Dimensions must be > 0 !");
    EXPECT_EQ(prompts.messages[2].message, "Material properties must be > 0 !");
    EXPECT_EQ(prompts.messages[3].message, "Material properties must be > 0 !");
    EXPECT_EQ(element->dimensions.x, 3.0);
    EXPECT_EQ(element->dimensions.z, 2.0);
    EXPECT_EQ(element->Cth, 900.0);
    EXPECT_EQ(element->density, 2e-6);
}

// Each kind of number field: a number beyond the range of a double, or infinity or NaN, is
// refused with a message naming the field; every other text gives its leading number as before,
// checked to be above 0 where the field has that check.
TEST_F(ElementDialog, NumbersThatAreNotFiniteAreRefused)
{
    struct Field
    {
        const char* name;
        const char* control;
        double TLayer::*value; // null: a component of a vector
        TVector3 TLayer::*vector;
        double TVector3::*component;
        const char* refusal;     // the message for a number that is not finite
        const char* notPositive; // the message for a number not above 0, or null
    };
    // clang-format off
    const Field fields[] = {
        {"position",  "IDC_EDIT2", nullptr, &TLayer::position, &TVector3::x,
         "Position (X direction) must be a finite number !", nullptr},
        {"dimension", "IDC_EDIT6", nullptr, &TLayer::dimensions, &TVector3::y,
         "Dimensions (Y direction) must be a finite number !", "Dimensions must be > 0 !"},
        {"material",  "IDC_EDIT9", &TLayer::Cth, nullptr, nullptr,
         "Material (spec. Cth) must be a finite number !", "Material properties must be > 0 !"},
        // On Y the element has no copies, whose end would lie beyond the range of numbers.
        {"distance",  "ID_DISTY",  nullptr, &TLayer::distance, &TVector3::y,
         "Distance (Y direction) must be a finite number !", nullptr},
    };
    struct Text
    {
        const char* text;
        const char* separator;
        bool refused;
        double number; // read when not refused
    };
    const Text texts[] = {
        {"1e400",        ".", true,  0},
        {"-1e400",       ".", true,  0},
        {"1e309",        ".", true,  0},
        {"  1.8e308 mm", ".", true,  0},
        {"1,5e400",      ",", true,  0},
        {"1.7e308",      ".", false, 1.7e308},
        {"-1.7e308",     ".", false, -1.7e308},
        {"1e-400",       ".", false, 0.0},
        {"inf",          ".", true,  0},
        {"-inf",         ".", true,  0},
        {"nan",          ".", true,  0},
        {" +Infinity m", ",", true,  0},
        {"NaN(1)",       ".", true,  0},
        {"info",         ".", true,  0},
        {"in",           ".", false, 0.0},
        {"0x10",         ".", false, 0.0},
        {"2.5",          ".", false, 2.5},
        {"2,5",          ",", false, 2.5},
        {"2.5",          ",", false, 2.5},
        {"-3e2x",        ".", false, -300.0},
    };
    // clang-format on
    for (const Field& f : fields)
    {
        for (const Text& t : texts)
        {
            SCOPED_TRACE(std::string(f.name) + " \"" + t.text + "\" with " + t.separator);
            const auto value = [&](TLayer& e) -> double&
            { return f.value != nullptr ? e.*f.value : (e.*f.vector).*f.component; };
            const double original = value(*element);
            canvas->decimalSep = t.separator;
            const Snapshot before(*element);
            prompts.messages.clear();
            const char* message = t.refused                                       ? f.refusal
                                  : f.notPositive != nullptr && !(t.number > 0.0) ? f.notPositive
                                                                                  : nullptr;
            bool openAfterOk = false;
            const int result = Edit({[&](wxDialog& dialog)
                                     {
                                         SetText(dialog, f.control, t.text);
                                         if (message != nullptr)
                                             PressOkExpectingCaretIn(dialog, f.control);
                                         else
                                             Press(dialog, wxID_OK);
                                         openAfterOk = dialog.IsModal();
                                         if (openAfterOk)
                                             Press(dialog, wxID_CANCEL);
                                     }});
            if (message != nullptr)
            {
                EXPECT_EQ(result, wxID_CANCEL);
                EXPECT_TRUE(openAfterOk);
                ExpectRefusal(prompts, message);
                EXPECT_TRUE(Snapshot(*element) == before);
            }
            else
            {
                EXPECT_EQ(result, wxID_OK);
                EXPECT_TRUE(prompts.messages.empty());
                EXPECT_EQ(value(*element), t.number);
            }
            EXPECT_TRUE(std::isfinite(value(*element)));
            value(*element) = original;
        }
    }
}

// Every number field of the dialog, with every way of typing a number that is not finite: the
// message names that field, the dialog stays open with the text as typed, and the element keeps
// every value it had although all other fields were changed.
TEST_F(ElementDialog, EveryNumberFieldRefusesANumberThatIsNotFinite)
{
    struct Row
    {
        int control; // index into kControls
        const char* field;
    };
    // clang-format off
    const Row rows[] = {
        {1,  "Position (X direction)"},   {2,  "Position (Y direction)"},
        {3,  "Position (Z direction)"},   {4,  "Dimensions (X direction)"},
        {5,  "Dimensions (Y direction)"}, {6,  "Dimensions (Z direction)"},
        {14, "Distance (X direction)"},   {15, "Distance (Y direction)"},
        {16, "Distance (Z direction)"},   {7,  "Material (spec. Lth)"},
        {8,  "Material (spec. Cth)"},     {9,  "Material (Density)"},
    };
    // clang-format on
    const Texts others = {"Other", "9",    "9", "9", "9", "9", "9", "9", "9",
                          "9",     "V(9)", "4", "4", "4", "9", "9", "9"};
    const Snapshot before(*element);
    for (const Row& row : rows)
    {
        for (const char* spelling : kNotFiniteTexts)
        {
            SCOPED_TRACE(std::string(kControls[row.control]) + " \"" + spelling + "\"");
            prompts.messages.clear();
            bool openAfterOk = false;
            wxString kept;
            const int result = Edit({[&](wxDialog& dialog)
                                     {
                                         FillControls(dialog, others);
                                         SetText(dialog, kControls[row.control], spelling);
                                         PressOkExpectingCaretIn(dialog, kControls[row.control]);
                                         openAfterOk = dialog.IsModal();
                                         kept = GetText(dialog, kControls[row.control]);
                                         Press(dialog, wxID_CANCEL);
                                     }});
            EXPECT_EQ(result, wxID_CANCEL);
            EXPECT_TRUE(openAfterOk);
            EXPECT_EQ(kept, spelling);
            ExpectRefusal(prompts, std::string(row.field) + " must be a finite number !");
            EXPECT_TRUE(Snapshot(*element) == before);
        }
    }

    // The counts are whole numbers read as atoi reads them: such a text is no number there and
    // gives 0, without a message.
    prompts.messages.clear();
    EXPECT_EQ(Edit({[&](wxDialog& dialog)
                    {
                        SetText(dialog, "ID_ANZX", "inf");
                        SetText(dialog, "ID_ANZY", "-Infinity");
                        SetText(dialog, "ID_ANZZ", "NaN");
                        Press(dialog, wxID_OK);
                    }}),
              wxID_OK);
    EXPECT_TRUE(prompts.messages.empty());
    EXPECT_EQ(element->countX, 0);
    EXPECT_EQ(element->countY, 0);
    EXPECT_EQ(element->countZ, 0);
}

// Every field a finite number, but the element, or the last copy of its array, would end
// beyond the range of a double: refused with a message naming the axis, the caret in the field
// that places that end (the position for the element, the distance for the last copy), nothing
// stored. The copies lie where the model puts them, at position + (count - 1) * distance, and
// exist only when every count is above 0. 1.7976931348623157e308 is the largest double; adding
// 9e291 to it rounds back to it, adding 1e292 overflows.
TEST_F(ElementDialog, AnElementEndingBeyondTheRangeOfNumbersIsRefused)
{
    struct Case
    {
        const char* label;
        std::vector<std::pair<const char*, const char*>> typed; // control, text
        const char* message;                                    // null: accepted
        const char* caret;
    };
    const char* const kEndX = "In X direction the element would end beyond the range of numbers !";
    const char* const kEndY = "In Y direction the element would end beyond the range of numbers !";
    const char* const kEndZ = "In Z direction the element would end beyond the range of numbers !";
    const char* const kCopyX =
        "In X direction the last copy of the array would lie beyond the range of numbers !";
    const char* const kCopyY =
        "In Y direction the last copy of the array would lie beyond the range of numbers !";
    const char* const kCopyZ =
        "In Z direction the last copy of the array would lie beyond the range of numbers !";
    // clang-format off
    const Case cases[] = {
        {"X end",        {{"IDC_EDIT2", "1.5e308"}, {"IDC_EDIT5", "1e308"}}, kEndX, "IDC_EDIT2"},
        {"Y end",        {{"IDC_EDIT3", "1e308"}, {"IDC_EDIT6", "1e308"}}, kEndY, "IDC_EDIT3"},
        {"Z end just beyond",
                         {{"IDC_EDIT4", "1.7976931348623157e308"}, {"IDC_EDIT7", "1e292"}},
                                                                           kEndZ, "IDC_EDIT4"},
        {"Z end at the edge",
                         {{"IDC_EDIT4", "1.7976931348623157e308"}, {"IDC_EDIT7", "9e291"}},
                                                                           nullptr, nullptr},
        {"negative position ends within the range",
                         {{"IDC_EDIT2", "-1.7e308"}, {"IDC_EDIT5", "1e308"}}, nullptr, nullptr},
        // The last copy begins beyond the range.
        {"X last copy",  {{"IDC_EDIT2", "1.5e308"}, {"ID_DISTX", "1e308"}, {"ID_ANZX", "2"}},
                                                                           kCopyX, "ID_DISTX"},
        // It begins within the range, at 1.6e308, and ends beyond it.
        {"Y last copy end",
                         {{"IDC_EDIT6", "2e307"}, {"ID_DISTY", "8e307"}, {"ID_ANZY", "3"}},
                                                                           kCopyY, "ID_DISTY"},
        {"Y last copy at the edge",
                         {{"IDC_EDIT6", "1e307"}, {"ID_DISTY", "8e307"}, {"ID_ANZY", "3"}},
                                                                           nullptr, nullptr},
        {"Z last copy below the range",
                         {{"IDC_EDIT4", "-1.5e308"}, {"ID_DISTZ", "-1e308"}, {"ID_ANZZ", "2"}},
                                                                           kCopyZ, "ID_DISTZ"},
        {"Z last copy just within it below",
                         {{"IDC_EDIT4", "-1e308"}, {"ID_DISTZ", "-7e307"}, {"ID_ANZZ", "2"}},
                                                                           nullptr, nullptr},
        // 199999 small steps.
        {"X long array", {{"ID_DISTX", "1e303"}, {"ID_ANZX", "200000"}},  kCopyX, "ID_DISTX"},
        // A count of 0 on any axis makes no copy on any axis.
        {"no copies",    {{"IDC_EDIT2", "1.5e308"}, {"ID_DISTX", "1e308"}, {"ID_ANZX", "2"},
                          {"ID_ANZY", "0"}},                               nullptr, nullptr},
        // A count of 1 makes no copy on its axis.
        {"one on the axis",
                         {{"IDC_EDIT2", "1.5e308"}, {"ID_DISTX", "1e308"}},  nullptr, nullptr},
        // The first axis that fails is named.
        {"Y before Z",   {{"IDC_EDIT6", "2e307"}, {"ID_DISTY", "8e307"}, {"ID_ANZY", "3"},
                          {"IDC_EDIT4", "1e308"}, {"IDC_EDIT7", "1e308"}},  kCopyY, "ID_DISTY"},
        {"element before its copies",
                         {{"IDC_EDIT3", "1e308"}, {"IDC_EDIT6", "1e308"}, {"ID_DISTY", "1e308"},
                          {"ID_ANZY", "2"}},                               kEndY, "IDC_EDIT3"},
        // The checks of every single field come first.
        {"after the dimension check",
                         {{"IDC_EDIT3", "1e308"}, {"IDC_EDIT6", "1e308"}, {"IDC_EDIT5", "0"}},
                                                   "Dimensions must be > 0 !", "IDC_EDIT5"},
        {"after the material check",
                         {{"IDC_EDIT3", "1e308"}, {"IDC_EDIT6", "1e308"}, {"IDC_EDIT8", "0"}},
                                          "Material properties must be > 0 !", "IDC_EDIT8"},
    };
    // clang-format on
    // One element, no array, within the range everywhere; each case changes some of it.
    const Texts plain = {"Far",  "0", "0", "0", "1", "1", "1", "0.39", "385",
                         "9e-6", "1", "1", "1", "1", "0", "0", "0"};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        prompts.messages.clear();
        const Snapshot before(*element);
        bool openAfterOk = false;
        const int result = Edit({[&](wxDialog& dialog)
                                 {
                                     FillControls(dialog, plain);
                                     for (const auto& [control, text] : c.typed)
                                         SetText(dialog, control, text);
                                     if (c.message == nullptr)
                                     {
                                         Press(dialog, wxID_OK);
                                         return;
                                     }
                                     PressOkExpectingCaretIn(dialog, c.caret);
                                     openAfterOk = dialog.IsModal();
                                     Press(dialog, wxID_CANCEL);
                                 }});
        if (c.message != nullptr)
        {
            EXPECT_EQ(result, wxID_CANCEL);
            EXPECT_TRUE(openAfterOk);
            ExpectRefusal(prompts, c.message);
            EXPECT_TRUE(Snapshot(*element) == before);
            continue;
        }
        EXPECT_EQ(result, wxID_OK);
        EXPECT_TRUE(prompts.messages.empty());
        EXPECT_EQ(element->name, "Far");
        // Every copy the model makes lies within the range.
        canvas->model.elements.ExpandArrays();
        for (int i = 0; i < canvas->model.GetElementCount(); ++i)
        {
            const TLayer* e = canvas->model.GetElement(i);
            EXPECT_TRUE(std::isfinite(e->position.x + e->dimensions.x));
            EXPECT_TRUE(std::isfinite(e->position.y + e->dimensions.y));
            EXPECT_TRUE(std::isfinite(e->position.z + e->dimensions.z));
            EXPECT_TRUE(std::isfinite(e->position.x) && std::isfinite(e->position.y) &&
                        std::isfinite(e->position.z));
        }
        canvas->model.elements.RemoveCopies();
    }
}

TEST_F(ElementDialog, TextBeyondAsciiSurvivesControlsElementAndDocument)
{
    const wxString name = wxString::FromUTF8(kKuehlkoerper);
    const wxString power = wxString::FromUTF8("0.5 ; W\xc3\xa4rme \xe2\x82\xac");
    EXPECT_EQ(Edit({[&](wxDialog& dialog)
                    {
                        SetText(dialog, "IDC_EDIT1", name);
                        SetText(dialog, "IDC_EDIT11", power);
                        Press(dialog, wxID_OK);
                    }}),
              wxID_OK);
    EXPECT_EQ(element->name, kKuehlkoerper);

    // Through the document file and back into the controls.
    std::stringstream document;
    canvas->model.Write(document);
    canvas->model.Reset();
    canvas->model.Read(document);
    ASSERT_EQ(canvas->model.GetElementCount(), 1);
    element = canvas->model.GetElement(0);
    EXPECT_EQ(element->name, kKuehlkoerper);
    Texts shown;
    Edit({[&](wxDialog& dialog)
          {
              shown = ReadControls(dialog);
              Press(dialog, wxID_CANCEL);
          }});
    EXPECT_EQ(shown[0], name);
    EXPECT_EQ(shown[10], power);
}

TEST_F(ElementDialog, TextsOfAnotherEncodingAreShownAndKeptUntilChanged)
{
    // Documents from systems whose encoding is Latin-1 or Windows-1252, and bytes that no
    // encoding writes.
    const std::string power = "0.5 ; W\xe4rme \x80";
    for (const ForeignText& c : kForeignTexts)
    {
        SCOPED_TRACE(c.label);
        element->name = c.stored;
        element->powerText = power;
        Texts shown;
        // Only a dimension changes: the texts keep their bytes.
        EXPECT_EQ(Edit({[&](wxDialog& dialog)
                        {
                            shown = ReadControls(dialog);
                            SetText(dialog, "IDC_EDIT5", "7");
                            Press(dialog, wxID_OK);
                        }}),
                  wxID_OK);
        EXPECT_EQ(shown[0], wxString::FromUTF8(c.shown));
        EXPECT_EQ(shown[10], wxString::FromUTF8("0.5 ; W\xc3\xa4rme \xe2\x82\xac"));
        EXPECT_EQ(element->dimensions.x, 7.0);
        EXPECT_EQ(element->name, c.stored);
        EXPECT_EQ(element->powerText, power);
    }

    // What the user changes is stored in the user's encoding, UTF-8 here; the other text keeps
    // its bytes.
    element->name = "K\xfchlk\xf6rper";
    Edit({[&](wxDialog& dialog)
          {
              SetText(dialog, "IDC_EDIT1", GetText(dialog, "IDC_EDIT1") + " 2");
              Press(dialog, wxID_OK);
          }});
    EXPECT_EQ(element->name, std::string(kKuehlkoerper) + " 2");
    EXPECT_EQ(element->powerText, power);
    element->name = "K\xfchlk\xf6rper";
    Edit({[&](wxDialog& dialog)
          {
              SetText(dialog, "IDC_EDIT11", GetText(dialog, "IDC_EDIT11") + "1");
              Press(dialog, wxID_OK);
          }});
    EXPECT_EQ(element->name, "K\xfchlk\xf6rper");
    EXPECT_EQ(element->powerText, "0.5 ; W\xc3\xa4rme \xe2\x82\xac"
                                  "1");
}

TEST(NumberField, NumbersAreReadAsAtofAndAtoiReadThem)
{
    struct Case
    {
        const char* text;
        double number;
        int integer;
    };
    // clang-format off
    const Case cases[] = {
        {"1.5",       1.5,    1},
        {"  -2.5e3x", -2500,  -2},
        {"1e",        1,      1},
        {".5",        0.5,    0},
        {"-.5E-1",    -0.05,  0},
        {"abc",       0,      0},
        {"",          0,      0},
        {"+7",        7,      7},
        {"inf",       0,      0},
        {"-Infinity", 0,      0},
        {"nan",       0,      0},
        {" +NaN(1)",  0,      0},
        {"0x10",      0,      0},
        {"99999999999", 99999999999.0, 2147483647},
        {"-99999999999", -99999999999.0, -2147483647 - 1},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        EXPECT_DOUBLE_EQ(ParseDouble(std::string(c.text)), c.number);
        EXPECT_EQ(ParseInt(wxString(c.text)), c.integer);
    }
}

// A number beyond the range of a double, and every spelling that the C library's strtod reads as
// infinite or not a number, is told apart from a number and from a text without one.
TEST(NumberField, NumbersThatAreNotFiniteAreToldFromNoNumber)
{
    struct Case
    {
        const char* text;
        NumberReading reading;
        double number; // what ReadFiniteNumber gives when it is not refused
    };
    const NumberReading number = NumberReading::kNumber;
    const NumberReading none = NumberReading::kNone;
    const NumberReading notFinite = NumberReading::kNotFinite;
    // clang-format off
    const Case cases[] = {
        {"1e400",       notFinite, 0},
        {"-1e400",      notFinite, 0},
        {"1e309",       notFinite, 0},
        {" +2e308 W",   notFinite, 0},
        {"inf",         notFinite, 0},
        {"INF",         notFinite, 0},
        {"-inf",        notFinite, 0},
        {"+Inf",        notFinite, 0},
        {"infinity",    notFinite, 0},
        {"-Infinity",   notFinite, 0},
        {"infinit",     notFinite, 0}, // strtod takes the "inf"
        {"info",        notFinite, 0},
        {"nan",         notFinite, 0},
        {"NaN",         notFinite, 0},
        {" +nan",       notFinite, 0},
        {"-NAN",        notFinite, 0},
        {"nan(123)",    notFinite, 0},
        {"nan(",        notFinite, 0},
        {"\t\n\v\f\r nan", notFinite, 0},
        {"1.7976931348623157e308", number, 1.7976931348623157e308},
        {"1e-400",      number,    0},
        {"-3.5e1x",     number,    -35},
        {"1e",          number,    1},
        {".5",          number,    0.5},
        {"0x10",        number,    0}, // no hexadecimal: the leading "0" only
        {"0x1p5000",    number,    0},
        {"0xinf",       number,    0},
        {"in",          none,      0},
        {"na",          none,      0},
        {"i nf",        none,      0},
        {"+-inf",       none,      0},
        {"- inf",       none,      0},
        {"xinf",        none,      0},
        {"\xc2\xa0inf", none,     0}, // a no-break space is no white space to strtod
        {"e400",        none,      0},
        {".",           none,      0},
        {"-",           none,      0},
        {"abc",         none,      0},
        {"",            none,      0},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.text);
        double value = 7.0;
        EXPECT_EQ(ParseLeadingNumber(c.text, value), c.reading);
        EXPECT_EQ(value, c.reading == number ? c.number : 7.0);
        value = 7.0;
        EXPECT_EQ(ReadLeadingNumber(wxString::FromUTF8(c.text), nullptr, value), c.reading);
        EXPECT_EQ(value, c.reading == number ? c.number : 7.0);
        value = 7.0;
        EXPECT_EQ(ReadFiniteNumber(wxString::FromUTF8(c.text), nullptr, value),
                  c.reading != notFinite);
        EXPECT_EQ(value, c.reading == notFinite ? 7.0 : c.number);

        // The C library itself agrees, hexadecimal numbers aside.
        if (std::string(c.text).find("0x") == std::string::npos)
        {
            char* end = nullptr;
            const double read = strtod_l(c.text, &end, ClassicLocale());
            EXPECT_EQ(end == c.text, c.reading == none);
            EXPECT_EQ(end != c.text && !std::isfinite(read), c.reading == notFinite);
        }
    }
}

TEST_F(ElementDialog, MaterialFromTheShippedFileInTheModelsUnits)
{
    // Published values near room temperature: copper 398 W/(m K), 385 J/(kg K), 8960 kg/m3;
    // aluminium 237 W/(m K), 897 J/(kg K), 2700 kg/m3. The model takes W/(mm K) and kg/mm3.
    struct Case
    {
        const char* material;
        double lth, cth, density;
    };
    const Case cases[] = {{"Copper", 0.398, 385, 8.96e-6}, {"Aluminium", 0.237, 897, 2.7e-6}};
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.material);
        std::vector<wxString> materials;
        Texts shown;
        const int result = Edit({[&](wxDialog& dialog)
                                 {
                                     SetText(dialog, "IDC_EDIT1", "");
                                     Press(dialog, wxID_YES);
                                     shown = ReadControls(dialog);
                                     Press(dialog, wxID_OK);
                                 },
                                 [&](wxDialog& select)
                                 {
                                     materials = Entries(select);
                                     EXPECT_EQ(ListOf(select)->GetSelection(), 0);
                                     const auto it =
                                         std::find(materials.begin(), materials.end(), c.material);
                                     ASSERT_NE(it, materials.end());
                                     ChooseEntry(select, int(it - materials.begin()));
                                 }});
        EXPECT_EQ(result, wxID_OK);
        EXPECT_EQ(titles, (std::vector<wxString>{"Modify element", "Select material"}));
        // One entry per line after the two header lines.
        const std::string file = ReadFile(programDir + "/vexal.txt");
        EXPECT_EQ(materials.size(), size_t(std::count(file.begin(), file.end(), '\n') - 2));
        EXPECT_EQ(shown[0], c.material);
        EXPECT_EQ(element->name, c.material);
        EXPECT_DOUBLE_EQ(element->Lth, c.lth);
        EXPECT_DOUBLE_EQ(element->Cth, c.cth);
        EXPECT_DOUBLE_EQ(element->density, c.density);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ElementDialog, MaterialFillsTheNameOnlyWhenItIsEmpty)
{
    WriteMaterials("header\nheader\nCu\t390\t385\t8960\n");
    for (const char* name : {"Heatsink", " "})
    {
        SCOPED_TRACE(name);
        Texts after;
        Edit({[&](wxDialog& dialog)
              {
                  SetText(dialog, "IDC_EDIT1", name);
                  Press(dialog, wxID_YES);
                  after = ReadControls(dialog);
                  Press(dialog, wxID_CANCEL);
              },
              [](wxDialog& select) { DoubleClickEntry(select, 0); }});
        EXPECT_EQ(after[0], name);
        EXPECT_EQ(after[7], "0.39");
        EXPECT_EQ(after[8], "385");
        EXPECT_EQ(after[9], "8.96E-06");
    }
}

TEST_F(ElementDialog, MaterialFileLinesAndFields)
{
    canvas->decimalSep = ",";
    WriteMaterials("header\r\n"
                   "header\r\n"
                   "No tab line\r\n"
                   "\r\n"
                   "\tnot listed\t1\t2\t3\r\n"
                   "Comma\t1,5\t2.5\t3000\textra\t9\r\n"
                   "Gap\t\t385\t8960\r\n"
                   "K\xfchler\t200\t900\t2700\r\n");
    struct Case
    {
        int entry;
        const char* name;
        Texts::value_type lth, cth, density; // shown, with ',' as separator
    };
    // clang-format off
    const Case cases[] = {
        {0, "No tab line", "0",       "0",   "0"},
        {1, "Comma",       "0,0015",  "2,5", "3E-06"},
        // An empty field reads as 0; it does not take the next field's number.
        {2, "Gap",         "0",       "385", "8,96E-06"},
        {3, "K\xc3\xbchler", "0,2",   "900", "2,7E-06"},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        std::vector<wxString> materials;
        const Texts after = TakeMaterial(c.entry, &materials);
        const std::vector<wxString> expected = {"No tab line", "Comma", "Gap",
                                                wxString::FromUTF8("K\xc3\xbchler")};
        EXPECT_EQ(materials, expected);
        EXPECT_EQ(after[0], wxString::FromUTF8(c.name));
        EXPECT_EQ(after[7], c.lth);
        EXPECT_EQ(after[8], c.cth);
        EXPECT_EQ(after[9], c.density);
    }

    // A material without values cannot be taken over into the element.
    prompts.messages.clear();
    EXPECT_EQ(Edit({[&](wxDialog& dialog)
                    {
                        Press(dialog, wxID_YES);
                        Press(dialog, wxID_OK);
                        Press(dialog, wxID_CANCEL);
                    },
                    [](wxDialog& select) { ChooseEntry(select, 0); }}),
              wxID_CANCEL);
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message, "Material properties must be > 0 !");
    EXPECT_EQ(element->Lth, 0.39);
}

TEST_F(ElementDialog, MaterialNamesOfAnyBytesAreListedAndTakenOver)
{
    // Bytes that pass the library's own UTF-8 check (a code point beyond U+10FFFF, a surrogate),
    // Windows-1252 and UTF-8: each line is listed as it reads and its name is taken over as
    // listed.
    WriteMaterials("header \xfc\n"
                   "header\n"
                   "\xf4\x90\x80\x80 beyond\t1\t2\t3\n"
                   "\xed\xa0\x80 surrogate\t4\t5\t6\n"
                   "K\xfchler \x80\t200\t900\t2700\n"
                   "Cu \xc3\xa9\t390\t385\t8960\n");
    const std::vector<wxString> expected = {
        wxString::FromUTF8("\xc3\xb4\xc2\x90\xe2\x82\xac\xe2\x82\xac beyond"),
        wxString::FromUTF8("\xc3\xad\xc2\xa0\xe2\x82\xac surrogate"),
        wxString::FromUTF8("K\xc3\xbchler \xe2\x82\xac"),
        wxString::FromUTF8("Cu \xc3\xa9"),
    };
    const char* const conductivities[] = {"0.001", "0.004", "0.2", "0.39"};
    for (int entry = 0; entry < 4; ++entry)
    {
        SCOPED_TRACE(entry);
        std::vector<wxString> materials;
        const Texts after = TakeMaterial(entry, &materials);
        EXPECT_EQ(materials, expected);
        EXPECT_EQ(after[0], expected[entry]);
        EXPECT_EQ(after[7], conductivities[entry]);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ElementDialog, MaterialSelectionCancelledOrEmptyChangesNothing)
{
    Texts before, after;
    WriteMaterials("header\nheader\nCu\t390\t385\t8960\n");
    Edit({PressMaterial(&before, &after), [](wxDialog& select) { Press(select, wxID_CANCEL); }});
    EXPECT_EQ(after, before);

    // A file of only the two header lines lists nothing; OK then takes nothing over.
    WriteMaterials("header\nheader\n");
    std::vector<wxString> materials = {"not read"};
    Edit({PressMaterial(&before, &after), [&](wxDialog& select)
          {
              materials = Entries(select);
              Press(select, wxID_OK);
          }});
    EXPECT_TRUE(materials.empty());
    EXPECT_EQ(after, before);
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(ElementDialog, MissingMaterialFileIsReportedAndChangesNothing)
{
    struct Case
    {
        const char* label;
        wxString setting;
        wxString reportedPath;
    };
    const wxString program = canvas->appDir;
    const ScratchDir elsewhere;
    const std::string folder = elsewhere.Path();
    const Case cases[] = {
        {"in the program folder", "missing.txt", program + "missing.txt"},
        {"with a folder part", wxString::FromUTF8(folder + "/none.txt"),
         wxString::FromUTF8(folder + "/none.txt")},
        {"a folder", wxString::FromUTF8(folder), wxString::FromUTF8(folder)},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.label);
        prompts.messages.clear();
        canvas->settings.materialPath = c.setting;
        Texts before, after;
        // No selection dialog opens: the driver would fail on it.
        Edit({PressMaterial(&before, &after)});
        EXPECT_EQ(after, before);
        ASSERT_EQ(prompts.messages.size(), 1u);
        EXPECT_EQ(prompts.messages[0].message, "Material property file not found !");
        EXPECT_EQ(prompts.messages[0].caption, c.reportedPath);
        EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
    }
}

TEST_F(ElementDialog, MaterialSettingWithAFolderPartIsUsedAsItIs)
{
    // A relative setting with a folder part resolves against the current folder, not the
    // program folder.
    const ScratchDir workDir;
    const std::string work = workDir.Path();
    std::filesystem::create_directories(work + "/sub");
    WriteFile(work + "/sub/mat.txt", "h\nh\nHere\t100\t200\t300\n");
    std::filesystem::create_directories(programDir + "/sub");
    WriteFile(programDir + "/sub/mat.txt", "h\nh\nWrong\t1\t2\t3\n");
    canvas->settings.materialPath = "sub/mat.txt";
    const wxString cwd = wxGetCwd();
    wxSetWorkingDirectory(wxString::FromUTF8(work));
    std::vector<wxString> materials;
    Edit({PressMaterial(nullptr, nullptr), [&](wxDialog& select)
          {
              materials = Entries(select);
              Press(select, wxID_CANCEL);
          }});
    wxSetWorkingDirectory(cwd);
    EXPECT_EQ(materials, std::vector<wxString>{"Here"});
}

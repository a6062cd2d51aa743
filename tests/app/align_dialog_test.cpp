// The align dialog: the six modes per axis on whole arrays, the checks, the element choice and
// the names it remembers for the program's run.
#include <limits>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include <wx/listbox.h>

#include "app_test_support.h"
#include "dialog_driver.h"
#include "dialogs/align_dialog.h"
#include "model.h"
#include "scripted_prompter.h"
#include "vx_window.h"

using namespace vexal_test;

namespace
{
// The dialog's remembered names are static and outlive each dialog, so they are cleared before and
// after every test to keep one test's choices out of the next.
struct AlignDialog : testing::Test
{
    void SetUp() override
    {
        AlignDlg::lastAlignName.clear();
        AlignDlg::lastReferenceName.clear();
    }
    void TearDown() override
    {
        AlignDlg::lastAlignName.clear();
        AlignDlg::lastReferenceName.clear();
    }

    // Queues the actions, opens the align dialog on the canvas's model with picked as the picked
    // element's index (-1 where the tests pick none), and returns its ShowModal result. As the
    // tests use it, the first action drives the align dialog and each later one the next selection
    // dialog opened by a Browse button.
    int Run(int picked, std::vector<DialogDriver::Action> actions)
    {
        DialogDriver driver;
        for (auto& action : actions)
            driver.Then(action);
        auto* dialog = new AlignDlg(canvas.get(), -1, &canvas->model, picked);
        const int result = dialog->ShowModal();
        // titles is copied only after the modal loop has ended, since the driver is local and by
        // then has recorded the title of each dialog it drove.
        dialog->Destroy();
        titles = driver.titles;
        return result;
    }
    // Chooses the mode of each axis by its radio button, then presses OK.
    static DialogDriver::Action Modes(const char* x, const char* y, const char* z)
    {
        return [x, y, z](wxDialog& dialog)
        {
            ChooseRadio(dialog, x);
            ChooseRadio(dialog, y);
            ChooseRadio(dialog, z);
            Press(dialog, wxID_OK);
        };
    }
    TLayer* Add(const char* name, const TVector3& position, const TVector3& dimensions)
    {
        return AddElement(canvas->model, name, position, dimensions);
    }

    ScopedScriptedPrompter prompts;
    TestCanvas canvas;
    std::vector<wxString> titles;
};

struct ModeCase
{
    const char* x;
    const char* y;
    const char* z;
    TVector3 expected;
};

// EXPECT_DOUBLE_EQ tolerates a few units in the last place, so rounding in the centre and array
// arithmetic does not fail a case.
void ExpectPosition(const TLayer* element, const TVector3& expected)
{
    EXPECT_DOUBLE_EQ(element->position.x, expected.x);
    EXPECT_DOUBLE_EQ(element->position.y, expected.y);
    EXPECT_DOUBLE_EQ(element->position.z, expected.z);
}
} // namespace

TEST_F(AlignDialog, ModesPlaceTheElementAgainstTheReferencesWholeArray)
{
    // Reference at (10, 20, 30), extents (4 + 10 * 2, 6, 8) = (24, 6, 8).
    TLayer* reference = Add("Ref", {10, 20, 30}, {4, 6, 8});
    // With 3 copies 10 apart, the reference's whole array on X reaches 10 + 4 + 2 * 10 = 34.
    reference->countX = 3;
    reference->distance.x = 10;
    // Element to align: extents (2, 2 + 5 * 1, 2) = (2, 7, 2).
    TLayer* element = Add("Part", {1, 2, 3}, {2, 2, 2});
    element->countY = 2;
    element->distance.y = 5;
    // The remembered reference name makes the dialog open with Ref as reference, so only the
    // picked element is needed and no Browse is pressed.
    AlignDlg::lastReferenceName = "Ref";

    // clang-format off
    const ModeCase cases[] = {
        {"ID_XMIN",     "ID_YMIN",     "ID_ZMIN",     {10,  20,   30}},
        {"ID_XMAX",     "ID_YMAX",     "ID_ZMAX",     {32,  19,   36}},
        {"ID_XCENTER",  "ID_YCENTER",  "ID_ZCENTER",  {21,  19.5, 33}},
        {"ID_XLOWER",   "ID_YLOWER",   "ID_ZLOWER",   {8,   13,   28}},
        {"ID_XHIGHER",  "ID_YHIGHER",  "ID_ZHIGHER",  {34,  26,   38}},
        {"ID_XKEEP",    "ID_YKEEP",    "ID_ZKEEP",    {1,   2,    3}},
        {"ID_XHIGHER",  "ID_YKEEP",    "ID_ZLOWER",   {34,  2,    28}},
    };
    // clang-format on
    for (const ModeCase& c : cases)
    {
        // On X the reference spans 10..34 and the element is 2 wide: MIN gives 10, MAX 34 - 2 =
        // 32, CENTER 22 - 1 = 21, LOWER 10 - 2 = 8 and HIGHER 34. On Y the element's extent of 7
        // gives MAX 26 - 7 = 19 and LOWER 20 - 7 = 13.
        SCOPED_TRACE(c.x);
        // Each OK moves the element, so every case starts again from (1, 2, 3); the all-KEEP case
        // relies on this.
        element->position = TVector3(1, 2, 3);
        EXPECT_EQ(Run(1, {Modes(c.x, c.y, c.z)}), wxID_OK);
        ExpectPosition(element, c.expected);
        // Only the element to align moves; the reference keeps its place in every mode.
        ExpectPosition(reference, {10, 20, 30});
    }

    // A mode chosen and then taken back to "No change" leaves its axis alone; every axis starts
    // with "No change" at each opening.
    element->position = TVector3(1, 2, 3);
    // X is chosen and then set back, Y is never touched and Z is set to MIN, so only z becomes the
    // reference's 30.
    EXPECT_EQ(Run(1, {[](wxDialog& dialog)
                      {
                          ChooseRadio(dialog, "ID_XMIN");
                          ChooseRadio(dialog, "ID_XKEEP");
                          ChooseRadio(dialog, "ID_ZMIN");
                          Press(dialog, wxID_OK);
                      }}),
              wxID_OK);
    ExpectPosition(element, {1, 2, 30});
    EXPECT_TRUE(prompts.messages.empty());
}

// Elements near the end of the range of a double: a position beyond it is refused before
// anything moves, and the dialog stays open.
TEST_F(AlignDialog, APositionBeyondTheRangeOfADoubleIsRefused)
{
    // On X the reference ends at 1e308 + 1e308, which overflows to infinity, and on Z it starts
    // near the lower end of the range. The element is 1e308 deep in Z.
    TLayer* reference = Add("Ref", {1e308, 0, -1e308}, {1e308, 1, 1});
    TLayer* element = Add("Part", {1, 2, 3}, {2, 2, 1e308});
    AlignDlg::lastReferenceName = "Ref";
    struct Case
    {
        const char* x;
        const char* y;
        const char* z;
        const char* refusal; // null: aligned
        TVector3 expected;
    };
    const double inf = std::numeric_limits<double>::infinity();
    // clang-format off
    const Case cases[] = {
        {"ID_XHIGHER", "ID_YMIN",    "ID_ZKEEP",
         "Aligned this way, the position in X direction would not be a finite number !", {1, 2, 3}},
        {"ID_XMIN",    "ID_YMIN",    "ID_ZLOWER",
         "Aligned this way, the position in Z direction would not be a finite number !", {1, 2, 3}},
        {"ID_XCENTER", "ID_YHIGHER", "ID_ZCENTER", nullptr, {1.5e308, 1, -1.5e308}},
        {"ID_XMIN",    "ID_YKEEP",   "ID_ZMIN",   nullptr, {1e308, 2, -1e308}},
    };
    // clang-format on
    for (const Case& c : cases)
    {
        // X HIGHER would put the element at the reference's infinite end, and Z LOWER at -1e308 -
        // 1e308, minus infinity, so both are refused. X CENTER gives 1e308 + 0.5e308 - 1, which
        // rounds to 1.5e308, and Z CENTER gives -1e308 - 0.5e308. A reference ending beyond the
        // range is therefore not refused in itself.
        SCOPED_TRACE(std::string(c.x) + " " + c.y + " " + c.z);
        element->position = TVector3(1, 2, 3);
        // The messages are cleared for each case, so each case counts only its own refusal.
        prompts.messages.clear();
        bool openAfterOk = false;
        // A refused OK leaves the dialog open, so ShowModal would not return. The action therefore
        // notes whether the dialog is still modal and then cancels it, which is why refusals end
        // with wxID_CANCEL.
        const int result = Run(1, {[&](wxDialog& dialog)
                                   {
                                       Modes(c.x, c.y, c.z)(dialog);
                                       openAfterOk = dialog.IsModal();
                                       if (openAfterOk)
                                           Press(dialog, wxID_CANCEL);
                                   }});
        // Refused cases expect the start (1, 2, 3) here, so a move applied on one axis before
        // another axis was refused would fail the case.
        ExpectPosition(element, c.expected);
        ExpectPosition(reference, {1e308, 0, -1e308});
        if (c.refusal != nullptr)
        {
            EXPECT_EQ(result, wxID_CANCEL);
            EXPECT_TRUE(openAfterOk);
            // ASSERT stops the test before an empty message list is indexed.
            ASSERT_EQ(prompts.messages.size(), 1u);
            EXPECT_EQ(prompts.messages[0].message, c.refusal);
            EXPECT_EQ(prompts.messages[0].caption, "Error");
            EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
        }
        else
        {
            EXPECT_EQ(result, wxID_OK);
            EXPECT_TRUE(prompts.messages.empty());
        }
    }

    // An axis left as it is is not the dialog's to refuse, whatever it holds (a document can
    // hold "inf").
    element->position = TVector3(1, inf, 3);
    EXPECT_EQ(Run(1, {Modes("ID_XMIN", "ID_YKEEP", "ID_ZKEEP")}), wxID_OK);
    // EXPECT_EQ checks that x is exactly 1e308 and that y still holds the very infinity it had.
    EXPECT_EQ(element->position.x, 1e308);
    EXPECT_EQ(element->position.y, inf);
    EXPECT_TRUE(prompts.messages.empty());

    // A reference whose position is not a number (a document can hold "nan") gives none either.
    reference->position = TVector3(std::numeric_limits<double>::quiet_NaN(), 0, -1e308);
    element->position = TVector3(1, 2, 3);
    bool openAfterOk = false;
    EXPECT_EQ(Run(1, {[&](wxDialog& dialog)
                      {
                          Modes("ID_XMIN", "ID_YKEEP", "ID_ZKEEP")(dialog);
                          openAfterOk = dialog.IsModal();
                          if (openAfterOk)
                              Press(dialog, wxID_CANCEL);
                      }}),
              wxID_CANCEL);
    // The refusal again leaves the dialog open and the element at its start.
    EXPECT_TRUE(openAfterOk);
    ExpectPosition(element, {1, 2, 3});
    ASSERT_EQ(prompts.messages.size(), 1u);
    EXPECT_EQ(prompts.messages[0].message,
              "Aligned this way, the position in X direction would not be a finite number !");
}

// The new position, where an axis moves, must leave the element and the last copy of its array
// ending within the range of a double, as the element dialog demands; if not, the element
// dialog's message names the first axis where they would not, nothing moves and the dialog
// stays open. An axis left as it is is not checked. 1.7976931348623157e308 is the largest
// double; adding 9e291 to it rounds back to it, adding 1e292 overflows.
TEST_F(AlignDialog, AnElementEndingBeyondTheRangeOfNumbersIsRefused)
{
    // The reference is 1 wide on every axis in all cases, so on X its end is its start plus 1, and
    // that 1 vanishes in rounding at 1.7e308.
    TLayer* reference = Add("Ref", {0, 0, 0}, {1, 1, 1});
    TLayer* element = Add("Part", {1, 2, 3}, {1, 1, 1});
    AlignDlg::lastReferenceName = "Ref";
    constexpr double kLargest = 1.7976931348623157e308;
    enum Refusal
    {
        kAligned,
        kEnd,
        kLastCopy
    };
    struct Case
    {
        const char* label;
        TVector3 referencePosition;
        TVector3 start;      // of the element to align
        TVector3 dimensions; // of the element to align
        int counts[3];
        TVector3 distance;
        const char* modes[3];
        Refusal refusal;
        // The index of the axis the message must name: 0 is X, 1 is Y, 2 is Z. It is read only for
        // refused cases.
        int axis;          // of the refusal
        TVector3 expected; // the position when aligned
    };
    // clang-format off
    const Case cases[] = {
        {"above a reference near the end of the range",
         {1.7e308, 0, 0}, {1, 2, 3}, {1e307, 1, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XHIGHER", "ID_YKEEP", "ID_ZKEEP"}, kEnd, 0, {}},
        {"the same maximum ends where the reference does",
         {1.7e308, 0, 0}, {1, 2, 3}, {1e307, 1, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XMAX", "ID_YKEEP", "ID_ZKEEP"}, kAligned, 0, {1.6e308, 2, 3}},
        {"centred on a narrower reference",
         {1.7e308, 0, 0}, {1, 2, 3}, {2e307, 1, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XCENTER", "ID_YKEEP", "ID_ZKEEP"}, kEnd, 0, {}},
        {"the last copy of the array",
         {1.7e308, 0, 0}, {1, 2, 3}, {1, 1, 1}, {3, 1, 1}, {1e307, 0, 0},
         {"ID_XMIN", "ID_YKEEP", "ID_ZKEEP"}, kLastCopy, 0, {}},
        {"an array with a count of 0 has no copies",
         {1.7e308, 0, 0}, {1, 2, 3}, {1, 1, 1}, {3, 1, 0}, {1e307, 0, 0},
         {"ID_XMIN", "ID_YKEEP", "ID_ZKEEP"}, kAligned, 0, {1.7e308, 2, 3}},
        {"ending on the largest double",
         {kLargest, 0, 0}, {1, 2, 3}, {9e291, 1, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XMIN", "ID_YKEEP", "ID_ZKEEP"}, kAligned, 0, {kLargest, 2, 3}},
        {"ending just beyond it",
         {kLargest, 0, 0}, {1, 2, 3}, {1e292, 1, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XMIN", "ID_YKEEP", "ID_ZKEEP"}, kEnd, 0, {}},
        {"the last copy ending at 1.7e308",
         {0, 0, 0}, {1, 2, 3}, {1, 1e307, 1}, {1, 3, 1}, {0, 8e307, 0},
         {"ID_XKEEP", "ID_YMIN", "ID_ZKEEP"}, kAligned, 0, {1, 0, 3}},
        {"the last copy ending at 1.8e308",
         {0, 0, 0}, {1, 2, 3}, {1, 2e307, 1}, {1, 3, 1}, {0, 8e307, 0},
         {"ID_XKEEP", "ID_YMIN", "ID_ZKEEP"}, kLastCopy, 1, {}},
        {"above in Y",
         {0, 1.7e308, 0}, {1, 2, 3}, {1, 1e307, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XKEEP", "ID_YHIGHER", "ID_ZKEEP"}, kEnd, 1, {}},
        {"the last copy below the range in Z",
         {0, 0, -1.5e308}, {1, 2, 3}, {1, 1, 1}, {1, 1, 2}, {0, 0, -1e308},
         {"ID_XKEEP", "ID_YKEEP", "ID_ZMIN"}, kLastCopy, 2, {}},
        {"the first axis beyond the range is named",
         {0, 1.7e308, 1.7e308}, {1, 2, 3}, {1, 1e307, 1e307}, {1, 1, 1}, {0, 0, 0},
         {"ID_XMIN", "ID_YHIGHER", "ID_ZHIGHER"}, kEnd, 1, {}},
        // The element already ends beyond the range in Y, as a document may have it.
        {"an axis left as it is",
         {0, 0, 0}, {1, 1.7e308, 3}, {1, 1e307, 1}, {1, 1, 1}, {0, 0, 0},
         {"ID_XMIN", "ID_YKEEP", "ID_ZKEEP"}, kAligned, 0, {0, 1.7e308, 3}},
    };
    // clang-format on
    struct Language
    {
        bool german;
        const char* caption;
        const char* end;
        const char* lastCopy;
        const char* axes[3];
    };
    const Language languages[] = {
        {false,
         "Error",
         "In %s the element would end beyond the range of numbers !",
         "In %s the last copy of the array would lie beyond the range of numbers !",
         {"X direction", "Y direction", "Z direction"}},
        {true,
         "Fehler",
         "In %s würde das Element jenseits des Zahlenbereichs enden !",
         "In %s würde die letzte Kopie des Arrays jenseits des Zahlenbereichs liegen !",
         {"X-Richtung", "Y-Richtung", "Z-Richtung"}},
    };
    for (const Language& language : languages)
    {
        SCOPED_TRACE(language.german ? "German" : "English");
        // The catalog is declared inside the loop, so it lives only through the German round;
        // ASSERT ends the whole test if it cannot be loaded.
        std::unique_ptr<GermanCatalog> german;
        if (language.german)
        {
            german = std::make_unique<GermanCatalog>();
            ASSERT_TRUE(german->Loaded());
        }
        // Traces on X: HIGHER puts the element at 1.7e308 and its end at 1.8e308, beyond the
        // largest double, while MAX places it at 1.7e308 - 1e307 = 1.6e308, so it ends with the
        // reference. With 3 copies 1e307 apart starting at 1.7e308, the last copy begins at
        // 1.7e308 + 2 * 1e307 = 1.9e308.
        for (const Case& c : cases)
        {
            SCOPED_TRACE(c.label);
            reference->position = c.referencePosition;
            element->position = c.start;
            element->dimensions = c.dimensions;
            // All three counts are set. The case with counts (3, 1, 0) is aligned although its
            // last X copy would begin at 1.9e308, so a 0 on any axis leaves no copies to check.
            element->countX = c.counts[0];
            element->countY = c.counts[1];
            element->countZ = c.counts[2];
            // Traces on Y: at MIN the element starts at 0 and its third copy begins at 2 * 8e307 =
            // 1.6e308. That copy ends at 1.7e308 when the element is 1e307 high, and at 1.8e308,
            // which is refused, when it is 2e307 high. On Z, two copies -1e308 apart from -1.5e308
            // put the last one at -2.5e308.
            element->distance = c.distance;
            prompts.messages.clear();
            bool openAfterOk = false;
            const int result = Run(1, {[&](wxDialog& dialog)
                                       {
                                           // Where Y and Z would both end beyond the range, the
                                           // expected axis is 1, the first of the two. In the case
                                           // with Y left as it is, the element already ending at
                                           // 1.8e308 on Y is accepted.
                                           Modes(c.modes[0], c.modes[1], c.modes[2])(dialog);
                                           openAfterOk = dialog.IsModal();
                                           if (openAfterOk)
                                               Press(dialog, wxID_CANCEL);
                                       }});
            ExpectPosition(reference, c.referencePosition);
            if (c.refusal == kAligned)
            {
                EXPECT_EQ(result, wxID_OK);
                EXPECT_TRUE(prompts.messages.empty());
                ExpectPosition(element, c.expected);
                continue;
            }
            EXPECT_EQ(result, wxID_CANCEL);
            EXPECT_TRUE(openAfterOk);
            ExpectPosition(element, c.start);
            // The expected text is the language's template with the axis name put in place of %s.
            std::string message = c.refusal == kEnd ? language.end : language.lastCopy;
            message.replace(message.find("%s"), 2, language.axes[c.axis]);
            // EXPECT followed by continue, rather than ASSERT, lets a wrong count skip only this
            // case while the remaining cases and the other language still run.
            EXPECT_EQ(prompts.messages.size(), 1u);
            if (prompts.messages.size() != 1u)
                continue;
            // Both sides are compared as UTF-8 byte strings, since the German text holds non-ASCII
            // letters.
            EXPECT_EQ(prompts.messages[0].message.utf8_string(), message);
            EXPECT_EQ(prompts.messages[0].caption.utf8_string(), language.caption);
            EXPECT_EQ(prompts.messages[0].style, wxOK | wxICON_EXCLAMATION);
        }
    }
}

TEST_F(AlignDialog, ExtentsOfSameElementAndOfEmptyArrays)
{
    TLayer* element = Add("Self", {5, 5, 5}, {4, 4, 4});
    // With a count of 0 the array adds (0 - 1) * 1 on Z. This is the same count - 1 rule that
    // gives the reference in the first test its extent of 24.
    element->countZ = 0;
    element->distance.z = 1; // extent on Z: 4 - 1 = 3
    // clang-format off
    const ModeCase cases[] = {
        {"ID_XMIN",     "ID_YMAX",     "ID_ZCENTER",  {5,  5,  5}},
        {"ID_XLOWER",   "ID_YKEEP",    "ID_ZLOWER",   {1,  5,  2}},
        {"ID_XHIGHER",  "ID_YHIGHER",  "ID_ZHIGHER",  {9,  9,  8}},
    };
    // clang-format on
    for (const ModeCase& c : cases)
    {
        // The element aligns against its own extents before the move. On X it spans 5..9, so MIN
        // keeps 5, LOWER gives 5 - 4 = 1 and HIGHER 9. On Z it spans 5..8, so CENTER gives 6.5 -
        // 1.5 = 5 and LOWER 5 - 3 = 2.
        SCOPED_TRACE(c.x);
        element->position = TVector3(5, 5, 5);
        // The same element in both roles, each chosen with its "Browse...".
        EXPECT_EQ(Run(-1, {[&](wxDialog& dialog)
                           {
                               Press(dialog, "ID_SELALIGNLAYER");
                               Press(dialog, "ID_SELREFLAYER");
                               Modes(c.x, c.y, c.z)(dialog);
                           },
                           [](wxDialog& select) { ChooseEntry(select, 0); },
                           [](wxDialog& select) { ChooseEntry(select, 0); }}),
                  wxID_OK);
        ExpectPosition(element, c.expected);
    }
    EXPECT_TRUE(prompts.messages.empty());
}

TEST_F(AlignDialog, MissingElementsAreReportedAndNothingMoves)
{
    TLayer* a = Add("A", {1, 1, 1}, {1, 1, 1});
    TLayer* b = Add("B", {7, 7, 7}, {1, 1, 1});
    // Neither remembered name matches an element, so the dialog opens with no element in either
    // role.
    AlignDlg::lastAlignName = "not there";
    AlignDlg::lastReferenceName = "not there either";

    std::vector<bool> stayedOpen;
    EXPECT_EQ(Run(-1, {[&](wxDialog& dialog)
                       {
                           ChooseRadio(dialog, "ID_XMIN");
                           Press(dialog, wxID_OK); // neither element
                           stayedOpen.push_back(dialog.IsModal());
                           Press(dialog, "ID_SELREFLAYER");
                           Press(dialog, wxID_OK); // reference only
                           stayedOpen.push_back(dialog.IsModal());
                           Press(dialog, wxID_CANCEL);
                       },
                       [](wxDialog& select) { ChooseEntry(select, 1); }}),
              wxID_CANCEL);
    EXPECT_EQ(stayedOpen, (std::vector<bool>{true, true}));
    ASSERT_EQ(prompts.messages.size(), 2u);
    // With neither element set, the reference is reported first. After B is chosen as reference,
    // the missing element to align is reported.
    EXPECT_EQ(prompts.messages[0].message, "Reference element not selected !");
    EXPECT_EQ(prompts.messages[1].message, "No element to align selected !");
    for (const vxplatform::MessagePrompt& message : prompts.messages)
    {
        EXPECT_EQ(message.caption, "Error");
        EXPECT_EQ(message.style, wxOK | wxICON_EXCLAMATION);
    }
    ExpectPosition(a, {1, 1, 1});
    ExpectPosition(b, {7, 7, 7});
    // Only one selection dialog appears, for the reference chosen with its Browse button.
    EXPECT_EQ(titles, (std::vector<wxString>{"Align element", "Select reference element"}));
}

TEST_F(AlignDialog, RemembersTheChosenNamesForTheProgramsRun)
{
    Add("A", {0, 0, 0}, {1, 1, 1});
    Add("B", {0, 0, 5}, {1, 1, 1});
    Add("C", {0, 0, 9}, {1, 1, 1});

    // Browse for both; cancel the dialog. The names stay remembered.
    int preselectedAlign = -2;
    // -2 is neither a list index nor -1, so an action that never ran is visible.
    int preselectedReference = -2;
    Run(-1, {[](wxDialog& dialog)
             {
                 Press(dialog, "ID_SELALIGNLAYER");
                 Press(dialog, "ID_SELREFLAYER");
                 Press(dialog, wxID_CANCEL);
             },
             [&](wxDialog& select)
             {
                 preselectedAlign = ListOf(select)->GetSelection();
                 // Entry 2 is C and entry 1 is B, in the order the elements were added.
                 ChooseEntry(select, 2);
             },
             [&](wxDialog& select)
             {
                 preselectedReference = ListOf(select)->GetSelection();
                 ChooseEntry(select, 1);
             }});
    EXPECT_EQ(titles, (std::vector<wxString>{"Align element", "Select element to align",
                                             "Select reference element"}));
    // With no element yet, the first entry is preselected.
    EXPECT_EQ(preselectedAlign, 0);
    EXPECT_EQ(preselectedReference, 0);
    EXPECT_EQ(AlignDlg::lastAlignName, "C");
    EXPECT_EQ(AlignDlg::lastReferenceName, "B");

    // A new document with elements of the same names: they are found again by name, and the
    // later of two equal names wins.
    canvas->model.Reset();
    Add("B", {0, 0, 0}, {1, 1, 1});
    TLayer* c = Add("C", {0, 0, 0}, {2, 2, 2});
    TLayer* laterB = Add("B", {3, 3, 3}, {1, 1, 4});
    wxString alignShown, referenceShown;
    int preselected = -2;
    EXPECT_EQ(Run(-1, {[&](wxDialog& dialog)
                       {
                           alignShown = GetText(dialog, "ID_ALIGNLAYER");
                           referenceShown = GetText(dialog, "ID_REFLAYER");
                           Press(dialog, "ID_SELREFLAYER");
                           ChooseRadio(dialog, "ID_ZHIGHER");
                           Press(dialog, wxID_OK);
                       },
                       [&](wxDialog& select)
                       {
                           preselected = ListOf(select)->GetSelection();
                           Press(select, wxID_OK);
                       }}),
              wxID_OK);
    EXPECT_EQ(alignShown, "C");
    EXPECT_EQ(referenceShown, "B");
    EXPECT_EQ(preselected, 2); // the later B, at list position 2
    // Z HIGHER places C at the later B's end, 3 + 4 = 7, which shows the later B is the reference;
    // the first B would give 0 + 1 = 1.
    ExpectPosition(c, {0, 0, 7});
    ExpectPosition(laterB, {3, 3, 3});

    // A picked element replaces the align name; the reference name stays.
    Run(0, {[](wxDialog& dialog) { Press(dialog, wxID_CANCEL); }});
    EXPECT_EQ(AlignDlg::lastAlignName, "B");
    EXPECT_EQ(AlignDlg::lastReferenceName, "B");
}

TEST_F(AlignDialog, AtTheFirstOpeningAnElementWithoutNameIsTheElementToAlign)
{
    Add("Named", {0, 0, 0}, {1, 1, 1});
    TLayer* unnamed = Add("", {0, 0, 0}, {1, 1, 1});
    TLayer* reference = Add("Ref", {0, 2, 0}, {1, 3, 1});
    bool hadAlign = false;
    Run(-1, {[&](wxDialog& dialog)
             {
                 // Both remembered names are empty: the align role is taken first.
                 Press(dialog, "ID_SELREFLAYER");
                 ChooseRadio(dialog, "ID_YHIGHER");
                 Press(dialog, wxID_OK);
                 // A closed dialog shows the OK was accepted, so an element to align had been
                 // found without browsing for one.
                 hadAlign = !dialog.IsModal();
             },
             [](wxDialog& select) { ChooseEntry(select, 2); }});
    EXPECT_TRUE(hadAlign);
    EXPECT_TRUE(prompts.messages.empty());
    // Y HIGHER puts the element at the reference's end, 2 + 3 = 5.
    ExpectPosition(unnamed, {0, 5, 0});
    ExpectPosition(reference, {0, 2, 0});
}

/*
 * Routes the platform's message boxes, file selectors and single-choice dialogs to a scripted
 * prompt handler instead of real dialogs. A ScopedScriptedPrompter is installed for its scope. It
 * records each request with its arguments and answers it from lists filled in beforehand. The
 * tests check the answers returned, the arguments recorded, and that handlers installed in nested
 * scopes are restored in order.
 */
#include "prompts.h"

#include "scripted_prompter.h"

#include "wx_printers.h"

#include <gtest/gtest.h>

#include <wx/filedlg.h>
#include <wx/msgdlg.h>

TEST(PromptsTest, MessageBoxesAreRecordedAndAnswered)
{
    ScopedScriptedPrompter prompter;
    // Two answers are queued for three boxes. The third box, which offers only OK, is expected to
    // return wxOK.
    prompter.messageAnswers = {wxYES, wxCANCEL};
    EXPECT_EQ(vxplatform::vxMessageBox("Save changes ?", "doc.vxl",
                                       wxYES_NO | wxCANCEL | wxICON_QUESTION),
              wxYES);
    EXPECT_EQ(vxplatform::vxMessageBox("Again ?", "doc.vxl", wxYES_NO | wxCANCEL), wxCANCEL);
    EXPECT_EQ(vxplatform::vxMessageBox("Couldn't close file!"), wxOK);
    ASSERT_EQ(prompter.messages.size(), 3u);
    EXPECT_EQ(prompter.messages[0].message, "Save changes ?");
    EXPECT_EQ(prompter.messages[0].caption, "doc.vxl");
    EXPECT_EQ(prompter.messages[0].style, wxYES_NO | wxCANCEL | wxICON_QUESTION);
    // Without a parent argument, the request is recorded with a null parent.
    EXPECT_EQ(prompter.messages[0].parent, nullptr);
    // The library's defaults for a box without caption and style.
    EXPECT_EQ(prompter.messages[2].caption, "Message");
    EXPECT_EQ(prompter.messages[2].style, wxOK | wxCENTRE);
}

TEST(PromptsTest, FileSelectorsAreRecordedAndAnswered)
{
    ScopedScriptedPrompter prompter;
    prompter.fileAnswers = {"/tmp/a.vxl"};
    EXPECT_EQ(vxplatform::vxFileSelector("Open file", "", "Unnamed", "vxl",
                                         "Vexal Files (*.vxl)|*.vxl|All Files (*.*)|*.*",
                                         wxFD_OPEN | wxFD_FILE_MUST_EXIST, nullptr),
              "/tmp/a.vxl");
    // The single file answer has already been used, so the second selector returns an empty
    // string, the same result a cancelled file dialog gives.
    EXPECT_EQ(vxplatform::vxFileSelector("Save file", "", "x", "vxl", "*.vxl", wxFD_SAVE, nullptr),
              "");
    ASSERT_EQ(prompter.files.size(), 2u);
    const vxplatform::FilePrompt& open = prompter.files[0];
    EXPECT_EQ(open.message, "Open file");
    EXPECT_EQ(open.defaultPath, "");
    EXPECT_EQ(open.defaultFile, "Unnamed");
    EXPECT_EQ(open.defaultExtension, "vxl");
    EXPECT_EQ(open.wildcard, "Vexal Files (*.vxl)|*.vxl|All Files (*.*)|*.*");
    EXPECT_EQ(open.flags, wxFD_OPEN | wxFD_FILE_MUST_EXIST);
}

TEST(PromptsTest, ChoicesAreRecordedAndAnswered)
{
    ScopedScriptedPrompter prompter;
    prompter.choiceAnswers = {2};
    wxArrayString times;
    times.Add("0,1");
    times.Add("0,2");
    times.Add("0,3");
    EXPECT_EQ(vxplatform::vxGetSingleChoiceIndex("Select time", "Time points", times, nullptr,
                                                 wxDefaultCoord, wxDefaultCoord, true, 200, 150, 0),
              2);
    // No choice answer is left, so this call returns -1, the result of a cancelled choice dialog.
    // It also leaves every optional parameter at its default.
    EXPECT_EQ(vxplatform::vxGetSingleChoiceIndex("Again", "Time points", times, nullptr), -1);
    ASSERT_EQ(prompter.choices.size(), 2u);
    const vxplatform::ChoicePrompt& first = prompter.choices[0];
    EXPECT_EQ(first.message, "Select time");
    EXPECT_EQ(first.caption, "Time points");
    EXPECT_EQ(first.choices, times);
    EXPECT_EQ(first.width, 200);
    EXPECT_EQ(first.height, 150);
    EXPECT_TRUE(first.centre);
    EXPECT_EQ(first.initialSelection, 0);
}

TEST(PromptsTest, ScopedHandlersNestAndRestore)
{
    // The outer prompter is installed by hand through ScopedPromptHandler. The inner
    // ScopedScriptedPrompter replaces it only inside the braces and must hand control back to it
    // on leaving.
    ScriptedPrompter outer;
    vxplatform::ScopedPromptHandler installOuter(&outer);
    {
        ScopedScriptedPrompter inner;
        vxplatform::vxMessageBox("inner");
        EXPECT_EQ(inner.messages.size(), 1u);
    }
    vxplatform::vxMessageBox("outer");
    ASSERT_EQ(outer.messages.size(), 1u);
    EXPECT_EQ(outer.messages[0].message, "outer");
    // SetPromptHandler returns the handler it replaces. Getting outer back proves that outer was
    // current again after the inner scope ended.
    EXPECT_EQ(vxplatform::SetPromptHandler(&outer), &outer);
}

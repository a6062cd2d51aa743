// A prompt handler for tests: it keeps every prompt shown and answers from scripted queues.
// Unscripted prompts get the default answers (wxOK, an empty path, -1).
#pragma once

#include "prompts.h"

#include <deque>
#include <functional>
#include <vector>

class ScriptedPrompter : public vxplatform::PromptHandler
{
public:
    int ShowMessage(const vxplatform::MessagePrompt& prompt) override;
    wxString SelectFile(const vxplatform::FilePrompt& prompt) override;
    int SelectChoice(const vxplatform::ChoicePrompt& prompt) override;

    std::vector<vxplatform::MessagePrompt> messages;
    std::vector<vxplatform::FilePrompt> files;
    std::vector<vxplatform::ChoicePrompt> choices;

    std::deque<int> messageAnswers;
    std::deque<wxString> fileAnswers;
    std::deque<int> choiceAnswers;

    int defaultMessageAnswer = wxOK;
    // Called with every message while it is shown, before it is answered: what happens while
    // the user reads it.
    std::function<void(const vxplatform::MessagePrompt&)> whileMessageShown;
};

/// Installs a ScriptedPrompter for the lifetime of the object.
class ScopedScriptedPrompter : public ScriptedPrompter
{
public:
    ScopedScriptedPrompter() : m_install(this) {}

private:
    vxplatform::ScopedPromptHandler m_install;
};

/*
 * Each method records its prompt and answers from the front of the matching queue. An empty queue
 * gives defaultMessageAnswer, an empty wxString or -1.
 */
#include "scripted_prompter.h"

int ScriptedPrompter::ShowMessage(const vxplatform::MessagePrompt& prompt)
{
    messages.push_back(prompt);
    // The hook runs after the prompt is recorded and before an answer is taken, so it can still
    // push onto messageAnswers and decide this answer.
    if (whileMessageShown)
        whileMessageShown(prompt);
    if (messageAnswers.empty())
        return defaultMessageAnswer;
    const int answer = messageAnswers.front();
    messageAnswers.pop_front();
    return answer;
}

wxString ScriptedPrompter::SelectFile(const vxplatform::FilePrompt& prompt)
{
    files.push_back(prompt);
    if (fileAnswers.empty())
        return wxString();
    const wxString answer = fileAnswers.front();
    fileAnswers.pop_front();
    return answer;
}

int ScriptedPrompter::SelectChoice(const vxplatform::ChoicePrompt& prompt)
{
    choices.push_back(prompt);
    if (choiceAnswers.empty())
        return -1;
    const int answer = choiceAnswers.front();
    choiceAnswers.pop_front();
    return answer;
}

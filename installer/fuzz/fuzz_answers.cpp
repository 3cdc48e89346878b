// libFuzzer target: the answers file ($SETUP_ANSWERS), on the recording
// platform. The input is the file; it answers a round of questions of every
// shape the dialogs ask (buttons, a numbered list, fields with a check box,
// a choice that takes a text, one that keeps the question open, an answer
// refused and asked again) until it ends or holds a line they cannot take.
#include "dialogs/ask.h"
#include "platform/recording/recording.h"
#include "script/runstate.h"
#include <cstddef>
#include <cstdint>
#include <string>

namespace {
Question boxQuestion() {
    Question q;
    q.kind = "msgbox";
    q.title = "Title";
    q.text = "Go on?";
    q.choices = {{"yes", "Yes", 6}, {"no", "No", 7}};
    return q;
}

Question listQuestion() {
    Question q;
    q.kind = "setuptype";
    q.title = "Setup type";
    q.numbered = true;
    q.choices = {{"", "Full", 0}, {"", "Compact", 1}, {"abort", "Abort", -1}};
    return q;
}

Question formQuestion() {
    Question q;
    q.kind = "settings";
    q.title = "Settings";
    q.fields = {{"nickname", "Nickname", "Nick", false, 20}, {"information", "Information", "1", true, 0}};
    q.choices = {{"ok", "OK", 1}};
    q.check = [](const Question& question, int) {
        return question.fields[0].value.empty() ? refusalOf(RefusalAsWritten, "no nickname") : Refusal();
    };
    return q;
}

Question folderQuestion() {
    Question q;
    q.kind = "intro";
    q.title = "Welcome";
    q.path = "C:\\dst";
    q.choices = {{"continue", "Continue", 1}, {"abort", "Abort", 0}, {"change", "Change", 2}};
    q.choices[2].keepsOpen = true;
    q.act = [](Question& question, int, std::string& why) {
        Question chooser;
        chooser.kind = "folder";
        chooser.choices = {{"cancel", "Cancel", 0}, {"", "OK", 1}};
        chooser.choices[1].takesText = true;
        chooser.choices.push_back({"", "New folder", 2, "newfolder", true});
        chooser.check = [](const Question& c, int) {
            return c.answerText.find_first_of("*?") != std::string::npos ? refusalOf(RefusalNotAFolderName, c.answerText)
                                                                          : Refusal();
        };
        int choice = askQuestion(chooser, why);
        if (choice < 0) return false;
        if (chooser.choices[static_cast<size_t>(choice)].takesText) question.path = chooser.answerText;
        return true;
    };
    return q;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    recording::reset();
    resetRunState();
    resetAnswers();
    recording::addFile("C:\\setup\\answers.txt", std::string(reinterpret_cast<const char*>(data), size));
    recording::setEnv("SETUP_ANSWERS", "C:\\setup\\answers.txt");
    Question (*const shapes[])() = {boxQuestion, listQuestion, formQuestion, folderQuestion};
    std::string why;
    // a bounded round: each question takes at least one line
    for (int i = 0; i < 64; i++) {
        Question q = shapes[i % 4]();
        if (askQuestion(q, why) < 0) break;
    }
    resetAnswers();
    return 0;
}

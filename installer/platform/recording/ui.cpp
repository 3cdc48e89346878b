// The recording platform: questions answered from the test's answers, progress, reports and notices.
#include "machine.h"
#include "../ui.h"
#include "../../base/text.h"
#include <cstdlib>

using namespace machine;

namespace {
// The choice an answer names: a list entry by number, a choice by its word or
// label, or a choice that takes a text by its kind.
int scriptedChoice(const Question& question, const std::string& answer) {
    // A number counts only choices with an empty word, the list entries: with choices yes (a
    // word), A and B, the answer "2" picks B, at index 2. A non-number gives atoi 0, and no entry
    // is picked.
    if (question.numbered) {
        int n = std::atoi(answer.c_str());
        for (size_t i = 0; i < question.choices.size() && n >= 1; i++)
            if (question.choices[i].word.empty() && --n == 0) return static_cast<int>(i);
    }
    // Next by word or by label, ignoring case; an empty word never matches, so such entries match
    // only by label.
    for (size_t i = 0; i < question.choices.size(); i++)
        if ((!question.choices[i].word.empty() && textEqualNoCase(answer, question.choices[i].word)) ||
            textEqualNoCase(answer, question.choices[i].label))
            return static_cast<int>(i);
    // Last, a choice that takes a text whose kind (the question's kind when its own is empty)
    // equals the answer.
    for (size_t i = 0; i < question.choices.size(); i++)
        if (question.choices[i].takesText &&
            textEqualNoCase(answer, question.choices[i].kind.empty() ? question.kind : question.choices[i].kind))
            return static_cast<int>(i);
    return -1;
}
}  // namespace

int platAsk(Question& question) {
    int chosen = -1;
    // Each pass consumes one scripted answer until a choice stands.
    while (chosen < 0) {
        if (st().answers.empty()) {
            // nobody to ask: the default, as without a terminal
            chosen = question.check && !question.check(question, question.defaultChoice).empty() ? -1
                                                                                                  : question.defaultChoice;
            question.answeredBy = AnsweredByDefault;
            break;
        }
        Scripted next = st().answers.front();
        st().answers.erase(st().answers.begin());
        question.answeredBy = AnsweredByPerson;
        // The question is not added to asked.
        if (next.choice == "<no dialog>") return record(kNoDialog, "ask(" + question.kind + ", \"" + question.title + "\")");
        if (next.choice == "<end of input>") {
            st().asked.push_back(question);
            return record(kNoAnswer, "ask(" + question.kind + ", \"" + question.title + "\")");
        }
        // Extra answer fields, and question fields beyond the answer's, are left alone.
        for (size_t i = 0; i < next.fields.size() && i < question.fields.size(); i++)
            question.fields[i].value = next.fields[i];
        int picked = scriptedChoice(question, next.choice);
        // The text is set before the check, so the check sees it.
        if (picked >= 0 && question.choices[static_cast<size_t>(picked)].takesText) question.answerText = next.text;
        // A rejected choice leaves picked at -1, and the loop goes on with the next answer.
        if (picked >= 0 && question.check && !question.check(question, picked).empty()) picked = -1;
        if (picked >= 0 && question.choices[static_cast<size_t>(picked)].keepsOpen) {
            // the dialog stays open while the choice runs (the intro's chooser)
            std::string why;
            // When act is missing or returns false the loop ends with chosen still -1; when it
            // succeeds, the next answer is read.
            if (!question.act || !question.act(question, picked, why)) break;
            picked = -1;
        }
        chosen = picked;
    }
    st().asked.push_back(question);
    record(chosen, "ask(" + question.kind + ", \"" + question.title + "\")");
    return chosen;
}

// Handles are a counter cast to a pointer, distinct for each window opened and never dereferenced.
PlatWindow platProgressOpen(PlatWindow, int) { return reinterpret_cast<PlatWindow>(st().nextWindow++); }
PlatWindow platWaiterOpen(PlatWindow, int) { return reinterpret_cast<PlatWindow>(st().nextWindow++); }
void platProgressSetText(PlatWindow, const char* text, int) { st().progress.push_back(text ? text : ""); }
void platProgressStep(PlatWindow) {}
void platProgressClose(PlatWindow) {}
void platPumpMessages(int) {}
PlatWindow platMainWindow() { return nullptr; }
void platUpdateMainWindow() {}
void platShowMainWindow(int show, const char* productName) {
    record(0, std::string("showMainWindow(") + (show ? "1" : "0") + ", " + q(productName) + ")");
}
void platInvalidateMainWindow() {}
// The hook runs directly, with no window.
int platRunMainWindow(const PlatMainWindowHooks& hooks) { return hooks.run(); }
void platEndWindowServices() {}
void platBroadcastSettingChange() { record(0, "broadcastSettingChange()"); }
void platDiagnostic(const char* text) { st().diagnostics.push_back(text ? text : ""); }
void platReport(const char* text) { st().reports.push_back(text ? text : ""); }
std::string platShownText(const std::string& text) { return text; }
void platFinishRun() {}

void platAllowDefaultsWithoutPerson(int) {}

void platNotice(PlatNotice notice, const char* folder, const char* subject) {
    // Notices are kept with the report lines, each prefixed by its kind.
    st().reports.push_back(std::string(notice == NoticeKept ? "notice kept " : "notice no record ") +
                           (folder ? folder : "") + ": " + (subject ? subject : ""));
}

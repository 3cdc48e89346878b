/*
 * Builds message-box questions, finds a choice by its result, and turns refusal forms into English
 * text. messageBoxQuestion fills the Question fields a front end reads and picks its choices by
 * the box type. refusalOf keeps the form and subject and fills the matching entry of kRefusalForms
 * through fillRefusalForm. The table is indexed by RefusalForm, so its entries follow that enum's
 * order.
 */
#include "question.h"
#include "report.h"

Question messageBoxQuestion(int type, const char* title, const std::string& text) {
    Question q;
    q.kind = "msgbox";
    q.title = title ? title : "";
    q.noTitle = !title;
    q.text = text;
    q.boxType = type;
    // Any type other than BoxYesNo or BoxOKCancel gets the single OK choice, so every box has at
    // least the choice at defaultChoice 0.
    if (type == BoxYesNo) {
        q.choices = {{"yes", "Yes", ButtonYes}, {"no", "No", ButtonNo}};
    } else if (type == BoxOKCancel) {
        q.choices = {{"ok", "OK", ButtonOK}, {"cancel", "Cancel", ButtonCancel}};
    } else {
        q.choices = {{"ok", "OK", ButtonOK}};
    }
    return q;
}

// Returns the first match, so choices sharing a result give the lower index.
int choiceWithResult(const Question& q, int result) {
    for (size_t i = 0; i < q.choices.size(); i++)
        if (q.choices[i].result == result) return static_cast<int>(i);
    return -1;
}

const char* const kRefusalForms[RefusalFormCount] = {
    "%s",
    "\"%s\" is not a folder name: it must not be empty nor hold any of \" * / : < > ? \\ |",
    "no folder given",
    "%s is the root of a drive: choose a folder on it",
    "there is no folder %s",
    "the mail server cannot be left empty",
    "\"%s\" is no name for a folder: not \".\" or \"..\", no final dot or blank, no control character, no "
    "device name (CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9)",
    "%s cannot be written in: choose a folder you may write in",
};

// Only the first "%s" is replaced; a form without one comes back unchanged.
std::string fillRefusalForm(const char* form, const std::string& subject) {
    std::string text = form;
    size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, subject);
    return text;
}

Refusal refusalOf(RefusalForm form, const std::string& subject) {
    Refusal r;
    r.form = form;
    r.subject = subject;
    // form indexes the table directly, so it must be below RefusalFormCount.
    r.text = fillRefusalForm(kRefusalForms[form], subject);
    return r;
}

// The GTK front end on Linux: a module (setup-gtk.so) that setup loads at run
// time, so that setup itself starts where GTK is not installed. The program
// gives the module its texts already as the person reads them (UTF-8, the
// program's own words in the person's language); the module shows windows.
#pragma once
#include "../base/question.h"
#include <string>

// What the program gives the module.
struct GtkHost {
    // The text drawn on the main window's backdrop (SETUPNAME), UTF-8; "" for none.
    std::string (*mainName)();
    // A title or text of a question as the person reads it, UTF-8.
    std::string (*shownText)(const Question& q, const std::string& text);
    // A choice's label as the person reads it (buttons in the person's language), UTF-8.
    std::string (*choiceLabel)(const Question& q, size_t choice);
    std::string (*fieldLabel)(const QuestionField& field);
    // A path of the script (q.path) as the host names it, UTF-8.
    std::string (*hostPath)(const std::string& path);
    // A text typed by the person (UTF-8) in the script's characters.
    std::string (*typed)(const std::string& utf8);
    // Why q refuses its choice with its current answer, in the person's
    // language (UTF-8); "" when it accepts it.
    std::string (*refusal)(const Question& q, int choice);
    // The program's own words, in the person's language (UTF-8).
    std::string (*word)(const char* which);  // "ok", "cancel", "new folder", "folder name"
};

// What the module offers; every text UTF-8.
struct GtkFrontEnd {
    // Opens the display; false when it cannot (then nothing else is called).
    bool (*start)(const GtkHost* host);
    // The index of the choice taken, fields and answerText filled; kNoAnswer
    // when the person closed the window of a question that has no choice to
    // take for that.
    int (*ask)(Question& q);
    // The main window: shown, hidden, its name drawn again.
    void (*showMain)(bool show);
    void (*repaintMain)();
    // A progress window (one text line; waiter: the drive search's), owned by
    // the main window; visible false: never shown.
    void* (*progressOpen)(bool visible, bool waiter);
    void (*progressText)(void* window, const char* text);
    void (*progressStep)(void* window);  // the bar a hundredth further
    void (*progressClose)(void* window);
    // Handles what the window system asks for (painting, moving) without waiting.
    void (*pump)();
};

// The module's one exported symbol.
extern "C" const GtkFrontEnd* setupGtkFrontEnd();
const char kGtkFrontEndSymbol[] = "setupGtkFrontEnd";

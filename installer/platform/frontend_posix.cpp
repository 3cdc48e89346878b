/*
 * Picks who answers the run's questions and, for GTK, loads the front-end module and hands it a
 * table of callbacks. chooseFrontEnd reads $SETUP_UI, $SETUP_ANSWERS and the display variables,
 * then tries setup-gtk.so beside the program and, only when that file is missing, in the installed
 * module folder. Its result is kept in this file's globals, which gtkFrontEnd and nobodyAnswers
 * report. The module calls back through host to turn question texts, labels and paths into the
 * UTF-8 it shows, and typed UTF-8 back.
 */
#include "frontend_posix.h"
#include "hostpath_posix.h"
#include "system.h"
#include "terminal_posix.h"
#include "../base/text.h"
#include <cstdio>
#include <dlfcn.h>
#include <limits.h>
#include <unistd.h>
#include <vexa_version.h>

namespace {
const GtkFrontEnd* gtk = nullptr;
bool nobody = false;
const char* (*mainNameSource)() = nullptr;

const TerminalTexts& texts() { return terminalTexts(); }

// Folder of the running executable, read from /proc/self/exe: "/opt/x/setup" gives "/opt/x" and
// "/setup" gives "/". A failed readlink, or a name without a slash, gives ".".
std::string programDir() {
    char path[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", path, sizeof path - 1);
    if (n <= 0) return ".";
    std::string p(path, static_cast<size_t>(n));
    size_t slash = p.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : p.substr(0, slash);
}

// ---- what the module is given: texts as the person reads them
std::string mainName() {
    // Empty when chooseFrontEnd was given no name source or the source returns nullptr.
    const char* name = mainNameSource ? mainNameSource() : nullptr;
    return name ? toUtf8(name) : std::string();
}

std::string shownText(const Question& q, const std::string& text) {
    if (text.empty() && q.noTitle) return texts().errorTitle;
    // a licence is a file's text; anything else may be one of the dialogs' own
    if (q.kind == "licence" && &text == &q.text) return toUtf8(text.c_str());
    std::string shown;
    // Other texts are fixed and lose every carriage return, so "a\r\nb" is shown as "a\nb".
    for (char c : terminalFixedText(texts(), text))
        if (c != '\r') shown += c;
    return toUtf8(shown.c_str());
}

std::string choiceLabel(const Question& q, size_t choice) {
    const QuestionChoice& c = q.choices[choice];
    // A new-folder choice with no label falls back to the newDirectory text; any other choice
    // falls back to its word.
    std::string fallback = c.kind == "newfolder" ? texts().newDirectory : c.word;
    return toUtf8(terminalFixedText(texts(), terminalButtonLabel(texts(), c.word, terminalLabel(c.label, fallback))).c_str());
}

std::string fieldLabel(const QuestionField& f) {
    return toUtf8(terminalFixedText(texts(), terminalLabel(f.label, f.word)).c_str());
}

std::string shownPath(const std::string& path) { return toUtf8(hostPath(path.c_str()).c_str()); }

std::string typed(const std::string& utf8) { return fromUtf8(utf8); }

std::string refusal(const Question& q, int choice) {
    // Empty when the question has no check or the check refuses nothing.
    Refusal why = q.check ? q.check(q, choice) : Refusal();
    return why.empty() ? std::string() : terminalRefusal(texts(), why);
}

std::string word(const char* which) {
    std::string w = which;
    if (w == "ok") return terminalButtonLabel(texts(), w, "OK");
    if (w == "cancel") return terminalButtonLabel(texts(), w, "Cancel");
    if (w == "cannot make") return texts().cannotMake;
    if (w == "continue") return "Continue";  // the setup-type dialog's own button
    // Any other word, such as the "folder name" the module asks for, gets the new-folder prompt.
    return "Name of the new folder:";
}

// Positional: the order must match the fields of GtkHost that the module calls.
const GtkHost host = {mainName, shownText, choiceLabel, fieldLabel, shownPath, typed, refusal, word};

// Loads the module at path and opens the display; nullptr when it cannot
// (why says it).
const GtkFrontEnd* startModule(const std::string& path, std::string& why) {
    // Checked first so that "not found" in why marks a missing file; chooseFrontEnd uses that to
    // try the installed folder next.
    if (access(path.c_str(), F_OK) != 0) {
        why = path + ": not found";
        return nullptr;
    }
    // RTLD_NOW resolves every symbol at load, so a module whose libraries are missing fails here
    // and not in the middle of the run.
    void* module = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!module) {
        const char* error = dlerror();
        why = error ? error : path + ": cannot be loaded";
        return nullptr;
    }
    auto entry = reinterpret_cast<const GtkFrontEnd* (*)()>(dlsym(module, kGtkFrontEndSymbol));
    const GtkFrontEnd* front = entry ? entry() : nullptr;
    if (!front) {
        why = path + ": not a module of setup";
        return nullptr;
    }
    if (!front->start(&host)) {
        why = "the display cannot be opened";
        return nullptr;
    }
    return front;
}
}  // namespace

std::string gtkModuleBeside(const std::string& dir) { return dir + "/setup-gtk.so"; }
std::string gtkModuleInstalled(const std::string& dir) { return dir + "/" VEXA_MODULE_DIR "/setup-gtk.so"; }

bool chooseFrontEnd(bool silent, const char* (*name)()) {
    mainNameSource = name;
    gtk = nullptr;
    // Reset on each call, so no earlier choice lingers.
    nobody = false;
    const char* forced = platEnv("SETUP_UI");
    // Blanks are trimmed and case is lowered, so " GTK " counts as gtk.
    std::string ui = forced ? lowerAsciiText(trimmedBlanks(forced)) : "";
    if (!ui.empty() && ui != "gtk" && ui != "terminal" && ui != "none") {
        std::fprintf(stderr, "setup: SETUP_UI=%s names no front end (gtk, terminal or none)\n", forced);
        return false;
    }
    if (ui == "none") {
        nobody = true;
        return true;
    }
    const char* answers = platEnv("SETUP_ANSWERS");
    // An answers file, silent mode or a forced terminal leave gtk null and nobody false, and the
    // module is never loaded.
    if ((answers && *answers) || silent || ui == "terminal") return true;
    const char* wayland = platEnv("WAYLAND_DISPLAY");
    const char* x11 = platEnv("DISPLAY");
    bool display = (wayland && *wayland) || (x11 && *x11);
    if (ui.empty() && !display) return true;
    std::string dir = programDir(), why, whyInstalled;
    gtk = startModule(gtkModuleBeside(dir), why);
    // The installed copy is tried only when the copy beside the program is missing; one that
    // exists but fails is not skipped.
    if (!gtk && why.find("not found") != std::string::npos) gtk = startModule(gtkModuleInstalled(dir), whyInstalled);
    // When neither place has the file, the message names both; any other failure of the installed
    // copy is reported as it is.
    if (!gtk && !whyInstalled.empty())
        why = whyInstalled.find("not found") == std::string::npos
                  ? whyInstalled
                  : "setup-gtk.so is neither beside setup (" + dir + ") nor in " + dir + "/" VEXA_MODULE_DIR;
    // Only a forced gtk makes a failed load an error; in automatic mode the run goes on without
    // the module.
    if (gtk || ui.empty()) return true;  // no window: the terminal, or nobody
    std::fprintf(stderr, "setup: SETUP_UI=gtk: the GTK front end cannot start: %s\n",
                 display ? why.c_str() : "no display (neither WAYLAND_DISPLAY nor DISPLAY is set)");
    return false;
}

const GtkFrontEnd* gtkFrontEnd() { return gtk; }

bool nobodyAnswers() { return nobody; }

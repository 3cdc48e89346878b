// What the person running the installer sees: questions (message boxes and
// dialogs), progress windows, the main window, and lines of output.
#pragma once
#include "../base/question.h"
#include "../base/window.h"

// Asks the question on the screen (Windows; posix: the GTK front end's
// windows) or the terminal (posix) and returns the index of the choice taken,
// its fields filled in. With nobody to ask (posix: no terminal, or
// SETUP_UI=none), the default choice, said on standard output, but
// only where defaults are allowed (silent mode): otherwise no answer.
// -1 when no answer came (the input ended, or nobody could answer).
int platAsk(Question& question);
// Whether a question nobody can answer takes its default (1, silent mode) or
// gets no answer (0, the default: a person's agreement is never assumed).
void platAllowDefaultsWithoutPerson(int allow);
// Progress window of a section run (item 1001 text, item 1003 bar).
PlatWindow platProgressOpen(PlatWindow owner, int visible);
// The WAITER window of a drive search (item 1001 text), created without a
// modal loop as a child of owner; shown only when show is 1.
PlatWindow platWaiterOpen(PlatWindow owner, int show);
// Sets item 1001; repaint (not in silent mode) redraws at once.
void platProgressSetText(PlatWindow window, const char* text, int repaint);
void platProgressStep(PlatWindow window);
// Closing twice, or closing a window already gone, does nothing.
void platProgressClose(PlatWindow window);
// Takes and dispatches at most max pending window messages.
void platPumpMessages(int max);
// The main window: the run's backdrop, titled title, which owns every other
// window of the run; hidden until platShowMainWindow. Each time it paints it
// draws the text name() gives (nullptr: none) over the backdrop. run() runs
// once, when the window system is ready (Windows: inside the main window's
// first message), and what it returns is the exit status; closed() runs when
// the window is destroyed before run() ends, and gives the exit status then
// (nullptr where the main window cannot be closed while the script runs).
// posix: chooses who answers the run's questions first (the GTK front end
// draws the window); -1 without running when the forced one cannot start.
struct PlatMainWindowHooks {
    const char* title;
    const char* (*name)();
    int (*run)();
    int (*closed)();
    bool silent;  // nothing is painted before the window is shown
};
int platRunMainWindow(const PlatMainWindowHooks& hooks);
// Ends the window system's services of the run before its last steps
// (Windows: COM, which the shell links needed); posix: nothing.
void platEndWindowServices();
PlatWindow platMainWindow();
void platUpdateMainWindow();
// Shows (show=1) or hides the main window. posix: prints the product name once.
void platShowMainWindow(int show, const char* productName);
// The name to draw has changed: the main window paints again.
void platInvalidateMainWindow();
void platBroadcastSettingChange();
// Writes a diagnostic line for whoever runs the installer (stderr).
void platDiagnostic(const char* text);
// Writes a line of the run's own output (stdout; posix converts to UTF-8).
void platReport(const char* text);
// One of the program's own fixed texts (a dialog's title, "Setup...", "(answers
// file)") as the front end shows it: posix translates it into the person's
// language (UTF-8); Windows and other texts: as given.
std::string platShownText(const std::string& text);
// Called once when the run ends (posix: closes the status line, prints notices).
void platFinishRun();
// A notice of the run for the person, in the person's language (posix:
// a line on standard output; Windows: none, the diagnostic that goes with it
// stands). NoticeKept: folder keeps subject (a number of) entries that the
// install did not make; NoticeNoRecord: no install record of the product
// subject, so nothing in folder is removed.
enum PlatNotice { NoticeKept, NoticeNoRecord };
void platNotice(PlatNotice notice, const char* folder, const char* subject);

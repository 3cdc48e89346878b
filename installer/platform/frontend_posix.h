// Who answers the questions of a run on Linux, chosen once when it starts:
//   the answers file when $SETUP_ANSWERS is set (dialogs/ask.cpp reads it);
//   else the GTK front end when there is a display ($WAYLAND_DISPLAY or
//   $DISPLAY) and its module (setup-gtk.so, beside the program, then in the
//   installed module folder) loads and opens it;
//   else the terminal when one can be opened;
//   else nobody: a question gets no answer (silent mode: its default).
// $SETUP_UI=gtk|terminal|none forces one; silent mode shows no window.
#pragma once
#include "gtk_module.h"
#include <string>

enum FrontEnd { FrontEndTerminal, FrontEndGtk, FrontEndNobody };
// Chooses the run's front end; false (said on standard error) when
// $SETUP_UI names no front end, or forces gtk and GTK cannot start.
// name gives the text drawn on the main window.
bool chooseFrontEnd(bool silent, const char* (*name)());
// The GTK front end when it answers, else nullptr.
const GtkFrontEnd* gtkFrontEnd();
// SETUP_UI=none: no terminal is opened, nobody answers.
bool nobodyAnswers();
// Where the module is looked for, in order: beside the program, then in the
// installed module folder.
std::string gtkModuleBeside(const std::string& programDir);
std::string gtkModuleInstalled(const std::string& programDir);

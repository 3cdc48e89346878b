// The m3dview program: its command line and exit status.
#pragma once

// Runs m3dview with the program's arguments; returns the exit status: 0
// files sound (and pictures written), 1 a file has a fault, 2 arguments
// refused, a file unreadable or a picture that cannot be written.
int runM3dview(int argc, char** argv);

// m3dview: checks and draws the platform's .m3d mesh files.
#include "cli.h"

int main(int argc, char** argv) { return runM3dview(argc, argv); }

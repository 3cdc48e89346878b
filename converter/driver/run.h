// The converter's run: one scene from its project and scene files to the
// .m3d file and, when the scene holds collision boxes, the boxes file.
#pragma once

// Runs the program with its arguments: converts every scene named, in turn,
// each as a run with it alone would. Returns the exit status: 0 when every
// scene was converted whole, 1 when each was converted but one was damaged
// (or, with --strict, missed a texture), -1 when one was not converted or
// the arguments were refused.
int runZorvex(int argc, char** argv);

// Reads the scene image in sceneBuffer and writes its materials, meshes and
// collision tree to the open meshFile; collision boxes are left in their
// table for the boxes file. Throws ConversionStopped past a capacity.
void convertLoadedScene();

// Returns every process-wide table of the converter to its start state.
void resetConverter();

// The converter's run: one scene from its project and scene files to the
// .m3d file and, when the scene holds collision boxes, the boxes file.
#pragma once

// Runs the program with its arguments: converts every scene named, in turn,
// each as a run with it alone would. Returns the exit status: 0 when every
// scene was converted whole, 1 when each was converted but one was damaged
// (or, with --strict, missed a texture), -1 when one was not converted or
// the arguments were refused.
int runZorvex(int argc, char** argv);

// Converts the scene image (sceneData): reads it into the scene tables,
// writes the blocks of the materials its faces name to the open meshFile,
// then cleans each object and writes its mesh block or builds its collision
// volume, and writes the collision tree. Collision boxes are left in their
// table for the boxes file. Throws ConversionStopped past a capacity.
void convertLoadedScene();

// Returns every process-wide table of the converter to its start state.
void resetConverter();

// The boxes file: every collision box with its inner sphere and planes,
// then the pairs of boxes in contact.
#pragma once

// Writes the boxes file of the boxes built (collision/boxes.h); -1 when it
// cannot be created or written.
int writeBoxesFile(const char* path);

// The boxes file.
#include "write/boxfile.h"

#include <cerrno>
#include <cstdarg>
#include <cstdint>
#include <cstdio>

#include "collision/boxes.h"
#include "platform/console.h"
#include "platform/files.h"

// Writes to the boxes file, remembering why the first failed write failed.
static int boxWriteError;
__attribute__((format(printf, 2, 3))) static void put(FILE* file, const char* fmt, ...) {
    va_list ap;
    va_start(ap, fmt);
    // Only the first failure is kept; EIO is recorded when vfprintf fails without setting errno.
    if (vfprintf(file, fmt, ap) < 0 && !boxWriteError) boxWriteError = errno ? errno : EIO;
    va_end(ap);
}

int writeBoxesFile(const char* path) {
    say("creation du fichier boites : %s\n", path);
    FILE* file = fopen(path, "w");
    if (!file) {
        int error = errno;
        say("erreur\n");
        sayCause(error);
        return -1;
    }
    // Cleared for each file, so a failure from an earlier call is not reported again.
    boxWriteError = 0;
    put(file, "%d\n", boxCount);
    int32_t rmin = 0, rmax = 0;
    for (int b = 0; b < boxCount; ++b) {
        const CollisionBox& box = boxes[b];
        progressMark('.');
        int32_t center[3];
        int32_t radius = innerRadius(box, center);
        // rmin and rmax start from the first box and stay 0 when there are no boxes.
        if (b == 0 || radius < rmin) rmin = radius;
        if (b == 0 || radius > rmax) rmax = radius;
        // Centre coordinates print as unsigned hex, so -1 shows as ffffffff; normals are cut to 16
        // bits first, so -1 gives ffff.
        put(file, " %d  %d\n  %x %x %x\n", box.id, radius, (unsigned)center[0], (unsigned)center[1],
            (unsigned)center[2]);
        for (int f = 0; f < 6; ++f)
            put(file, "  %x %x %x %x\n", (unsigned)(uint16_t)box.planeNormal[f][0],
                (unsigned)(uint16_t)box.planeNormal[f][1], (unsigned)(uint16_t)box.planeNormal[f][2],
                (unsigned)box.planeOffset[f]);
    }
    put(file, "\n");
    say("\n");
    int links = 0, onLine = 0;
    // Each pair with i greater than j is tested once; overlapping pairs are written nine to a
    // line, two spaces apart.
    for (int i = 1; i < boxCount; ++i) {
        for (int j = 0; j < i; ++j) {
            if (!boxesOverlap(boxes[i], boxes[j])) continue;
            progressMark('.');
            put(file, "%d %d", i, j);
            ++links;
            if (++onLine == 9) {
                put(file, "\n");
                onLine = 0;
            } else {
                put(file, "  ");
            }
        }
    }
    // The "-1 -1" pair closes the list of contacts.
    put(file, "\n-1 -1\n");
    say("\nnbox=%d nlink=%d rmin=%d rmax=%d\n", boxCount, links, rmin, rmax);
    // The first write error remembered goes to finishOutput, whose result is returned.
    return finishOutput(file, boxWriteError, path);
}

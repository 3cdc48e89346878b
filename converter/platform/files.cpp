// What the two systems share of the converter's file handling.
#include "platform/files.h"

#include <cerrno>
#include <cstring>

#include "platform/console.h"

static int asciiLower(int c) { return c >= 'A' && c <= 'Z' ? c + 32 : c; }

// When one string is a prefix of the other, the loop stops at the shorter one's terminator, and
// the final comparison of *a and *b returns false.
bool sameIgnoringCase(const char* a, const char* b) {
    for (; *a && *b; ++a, ++b)
        if (asciiLower((unsigned char)*a) != asciiLower((unsigned char)*b)) return false;
    return *a == *b;
}

// Only the first error is reported: firstError wins over a failed flush, then the stream's error
// flag, then a failed close. The close always runs, and EIO is reported when errno is 0.
int finishOutput(FILE* f, int firstError, const char* path) {
    int error = firstError;
    if (fflush(f) != 0 && !error) error = errno ? errno : EIO;
    if (ferror(f) && !error) error = EIO;  // failed earlier, reason unknown
    if (fclose(f) != 0 && !error) error = errno ? errno : EIO;
    if (error == 0) return 0;
    say("erreur : ecriture du fichier %s impossible (%s), fichier supprime\n", path, strerror(error));
    remove(path);
    return -1;
}

// Console output and the capacity stop.
#include "platform/console.h"

#include <cstdarg>
#include <cstring>

FILE* consoleOut = stdout;

// True while the last thing printed is a progress character: the line of
// progress characters is open, and a message must not run into it.
static bool progressLineOpen;

void resetConsoleLine() { progressLineOpen = false; }

// Starts a message on a line of its own when it would otherwise follow
// progress characters. A text that begins with a line feed ends that line
// itself.
static void startMessage(const char* fmt) {
    if (progressLineOpen && fmt[0] != '\n') fputc('\n', consoleOut);
    progressLineOpen = false;
}

void say(const char* fmt, ...) {
    startMessage(fmt);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(consoleOut, fmt, ap);
    va_end(ap);
}

void sayCause(int error) { say("cause : %s\n", strerror(error)); }

void progressMark(char mark) {
    fputc(mark, consoleOut);
    progressLineOpen = true;
    fflush(nullptr);
}

void stopConversion(const char* fmt, ...) {
    startMessage(fmt);
    va_list ap;
    va_start(ap, fmt);
    vfprintf(consoleOut, fmt, ap);
    va_end(ap);
    fflush(consoleOut);
    throw ConversionStopped();
}

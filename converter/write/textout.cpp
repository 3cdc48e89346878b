// Buffered text output of the .m3d file.
#include "write/textout.h"

#include <cerrno>
#include <cstdio>


namespace textout {

// Shared with the inline writers in the header (meshChar, meshInt), which call room and then
// append at buffer + used; used is the count of bytes waiting to be written.
char buffer[kBufferBytes];
size_t used;

// Called by room when the next write would pass the end of the buffer; meshFlush empties it and
// resets used to 0, so the write that follows starts at the front.
void flushFull() { meshFlush(); }

// Two decimal digits at a time.
static const char kPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

// Strips four digits per division, then adds the rest by comparison: 123456 becomes 12 with n = 5,
// and 12 >= 10 adds one, giving 6.
static int digitCount(uint32_t v) {
    int n = 1;
    while (v >= 10000) {
        v /= 10000;
        n += 4;
    }
    return n + (v >= 10) + (v >= 100) + (v >= 1000);
}

// Writes at buffer + used without checking for room, so the caller reserves it first (meshInt
// reserves 24, enough for 20 digits and a sign).
void putUnsigned(uint64_t value) {
    // Above 32 bits, digits come one per division into a local array filled from its end, then are
    // copied in reading order.
    if (value > 0xFFFFFFFFu) {  // rare: differences of extreme coordinates
        char digits[24];
        int n = 24;
        do {
            digits[--n] = (char)('0' + value % 10);
            value /= 10;
        } while (value);
        memcpy(buffer + used, digits + n, 24 - n);
        used += 24 - n;
        return;
    }
    uint32_t v = (uint32_t)value;
    // Knowing the length first lets digits be written backwards from end, two per division: 4721
    // gives pair 21 (written '1' then '2'), then 47 is written the same way, leaving "4721".
    int count = digitCount(v);
    char* end = buffer + used + count;
    used += count;
    while (v >= 100) {
        uint32_t pair = v % 100;
        v /= 100;
        *--end = kPairs[2 * pair + 1];
        *--end = kPairs[2 * pair];
    }
    if (v >= 10) {
        *--end = kPairs[2 * v + 1];
        *--end = kPairs[2 * v];
    } else {
        *--end = (char)('0' + v);
    }
}

}  // namespace textout

using textout::buffer;
using textout::kBufferBytes;
using textout::used;

FILE* meshFile;
int meshWriteError;

// Remembers why the first failed write failed.
static void meshWrite(const char* bytes, size_t n) {
    // A short fwrite stores errno, or EIO when errno is 0; later failures leave the first code in
    // place.
    if (fwrite(bytes, 1, n, meshFile) != n && !meshWriteError) meshWriteError = errno ? errno : EIO;
}

void meshFlush() {
    // Without an open file the buffered text is dropped; used is reset either way, so writing can
    // go on.
    if (used && meshFile) meshWrite(buffer, used);
    used = 0;
}

void meshText(const char* text) {
    size_t n = strlen(text);
    // A text longer than half the buffer is not copied: the buffer is flushed first so the order
    // of output holds, then the text is written directly.
    if (n > kBufferBytes / 2) {
        meshFlush();
        meshWrite(text, n);
        return;
    }
    textout::room(n);
    memcpy(buffer + used, text, n);
    used += n;
}

// Hex digits are gathered lowest first, padded with '0' up to six, then copied reversed: 0xabc
// gives "cba000", written as "000abc"; values above 0xffffff give up to eight digits, which
// room(8) covers.
void meshHex6(uint32_t value) {
    textout::room(8);
    static const char kDigits[] = "0123456789abcdef";
    char digits[8];
    int n = 0;
    do {
        digits[n++] = kDigits[value & 15];
        value >>= 4;
    } while (value);
    while (n < 6) digits[n++] = '0';
    while (n) buffer[used++] = digits[--n];
}

// libFuzzer target: the project-file scan for texture search paths.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "platform/console.h"
#include "project/mappaths.h"
#include "run/run.h"

// Each input starts from reset tables, so search paths added by earlier inputs cannot fill the
// kMaxMapPaths slots and turn every later input into a ConversionStopped.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FILE* sink = fopen("/dev/null", "w");
    resetConverter();
    consoleOut = sink;
    try {
        addProjectDirectory("D:\\scenes\\x.prj");
        // Sizes above kProjectScanBytes are cut to that limit, which is as much as scanProjectFile
        // reads, so the int count cannot overflow.
        scanProjectBytes(data, size > (size_t)kProjectScanBytes ? kProjectScanBytes : (int)size);
    } catch (const ConversionStopped&) {
    }
    return 0;
}

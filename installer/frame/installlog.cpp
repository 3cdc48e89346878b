// The install log file. The platform opens it as it opens the run's other
// inputs; it is written with the C library's own file calls, never through
// the platform's logged file calls, so that writing it is never logged.
#include "installlog.h"
#include "../base/log.h"
#include "../platform/files.h"
#include "../platform/ui.h"
#include "../script/runstate.h"
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>

namespace {
FILE* logFile = nullptr;
std::string logPath;
LogTextConversion conversion = nullptr;
bool writeFailed = false;  // said once; the run goes on without its log

// A write that failed (a full disk) is said once on standard error. The log
// is a record for support, not the person's work: the run's exit status
// stays what the run itself made it.
void noteWriteError(int error) {
    if (writeFailed) return;
    writeFailed = true;
    std::string why = error ? std::strerror(error) : "write error";
    platDiagnostic(("setup: the log " + logPath + " (SETUP_LOG) cannot be written: " + why +
                    "; the run goes on without it").c_str());
}

void writeLogLine(const char* line) {
    if (!logFile || writeFailed) return;
    using namespace std::chrono;
    system_clock::time_point now = system_clock::now();
    std::time_t seconds = system_clock::to_time_t(now);
    long millis = static_cast<long>(duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000);
    char stamp[32] = "";
    if (const std::tm* local = std::localtime(&seconds)) std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", local);
    std::string text = conversion ? conversion(line) : std::string(line);
    errno = 0;
    // flushed at once: what a crash leaves is what support needs most
    if (std::fprintf(logFile, "%s.%03ld %s\n", stamp, millis, text.c_str()) < 0 || std::fflush(logFile) != 0)
        noteWriteError(errno);
}
}  // namespace

int openInstallLog(const char* path, LogTextConversion convert) {
    if (!path || !*path) return -1;
    logFile = platOpenLogFile(path);
    if (!logFile) {
        platDiagnostic(("setup: the log " + std::string(path) + " (SETUP_LOG) cannot be opened: " +
                        platFailureText()).c_str());
        return -1;
    }
    logPath = path;
    writeFailed = false;
    conversion = convert;
    setLogWriter(writeLogLine);
    return 0;
}

void closeInstallLog(int exitStatus) {
    if (!logFile) return;
    logLine("run ended: exit status %d (failure flag %d, a failure during the run %d, restart requested %d)",
            exitStatus, static_cast<int>(runState.failure), static_cast<int>(runState.failedDuringRun),
            static_cast<int>(runState.rebootRequested));
    setLogWriter(nullptr);
    errno = 0;
    if (std::fclose(logFile) != 0) noteWriteError(errno);
    logFile = nullptr;
}

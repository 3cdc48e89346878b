// The install record of the run's product.
#include "records.h"
#include "runstate.h"
#include "store.h"
#include "../base/report.h"
#include "../platform/files.h"
#include "../platform/ui.h"
#include <string>

// Noting is switched on (1) only for an installing run, so an uninstall records nothing it
// creates.
void startInstallRecord() { platNoteCreations(runState.uninstallMode ? 0 : 1); }

void finishInstallRecord() {
    // Noting stops before the list is taken. In an uninstall that list is taken and then dropped
    // unused.
    platNoteCreations(0);
    std::vector<PlatNoted> noted = platTakeNoted();
    const char* product = GetVariable("SETUPNAME");
    if (runState.uninstallMode) {
        if (product) pruneInstallRecord(product);
        return;
    }
    // a record that cannot be written leaves an install no uninstall can remove
    if (recordInstall(product, noted) != 0) noteFailure();
}

bool uninstallRecord(const char* command, const char* folder, InstallRecord& record) {
    const char* product = GetVariable("SETUPNAME");
    int loaded = loadInstallRecord(product, record);
    // Above 0 a record was loaded; 0 means none exists and only that case gets the diagnostic. Any
    // result not above 0 still shows the notice unless silent, and ends the run as failed.
    if (loaded > 0) return true;
    std::string where = folder ? platShownPath(folder) : "(no folder)";
    if (loaded == 0)
        reportDiagnostic("%s: no install record of %s; nothing in %s is removed", command,
                         product ? product : "this product (SETUPNAME is not set)", where.c_str());
    if (!runState.silentMode) platNotice(NoticeNoRecord, where.c_str(), product ? product : "");
    noteFailure();  // refused work: the run does not end as a success
    return false;
}

void sayKept(const char* folder, int count) {
    // A count of 0 or less says nothing.
    if (count <= 0) return;
    std::string n = std::to_string(count);
    reportDiagnostic("entries left in place in %s, not made by the install: %d", platShownPath(folder).c_str(), count);
    if (!runState.silentMode) platNotice(NoticeKept, folder, n.c_str());
}

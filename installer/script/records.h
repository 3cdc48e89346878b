// The install record of the run's product (SETUPNAME): noted while an
// install runs and written when it ends; in an uninstall, what binds the
// tree deletions.
#pragma once
#include "../base/window.h"
#include "../fileops/record.h"

// At the start of the run: an installing run notes what it makes.
void startInstallRecord();
// At the end of the run: an installing run adds what it made to its
// product's record; an uninstall drops from it what is gone.
void finishInstallRecord();
// The record of the product SETUPNAME names, for a tree deletion of command
// in an uninstall. false when there is none (said, and the run will end as
// failed): the deletion then removes nothing.
bool uninstallRecord(const char* command, const char* folder, InstallRecord& record);
// Says once (in the person's language, and on standard error and in the
// log) that folder keeps count entries that the install did not make.
void sayKept(const char* folder, int count);

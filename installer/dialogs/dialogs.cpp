// The installer's dialogs as questions, and what their answers write.
#include "dialogs.h"
#include "ask.h"
#include "../base/report.h"
#include "../base/text.h"
#include "../fileops/fileops.h"
#include "../fileops/record.h"
#include "../platform/files.h"
#include "../platform/installed.h"
#include <cstdio>
#include <cstring>

namespace {
// Undefined message keys arrive as null; this turns them into empty text, so no Question field is
// ever built from a null pointer.
std::string textOf(const char* text) { return text ? text : ""; }

// A path without its final separators (a bare "/" stays, as the root).
std::string withoutFinalSeparator(std::string path) {
    while (path.size() > 1 && (path.back() == '\\' || path.back() == '/')) path.pop_back();
    // Only trailing separators go, and never the last byte: "C:\dir\\" gives "C:\dir", "/" stays
    // "/", and "\\" (two backslashes) gives "\".
    return path;
}

// The written forms are checked first without touching the disk: a bare separator, or a letter
// with its colon ("C:\" trimmed to "C:" matches by size 2). Only then are the platform's fixed
// drives compared, ignoring case.
bool isDriveRoot(const std::string& path) {
    std::string p = withoutFinalSeparator(path);
    if (p == "/" || p == "\\" || (p.size() == 2 && p[1] == ':')) return true;
    char roots[32][kPathBytes];
    // Each listed root is compared without its final separators, so a listed "D:\" equals a given
    // "d:".
    int count = platFixedDrives(roots, 32);
    for (int i = 0; i < count; i++)
        if (textEqualNoCase(withoutFinalSeparator(roots[i]), p)) return true;
    return false;
}

// A path is a folder here when the platform can open it as a directory listing; the listing is
// closed at once and nothing is read from it.
bool isFolder(const std::string& path) {
    PlatDirList* list = platOpenDir(path.c_str());
    if (!list) return false;
    platCloseDir(list);
    return true;
}

// Appends the lines to dstdir\qoltress.ini; 1, or 0 when it cannot be opened
// (with the ERROR_OPEN box when box) or written.
int appendSettings(const char* dstdir, const std::string& lines, bool box) {
    // A missing DSTDIR is only written to the diagnostics, even when box asks for the ERROR_OPEN
    // box.
    if (!dstdir) {
        reportDiagnostic("the settings file qoltress.ini cannot be written: DSTDIR is not set");
        return 0;
    }
    char path[kPathBytes];
    // The name is built apart from path so that the box and the diagnostic can still name the file
    // when composePath refuses it as too long.
    std::string name = std::string(dstdir) + "\\qoltress.ini";
    PlatFile* file = nullptr;
    // "a+t" appends in text mode, so lines already in the file stay; a path too long leaves file
    // null and takes the open-failure branch below.
    if (composePath(path, ReportQuietly, "%s\\qoltress.ini", dstdir) == 0) file = platFileOpen(path, "a+t");
    if (!file) {
        if (box) {
            const char* args[] = {name.c_str()};
            reportBox(UnlessSilent, BoxOK, "ERROR_OPEN_TTL", "ERROR_OPEN_MSG", args, 1);
        }
        reportDiagnostic("cannot open the settings file %s", name.c_str());
        return 0;
    }
    int written = platFilePuts(file, lines.c_str());
    // Any nonzero result from platFilePuts, or a failed close, makes the result 0, after the file
    // has been closed either way.
    if (platFileClose(file) != 0 || written != 0) {
        reportDiagnostic("the settings could not all be written to %s", name.c_str());
        return 0;
    }
    return 1;
}
}  // namespace

namespace {
// The names Windows keeps for its devices, whatever extension follows.
bool isDeviceName(const std::string& name) {
    // Only the part before the first dot counts, lowercased and without trailing blanks. Example:
    // "Com3 .txt" gives "com3 ", then "com3", which the four-character rule accepts; "com0" fails
    // because the digit must be 1 to 9.
    std::string base = lowerAsciiText(name.substr(0, name.find('.')));
    while (!base.empty() && base.back() == ' ') base.pop_back();
    for (const char* device : {"con", "prn", "aux", "nul", "conin$", "conout$"})
        if (base == device) return true;
    return base.size() == 4 && (base.compare(0, 3, "com") == 0 || base.compare(0, 3, "lpt") == 0) &&
           base[3] >= '1' && base[3] <= '9';
}
}  // namespace

Refusal folderNameRefusal(const char* name) {
    // The first failing check decides the refusal's kind: "a:b" is RefusalNotAFolderName, while
    // "aux.log" passes here and becomes RefusalReservedName below. A null name is quoted as empty
    // text.
    if (!name || !*name || std::strpbrk(name, "\"*/:<>?\\|")) return refusalOf(RefusalNotAFolderName, name ? name : "");
    std::string n = name;
    bool control = false;
    // Control bytes are those below 32 and 127; bytes from 128 up pass, so UTF-8 names are kept.
    for (unsigned char c : n) control = control || c < 32 || c == 127;
    // "." and ".." name the folder itself and the one above it; Windows drops
    // a final dot or blank, so "x." would be another folder than asked
    if (control || n.back() == '.' || n.back() == ' ' || isDeviceName(n)) return refusalOf(RefusalReservedName, n);
    return Refusal();
}

// A name is valid exactly when folderNameRefusal gives an empty refusal, so both always agree.
bool IsValidFolderName(const char* name) { return folderNameRefusal(name).empty(); }

Refusal destinationRefusal(const std::string& path) {
    std::string p = withoutFinalSeparator(path);
    // Checks that need no disk come first: an empty path, then a root as written. "C:\" is trimmed
    // to "C:" and refused as RefusalDriveRoot before anything is resolved.
    if (p.empty()) return refusalOf(RefusalNoFolderGiven);
    if (isDriveRoot(p)) return refusalOf(RefusalDriveRoot, p);
    // judged on what it names: "/.", "/tmp/..", a link to the root are the root
    std::string resolved;
    // A path that cannot be resolved, or whose resolved form does not open as a folder, is
    // RefusalNoSuchFolder; the writable check is reached only for a real folder.
    if (platResolvePath(p.c_str(), 1, resolved) != 0 || !isFolder(resolved)) return refusalOf(RefusalNoSuchFolder, p);
    // When the resolved path differs, both are shown: if "/tmp/.." resolves to "/", the refusal
    // names "/tmp/.. (/)".
    if (isDriveRoot(resolved)) return refusalOf(RefusalDriveRoot, resolved == p ? p : p + " (" + resolved + ")");
    if (!platDirWritable(resolved.c_str())) return refusalOf(RefusalNotWritable, p);
    return Refusal();
}

// The order of q.choices must match ChooserFolder, ChooserCancel and ChooserNewFolder, since the
// check and ChooseDestination pick choices by those indexes.
Question chooserQuestion(const char* title, const char* newFolderButton, const std::string& path) {
    Question q;
    q.kind = "folder";
    // an undefined text leaves the dialog's own
    q.title = title ? title : "Choose the destination directory";
    // The fallback English title is still stored; titleGiven tells the dialog whether to use it or
    // keep its own.
    q.titleGiven = title != nullptr;
    q.pathLabel = q.title;  // the path line shows the title until a folder is selected
    q.path = path;
    std::string newLabel = newFolderButton ? newFolderButton : "New directory...";
    QuestionChoice folder{"", "OK", 1};
    folder.kind = "folder";
    folder.takesText = true;
    folder.askAgainWhenRefused = false;  // the tree holds only folders that exist
    QuestionChoice cancel{"cancel", "Cancel", 0};
    cancel.kind = "folder";
    QuestionChoice newFolder{"", newLabel, 2};
    newFolder.kind = "newfolder";
    newFolder.takesText = true;  // the name dialog stays open on a bad name
    newFolder.labelGiven = newFolderButton != nullptr;
    q.choices = {folder, cancel, newFolder};
    q.defaultChoice = ChooserCancel;  // nothing chosen: the destination stays
    // A folder answer is judged as a destination and a new-folder answer as a name; Cancel is
    // never refused.
    q.check = [](const Question& question, int choice) -> Refusal {
        if (choice == ChooserFolder) return destinationRefusal(question.answerText);
        if (choice == ChooserNewFolder) return folderNameRefusal(question.answerText.c_str());
        return Refusal();
    };
    return q;
}

Question folderHoldsFilesQuestion(const char* title, const std::string& folder) {
    // the terminal says this fixed text in the person's language
    Question q = messageBoxQuestion(BoxYesNo, title ? title : "Choose the destination directory",
                                    "This folder already holds files; install into it anyway?");
    q.path = folder;
    // The default is the choice whose result is ButtonNo, so the default keeps the destination as
    // it was.
    q.defaultChoice = choiceWithResult(q, ButtonNo);
    return q;
}

bool folderHoldsOthers(const std::string& folder, const char* product) {
    std::string resolved;
    // A folder that cannot be resolved or opened counts as holding nothing of others, so no
    // question is asked about it.
    if (platResolvePath(folder.c_str(), 1, resolved) != 0) return false;
    InstallRecord record;
    // Without a product no record is loaded and record stays as constructed.
    if (product) loadInstallRecord(product, record);
    PlatTreeStatus status;
    PlatTreeDir* dir = platTreeOpen(resolved.c_str(), 0, &status);
    if (!dir) return false;
    bool others = false;
    PlatDirEntry entry;
    // The scan stops at the first entry not recorded as it is now. An entry whose stamp cannot be
    // read is skipped and never counts as another's.
    while (!others && platTreeRead(dir, &entry)) {
        PlatStamp now;
        if (platTreeStampOf(dir, entry.name, &now) != 0) continue;
        others = !recordedAsIs(record, platTreeEntryPath(dir, entry.name), now);
    }
    platTreeClose(dir);
    return others;
}

int ChooseDestination(PlatWindow owner, const char* title, const char* newFolderButton, std::string& path,
                      std::string& why, const char* product) {
    Question q = chooserQuestion(title, newFolderButton, path);
    q.owner = owner;
    int choice = askQuestion(q, why);
    // Negative results from askQuestion (kNoAnswer and the like) go back to the caller unchanged,
    // with why set there.
    if (choice < 0) return choice;
    if (choice == ChooserCancel) return 0;
    // Example: an answer "D:\apps\" becomes "D:\apps" before it is checked or stored.
    std::string chosen = withoutFinalSeparator(q.answerText);
    if (choice == ChooserNewFolder) {
        // below the folder the chooser started from
        char made[kPathBytes];
        // The new folder is joined below the starting path, not below the answer text. A name too
        // long to join, or a failed creation, gives kNoAnswer with the reason in why and leaves
        // path unchanged.
        if (composePath(made, ReportQuietly, "%s\\%s", withoutFinalSeparator(path).c_str(), q.answerText.c_str()) != 0 ||
            platCreateDir(made) < 0) {
            why = "the new folder " + withoutFinalSeparator(path) + "\\" + q.answerText + " cannot be created";
            return kNoAnswer;
        }
        // A folder just made is taken without the holds-files question.
        chosen = made;
    } else if (folderHoldsOthers(chosen, product)) {
        Question ask = folderHoldsFilesQuestion(title, chosen);
        ask.owner = owner;
        int answer = askQuestion(ask, why);
        if (answer < 0) return answer;
        // Any answer but Yes returns 0 as a cancel does, so path keeps its old value.
        if (ask.choices[static_cast<size_t>(answer)].result != ButtonYes) return 0;  // the destination stays
    }
    // path changes only on this successful end.
    path = chosen;
    return 1;
}

int ShowIntroDialog(PlatWindow owner, const IntroTexts& t, std::string& dstdir, std::string& why) {
    Question q;
    q.kind = "intro";
    q.owner = owner;
    q.title = textOf(t.appTitle);
    q.heading = textOf(t.introTitle);
    q.text = textOf(t.intro);
    q.pathLabel = textOf(t.destinationLabel);
    q.path = dstdir;
    QuestionChoice change{"change", textOf(t.changeButton), 2};
    // Choosing Change runs act and the intro is asked again instead of ending.
    change.keepsOpen = true;
    q.choices = {{"continue", textOf(t.continueButton), 1}, {"abort", textOf(t.abortButton), 0}, change};
    // copies: the texts may change while the intro is open
    bool titleDefined = t.chooserTitle != nullptr, newFolderDefined = t.newFolderButton != nullptr;
    std::string chooserTitle = textOf(t.chooserTitle), newFolderText = textOf(t.newFolderButton);
    bool productDefined = t.product != nullptr;
    std::string product = textOf(t.product);
    // The captured copies keep the chooser's texts alive after t's pointers change. The chooser
    // opens with no owner window. A negative result makes act return false with question.path
    // untouched; a cancel returns true with the path unchanged.
    q.act = [=](Question& question, int, std::string& reason) {
        std::string path = question.path;
        int result = ChooseDestination(nullptr, titleDefined ? chooserTitle.c_str() : nullptr,
                                       newFolderDefined ? newFolderText.c_str() : nullptr, path, reason,
                                       productDefined ? product.c_str() : nullptr);
        if (result < 0) return false;
        question.path = path;
        return true;
    };
    int choice = askQuestion(q, why);
    dstdir = q.path;  // a folder chosen stays chosen, whatever ends the dialog
    if (choice < 0) return choice;
    return q.choices[static_cast<size_t>(choice)].result;
}

int ShowLicence(PlatWindow owner, const LicenceTexts& texts, const char* file, std::string& why) {
    Question q;
    q.kind = "licence";
    q.owner = owner;
    q.title = "Licence Agreement";
    q.choices = {{"agree", "Agree", 1}, {"disagree", "Disagree", 0}};
    // the dialog's own texts unless the licence is read
    q.titleGiven = q.textGiven = q.choices[0].labelGiven = q.choices[1].labelGiven = false;
    // the whole file, as it stands; a licence longer than this is not one
    const size_t kLongestLicence = 16u << 20;
    // Everything is first marked as not given, so an unreadable or missing file shows the dialog's
    // own texts. Only a file actually read switches these to the caller's texts below.
    PlatFile* f = file ? platFileOpen(file, "rb") : nullptr;
    bool read = false;
    if (f) {
        std::string text;
        char buffer[8192];
        size_t n;
        while (text.size() <= kLongestLicence && (n = platFileRead(f, buffer, sizeof buffer)) > 0) text.append(buffer, n);
        platFileClose(f);
        // Chunks are read only while the text is within the limit of 16,777,216 bytes, so at most
        // one 8192-byte chunk more is held. A 20 MB file stops just past the limit and lands here.
        if (text.size() > kLongestLicence) {
            reportDiagnostic("ShowFile: %s is longer than 16 MB; it is not shown", file);
        } else {
            read = true;
            // a UTF-8 licence with a byte-order mark: as the platform shows UTF-8
            q.text = startsWithUtf8Bom(text.c_str()) ? platTextFromUtf8(text.substr(3)) : text;
        }
    } else {
        reportDiagnostic("ShowFile: cannot read the licence file %s", file ? file : "(none given)");
    }
    if (read) {
        // an undefined button text leaves the dialog's own
        if (texts.agree) q.choices[0].label = texts.agree;
        // When the licence is read, a null title becomes an empty title that is still marked as
        // given.
        if (texts.disagree) q.choices[1].label = texts.disagree;
        q.choices[0].labelGiven = texts.agree != nullptr;
        q.choices[1].labelGiven = texts.disagree != nullptr;
        q.title = textOf(texts.title);
        q.titleGiven = q.textGiven = true;
    }
    int choice = askQuestion(q, why);
    if (choice < 0) return choice;
    return q.choices[static_cast<size_t>(choice)].result;
}

int ChooseSetupType(PlatWindow owner, const char* const types[kSetupTypes], std::string& chosen, std::string& why) {
    Question q;
    q.kind = "setuptype";
    q.owner = owner;
    q.title = "Make a choice :";  // the dialog's own title
    q.titleGiven = false;
    q.numbered = true;
    // each entry keeps its own key, so a gap in the keys cannot shift a choice
    std::vector<int> keys;
    for (int n = 0; n < kSetupTypes; n++)
        if (types[n]) {
            q.choices.push_back({"", types[n], 1});
            keys.push_back(n);
        }
    // With nothing to offer, the function returns 1 at once: no question is asked and chosen is
    // left as it was.
    if (keys.empty()) {
        reportDiagnostic("SetupType: no setup type is defined (SETUPTYPE0 to SETUPTYPE9): nothing to choose");
        return 1;
    }
    QuestionChoice abort{"abort", "Abort", 0};
    abort.labelGiven = false;
    q.choices.push_back(abort);
    int choice = askQuestion(q, why);
    if (choice < 0) return choice;
    // Every index past the types is the Abort choice, which was appended last.
    if (static_cast<size_t>(choice) >= keys.size()) return 0;
    chosen = types[keys[static_cast<size_t>(choice)]];
    return 1;
}

int GetVexaSettings(PlatWindow owner, const SettingsTexts& texts, const char* dstdir, const char* languageName,
                    std::string& why) {
    Question q;
    q.kind = "settings";
    q.owner = owner;
    q.title = textOf(texts.title);
    q.fields = {{"nickname", textOf(texts.nickname), "nick", false, 255},
                {"email", textOf(texts.email), "", false, 255},
                {"information", textOf(texts.information), "1", true, 0}};
    QuestionChoice ok{"ok", "OK", 1};
    ok.labelGiven = false;
    q.choices = {ok};  // no Cancel: the form ends only through OK
    int choice = askQuestion(q, why);
    if (choice < 0) return choice;
    // Answers are cut to 255 bytes here whatever the dialog or the answers file supplied.
    std::string nickname = q.fields[0].value.substr(0, 255);
    std::string email = q.fields[1].value.substr(0, 255);
    // Only a checkbox value of exactly "1" means registering; the form's result is whatever the
    // settings write returns, 1 or 0.
    return WriteVexaSettings(dstdir, nickname.c_str(), email.c_str(), languageName, q.fields[2].value == "1");
}

int WriteVexaSettings(const char* dstdir, const char* nickname, const char* email, const char* languageName,
                      bool registering) {
    std::string lines = "DefaultName " + EscapeConfigValue(nickname) + "\n";
    lines += "DefaultEmail " + EscapeConfigValue(email) + "\n";
    lines += "DefaultLanguage " + textOf(languageName) + "\n";
    lines += registering ? "Registering Yes\n" : "Registering No\n";
    return appendSettings(dstdir, lines, true);
}

int WriteSilentSettings(const char* dstdir, const char* languageName) {
    // box is false here, so a file that cannot be opened is only noted in the diagnostics.
    return appendSettings(dstdir, "DefaultLanguage " + textOf(languageName) + "\nRegistering Yes\n", false);
}

std::string EscapeConfigValue(const char* text) {
    std::string out;
    // A null text gives an empty result.
    for (const char* p = text ? text : ""; *p; p++) {
        unsigned char c = static_cast<unsigned char>(*p);
        if (c == '\n') {
            out += "\\n";
        } else if (c == ' ' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c >= 33 && c <= 127) {
            out += static_cast<char>(c);
        } else {
            // the byte as a signed number, right-aligned in three places, cut to four characters
            char number[16];
            std::snprintf(number, sizeof number, "\\%3d", static_cast<int>(static_cast<signed char>(c)));
            out.append(number, 4);
        }
    }
    return out;
}

int GetSMTPServer(PlatWindow owner, std::string& server, std::string& why) {
    Question q;
    q.kind = "smtp";
    q.owner = owner;
    // the dialog's own texts
    q.title = "SMTP server";
    q.text = "Fill in the blank with your SMTP server.";
    q.titleGiven = q.textGiven = false;
    q.fields = {{"smtp", "SMTP server", "mail", false, 255}};
    q.fields[0].labelGiven = false;
    QuestionChoice ok{"ok", "OK", 1};
    ok.labelGiven = false;
    q.choices = {ok};  // no Cancel: the form ends only with a server
    // Only an empty server is refused, so the form stays open until something is typed.
    q.check = [](const Question& question, int) -> Refusal {
        return question.fields[0].value.empty() ? refusalOf(RefusalNoMailServer) : Refusal();
    };
    int choice = askQuestion(q, why);
    if (choice < 0) return choice;
    // The server is cut to 255 bytes, as the settings answers are.
    server = q.fields[0].value.substr(0, 255);
    return 1;
}

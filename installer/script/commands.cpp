// The command table and the executor.
#include "commands.h"
#include "handlers.h"
#include "messages.h"
#include "runstate.h"
#include "store.h"
#include "../base/format.h"
#include "../base/report.h"
#include "../base/text.h"

namespace {
// Message keys, by the commands that show them. A copy or a move shows its
// progress, asks its Yes/No question when it fails, and refuses a path longer
// than 259 characters in a box titled ERROR_TTL.
const MessageKey kNoKeys[] = {{}};
// Each list ends with an empty row whose name is nullptr, and readers of a list stop there;
// kNoKeys holds only that end row, for commands that show no key. The number in a row is how many
// texts fill the key's %s conversions, so CREATING_DIR_MSG and ERROR_CRDIR_MSG are each given one
// text.
const MessageKey kMkDirKeys[] = {{"CREATING_DIR_MSG", 1, KeyNeeded},
                                 {"ERROR_COPY_TTL", kShownAsWritten, KeyNeeded},
                                 {"ERROR_CRDIR_MSG", 1, KeyNeeded},
                                 {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                 {}};
// Shared by the five rows CopyA, Copy, CopyS, CopyD and CopyDir2Dest, so a key added here is
// expected of every script that uses any of them; COPY_MSG is given one text, ERROR_COPY_MSG two.
const MessageKey kCopyKeys[] = {{"COPY_MSG", 1, KeyNeeded},
                                {"ERROR_COPY_TTL", kShownAsWritten, KeyNeeded},
                                {"ERROR_COPY_MSG", 2, KeyNeeded},
                                {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                {}};
// The move counterpart of kCopyKeys, shared by the four rows MoveA, Move, MoveS and MoveD, with
// the same counts of texts.
const MessageKey kMoveKeys[] = {{"MOVE_MSG", 1, KeyNeeded},
                                {"ERROR_MOVE_TTL", kShownAsWritten, KeyNeeded},
                                {"ERROR_MOVE_MSG", 2, KeyNeeded},
                                {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                {}};
// Used only by ImportOldVexa: the copy failure keys without the COPY_MSG progress key, so that
// command shows no progress text of its own.
const MessageKey kImportKeys[] = {{"ERROR_COPY_TTL", kShownAsWritten, KeyNeeded},
                                  {"ERROR_COPY_MSG", 2, KeyNeeded},
                                  {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                  {}};
// Register's progress key and both of its failure messages take one text each.
const MessageKey kRegisterKeys[] = {{"REGISTERING_MSG", 1, KeyNeeded},
                                    {"ERROR_LOAD_DLL", 1, KeyNeeded},
                                    {"ERROR_REG_DLL", 1, KeyNeeded},
                                    {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                    {}};
// Used only by Unregister, which has failure messages but no progress key, unlike Register above.
const MessageKey kUnregisterKeys[] = {{"ERROR_LOAD_DLL", 1, KeyNeeded},
                                      {"ERROR_UREG_DLL", 1, KeyNeeded},
                                      {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                      {}};
// MkPgmGroup shows only its progress text, filled with one text.
const MessageKey kGroupKeys[] = {{"CREATEPGMGROUP_MSG", 1, KeyNeeded}, {}};
// Shared by the four rows that make a shortcut: MkLink, CreateSourceLink, CreateDesktopLink and
// CreateStartLink; the Destroy rows use kNoKeys.
const MessageKey kLinkKeys[] = {{"CREATELINK_MSG", 1, KeyNeeded}, {}};
// AddPartition's box: a title shown as written and a message given one text; kSettingsKeys lists
// the same pair again.
const MessageKey kPartitionKeys[] = {{"ERROR_OPEN_TTL", kShownAsWritten, KeyNeeded},
                                     {"ERROR_OPEN_MSG", 1, KeyNeeded},
                                     {}};
// a section that cannot be found
const MessageKey kSectionKeys[] = {{"ERROR_INI_INC", 0, KeyOnScriptFault},
                                   {"ERROR_TTL", kShownAsWritten, KeyOnScriptFault},
                                   {}};
// ApplyOnFiles always needs its search progress key, but its ERROR_INI_INC pair only for a script
// fault, the same pair kSectionKeys gives goto, ParseFile and Include.
const MessageKey kSearchKeys[] = {{"SEARCHING_FILES_MSG", 1, KeyNeeded},
                                  {"ERROR_INI_INC", 0, KeyOnScriptFault},
                                  {"ERROR_TTL", kShownAsWritten, KeyOnScriptFault},
                                  {}};
// an If or Else whose end is missing
const MessageKey kBlockKeys[] = {{"ERROR_SYNTAX", 1, KeyOnScriptFault},
                                 {"ERROR_TTL", kShownAsWritten, KeyOnScriptFault},
                                 {}};
// ShowFile's licence box: the title is shown as written, while the two button labels are formats
// that are given no text.
const MessageKey kLicenceKeys[] = {{"LICENCE_TTL", kShownAsWritten, KeyNeeded},
                                   {"LICENCEOK_BTN", 0, KeyNeeded},
                                   {"LICENCECANCEL_BTN", 0, KeyNeeded},
                                   {}};
// the chooser's texts are set as progress texts are: formats given nothing
const MessageKey kIntroKeys[] = {{"APP_TITTLE", kShownAsWritten, KeyNeeded},
                                 {"INTRO_TTL", kShownAsWritten, KeyNeeded},
                                 {"INTRO", kShownAsWritten, KeyNeeded},
                                 {"INTROOK_BTN", kShownAsWritten, KeyNeeded},
                                 {"INTROCANCEL_BTN", kShownAsWritten, KeyNeeded},
                                 {"INTROCHDIR_BTN", kShownAsWritten, KeyNeeded},
                                 {"STATICINSTALLDIR", kShownAsWritten, KeyNeeded},
                                 {"NEWDIR_TTL", 0, KeyNeeded},
                                 {"NEWDIR_BTN", 0, KeyNeeded},
                                 {"ERROR_DIALOG_MSG", 0, KeyNeeded},
                                 {"ERROR_TTL", kShownAsWritten, KeyNeeded},
                                 {}};
// the list of setup types is numbered from SETUPTYPE0 without a gap
const MessageKey kSetupTypeKeys[] = {{"SETUPTYPE0", kShownAsWritten, KeyNeeded},
                                     {"SETUPTYPE1", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE2", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE3", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE4", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE5", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE6", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE7", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE8", kShownAsWritten, KeyOptional},
                                     {"SETUPTYPE9", kShownAsWritten, KeyOptional},
                                     {"ABORT_MSG", 0, KeyNeeded},
                                     {"SETUPNAME", kShownAsWritten, KeyNeeded},
                                     {}};
// GetVexaSettings' keys; ABORT_MSG and SETUPNAME are listed in kSetupTypeKeys as well, with the
// same use.
const MessageKey kSettingsKeys[] = {{"VEXASETTING_TTL", kShownAsWritten, KeyNeeded},
                                    {"STATICNICK", kShownAsWritten, KeyNeeded},
                                    {"STATICEMAIL", kShownAsWritten, KeyNeeded},
                                    {"STATICINFOCHECK", kShownAsWritten, KeyNeeded},
                                    {"ERROR_OPEN_TTL", kShownAsWritten, KeyNeeded},
                                    {"ERROR_OPEN_MSG", 1, KeyNeeded},
                                    {"ABORT_MSG", 0, KeyNeeded},
                                    {"SETUPNAME", kShownAsWritten, KeyNeeded},
                                    {}};

// Variables read besides the arguments, and written besides a named one.
const char* const kNone[] = {nullptr};
// Each list below ends with nullptr, and kNone holds only that end; kSrc is read by CopyS and
// MoveS.
const char* const kSrc[] = {"SRCDIR", nullptr};
// Read by eight rows (CopyD, MoveD, Register, AddPartition, Run, GetTempFileName, GetVexaSettings,
// IsVexaUpdated), and used as the sets list of IShowInstallDlg and ApplyOnFiles, the two rows that
// write DSTDIR.
const char* const kDst[] = {"DSTDIR", nullptr};
// Read by Copy, Move, CopyDir2Dest and ImportOldVexa.
const char* const kSrcDst[] = {"SRCDIR", "DSTDIR", nullptr};
// Read by MkLink; kSourceLink adds SRCDIR for CreateSourceLink, and kLink drops PROGRAMGROUP for
// the desktop and start shortcuts.
const char* const kGroupLink[] = {"DSTDIR", "LINKARG", "PROGRAMGROUP", nullptr};
const char* const kSourceLink[] = {"SRCDIR", "DSTDIR", "LINKARG", "PROGRAMGROUP", nullptr};
const char* const kLink[] = {"DSTDIR", "LINKARG", nullptr};
// Written by all four shortcut rows, besides any variable one of their arguments names.
const char* const kLinkSets[] = {"LINKARG", nullptr};
// Read by six rows: Deltree, DelPgmGroup, ShowWindow, DeleteAllFiles, DestroyDesktopLink and
// DestroyStartLink.
const char* const kSetupName[] = {"SETUPNAME", nullptr};
// IShowInstallDlg reads both and writes DSTDIR back through kDst.
const char* const kDstProduct[] = {"DSTDIR", "SETUPNAME", nullptr};
const char* const kAppVersion[] = {"APP_VERSION", nullptr};
// The nine variables GetSystemVars writes; the lower-case languagefile is matched as written.
const char* const kSystemVars[] = {"SYSDIR",      "WINDIR",       "SRCDIR",          "DSTDIR",       "PROGRAMFILES",
                                   "WINDOWSTEMP", "NETSCAPEPATH", "NETSCAPEDEFAULT", "languagefile", nullptr};
// ParseFile writes these two besides running its section.
const char* const kParseSets[] = {"TempLine", "TempStripped", nullptr};
// This and the lists after it each serve one row: DetectVEXA, SetupType, GetSMTPServer, GetVersion
// and MkStr each write the one name their list holds.
const char* const kVexaPath[] = {"VEXApath", nullptr};
const char* const kSetupTypeSets[] = {"SETUPTYPE", nullptr};
const char* const kServer[] = {"STMPServer", nullptr};
const char* const kMajmin[] = {"MAJMIN", nullptr};
const char* const kQtstr[] = {"QTSTR", nullptr};

// the traits of the commands that store the condition but leave it as it
// was in silent mode (message boxes)
const unsigned TraitConditionUnlessSilent = TraitCondition | TraitSilentKeepsCondition;
}  // namespace

// All three show only for a fault of the script itself: ERROR_INI_SYNTAX is given one text,
// ERROR_INI_INC none, and ERROR_TTL is their title, shown as written.
const MessageKey runnerKeys[] = {{"ERROR_TTL", kShownAsWritten, KeyOnScriptFault},
                                 {"ERROR_INI_SYNTAX", 1, KeyOnScriptFault},
                                 {"ERROR_INI_INC", 0, KeyOnScriptFault},
                                 {}};

// ORDER COMMANDS: same order and codes as CommandCode.
// {code, word, handler, least arguments, arguments, keys, reads, sets, traits}
const CommandRow commandTable[] = {
    {CmdMkDir, "MkDir", doMkDir, 1, {ArgValue, ArgValue}, kMkDirKeys, kNone, kNone, 0},
    {CmdCopyA, "CopyA", doCopyA, 2, {ArgValue, ArgValue}, kCopyKeys, kNone, kNone, 0},
    {CmdCopy, "Copy", doCopy, 1, {ArgValue, ArgValue}, kCopyKeys, kSrcDst, kNone, 0},
    {CmdCopyS, "CopyS", doCopyS, 2, {ArgValue, ArgValue}, kCopyKeys, kSrc, kNone, 0},
    {CmdCopyD, "CopyD", doCopyD, 2, {ArgValue, ArgValue}, kCopyKeys, kDst, kNone, 0},
    {CmdMoveA, "MoveA", doMoveA, 2, {ArgValue, ArgValue}, kMoveKeys, kNone, kNone, 0},
    {CmdMove, "Move", doMove, 1, {ArgValue, ArgValue}, kMoveKeys, kSrcDst, kNone, 0},
    {CmdMoveS, "MoveS", doMoveS, 2, {ArgValue, ArgValue}, kMoveKeys, kSrc, kNone, 0},
    {CmdMoveD, "MoveD", doMoveD, 2, {ArgValue, ArgValue}, kMoveKeys, kDst, kNone, 0},
    {CmdRegister, "Register", doRegister, 1, {ArgValue, ArgUnused}, kRegisterKeys, kDst, kNone, 0},
    {CmdMkPgmGroup, "MkPgmGroup", doMkPgmGroup, 1, {ArgValue, ArgUnused}, kGroupKeys, kNone, kNone, 0},
    {CmdMkLink, "MkLink", doMkLink, 2, {ArgValue, ArgValue}, kLinkKeys, kGroupLink, kLinkSets, 0},
    {CmdCopyDir2Dest, "CopyDir2Dest", doCopyDir2Dest, 1, {ArgValue, ArgUnused}, kCopyKeys, kSrcDst, kNone, 0},
    {CmdCreateSourceLink, "CreateSourceLink", doCreateSourceLink, 2, {ArgValue, ArgValue}, kLinkKeys, kSourceLink, kLinkSets, 0},
    {CmdAddPartition, "AddPartition", doAddPartition, 1, {ArgValue, ArgUnused}, kPartitionKeys, kDst, kNone, 0},
    {CmdSet, "set", doSet, 2, {ArgVariable, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdGet, "get", doGet, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdGoto, "goto", doGoto, 1, {ArgSection, ArgUnused}, kSectionKeys, kNone, kNone, TraitRunsSection},
    {CmdQuit, "quit", doQuit, 1, {ArgMessage, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdShowFile, "ShowFile", doShowFile, 1, {ArgFile, ArgUnused}, kLicenceKeys, kNone, kNone, TraitCondition},
    {CmdGetSystemVars, "GetSystemVars", doGetSystemVars, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kSystemVars, 0},
    {CmdIShowInstallDlg, "IShowInstallDlg", doIShowInstallDlg, 0, {ArgUnused, ArgUnused}, kIntroKeys, kDstProduct, kDst, TraitCondition},
    {CmdIf, "If", doIf, 0, {ArgUnused, ArgUnused}, kBlockKeys, kNone, kNone, TraitCondition},
    {CmdElse, "Else", doElse, 0, {ArgUnused, ArgUnused}, kBlockKeys, kNone, kNone, TraitCondition},
    {CmdEndif, "Endif", doEndif, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdExist, "Exist", doExist, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdApplyOnFiles, "ApplyOnFiles", doApplyOnFiles, 2, {ArgValue, ArgSection}, kSearchKeys, kNone, kDst, TraitCondition | TraitRunsSection},
    {CmdReturn, "Return", doReturn, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdMsgBoxOK, "MsgBoxOK", doMsgBoxOK, 1, {ArgMessage, ArgValue}, kNoKeys, kNone, kNone, TraitConditionUnlessSilent},
    {CmdMsgBoxOKCancel, "MsgBoxOKCancel", doMsgBoxOKCancel, 1, {ArgMessage, ArgValue}, kNoKeys, kNone, kNone, TraitConditionUnlessSilent},
    {CmdDetectTCPIP, "DetectTCPIP", doDetectTCPIP, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdStrcat, "Strcat", doStrcat, 2, {ArgVariable, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdStrcmp, "Strcmp", doStrcmp, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdRun, "Run", doRun, 1, {ArgValue, ArgValue}, kNoKeys, kDst, kNone, 0},
    {CmdDelete, "Delete", doDelete, 1, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdUnregister, "Unregister", doUnregister, 1, {ArgValue, ArgValue}, kUnregisterKeys, kNone, kNone, 0},
    {CmdDeltree, "Deltree", doDeltree, 1, {ArgValue, ArgValue}, kNoKeys, kSetupName, kNone, 0},
    {CmdGetPgmGroup, "GetPgmGroup", doGetPgmGroup, 1, {ArgVariable, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdDelPgmGroup, "DelPgmGroup", doDelPgmGroup, 1, {ArgValue, ArgUnused}, kNoKeys, kSetupName, kNone, 0},
    {CmdSetUninstall, "SetUninstall", doSetUninstall, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdRegisterFont, "RegisterFont", doRegisterFont, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdUnregisterFont, "UnregisterFont", doUnregisterFont, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdFindInFile, "FindInFile", doFindInFile, 2, {ArgValue, ArgFile}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdParseFile, "ParseFile", doParseFile, 2, {ArgFile, ArgSection}, kSectionKeys, kNone, kParseSets, TraitRunsSection},
    {CmdDetectVEXA, "DetectVEXA", doDetectVEXA, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kVexaPath, TraitCondition},
    {CmdAppendFile, "AppendFile", doAppendFile, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdGetTempFileName, "GetTempFileName", doGetTempFileName, 1, {ArgVariable, ArgUnused}, kNoKeys, kDst, kNone, 0},
    {CmdInclude, "Include", doInclude, 2, {ArgScript, ArgSection}, kSectionKeys, kNone, kNone, TraitCondition | TraitRunsSection},
    {CmdDelUninstall, "DelUninstall", doDelUninstall, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdSetupType, "SetupType", doSetupType, 0, {ArgUnused, ArgUnused}, kSetupTypeKeys, kNone, kSetupTypeSets, TraitCondition},
    {CmdClr, "Clr", doClr, 1, {ArgVariable, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdStricmp, "Stricmp", doStricmp, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdMsgBoxYESNO, "MsgBoxYESNO", doMsgBoxYESNO, 1, {ArgMessage, ArgValue}, kNoKeys, kNone, kNone, TraitConditionUnlessSilent},
    {CmdRunWait, "RunWait", doRunWait, 1, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdCleanRegistry, "CleanRegistry", doCleanRegistry, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdShowWindow, "ShowWindow", doShowWindow, 0, {ArgUnused, ArgUnused}, kNoKeys, kSetupName, kNone, 0},
    {CmdHideWindow, "HideWindow", doHideWindow, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdCD, "CD", doCD, 1, {ArgWord, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdGetVexaSettings, "GetVexaSettings", doGetVexaSettings, 0, {ArgUnused, ArgUnused}, kSettingsKeys, kDst, kNone, TraitCondition},
    {CmdGetSMTPServer, "GetSMTPServer", doGetSMTPServer, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kServer, TraitCondition},
    {CmdIsVexaUpdated, "IsVexaUpdated", doIsVexaUpdated, 1, {ArgValue, ArgUnused}, kNoKeys, kDst, kNone, TraitCondition},
    {CmdIsVexaRunning, "IsVexaRunning", doIsVexaRunning, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdImportOldVexa, "ImportOldVexa", doImportOldVexa, 2, {ArgValue, ArgValue}, kImportKeys, kSrcDst, kNone, 0},
    {CmdDeleteAllFiles, "DeleteAllFiles", doDeleteAllFiles, 1, {ArgValue, ArgUnused}, kNoKeys, kSetupName, kNone, 0},
    {CmdCheckForDLL, "CheckForDLL", doCheckForDLL, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdIsMini, "IsMini", doIsMini, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdSetText, "SetText", doSetText, 1, {ArgMessage, ArgUnused}, kNoKeys, kNone, kNone, 0},
    {CmdQuiterr, "quiterr", doQuiterr, 1, {ArgMessage, ArgValue}, kNoKeys, kNone, kNone, 0},
    {CmdIsSilent, "IsSilent", doIsSilent, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdInstallSuccess, "InstallSuccess", doInstallSuccess, 0, {ArgUnused, ArgUnused}, kNoKeys, kAppVersion, kNone, 0},
    {CmdCreateDesktopLink, "CreateDesktopLink", doCreateDesktopLink, 2, {ArgValue, ArgValue}, kLinkKeys, kLink, kLinkSets, 0},
    {CmdDestroyDesktopLink, "DestroyDesktopLink", doDestroyDesktopLink, 1, {ArgValue, ArgUnused}, kNoKeys, kSetupName, kNone, 0},
    {CmdIsSpace, "IsSpace", doIsSpace, 0, {ArgUnused, ArgUnused}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdCreateStartLink, "CreateStartLink", doCreateStartLink, 2, {ArgValue, ArgValue}, kLinkKeys, kLink, kLinkSets, 0},
    {CmdDestroyStartLink, "DestroyStartLink", doDestroyStartLink, 1, {ArgValue, ArgUnused}, kNoKeys, kSetupName, kNone, 0},
    {CmdGetVersion, "GetVersion", doGetVersion, 2, {ArgFile, ArgValue}, kNoKeys, kNone, kMajmin, 0},
    {CmdIsGreater, "IsGreater", doIsGreater, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdIsLower, "IsLower", doIsLower, 2, {ArgValue, ArgValue}, kNoKeys, kNone, kNone, TraitCondition},
    {CmdMkStr, "MkStr", doMkStr, 1, {ArgValue, ArgUnused}, kNoKeys, kNone, kQtstr, 0},
};
// Derived from the array itself, so findCommand and commandRow scan exactly the rows listed,
// however many there are.
const int commandCount = static_cast<int>(sizeof commandTable / sizeof commandTable[0]);
// Codes run from 0 to 80 with 13 and 27 skipped, which makes 79 codes. From index 13 on, a row's
// index falls behind its code: index 13 holds CmdCreateSourceLink (14) and index 78 holds CmdMkStr
// (80). Rows must therefore be found by code and never indexed by it. Adding or dropping a row
// breaks the build here until this count and the enum are changed together.
static_assert(sizeof commandTable / sizeof commandTable[0] == 79, "79 commands");

// A linear, case-insensitive scan: "mkdir", "MkDir" and "MKDIR" all give CmdMkDir (0). It returns
// the row's code rather than the loop index because of the gaps in the codes.
int findCommand(const char* word) {
    for (int i = 0; i < commandCount; i++)
        if (textEqualNoCase(commandTable[i].word, word)) return commandTable[i].code;
    // parseScriptLine reads any negative result as an unknown word.
    return -1;
}

// Searches by code for the same reason; 13, 27, a negative code and any code above 80 all give
// nullptr.
const CommandRow* commandRow(int code) {
    for (int i = 0; i < commandCount; i++)
        if (commandTable[i].code == code) return &commandTable[i];
    return nullptr;
}

namespace {
// Keeps a copy of an argument in the call; nullptr stays nullptr.
const char* keep(CommandCall& call, int slot, const char* text) {
    // An absent value is kept as nullptr and not turned into empty text, so a handler can still
    // tell the two apart.
    if (!text) return nullptr;
    // Slots 0 and 1 hold the values and slots 2 and 3 the tokens. Copying into the call's own
    // strings separates them from the caller's line buffer and from the variable store.
    call.copies[slot] = text;
    // The pointer stays valid while the call lives, because each slot is assigned only once, here.
    return call.copies[slot].c_str();
}
}  // namespace

void ExecuteCommand(PlatWindow progress, const char* value1, const char* value2, const char* token1,
                    const char* token2, int code, bool bare1, bool bare2) {
    // An unknown code returns without running anything and without reporting anything.
    const CommandRow* row = commandRow(code);
    if (!row || !row->handler) return;  // every row has its handler (the table test says so)
    // every argument is read before any result is written
    CommandCall call;
    call.progress = progress;
    // Values keep nullptr for a missing argument; handlers must check value[] before they read it.
    call.value[0] = keep(call, 0, value1);
    call.value[1] = keep(call, 1, value2);
    // Tokens never stay nullptr: a missing one becomes empty text, so handlers may read token[]
    // without a check.
    call.token[0] = keep(call, 2, token1 ? token1 : "");
    call.token[1] = keep(call, 3, token2 ? token2 : "");
    // The bare flags pass through as the caller gives them; parseScriptLine leaves them true for a
    // missing argument.
    call.bare[0] = bare1;
    call.bare[1] = bare2;
    // The call, with every copy in it, ends when the handler returns, so a handler must make its
    // own copy of any value or token it keeps beyond that.
    row->handler(call);
}

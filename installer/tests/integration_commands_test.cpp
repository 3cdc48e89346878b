// Shortcuts and program groups, programs, libraries, fonts and the network
// probes, on the recording platform.
#include "command_fixture.h"
#include "frame/startup.h"
#include "platform/recording/recording.h"
#include "script/runstate.h"
#include "script/store.h"
#include "system/programs.h"
#include <algorithm>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// The shell folders of the recording platform; every expected shortcut and group path is built by
// appending to these, so the checks follow whatever folders the recording layer reports.
const std::string programs = recording::kProgramsFolder;
const std::string desktop = recording::kDesktopFolder;
const std::string startup = recording::kStartupFolder;

// "target|workdir|arguments" of the shortcut in file, or "<none>".
std::string link(const std::string& file) {
    // Joining with "|" lets one comparison check target, working directory and arguments together.
    // An empty argument list leaves a trailing bar, as in "C:\dst\docs\readme.txt|C:\dst|".
    recording::RecordedShortcut s;
    // A missing shortcut gives the marker string, so a failed check prints something readable
    // instead of empty fields.
    if (!recording::shortcut(file, s)) return "<none>";
    return s.target + "|" + s.workDir + "|" + s.arguments;
}

// Looks for an exact entry anywhere in the recording platform's call log. Entries are written as
// the call with its quoted arguments followed by "= result", so the string must match character
// for character, including the result.
bool called(const std::string& call) {
    const auto& calls = recording::calls();
    return std::find(calls.begin(), calls.end(), call) != calls.end();
}
}  // namespace

// This test expects MkPgmGroup to create the folder and a shortcut target to resolve under C:\dst
// with C:\dst as its working directory. Each kind of shortcut uses LINKARG once and then leaves it
// empty, and flags() stays "0000", the value the passing Register cases also show.
TEST_F(CommandTest, LinkargServesOneShortcutAndIsEmptiedAfterIt) {
    line("MkPgmGroup \"Vexa 3D\"");
    EXPECT_TRUE(recording::isDir(programs + "\\Vexa 3D"));
    line("set PROGRAMGROUP \"Vexa 3D\"");
    // The trailing space in "-f " is kept verbatim in the shortcut's arguments, as the expected
    // "|-f " shows.
    line("set LINKARG \"-f \"");
    line("MkLink \"bin\\qoltwin.exe\" \"Vexa\"");
    EXPECT_EQ("C:\\dst\\bin\\qoltwin.exe|C:\\dst|-f ", link(programs + "\\Vexa 3D\\Vexa.lnk"));
    // LINKARG is already empty after one MkLink, so the second shortcut below gets no arguments
    // and its record ends with a bare "|".
    EXPECT_EQ("", var("LINKARG"));
    line("MkLink \"docs\\readme.txt\" \"Read me\"");
    EXPECT_EQ("C:\\dst\\docs\\readme.txt|C:\\dst|", link(programs + "\\Vexa 3D\\Read me.lnk"));
    // every kind of shortcut takes LINKARG and empties it
    line("set LINKARG \"/desk\"");
    line("CreateDesktopLink \"bin\\qoltwin.exe\" \"Vexa\"");
    EXPECT_EQ("C:\\dst\\bin\\qoltwin.exe|C:\\dst|/desk", link(desktop + "\\Vexa.lnk"));
    line("set LINKARG \"/start\"");
    line("CreateStartLink \"bin\\qoltwin.exe\" \"Vexa\"");
    EXPECT_EQ("C:\\dst\\bin\\qoltwin.exe|C:\\dst|/start", link(startup + "\\Vexa.lnk"));
    EXPECT_EQ("", var("LINKARG"));
    EXPECT_EQ("0000", flags());
    EXPECT_TRUE(recording::asked().empty());
    // The group change is recorded with the full path below the Programs folder and its result 0;
    // called() needs the string to match exactly.
    EXPECT_TRUE(called("programGroupChanged(\"" + programs + "\\Vexa 3D\") = 0"));
}

// Each line lacks a title, a file or both. It runs against a fresh fixture with LINKARG set and a
// group present. An unchanged entry count under C:\Users shows nothing was made. LINKARG still
// being "-keep" shows that a line with a missing argument does not use the argument up.
TEST_F(CommandTest, AnAbsentTargetDirectoryOrTitleMakesNothingAndKeepsLinkarg) {
    static const char* const lines[] = {
        "CreateDesktopLink \"a.exe\" Undefined",     // no title
        "CreateDesktopLink Undefined \"Title\"",     // no file
        "CreateStartLink \"a.exe\"",                 // no title
        "MkLink \"a.exe\" Undefined",
        "CreateSourceLink \"a.exe\" Undefined",
    };
    for (const char* l : lines) {
        SCOPED_TRACE(l);
        // SetUp is called by hand so that each entry starts from a clean recording state and fresh
        // variables.
        SetUp();
        line("set LINKARG \"-keep\"");
        line("set PROGRAMGROUP \"G\"");
        line("MkPgmGroup \"G\"");
        // Only the number of entries is compared, which is enough to see that no shortcut or
        // folder appeared.
        size_t before = recording::tree("C:\\Users").size();
        line(l);
        EXPECT_EQ("-keep", var("LINKARG"));
        EXPECT_EQ(before, recording::tree("C:\\Users").size());
    }
    // no DSTDIR: no base directory for the target
    SetUp();
    // With DSTDIR cleared, the relative target "a.exe" has nothing to resolve against. The desktop
    // link is not made and LINKARG keeps its value.
    ClearVariable("DSTDIR");
    line("set LINKARG \"-keep\"");
    line("CreateDesktopLink \"a.exe\" \"T\"");
    EXPECT_EQ("-keep", var("LINKARG"));
    EXPECT_FALSE(recording::exists(desktop + "\\T.lnk"));
}

// Unlike the cases with missing arguments above, LINKARG is emptied here although nothing appears.
// The group folder does not exist, the shortcut is attempted, and it fails without a box or a
// failure flag.
TEST_F(CommandTest, MkLinkBeforeTheGroupExistsMakesNothingAndReportsNothing) {
    std::vector<std::string> before = recording::tree(programs);
    line("set PROGRAMGROUP \"Vexa 3D\"");
    line("set LINKARG \"-x\"");
    line("MkLink \"bin\\qoltwin.exe\" \"Vexa\"");
    EXPECT_EQ(before, recording::tree(programs));
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("0000", flags());
    EXPECT_EQ("", var("LINKARG"));  // the shortcut was attempted
}

// With PROGRAMGROUP unset, both group-based commands write nothing and mark nothing. LINKARG is
// still used up.
TEST_F(CommandTest, WithoutProgramGroupNoShortcutIsMadeAnywhere) {
    std::vector<std::string> before = recording::tree(programs);
    line("set LINKARG \"-x\"");
    line("MkLink \"bin\\qoltwin.exe\" \"Vexa\"");
    line("CreateSourceLink \"setup.exe\" \"Setup\"");
    EXPECT_EQ(before, recording::tree(programs));
    EXPECT_EQ("0000", flags());
    EXPECT_TRUE(recording::asked().empty());
    ASSERT_FALSE(recording::diagnostics().empty());
    // Only the last diagnostic is checked, and only for containing the phrase, so the surrounding
    // wording may change freely.
    EXPECT_NE(std::string::npos, recording::diagnostics().back().find("PROGRAMGROUP has no value"));
    EXPECT_EQ("", var("LINKARG"));
}

// CreateSourceLink resolves its file under the source folder C:\src, while the working directory
// remains the destination C:\dst.
TEST_F(CommandTest, ASourceLinkPointsToTheSourceAndStartsInTheDestination) {
    line("set PROGRAMGROUP \"Vexa 3D\"");
    line("MkPgmGroup \"Vexa 3D\"");
    line("CreateSourceLink \"setup.exe\" \"Setup again\"");
    EXPECT_EQ("C:\\src\\setup.exe|C:\\dst|", link(programs + "\\Vexa 3D\\Setup again.lnk"));
}

// The progress formats take the group name or the shortcut title for %s, never the target file.
// One progress line is expected per command, in the order the commands ran.
TEST_F(CommandTest, ProgressLinesNameTheGroupAndTheTitle) {
    SetVariable("CREATEPGMGROUP_MSG", "Group %s");
    SetVariable("CREATELINK_MSG", "Link %s");
    line("MkPgmGroup \"Vexa 3D\"");
    line("set PROGRAMGROUP \"Vexa 3D\"");
    line("MkLink \"a.exe\" \"Vexa\"");
    line("CreateDesktopLink \"a.exe\" \"Desk\"");
    line("CreateStartLink \"a.exe\" \"Start\"");
    line("CreateSourceLink \"a.exe\" \"Source\"");
    std::vector<std::string> expected = {"Group Vexa 3D", "Link Vexa", "Link Desk", "Link Start", "Link Source"};
    EXPECT_EQ(expected, recording::progressTexts());
}

// Titles and group names name things below their folder: "..", "." (and
// what Windows trims to them), a root or a drive would make or delete a file
// elsewhere. Each is refused, nothing changes, and the run ends as failed.
TEST_F(CommandTest, TitlesAndGroupsThatLeadOutOfTheirFolderAreRefused) {
    // group is stored as PROGRAMGROUP before the line runs; nullptr leaves the variable unset for
    // commands that do not read it.
    struct OutCase {
        const char* group;  // PROGRAMGROUP, or nullptr
        const char* line;
    };
    // The cases are ".." runs; ".." after the existing "sub" folder; a group that climbs or is
    // drive-rooted; a leading backslash; a drive-relative "C:escaped"; names like ".. " and "...";
    // deletions aimed at the planted victims; and groups that are rooted, start with a forward
    // slash, or are ".".
    static const OutCase cases[] = {
        {"Vexa 3D", "MkLink \"a.exe\" \"..\\..\\..\\..\\outside\\escaped\""},
        {"Vexa 3D", "MkLink \"a.exe\" \"sub\\..\\..\\escaped\""},
        {"..\\..\\outside", "MkLink \"a.exe\" \"Vexa\""},
        {"Vexa 3D\\..\\..", "CreateSourceLink \"a.exe\" \"Vexa\""},
        {"C:\\outside", "MkLink \"a.exe\" \"Vexa\""},
        {nullptr, "CreateDesktopLink \"a.exe\" \"..\\escaped\""},
        {nullptr, "CreateDesktopLink \"a.exe\" \"\\escaped\""},
        {nullptr, "CreateDesktopLink \"a.exe\" \"C:escaped\""},
        {nullptr, "CreateStartLink \"a.exe\" \".. \\escaped\""},
        {nullptr, "CreateStartLink \"a.exe\" \"...\\escaped\""},
        {nullptr, "DestroyDesktopLink \"..\\victim\""},
        {nullptr, "DestroyStartLink \"..\\..\\victim\""},
        {nullptr, "DestroyDesktopLink \"C:\\victim\""},
        {nullptr, "MkPgmGroup \"..\\..\\..\\outside\\newgroup\""},
        {nullptr, "MkPgmGroup \"C:\\newgroup\""},
        {nullptr, "MkPgmGroup \"/newgroup\""},
        {nullptr, "MkPgmGroup \".\""},
    };
    for (const OutCase& c : cases) {
        SCOPED_TRACE(c.line);
        SetUp();
        if (c.group) SetVariable("PROGRAMGROUP", c.group);
        // The "sub" folder exists, so "sub\..\..\escaped" passes through a real directory; the
        // refusal cannot rest on the path being missing.
        recording::addDir(programs + "\\Vexa 3D\\sub");
        // The victim files sit exactly where the Destroy cases would land if their ".." parts were
        // followed. The tree comparison below needs them to survive.
        recording::addFile(desktop + "\\..\\victim.lnk", "v");
        recording::addFile(startup + "\\..\\..\\victim.lnk", "v");
        recording::addFile("C:\\victim.lnk", "v");
        // A snapshot of the whole C: tree lets one comparison show that nothing anywhere was
        // created or deleted.
        std::vector<std::string> before = recording::tree("C:\\");
        line(c.line);
        EXPECT_EQ(before, recording::tree("C:\\"));
        // The final exit code becomes 1, so the refusal still ends the run as failed even though
        // the line itself reports nothing to the script.
        EXPECT_EQ(1, finalExitCode());
        EXPECT_EQ(0, runState.failure);  // the script is told nothing, as of any shortcut
        ASSERT_FALSE(recording::diagnostics().empty());
        EXPECT_NE(std::string::npos, recording::diagnostics().back().find("names nothing below its folder"));
    }
    // names that only look like them stay names
    SetUp();
    // Dots inside a name, or leading dots followed by other characters, are not path steps. These
    // titles make ordinary shortcuts in place, and the exit code stays 0.
    SetVariable("PROGRAMGROUP", "Vexa 3D");
    line("MkPgmGroup \"Vexa 3D\"");
    line("MkLink \"a.exe\" \"Vexa..3D .. v2\"");
    line("CreateDesktopLink \"a.exe\" \"..Vexa\"");
    EXPECT_EQ("C:\\dst\\a.exe|C:\\dst|", link(programs + "\\Vexa 3D\\Vexa..3D .. v2.lnk"));
    EXPECT_EQ("C:\\dst\\a.exe|C:\\dst|", link(desktop + "\\..Vexa.lnk"));
    EXPECT_EQ(0, finalExitCode());
}

// The group is named in a different case from the one it was made with. The test expects the whole
// tree below it to go, including nested subfolders, a sibling group to stay, and the change to be
// reported with the name as the script wrote it.
TEST_F(CommandTest, DelPgmGroupRemovesTheGroupWithEveryShortcutAndSubfolder) {
    recording::addFile(programs + "\\Vexa 3D\\Vexa.lnk", "");
    recording::addFile(programs + "\\Vexa 3D\\Tools\\Deep\\Tool.lnk", "");
    recording::addFile(programs + "\\Other\\Other.lnk", "");
    // The lowercase "vexa 3d" must find the existing "Vexa 3D" folder, so this removal depends on
    // case-insensitive lookup.
    line("DelPgmGroup \"vexa 3d\"");
    EXPECT_FALSE(recording::exists(programs + "\\Vexa 3D"));
    EXPECT_TRUE(recording::exists(programs + "\\Other\\Other.lnk"));
    EXPECT_TRUE(called("programGroupChanged(\"" + programs + "\\vexa 3d\") = 0"));
    EXPECT_EQ("0000", flags());
}

// An empty or wandering group would take the whole Programs folder (or the
// Start menu above it) with it: refused.
TEST_F(CommandTest, DelPgmGroupRefusesWhatIsNoGroupBelowPrograms) {
    // The lines are an empty name; an undefined argument; ".." alone and after a folder; "."; a
    // lone backslash; an absolute path; and a double climb. Each resolves to the Programs folder
    // itself or somewhere above it.
    static const char* const lines[] = {
        "DelPgmGroup \"\"", "DelPgmGroup Undefined", "DelPgmGroup \"..\"", "DelPgmGroup \"Other\\..\"",
        "DelPgmGroup \".\"", "DelPgmGroup \"\\\"", "DelPgmGroup \"C:\\Users\"", "DelPgmGroup \"..\\..\"",
    };
    for (const char* l : lines) {
        SCOPED_TRACE(l);
        SetUp();
        recording::addFile(programs + "\\Other\\Other.lnk", "");
        recording::addFile(programs + "\\Top.lnk", "");
        // Comparing entry counts is enough: any removal would at least take Top.lnk or the Other
        // group out of the tree.
        size_t before = recording::tree("C:\\").size();
        line(l);
        EXPECT_EQ(before, recording::tree("C:\\").size());
        ASSERT_FALSE(recording::diagnostics().empty());
        EXPECT_NE(std::string::npos, recording::diagnostics().back().find("no program group below"));
    }
}

// The title is matched without regard to case. Only the ".lnk" file in that one folder goes; a
// same-named file with another extension and the same title in the startup folder are left alone.
TEST_F(CommandTest, DestroyingShortcutsRemovesOnlyThem) {
    recording::addFile(desktop + "\\Vexa.lnk", "");
    recording::addFile(desktop + "\\Vexa.txt", "keep");
    recording::addFile(startup + "\\Vexa.lnk", "");
    line("DestroyDesktopLink \"Missing\"");  // nothing there: nothing done, nothing said
    EXPECT_EQ("0000", flags());
    EXPECT_TRUE(recording::asked().empty());
    // The lowercase "vexa" removes "Vexa.lnk".
    line("DestroyDesktopLink \"vexa\"");
    EXPECT_FALSE(recording::exists(desktop + "\\Vexa.lnk"));
    EXPECT_TRUE(recording::exists(desktop + "\\Vexa.txt"));
    EXPECT_TRUE(recording::exists(startup + "\\Vexa.lnk"));
    line("DestroyStartLink \"Vexa\"");
    EXPECT_FALSE(recording::exists(startup + "\\Vexa.lnk"));
    EXPECT_EQ("0000", flags());
}

// GetPgmGroup takes the variable name bare or quoted and stores the Programs folder path in it.
// When the shell folder lookup fails, the variable keeps its earlier value and no failure is
// marked.
TEST_F(CommandTest, GetPgmGroupSetsTheVariableItNames) {
    line("GetPgmGroup MENU");
    EXPECT_EQ(programs, var("MENU"));
    line("GetPgmGroup \"Quoted\"");
    EXPECT_EQ(programs, var("Quoted"));
    // From here on, the recording platform's shell folder lookup fails for the rest of the test.
    recording::failShellFolders(true);
    line("set MENU \"before\"");
    line("GetPgmGroup MENU");
    EXPECT_EQ("before", var("MENU"));  // no folder: the variable stays
    EXPECT_EQ("0000", flags());
}

TEST_F(CommandTest, RegisterCallsTheEntryPointOrShowsWhyNotAndMarksAFailure) {
    SetVariable("ERROR_TTL", "Error");
    SetVariable("ERROR_LOAD_DLL", "Cannot load %s");
    SetVariable("ERROR_REG_DLL", "Cannot register %s");
    SetVariable("ERROR_UREG_DLL", "Cannot unregister %s");
    SetVariable("REGISTERING_MSG", "Registering %s");
    struct RegisterCase {
        const char* line;
        bool silent;
        const char* box;  // "" when none is shown
        const char* flags;
    };
    // Each case gives a line, whether silent mode is on, the expected box text and the expected
    // flags. The box text is built from the matching ERROR_ format with the full library path. Any
    // failure sets the first flag to 1, even when silent mode hides the box.
    const RegisterCase cases[] = {
        {"Register \"good.dll\"", false, "", "0000"},
        {"Register \"noreg.dll\"", false, "Cannot register C:\\dst\\noreg.dll", "1000"},
        {"Register \"noreg.dll\"", true, "", "1000"},
        {"Register \"missing.dll\"", false, "Cannot load C:\\dst\\missing.dll", "1000"},
        {"Register \"plain.txt\"", true, "", "1000"},
        {"Unregister \"good.dll\" \"C:\\dst\"", false, "", "0000"},
        {"Unregister \"noreg.dll\" \"C:\\dst\"", false, "Cannot unregister C:\\dst\\noreg.dll", "1000"},
        {"Unregister \"noreg.dll\" \"C:\\dst\"", true, "", "1000"},
        {"Unregister Undefined", false, "", "1000"},
    };
    for (const RegisterCase& c : cases) {
        SCOPED_TRACE(std::string(c.line) + (c.silent ? " (silent)" : ""));
        // Every case starts from a fresh fixture, so the message formats and recorded libraries
        // are set up again here for it.
        SetUp();
        SetVariable("ERROR_TTL", "Error");
        SetVariable("ERROR_LOAD_DLL", "Cannot load %s");
        SetVariable("ERROR_REG_DLL", "Cannot register %s");
        SetVariable("ERROR_UREG_DLL", "Cannot unregister %s");
        // good.dll exports both entry points. noreg.dll loads but exports only another name, so
        // the register and unregister calls find nothing. plain.txt exists but is no library.
        recording::addLibrary("C:\\dst\\good.dll", {"DllRegisterServer", "DllUnregisterServer"});
        recording::addLibrary("C:\\dst\\noreg.dll", {"noregVersion"});
        recording::addFile("C:\\dst\\plain.txt", "text");
        runState.silentMode = c.silent;
        line(c.line);
        EXPECT_EQ(c.flags, flags());
        // An empty box string means no message may appear. Otherwise exactly one is expected,
        // titled with the ERROR_TTL text.
        if (*c.box) {
            ASSERT_EQ(1u, recording::asked().size());
            EXPECT_EQ(c.box, recording::asked()[0].text);
            EXPECT_EQ("Error", recording::asked()[0].title);
        } else {
            EXPECT_TRUE(recording::asked().empty());
        }
    }
    // The last part checks a success in order: the progress text from REGISTERING_MSG, the entry
    // point called with its result 1 recorded, and the library freed afterwards.
    SetUp();
    SetVariable("REGISTERING_MSG", "Registering %s");
    recording::addLibrary("C:\\dst\\good.dll", {"DllRegisterServer"});
    line("Register \"good.dll\"");
    EXPECT_EQ(std::vector<std::string>{"Registering C:\\dst\\good.dll"}, recording::progressTexts());
    EXPECT_TRUE(called("callEntryPoint(C:\\dst\\good.dll, \"DllRegisterServer\") = 1"));
    EXPECT_TRUE(called("freeLibrary(C:\\dst\\good.dll) = 0"));
}

// Here noreg.dll exports nothing at all. ERROR_REG_DLL is unset, so no box is shown, but the
// failure flag is set and the run ends with exit code 1.
TEST_F(CommandTest, AFailedRegistrationWithoutItsMessageShowsNothingButStillFails) {
    recording::addLibrary("C:\\dst\\noreg.dll", {});
    line("Register \"noreg.dll\"");  // ERROR_REG_DLL has no text
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("1000", flags());
    EXPECT_EQ(1, finalExitCode());
}

// x.dll exists in both C:\setup and C:\dst. With a single argument, Unregister uses the copy in
// C:\setup and never loads the one in C:\dst.
TEST_F(CommandTest, UnregisterWithOneArgumentLooksInTheCurrentDirectory) {
    recording::addLibrary("C:\\setup\\x.dll", {"DllUnregisterServer"});
    recording::addLibrary("C:\\dst\\x.dll", {"DllUnregisterServer"});
    line("Unregister \"x.dll\"");
    EXPECT_TRUE(called("callEntryPoint(C:\\setup\\x.dll, \"DllUnregisterServer\") = 1"));
    EXPECT_FALSE(called("loadLibrary(\"C:\\dst\\x.dll\") = 0"));
    line("Unregister \"x.dll\" \"\"");  // an empty directory is no directory
    // The empty directory leaves the bare name, so loadLibrary is asked for "x.dll" exactly as
    // written.
    EXPECT_TRUE(called("loadLibrary(\"x.dll\") = 0"));
    EXPECT_EQ("0000", flags());
}

// condition is preset to 7 before each case so the test sees CheckForDLL overwrite it. It becomes
// 1 only for a library that loads, and 0 for a missing file, a plain file or an undefined name. No
// box or failure flag is expected in any case.
TEST_F(CommandTest, CheckForDllTellsWhetherTheLibraryLoads) {
    recording::addLibrary("C:\\dst\\good.dll", {});
    recording::addFile("C:\\dst\\plain.txt", "text");
    struct CheckCase {
        const char* line;
        int condition;
    };
    const CheckCase cases[] = {
        {"CheckForDLL \"C:\\dst\\good.dll\"", 1}, {"CheckForDLL \"C:\\dst\\missing.dll\"", 0},
        {"CheckForDLL \"C:\\dst\\plain.txt\"", 0}, {"CheckForDLL Undefined", 0},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.line);
        runState.condition = 7;
        line(c.line);
        EXPECT_EQ(c.condition, runState.condition);
    }
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("0000", flags());
}

// RunWait stores the program's exit code in condition, here 3. It stores -1 when the program
// cannot be run: a missing name, broken.exe as recorded below, or an undefined file. The command
// line is recorded without the path where the program was found.
TEST_F(CommandTest, RunWaitGivesTheExitCodeOrMinusOneWhichIfTakesAsTrue) {
    recording::addProgram("C:\\setup\\x.exe", 3);
    line("RunWait \"x.exe\" \"/s\"");
    EXPECT_EQ(3, runState.condition);
    EXPECT_TRUE(called("runAndWait(\"x.exe\", \"/s\") = 0"));  // found here; the command line alone
    line("RunWait \"missing.exe\" \"/s\"");
    EXPECT_EQ(-1, runState.condition);
    // broken.exe is added with its third argument false, and RunWait then gives -1 for it.
    recording::addProgram("C:\\setup\\broken.exe", 0, false);
    line("RunWait \"broken.exe\" Undefined");
    EXPECT_EQ(-1, runState.condition);
    line("RunWait Undefined \"/s\"");
    EXPECT_EQ(-1, runState.condition);
    EXPECT_EQ("0000", flags());  // nothing is marked failed
    // -1 is true for If
    recording::addFile("C:\\setup\\setup.ini", "[S]\nRunWait \"missing.exe\" \"\"\nIf\nset TAKEN \"yes\"\nEndif\n");
    // goto reads the section from runState.scriptFile, so the file is opened for the jump and then
    // closed and cleared afterwards.
    runState.scriptFile = platFileOpen("C:\\setup\\setup.ini", "rb");
    line("goto \"S\"");
    platFileClose(runState.scriptFile);
    runState.scriptFile = nullptr;
    EXPECT_EQ("yes", var("TAKEN"));
}

TEST_F(CommandTest, ProgramsAreFoundAsWrittenThenOnThePathWithTheirExtensions) {
    recording::setEnv("PATH", "C:\\bin;;C:\\tools\\");
    recording::addProgram("C:\\bin\\tool.exe", 0);
    recording::addProgram("C:\\bin\\tool.com", 0);
    recording::addProgram("C:\\tools\\script.bat", 0);
    recording::addProgram("C:\\tools\\plain", 0);
    recording::addProgram("C:\\setup\\local.cmd", 0);
    recording::addProgram("C:\\setup\\sub\\x.exe", 0);
    recording::addProgram("C:\\bin\\sub\\y.exe", 0);
    // A directory named like a program, so the lookup must test that a candidate is a file.
    recording::addDir("C:\\bin\\dir.exe");
    struct FindCase {
        const char* program;
        const char* found;
    };
    const FindCase cases[] = {
        {"tool", "C:\\bin\\tool.com"},       // .com before .exe
        {"tool.exe", "C:\\bin\\tool.exe"},
        {"script", "C:\\tools\\script.bat"},
        {"plain", "C:\\tools\\plain"},       // the name as written comes first
        {"local", "local.cmd"},              // here, as written
        {"sub\\x", "sub\\x.exe"},
        {"sub\\y", "C:\\bin\\sub\\y.exe"},    // a backslash still searches PATH
        {"sub/y", ""},                        // a forward slash does not
        {"tool.txt", ""},                     // an extension is never replaced
        {"dir.exe", ""},                      // a directory is no program
        {"", ""},
    };
    // Programs found in the current folder come back relative, as written plus any added
    // extension. Programs found on PATH come back as full paths. A name that is not found gives
    // "".
    for (const FindCase& c : cases) {
        SCOPED_TRACE(c.program);
        EXPECT_EQ(c.found, findProgram(c.program));
    }
}

// Run passes the file and its optional parameters to openFile, with the destination C:\dst as the
// working directory. Without parameters, the second argument is recorded as null. An undefined
// file makes no platform call at all.
TEST_F(CommandTest, RunOpensTheFileWithItsParametersInTheDestination) {
    line("Run \"C:\\apps\\viewer.exe\" \"-open a.txt\"");
    EXPECT_TRUE(called("openFile(\"C:\\apps\\viewer.exe\", \"-open a.txt\", \"C:\\dst\") = 0"));
    line("Run \"readme.txt\"");
    EXPECT_TRUE(called("openFile(\"readme.txt\", null, \"C:\\dst\") = 0"));
    size_t before = recording::calls().size();
    line("Run Undefined \"x\"");
    EXPECT_EQ(before, recording::calls().size());
    EXPECT_EQ("0000", flags());
}

// Removal matches the font path without regard to case. Registering a missing file, removing a
// font twice and an undefined argument all pass without a box or a failure flag.
TEST_F(CommandTest, FontsAreAddedAndRemoved) {
    recording::addFile("C:\\dst\\fonts\\vexa.ttf", "font");
    line("RegisterFont \"C:\\dst\\fonts\\vexa.ttf\"");
    EXPECT_EQ(std::vector<std::string>{"C:\\dst\\fonts\\vexa.ttf"}, recording::fonts());
    // The list is empty after the removal below, so this missing file was never added.
    line("RegisterFont \"C:\\dst\\fonts\\missing.ttf\"");
    line("UnregisterFont \"C:\\DST\\fonts\\VEXA.ttf\"");
    EXPECT_TRUE(recording::fonts().empty());
    line("UnregisterFont \"C:\\dst\\fonts\\vexa.ttf\"");  // not there any more: nothing said to the user
    line("RegisterFont Undefined");
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("0000", flags());
}

// Each case sets the recording sockets layer and the version it grants, and may remove one
// protocol from its database. condition is preset to 7 so each case shows it being written.
// Version 1.1 with every protocol present gives 1; a missing protocol, no sockets, or a granted
// 2.0 gives 0.
TEST_F(CommandTest, DetectTcpipNeedsSocketsOneOneTheThreeProtocolsAndATcpSocket) {
    struct TcpCase {
        const char* what;
        bool sockets;
        int major, minor;
        const char* missing;
        int condition;
    };
    const TcpCase cases[] = {
        {"usable", true, 1, 1, "", 1},
        {"no UDP in the protocol database", true, 1, 1, "UDP", 0},
        {"no IP", true, 1, 1, "IP", 0},
        {"no sockets", false, 1, 1, "", 0},
        {"version 2.0 granted", true, 2, 0, "", 0},
    };
    for (const TcpCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        recording::setSockets(c.sockets, c.major, c.minor);
        if (*c.missing) recording::removeProtocol(c.missing);
        runState.condition = 7;
        line("DetectTCPIP");
        EXPECT_EQ(c.condition, runState.condition);
        // Whenever sockets start, netStop is expected, including cases where the check fails after
        // starting.
        if (c.sockets) {
            EXPECT_TRUE(called("netStop() = 0"));
        }
    }
    SetUp();
    // The exact calls for the usable case: start, the three protocol lookups, a stream socket with
    // argument 6, its close, and the stop.
    line("DetectTCPIP");
    std::vector<std::string> expected = {"netStart() = 0",         "protocolKnown(\"TCP\") = 1",
                                         "protocolKnown(\"IP\") = 1", "protocolKnown(\"UDP\") = 1",
                                         "streamSocket(6) = 0",     "closeSocket() = 0",
                                         "netStop() = 0"};
    EXPECT_EQ(expected, recording::calls());
}

// IsVexaRunning sets condition to 1 when port 1200 cannot be bound. It also gives 1 when sockets
// are missing or the granted version is 2.2. Only a free port with version 1.1 gives 0.
TEST_F(CommandTest, IsVexaRunningWhenPort1200CannotBeTaken) {
    struct PortCase {
        const char* what;
        bool sockets;
        int major, minor;
        bool taken;
        int condition;
    };
    const PortCase cases[] = {
        {"free", true, 1, 1, false, 0},
        {"taken", true, 1, 1, true, 1},
        {"no sockets", false, 1, 1, false, 1},
        {"version 2.2 granted", true, 2, 2, false, 1},
    };
    for (const PortCase& c : cases) {
        SCOPED_TRACE(c.what);
        SetUp();
        recording::setSockets(c.sockets, c.major, c.minor);
        if (c.taken) recording::takePort(1200);
        line("IsVexaRunning");
        EXPECT_EQ(c.condition, runState.condition);
    }
    SetUp();
    // The probe binds port 1200 and listens with a backlog of 3, then closes the socket and stops
    // the network, so the port is released again.
    line("IsVexaRunning");
    std::vector<std::string> expected = {"netStart() = 0", "streamSocket(0) = 0", "bind(1200) = 0", "listen(3) = 0",
                                         "closeSocket() = 0", "netStop() = 0"};
    EXPECT_EQ(expected, recording::calls());
}

// ShowWindow passes 1 and the SETUPNAME text; HideWindow passes 0 and null. In silent mode neither
// command reaches the platform.
TEST_F(CommandTest, ShowAndHideWindowDoNothingInSilentMode) {
    SetVariable("SETUPNAME", "Vexa 3D");
    line("ShowWindow");
    line("HideWindow");
    EXPECT_EQ((std::vector<std::string>{"showMainWindow(1, \"Vexa 3D\") = 0", "showMainWindow(0, null) = 0"}),
              recording::calls());
    SetUp();
    runState.silentMode = 1;
    line("ShowWindow");
    line("HideWindow");
    EXPECT_TRUE(recording::calls().empty());
}

// A restart asked for during the run (a failed copy answered Yes) is asked of
// the system once the run ends, and only then.
TEST_F(CommandTest, TheSystemRestartsAtTheEndOnlyWhenAStepAskedForIt) {
    // A one-line script that succeeds: running it and finishing it must not ask the system for a
    // restart.
    recording::addFile("C:\\setup\\setup.ini", "[Setup]\nAppendFile \"ran\" \"C:\\\\out.txt\"\n");
    // runSetupScript returns 0 for a completed run. The script file it opened stays in runState
    // and is closed by the test.
    ASSERT_EQ(0, runSetupScript());
    finishSetupScript();
    EXPECT_FALSE(recording::restartRequested());
    platFileClose(runState.scriptFile);

    SetUp();
    // The second script sets ERROR_COPY_MSG so that the failed Copy of missing.dll asks the user.
    // The recorded answer "yes" requests a restart, and the script goes on to its next line.
    recording::addFile("C:\\setup\\setup.ini",
                       "[Setup]\nset ERROR_COPY_MSG \"%s %s\"\nCopy \"missing.dll\"\nAppendFile \"ran\" \"C:\\\\out.txt\"\n");
    recording::answer("yes");  // restart at the end
    ASSERT_EQ(0, runSetupScript());
    EXPECT_FALSE(recording::restartRequested());  // not during the run
    // The request is only held in runState.rebootRequested until finishSetupScript passes it to
    // the system.
    EXPECT_EQ(1, runState.rebootRequested);
    finishSetupScript();
    EXPECT_TRUE(recording::restartRequested());
    platFileClose(runState.scriptFile);
    // Cleared after closing so that runState no longer holds a closed handle.
    runState.scriptFile = nullptr;
}

// The dialogs on the recording platform: what each command asks, what its
// answers write, and what its abort paths do to the run.
#include "command_fixture.h"
#include "base/report.h"
#include "dialogs/ask.h"
#include "dialogs/dialogs.h"
#include "platform/recording/recording.h"
#include "script/commands.h"
#include "script/parse.h"
#include "script/runstate.h"
#include "script/store.h"
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {
// Adds the two texts the abort paths show: SETUPNAME as the title and ABORT_MSG as the text of the
// abort box.
class DialogTest : public CommandTest {
  protected:
    void SetUp() override {
        CommandTest::SetUp();
        SetVariable("SETUPNAME", "Vexa 3D");
        SetVariable("ABORT_MSG", "Installation aborted.");
    }
    // "failure stopSection stopAll"
    std::string flags() {
        // Hides the fixture's flags, which add a fourth digit for a requested reboot; these tests
        // compare only the three stop flags.
        return std::to_string(runState.failure) + std::to_string(runState.stopSection) + std::to_string(runState.stopAll);
    }
    // Question kinds in the order the recording platform recorded them. The intro is recorded
    // after a chooser it opened, which gives {"folder", "intro"}.
    std::vector<std::string> kindsAsked() {
        std::vector<std::string> kinds;
        for (const Question& q : recording::asked()) kinds.push_back(q.kind);
        return kinds;
    }
    // Answers the questions from an answers file holding these lines.
    void answersFile(const std::string& lines) {
        // Setting SETUP_ANSWERS makes the dialogs take their answers from this file, so the tests
        // that use it expect no recorded question.
        recording::addFile("C:\\answers.txt", lines);
        recording::setEnv("SETUP_ANSWERS", "C:\\answers.txt");
    }
};
}  // namespace

TEST(EscapeConfigValue, BlanksBackslashesAndBytesOutsidePrintableAscii) {
    struct EscapeCase {
        const char* text;
        const char* escaped;
    };
    static const EscapeCase cases[] = {
        {"Jo Doe", "Jo\\ Doe"},     {"D\xe9sir\xe9", "D\\-23sir\\-23"}, {"a\\b", "a\\\\b"},
        {"line\nnext", "line\\nnext"}, {"tab\there", "tab\\  9here"},   {"\x7f~!", "\x7f~!"},
        {"\x80", "\\-12"},          {"\xff", "\\ -1"},                 {"\r", "\\ 13"},
        {"", ""},
    };
    for (const EscapeCase& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(c.escaped, EscapeConfigValue(c.text));
    }
    // A null text is taken as empty.
    EXPECT_EQ("", EscapeConfigValue(nullptr));
}

TEST(IsValidFolderName, EmptyOrAForbiddenCharacterIsRefused) {
    for (const char* bad : {"", "a:b", "a\\b", "a/b", "a*", "a?", "\"a\"", "<a", "a>", "a|b"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(IsValidFolderName(bad));
    }
    for (const char* good : {"Vexa 3D", "D\xe9mo", ".hidden", "a.b-c_d"}) {
        SCOPED_TRACE(good);
        EXPECT_TRUE(IsValidFolderName(good));
    }
    EXPECT_FALSE(IsValidFolderName(nullptr));
}

TEST_F(DialogTest, SettingsFormEscapesTheNicknameAndASecondRunAppendsASecondBlock) {
    runState.languageCode = 12;  // French
    SetVariable("STATICNICK", "Pseudo");
    // The three answers fill the nickname, the address and the registering box in that order; "1"
    // is written as Registering Yes and "0" as No.
    recording::answer("ok", {"Jo Doe", "jo@example.org", "1"});
    line("GetVexaSettings");
    EXPECT_EQ(1, runState.condition);
    recording::answer("ok", {"Andr\xe9", "", "0"});
    line("GetVexaSettings");
    // The file is appended to, not rewritten: each run adds its own four-line block. The nickname
    // is escaped as EscapeConfigValue does it, and an empty address is left as "DefaultEmail "
    // with its blank.
    EXPECT_EQ("DefaultName Jo\\ Doe\nDefaultEmail jo@example.org\nDefaultLanguage French\nRegistering Yes\n"
              "DefaultName Andr\\-23\nDefaultEmail \nDefaultLanguage French\nRegistering No\n",
              recording::content("C:\\dst\\qoltress.ini"));
    EXPECT_EQ("000", flags());
    ASSERT_EQ(2u, recording::asked().size());
    const Question& form = recording::asked()[0];
    EXPECT_EQ("Pseudo", form.fields[0].label);
    EXPECT_EQ(1u, form.choices.size());  // no Cancel: Escape and the close box do nothing
}

// With no language code set, the language is written as Neutral.
TEST_F(DialogTest, SettingsFormDefaultsAreNickAnEmptyAddressAndTheBoxChecked) {
    line("GetVexaSettings");  // nobody answers: the defaults
    EXPECT_EQ("DefaultName nick\nDefaultEmail \nDefaultLanguage Neutral\nRegistering Yes\n",
              recording::content("C:\\dst\\qoltress.ini"));
}

// Silent mode writes no name or address lines, only the language (7 being German) and Registering
// Yes, and it still sets the condition to 1.
TEST_F(DialogTest, SilentSettingsWriteTheLanguageAndRegisteringWithoutAsking) {
    runState.silentMode = 1;
    runState.languageCode = 7;
    line("GetVexaSettings");
    EXPECT_EQ(1, runState.condition);
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("DefaultLanguage German\nRegistering Yes\n", recording::content("C:\\dst\\qoltress.ini"));
}

TEST_F(DialogTest, SettingsThatCannotBeWrittenEndTheSectionAsAFailure) {
    struct FailCase {
        bool silent;
        std::vector<std::string> boxes;  // the texts of the boxes shown after the form
    };
    // Both the shown and the silent run end only the section and leave the condition at 0. A shown
    // run first shows ERROR_OPEN_MSG formatted with the file's path, then ABORT_MSG; a silent run
    // shows no box.
    const FailCase cases[] = {
        {false, {"Cannot open C:\\dst\\qoltress.ini", "Installation aborted."}},
        {true, {}},
    };
    for (const FailCase& c : cases) {
        SCOPED_TRACE(c.silent);
        // SetUp clears the recording and the store between cases, so each case starts without the
        // other case's failOpen and flags.
        SetUp();
        SetVariable("ERROR_OPEN_MSG", "Cannot open %s");
        recording::failOpen("C:\\dst\\qoltress.ini");
        runState.silentMode = c.silent;
        line("GetVexaSettings");
        EXPECT_EQ(0, runState.condition);
        EXPECT_EQ("110", flags());  // failure and the section's end, not the whole run
        std::vector<std::string> boxes;
        for (const Question& q : recording::asked())
            if (q.kind == "msgbox") boxes.push_back(q.text);
        EXPECT_EQ(c.boxes, boxes);
    }
}

TEST_F(DialogTest, SetupTypeSetsTheTextOfTheChosenEntry) {
    SetVariable("SETUPTYPE0", "Typical");
    SetVariable("SETUPTYPE1", "Compact");
    SetVariable("SETUPTYPE2", "Custom");
    // An answer counts entries from one, so "3" picks the third entry, SETUPTYPE2, whose text
    // becomes SETUPTYPE.
    recording::answer("3");
    line("SetupType");
    EXPECT_EQ(1, runState.condition);
    EXPECT_EQ("Custom", var("SETUPTYPE"));
    ASSERT_EQ(1u, recording::asked().size());
    const Question& list = recording::asked()[0];
    ASSERT_EQ(4u, list.choices.size());  // three entries and Abort
    EXPECT_EQ("Typical", list.choices[0].label);
    EXPECT_EQ("Custom", list.choices[2].label);
    EXPECT_EQ(0, list.defaultChoice);  // the first entry is selected
}

// With SETUPTYPE1 undefined only two entries are listed. The answer "2" picks the second entry
// shown, which is SETUPTYPE2, not a numbered variable.
TEST_F(DialogTest, SetupTypeWithAGapChoosesTheEntryShown) {
    SetVariable("SETUPTYPE0", "Typical");
    SetVariable("SETUPTYPE2", "Custom");
    recording::answer("2");
    line("SetupType");
    EXPECT_EQ("Custom", var("SETUPTYPE"));
}

// With no SETUPTYPEn defined there is nothing to choose: no question, SETUPTYPE untouched,
// condition 1 and no stop flag, only a diagnostic.
TEST_F(DialogTest, SetupTypeWithNoTypeDefinedAsksNothingAndGoesOn) {
    SetVariable("SETUPTYPE", "before");
    line("SetupType");
    EXPECT_EQ(1, runState.condition);
    EXPECT_EQ("before", var("SETUPTYPE"));
    EXPECT_TRUE(recording::asked().empty());
    EXPECT_EQ("000", flags());
    ASSERT_FALSE(recording::diagnostics().empty());
    EXPECT_NE(std::string::npos, recording::diagnostics().back().find("no setup type is defined"));
}

TEST_F(DialogTest, AbortOfSetupTypeOrSmtpIsAskedEvenInSilentMode) {
    // SetupType ends the whole run without a failure
    SetVariable("SETUPTYPE0", "Typical");
    runState.silentMode = 1;
    recording::answer("abort");
    line("SetupType");
    EXPECT_EQ(0, runState.condition);
    // Aborting SetupType sets stopSection and stopAll but not failure, so the exit code stays 0.
    // The abort box takes its text from ABORT_MSG and its title from SETUPNAME.
    EXPECT_EQ("011", flags());
    EXPECT_EQ(0, finalExitCode());
    EXPECT_EQ((std::vector<std::string>{"setuptype", "msgbox"}), kindsAsked());
    EXPECT_EQ("Installation aborted.", recording::asked()[1].text);
    EXPECT_EQ("Vexa 3D", recording::asked()[1].title);

    SetUp();
    runState.silentMode = 1;
    // The empty server is refused and the same form takes the next answer, which is why only one
    // smtp question is recorded.
    recording::answer("ok", {""});  // refused: the form stays open
    recording::answer("ok", {"smtp.example.org"});
    line("GetSMTPServer");
    EXPECT_EQ(1, runState.condition);
    EXPECT_EQ("smtp.example.org", var("STMPServer"));
    EXPECT_EQ((std::vector<std::string>{"smtp"}), kindsAsked());
}

// With no answer queued, the form keeps its proposed server "mail"; its only choice is OK. The
// field's word "smtp" is also the kind that an answers-file line names, as the answers-file tests
// below use it.
TEST_F(DialogTest, SmtpFormProposesMailAndHasNoCancel) {
    line("GetSMTPServer");
    EXPECT_EQ("mail", var("STMPServer"));
    ASSERT_EQ(1u, recording::asked().size());
    EXPECT_EQ(1u, recording::asked()[0].choices.size());
    const Question& q = recording::asked()[0];
    EXPECT_EQ("smtp", q.fields[0].word);
    // every text is the dialog's own
    EXPECT_FALSE(q.titleGiven || q.textGiven || q.fields[0].labelGiven || q.choices[0].labelGiven);
}

TEST_F(DialogTest, IntroContinuesAbortsOrIsSkippedInSilentMode) {
    struct IntroCase {
        bool silent;
        const char* answer;
        int condition;
        size_t asked;
    };
    // Unlike SetupType's abort, aborting the intro only sets the condition to 0 and stops nothing.
    // Silent mode skips the intro and sets condition 1.
    static const IntroCase cases[] = {
        {false, "continue", 1, 1}, {false, "abort", 0, 1}, {true, "", 1, 0},
    };
    for (const IntroCase& c : cases) {
        SCOPED_TRACE(c.answer);
        SetUp();
        runState.silentMode = c.silent;
        if (*c.answer) recording::answer(c.answer);
        line("IShowInstallDlg");
        EXPECT_EQ(c.condition, runState.condition);
        EXPECT_EQ(c.asked, recording::asked().size());
        EXPECT_EQ("000", flags());
    }
}

TEST_F(DialogTest, AnIntroThatCannotBeShownSaysSoAndLeavesANegativeCondition) {
    SetVariable("ERROR_TTL", "Setup error");
    SetVariable("ERROR_DIALOG_MSG", "The dialog cannot be shown.");
    // The "<no dialog>" answer makes the intro fail to be shown. The condition is left at
    // kNoDialog, the error box takes ERROR_TTL and ERROR_DIALOG_MSG, and only that box is
    // recorded.
    recording::answer("<no dialog>");
    recording::answer("ok");
    line("IShowInstallDlg");
    EXPECT_EQ(kNoDialog, runState.condition);
    EXPECT_EQ("000", flags());
    ASSERT_EQ(1u, recording::asked().size());
    EXPECT_EQ("The dialog cannot be shown.", recording::asked()[0].text);
    EXPECT_EQ("Setup error", recording::asked()[0].title);
}

TEST_F(DialogTest, IntroGivesEveryTextAndAppTitleOverItsHeading) {
    SetVariable("APP_TITTLE", "Vexa 3D Setup");
    SetVariable("INTRO_TTL", "Introduction");
    SetVariable("INTRO", "Welcome.");
    SetVariable("INTROCHDIR_BTN", "Change...");
    recording::answer("continue");
    line("IShowInstallDlg");
    ASSERT_EQ(1u, recording::asked().size());
    const Question& q = recording::asked()[0];
    EXPECT_EQ("Introduction", q.heading);
    EXPECT_EQ("Vexa 3D Setup", q.title);
    EXPECT_EQ("Welcome.", q.text);
    EXPECT_EQ("C:\\dst", q.path);
    EXPECT_TRUE(q.titleGiven && q.textGiven);
    ASSERT_EQ(3u, q.choices.size());
    EXPECT_EQ("Change...", q.choices[2].label);
    // Every intro button counts as given even when its variable is undefined, unlike the chooser's
    // buttons, which fall back to their own labels.
    for (const QuestionChoice& c : q.choices) EXPECT_TRUE(c.labelGiven) << c.word;
    EXPECT_EQ("", q.choices[0].label);  // INTROOK_BTN undefined: an empty label
}

// The chosen folder goes into DSTDIR as soon as the chooser closes, so aborting the intro
// afterwards does not restore the old value.
TEST_F(DialogTest, ANewDestinationStaysAfterAbort) {
    recording::addDir("C:\\Apps\\Vexa");
    recording::answer("change");
    recording::answer("folder", {}, "C:\\Apps\\Vexa");
    recording::answer("abort");
    line("IShowInstallDlg");
    EXPECT_EQ(0, runState.condition);
    EXPECT_EQ("C:\\Apps\\Vexa", var("DSTDIR"));
    EXPECT_EQ((std::vector<std::string>{"folder", "intro"}), kindsAsked());
}

TEST_F(DialogTest, AFolderHoldingOthersFilesIsAskedAboutOnceDefaultNo) {
    SetVariable("SETUPNAME", "Vexa 3D");
    const struct {
        const char* folder;
        const char* answer;  // to the question, or nullptr when none may be asked
        const char* dstdir;  // afterwards
    } cases[] = {
        {"C:\\Users\\ann\\Documents", "no", "C:\\dst"},
        {"C:\\Users\\ann\\Documents", "yes", "C:\\Users\\ann\\Documents"},
        {"C:\\Empty", nullptr, "C:\\Empty"},
    };
    // Each case restores DSTDIR, clears the recording, and rebuilds a folder holding one file plus
    // an empty folder. Only the folder holding a file asks, with No as the default, and only a yes
    // takes it.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + (c.answer ? c.answer : "(not asked)"));
        SetVariable("DSTDIR", "C:\\dst");
        recording::reset();
        recording::addFile("C:\\Users\\ann\\Documents\\notes.txt", "mine");
        recording::addDir("C:\\Empty");
        recording::answer("change");
        recording::answer("folder", {}, c.folder);
        if (c.answer) recording::answer(c.answer);
        recording::answer("abort");
        line("IShowInstallDlg");
        EXPECT_EQ(c.dstdir, var("DSTDIR"));
        std::vector<std::string> kinds = c.answer ? std::vector<std::string>{"folder", "msgbox", "intro"}
                                                  : std::vector<std::string>{"folder", "intro"};
        EXPECT_EQ(kinds, kindsAsked());
        if (c.answer) {
            const Question& q = recording::asked()[1];
            EXPECT_EQ("This folder already holds files; install into it anyway?", q.text);
            EXPECT_EQ(ButtonNo, q.choices[static_cast<size_t>(q.defaultChoice)].result);
            EXPECT_EQ(c.folder, q.path);
        }
    }
}

// Cancelling the chooser keeps DSTDIR exactly, trailing backslash included, and the intro then
// continues with condition 1.
TEST_F(DialogTest, CancellingTheChooserLeavesDstdir) {
    SetVariable("DSTDIR", "C:\\Program Files\\VEXA\\");
    recording::answer("change");
    recording::answer("cancel");
    recording::answer("continue");
    line("IShowInstallDlg");
    EXPECT_EQ(1, runState.condition);
    EXPECT_EQ("C:\\Program Files\\VEXA\\", var("DSTDIR"));
    // NEWDIR_TTL and NEWDIR_BTN undefined: the chooser keeps its own texts
    const Question& chooser = recording::asked()[0];
    EXPECT_EQ("folder", chooser.kind);
    EXPECT_EQ("Choose the destination directory", chooser.title);
    EXPECT_FALSE(chooser.titleGiven);
    EXPECT_FALSE(chooser.choices[ChooserNewFolder].labelGiven);
}

TEST_F(DialogTest, ChooserTextsAreSetAsProgressTexts) {
    // A \n in these variables becomes CR LF, and the converted text is written back into the
    // store, as the NEWDIR_TTL check shows.
    SetVariable("NEWDIR_TTL", "Choose\\nthe folder");
    SetVariable("NEWDIR_BTN", "New folder");
    recording::answer("change");
    recording::answer("cancel");
    recording::answer("continue");
    line("IShowInstallDlg");
    const Question& chooser = recording::asked()[0];
    EXPECT_EQ("Choose\r\nthe folder", chooser.title);
    EXPECT_EQ("New folder", chooser.choices[ChooserNewFolder].label);
    EXPECT_TRUE(chooser.titleGiven);
    EXPECT_EQ(chooser.title, chooser.pathLabel);  // the path line shows the title until a folder is selected
    EXPECT_TRUE(chooser.choices[ChooserNewFolder].labelGiven);
    EXPECT_EQ("Choose\r\nthe folder", var("NEWDIR_TTL"));
}

TEST_F(DialogTest, ChooserRefusesDriveRootsMissingFoldersAndBadNames) {
    recording::addDir("C:\\Apps");
    // The chooser question is built directly and its check is run on each answer text; an empty
    // result means the answer is accepted.
    Question q = chooserQuestion("Choose", nullptr, "C:\\Apps");
    struct RuleCase {
        int choice;
        const char* text;
        bool accepted;
    };
    // Folders match ignoring case and a trailing backslash. A drive root (with or without its
    // backslash), a missing folder and an empty text are refused, and a new folder name follows
    // IsValidFolderName.
    static const RuleCase cases[] = {
        {ChooserFolder, "C:\\Apps", true},      {ChooserFolder, "c:\\apps\\", true},
        {ChooserFolder, "C:", false},           {ChooserFolder, "d:\\", false},
        {ChooserFolder, "C:\\Nowhere", false},  {ChooserFolder, "", false},
        {ChooserNewFolder, "Vexa 3D", true},    {ChooserNewFolder, "a:b", false},
        {ChooserNewFolder, "a\\b", false},      {ChooserNewFolder, "", false},
    };
    for (const RuleCase& c : cases) {
        SCOPED_TRACE(c.text);
        q.answerText = c.text;
        EXPECT_EQ(c.accepted, q.check(q, c.choice).empty());
    }
    EXPECT_EQ("New directory...", q.choices[ChooserNewFolder].label);
    EXPECT_EQ(ChooserCancel, q.defaultChoice);
}

TEST_F(DialogTest, AnswersFileDrivesTheIntroAndTheChooser) {
    recording::addDir("C:\\Apps");
    // Each line is a question kind and an answer, and the kind matches ignoring case. The refused
    // name bad:name does not end the run: the next newfolder line is taken, and the new folder is
    // made under DSTDIR, which becomes that path without the trailing backslash.
    answersFile("intro change\nnewfolder bad:name\nnewfolder Vexa 3D\nINTRO change\nfolder cancel\nintro continue\n");
    SetVariable("DSTDIR", "C:\\Apps\\");
    line("IShowInstallDlg");
    EXPECT_EQ(1, runState.condition);
    EXPECT_EQ("000", flags());
    EXPECT_TRUE(recording::isDir("C:\\Apps\\Vexa 3D"));
    EXPECT_FALSE(recording::exists("C:\\Apps\\bad:name"));
    EXPECT_EQ("C:\\Apps\\Vexa 3D", var("DSTDIR"));
    EXPECT_TRUE(recording::asked().empty());  // nobody was asked
}

TEST_F(DialogTest, AnswersFileLinesTheDialogCannotTakeEndTheRun) {
    struct BadCase {
        const char* lines;
        const char* command;
        const char* why;  // in the diagnostic
    };
    // Each case gives an answer the dialog rejects, a question of another kind, or too few
    // answers. Every case sets all three stop flags and exit code 1, and the diagnostic carries
    // the reason.
    static const BadCase cases[] = {
        {"intro change\nfolder C:\\Nowhere\n", "IShowInstallDlg", "there is no folder C:\\Nowhere"},
        {"intro change\nfolder C:\n", "IShowInstallDlg", "root of a drive"},
        {"intro maybe\n", "IShowInstallDlg", "does not answer this question"},
        {"licence agree\n", "IShowInstallDlg", "but the question is \"intro\""},
        {"intro change\n", "IShowInstallDlg", "ran out of answers before a \"folder\" or \"newfolder\" question"},
        {"setuptype 4\n", "SetupType", "does not answer this question"},
        {"smtp \n", "GetSMTPServer", "ran out of answers"},
        {"nickname Jo\nemail\n", "GetVexaSettings", "ran out of answers"},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.lines);
        SetUp();
        // Three setup types are defined so that SetupType reaches its question instead of
        // returning early without one.
        for (const char* t : {"SETUPTYPE0", "SETUPTYPE1", "SETUPTYPE2"}) SetVariable(t, t);
        answersFile(c.lines);
        line(c.command);
        EXPECT_EQ("111", flags());
        EXPECT_EQ(1, finalExitCode());
        ASSERT_FALSE(recording::diagnostics().empty());
        EXPECT_NE(std::string::npos, recording::diagnostics().back().find(c.why)) << recording::diagnostics().back();
    }
}

TEST_F(DialogTest, AnswersFileFillsTheFormsInOrder) {
    runState.languageCode = 9;
    // Both forms read the one file in turn: the settings take the first three lines and the SMTP
    // form the rest, where a blank server is refused and the next line is used. The nickname's
    // inner blanks stay and are escaped while its outer blanks go, NO ends as Registering No, and
    // language 9 is written as English.
    answersFile("nickname  two  blanks \nemail\ninformation NO\nsmtp \nsmtp mail.example.org\n");
    line("GetVexaSettings");
    line("GetSMTPServer");
    EXPECT_EQ("000", flags());
    EXPECT_EQ("DefaultName two\\ \\ blanks\nDefaultEmail \nDefaultLanguage English\nRegistering No\n",
              recording::content("C:\\dst\\qoltress.ini"));
    EXPECT_EQ("mail.example.org", var("STMPServer"));
}

// How the lines of an answers file are read: a byte-order mark before the
// first, a NUL byte or a line past the limit refused with its number (never
// split into a second answer, never skipped as blank), and the blanks around
// a text answer dropped.
TEST_F(DialogTest, AnswersFileLinesAreReadWholeAndCheckedBeforeTheyAnswer) {
    using namespace std::string_literals;
    std::string longServer(kAnswerLineLimit - 5, 'm');  // "smtp " and the server fill the limit exactly
    std::string pastLimit(kAnswerLineLimit, 'm');
    struct LineCase {
        std::string lines;
        int condition;           // of the run: 0 answered, 1 failed
        std::string server;      // answered: the server taken
        std::string diagnostic;  // failed: in the last diagnostic
    };
    // In order: a byte-order mark, CR LF endings, comments and blank lines are passed over. A line
    // that fills the limit is read whole, though only 255 characters of its server are kept. A NUL
    // byte or an overlong line ends the run with that line's number, and blank-only answers run
    // out.
    const LineCase cases[] = {
        {"\xEF\xBB\xBFsmtp mail.example.org\n", 0, "mail.example.org", ""},
        {"\xEF\xBB\xBF\r\n# comment\r\nsmtp mail.example.org\r\n", 0, "mail.example.org", ""},
        {"smtp \t  \nsmtp  mail.example.org \t\r\n", 0, "mail.example.org", ""},
        {"smtp " + longServer + "\r\n", 0, longServer.substr(0, 255), ""},
        {"\0smtp bad\nsmtp mail.example.org\n"s, 1, "", "line 1 holds a NUL byte"},
        {"\nsmtp mail\0.example.org\n"s, 1, "", "line 2 holds a NUL byte"},
        {"smtp " + pastLimit + "smtp mail.example.org\n", 1, "",
         "line 1 is longer than " + std::to_string(kAnswerLineLimit) + " characters"},
        {"smtp \t \n", 1, "", "ran out of answers"},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.lines.substr(0, 60));
        SetUp();
        answersFile(c.lines);
        line("GetSMTPServer");
        // finalExitCode is 0 when the SMTP form got its server and 1 when the run was ended.
        EXPECT_EQ(c.condition, finalExitCode());
        if (c.condition == 0) {
            EXPECT_EQ(c.server, var("STMPServer"));
            continue;
        }
        EXPECT_EQ("111", flags());
        ASSERT_FALSE(recording::diagnostics().empty());
        EXPECT_NE(std::string::npos, recording::diagnostics().back().find(c.diagnostic))
            << recording::diagnostics().back().substr(0, 200);
    }
}

TEST_F(DialogTest, LicenceShowsTheFileWithButtonTextsSetAsProgressTexts) {
    recording::addFile("C:\\src\\licence.txt", "Terms\r\nMore terms\r\n");
    SetVariable("LICENCE_TTL", "Licence");
    // The file is shown byte for byte with CR LF kept. Agree sets the condition to 1, and
    // disagree, in the second run, sets it to 0.
    SetVariable("LICENCEOK_BTN", "I\\nagree");
    recording::answer("agree");
    line("ShowFile \"C:\\src\\licence.txt\"");
    EXPECT_EQ(1, runState.condition);
    ASSERT_EQ(1u, recording::asked().size());
    const Question& q = recording::asked()[0];
    EXPECT_EQ("Terms\r\nMore terms\r\n", q.text);
    EXPECT_EQ("Licence", q.title);
    EXPECT_EQ("I\r\nagree", q.choices[0].label);
    EXPECT_EQ("Disagree", q.choices[1].label);  // undefined: the dialog's own
    EXPECT_TRUE(q.titleGiven && q.textGiven && q.choices[0].labelGiven);
    EXPECT_FALSE(q.choices[1].labelGiven);
    EXPECT_EQ("I\r\nagree", var("LICENCEOK_BTN"));  // converted in the store, as progress texts are
    recording::answer("disagree");
    line("ShowFile \"C:\\src\\licence.txt\"");
    EXPECT_EQ(0, runState.condition);
}

// An unreadable file shows an empty text and the dialog's own title; LICENCE_TTL is set, yet the
// title is not marked as given.
TEST_F(DialogTest, AnUnreadableLicenceShowsTheDialogsOwnTexts) {
    SetVariable("LICENCE_TTL", "Licence");
    recording::answer("disagree");
    line("ShowFile \"C:\\src\\missing.txt\"");
    EXPECT_EQ(0, runState.condition);
    const Question& q = recording::asked()[0];
    EXPECT_EQ("", q.text);
    EXPECT_EQ("Licence Agreement", q.title);
    EXPECT_FALSE(q.titleGiven || q.textGiven || q.choices[0].labelGiven || q.choices[1].labelGiven);
    runState.silentMode = 1;
    // Condition 7 is set beforehand so any change shows. In silent mode the missing file is still
    // agreed to, which sets 1, and no question is added.
    runState.condition = 7;
    line("ShowFile \"C:\\src\\missing.txt\"");
    EXPECT_EQ(1, runState.condition);  // silent: agreed without asking
    EXPECT_EQ(1u, recording::asked().size());
}

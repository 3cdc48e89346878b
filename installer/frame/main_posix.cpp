// setup on Linux: the script runs in the platform's main window (the GTK front
// end's, or none: message boxes and progress on the terminal).
#include "installlog.h"
#include "startup.h"
#include "../platform/hostpath_posix.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include "../script/runstate.h"
#include "../script/store.h"
#include <cstdio>
#include <string>
#include <vexa_version.h>

namespace {
// The usage's lines about Linux's own variables, by language (see setupUsage).
const char kLinuxLines[] =
    "  SETUP_SEARCH_ROOTS=DIR:DIR...  the folders that ApplyOnFiles searches, instead\n"
    "                       of the mount points of the local disks\n"
    "  SETUP_UI=gtk|terminal|none  who answers the questions: windows (setup-gtk.so),\n"
    "                       the terminal, or nobody; unset: windows when there is\n"
    "                       a display and the module, else the terminal\n"
    "  SETUP_REGISTRY=FILE  the registry, a .reg file (default\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       where the menus and program groups, the autostart\n"
    "                       entries, the desktop and the fonts are\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       the user's language: the script's language file, and the\n"
    "                       words of the terminal's questions\n"
    "  TMPDIR               the temporary folder (WINDOWSTEMP)\n";

// The French lines of the usage's platform part, picked by linuxLinesFor. setupUsage puts them
// between the head and the exit status of usageFor's text, so each line keeps the English table's
// layout: two blanks, the name, and its text from column 24.
const char kLinuxLinesFrench[] =
    "  SETUP_SEARCH_ROOTS=DOSSIER:DOSSIER...  les dossiers où ApplyOnFiles cherche,\n"
    "                       au lieu des points de montage des disques locaux\n"
    "  SETUP_REGISTRY=FICHIER  le registre, un fichier .reg (par défaut\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       où sont les menus et groupes de programmes, les entrées\n"
    "                       de démarrage automatique, le bureau et les polices\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       la langue de l'utilisateur : le fichier de langue du\n"
    "                       script, et les mots des questions du terminal\n"
    "  TMPDIR               le dossier temporaire (WINDOWSTEMP)\n";
// The German lines, used when linuxLinesFor sees 7 in the language's low ten bits.
const char kLinuxLinesGerman[] =
    "  SETUP_SEARCH_ROOTS=ORDNER:ORDNER...  die Ordner, die ApplyOnFiles durchsucht,\n"
    "                       statt der Einhängepunkte der lokalen Platten\n"
    "  SETUP_REGISTRY=DATEI die Registrierung, eine .reg-Datei (Vorgabe\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       wo die Menüs und Programmgruppen, die Autostart-Einträge,\n"
    "                       der Desktop und die Schriften liegen\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       die Sprache des Benutzers: die Sprachdatei des Skripts\n"
    "                       und die Wörter der Fragen im Terminal\n"
    "  TMPDIR               der temporäre Ordner (WINDOWSTEMP)\n";
// The Spanish lines, used when linuxLinesFor sees 10 in the language's low ten bits.
const char kLinuxLinesSpanish[] =
    "  SETUP_SEARCH_ROOTS=CARPETA:CARPETA...  las carpetas en que busca ApplyOnFiles,\n"
    "                       en lugar de los puntos de montaje de los discos locales\n"
    "  SETUP_REGISTRY=ARCHIVO  el registro, un archivo .reg (por omisión\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       dónde están los menús y grupos de programas, las entradas\n"
    "                       de inicio automático, el escritorio y las fuentes\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       el idioma del usuario: el archivo de idioma del script y\n"
    "                       las palabras de las preguntas del terminal\n"
    "  TMPDIR               la carpeta temporal (WINDOWSTEMP)\n";
// The Italian lines, used when linuxLinesFor sees 16 in the language's low ten bits.
const char kLinuxLinesItalian[] =
    "  SETUP_SEARCH_ROOTS=CARTELLA:CARTELLA...  le cartelle in cui cerca ApplyOnFiles,\n"
    "                       invece dei punti di montaggio dei dischi locali\n"
    "  SETUP_REGISTRY=FILE  il registro, un file .reg (predefinito\n"
    "                       $XDG_DATA_HOME/vexa/registry.reg)\n"
    "  XDG_DATA_HOME, XDG_CONFIG_HOME, XDG_DESKTOP_DIR\n"
    "                       dove sono i menu e i gruppi di programmi, le voci di avvio\n"
    "                       automatico, il desktop e i caratteri\n"
    "  LC_ALL, LC_MESSAGES, LANG\n"
    "                       la lingua dell'utente: il file di lingua dello script e\n"
    "                       le parole delle domande del terminale\n"
    "  TMPDIR               la cartella temporanea (WINDOWSTEMP)\n";

// Picks the platform lines by the same low ten bits that usageFor in startup.cpp uses, so both
// halves of the help text come out in one language. For example, 0x0407 & 0x3FF = 7 gives German
// and 0x0C0C & 0x3FF = 12 gives French. Any id without a case, English among them, gets
// kLinuxLines.
const char* linuxLinesFor(unsigned languageId) {
    switch (languageId & 0x3FF) {
    case 7: return kLinuxLinesGerman;
    case 10: return kLinuxLinesSpanish;
    case 12: return kLinuxLinesFrench;
    case 16: return kLinuxLinesItalian;
    default: return kLinuxLines;
    }
}

// A hook for platRunMainWindow. It looks up the script's SETUPNAME at each call rather than once
// at start, so it reflects what the variable store holds when the window asks.
const char* setupName() { return GetVariable("SETUPNAME"); }

// Set only by runScript. main reads it after platRunMainWindow returns: when it is still false,
// the runner came back without ever running the script, and the log is still open.
bool scriptRan = false;

// The hook that runs the script. The closing steps (the setting broadcast, the end of window
// services, finishSetupScript) run only when runSetupScript returned 0. On -1 (another setup
// running, no setup.ini, old Mac line ends) runSetupScript has already dealt with its end itself.
int runScript() {
    scriptRan = true;
    if (runSetupScript() == 0) {
        platBroadcastSettingChange();
        platEndWindowServices();
        finishSetupScript();
    }
    // Runs on both outcomes of the script, before the exit code is read, so the status logged and
    // the status returned are the one value.
    platFinishRun();
    int status = finalExitCode();
    closeInstallLog(status);
    return status;
}
}  // namespace

// Help and version are answered first and return 0. Every other run resets the run state, opens
// the log, does the start-up, then hands control to the window runner, which calls runScript.
int main(int argc, char** argv) {
    // Joins the arguments with single blanks into one line, because the parsers read a whole
    // command line as Windows passes it. Quotes are lost on the way: {"/SILENT", "/media/cd rom"}
    // becomes "/SILENT /media/cd rom", which parseSetupCommandLine still reads as SwitchSilent and
    // the directory "/media/cd rom".
    std::string commandLine;
    for (int i = 1; i < argc; i++) {
        if (i > 1) commandLine += ' ';
        commandLine += argv[i];
    }
    // Checked before resetRunState and the log, so a help request writes no log and changes no
    // folder.
    if (isHelpRequest(commandLine.c_str())) {
        // in the user's language, as the terminal's questions are
        unsigned language = platUserLanguage();
        std::fputs(setupUsage(linuxLinesFor(language), language).c_str(), stdout);
        return 0;
    }
    if (isVersionRequest(commandLine.c_str())) {
        std::printf("setup %s\n", VEXA_VERSION);
        return 0;
    }
    // The log is opened before setupStartUp makes the program's folder current, so a relative
    // SETUP_LOG is taken from the folder setup was started from. toUtf8 converts the script's
    // 8-bit texts into the log's encoding.
    resetRunState();
    const char* logPath = platEnv("SETUP_LOG");
    if (logPath && *logPath) openInstallLog(logPath, toUtf8);
    setupStartUp(commandLine.c_str());
    // The silent flag is read only after setupStartUp, because applyCommandLine sets it there from
    // /SILENT.
    PlatMainWindowHooks hooks = {"Setup", setupName, runScript, nullptr, runState.silentMode != 0};
    int status = platRunMainWindow(hooks);
    // Without this, the log would never get its last line or be closed, since only runScript
    // closes it. The status is 1, not the runner's.
    if (!scriptRan) {
        // nobody to show the run to, as was asked for: nothing was done
        closeInstallLog(1);
        return 1;
    }
    return status;
}

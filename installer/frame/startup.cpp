// Start-up and the one run of the script.
#include "startup.h"
#include "../base/language.h"
#include "../base/log.h"
#include "../base/report.h"
#include "../base/text.h"
#include "../dialogs/ask.h"
#include "../platform/files.h"
#include "../platform/registry.h"
#include "../platform/system.h"
#include "../platform/ui.h"
#include "../script/messages.h"
#include "../script/parse.h"
#include "../script/records.h"
#include "../script/runner.h"
#include "../script/runstate.h"
#include "../script/store.h"
#include "../system/installstate.h"

namespace {
// The accepted switches, in the order modeName and isSwitch search them. The comparison ignores
// letter case but takes the whole word: "/silent" gives SwitchSilent, while "/SILENTX" gives none.
const struct {
    const char* word;
    SetupSwitch mode;
} kSwitches[] = {{"/UNINSTALL", SwitchUninstall}, {"/MINI", SwitchMini}, {"/SILENT", SwitchSilent}};

// which may be nullptr when the caller only needs to know whether the word is a switch, as for the
// word that follows a first switch.
bool isSwitch(const std::string& word, SetupSwitch* which) {
    for (const auto& s : kSwitches)
        if (textEqualNoCase(word.c_str(), s.word)) {
            if (which) *which = s.mode;
            return true;
        }
    return false;
}

// A folder name given in double quotes (as Windows shells pass a name with blanks).
std::string unquoted(const std::string& text) {
    // Only a pair of quotes enclosing the whole text is taken off: "\"D:\\My Disk\"" gives D:\My
    // Disk. A lone quote, quotes inside the text, or a text of one '"' (size below 2) stays as it
    // is.
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') return text.substr(1, text.size() - 2);
    return text;
}

// Names the mode for the start-up log line; NoSwitch is in no entry of kSwitches, so it gives
// "none".
const char* modeName(SetupSwitch mode) {
    for (const auto& s : kSwitches)
        if (s.mode == mode) return s.word;
    return "none";
}
}  // namespace

// Tries three readings in turn: an all-blank line gives no switch and no directory; the whole line
// as a single switch; then a switch, a blank or tab, and a directory. Anything else becomes the
// directory whole, with enclosing quotes removed, so "/FOO D:\\x" is the directory "/FOO D:\\x"
// with no switch.
SetupCommandLine parseSetupCommandLine(const char* commandLine) {
    SetupCommandLine parsed{NoSwitch, ""};
    std::string line = commandLine ? commandLine : "";
    if (trimmedBlanks(line).empty()) return parsed;
    SetupSwitch mode;
    if (isSwitch(line, &mode)) {
        parsed.mode = mode;
        return parsed;
    }
    // a switch followed by a directory: "/SILENT /media/cdrom"
    size_t blank = line.find_first_of(" \t");
    // Only the first blank or tab splits the line. "/MINI \"D:\\Setup files\"" gives SwitchMini
    // and D:\Setup files, because the rest is trimmed before its quotes come off.
    if (blank != std::string::npos && isSwitch(line.substr(0, blank), &mode)) {
        std::string rest = unquoted(trimmedBlanks(line.substr(blank)));
        // two switches are no switch, as the whole line matches none
        if (!rest.empty() && !isSwitch(rest, nullptr)) {
            parsed.mode = mode;
            parsed.directory = rest;
            return parsed;
        }
    }
    // Also reached for "/SILENT /MINI": the whole line becomes the directory, which
    // applyCommandLine then tries to enter.
    parsed.directory = unquoted(line);
    return parsed;
}

// The trimmed line must be exactly one of these words, in any letter case. "--HELP" matches, but
// "--help /SILENT" does not and is read as a directory by parseSetupCommandLine.
bool isHelpRequest(const char* commandLine) {
    std::string line = trimmedBlanks(commandLine ? commandLine : "");
    for (const char* word : {"--help", "-h", "-?", "/?", "/HELP"})
        if (textEqualNoCase(line.c_str(), word)) return true;
    return false;
}

// Only the single word --version, in any letter case; "-v" or "/VERSION" are not taken.
bool isVersionRequest(const char* commandLine) {
    return textEqualNoCase(trimmedBlanks(commandLine ? commandLine : "").c_str(), "--version");
}

namespace {
// The usage in one language: what comes before the platform's own lines, and after.
struct UsageText {
    // head runs up to the environment variables shared by all platforms; exitStatus follows the
    // platform's own lines, so those lines end the variable list.
    const char* head;
    const char* exitStatus;
};

// The text usageFor gives for any language that has no case of its own.
const UsageText englishUsage = {
        "Usage: setup [/SILENT | /MINI | /UNINSTALL] [DIRECTORY]\n"
        "       setup --help   (or /?)\n"
        "       setup --version\n"
        "\n"
        "Runs the section [Setup] of the setup.ini in DIRECTORY, or in setup's own\n"
        "folder when none is given; the section [Uninstall] with /UNINSTALL, or when a\n"
        "file setup.txt lies beside setup.ini. A relative DIRECTORY is taken from the\n"
        "folder setup was started from; a DIRECTORY that does not exist is ignored.\n"
        "\n"
        "Switches (in any letter case, at most one, before DIRECTORY):\n"
        "  /SILENT      shows and asks nothing but the setup type and the mail server\n"
        "               when the script asks for them; implies /MINI\n"
        "  /MINI        reduced display\n"
        "  /UNINSTALL   runs the section [Uninstall]\n"
        "  --help, /?   prints this text\n"
        "  --version    prints the program's name and version\n"
        "\n"
        "Environment variables:\n"
        "  SETUP_ANSWERS=FILE   answers every message box and dialog from FILE, one\n"
        "                       line each (\"msgbox yes\", \"intro continue\"...), for\n"
        "                       unattended runs; a missing or wrong answer ends the run\n"
        "                       as a failure\n"
        "  SETUP_LOG=FILE       appends a log of the run to FILE: sections, command\n"
        "                       lines with their values and results, files, registry\n"
        "                       values and shortcuts written or removed, questions with\n"
        "                       their answers\n",
        "\n"
        "Exit status: 0 after a run without failure; 1 when a failure happened (quiterr,\n"
        "a copy or registry write that failed, an unknown command word or a missing\n"
        "section in the script, a question left without an answer...); -1 (255 on\n"
        "Linux) when setup.ini or its first section is missing.\n"};

// Each translation keeps the switch words and variable names untranslated, because isSwitch and
// the environment look them up exactly as written.
const UsageText frenchUsage = {
    "Utilisation : setup [/SILENT | /MINI | /UNINSTALL] [DOSSIER]\n"
    "              setup --help   (ou /?)\n"
    "              setup --version\n"
    "\n"
    "Exécute la section [Setup] du setup.ini de DOSSIER, ou du dossier de setup\n"
    "quand aucun n'est donné ; la section [Uninstall] avec /UNINSTALL, ou quand un\n"
    "fichier setup.txt se trouve à côté de setup.ini. Un DOSSIER relatif part du\n"
    "dossier d'où setup a été lancé ; un DOSSIER qui n'existe pas est ignoré.\n"
    "\n"
    "Options (dans n'importe quelle casse, une au plus, avant DOSSIER) :\n"
    "  /SILENT      n'affiche et ne demande rien d'autre que le type d'installation\n"
    "               et le serveur de messagerie quand le script les demande ;\n"
    "               implique /MINI\n"
    "  /MINI        affichage réduit\n"
    "  /UNINSTALL   exécute la section [Uninstall]\n"
    "  --help, /?   affiche ce texte\n"
    "  --version    affiche le nom et la version du programme\n"
    "\n"
    "Variables d'environnement :\n"
    "  SETUP_ANSWERS=FICHIER  répond à chaque boîte de message et à chaque dialogue\n"
    "                       depuis FICHIER, une ligne chacun (\"msgbox yes\",\n"
    "                       \"intro continue\"...), pour les installations sans\n"
    "                       personne ; une réponse absente ou fausse termine\n"
    "                       l'installation en échec\n"
    "  SETUP_LOG=FICHIER    ajoute à FICHIER un journal de l'exécution : sections,\n"
    "                       lignes de commande avec leurs valeurs et résultats,\n"
    "                       fichiers, valeurs du registre et raccourcis écrits ou\n"
    "                       supprimés, questions avec leurs réponses\n",
    "\n"
    "Code de sortie : 0 après une exécution sans échec ; 1 après un échec (quiterr,\n"
    "une copie ou une écriture du registre qui a échoué, un mot de commande inconnu\n"
    "ou une section manquante dans le script, une question restée sans réponse...) ;\n"
    "-1 (255 sous Linux) quand setup.ini ou sa première section manque.\n"};

const UsageText germanUsage = {
    "Aufruf: setup [/SILENT | /MINI | /UNINSTALL] [ORDNER]\n"
    "        setup --help   (oder /?)\n"
    "        setup --version\n"
    "\n"
    "Führt den Abschnitt [Setup] der setup.ini in ORDNER aus, oder im eigenen Ordner\n"
    "von setup, wenn keiner angegeben ist; den Abschnitt [Uninstall] mit /UNINSTALL,\n"
    "oder wenn eine Datei setup.txt neben setup.ini liegt. Ein relativer ORDNER gilt\n"
    "ab dem Ordner, in dem setup gestartet wurde; ein ORDNER, den es nicht gibt, wird\n"
    "übergangen.\n"
    "\n"
    "Schalter (in beliebiger Schreibung, höchstens einer, vor ORDNER):\n"
    "  /SILENT      zeigt und fragt nichts außer der Installationsart und dem\n"
    "               Mailserver, wenn das Skript danach fragt; schließt /MINI ein\n"
    "  /MINI        verkleinerte Anzeige\n"
    "  /UNINSTALL   führt den Abschnitt [Uninstall] aus\n"
    "  --help, /?   gibt diesen Text aus\n"
    "  --version    gibt Name und Version des Programms aus\n"
    "\n"
    "Umgebungsvariablen:\n"
    "  SETUP_ANSWERS=DATEI  beantwortet jedes Meldungsfenster und jeden Dialog aus\n"
    "                       DATEI, je eine Zeile (\"msgbox yes\", \"intro continue\"...),\n"
    "                       für unbeaufsichtigte Läufe; eine fehlende oder falsche\n"
    "                       Antwort beendet den Lauf als Fehlschlag\n"
    "  SETUP_LOG=DATEI      hängt ein Protokoll des Laufs an DATEI an: Abschnitte,\n"
    "                       Befehlszeilen mit ihren Werten und Ergebnissen, Dateien,\n"
    "                       Registrierungswerte und Verknüpfungen, die geschrieben oder\n"
    "                       entfernt wurden, Fragen mit ihren Antworten\n",
    "\n"
    "Rückgabewert: 0 nach einem Lauf ohne Fehlschlag; 1 nach einem Fehlschlag\n"
    "(quiterr, eine misslungene Kopie oder Registrierungsänderung, ein unbekanntes\n"
    "Befehlswort oder ein fehlender Abschnitt im Skript, eine unbeantwortete\n"
    "Frage...); -1 (255 unter Linux), wenn setup.ini oder ihr erster Abschnitt fehlt.\n"};

const UsageText spanishUsage = {
    "Uso: setup [/SILENT | /MINI | /UNINSTALL] [CARPETA]\n"
    "     setup --help   (o /?)\n"
    "     setup --version\n"
    "\n"
    "Ejecuta la sección [Setup] del setup.ini de CARPETA, o de la carpeta de setup\n"
    "cuando no se da ninguna; la sección [Uninstall] con /UNINSTALL, o cuando hay un\n"
    "archivo setup.txt junto a setup.ini. Una CARPETA relativa parte de la carpeta\n"
    "desde la que se inició setup; una CARPETA que no existe se pasa por alto.\n"
    "\n"
    "Opciones (en mayúsculas o minúsculas, una como mucho, antes de CARPETA):\n"
    "  /SILENT      no muestra ni pregunta nada salvo el tipo de instalación y el\n"
    "               servidor de correo cuando el script los pide; implica /MINI\n"
    "  /MINI        presentación reducida\n"
    "  /UNINSTALL   ejecuta la sección [Uninstall]\n"
    "  --help, /?   muestra este texto\n"
    "  --version    muestra el nombre y la versión del programa\n"
    "\n"
    "Variables de entorno:\n"
    "  SETUP_ANSWERS=ARCHIVO  responde a cada cuadro de mensaje y a cada diálogo\n"
    "                       desde ARCHIVO, una línea cada uno (\"msgbox yes\",\n"
    "                       \"intro continue\"...), para instalaciones desatendidas;\n"
    "                       una respuesta que falta o es errónea termina la\n"
    "                       ejecución como un fallo\n"
    "  SETUP_LOG=ARCHIVO    añade a ARCHIVO un registro de la ejecución: secciones,\n"
    "                       líneas de órdenes con sus valores y resultados, archivos,\n"
    "                       valores del registro y accesos directos escritos o\n"
    "                       eliminados, preguntas con sus respuestas\n",
    "\n"
    "Código de salida: 0 tras una ejecución sin fallos; 1 tras un fallo (quiterr, una\n"
    "copia o escritura del registro fallida, una palabra de orden desconocida o una\n"
    "sección que falta en el script, una pregunta sin respuesta...); -1 (255 en\n"
    "Linux) cuando falta setup.ini o su primera sección.\n"};

const UsageText italianUsage = {
    "Uso: setup [/SILENT | /MINI | /UNINSTALL] [CARTELLA]\n"
    "     setup --help   (o /?)\n"
    "     setup --version\n"
    "\n"
    "Esegue la sezione [Setup] del setup.ini di CARTELLA, o della cartella di setup\n"
    "se non ne viene data nessuna; la sezione [Uninstall] con /UNINSTALL, o quando un\n"
    "file setup.txt si trova accanto a setup.ini. Una CARTELLA relativa parte dalla\n"
    "cartella da cui setup è stato avviato; una CARTELLA che non esiste è ignorata.\n"
    "\n"
    "Opzioni (in maiuscolo o minuscolo, al più una, prima di CARTELLA):\n"
    "  /SILENT      non mostra e non chiede nulla tranne il tipo di installazione e\n"
    "               il server di posta quando lo script li chiede; implica /MINI\n"
    "  /MINI        visualizzazione ridotta\n"
    "  /UNINSTALL   esegue la sezione [Uninstall]\n"
    "  --help, /?   stampa questo testo\n"
    "  --version    stampa il nome e la versione del programma\n"
    "\n"
    "Variabili d'ambiente:\n"
    "  SETUP_ANSWERS=FILE   risponde a ogni finestra di messaggio e a ogni dialogo da\n"
    "                       FILE, una riga ciascuno (\"msgbox yes\", \"intro\n"
    "                       continue\"...), per le esecuzioni non presidiate; una\n"
    "                       risposta mancante o errata termina l'esecuzione come un\n"
    "                       fallimento\n"
    "  SETUP_LOG=FILE       aggiunge a FILE un registro dell'esecuzione: sezioni, righe\n"
    "                       di comando con i loro valori e risultati, file, valori del\n"
    "                       registro e collegamenti scritti o rimossi, domande con le\n"
    "                       loro risposte\n",
    "\n"
    "Codice di uscita: 0 dopo un'esecuzione senza fallimenti; 1 dopo un fallimento\n"
    "(quiterr, una copia o una scrittura del registro non riuscita, una parola di\n"
    "comando sconosciuta o una sezione mancante nello script, una domanda rimasta\n"
    "senza risposta...); -1 (255 su Linux) quando manca setup.ini o la sua prima\n"
    "sezione.\n"};

// Chooses by the low ten bits, as linuxLinesFor does; for example, 0x0410 & 0x3FF = 16 gives
// Italian.
const UsageText& usageFor(unsigned languageId) {
    switch (languageId & 0x3FF) {
    case 7: return germanUsage;
    case 10: return spanishUsage;
    case 12: return frenchUsage;
    case 16: return italianUsage;
    default: return englishUsage;
    }
}
}  // namespace

// Built in three parts: head, then the platform lines (nothing when platformLines is nullptr),
// then the exit status.
std::string setupUsage(const char* platformLines, unsigned languageId) {
    const UsageText& usage = usageFor(languageId);
    std::string text = usage.head;
    text += platformLines ? platformLines : "";
    text += usage.exitStatus;
    return text;
}

// Sets the mode flags first, so they hold even when the directory turns out to be missing. /SILENT
// sets miniMode as well, since the usage says it implies /MINI.
void applyCommandLine(const char* commandLine, const char* startFolder) {
    SetupCommandLine parsed = parseSetupCommandLine(commandLine);
    if (parsed.mode == SwitchUninstall) runState.uninstallMode = 1;
    if (parsed.mode == SwitchMini) runState.miniMode = 1;
    if (parsed.mode == SwitchSilent) {
        runState.silentMode = 1;
        runState.miniMode = 1;
    }
    if (parsed.directory.empty()) return;
    // Remembers the current folder, which setupStartUp has by now made the program's own, so that
    // a directory that cannot be entered leaves the script to be read from there. When that folder
    // cannot be read, known is false, and a failed change leaves the start folder current.
    char here[1025];
    bool known = platGetCurrentDir(here, sizeof here) == 0;
    // a relative directory is taken from where setup was started
    if (startFolder && *startFolder) platSetCurrentDir(startFolder);
    // For example, when setup is started in /home/u with "cd" as the directory, this enters
    // /home/u/cd.
    if (platSetCurrentDir(parsed.directory.c_str()) != 0) {
        if (known) platSetCurrentDir(here);  // a directory that does not exist is ignored
        reportDiagnostic("the directory %s does not exist: the script is taken from setup's own folder",
                         parsed.directory.c_str());
    }
}

// Order matters here. The start folder is read and the answers file opened before the program's
// folder is made current, so relative names resolve from where setup was started. Next comes the
// command line, which may move to DIRECTORY. setup.txt is looked for only after that, so it is
// found beside the setup.ini that will be read.
void setupStartUp(const char* commandLine) {
    platEnableShutdownPrivilege();
    char startFolder[1025];
    // When the start folder cannot be read it stays empty, and applyCommandLine then takes a
    // relative directory from the program's folder.
    if (platGetCurrentDir(startFolder, sizeof startFolder) != 0) startFolder[0] = 0;
    openAnswersFile();  // a relative name is taken from here, as the log's is
    // the program's own directory becomes the working directory
    char path[1025];
    // Cuts at the last '/' or '\\': "/opt/x/setup" gives "/opt/x", and "/setup" leaves an empty
    // text, for which "/" is used. A path with no separator leaves the current folder as it is.
    if (platProgramPath(path, sizeof path) == 0) {
        char* cut = nullptr;
        for (char* p = path; *p; p++)
            if (*p == '/' || *p == '\\') cut = p;
        if (cut) {
            *cut = 0;
            platSetCurrentDir(*path ? path : "/");
        }
    }
    logLine("setup started: command line %s, started in %s", logQuoted(commandLine ? commandLine : "").c_str(),
            logQuoted(startFolder).c_str());
    applyCommandLine(commandLine, startFolder);
    // setup.txt in the script folder selects the [Uninstall] section even without /UNINSTALL, as
    // the usage says.
    if (platFileReadable("setup.txt")) runState.uninstallMode = 1;
    // only a silent run takes defaults with nobody there to answer
    platAllowDefaultsWithoutPerson(runState.silentMode);
    clearVariableStore();
    // Built only when a log is open. The command line is parsed a second time just to name its
    // switch.
    if (logEnabled()) {
        char here[1025];
        if (platGetCurrentDir(here, sizeof here) != 0) here[0] = 0;
        logLine("switch %s; script folder %s; modes: silent %d, mini %d, uninstall %d%s; user language 0x%04x (%s)",
                modeName(parseSetupCommandLine(commandLine).mode), logQuoted(here).c_str(),
                static_cast<int>(runState.silentMode), static_cast<int>(runState.miniMode), static_cast<int>(runState.uninstallMode),
                platFileReadable("setup.txt") ? " (setup.txt is there)" : "", platUserLanguage(),
                LanguageName(languageCodeFor(platUserLanguage())));
    }
}

// Returns 0 once a section has run, whatever its outcome, and -1 when none ran; the frames call
// finishSetupScript only on 0. The refusals end in different ways: another setup returns without
// endRun, so that run's mark stays; a missing setup.ini calls endRun with EndClearMark and -1;
// bare carriage returns call endRun with no flags and 1.
int runSetupScript() {
    // One run at a time against the install state: a second installer would
    // mark its start over the first one's mark, and clear it at its end
    // while the first goes on (or after it failed). The second one is
    // refused before it reads or changes anything; the first's mark stays
    // its own.
    if (platRegClaimInstallState() == 1) {
        logLine("another setup is running: this one is refused");
        if (!runState.silentMode)
            showFixedMessageBox(BoxOK, "ERROR", "Another setup is running. Run this one again when it has ended.");
        platDiagnostic("setup: another setup is running; nothing done (run this one again when it has ended)");
        runState.failure = 1;  // so nothing clears the mark of the run in progress
        noteFailure();
        return -1;
    }
    // Opened relative to the current folder: the program's own, or DIRECTORY if applyCommandLine
    // could enter it.
    PlatFile* script = platFileOpen("setup.ini", "rb");
    if (!script) {
        logLine("setup.ini cannot be opened: %s", platFailureText());
        if (!runState.silentMode) showFixedMessageBox(BoxOK, "ERROR", "No setup.ini file...");
        platDiagnostic("setup: No setup.ini file...");
        endRun(nullptr, EndClearMark, -1);
        return -1;
    }
    // Checked before MarkInstallStarted, so a script that would run nothing leaves no start mark
    // behind.
    if (hasBareCarriageReturns(script)) {
        logLine("setup.ini has old Mac line ends: nothing run");
        platDiagnostic("setup: setup.ini: its lines end with a carriage return alone (old Mac line ends); setup reads "
                       "lines up to a line feed and would run nothing of it: save it with Windows or Unix line ends");
        platFileClose(script);
        endRun(nullptr, 0, 1);
        return -1;
    }
    runState.scriptFile = script;  // stays open to the end of the process
    runState.scriptName = "setup.ini";
    // Records whether the script begins with a UTF-8 byte order mark.
    runState.scriptUtf8 = platFileHasUtf8Bom(script);
    // Any nonzero result sets the failure flag. 1 means an earlier run's failure mark was found
    // and is logged below; a negative result also counts as a failure of this run.
    int started = MarkInstallStarted();
    runState.failure = started != 0 ? 1 : 0;
    if (started == 1)
        logLine("an earlier run failed (its failure mark is in the registry): this run starts with the failure flag "
                "set, so DetectVEXA and IsVexaUpdated find nothing until InstallSuccess clears it");
    if (started < 0) noteFailure();  // an install that cannot be recorded does not end as a success
    // Started before the section, so that what the section makes can be noted; finishInstallRecord
    // in finishSetupScript ends it.
    startInstallRecord();
    // uninstallMode comes from /UNINSTALL or from setup.txt; otherwise [Setup] runs.
    RunSection(platMainWindow(), runState.uninstallMode ? "Uninstall" : "Setup");
    return 0;
}

// Called only after runSetupScript returned 0. The install record is finished before endRun clears
// the mark and asks for a restart now.
void finishSetupScript() {
    finishInstallRecord();
    endRun(nullptr, EndClearMark | EndRestartNow);
}

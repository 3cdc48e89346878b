// The terminal front end's own words, in the user's language: the buttons
// and answers of message boxes and of the dialogs' fixed buttons, and every
// text the terminal adds around a question. Texts are UTF-8, as the terminal
// shows them.
#include "system.h"
#include "terminal_posix.h"
#include "hostpath_posix.h"
#include "../base/text.h"
#include <cstring>

namespace {
// These are the fallback texts, and also the English reference that terminalButtonLabel and
// terminalFixedText compare against. Entries follow the field order of TerminalTexts, so every
// table must add a new field at the same position. Here refusals is {}, so all its entries are
// nullptr, and terminalRefusal then uses kRefusalForms for each one.
const TerminalTexts english = {
    "English",
    {{"yes", "Yes", ""}, {"no", "No", ""}, {"ok", "OK", ""}, {"cancel", "Cancel", ""}, {"abort", "Abort", ""},
     {"agree", "Agree", ""}, {"disagree", "Disagree", ""}},
    "Error",
    "Destination",
    "SMTP server",
    "Number (1 to %s)",
    " or ",
    "Enter",
    "-- more: Enter for the next page, q to go to the question -- ",
    "(no terminal: taking the default button, %s)",
    "(no terminal: taking the default answer, %s)",
    "(no terminal, and no answer can be taken without one)",
    "No answer came (the input ended): setup stops, and nothing is taken as an answer.",
    'y', "[Y/n]", "[y/N]", "yes", "no",
    "A restart of the computer was requested to finish the installation: please restart it now.",
    "Choose the destination directory",
    "New directory",
    "Type the folder to install into and press Enter%s.",
    " (Tab completes folder names)",
    "  Enter alone    keeps the destination, or chooses the folder shown",
    "  ls [FOLDER]    lists the folders below FOLDER (or below the folder shown) and shows it",
    "  new NAME       makes the folder NAME below the folder shown (%s)",
    "  cancel         keeps the destination as it was",
    "Folder",
    "The destination stays %s",
    "There is no folder %s",
    "Folders in %s:",
    "Folders in %s: none",
    "There is no folder %s to make it in: go to one with ls first",
    "The folder %s cannot be made",
    "Made %s (Enter chooses it)",
    "(no terminal: taking the default answer, Cancel: the destination stays %s)",
    "cancel",
    "new",
    "Make a choice :",
    "Licence Agreement",
    "Fill in the blank with your SMTP server.",
    "New directory...",
    {},  // the English forms
    "(no terminal and no answers file: nobody can answer, so no answer is taken and setup stops)",
    "Entries left in place in %s, not made by the install: %s.",
    "Nothing in %s is removed: there is no install record of %s.",
    "This folder already holds files; install into it anyway?",
    "\"%s\" is not one of the answers: type one of those shown, or Enter alone for the one it names.",
    "Setup...",
    "(answers file)",
};

// "accepte" and "refuse" are also taken for agree and disagree, so typing the verb alone answers.
// yesLetter 'o' matches the [O/n] prompts. A nullptr in refusals means that form falls back to its
// English text from kRefusalForms.
const TerminalTexts french = {
    "French",
    {{"yes", "Oui", ""}, {"no", "Non", ""}, {"ok", "OK", ""}, {"cancel", "Annuler", ""},
     {"abort", "Abandonner", ""}, {"agree", "J'accepte", "accepte"}, {"disagree", "Je refuse", "refuse"}},
    "Erreur",
    "Destination",
    "Serveur SMTP",
    "Numéro (de 1 à %s)",
    " ou ",
    "Entrée",
    "-- suite : Entrée pour la page suivante, q pour aller à la question -- ",
    "(pas de terminal : le bouton par défaut est pris, %s)",
    "(pas de terminal : la réponse par défaut est prise, %s)",
    "(pas de terminal, et aucune réponse ne peut être prise sans lui)",
    "Aucune réponse n'est venue (fin de l'entrée) : l'installation s'arrête, rien n'est pris pour une réponse.",
    'o', "[O/n]", "[o/N]", "oui", "non",
    "Un redémarrage de l'ordinateur a été demandé pour terminer l'installation : redémarrez-le maintenant.",
    "Choisissez le dossier d'installation",
    "Nouveau dossier",
    "Tapez le dossier où installer et appuyez sur Entrée%s.",
    " (Tab complète les noms de dossiers)",
    "  Entrée seule    garde la destination, ou choisit le dossier affiché",
    "  ls [DOSSIER]    liste les dossiers sous DOSSIER (ou sous le dossier affiché) et l'affiche",
    "  nouveau NOM     crée le dossier NOM sous le dossier affiché (%s)",
    "  annuler         garde la destination telle qu'elle était",
    "Dossier",
    "La destination reste %s",
    "Il n'y a pas de dossier %s",
    "Dossiers dans %s :",
    "Dossiers dans %s : aucun",
    "Il n'y a pas de dossier %s où le créer : allez d'abord dans un dossier avec ls",
    "Le dossier %s ne peut pas être créé",
    "%s créé (Entrée le choisit)",
    "(pas de terminal : la réponse par défaut est prise, Annuler : la destination reste %s)",
    "annuler",
    "nouveau",
    "Faites un choix :",
    "Contrat de licence",
    "Indiquez votre serveur SMTP.",
    "Nouveau dossier...",
    {nullptr,
     "\"%s\" n'est pas un nom de dossier : il ne doit être ni vide ni contenir l'un de \" * / : < > ? \\ |",
     "aucun dossier n'est donné",
     "%s est la racine d'un disque : choisissez un dossier sur celui-ci",
     "il n'y a pas de dossier %s",
     "le serveur de messagerie ne peut pas rester vide",
     "\"%s\" ne peut pas nommer un dossier : ni \".\" ni \"..\", pas de point ni de blanc final, pas de caractère de contrôle, pas de nom de périphérique (CON, PRN, AUX, NUL, COM1 à COM9, LPT1 à LPT9)",
     "%s n'est pas accessible en écriture : choisissez un dossier où vous pouvez écrire"},
    "(pas de terminal ni de fichier de réponses : personne ne peut répondre, aucune réponse n'est prise et l'installation s'arrête)",
    "Éléments laissés en place dans %s, non créés par l'installation : %s.",
    "Rien n'est supprimé dans %s : il n'y a pas de relevé d'installation de %s.",
    "Ce dossier contient déjà des fichiers ; installer dedans quand même ?",
    "« %s » n'est pas l'une des réponses : tapez l'une de celles proposées, ou Entrée seule pour celle qu'elle nomme.",
    "Installation...",
    "(fichier de réponses)",
};

// Cancel and abort share the label "Abbrechen". When that label is typed, choiceNamed takes
// whichever of the two comes first in the question's choices, while the single-letter keys from
// buttonKeys still tell them apart. yesLetter 'j' is accepted besides the English 'y'.
const TerminalTexts german = {
    "German",
    {{"yes", "Ja", ""}, {"no", "Nein", ""}, {"ok", "OK", ""}, {"cancel", "Abbrechen", ""},
     {"abort", "Abbrechen", ""}, {"agree", "Annehmen", ""}, {"disagree", "Ablehnen", ""}},
    "Fehler",
    "Ziel",
    "SMTP-Server",
    "Nummer (1 bis %s)",
    " oder ",
    "Eingabe",
    "-- weiter: Eingabe für die nächste Seite, q für die Frage -- ",
    "(kein Terminal: die Standardschaltfläche wird genommen, %s)",
    "(kein Terminal: die Standardantwort wird genommen, %s)",
    "(kein Terminal, und ohne eines kann keine Antwort genommen werden)",
    "Es kam keine Antwort (Ende der Eingabe): Setup bricht ab, nichts wird als Antwort genommen.",
    'j', "[J/n]", "[j/N]", "ja", "nein",
    "Zum Abschluss der Installation wurde ein Neustart des Computers verlangt: bitte jetzt neu starten.",
    "Zielordner wählen",
    "Neuer Ordner",
    "Geben Sie den Ordner für die Installation ein und drücken Sie Eingabe%s.",
    " (Tab ergänzt Ordnernamen)",
    "  Eingabe allein  behält das Ziel, oder wählt den angezeigten Ordner",
    "  ls [ORDNER]     listet die Ordner unter ORDNER (oder unter dem angezeigten) und zeigt ihn an",
    "  neu NAME        legt den Ordner NAME unter dem angezeigten Ordner an (%s)",
    "  abbrechen       behält das Ziel, wie es war",
    "Ordner",
    "Das Ziel bleibt %s",
    "Es gibt keinen Ordner %s",
    "Ordner in %s:",
    "Ordner in %s: keine",
    "Es gibt keinen Ordner %s, in dem er angelegt werden kann: erst mit ls zu einem wechseln",
    "Der Ordner %s kann nicht angelegt werden",
    "%s angelegt (Eingabe wählt ihn)",
    "(kein Terminal: die Standardantwort wird genommen, Abbrechen: das Ziel bleibt %s)",
    "abbrechen",
    "neu",
    "Bitte wählen:",
    "Lizenzvereinbarung",
    "Geben Sie Ihren SMTP-Server ein.",
    "Neuer Ordner...",
    {nullptr,
     "„%s“ ist kein Ordnername: er darf weder leer sein noch eines dieser Zeichen enthalten: \" * / : < > ? \\ |",
     "kein Ordner angegeben",
     "%s ist das Stammverzeichnis eines Laufwerks: wählen Sie einen Ordner darauf",
     "den Ordner %s gibt es nicht",
     "der SMTP-Server darf nicht leer bleiben",
     "„%s“ kann keinen Ordner benennen: weder „.“ noch „..“, kein Punkt oder Leerzeichen am Ende, keine Steuerzeichen, kein Gerätename (CON, PRN, AUX, NUL, COM1 bis COM9, LPT1 bis LPT9)",
     "in %s kann nicht geschrieben werden: wählen Sie einen Ordner, in den Sie schreiben dürfen"},
    "(kein Terminal und keine Antwortdatei: niemand kann antworten, es wird keine Antwort angenommen und Setup hält an)",
    "In %s belassene Einträge, nicht von der Installation angelegt: %s.",
    "In %s wird nichts entfernt: es gibt kein Installationsprotokoll von %s.",
    "Dieser Ordner enthält bereits Dateien; trotzdem hinein installieren?",
    "„%s“ ist keine der Antworten: geben Sie eine der angezeigten ein, oder nur Eingabe für die dort genannte.",
    "Installation...",
    "(Antwortdatei)",
};

// "si" without the accent is also taken for "Sí", for terminals where the accent is hard to type.
// yesLetter 's' pairs with [S/n].
const TerminalTexts spanish = {
    "Spanish",
    {{"yes", "Sí", "si"}, {"no", "No", ""}, {"ok", "Aceptar", ""}, {"cancel", "Cancelar", ""},
     {"abort", "Anular", ""}, {"agree", "Acepto", ""}, {"disagree", "No acepto", ""}},
    "Error",
    "Destino",
    "Servidor SMTP",
    "Número (de 1 a %s)",
    " o ",
    "Intro",
    "-- más: Intro para la página siguiente, q para ir a la pregunta -- ",
    "(sin terminal: se toma el botón predeterminado, %s)",
    "(sin terminal: se toma la respuesta predeterminada, %s)",
    "(sin terminal, y sin él no se puede tomar ninguna respuesta)",
    "No llegó ninguna respuesta (fin de la entrada): la instalación se detiene y nada se toma como respuesta.",
    's', "[S/n]", "[s/N]", "sí", "no",
    "Se pidió reiniciar el equipo para terminar la instalación: reinícielo ahora.",
    "Elija la carpeta de destino",
    "Nueva carpeta",
    "Escriba la carpeta donde instalar y pulse Intro%s.",
    " (Tab completa los nombres de carpetas)",
    "  Intro solo       conserva el destino, o elige la carpeta mostrada",
    "  ls [CARPETA]     lista las carpetas bajo CARPETA (o bajo la mostrada) y la muestra",
    "  nueva NOMBRE     crea la carpeta NOMBRE bajo la carpeta mostrada (%s)",
    "  cancelar         conserva el destino como estaba",
    "Carpeta",
    "El destino sigue siendo %s",
    "No existe la carpeta %s",
    "Carpetas en %s:",
    "Carpetas en %s: ninguna",
    "No existe la carpeta %s donde crearla: vaya antes a una con ls",
    "La carpeta %s no se puede crear",
    "%s creada (Intro la elige)",
    "(sin terminal: se toma la respuesta predeterminada, Cancelar: el destino sigue siendo %s)",
    "cancelar",
    "nueva",
    "Elija una opción:",
    "Contrato de licencia",
    "Escriba su servidor SMTP.",
    "Nueva carpeta...",
    {nullptr,
     "\"%s\" no es un nombre de carpeta: no puede estar vacío ni contener ninguno de \" * / : < > ? \\ |",
     "no se ha indicado ninguna carpeta",
     "%s es la raíz de una unidad: elija una carpeta en ella",
     "no existe la carpeta %s",
     "el servidor de correo no puede quedar vacío",
     "\"%s\" no puede nombrar una carpeta: ni \".\" ni \"..\", sin punto ni blanco final, sin caracteres de control, sin nombre de dispositivo (CON, PRN, AUX, NUL, COM1 a COM9, LPT1 a LPT9)",
     "no se puede escribir en %s: elija una carpeta en la que pueda escribir"},
    "(sin terminal ni archivo de respuestas: nadie puede responder, no se toma ninguna respuesta y la instalación se detiene)",
    "Elementos que se quedan en %s, no creados por la instalación: %s.",
    "No se elimina nada en %s: no hay registro de instalación de %s.",
    "Esta carpeta ya contiene archivos; ¿instalar en ella de todos modos?",
    "«%s» no es una de las respuestas: escriba una de las mostradas, o solo Intro para la que se indica.",
    "Instalación...",
    "(archivo de respuestas)",
};

// As in Spanish, "si" is also taken for "Sì", and yesLetter 's' pairs with [S/n].
const TerminalTexts italian = {
    "Italian",
    {{"yes", "Sì", "si"}, {"no", "No", ""}, {"ok", "OK", ""}, {"cancel", "Annulla", ""},
     {"abort", "Interrompi", ""}, {"agree", "Accetto", ""}, {"disagree", "Non accetto", ""}},
    "Errore",
    "Destinazione",
    "Server SMTP",
    "Numero (da 1 a %s)",
    " o ",
    "Invio",
    "-- altro: Invio per la pagina seguente, q per andare alla domanda -- ",
    "(nessun terminale: si prende il pulsante predefinito, %s)",
    "(nessun terminale: si prende la risposta predefinita, %s)",
    "(nessun terminale, e senza di esso non si può prendere alcuna risposta)",
    "Nessuna risposta è arrivata (fine dell'input): l'installazione si ferma, nulla è preso come risposta.",
    's', "[S/n]", "[s/N]", "sì", "no",
    "È stato chiesto un riavvio del computer per terminare l'installazione: riavviarlo ora.",
    "Scegliere la cartella di destinazione",
    "Nuova cartella",
    "Scrivere la cartella in cui installare e premere Invio%s.",
    " (Tab completa i nomi delle cartelle)",
    "  Invio da solo    mantiene la destinazione, o sceglie la cartella mostrata",
    "  ls [CARTELLA]    elenca le cartelle sotto CARTELLA (o sotto quella mostrata) e la mostra",
    "  nuova NOME       crea la cartella NOME sotto la cartella mostrata (%s)",
    "  annulla          mantiene la destinazione com'era",
    "Cartella",
    "La destinazione resta %s",
    "Non esiste la cartella %s",
    "Cartelle in %s:",
    "Cartelle in %s: nessuna",
    "Non esiste la cartella %s in cui crearla: andare prima in una con ls",
    "La cartella %s non può essere creata",
    "%s creata (Invio la sceglie)",
    "(nessun terminale: si prende la risposta predefinita, Annulla: la destinazione resta %s)",
    "annulla",
    "nuova",
    "Fare una scelta:",
    "Contratto di licenza",
    "Indicare il proprio server SMTP.",
    "Nuova cartella...",
    {nullptr,
     "\"%s\" non è un nome di cartella: non deve essere vuoto né contenere nessuno di \" * / : < > ? \\ |",
     "nessuna cartella indicata",
     "%s è la radice di un'unità: scegliere una cartella al suo interno",
     "la cartella %s non esiste",
     "il server di posta non può restare vuoto",
     "\"%s\" non può essere il nome di una cartella: né \".\" né \"..\", niente punto o spazio finale, niente caratteri di controllo, niente nomi di dispositivo (CON, PRN, AUX, NUL, da COM1 a COM9, da LPT1 a LPT9)",
     "non si può scrivere in %s: scegliere una cartella in cui si può scrivere"},
    "(nessun terminale né file di risposte: nessuno può rispondere, nessuna risposta viene presa e l'installazione si ferma)",
    "Elementi lasciati al loro posto in %s, non creati dall'installazione: %s.",
    "In %s non viene rimosso nulla: non esiste un registro d'installazione di %s.",
    "Questa cartella contiene già dei file; installare comunque al suo interno?",
    "«%s» non è una delle risposte: scriva una di quelle mostrate, o solo Invio per quella indicata.",
    "Installazione...",
    "(file delle risposte)",
};
}  // namespace

const TerminalTexts& terminalTextsFor(unsigned languageId) {
    // Only the primary language counts, not the region. For example, 0x040C (French, France) and
    // 0x080C (French, Belgium) both give 0x0C = 12, so both get the French table. Every language
    // not listed, English included (9), gets the English table.
    switch (languageId & 0x3FF) {
    case 7: return german;
    case 10: return spanish;
    case 12: return french;
    case 16: return italian;
    default: return english;
    }
}

// The language is looked up again on each call; nothing is cached.
const TerminalTexts& terminalTexts() { return terminalTextsFor(platUserLanguage()); }

// Returns a pointer into the static table, valid for the whole run, or nullptr when no button word
// matches.
const TerminalWord* terminalWord(const TerminalTexts& texts, const std::string& word) {
    // The word is compared without regard to case, so "YES" finds the yes entry.
    for (const TerminalWord& w : texts.buttons)
        if (textEqualNoCase(word, std::string(w.word))) return &w;
    return nullptr;
}

// Word lookup ignores case, but the label must equal the English label exactly. In French, ("yes",
// "Yes") becomes "Oui", while ("yes", "Yes please") and ("yes", "YES") stay as they are. An
// unknown word also keeps its label.
std::string terminalButtonLabel(const TerminalTexts& texts, const std::string& word, const std::string& label) {
    const TerminalWord* mine = terminalWord(texts, word);
    // 9 is English's primary language, which returns the English table used for the comparison.
    const TerminalWord* english = terminalWord(terminalTextsFor(9), word);
    // a label the script gave stays; the program's own English one is translated
    if (mine && english && label == english->label) return mine->label;
    return label;
}

// The list pairs each of the program's own English texts with its translation in texts. The
// comparison is exact, so a text matches only if it is byte for byte the English one. For example,
// "Licence Agreement" gives "Contrat de licence" in French, but "licence agreement" is returned
// unchanged.
std::string terminalFixedText(const TerminalTexts& texts, const std::string& text) {
    const TerminalTexts& english = terminalTextsFor(9);
    const struct {
        const char* english;
        const char* translated;
    } pairs[] = {{english.setupTypeTitle, texts.setupTypeTitle}, {english.licenceTitle, texts.licenceTitle},
                 {english.smtpText, texts.smtpText}, {english.newDirectoryButton, texts.newDirectoryButton},
                 {english.chooserTitle, texts.chooserTitle}, {english.smtpServer, texts.smtpServer},
                 {english.folderHoldsFiles, texts.folderHoldsFiles}, {english.setupStatus, texts.setupStatus},
                 {english.answersFile, texts.answersFile}};
    // The first match wins. With the English table both sides of every pair are the same, so the
    // text comes back as it was.
    for (const auto& p : pairs)
        if (text == p.english) return p.translated;
    return text;
}

// Only the first "%s" is replaced. The inserted argument is not scanned again, so a "%s" inside it
// stays as typed, and a text with no "%s" is returned as a plain copy.
std::string fillText(const char* text, const std::string& argument) {
    std::string out = text;
    size_t at = out.find("%s");
    // Texts with two "%s" are filled by calling this twice. For example, keptNotice filled with
    // "/opt/app" gives "Entries left in place in /opt/app, not made by the install: %s.", and
    // filling that with "3" completes it.
    if (at != std::string::npos) out.replace(at, 2, argument);
    return out;
}

// The refusal's form indexes refusals, so it must be below RefusalFormCount. A nullptr entry falls
// back to the English form in kRefusalForms.
std::string terminalRefusal(const TerminalTexts& texts, const Refusal& refusal) {
    // A refusal kept as written is only converted to UTF-8, never translated.
    if (refusal.form == RefusalAsWritten) return toUtf8(refusal.text.c_str());
    const char* form = texts.refusals[refusal.form] ? texts.refusals[refusal.form] : kRefusalForms[refusal.form];
    // The subject is converted to UTF-8 before it replaces the form's "%s", so the whole line is
    // UTF-8.
    return fillText(form, toUtf8(refusal.subject.c_str()));
}

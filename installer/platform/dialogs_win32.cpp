// The installer's dialogs on Windows: each question's kind names its dialog
// template; one procedure per template shows the question in the template's
// controls and ends with the index of the choice taken.
#include "ui_win32.h"
#include "../base/question.h"
#include "win32/resource.h"
#include <commctrl.h>
#include <string>

namespace {
// The dialog open now: it owns the dialogs opened from it (the chooser
// opened by the intro, the name dialog opened by the chooser).
HWND activeDialog = nullptr;

// EndDialog codes: a choice is kChoiceBase + its index; kEndedWithoutAnswer
// when a choice that keeps the dialog open could not be carried out.
const INT_PTR kChoiceBase = 100;
// Kept below kChoiceBase so that it can never be mistaken for a choice code.
const INT_PTR kEndedWithoutAnswer = 99;

// DWLP_USER holds a Question only for dialogs begun through startDialog (intro, licence, setup
// type, forms). The chooser and the name dialog keep a Chooser there, so this must not be used on
// them.
Question& questionOf(HWND dialog) { return *reinterpret_cast<Question*>(GetWindowLongPtrA(dialog, DWLP_USER)); }

// Takes the question on WM_INITDIALOG; the dialog becomes the active one.
Question& startDialog(HWND dialog, LPARAM lParam) {
    SetWindowLongPtrA(dialog, DWLP_USER, lParam);
    activeDialog = dialog;
    return *reinterpret_cast<Question*>(lParam);
}

// Maps a result to the index of the question's choice with that result. A result that no choice
// carries falls back to index 0, the first choice.
int choiceIndex(const Question& q, int result) {
    int i = choiceWithResult(q, result);
    return i < 0 ? 0 : i;
}

// The dialog template that shows a question of that kind ("" for none).
const char* templateOf(const std::string& kind) {
    // A kind not in this table yields "", and askWithDialog then answers kNoDialog.
    static const struct {
        const char* kind;
        const char* name;
    } templates[] = {{"intro", "STARTINSTALLNB"}, {"licence", "LICENCE"}, {"setuptype", "SETUPTYPE"},
                     {"settings", "VEXASETTINGS"},  {"smtp", "SMTP"},       {"folder", "GETDIRDEST"}};
    for (const auto& t : templates)
        if (kind == t.kind) return t.name;
    return "";
}

// The control that holds a form's field.
int fieldControl(const QuestionField& f) {
    // An unknown word gives control 0, so its value is neither shown nor read from any control of
    // the template.
    if (f.word == "nickname") return IDC_SETTINGS_NICK;
    if (f.word == "email") return IDC_SETTINGS_EMAIL;
    if (f.word == "information") return IDC_SETTINGS_INFO;
    if (f.word == "smtp") return IDC_SMTP_SERVER;
    return 0;
}

// With no choice for the result, setLabel does nothing and the template's own label stays.
const QuestionChoice* choiceOf(const Question& q, int result) {
    int i = choiceWithResult(q, result);
    return i < 0 ? nullptr : &q.choices[static_cast<size_t>(i)];
}

void setLabel(HWND dialog, int id, const QuestionChoice* c) {
    if (c && c->labelGiven) SetDlgItemTextA(dialog, id, c->label.c_str());
}

// The texts the question gives in place of the template's own, in the order
// the dialog sets them (a title set twice shows the last).
void setTexts(HWND dialog, const Question& q) {
    if (q.kind == "intro") {
        SetDlgItemTextA(dialog, IDC_INTRO_GROUP, q.pathLabel.c_str());
        setLabel(dialog, IDC_INTRO_CHANGE, choiceOf(q, 2));
        setLabel(dialog, IDC_OK, choiceOf(q, 1));
        setLabel(dialog, IDC_CANCEL, choiceOf(q, 0));
        SetWindowTextA(dialog, q.heading.c_str());
        SetDlgItemTextA(dialog, IDC_INTRO_TEXT, q.text.c_str());
        SetDlgItemTextA(dialog, IDC_INTRO_DESTINATION, q.path.c_str());
        SetWindowTextA(dialog, q.title.c_str());
    } else if (q.kind == "licence") {
        if (q.textGiven) SetDlgItemTextA(dialog, IDC_LICENCE_TEXT, q.text.c_str());
        setLabel(dialog, IDC_OK, choiceOf(q, 1));
        setLabel(dialog, IDC_CANCEL, choiceOf(q, 0));
        if (q.titleGiven) SetWindowTextA(dialog, q.title.c_str());
    } else if (q.kind == "folder") {
        if (q.titleGiven) {
            SetDlgItemTextA(dialog, IDC_CHOOSER_PATH, q.pathLabel.c_str());
            SetWindowTextA(dialog, q.title.c_str());
        }
        setLabel(dialog, IDC_CHOOSER_NEWDIR, choiceOf(q, 2));
    } else if (q.kind == "settings") {
        if (q.titleGiven) SetWindowTextA(dialog, q.title.c_str());
        static const int labels[] = {IDC_SETTINGS_NICK_LABEL, IDC_SETTINGS_EMAIL_LABEL, IDC_SETTINGS_INFO};
        for (size_t i = 0; i < q.fields.size() && i < 3; i++)
            if (q.fields[i].labelGiven) SetDlgItemTextA(dialog, labels[i], q.fields[i].label.c_str());
    }
}

void endWithChoice(HWND dialog, int choice) { EndDialog(dialog, kChoiceBase + choice); }

// The buffer holds size characters counting the terminating NUL. It is then cut to the count
// GetDlgItemTextA reports, so the string holds no trailing zeros.
std::string itemText(HWND dialog, int id, int size) {
    std::string text(static_cast<size_t>(size), '\0');
    int n = GetDlgItemTextA(dialog, id, &text[0], size);
    text.resize(static_cast<size_t>(n < 0 ? 0 : n));
    return text;
}

// ---- the intro: Continue, Abort, and the chooser opened in place
INT_PTR CALLBACK introProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        setTexts(dialog, startDialog(dialog, lParam));
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    Question& q = questionOf(dialog);
    switch (LOWORD(wParam)) {
    case IDOK:
        endWithChoice(dialog, choiceIndex(q, 1));
        return TRUE;
    case IDCANCEL:
        endWithChoice(dialog, choiceIndex(q, 0));
        return TRUE;
    case IDC_INTRO_CHANGE:
        // Every choice that keeps the dialog open has its act run in order. A failed act ends the
        // dialog with kEndedWithoutAnswer, which askWithDialog turns into kNoAnswer. A successful
        // one shows the new q.path.
        for (size_t i = 0; i < q.choices.size(); i++) {
            if (!q.choices[i].keepsOpen) continue;
            std::string why;
            bool carried = q.act && q.act(q, static_cast<int>(i), why);
            // Any dialog opened by act made itself the active one. This dialog becomes the active
            // one again.
            activeDialog = dialog;
            if (!carried) {
                EndDialog(dialog, kEndedWithoutAnswer);
                return TRUE;
            }
            SetDlgItemTextA(dialog, IDC_INTRO_DESTINATION, q.path.c_str());
        }
        return TRUE;
    }
    return FALSE;
}

// ---- the licence: its text, Agree or Disagree (the close box disagrees)
INT_PTR CALLBACK licenceProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        setTexts(dialog, startDialog(dialog, lParam));
        return TRUE;
    }
    // The close box sends IDCANCEL, so it takes the choice with result 0, like Disagree.
    if (message == WM_COMMAND && (LOWORD(wParam) == IDOK || LOWORD(wParam) == IDCANCEL)) {
        endWithChoice(dialog, choiceIndex(questionOf(dialog), LOWORD(wParam) == IDOK ? 1 : 0));
        return TRUE;
    }
    return FALSE;
}

// ---- the setup type: the list's entries, Continue (or a double click) and Abort
INT_PTR CALLBACK setupTypeProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Question& q = startDialog(dialog, lParam);
        HWND list = GetDlgItem(dialog, IDC_SETUPTYPE_LIST);
        // Only choices without a word become list entries. Each entry's item data holds its index
        // in q.choices, so the selection maps back to the choice however the list places it.
        for (size_t i = 0; i < q.choices.size(); i++) {
            if (!q.choices[i].word.empty()) continue;  // a button, not an entry
            LRESULT at = SendMessageA(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(q.choices[i].label.c_str()));
            if (at >= 0) SendMessageA(list, LB_SETITEMDATA, static_cast<WPARAM>(at), static_cast<LPARAM>(i));
        }
        // The first entry starts selected, so Continue has something to take.
        SendMessageA(list, LB_SETCURSEL, 0, 0);
        setTexts(dialog, q);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    Question& q = questionOf(dialog);
    int id = LOWORD(wParam);
    // With no selection, OK does nothing and the dialog stays open.
    if (id == IDOK || (id == IDC_SETUPTYPE_LIST && HIWORD(wParam) == LBN_DBLCLK)) {
        HWND list = GetDlgItem(dialog, IDC_SETUPTYPE_LIST);
        LRESULT selected = SendMessageA(list, LB_GETCURSEL, 0, 0);
        if (selected != LB_ERR)
            endWithChoice(dialog, static_cast<int>(SendMessageA(list, LB_GETITEMDATA, static_cast<WPARAM>(selected), 0)));
        return TRUE;
    }
    if (id == IDCANCEL) {
        for (size_t i = 0; i < q.choices.size(); i++)
            if (q.choices[i].word == "abort") endWithChoice(dialog, static_cast<int>(i));
        return TRUE;
    }
    return FALSE;
}

// ---- the forms (settings, mail server): fields in their controls; they end
// only through OK, with an answer the question accepts
INT_PTR CALLBACK formProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        Question& q = startDialog(dialog, lParam);
        for (const QuestionField& f : q.fields) {
            // A check box's value is "1" for checked; any other value shows it unchecked.
            if (f.isCheck) CheckDlgButton(dialog, fieldControl(f), f.value == "1" ? BST_CHECKED : BST_UNCHECKED);
            else SetDlgItemTextA(dialog, fieldControl(f), f.value.c_str());
        }
        setTexts(dialog, q);
        return TRUE;
    }
    if (message != WM_COMMAND) return FALSE;
    if (LOWORD(wParam) == IDCANCEL) return TRUE;  // Escape does nothing
    if (LOWORD(wParam) != IDOK) return FALSE;
    Question& q = questionOf(dialog);
    for (QuestionField& f : q.fields) {
        // Text fields are read with room for maxChars characters, or 1023 when maxChars is 0 or
        // less. For example, a maxChars of 20 reads at most 20.
        if (f.isCheck) f.value = IsDlgButtonChecked(dialog, fieldControl(f)) == BST_CHECKED ? "1" : "0";
        else f.value = itemText(dialog, fieldControl(f), f.maxChars > 0 ? f.maxChars + 1 : 1024);
    }
    // The check sees the fields just read. A refusal leaves the dialog open with the typed values
    // in place.
    if (q.check && !q.check(q, 0).empty()) return TRUE;  // nothing happens
    endWithChoice(dialog, 0);
    return TRUE;
}

// ---- the destination chooser and its name dialog
struct Chooser {
    // The question the chooser answers. It receives answerText from the tree or from the name
    // dialog.
    Question* question;
    int newFolderChoice;  // the question's choice that names a new folder
    char name[260];       // the name of the new folder
};

// These indices follow the order in which InitTreeImages adds the bitmaps.
enum { ImageOpen = 0, ImageClosed = 1, ImageDrive = 2 };

HWND treeOf(HWND dialog) { return GetDlgItem(dialog, IDC_CHOOSER_TREE); }

HIMAGELIST InitTreeImages() {
    HIMAGELIST images = ImageList_Create(16, 16, ILC_COLOR8, 3, 0);
    if (!images) return nullptr;
    // A bitmap that fails to load is skipped, which leaves fewer than three images. chooserProc
    // then drops the list.
    for (int id : {IDB_FOLDER_OPEN, IDB_FOLDER_CLOSED, IDB_DRIVE}) {
        HBITMAP bitmap = LoadBitmapA(appInstance, MAKEINTRESOURCEA(id));
        if (bitmap) {
            ImageList_Add(images, bitmap, nullptr);
            DeleteObject(bitmap);
        }
    }
    return images;
}

// An item with no parent is a drive at the root and shows the drive image whether selected or not.
// A folder shows closed, or open when selected.
HTREEITEM AddTreeItem(HWND tree, const char* text, HTREEITEM parent) {
    TVINSERTSTRUCTA insert = {};
    insert.hParent = parent ? parent : TVI_ROOT;
    insert.hInsertAfter = TVI_LAST;
    insert.item.mask = TVIF_TEXT | TVIF_IMAGE | TVIF_SELECTEDIMAGE;
    insert.item.pszText = const_cast<char*>(text);
    insert.item.iImage = parent ? ImageClosed : ImageDrive;
    insert.item.iSelectedImage = parent ? ImageOpen : ImageDrive;
    return reinterpret_cast<HTREEITEM>(SendMessageA(tree, TVM_INSERTITEMA, 0, reinterpret_cast<LPARAM>(&insert)));
}

// The text is read into a MAX_PATH buffer, so a longer label comes back cut.
std::string itemLabel(HWND tree, HTREEITEM item) {
    char text[MAX_PATH] = "";
    TVITEMA tv = {};
    tv.mask = TVIF_TEXT;
    tv.hItem = item;
    tv.pszText = text;
    tv.cchTextMax = sizeof text;
    SendMessageA(tree, TVM_GETITEMA, 0, reinterpret_cast<LPARAM>(&tv));
    return text;
}

// The drive's text, then a backslash and each level's text down to the item.
std::string ItemPath(HWND tree, HTREEITEM item) {
    std::string path;
    for (HTREEITEM at = item; at; at = TreeView_GetParent(tree, at))
        path = path.empty() ? itemLabel(tree, at) : itemLabel(tree, at) + "\\" + path;
    return path;
}

// Loads only one level of subfolders under item and then sorts them. Deeper levels are loaded
// later by showItem.
void FillFolderItems(HWND tree, HTREEITEM item, const std::string& path) {
    WIN32_FIND_DATAA found;
    HANDLE search = FindFirstFileA((path + "\\*.*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) continue;
            if (!lstrcmpA(found.cFileName, ".") || !lstrcmpA(found.cFileName, "..")) continue;
            AddTreeItem(tree, found.cFileName, item);
        } while (FindNextFileA(search, &found));
        FindClose(search);
    }
    SendMessageA(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(item));
}

// Clears a child's items before showItem loads them again, so that expanding twice does not list a
// folder twice.
void DeleteChildItems(HWND tree, HTREEITEM item) {
    HTREEITEM child;
    while ((child = TreeView_GetChild(tree, item)) != nullptr) TreeView_DeleteItem(tree, child);
}

void FillDrives(HWND tree) {
    DWORD mask = GetLogicalDrives();
    // Bit n of the mask is drive letter 'a' + n, and the loop stops once no higher bit is set. A
    // mask of 0b100 gives only "c:".
    for (char letter = 'a'; mask && letter <= 'z'; letter++, mask >>= 1) {
        if (!(mask & 1)) continue;
        char root[4] = {letter, ':', '\\', 0};
        UINT type = GetDriveTypeA(root);
        // Unknown, removable, CD and RAM drives are not offered.
        if (type == DRIVE_UNKNOWN || type == DRIVE_REMOVABLE || type == DRIVE_CDROM || type == DRIVE_RAMDISK) continue;
        // The backslash is dropped, giving a label such as "c:". ItemPath adds the separators, so
        // a folder below it reads "c:\Windows" and the search pattern becomes "c:\*.*".
        root[2] = 0;
        HTREEITEM drive = AddTreeItem(tree, root, nullptr);
        FillFolderItems(tree, drive, root);
    }
}

// An item about to expand, or newly selected: its path on the path line, OK
// for a folder only, and the folders one level below each child loaded.
void showItem(HWND dialog, HTREEITEM item) {
    HWND tree = treeOf(dialog);
    std::string path = ItemPath(tree, item);
    SetDlgItemTextA(dialog, IDC_CHOOSER_PATH, (path + "\\").c_str());
    // A drive's path such as "c:" has two characters, so OK stays disabled until a folder like
    // "c:\a" (four characters) is shown.
    EnableWindow(GetDlgItem(dialog, IDOK), path.size() >= 4);
    // Each child gets its own children loaded, so the tree can show which children can be expanded
    // before they are opened.
    for (HTREEITEM child = TreeView_GetChild(tree, item); child; child = TreeView_GetNextSibling(tree, child)) {
        DeleteChildItems(tree, child);
        FillFolderItems(tree, child, ItemPath(tree, child));
    }
}

INT_PTR CALLBACK newDirProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    HWND edit = GetDlgItem(dialog, IDC_NEWDIR_NAME);
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        Chooser& chooser = *reinterpret_cast<Chooser*>(lParam);
        // The edit starts with the new-folder choice's label, fully selected, so typing replaces
        // it.
        const QuestionChoice& newFolder = chooser.question->choices[static_cast<size_t>(chooser.newFolderChoice)];
        SetWindowTextA(edit, newFolder.label.c_str());
        SendMessageA(edit, EM_SETSEL, 0, -1);
        SetFocus(edit);
        return FALSE;  // the focus is set
    }
    case WM_SETFOCUS:
        SetFocus(edit);
        return TRUE;
    case WM_COMMAND:
        if (LOWORD(wParam) == IDOK) {
            Chooser& chooser = *reinterpret_cast<Chooser*>(GetWindowLongPtrA(dialog, DWLP_USER));
            char name[260] = "";
            GetWindowTextA(edit, name, sizeof name);
            Question& q = *chooser.question;
            q.answerText = name;
            // The name goes through the question's check under the new-folder choice. A refused
            // name keeps the dialog open.
            if (q.check && !q.check(q, chooser.newFolderChoice).empty()) {
                // stays open, the name ready to be typed again
                SendMessageA(edit, EM_SETSEL, 0, -1);
                SetFocus(edit);
                return TRUE;
            }
            // The name is cut to fit the 260-character buffer, terminator included.
            lstrcpynA(chooser.name, name, sizeof chooser.name);
            EndDialog(dialog, IDOK);
            return TRUE;
        }
        return LOWORD(wParam) == IDCANCEL;  // Escape does not end it
    case WM_CLOSE:
        return TRUE;  // nor does the close request
    }
    return FALSE;
}

void NewFolder(HWND dialog, Chooser& chooser) {
    HWND tree = treeOf(dialog);
    HTREEITEM selected = TreeView_GetSelection(tree);
    if (!selected) {
        // no folder to make it in: nothing to do
        MessageBeep(MB_ICONASTERISK);
        return;
    }
    std::string path = ItemPath(tree, selected);
    // The name dialog ends only through OK with an accepted name, since Escape and the close
    // request are both ignored.
    INT_PTR shown = DialogBoxParamA(appInstance, "NEWDIR", dialog, newDirProc, reinterpret_cast<LPARAM>(&chooser));
    activeDialog = dialog;
    if (shown != IDOK) {
        MessageBoxA(dialog, "Could not create NewDir Dialog box", "ERROR", MB_OK);
        return;  // no name was given: nothing is made
    }
    // The new item goes under the selected folder and becomes the selection, which makes showItem
    // update the path line. The directory is then made on disk from the selected item's path.
    HTREEITEM item = AddTreeItem(tree, chooser.name, selected);
    TreeView_SelectItem(tree, item);
    SendMessageA(tree, TVM_SORTCHILDREN, 0, reinterpret_cast<LPARAM>(selected));
    CreateDirectoryA((path + "\\" + chooser.name).c_str(), nullptr);  // a failure leaves the item
}

INT_PTR CALLBACK chooserProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG: {
        SetWindowLongPtrA(dialog, DWLP_USER, lParam);
        activeDialog = dialog;
        Chooser& chooser = *reinterpret_cast<Chooser*>(lParam);
        HWND tree = treeOf(dialog);
        HIMAGELIST images = InitTreeImages();
        // Without all three images the tree keeps no image list, but the chooser still opens and
        // fills.
        if (!images || ImageList_GetImageCount(images) < 3) {
            MessageBoxA(nullptr, "Pas Bon", "InitTreeViewImageLists", MB_OK);
            if (images) ImageList_Destroy(images);
        } else {
            SendMessageA(tree, TVM_SETIMAGELIST, TVSIL_NORMAL, reinterpret_cast<LPARAM>(images));
        }
        setTexts(dialog, *chooser.question);
        FillDrives(tree);
        return TRUE;
    }
    case WM_NOTIFY: {
        const NMHDR* header = reinterpret_cast<const NMHDR*>(lParam);
        if (header->idFrom != IDC_CHOOSER_TREE) return FALSE;
        // the item's handle lies at the same place in both forms of the notification
        const NMTREEVIEWA* change = reinterpret_cast<const NMTREEVIEWA*>(lParam);
        if (header->code == TVN_ITEMEXPANDINGA || header->code == TVN_ITEMEXPANDINGW ||
            header->code == TVN_SELCHANGEDA || header->code == TVN_SELCHANGEDW) {
            // showItem runs both when an item is about to expand and after a new selection, so the
            // path line and the OK button follow whichever happened last.
            if (change->itemNew.hItem) showItem(dialog, change->itemNew.hItem);
            SetWindowLongPtrA(dialog, DWLP_MSGRESULT, FALSE);  // let it expand
            return TRUE;
        }
        return FALSE;
    }
    case WM_COMMAND: {
        Chooser& chooser = *reinterpret_cast<Chooser*>(GetWindowLongPtrA(dialog, DWLP_USER));
        Question& q = *chooser.question;
        HWND tree = treeOf(dialog);
        switch (LOWORD(wParam)) {
        case IDOK: {
            HTREEITEM selected = TreeView_GetSelection(tree);
            if (!selected) {
                endWithChoice(dialog, choiceIndex(q, 0));  // nothing chosen
                return TRUE;
            }
            // The answer is the tree path with no trailing backslash, such as "c:\Program Files",
            // given with the choice whose result is 1.
            q.answerText = ItemPath(tree, selected);
            endWithChoice(dialog, choiceIndex(q, 1));
            return TRUE;
        }
        case IDCANCEL:
            endWithChoice(dialog, choiceIndex(q, 0));
            return TRUE;
        case IDC_CHOOSER_NEWDIR:
            NewFolder(dialog, chooser);
            return TRUE;
        }
        return FALSE;
    }
    case WM_DESTROY: {
        // Clearing the tree's image list hands back the previous list, which the dialog created in
        // WM_INITDIALOG and destroys here.
        HIMAGELIST images = reinterpret_cast<HIMAGELIST>(
            SendMessageA(treeOf(dialog), TVM_SETIMAGELIST, TVSIL_NORMAL, 0));
        if (images) ImageList_Destroy(images);
        return FALSE;
    }
    }
    return FALSE;
}
}  // namespace

// Finds the template and procedure for the question's kind and shows the dialog modally. It
// returns the index of the choice taken, kNoAnswer when an act failed, or kNoDialog when the kind
// has no dialog or the dialog ends with an unknown code.
int askWithDialog(Question& q) {
    DLGPROC procedure = nullptr;
    // If no choice is of kind "newfolder", newFolderChoice stays 0. If several are, the last one
    // counts.
    Chooser chooser = {&q, 0, ""};
    LPARAM argument = reinterpret_cast<LPARAM>(&q);
    std::string name = templateOf(q.kind);
    if (name == "STARTINSTALLNB") procedure = introProc;
    else if (name == "LICENCE") procedure = licenceProc;
    else if (name == "SETUPTYPE") procedure = setupTypeProc;
    else if (name == "VEXASETTINGS" || name == "SMTP") procedure = formProc;
    else if (name == "GETDIRDEST") {
        procedure = chooserProc;
        for (size_t i = 0; i < q.choices.size(); i++)
            if (q.choices[i].kind == "newfolder") chooser.newFolderChoice = static_cast<int>(i);
        argument = reinterpret_cast<LPARAM>(&chooser);
    }
    if (!procedure) return kNoDialog;
    // A dialog opened while another is open is owned by that one. Otherwise the question's own
    // owner window is used.
    HWND owner = activeDialog ? activeDialog : static_cast<HWND>(q.owner);
    HWND previous = activeDialog;
    INT_PTR ended = DialogBoxParamA(appInstance, name.c_str(), owner, procedure, argument);
    // The earlier active dialog is restored, so a nested dialog's return leaves its parent active
    // again.
    activeDialog = previous;
    if (ended == kEndedWithoutAnswer) return kNoAnswer;
    // Codes outside kChoiceBase to kChoiceBase plus the choice count are turned away. This covers
    // a failed DialogBoxParamA and an ending with IDOK from outside endWithChoice. For example,
    // 102 gives choice 2.
    if (ended < kChoiceBase || ended >= kChoiceBase + static_cast<INT_PTR>(q.choices.size())) return kNoDialog;
    return static_cast<int>(ended - kChoiceBase);
}

// Returns the dialog open now. Outside every dialog opened here this is nullptr, because
// askWithDialog restores the earlier value on return.
HWND openDialog() { return activeDialog; }

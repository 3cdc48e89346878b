// The GTK 3 front end (setup-gtk.so): the main window with the product's
// name on its dark blue backdrop, the progress windows, message boxes and
// the installer's dialogs. The script runs on the program's one thread; the
// windows stay responsive because the runner hands the window system its
// pending events wherever it pumps messages (pump), and each question runs
// its own dialog loop.
#include "../gtk_module.h"
#include <gtk/gtk.h>
#include <glib/gstdio.h>
#include <setup_icon.h>
#include <string>
#include <vector>

namespace {
// Set by start before anything else runs; every dialog and drawMain call through it.
const GtkHost* host = nullptr;
// Made by start; dialogs, choosers and progress windows are transient for it.
GtkWidget* mainWindow = nullptr;
GtkWidget* mainArea = nullptr;

// Response ids: a choice is kChoiceResponse + its index.
const int kChoiceResponse = 100;
// Kept below kChoiceResponse so runForChoice can tell the new-folder button apart from every
// choice.
const int kNewFolderResponse = 90;

// Index of the first choice whose result matches, or -1 when none does.
int choiceGiving(const Question& q, int result) {
    for (size_t i = 0; i < q.choices.size(); i++)
        if (q.choices[i].result == result) return static_cast<int>(i);
    return -1;
}

// Same as choiceGiving, matched on the choice's word.
int choiceWithWord(const Question& q, const char* word) {
    for (size_t i = 0; i < q.choices.size(); i++)
        if (q.choices[i].word == word) return static_cast<int>(i);
    return -1;
}

void pumpEvents() {
    // bounded: a window that keeps asking to be drawn cannot hold the script
    for (int i = 0; i < 500 && gtk_events_pending(); i++) gtk_main_iteration_do(FALSE);
}

// ---- the main window
gboolean drawMain(GtkWidget* widget, cairo_t* cr, gpointer) {
    // Fills the whole area with the dark blue backdrop before any text is drawn.
    cairo_set_source_rgb(cr, 0, 0, 80 / 255.0);
    cairo_paint(cr);
    std::string name = host->mainName();
    if (name.empty()) return TRUE;
    PangoLayout* layout = gtk_widget_create_pango_layout(widget, name.c_str());
    PangoFontDescription* font = pango_font_description_from_string("Sans Heavy Italic");
    pango_font_description_set_absolute_size(font, 42 * PANGO_SCALE);  // a line about 50 pixels high
    pango_layout_set_font_description(layout, font);
    pango_font_description_free(font);
    // two-step shadow: darker layers first, the name itself on top
    static const struct {
        int at;
        double r, g, b;
    } layers[] = {{12, 0, 48, 80}, {10, 16, 64, 80}, {8, 48, 96, 160}};
    // The same layout is drawn three times, at 12, 10 and 8 pixels from the corner; the last and
    // lightest one lands on top.
    for (const auto& l : layers) {
        cairo_set_source_rgb(cr, l.r / 255.0, l.g / 255.0, l.b / 255.0);
        cairo_move_to(cr, l.at, l.at);
        pango_cairo_show_layout(cr, layout);
    }
    g_object_unref(layout);
    // TRUE stops any further handler from drawing over the backdrop.
    return TRUE;
}

// The window is only built here; showMain is what shows it.
void makeMainWindow() {
    mainWindow = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(mainWindow), "Setup");
    gtk_window_set_default_size(GTK_WINDOW(mainWindow), 800, 600);
    // the run decides when it ends: closing the backdrop does nothing
    g_signal_connect(mainWindow, "delete-event", G_CALLBACK(gtk_true), nullptr);
    mainArea = gtk_drawing_area_new();
    g_signal_connect(mainArea, "draw", G_CALLBACK(drawMain), nullptr);
    gtk_container_add(GTK_CONTAINER(mainWindow), mainArea);
    gtk_widget_show(mainArea);
}

GtkWindow* owner() { return GTK_WINDOW(mainWindow); }

// ---- building blocks of the dialogs
GtkWidget* newDialog(const std::string& title) {
    GtkWidget* dialog = gtk_dialog_new();
    gtk_window_set_title(GTK_WINDOW(dialog), title.c_str());
    // Modal and transient for the main window, so each dialog stays above the backdrop and blocks
    // it.
    gtk_window_set_transient_for(GTK_WINDOW(dialog), owner());
    gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    gtk_window_set_resizable(GTK_WINDOW(dialog), TRUE);
    gtk_container_set_border_width(GTK_CONTAINER(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), 8);
    gtk_box_set_spacing(GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))), 8);
    return dialog;
}

GtkBox* contentOf(GtkWidget* dialog) { return GTK_BOX(gtk_dialog_get_content_area(GTK_DIALOG(dialog))); }

// A negative index, as choiceGiving or choiceWithWord give for a missing choice, adds no button.
// Otherwise the response is 100 plus the index, so choice 2 answers 102.
void addChoiceButton(GtkWidget* dialog, const Question& q, int choice) {
    if (choice < 0) return;
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->choiceLabel(q, static_cast<size_t>(choice)).c_str(),
                          kChoiceResponse + choice);
}

// A width of 0 leaves the label's maximum width at GTK's default.
GtkWidget* wrappedLabel(const std::string& text, int width = 0) {
    GtkWidget* label = gtk_label_new(text.c_str());
    gtk_label_set_line_wrap(GTK_LABEL(label), TRUE);
    gtk_label_set_xalign(GTK_LABEL(label), 0);
    gtk_label_set_selectable(GTK_LABEL(label), FALSE);
    if (width) gtk_label_set_max_width_chars(GTK_LABEL(label), width);
    return label;
}

// A refusal said in a box owned by the dialog, which stays open.
void sayRefused(GtkWidget* parent, const std::string& why) {
    // GTK_BUTTONS_NONE is used so that the only button carries the host's OK text; the box takes
    // the parent's title, and gtk_dialog_run waits in its own loop until OK or close.
    GtkWidget* box = gtk_message_dialog_new(GTK_WINDOW(parent), GTK_DIALOG_MODAL, GTK_MESSAGE_WARNING, GTK_BUTTONS_NONE,
                                            "%s", why.c_str());
    gtk_dialog_add_button(GTK_DIALOG(box), host->word("ok").c_str(), GTK_RESPONSE_OK);
    gtk_window_set_title(GTK_WINDOW(box), gtk_window_get_title(GTK_WINDOW(parent)));
    gtk_dialog_run(GTK_DIALOG(box));
    gtk_widget_destroy(box);
}

// Runs the dialog until a choice ends it; closing the window takes the
// choice given by closed (-1: closing does nothing).
int runForChoice(GtkWidget* dialog, int closed) {
    // A response of 103 returns choice 3. The new-folder response returns -100, which is never a
    // choice index. Any other response, such as closing the window, returns closed, or when closed
    // is negative the dialog simply runs again.
    for (;;) {
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response >= kChoiceResponse) return response - kChoiceResponse;
        if (response == kNewFolderResponse) return -100;
        if (closed >= 0) return closed;
    }
}

// ---- message boxes
int askBox(Question& q) {
    // With noTitle the title passed is empty, so shownText supplies the error title.
    GtkWidget* dialog = newDialog(host->shownText(q, q.noTitle ? std::string() : q.title));
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 12);
    // A question icon when there is more than one choice, an information icon otherwise.
    GtkWidget* icon = gtk_image_new_from_icon_name(q.choices.size() > 1 ? "dialog-question" : "dialog-information",
                                                   GTK_ICON_SIZE_DIALOG);
    gtk_widget_set_valign(icon, GTK_ALIGN_START);
    gtk_box_pack_start(GTK_BOX(row), icon, FALSE, FALSE, 0);
    gtk_box_pack_start(GTK_BOX(row), wrappedLabel(host->shownText(q, q.text), 60), TRUE, TRUE, 0);
    gtk_box_pack_start(contentOf(dialog), row, TRUE, TRUE, 0);
    for (size_t i = 0; i < q.choices.size(); i++) addChoiceButton(dialog, q, static_cast<int>(i));
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChoiceResponse + q.defaultChoice);
    GtkWidget* preferred = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kChoiceResponse + q.defaultChoice);
    if (preferred) gtk_widget_grab_focus(preferred);
    gtk_widget_show_all(dialog);
    if (preferred) gtk_widget_grab_focus(preferred);
    // closing the box is Cancel where there is one, OK where OK is alone
    int cancel = choiceWithWord(q, "cancel");
    // With OK and Cancel, closing gives Cancel's index. A lone OK gives 0. Yes and No without
    // Cancel give -1, so closing the box does nothing.
    int closed = cancel >= 0 ? cancel : q.choices.size() == 1 ? 0 : -1;
    int choice = runForChoice(dialog, closed);
    gtk_widget_destroy(dialog);
    return choice;
}

// The program's icon (the Windows build's icon 121), or a themed one.
GtkWidget* programIcon() {
    GdkPixbufLoader* loader = gdk_pixbuf_loader_new();
    GdkPixbuf* icon = nullptr;
    // The loader owns the decoded pixbuf. The image takes its own reference, which is why the
    // loader is released only after the image is made. A failed decode falls back to the themed
    // icon.
    if (gdk_pixbuf_loader_write(loader, kSetupIcon, sizeof kSetupIcon, nullptr) &&
        gdk_pixbuf_loader_close(loader, nullptr))
        icon = gdk_pixbuf_loader_get_pixbuf(loader);
    else
        gdk_pixbuf_loader_close(loader, nullptr);
    GtkWidget* image = icon ? gtk_image_new_from_pixbuf(icon)
                            : gtk_image_new_from_icon_name("system-software-install", GTK_ICON_SIZE_DIALOG);
    g_object_unref(loader);
    return image;
}

// ---- the intro
int askIntro(Question& q) {
    // Choices are found by result: 2 changes the path, 1 goes on, and 0 aborts, which is also what
    // closing the dialog does.
    GtkWidget* dialog = newDialog(host->shownText(q, q.title));
    GtkWidget* textFrame = gtk_frame_new(nullptr);
    GtkWidget* text = wrappedLabel(host->shownText(q, q.text), 70);
    for (auto margin : {gtk_widget_set_margin_start, gtk_widget_set_margin_end, gtk_widget_set_margin_top,
                        gtk_widget_set_margin_bottom})
        margin(text, 8);
    gtk_container_add(GTK_CONTAINER(textFrame), text);
    gtk_box_pack_start(contentOf(dialog), textFrame, TRUE, TRUE, 0);
    GtkWidget* group = gtk_frame_new(host->shownText(q, q.pathLabel).c_str());
    GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 8);
    gtk_container_set_border_width(GTK_CONTAINER(row), 6);
    GtkWidget* path = gtk_label_new(host->hostPath(q.path).c_str());
    gtk_label_set_ellipsize(GTK_LABEL(path), PANGO_ELLIPSIZE_MIDDLE);
    gtk_box_pack_start(GTK_BOX(row), path, TRUE, TRUE, 0);
    int change = choiceGiving(q, 2);
    GtkWidget* changeButton = gtk_button_new_with_label(host->choiceLabel(q, static_cast<size_t>(change)).c_str());
    gtk_box_pack_start(GTK_BOX(row), changeButton, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(group), row);
    gtk_box_pack_start(contentOf(dialog), group, FALSE, FALSE, 0);
    // the program's icon, beside the buttons
    GtkWidget* image = programIcon();
    GtkWidget* area = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
    gtk_box_pack_start(GTK_BOX(area), image, FALSE, FALSE, 0);
    // Secondary children sit at the opposite end of the button box from the choice buttons.
    gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(area), image, TRUE);
    int go = choiceGiving(q, 1), abortChoice = choiceGiving(q, 0);
    addChoiceButton(dialog, q, go);
    addChoiceButton(dialog, q, abortChoice);
    // the change button answers with its own choice
    g_object_set_data(G_OBJECT(dialog), "change", GINT_TO_POINTER(change));
    g_signal_connect(changeButton, "clicked", G_CALLBACK(+[](GtkWidget*, gpointer d) {
                         int c = GPOINTER_TO_INT(g_object_get_data(G_OBJECT(d), "change"));
                         gtk_dialog_response(GTK_DIALOG(d), kChoiceResponse + c);
                     }),
                     dialog);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChoiceResponse + go);
    gtk_widget_show_all(dialog);
    // Continue takes the keyboard, as the template's first button does
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kChoiceResponse + go));
    int choice;
    for (;;) {
        // Change keeps the dialog open: q.act may alter q.path, and the label is refreshed from
        // it. A missing or failing act ends the dialog with kNoAnswer.
        choice = runForChoice(dialog, abortChoice);
        if (choice != change) break;
        std::string why;
        if (!q.act || !q.act(q, choice, why)) {
            choice = kNoAnswer;
            break;
        }
        gtk_label_set_text(GTK_LABEL(path), host->hostPath(q.path).c_str());
    }
    gtk_widget_destroy(dialog);
    return choice;
}

// ---- the licence
int askLicence(Question& q) {
    GtkWidget* dialog = newDialog(host->shownText(q, q.title));
    gtk_window_set_default_size(GTK_WINDOW(dialog), 600, 420);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_policy(GTK_SCROLLED_WINDOW(scroll), GTK_POLICY_AUTOMATIC, GTK_POLICY_AUTOMATIC);
    GtkWidget* view = gtk_text_view_new();
    gtk_text_view_set_editable(GTK_TEXT_VIEW(view), FALSE);
    gtk_text_view_set_wrap_mode(GTK_TEXT_VIEW(view), GTK_WRAP_WORD_CHAR);
    gtk_text_view_set_left_margin(GTK_TEXT_VIEW(view), 4);
    // Passing q.text itself, not a copy, is what makes shownText leave the licence's own text
    // unfixed.
    std::string text = host->shownText(q, q.text);
    gtk_text_buffer_set_text(gtk_text_view_get_buffer(GTK_TEXT_VIEW(view)), text.c_str(), -1);
    gtk_container_add(GTK_CONTAINER(scroll), view);
    gtk_box_pack_start(contentOf(dialog), scroll, TRUE, TRUE, 0);
    int agree = choiceGiving(q, 1), disagree = choiceGiving(q, 0);
    addChoiceButton(dialog, q, agree);
    addChoiceButton(dialog, q, disagree);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChoiceResponse + agree);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kChoiceResponse + agree));
    // Result 1 agrees, result 0 disagrees; either one missing gets no button.
    int choice = runForChoice(dialog, disagree);  // the close box disagrees
    gtk_widget_destroy(dialog);
    return choice;
}

// ---- the setup type: a list of entries, Continue (or a double click) and Abort
int askSetupType(Question& q) {
    GtkWidget* dialog = newDialog(host->shownText(q, q.title));
    gtk_window_set_default_size(GTK_WINDOW(dialog), 420, 220);
    GtkWidget* scroll = gtk_scrolled_window_new(nullptr, nullptr);
    gtk_scrolled_window_set_shadow_type(GTK_SCROLLED_WINDOW(scroll), GTK_SHADOW_IN);
    GtkWidget* list = gtk_list_box_new();
    // Maps list rows to choice indices. With choices Typical, Custom and an Abort whose word is
    // "abort", entries is {0, 1}, so row 1 answers choice 1.
    std::vector<int> entries;
    for (size_t i = 0; i < q.choices.size(); i++) {
        if (!q.choices[i].word.empty()) continue;  // a button, not an entry
        GtkWidget* label = gtk_label_new(host->choiceLabel(q, i).c_str());
        gtk_label_set_xalign(GTK_LABEL(label), 0);
        gtk_widget_set_margin_start(label, 6);
        gtk_widget_set_margin_top(label, 3);
        gtk_widget_set_margin_bottom(label, 3);
        gtk_list_box_insert(GTK_LIST_BOX(list), label, -1);
        entries.push_back(static_cast<int>(i));
    }
    gtk_list_box_select_row(GTK_LIST_BOX(list), gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), 0));
    // A double click or Enter on a row answers the same as the Continue button.
    g_signal_connect(list, "row-activated", G_CALLBACK(+[](GtkListBox*, GtkListBoxRow*, gpointer d) {
                         gtk_dialog_response(GTK_DIALOG(d), GTK_RESPONSE_ACCEPT);
                     }),
                     dialog);
    gtk_container_add(GTK_CONTAINER(scroll), list);
    gtk_box_pack_start(contentOf(dialog), scroll, TRUE, TRUE, 0);
    int abortChoice = choiceWithWord(q, "abort");
    // Continue is not one of the question's choices; its response is turned into the selected
    // row's choice below.
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->word("continue").c_str(), GTK_RESPONSE_ACCEPT);
    addChoiceButton(dialog, q, abortChoice);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
    gtk_widget_show_all(dialog);
    GtkListBoxRow* first = gtk_list_box_get_row_at_index(GTK_LIST_BOX(list), 0);
    if (first) gtk_widget_grab_focus(GTK_WIDGET(first));
    int choice = -1;
    while (choice < 0) {
        int response = gtk_dialog_run(GTK_DIALOG(dialog));
        if (response >= kChoiceResponse) choice = response - kChoiceResponse;
        else if (response == GTK_RESPONSE_ACCEPT) {
            GtkListBoxRow* row = gtk_list_box_get_selected_row(GTK_LIST_BOX(list));
            if (row) choice = entries[static_cast<size_t>(gtk_list_box_row_get_index(row))];
        } else if (abortChoice >= 0) {
            choice = abortChoice;  // the close box aborts
        }
    }
    gtk_widget_destroy(dialog);
    return choice;
}

// ---- the forms (settings, mail server): they end only through OK, with an
// answer the question accepts
int askForm(Question& q) {
    GtkWidget* dialog = newDialog(host->shownText(q, q.title));
    // The form has no close box; only the choice at index 0 (OK) ends it.
    gtk_window_set_deletable(GTK_WINDOW(dialog), FALSE);
    if (!q.text.empty()) gtk_box_pack_start(contentOf(dialog), wrappedLabel(host->shownText(q, q.text)), FALSE, FALSE, 0);
    GtkWidget* grid = gtk_grid_new();
    gtk_grid_set_row_spacing(GTK_GRID(grid), 6);
    gtk_grid_set_column_spacing(GTK_GRID(grid), 8);
    std::vector<GtkWidget*> inputs;
    int row = 0;
    // With more than one field, labels go in column 0 and inputs in column 1. A single entry, like
    // a check box, spans both columns.
    bool labelled = q.fields.size() > 1;  // the mail server's one field has the text above it
    for (const QuestionField& f : q.fields) {
        GtkWidget* input;
        if (f.isCheck) {
            input = gtk_check_button_new_with_label(host->fieldLabel(f).c_str());
            // A check field holds "1" when ticked and "0" otherwise, both when read and when
            // written back.
            gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(input), f.value == "1");
            gtk_grid_attach(GTK_GRID(grid), input, 0, row, 2, 1);
        } else {
            input = gtk_entry_new();
            gtk_entry_set_activates_default(GTK_ENTRY(input), TRUE);
            gtk_entry_set_width_chars(GTK_ENTRY(input), 30);
            // A maxChars of 0 or less leaves the entry's length unlimited.
            if (f.maxChars > 0) gtk_entry_set_max_length(GTK_ENTRY(input), f.maxChars);
            gtk_entry_set_text(GTK_ENTRY(input), host->shownText(q, f.value).c_str());
            if (labelled) {
                GtkWidget* label = gtk_label_new(host->fieldLabel(f).c_str());
                gtk_label_set_xalign(GTK_LABEL(label), 0);
                gtk_grid_attach(GTK_GRID(grid), label, 0, row, 1, 1);
            }
            gtk_widget_set_hexpand(input, TRUE);
            gtk_grid_attach(GTK_GRID(grid), input, labelled ? 1 : 0, row, labelled ? 1 : 2, 1);
        }
        inputs.push_back(input);
        row++;
    }
    gtk_box_pack_start(contentOf(dialog), grid, TRUE, TRUE, 0);
    addChoiceButton(dialog, q, 0);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChoiceResponse);
    gtk_widget_show_all(dialog);
    if (!inputs.empty()) gtk_widget_grab_focus(inputs[0]);
    for (;;) {
        // runForChoice is given -1, so closing does nothing; any answer but choice 0 runs the
        // dialog again.
        if (runForChoice(dialog, -1) != 0) continue;
        // The values are written into q.fields before the check runs, so a refused form's values
        // stay in the question.
        for (size_t i = 0; i < q.fields.size(); i++) {
            QuestionField& f = q.fields[i];
            if (f.isCheck) f.value = gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(inputs[i])) ? "1" : "0";
            else f.value = host->typed(gtk_entry_get_text(GTK_ENTRY(inputs[i])));
        }
        if (host->refusal(q, 0).empty()) break;  // refused: nothing happens, as on Windows
        gtk_widget_grab_focus(inputs[0]);
    }
    gtk_widget_destroy(dialog);
    // The form always answers choice 0.
    return 0;
}

// ---- the destination chooser: a folder chooser that makes new folders
// through the question's own rules
std::string newFolderName(GtkWidget* parent, Question& q, int newFolder) {
    GtkWidget* dialog = newDialog(host->choiceLabel(q, static_cast<size_t>(newFolder)));
    gtk_window_set_transient_for(GTK_WINDOW(dialog), GTK_WINDOW(parent));
    gtk_window_set_resizable(GTK_WINDOW(dialog), FALSE);
    gtk_box_pack_start(contentOf(dialog), gtk_label_new(host->word("folder name").c_str()), FALSE, FALSE, 0);
    GtkWidget* entry = gtk_entry_new();
    gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
    gtk_entry_set_width_chars(GTK_ENTRY(entry), 32);
    // the button's text proposed, selected, as the Windows name dialog does
    gtk_entry_set_text(GTK_ENTRY(entry), host->choiceLabel(q, static_cast<size_t>(newFolder)).c_str());
    gtk_box_pack_start(contentOf(dialog), entry, FALSE, FALSE, 0);
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->word("cancel").c_str(), GTK_RESPONSE_CANCEL);
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->word("ok").c_str(), GTK_RESPONSE_OK);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_OK);
    gtk_widget_show_all(dialog);
    gtk_widget_grab_focus(entry);
    // From 0 to -1 selects the whole proposed name, so typing replaces it.
    gtk_editable_select_region(GTK_EDITABLE(entry), 0, -1);
    std::string name;
    bool named = false;
    while (!named) {
        if (gtk_dialog_run(GTK_DIALOG(dialog)) != GTK_RESPONSE_OK) break;
        q.answerText = host->typed(gtk_entry_get_text(GTK_ENTRY(entry)));
        std::string why = host->refusal(q, newFolder);
        if (!why.empty()) {
            sayRefused(dialog, why);
            gtk_widget_grab_focus(entry);
            continue;
        }
        name = gtk_entry_get_text(GTK_ENTRY(entry));
        named = true;
    }
    gtk_widget_destroy(dialog);
    return name;
}

// The selected folder, else the folder being shown, else an empty string; the string returned by
// GTK is freed here.
std::string chooserFolder(GtkWidget* dialog) {
    gchar* chosen = gtk_file_chooser_get_filename(GTK_FILE_CHOOSER(dialog));
    if (!chosen) chosen = gtk_file_chooser_get_current_folder(GTK_FILE_CHOOSER(dialog));
    std::string folder = chosen ? chosen : "";
    g_free(chosen);
    return folder;
}

int askFolder(Question& q) {
    // Fixed indices: the question's choices must come in this order.
    const int folder = 0, cancel = 1, newFolder = 2;  // the chooser's choices, in the question's order
    GtkWidget* dialog = gtk_file_chooser_dialog_new(host->shownText(q, q.title).c_str(), owner(),
                                                    GTK_FILE_CHOOSER_ACTION_SELECT_FOLDER, nullptr, nullptr);
    // new folders are made here, by the question's rules, not by the chooser's own button
    gtk_file_chooser_set_create_folders(GTK_FILE_CHOOSER(dialog), FALSE);
    gtk_file_chooser_set_local_only(GTK_FILE_CHOOSER(dialog), TRUE);
    // This button uses kNewFolderResponse instead of a choice response, so runForChoice reports it
    // as -100.
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->choiceLabel(q, newFolder).c_str(), kNewFolderResponse);
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->word("cancel").c_str(), kChoiceResponse + cancel);
    gtk_dialog_add_button(GTK_DIALOG(dialog), host->word("ok").c_str(), kChoiceResponse + folder);
    gtk_dialog_set_default_response(GTK_DIALOG(dialog), kChoiceResponse + folder);
    GtkWidget* area = gtk_dialog_get_action_area(GTK_DIALOG(dialog));
    GtkWidget* newButton = gtk_dialog_get_widget_for_response(GTK_DIALOG(dialog), kNewFolderResponse);
    // Moved to the far side only when the action area really is a button box.
    if (area && newButton && GTK_IS_BUTTON_BOX(area)) gtk_button_box_set_child_secondary(GTK_BUTTON_BOX(area), newButton, TRUE);
    std::string start = host->hostPath(q.path);
    if (!start.empty() && g_file_test(start.c_str(), G_FILE_TEST_IS_DIR))
        gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), start.c_str());
    // the size, not the one the chooser may have kept from another program
    gtk_window_set_default_size(GTK_WINDOW(dialog), 700, 480);
    gtk_window_set_position(GTK_WINDOW(dialog), GTK_WIN_POS_CENTER_ON_PARENT);
    // The dialog is shown and its events handled first, so the resize below applies to a realized
    // window. Sizes larger than the screen shrink to three quarters of it.
    gtk_widget_show(dialog);
    pumpEvents();
    gtk_window_resize(GTK_WINDOW(dialog), 700, 480);
    int width = 0, height = 0, screenWidth = gdk_screen_width(), screenHeight = gdk_screen_height();
    gtk_window_get_size(GTK_WINDOW(dialog), &width, &height);
    if (width > screenWidth || height > screenHeight) gtk_window_resize(GTK_WINDOW(dialog), screenWidth * 3 / 4, screenHeight * 3 / 4);
    // The move centres a 700 by 480 window: on a 1280 by 1024 screen it goes to (290, 272).
    gtk_window_move(GTK_WINDOW(dialog), (screenWidth - 700) / 2, (screenHeight - 480) / 2);
    int choice = -1;
    while (choice < 0) {
        int response = runForChoice(dialog, cancel);
        if (response == -100) {
            std::string below = chooserFolder(dialog);
            std::string name = newFolderName(dialog, q, newFolder);
            if (name.empty()) continue;  // no name given: nothing is made
            // A separator is added only when it is needed: "/home/u" and "data" give
            // "/home/u/data", while "/" and "data" give "/data".
            std::string made = below + (below.empty() || below.back() == '/' ? "" : "/") + name;
            // A folder that already exists counts as made; the chooser then moves into it.
            if (g_mkdir(made.c_str(), 0777) != 0 && !g_file_test(made.c_str(), G_FILE_TEST_IS_DIR)) {
                sayRefused(dialog, host->word("cannot make") + " " + made);
                continue;
            }
            gtk_file_chooser_set_current_folder(GTK_FILE_CHOOSER(dialog), made.c_str());
            continue;
        }
        // Cancel, whether from its button or from closing, ends the dialog without a check.
        if (response != folder) {
            choice = response;
            break;
        }
        // OK is refused while the check rejects the folder, and the dialog stays open.
        q.answerText = host->typed(chooserFolder(dialog));
        std::string why = host->refusal(q, folder);
        if (!why.empty()) {
            sayRefused(dialog, why);
            continue;
        }
        choice = folder;
    }
    gtk_widget_destroy(dialog);
    return choice;
}

// ---- the module's entry points
bool start(const GtkHost* h) {
    // The host is stored before GTK starts so that drawMain can use it. gtk_init_check returns
    // false when no display can be opened.
    host = h;
    g_set_prgname("setup");
    if (!gtk_init_check(nullptr, nullptr)) return false;
    makeMainWindow();
    return true;
}

// Dispatches on the question's kind; a kind with no dialog here returns kNoDialog at once, without
// pumping.
int ask(Question& q) {
    int choice;
    if (q.kind == "msgbox") choice = askBox(q);
    else if (q.kind == "intro") choice = askIntro(q);
    else if (q.kind == "licence") choice = askLicence(q);
    else if (q.kind == "setuptype") choice = askSetupType(q);
    else if (q.kind == "settings" || q.kind == "smtp") choice = askForm(q);
    else if (q.kind == "folder") choice = askFolder(q);
    else return kNoDialog;
    pumpEvents();  // the closed dialog leaves the screen before the script goes on
    return choice;
}

// Handed to the caller as a void*, which it passes back to progressText, progressStep and
// progressClose.
struct Progress {
    GtkWidget* window;
    GtkWidget* label;
    GtkWidget* bar;  // nullptr in the waiting window
};
// Open progress windows in the order they were opened; showMain raises the visible ones.
std::vector<Progress*> progressWindows;

void showMain(bool show) {
    if (show) {
        // The windows are raised after the main window is shown, so they stay above it.
        gtk_widget_show(mainWindow);
        // the windows it owns stay above it, window manager or not
        for (Progress* p : progressWindows)
            if (gtk_widget_get_visible(p->window)) gdk_window_raise(gtk_widget_get_window(p->window));
    } else {
        gtk_widget_hide(mainWindow);
    }
    pumpEvents();
}

void repaintMain() {
    gtk_widget_queue_draw(mainArea);
    pumpEvents();
}

// A waiter gets no bar and is 300 pixels wide instead of 380. A window opened invisible is built
// and listed but never shown here.
void* progressOpen(bool visible, bool waiter) {
    Progress* p = new Progress;
    p->window = gtk_window_new(GTK_WINDOW_TOPLEVEL);
    gtk_window_set_title(GTK_WINDOW(p->window), waiter ? "Setup search" : "Setup progress");
    gtk_window_set_decorated(GTK_WINDOW(p->window), FALSE);  // no caption, as on Windows
    gtk_window_set_transient_for(GTK_WINDOW(p->window), owner());
    // centred on its owner when that is shown, else on the screen: never over
    // the product's name in the main window's top-left corner
    gtk_window_set_position(GTK_WINDOW(p->window),
                            gtk_widget_get_visible(mainWindow) ? GTK_WIN_POS_CENTER_ON_PARENT : GTK_WIN_POS_CENTER);
    gtk_window_set_deletable(GTK_WINDOW(p->window), FALSE);
    gtk_window_set_resizable(GTK_WINDOW(p->window), FALSE);
    gtk_window_set_default_size(GTK_WINDOW(p->window), waiter ? 300 : 380, -1);
    // As on the backdrop, closing the window does nothing.
    g_signal_connect(p->window, "delete-event", G_CALLBACK(gtk_true), nullptr);
    p->label = gtk_label_new("Please Wait...");
    gtk_label_set_ellipsize(GTK_LABEL(p->label), PANGO_ELLIPSIZE_MIDDLE);
    gtk_label_set_xalign(GTK_LABEL(p->label), 0.5f);
    gtk_container_set_border_width(GTK_CONTAINER(p->window), 14);
    GtkWidget* box = gtk_box_new(GTK_ORIENTATION_VERTICAL, 8);
    gtk_box_pack_start(GTK_BOX(box), p->label, FALSE, FALSE, 0);
    p->bar = waiter ? nullptr : gtk_progress_bar_new();
    if (p->bar) gtk_box_pack_start(GTK_BOX(box), p->bar, FALSE, FALSE, 0);
    gtk_container_add(GTK_CONTAINER(p->window), box);
    if (visible) gtk_widget_show_all(p->window);
    progressWindows.push_back(p);
    pumpEvents();
    return p;
}

void progressText(void* window, const char* text) {
    Progress* p = static_cast<Progress*>(window);
    gtk_label_set_text(GTK_LABEL(p->label), text);
    pumpEvents();
}

void progressStep(void* window) {
    Progress* p = static_cast<Progress*>(window);
    if (!p->bar) return;
    // a step is a hundredth of the bar, which stays full once there
    double fraction = gtk_progress_bar_get_fraction(GTK_PROGRESS_BAR(p->bar)) + 0.01;
    gtk_progress_bar_set_fraction(GTK_PROGRESS_BAR(p->bar), fraction > 1 ? 1 : fraction);
    pumpEvents();
}

// The window is removed from the list, destroyed and freed; the pointer is not valid afterwards.
void progressClose(void* window) {
    Progress* p = static_cast<Progress*>(window);
    for (size_t i = 0; i < progressWindows.size(); i++)
        if (progressWindows[i] == p) progressWindows.erase(progressWindows.begin() + static_cast<long>(i));
    gtk_widget_destroy(p->window);
    delete p;
    pumpEvents();
}

// Positional: the order must match the fields of GtkFrontEnd.
const GtkFrontEnd frontEnd = {start,        ask,          showMain,      repaintMain, progressOpen,
                               progressText, progressStep, progressClose, pumpEvents};
}  // namespace

// extern "C" keeps the name unmangled, and default visibility exports it, so dlsym can find this
// entry point in the module.
extern "C" __attribute__((visibility("default"))) const GtkFrontEnd* setupGtkFrontEnd() { return &frontEnd; }

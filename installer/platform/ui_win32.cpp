// The user interface on Windows: message boxes, progress windows, the message pump.
#include "system.h"
#include "ui.h"
#include "ui_win32.h"
#include "win32/resource.h"
#include <commctrl.h>
#include <objbase.h>
#include <cstdio>

// Runs the installer's Windows window layer. platRunMainWindow creates a hidden main window, whose
// WM_CREATE sets up COM, common controls, a brush and a font, then posts WM_USER. The hooks' run
// callback then executes once inside the message loop, and its result comes back as the loop's
// return value. During the run, callers open, step, relabel and close progress and waiter dialogs,
// and call platPumpMessages to keep the windows responsive. Questions of kind "msgbox" become
// message boxes; every other kind goes to askWithDialog.
HWND mainWindow = nullptr;
HINSTANCE appInstance = nullptr;

namespace {
// Serves both the progress and the waiter dialogs. It only sets the text item at creation and
// returns FALSE so that every other message gets default dialog handling.
INT_PTR CALLBACK progressProc(HWND dialog, UINT message, WPARAM, LPARAM) {
    if (message == WM_INITDIALOG) {
        SetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, "Please Wait...");
        return TRUE;
    }
    return FALSE;
}
}  // namespace

int platAsk(Question& question) {
    if (question.kind == "msgbox") {
        // a box asked from an open dialog (the intro's chooser) is that dialog's,
        // which takes the keyboard back when it closes
        HWND owner = openDialog() ? openDialog() : mainWindow;
        // the question's default button is the box's (Enter presses it)
        UINT type = static_cast<UINT>(question.boxType) | (question.defaultChoice == 1 ? MB_DEFBUTTON2 : 0u);
        // With noTitle a null caption is passed, so the box shows its default title. The pressed
        // button's id is mapped back to a choice index by choiceWithResult.
        int button = MessageBoxA(owner, question.text.c_str(), question.noTitle ? nullptr : question.title.c_str(), type);
        return choiceWithResult(question, button);
    }
    return askWithDialog(question);
}

PlatWindow platProgressOpen(PlatWindow owner, int visible) {
    // Creates a modeless dialog from the template held by appInstance. On failure the error goes
    // to stderr and nullptr is returned; the other progress calls accept that, since each checks
    // the handle first.
    HWND dialog = CreateDialogParamA(appInstance, "PROGRESSWAITER", static_cast<HWND>(owner), progressProc, 0);
    if (!dialog) {
        std::fprintf(stderr, "setup: cannot create the progress window (error %lu)\n", GetLastError());
        return nullptr;
    }
    ShowWindow(dialog, visible ? SW_SHOWNORMAL : SW_HIDE);
    // The bar runs from 0 to 100, starts at 0 and steps by 1, so a hundred platProgressStep calls
    // fill it.
    SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETRANGE, 0, MAKELPARAM(0, 100));
    SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETPOS, 0, 0);
    SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_SETSTEP, 1, 0);
    return dialog;
}

void platProgressSetText(PlatWindow window, const char* text, int repaint) {
    HWND dialog = static_cast<HWND>(window);
    // IsWindow covers a handle whose dialog was already destroyed, for example by
    // platProgressClose.
    if (!dialog || !IsWindow(dialog)) return;
    SetDlgItemTextA(dialog, IDC_PROGRESS_TEXT, text);
    if (repaint) {
        // UpdateWindow paints at once, so the new text shows even when no messages are pumped
        // afterwards.
        InvalidateRect(dialog, nullptr, TRUE);
        UpdateWindow(dialog);
    }
}

void platProgressStep(PlatWindow window) {
    HWND dialog = static_cast<HWND>(window);
    if (dialog && IsWindow(dialog)) SendDlgItemMessageA(dialog, IDC_PROGRESS_BAR, PBM_STEPIT, 0, 0);
}

void platProgressClose(PlatWindow window) {
    HWND dialog = static_cast<HWND>(window);
    if (dialog && IsWindow(dialog)) DestroyWindow(dialog);
}

// Never blocks: each pass peeks once, and an empty queue still uses up a pass. With max 10 and 3
// messages queued, 3 are handled and 7 passes find nothing.
void platPumpMessages(int max) {
    MSG msg;
    for (int i = 0; i < max; i++) {
        if (!PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) continue;
        if (msg.message == WM_QUIT) continue;  // taken while a section runs: not acted upon
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

namespace {
PlatMainWindowHooks mainHooks = {};
HBRUSH backgroundBrush = nullptr;
HFONT titleFont = nullptr;
bool runStarted = false;

void paintMainWindow(HWND window) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(window, &ps);
    FillRect(dc, &ps.rcPaint, backgroundBrush);
    HGDIOBJ oldFont = SelectObject(dc, titleFont);
    SetBkColor(dc, RGB(0, 0, 80));
    SetBkMode(dc, TRANSPARENT);
    // The name hook is optional; without it, or when it returns null, only the background is
    // painted.
    const char* name = mainHooks.name ? mainHooks.name() : nullptr;
    if (name) {
        // two-step shadow: darker layers first, the name itself on top
        int length = lstrlenA(name);
        SetTextColor(dc, RGB(0, 48, 80));
        TextOutA(dc, 12, 12, name, length);
        SetTextColor(dc, RGB(16, 64, 80));
        TextOutA(dc, 10, 10, name, length);
        SetTextColor(dc, RGB(48, 96, 160));
        TextOutA(dc, 8, 8, name, length);
    }
    SelectObject(dc, oldFont);
    EndPaint(window, &ps);
}

LRESULT CALLBACK mainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_CREATE:
        mainWindow = window;
        // Paired with the CoUninitialize in WM_DESTROY.
        CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED);
        InitCommonControls();
        backgroundBrush = CreateSolidBrush(RGB(0, 0, 80));
        titleFont = CreateFontA(50, 25, 0, 0, 900, TRUE, FALSE, FALSE, DEFAULT_CHARSET, OUT_DEFAULT_PRECIS,
                                CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH | FF_DONTCARE, "arial");
        // Posting instead of calling run here lets CreateWindowA return and the loop in
        // platRunMainWindow start before the run begins.
        PostMessageA(window, WM_USER, 0, 0);
        return 0;
    case WM_USER:
        // the run happens once, inside this message; the runner keeps pumping
        if (!runStarted) {
            runStarted = true;
            // The run's result becomes WM_QUIT's wParam, which platRunMainWindow returns.
            // runStarted ignores a second WM_USER, such as one dispatched by platPumpMessages
            // during the run.
            PostQuitMessage(mainHooks.run());
        }
        return 0;
    case WM_PAINT:
        paintMainWindow(window);
        return 0;
    case WM_DESTROY:
        CoUninitialize();
        PostQuitMessage(mainHooks.closed());
        return 0;
    }
    return DefWindowProcA(window, message, wParam, lParam);
}
}  // namespace

int platRunMainWindow(const PlatMainWindowHooks& hooks) {
    mainHooks = hooks;
    WNDCLASSA windowClass = {};
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = mainWindowProc;
    windowClass.hInstance = appInstance;
    windowClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszClassName = "Install";
    RegisterClassA(&windowClass);

    // Owns the main window by a window found by its title; when none exists, owner is null and the
    // window is top-level.
    HWND owner = FindWindowA(nullptr, "VEXA Setup Progress");
    HWND window = CreateWindowA("Install", hooks.title, WS_OVERLAPPEDWINDOW, CW_USEDEFAULT, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr, appInstance, nullptr);
    if (!window) return -1;
    // Starts hidden; platShowMainWindow shows it later.
    ShowWindow(window, SW_HIDE);
    if (!hooks.silent) UpdateWindow(window);

    MSG msg;
    // GetMessageA returns 0 on WM_QUIT and -1 on error, and both end the loop; after WM_QUIT,
    // msg.wParam holds the exit code posted by WM_USER or WM_DESTROY.
    while (GetMessageA(&msg, nullptr, 0, 0) > 0) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    return static_cast<int>(msg.wParam);
}

void platEndWindowServices() { CoUninitialize(); }

PlatWindow platMainWindow() { return mainWindow; }

void platUpdateMainWindow() {
    if (mainWindow) UpdateWindow(mainWindow);
}

void platShowMainWindow(int show, const char*) {
    if (mainWindow) ShowWindow(mainWindow, show ? SW_SHOWNORMAL : SW_HIDE);
}

void platInvalidateMainWindow() {
    if (mainWindow) InvalidateRect(mainWindow, nullptr, FALSE);
}

void platBroadcastSettingChange() {
    // Waits at most 50 ms per window and skips hung ones, so one stalled program cannot hold setup
    // up for long.
    SendMessageTimeoutA(HWND_BROADCAST, WM_WININICHANGE, 0, 0, SMTO_ABORTIFHUNG, 50, nullptr);
}

void platDiagnostic(const char* text) {
    std::fprintf(stderr, "%s\n", text);
    std::fflush(stderr);
    OutputDebugStringA(text);
}

std::string platShownText(const std::string& text) { return text; }

void platReport(const char* text) {
    std::printf("%s\n", text);
    std::fflush(stdout);
}

void platFinishRun() {}

PlatWindow platWaiterOpen(PlatWindow owner, int show) {
    // Uses the same dialog procedure as the progress window, but no bar is set up here.
    HWND dialog = CreateDialogParamA(appInstance, "WAITER", static_cast<HWND>(owner), progressProc, 0);
    if (!dialog) {
        std::fprintf(stderr, "setup: cannot create the search window (error %lu)\n", GetLastError());
        return nullptr;
    }
    ShowWindow(dialog, show ? SW_SHOWNORMAL : SW_HIDE);
    return dialog;
}

// A person is there on Windows: every question is shown.
void platAllowDefaultsWithoutPerson(int) {}

// The diagnostic that goes with a notice stands: a window program has no
// line of output to say it on.
void platNotice(PlatNotice, const char*, const char*) {}

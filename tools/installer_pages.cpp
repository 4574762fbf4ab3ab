// installer_pages.exe: walks an NSIS installer's or uninstaller's pages under Wine as a user
// would, page by page: waits for each page, has its picture taken, has its texts measured
// (tools/page_texts.cpp, which must lie beside this program) and clicks its default button.
//
// Usage: installer_pages HANDSHAKE_FOLDER PAGES PROGRAM [ARGUMENT...]
//   PAGES  the pages expected, in order, comma-separated, each NAME:KIND, KIND one of
//          picture  a full-window page with the side picture (welcome, finish)
//          plain    a page under the header (licence, install mode, folder, confirm)
//          progress the page that installs or uninstalls: in the middle of the list it is passed
//                   through, as NSIS moves on by itself when it is done; at the end of the list it
//                   is shown once done, with its Close button
// For the Nth page it stops at (from 1; a progress page passed through is not counted) it writes
// HANDSHAKE_FOLDER\N.page, "NAME<TAB>window title" in UTF-8, and waits for
// HANDSHAKE_FOLDER\N.shown, which the caller writes once it has the picture. Each
// page's measured texts are printed. On the last page every ticked check box is unticked first
// (the finish page's "Run Gemwright"), so nothing is started. Exits 0 when every page came as
// expected and no text was clipped, 1 when a text was clipped, 2 on a wrong page or when the
// program ended early. A page NSIS is still filling in can look like another kind for a moment
// (a finish page before its picture shows), so a page of another kind than expected is looked
// at again; one that stays so ends as a stall that names both kinds.
//
// No clock decides a pass here: every wait lasts until what it waits for happened or the
// program, and every process it started, has ended. Only a wait for a page in which nothing on
// the wizard changes at all for kStallMilliseconds (no page, button or progress bar) ends as a
// hang: however slow a machine is, it moves on in less.
#include "wizard_text.h"

#include <windows.h>

#include <commctrl.h>

#include <cstdio>
#include <cwchar>
#include <map>
#include <string>
#include <vector>

namespace
{

using wizard_text::hasClass;
using wizard_text::utf8;
using wizard_text::windowText;

// The controls NSIS's wizard window has on every page.
constexpr int kNextButton = 1;
constexpr int kPageArea = 1018;
constexpr const wchar_t *kDialogClass = L"#32770";
constexpr const wchar_t *kProgressClass = L"msctls_progress32";
constexpr const wchar_t *kMeasureMessage = L"Gemwright.MeasurePageTexts";
constexpr const wchar_t *kReportVariable = L"GEMWRIGHT_PAGE_TEXTS";
constexpr const wchar_t *kMeasureLibrary = L"page_texts.dll";
constexpr const char *kMeasureHook = "pageTextsHook";
// How often the waits look again.
constexpr DWORD kPollMilliseconds = 50;
constexpr ULONGLONG kStallMilliseconds = 10 * 60 * 1000;

constexpr int kExitClipped = 1;
constexpr int kExitWrongPage = 2;

enum class Kind { Picture, Plain, Progress };

struct Page {
    std::wstring name;
    Kind kind;
};

// The job that holds the program and whatever it starts, ended with this program's failure.
HANDLE g_job = nullptr;
// The port the job reports each process's start and end to, in the order they happened.
HANDLE g_jobPort = nullptr;

// A process of the job, as the job's reports and a handle opened at its start tell.
struct JobProcess {
    HANDLE handle = nullptr; // none when it was gone before it could be opened
    std::wstring image;      // once known: not before Wine has mapped it
    bool ended = false;
};
// Every process the job has reported, ended or not, by its id.
std::map<DWORD, JobProcess> g_jobProcesses;

[[noreturn]] void fail(const std::wstring &message, const std::wstring &detail = {})
{
    std::fflush(stdout);
    std::fwprintf(stderr, L"installer_pages: %ls%ls\n", message.c_str(), detail.c_str());
    std::fflush(stderr);
    if (g_job) {
        TerminateJobObject(g_job, kExitWrongPage);
    }
    std::exit(kExitWrongPage);
}

std::vector<Page> parsePages(const std::wstring &list)
{
    std::vector<Page> pages;
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(L',', start);
        if (end == std::wstring::npos) {
            end = list.size();
        }
        const std::wstring item = list.substr(start, end - start);
        const size_t colon = item.find(L':');
        if (colon == std::wstring::npos) {
            fail(L"a page is NAME:KIND, not ", item);
        }
        const std::wstring kind = item.substr(colon + 1);
        Page page{item.substr(0, colon), Kind::Plain};
        if (kind == L"picture") {
            page.kind = Kind::Picture;
        } else if (kind == L"progress") {
            page.kind = Kind::Progress;
        } else if (kind != L"plain") {
            fail(L"no such kind of page: ", kind);
        }
        pages.push_back(page);
        start = end + 1;
    }
    return pages;
}

// Starts the program in a job, which whatever it starts joins too (the uninstaller runs from a
// copy of itself), so "the program has ended" means all of them.
void start(int argc, wchar_t **argv, int first)
{
    std::wstring command;
    for (int i = first; i < argc; ++i) {
        if (!command.empty()) {
            command += L' ';
        }
        command += L'"';
        command += argv[i];
        command += L'"';
    }
    g_job = CreateJobObjectW(nullptr, nullptr);
    g_jobPort = CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1);
    if (!g_job || !g_jobPort) {
        fail(L"cannot make a job object");
    }
    JOBOBJECT_ASSOCIATE_COMPLETION_PORT port{};
    port.CompletionPort = g_jobPort;
    if (!SetInformationJobObject(g_job, JobObjectAssociateCompletionPortInformation, &port,
                                 sizeof port)) {
        fail(L"cannot have the job report its processes");
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, CREATE_SUSPENDED, nullptr,
                        nullptr, &startup, &process)) {
        fail(L"cannot start ", command);
    }
    if (!AssignProcessToJobObject(g_job, process.hProcess)) {
        TerminateProcess(process.hProcess, 1);
        fail(L"cannot put the program into its job: ", command);
    }
    ResumeThread(process.hThread);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
}

// Takes in what the job has reported since the last look. A process's start is reported before
// the call that started it returns, so a program's copy of itself is known before the program's
// end is, and what the reports tell at any moment is what the job held at one moment.
void readJobReports()
{
    DWORD message = 0;
    ULONG_PTR key = 0;
    LPOVERLAPPED detail = nullptr;
    while (GetQueuedCompletionStatus(g_jobPort, &message, &key, &detail, 0)) {
        const auto id = static_cast<DWORD>(reinterpret_cast<ULONG_PTR>(detail));
        if (message == JOB_OBJECT_MSG_NEW_PROCESS) {
            g_jobProcesses[id].handle =
                OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, id);
        } else if (message == JOB_OBJECT_MSG_EXIT_PROCESS ||
                   message == JOB_OBJECT_MSG_ABNORMAL_EXIT_PROCESS) {
            g_jobProcesses[id].ended = true;
        }
    }
}

const std::wstring &imageOf(JobProcess &process)
{
    if (process.image.empty() && process.handle) {
        std::vector<wchar_t> image(MAX_PATH, L'\0');
        auto length = static_cast<DWORD>(image.size());
        if (QueryFullProcessImageNameW(process.handle, 0, image.data(), &length)) {
            process.image.assign(image.data(), length);
        }
    }
    return process.image;
}

// Wine's own programs live in the system folder, as no program walked does.
bool isWines(const std::wstring &image)
{
    std::vector<wchar_t> system(MAX_PATH, L'\0');
    const UINT length = GetSystemWindowsDirectoryW(system.data(), static_cast<UINT>(system.size()));
    const std::wstring folder = std::wstring(system.data(), length) + L"\\";
    return image.size() > folder.size() &&
           CompareStringOrdinal(image.c_str(), static_cast<int>(folder.size()), folder.c_str(),
                                static_cast<int>(folder.size()), TRUE) == CSTR_EQUAL;
}

// Whether a process of the job other than Wine's own has not ended. The first program of a fresh
// Wine start brings up Wine's services and its desktop (explorer.exe) as its children, so into
// the job, and they stay after it ends. A process whose image is not known yet counts.
bool running()
{
    readJobReports();
    for (auto &[id, process] : g_jobProcesses) {
        if (!process.ended && !isWines(imageOf(process))) {
            return true;
        }
    }
    return false;
}

// The job's processes as a failure shows them: each one's id, image and state.
std::wstring describeJob()
{
    readJobReports();
    std::wstring text = L" (the job's processes:";
    for (auto &[id, process] : g_jobProcesses) {
        const std::wstring &image = imageOf(process);
        text += L" " + std::to_wstring(id) + L" " + (image.empty() ? L"[image unknown]" : image);
        DWORD exitCode = STILL_ACTIVE;
        if (!process.handle) {
            text += L" gone before it was looked at;";
        } else if (!process.ended) {
            text += L" running;";
        } else if (GetExitCodeProcess(process.handle, &exitCode)) {
            text += L" ended with " + std::to_wstring(exitCode) + L";";
        } else {
            text += L" ended;";
        }
    }
    return text + L")";
}

void waitOrFail(const std::wstring &what)
{
    if (!running()) {
        fail(L"the program ended while waiting for ", what + describeJob());
    }
    Sleep(kPollMilliseconds);
}

BOOL CALLBACK findWizard(HWND window, LPARAM parameter)
{
    if (IsWindowVisible(window) && hasClass(window, kDialogClass) &&
        GetDlgItem(window, kPageArea) && GetDlgItem(window, kNextButton)) {
        *reinterpret_cast<HWND *>(parameter) = window;
        return FALSE;
    }
    return TRUE;
}

HWND wizardWindow()
{
    HWND wizard = nullptr;
    EnumWindows(findWizard, reinterpret_cast<LPARAM>(&wizard));
    return wizard;
}

struct Contents {
    bool picture = false;
    bool progress = false;
    HWND progressBar = nullptr;
};

BOOL CALLBACK inspectControl(HWND control, LPARAM parameter)
{
    auto &contents = *reinterpret_cast<Contents *>(parameter);
    if (!IsWindowVisible(control)) {
        return TRUE;
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    if (hasClass(control, L"Static") && (style & SS_TYPEMASK) == SS_BITMAP) {
        contents.picture = true;
    }
    if (hasClass(control, kProgressClass)) {
        contents.progress = true;
        contents.progressBar = control;
    }
    return TRUE;
}

Contents contentsOf(HWND page)
{
    Contents contents;
    EnumChildWindows(page, inspectControl, reinterpret_cast<LPARAM>(&contents));
    return contents;
}

// The wizard's current page: the dialog NSIS makes in its page area, one per page shown.
HWND currentPage(HWND wizard)
{
    const HWND page = FindWindowExW(wizard, nullptr, kDialogClass, nullptr);
    return page && IsWindowVisible(page) ? page : nullptr;
}

bool nextEnabled(HWND wizard)
{
    const HWND next = GetDlgItem(wizard, kNextButton);
    return next && IsWindowVisible(next) && IsWindowEnabled(next);
}

// What a wait for a page sees of the wizard; any change of it is progress.
struct Seen {
    HWND wizard = nullptr;
    HWND page = nullptr;
    bool next = false;
    LRESULT position = 0;
    Kind kind = Kind::Plain;

    bool operator==(const Seen &) const = default;
};

// Ends the program as hung once what the wait sees has not changed for kStallMilliseconds.
class Watchdog
{
public:
    void look(const Seen &seen, const std::wstring &what);

private:
    Seen m_seen;
    ULONGLONG m_since = GetTickCount64();
};

void Watchdog::look(const Seen &seen, const std::wstring &what)
{
    const ULONGLONG now = GetTickCount64();
    if (seen != m_seen) {
        m_seen = seen;
        m_since = now;
    } else if (now - m_since > kStallMilliseconds) {
        constexpr ULONGLONG kMillisecondsPerMinute = 60 * 1000;
        fail(L"nothing changed on the wizard for " +
                 std::to_wstring(kStallMilliseconds / kMillisecondsPerMinute) +
                 L" minutes while waiting for ",
             what);
    }
}

bool exists(const std::wstring &path)
{
    return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

void writeFile(const std::wstring &path, const std::string &bytes)
{
    const std::wstring partial = path + L".partial";
    FILE *file = _wfopen(partial.c_str(), L"wb");
    if (!file || std::fwrite(bytes.data(), 1, bytes.size(), file) != bytes.size() ||
        std::fclose(file) != 0) {
        fail(L"cannot write ", partial);
    }
    if (!MoveFileExW(partial.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        fail(L"cannot write ", path);
    }
}

std::string readFile(const std::wstring &path)
{
    FILE *file = _wfopen(path.c_str(), L"rb");
    if (!file) {
        fail(L"cannot read ", path);
    }
    std::string bytes;
    constexpr size_t kChunk = 4096;
    char chunk[kChunk];
    size_t count = 0;
    while ((count = std::fread(chunk, 1, kChunk, file)) > 0) {
        bytes.append(chunk, count);
    }
    std::fclose(file);
    return bytes;
}

// The page's texts measured in the installer's own process: the number of clipped ones.
int measureTexts(HWND wizard, const std::wstring &report, const std::wstring &library)
{
    const HMODULE module = LoadLibraryW(library.c_str());
    const auto hook = reinterpret_cast<HOOKPROC>(
        reinterpret_cast<void *>(module ? GetProcAddress(module, kMeasureHook) : nullptr));
    if (!hook) {
        fail(L"cannot load the measuring hook from ", library);
    }
    const DWORD thread = GetWindowThreadProcessId(wizard, nullptr);
    const HHOOK installed = SetWindowsHookExW(WH_CALLWNDPROC, hook, module, thread);
    if (!installed) {
        fail(L"cannot hook the installer's window thread");
    }
    DeleteFileW(report.c_str());
    // Sent, not posted: it returns once the hook in the installer has written the report.
    SendMessageW(wizard, RegisterWindowMessageW(kMeasureMessage), 0, 0);
    UnhookWindowsHookEx(installed);
    if (!exists(report)) {
        fail(L"the measuring hook wrote no report to ", report);
    }
    const std::string lines = readFile(report);
    std::fwrite(lines.data(), 1, lines.size(), stdout);
    int clipped = 0;
    for (size_t at = lines.find("CLIPPED\t"); at != std::string::npos;
         at = lines.find("CLIPPED\t", at + 1)) {
        ++clipped;
    }
    return clipped;
}

BOOL CALLBACK untickCheckBox(HWND control, LPARAM)
{
    const auto type = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE)) & BS_TYPEMASK;
    if (IsWindowVisible(control) && hasClass(control, L"Button") &&
        (type == BS_AUTOCHECKBOX || type == BS_CHECKBOX) &&
        SendMessageW(control, BM_GETCHECK, 0, 0) == BST_CHECKED) {
        std::printf("unticking \"%s\"\n", utf8(windowText(control)).c_str());
        SendMessageW(control, BM_CLICK, 0, 0);
        if (SendMessageW(control, BM_GETCHECK, 0, 0) != BST_UNCHECKED) {
            fail(L"cannot untick ", windowText(control));
        }
    }
    return TRUE;
}

const wchar_t *kindName(Kind kind)
{
    switch (kind) {
    case Kind::Picture:
        return L"a page with the picture";
    case Kind::Progress:
        return L"the progress page";
    case Kind::Plain:
        break;
    }
    return L"a page under the header";
}

Kind kindOf(const Contents &contents)
{
    return contents.progress ? Kind::Progress : contents.picture ? Kind::Picture : Kind::Plain;
}

} // namespace

int wmain(int argc, wchar_t **argv)
{
    constexpr int kFirstProgramArgument = 3;
    if (argc <= kFirstProgramArgument) {
        std::fwprintf(stderr,
                      L"usage: installer_pages HANDSHAKE_FOLDER PAGES PROGRAM [ARGUMENT...]\n");
        return kExitWrongPage;
    }
    const std::wstring folder = argv[1];
    const std::vector<Page> pages = parsePages(argv[2]);

    std::vector<wchar_t> self(MAX_PATH, L'\0');
    GetModuleFileNameW(nullptr, self.data(), static_cast<DWORD>(self.size()));
    std::wstring library = self.data();
    library = library.substr(0, library.find_last_of(L'\\') + 1) + kMeasureLibrary;
    const std::wstring report = folder + L"\\texts.txt";
    // The installer inherits it, and the uninstaller's copy of itself from the uninstaller.
    SetEnvironmentVariableW(kReportVariable, report.c_str());

    start(argc, argv, kFirstProgramArgument);
    HWND previous = nullptr;
    int clipped = 0;
    int stops = 0;
    for (size_t index = 0; index < pages.size(); ++index) {
        const Page &expected = pages[index];
        const bool last = index + 1 == pages.size();
        // A progress page in the middle of the list is not stopped at: NSIS leaves it by itself
        // once it is done, and the next page's wait passes over it.
        if (expected.kind == Kind::Progress && !last) {
            continue;
        }
        // A page is ready once NSIS shows it with its default button enabled; a progress page
        // only where one is expected (at the end of the list), once it is done. Elsewhere NSIS
        // enables the button of a progress page that is done for a moment before it moves on.
        HWND wizard = nullptr;
        HWND page = nullptr;
        Contents contents;
        Watchdog watchdog;
        for (;;) {
            wizard = wizardWindow();
            page = wizard ? currentPage(wizard) : nullptr;
            contents = page ? contentsOf(page) : Contents{};
            // A page that NSIS is still filling in may show less than it will (a finish page
            // before its picture): its kind is looked at again until it is the one expected, and
            // a page that stays another kind ends as a stall, named below.
            if (page && page != previous &&
                (!contents.progress || expected.kind == Kind::Progress) && nextEnabled(wizard) &&
                kindOf(contents) == expected.kind) {
                break;
            }
            const LRESULT position =
                contents.progressBar ? SendMessageW(contents.progressBar, PBM_GETPOS, 0, 0) : 0;
            watchdog.look({wizard, page, wizard && nextEnabled(wizard), position, kindOf(contents)},
                          expected.name + L", " + kindName(expected.kind) + L" (the wizard shows " +
                              (page ? kindName(kindOf(contents)) : L"no page") + L")");
            waitOrFail(expected.name);
        }
        ++stops;
        std::printf("page %d, %s: %s\n", stops, utf8(expected.name).c_str(),
                    utf8(windowText(wizard)).c_str());
        std::fflush(stdout);

        const std::wstring stem = folder + L"\\" + std::to_wstring(stops);
        writeFile(stem + L".page", utf8(expected.name) + "\t" + utf8(windowText(wizard)) + "\n");
        while (!exists(stem + L".shown")) {
            waitOrFail(expected.name + L"'s picture");
        }

        const int pageClipped = measureTexts(wizard, report, library);
        if (pageClipped > 0) {
            std::printf("%d texts on %s are clipped\n", pageClipped, utf8(expected.name).c_str());
        }
        clipped += pageClipped;
        if (last) {
            EnumChildWindows(page, untickCheckBox, 0);
        }
        std::fflush(stdout);
        // Posted, as a click is: the next page may start work that outlasts the call.
        PostMessageW(GetDlgItem(wizard, kNextButton), BM_CLICK, 0, 0);
        // Pages are not stopped at twice: the same dialog can stay after the click (a refused
        // Next), and a new one is what the next page is waited for by.
        previous = page;
    }
    while (running()) {
        Sleep(kPollMilliseconds);
    }
    std::printf("%d pages, %d clipped texts\n", stops, clipped);
    return clipped > 0 ? kExitClipped : 0;
}

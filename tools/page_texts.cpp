// page_texts.dll: measures, inside an NSIS installer's own process, whether every text on its
// window's current page fits the control that shows it. Loaded there by tools/installer_pages.cpp
// as a hook on the window's thread.
//
// Why a hook: a control's font belongs to the process that made it. Another process gets no
// answer to WM_GETFONT from Wine, and could not draw with the handle if it did; here the
// control's own font measures its own text.
//
// installer_pages sends the wizard window the registered message kMeasureMessage; the hook answers
// it by writing one line per shown text to the file named by the environment variable
// kReportVariable (inherited from installer_pages), then renaming it into place:
//   fits|CLIPPED <TAB> class <TAB> control id <TAB> needed WxH <TAB> room WxH <TAB> text
// Controls that scroll their text (edits, rich edits, lists) and pictures are not measured.
//
// How a text is measured: a text that wraps as DrawText wraps it, in the control's width, since
// that is where the control breaks its lines, and its lines must fit the control's height. A
// one-line text by the pixels it draws: Wine draws its Tahoma's small sizes from the font's
// bitmaps, up to a tenth narrower than the widths GetTextExtentPoint reports, so a button's
// caption those widths call too long is whole on the screen.
#include "wizard_text.h"

#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace
{

using wizard_text::utf8;
using wizard_text::windowClass;
using wizard_text::windowText;

constexpr const wchar_t *kMeasureMessage = L"Gemwright.MeasurePageTexts";
constexpr const wchar_t *kReportVariable = L"GEMWRIGHT_PAGE_TEXTS";

// Windows draws a check box's or radio button's box 13 pixels wide at 96 dots per inch and its
// caption half a digit's width after it.
constexpr int kCheckBoxSize = 13;
constexpr int kDefaultDpi = 96;
// Windows draws a group box's caption one average character in from either end of the frame.
constexpr int kGroupBoxIndentChars = 1;
// Room on either side of a text drawn to find its pixels, for overhangs of italics and accents.
constexpr int kInkMargin = 16;
constexpr COLORREF kPaper = RGB(255, 255, 255);
constexpr COLORREF kInk = RGB(0, 0, 0);

struct Measure {
    std::wstring className;
    int id = 0;
    SIZE needed{};
    SIZE room{};
    std::wstring text;
    bool fits = true;
};

// The text's size as DrawText lays it out with `flags`, at most `width` wide where it may wrap.
SIZE textSize(HDC dc, const std::wstring &text, int width, UINT flags)
{
    RECT rect{0, 0, width, 0};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &rect, flags | DT_CALCRECT);
    return {rect.right - rect.left, rect.bottom - rect.top};
}

// How far right of where it starts the one-line text draws pixels, drawn in the DC's font.
int drawnWidth(HDC reference, const std::wstring &text, UINT flags)
{
    SIZE extent{};
    GetTextExtentPoint32W(reference, text.c_str(), static_cast<int>(text.size()), &extent);
    TEXTMETRICW metrics{};
    GetTextMetricsW(reference, &metrics);
    const int width = extent.cx + 2 * kInkMargin;
    const int height = metrics.tmHeight + 2 * kInkMargin;

    BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top-down rows
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    info.bmiHeader.biCompression = BI_RGB;
    void *bits = nullptr;
    HBITMAP bitmap = CreateDIBSection(reference, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC dc = CreateCompatibleDC(reference);
    if (!bitmap || !dc) {
        return extent.cx; // no pixels to look at: GDI's widths, the wider
    }
    const HGDIOBJ previousBitmap = SelectObject(dc, bitmap);
    const HGDIOBJ previousFont = SelectObject(dc, GetCurrentObject(reference, OBJ_FONT));
    RECT all{0, 0, width, height};
    const HBRUSH paper = CreateSolidBrush(kPaper);
    FillRect(dc, &all, paper);
    DeleteObject(paper);
    SetTextColor(dc, kInk);
    SetBkMode(dc, TRANSPARENT);
    RECT where{kInkMargin, kInkMargin, width, height};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &where,
              flags | DT_SINGLELINE | DT_NOCLIP);
    GdiFlush();

    const auto *pixels = static_cast<const DWORD *>(bits);
    const DWORD paperPixel = pixels[0];
    int right = kInkMargin - 1;
    for (int y = 0; y < height; ++y) {
        for (int x = width - 1; x > right; --x) {
            if (pixels[y * width + x] != paperPixel) {
                right = x;
                break;
            }
        }
    }
    SelectObject(dc, previousFont);
    SelectObject(dc, previousBitmap);
    DeleteDC(dc);
    DeleteObject(bitmap);
    return right + 1 - kInkMargin;
}

// Sets `measure` for the control, or returns false where its text is not a label's.
bool measureControl(HWND control, Measure &measure)
{
    measure.className = windowClass(control);
    measure.id = GetDlgCtrlID(control);
    measure.text = windowText(control);
    if (measure.text.empty()) {
        return false;
    }
    const auto style = static_cast<DWORD>(GetWindowLongW(control, GWL_STYLE));
    RECT client{};
    GetClientRect(control, &client);
    int roomWidth = client.right;
    const int roomHeight = client.bottom;
    UINT flags = DT_EXPANDTABS;
    bool wraps = false;

    HDC dc = GetDC(control);
    auto font = reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0));
    const HGDIOBJ previous = SelectObject(dc, font ? font : GetStockObject(SYSTEM_FONT));
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    bool measured = true;

    if (lstrcmpiW(measure.className.c_str(), L"Static") == 0) {
        const DWORD type = style & SS_TYPEMASK;
        if (type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT) {
            wraps = true;
        } else if (type != SS_SIMPLE && type != SS_LEFTNOWORDWRAP) {
            measured = false; // a picture, an icon or a frame
        }
        if (style & SS_NOPREFIX) {
            flags |= DT_NOPREFIX;
        }
    } else if (lstrcmpiW(measure.className.c_str(), L"Button") == 0) {
        const DWORD type = style & BS_TYPEMASK;
        wraps = (style & BS_MULTILINE) != 0;
        switch (type) {
        case BS_PUSHBUTTON:
        case BS_DEFPUSHBUTTON:
            // The button's raised edge on either side.
            roomWidth -= 2 * GetSystemMetrics(SM_CXEDGE);
            break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX:
        case BS_RADIOBUTTON:
        case BS_AUTORADIOBUTTON:
        case BS_3STATE:
        case BS_AUTO3STATE: {
            INT digitWidth = 0;
            GetCharWidth32W(dc, L'0', L'0', &digitWidth);
            roomWidth -=
                MulDiv(kCheckBoxSize, GetDeviceCaps(dc, LOGPIXELSX), kDefaultDpi) + digitWidth / 2;
            break;
        }
        case BS_GROUPBOX:
            roomWidth -= 2 * kGroupBoxIndentChars * metrics.tmAveCharWidth;
            break;
        default:
            measured = false; // owner-drawn
        }
    } else {
        measured = false; // edits, rich edits, lists and progress bars scroll or show no label
    }

    if (measured) {
        measure.room = {roomWidth, roomHeight};
        if (wraps) {
            measure.needed = textSize(dc, measure.text, roomWidth, flags | DT_WORDBREAK);
        } else {
            // One line is as tall as the font, wherever the control centres it.
            measure.needed = {drawnWidth(dc, measure.text, flags), metrics.tmHeight};
        }
        measure.fits = measure.needed.cx <= measure.room.cx && measure.needed.cy <= measure.room.cy;
    }
    SelectObject(dc, previous);
    ReleaseDC(control, dc);
    return measured;
}

// A control whose parent cuts off part of it shows only part of its text.
bool insideParent(HWND control)
{
    RECT rect{};
    GetWindowRect(control, &rect);
    const HWND parent = GetParent(control);
    RECT parentClient{};
    GetClientRect(parent, &parentClient);
    MapWindowPoints(parent, nullptr, reinterpret_cast<POINT *>(&parentClient), 2);
    return rect.left >= parentClient.left && rect.top >= parentClient.top &&
           rect.right <= parentClient.right && rect.bottom <= parentClient.bottom;
}

// A control shows on screen only when it and every window above it are visible.
BOOL CALLBACK collectControl(HWND control, LPARAM parameter)
{
    auto &measures = *reinterpret_cast<std::vector<Measure> *>(parameter);
    Measure measure;
    if (IsWindowVisible(control) && measureControl(control, measure)) {
        measure.fits = measure.fits && insideParent(control);
        measures.push_back(std::move(measure));
    }
    return TRUE;
}

// Line breaks and tabs as escapes, so each text stays on its report line.
std::wstring oneLine(const std::wstring &text)
{
    std::wstring line;
    for (const wchar_t c : text) {
        if (c == L'\r') {
            line += L"\\r";
        } else if (c == L'\n') {
            line += L"\\n";
        } else if (c == L'\t') {
            line += L"\\t";
        } else {
            line += c;
        }
    }
    return line;
}

void writeReport(HWND wizard)
{
    std::vector<wchar_t> path(MAX_PATH, L'\0');
    const DWORD length =
        GetEnvironmentVariableW(kReportVariable, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0 || length >= path.size()) {
        return;
    }
    std::vector<Measure> measures;
    EnumChildWindows(wizard, collectControl, reinterpret_cast<LPARAM>(&measures));

    // Written whole under another name first, so the reader never sees half a report.
    const std::wstring target = path.data();
    const std::wstring partial = target + L".partial";
    FILE *file = _wfopen(partial.c_str(), L"wb");
    if (!file) {
        return;
    }
    for (const Measure &m : measures) {
        std::fprintf(file, "%s\t%s\t%d\t%ldx%ld\t%ldx%ld\t%s\n", m.fits ? "fits" : "CLIPPED",
                     utf8(m.className).c_str(), m.id, m.needed.cx, m.needed.cy, m.room.cx,
                     m.room.cy, utf8(oneLine(m.text)).c_str());
    }
    std::fclose(file);
    MoveFileExW(partial.c_str(), target.c_str(), MOVEFILE_REPLACE_EXISTING);
}

} // namespace

extern "C" __declspec(dllexport) LRESULT CALLBACK
    pageTextsHook(int code, WPARAM wParam, LPARAM lParam)
{
    static const UINT measureMessage = RegisterWindowMessageW(kMeasureMessage);
    if (code == HC_ACTION) {
        const auto *message = reinterpret_cast<const CWPSTRUCT *>(lParam);
        if (message->message == measureMessage) {
            writeReport(message->hwnd);
        }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
}

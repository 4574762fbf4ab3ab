// A window's class and text as the installer walk (installer_pages.cpp) and its measuring hook
// (page_texts.cpp) both read them, and UTF-8 for what they print and write.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace wizard_text
{

// Longer than any class name or text on an installer's page.
constexpr int kMaxText = 4096;

inline std::wstring windowClass(HWND window)
{
    std::vector<wchar_t> name(kMaxText, L'\0');
    GetClassNameW(window, name.data(), kMaxText);
    return name.data();
}

inline bool hasClass(HWND window, const wchar_t *name)
{
    return lstrcmpiW(windowClass(window).c_str(), name) == 0;
}

inline std::wstring windowText(HWND window)
{
    std::vector<wchar_t> text(kMaxText, L'\0');
    GetWindowTextW(window, text.data(), kMaxText);
    return text.data();
}

inline std::string utf8(const std::wstring &text)
{
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
    std::string bytes(static_cast<size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.c_str(), static_cast<int>(text.size()), bytes.data(), size,
                        nullptr, nullptr);
    return bytes;
}

} // namespace wizard_text

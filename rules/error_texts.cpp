// The error box's text and its caption from the program file's name.
#include "rules/error_texts.h"

#include "runtime/errors.h"

#include <cstddef>

namespace rules
{

namespace
{

constexpr unsigned char kFirstContinuationByte = 0x80;
constexpr unsigned char kLastContinuationByte = 0xbf;
// UTF-8 of the Latin-1 capitals U+00C0 to U+00DE: 0xC3 followed by 0x80 to 0x9E.
constexpr unsigned char kLatin1LeadByte = 0xc3;
constexpr unsigned char kLatin1LastCapital = 0x9e;
// U+00D7, the multiplication sign, stands among them and has no lower case.
constexpr unsigned char kLatin1Times = 0x97;
// A Latin-1 capital's small letter lies 0x20 above it, as in ASCII.
constexpr unsigned char kCaseDistance = 0x20;

bool isFolderSeparator(char c)
{
#ifdef _WIN32
    return c == '/' || c == '\\';
#else
    return c == '/';
#endif
}

bool isContinuationByte(unsigned char c)
{
    return c >= kFirstContinuationByte && c <= kLastContinuationByte;
}

// Lower case for ASCII and the Latin-1 letters, the characters a program file is named in.
std::string lowerCase(std::string_view text)
{
    std::string lower(text);
    for (std::size_t i = 0; i < lower.size(); ++i) {
        const auto c = static_cast<unsigned char>(lower[i]);
        if (c >= 'A' && c <= 'Z') {
            lower[i] = static_cast<char>(c + kCaseDistance);
        } else if (c == kLatin1LeadByte && i + 1 < lower.size()) {
            const auto next = static_cast<unsigned char>(lower[i + 1]);
            if (next >= kFirstContinuationByte && next <= kLatin1LastCapital &&
                next != kLatin1Times)
                lower[i + 1] = static_cast<char>(next + kCaseDistance);
            ++i;
        }
    }
    return lower;
}

} // namespace

std::string errorBoxText(const runtime::Exception &error)
{
    return runtime::messageForErrorBox(error.message());
}

std::string applicationTitleFor(std::string_view filePath)
{
    std::string_view name = filePath;
    for (std::size_t i = name.size(); i > 0; --i) {
        if (isFolderSeparator(name[i - 1])) {
            name.remove_prefix(i);
            break;
        }
    }
    if (const std::size_t firstDot = name.find('.'); firstDot != std::string_view::npos)
        name = name.substr(0, firstDot);
    // The first character is kept whole, however many bytes it takes.
    std::size_t first = name.empty() ? 0 : 1;
    while (first < name.size() && isContinuationByte(static_cast<unsigned char>(name[first])))
        ++first;
    return std::string(name.substr(0, first)) + lowerCase(name.substr(first));
}

} // namespace rules

// Between UTF-8 and UTF-16, with U+FFFD for what is not a character.
#include "rules/text_utf8.h"

#include <cstddef>
#include <cstdint>

namespace rules
{

namespace
{

constexpr char32_t kReplacement = 0xfffd;
constexpr char32_t kLastOneByte = 0x7f;
constexpr char32_t kLastTwoBytes = 0x7ff;
constexpr char32_t kLastBasicPlane = 0xffff;
constexpr char32_t kLastCodePoint = 0x10ffff;
constexpr char32_t kFirstSurrogate = 0xd800;
constexpr char32_t kFirstLowSurrogate = 0xdc00;
constexpr char32_t kLastSurrogate = 0xdfff;
constexpr char32_t kSupplementaryBase = 0x10000;
constexpr unsigned kSurrogateBits = 10;
constexpr char32_t kSurrogateMask = 0x3ff;
constexpr unsigned kContinuationBits = 6;
constexpr char32_t kContinuationMask = 0x3f;
constexpr unsigned char kContinuationTag = 0x80;
constexpr unsigned char kContinuationTagMask = 0xc0;

struct Lead {
    unsigned char mask;
    unsigned char tag;
    std::size_t length;
    char32_t smallest;
};
// Two-, three- and four-byte sequences; the smallest code point of each rules out overlong ones.
constexpr Lead kLeads[] = {{0xe0, 0xc0, 2, 0x80}, {0xf0, 0xe0, 3, 0x800}, {0xf8, 0xf0, 4, 0x10000}};

void appendUtf16(Text &out, char32_t c)
{
    if (c <= kLastBasicPlane) {
        out.push_back(static_cast<char16_t>(c));
        return;
    }
    const char32_t offset = c - kSupplementaryBase;
    out.push_back(static_cast<char16_t>(kFirstSurrogate + (offset >> kSurrogateBits)));
    out.push_back(static_cast<char16_t>(kFirstLowSurrogate + (offset & kSurrogateMask)));
}

void appendUtf8(std::string &out, char32_t c)
{
    if (c <= kLastOneByte) {
        out.push_back(static_cast<char>(c));
        return;
    }
    std::size_t length = 2;
    if (c > kLastTwoBytes)
        length = c > kLastBasicPlane ? 4 : 3;
    const Lead &lead = kLeads[length - 2];
    out.push_back(static_cast<char>(lead.tag | (c >> (kContinuationBits * (length - 1)))));
    for (std::size_t i = length - 1; i > 0; --i) {
        const char32_t bits = (c >> (kContinuationBits * (i - 1))) & kContinuationMask;
        out.push_back(static_cast<char>(kContinuationTag | bits));
    }
}

} // namespace

Text utf16Of(std::string_view utf8)
{
    Text out;
    out.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto first = static_cast<unsigned char>(utf8[i]);
        if (first <= kLastOneByte) {
            out.push_back(first);
            ++i;
            continue;
        }
        char32_t c = kReplacement;
        std::size_t used = 1;
        for (const Lead &lead : kLeads) {
            if ((first & lead.mask) != lead.tag)
                continue;
            char32_t value = first & static_cast<unsigned char>(~lead.mask);
            std::size_t at = 1;
            for (; at < lead.length && i + at < utf8.size(); ++at) {
                const auto next = static_cast<unsigned char>(utf8[i + at]);
                if ((next & kContinuationTagMask) != kContinuationTag)
                    break;
                value = (value << kContinuationBits) | (next & kContinuationMask);
            }
            used = at;
            const bool isSurrogate = value >= kFirstSurrogate && value <= kLastSurrogate;
            if (at == lead.length && value >= lead.smallest && value <= kLastCodePoint &&
                !isSurrogate)
                c = value;
            break;
        }
        appendUtf16(out, c);
        i += used;
    }
    return out;
}

std::string utf8Of(std::u16string_view utf16)
{
    std::string out;
    out.reserve(utf16.size());
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        const char32_t unit = utf16[i];
        char32_t c = unit;
        if (unit >= kFirstSurrogate && unit <= kLastSurrogate) {
            c = kReplacement;
            const bool high = unit < kFirstLowSurrogate;
            if (high && i + 1 < utf16.size() && utf16[i + 1] >= kFirstLowSurrogate &&
                utf16[i + 1] <= kLastSurrogate) {
                c = kSupplementaryBase + ((unit - kFirstSurrogate) << kSurrogateBits) +
                    (utf16[i + 1] - kFirstLowSurrogate);
                ++i;
            }
        }
        appendUtf8(out, c);
    }
    return out;
}

} // namespace rules

// The model's writes as short lines, for the checks that compare what a face was told to show.
#pragma once

#include "rules/form_write.h"
#include "rules/text_utf8.h"
#include "rules/window_definition.h"

#include <string>
#include <string_view>
#include <type_traits>
#include <variant>
#include <vector>

namespace testing_support
{

namespace detail
{

inline std::string named(std::string_view what, rules::ControlId id, std::string_view value = {})
{
    std::string line(what);
    line += ' ';
    line += rules::controlName(id);
    if (!value.empty()) {
        line += ' ';
        line += value;
    }
    return line;
}

inline std::string_view flag(bool on)
{
    return on ? "1" : "0";
}

} // namespace detail

// "field seCurrentDex '8000' 4 0-4", "enabled seMinRing1 0", "report: ...", "box ...", "beep".
inline std::string describe(const rules::Write &write)
{
    return std::visit(
        [](const auto &w) -> std::string {
            using W = std::decay_t<decltype(w)>;
            namespace write = rules::write;
            if constexpr (std::is_same_v<W, write::Field>) {
                // Appended piece by piece: GCC 12 at -O3 warns, wrongly, of an overlap in a chain
                // of +.
                std::string value = "'";
                value += rules::utf8Of(w.state.text);
                value += "' ";
                value += std::to_string(w.state.caret);
                value += ' ';
                value += std::to_string(w.state.selectionStart);
                value += '-';
                value += std::to_string(w.state.selectionEnd);
                return detail::named("field", w.id, value);
            } else if constexpr (std::is_same_v<W, write::Enabled>) {
                return detail::named("enabled", w.id, detail::flag(w.on));
            } else if constexpr (std::is_same_v<W, write::Visible>) {
                return detail::named("visible", w.id, detail::flag(w.on));
            } else if constexpr (std::is_same_v<W, write::ReportCleared>) {
                return "clear";
            } else if constexpr (std::is_same_v<W, write::ReportLine>) {
                return "report: " + w.text;
            } else if constexpr (std::is_same_v<W, write::Caption>) {
                return detail::named("caption", w.id, w.text);
            } else if constexpr (std::is_same_v<W, write::Checked>) {
                return detail::named("checked", w.id, detail::flag(w.on));
            } else if constexpr (std::is_same_v<W, write::Chosen>) {
                return detail::named("chosen", w.id, std::to_string(w.index));
            } else if constexpr (std::is_same_v<W, write::Focus>) {
                return detail::named("focus", w.id);
            } else if constexpr (std::is_same_v<W, write::ErrorBox>) {
                return "box: " + w.text;
            } else if constexpr (std::is_same_v<W, write::Beep>) {
                return "beep";
            } else if constexpr (std::is_same_v<W, write::StepRepeat>) {
                return "repeat after " + std::to_string(w.afterMs) + " ms";
            } else {
                static_assert(std::is_same_v<W, write::Recalculated>);
                return "recalculated: " + w.bestChoice;
            }
        },
        write);
}

inline std::vector<std::string> describe(const rules::Writes &writes)
{
    std::vector<std::string> lines;
    lines.reserve(writes.size());
    for (const rules::Write &write : writes)
        lines.push_back(describe(write));
    return lines;
}

} // namespace testing_support

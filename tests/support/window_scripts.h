// The window's event scripts (tests/scripts/window_scripts.txt) read into steps, for the faces'
// players; the file's opening comment says what each step and expectation means.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace testing_support
{

struct ScriptLine {
    int number = 0;
    std::vector<std::string> words;

    // Everything after the first `taken` words, one space between words.
    std::string rest(std::size_t taken) const
    {
        std::string joined;
        for (std::size_t i = taken; i < words.size(); ++i) {
            if (!joined.empty())
                joined += ' ';
            joined += words[i];
        }
        return joined;
    }
};

struct Script {
    std::string name;
    std::vector<ScriptLine> lines;
};

// "script: NAME" starts a script; each indented line below it is one of its lines.
inline std::vector<Script> readScripts(std::string_view text)
{
    constexpr std::string_view kStart = "script: ";
    std::vector<Script> scripts;
    std::istringstream in{std::string(text)};
    std::string raw;
    for (int number = 1; std::getline(in, raw); ++number) {
        if (raw.rfind(kStart, 0) == 0) {
            scripts.push_back({raw.substr(kStart.size()), {}});
            continue;
        }
        if (raw.empty() || raw.front() != ' ' || scripts.empty())
            continue;
        ScriptLine line{number, {}};
        std::istringstream words(raw);
        for (std::string word; words >> word;)
            line.words.push_back(word);
        if (!line.words.empty())
            scripts.back().lines.push_back(line);
    }
    return scripts;
}

} // namespace testing_support

// The error box's text and caption, as the platform's default error handler forms them.
#pragma once

#include <string>
#include <string_view>

namespace runtime
{
class Exception;
}

namespace rules
{

// The error's message, closed with a "." unless it already ends in "." or a character below it.
std::string errorBoxText(const runtime::Exception &error);

// The application's title, which the program never sets: the program file's name without its
// folder, cut at its first ".", every character after the first in lower case. UTF-8 in and
// out; "/opt/GEMWRIGHT.EXE" gives "Gemwright".
std::string applicationTitleFor(std::string_view filePath);

} // namespace rules

// Messages of the error classes.
#include "errors.h"

namespace runtime
{

namespace
{
std::string convertMessage(std::string_view text)
{
    std::string message = "'";
    message += text;
    message += "' ist kein gültiger Gleitkommawert";
    return message;
}
} // namespace

EConvertError::EConvertError(std::string_view text) : Exception(convertMessage(text)) {}

EInvalidOp::EInvalidOp() : EMathError("Ungültige Gleitkommaoperation") {}

EZeroDivide::EZeroDivide() : EMathError("Gleitkommadivision durch Null") {}

EOverflow::EOverflow() : EMathError("Gleitkommaüberlauf") {}

EInputError::EInputError()
    : Exception("Ungültiger Eingabewert. Mit der Taste ESC machen Sie die Änderungen rückgängig")
{
}

std::string messageForErrorBox(std::string_view message)
{
    std::string text(message);
    // Compared as unsigned bytes: the UTF-8 bytes of a non-ASCII last character lie above '.'.
    if (!text.empty() && static_cast<unsigned char>(text.back()) > static_cast<unsigned char>('.'))
        text += '.';
    return text;
}

} // namespace runtime

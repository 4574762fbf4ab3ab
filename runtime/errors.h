// The error classes the user sees in the error box, with their German messages.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace runtime
{

// Base of every error that ends an event handler and reaches the error box.
class Exception : public std::runtime_error
{
public:
    explicit Exception(const std::string &message) : std::runtime_error(message), m_message(message)
    {
    }
    // The whole message; what() would stop at a NUL byte quoted from a pasted text.
    const std::string &message() const { return m_message; }

private:
    std::string m_message;
};

// A text that is not a decimal number; the message quotes the text as it was read.
class EConvertError : public Exception
{
public:
    explicit EConvertError(std::string_view text);
};

// Floating-point errors of the calculation.
class EMathError : public Exception
{
public:
    using Exception::Exception;
};

class EInvalidOp : public EMathError
{
public:
    EInvalidOp();
};

class EZeroDivide : public EMathError
{
public:
    EZeroDivide();
};

class EOverflow : public EMathError
{
public:
    EOverflow();
};

// A masked field left with a blank required position.
class EInputError : public Exception
{
public:
    EInputError();
};

// The error box shows the message with a closing "." unless it already ends in "." or a
// character below it.
std::string messageForErrorBox(std::string_view message);

} // namespace runtime

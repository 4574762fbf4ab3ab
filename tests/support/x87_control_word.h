// Reading and loading the x87 control word in tests that leave it as a library might have.
#pragma once

#include <cstdint>
#include <ostream>

namespace testing_support
{

#if defined(__i386__) || defined(__x86_64__)
inline constexpr bool kHasX87 = true;

inline std::uint16_t x87ControlWord()
{
    std::uint16_t word = 0;
    __asm__ volatile("fnstcw %0" : "=m"(word));
    return word;
}

// Clears pending exception flags first, so unmasking one cannot trap at the next instruction.
inline void loadX87ControlWord(std::uint16_t word)
{
    __asm__ volatile("fnclex\n\tfldcw %0" : : "m"(word));
}
#else
inline constexpr bool kHasX87 = false;

inline std::uint16_t x87ControlWord()
{
    return 0;
}

inline void loadX87ControlWord(std::uint16_t) {}
#endif

// Puts back, when it goes, the control word there was when it was made: a test that leaves
// another one would change every later test's figures.
class SavedX87ControlWord
{
public:
    SavedX87ControlWord() : m_word(x87ControlWord()) {}
    ~SavedX87ControlWord() { loadX87ControlWord(m_word); }
    SavedX87ControlWord(const SavedX87ControlWord &) = delete;
    SavedX87ControlWord &operator=(const SavedX87ControlWord &) = delete;

private:
    std::uint16_t m_word;
};

// Control words a library could leave behind, each changing what the hardware type computes.
struct ControlWordCase {
    const char *name;
    std::uint16_t word;
};

inline void PrintTo(const ControlWordCase &row, std::ostream *out)
{
    *out << row.name;
}

inline constexpr ControlWordCase kForeignControlWords[] = {
    {"single_precision", 0x007F},  {"double_precision", 0x027F},
    {"round_toward_zero", 0x0F7F}, {"round_up", 0x0B7F},
    {"overflow_unmasked", 0x0377}, {"every_exception_unmasked", 0x0340},
};

} // namespace testing_support

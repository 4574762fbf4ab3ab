// Setting the x87 control word where Extended is the hardware type.
#include "float_environment.h"

#include "extended.h"

#include <type_traits>

namespace runtime
{

void setExtendedFloatEnvironment()
{
#if defined(__i386__) || defined(__x86_64__)
    if constexpr (!std::is_same_v<Extended, SoftExtended>) {
        const std::uint16_t word = kExtendedControlWord;
        __asm__ volatile("fldcw %0" : : "m"(word));
    }
#endif
}

} // namespace runtime

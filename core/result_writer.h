// The four writes the core makes into the window's output controls.
#pragma once

#include "core/options.h"

#include <string_view>

namespace core
{

class ResultWriter
{
public:
    virtual ~ResultWriter() = default;

    // Removes every line of the report box.
    virtual void clearReport() = 0;
    virtual void appendReportLine(std::string_view line) = 0;
    virtual void setScreenDpsCaption(std::string_view caption) = 0;
    // The loss label of one item's roll; option is one of kDexterity to kMinMax.
    virtual void setLossCaption(ItemSlot slot, ReplaceOption option, std::string_view caption) = 0;
};

} // namespace core

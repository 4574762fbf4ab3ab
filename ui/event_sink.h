// Where a control of the window sends the user's events: the window's model, whose writes the
// window then shows.
#pragma once

#include "rules/form_event.h"

namespace ui
{

class EventSink
{
public:
    virtual void send(const rules::Event &event) = 0;

protected:
    ~EventSink() = default;
};

} // namespace ui

#pragma once

#include "core/forms/TextMetrics.h"

namespace mk {

// Operations on one top-level window that the core cannot express as a property of its model.
class IFormHost {
public:
    virtual ~IFormHost() = default;
    // One pass of the pending events; a timer tick or a power event may run inside.
    virtual void processMessages() = 0;
    virtual void show() = 0;  // make visible and bring to the front
    virtual void setForeground() = 0;
    virtual void close() = 0;  // asks the window to close through its close-query path
    virtual TextSize outerSize() = 0;
    virtual TextSize screenSize() = 0;  // the primary screen, in pixels
};

}  // namespace mk

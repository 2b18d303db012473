/*
 * Writes each design event to the debug log; a value of 1.5 appears as 1.500000.
 */
#include "services/QuaysideAnalytics.h"

#include "engine/core/Log.h"
#include "engine/core/Trace.h"

namespace burrow {

void QuaysideAnalytics::NewDesignEvent(const std::string& eventName, float value) {
    Debug::Log("Quayside: design event \"" + eventName + "\" " + std::to_string(value));
}

}  // namespace burrow

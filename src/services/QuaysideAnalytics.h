// The publisher's design events.
#pragma once

#include <string>

namespace burrow {

class QuaysideAnalytics {
public:
    static void NewDesignEvent(const std::string& eventName, float value);
};

}  // namespace burrow

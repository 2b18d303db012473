// The engine's debug log. Lines go to stderr and to an optional sink (the headless runner's trace).
#pragma once

#include <functional>
#include <string>

namespace burrow {

class Debug {
public:
    static void Log(const std::string& text);
    static void LogWarning(const std::string& text);
    static void LogError(const std::string& text);
    // Receives every Log line (not warnings or errors); set by the runner.
    static std::function<void(const std::string&)> sink;
    // When false, Log lines reach only the sink (the headless runner keeps stderr for problems).
    static bool echoToStderr;
};

}  // namespace burrow

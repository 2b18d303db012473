/*
 * Prints messages to stderr. Plain logs can be silenced there and also reach the sink if one is
 * set; warnings and errors ignore both settings.
 */
#include "engine/core/Log.h"

#include <cstdio>

namespace burrow {

std::function<void(const std::string&)> Debug::sink;
bool Debug::echoToStderr = true;

void Debug::Log(const std::string& text) {
    if (echoToStderr) std::fprintf(stderr, "%s\n", text.c_str());
    if (sink) sink(text);
}

void Debug::LogWarning(const std::string& text) { std::fprintf(stderr, "warning: %s\n", text.c_str()); }

void Debug::LogError(const std::string& text) { std::fprintf(stderr, "error: %s\n", text.c_str()); }

}  // namespace burrow

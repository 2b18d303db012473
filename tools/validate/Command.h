// Running the game's runner from the validator: a shell command's output lines, its standard error
// lines and its exit status.
#pragma once

#include <string>
#include <vector>

namespace burrow {

struct CommandResult {
    std::vector<std::string> out, err;
    int status = -1;  // as pclose gives it; -1 when the command could not start
};

// `s` as one single-quoted shell word.
std::string Quote(const std::string& s);
CommandResult RunCommand(const std::string& command);

}  // namespace burrow

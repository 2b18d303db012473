/*
 * Runs a shell command and collects its output by line. Standard output comes through a pipe while
 * standard error goes to a temporary file, read only after the command ends, so neither stream can
 * block the other.
 */
#include "validate/Command.h"

#include <cstdio>

namespace burrow {

std::string Quote(const std::string& s) {
    std::string q = "'";
    // A single quote closes the word, adds an escaped quote and reopens it: it's becomes
    // 'it'\''s'.
    for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

CommandResult RunCommand(const std::string& command) {
    CommandResult r;
    FILE* errFile = std::tmpfile();
    std::string cmd = command;
    if (errFile) cmd += " 2>/dev/fd/" + std::to_string(fileno(errFile));
    std::fflush(nullptr);
    FILE* p = popen(cmd.c_str(), "r");
    if (!p) {
        if (errFile) std::fclose(errFile);
        return r;
    }
    char buf[8192];
    std::string line;
    while (std::fgets(buf, sizeof buf, p)) {
        // A line longer than the buffer arrives in pieces, joined here until its newline comes.
        line += buf;
        if (!line.empty() && line.back() == '\n') {
            line.pop_back();
            r.out.push_back(line);
            line.clear();
        }
    }
    if (!line.empty()) r.out.push_back(line);
    r.status = pclose(p);
    if (errFile) {
        std::rewind(errFile);
        while (std::fgets(buf, sizeof buf, errFile)) {
            std::string s(buf);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (!s.empty()) r.err.push_back(s);
        }
        std::fclose(errFile);
    }
    return r;
}


}  // namespace burrow

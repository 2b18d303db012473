// Captures the game's trace lines during a test.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Trace.h"

namespace burrow::testing {

class TraceCapture {
public:
    TraceCapture() {
        char name[] = "/tmp/burrow-trace-XXXXXX";
        int fd = mkstemp(name);
        if (fd >= 0) close(fd);
        file_ = name;
        std::string message;
        Trace::Open(file_, message);
    }
    ~TraceCapture() {
        Trace::Close();
        std::remove(file_.c_str());
    }
    // Every line so far with this event name, oldest first.
    std::vector<nlohmann::json> Events(const std::string& event) {
        Collect();
        std::vector<nlohmann::json> out;
        for (const auto& j : lines_)
            if (j.value("event", "") == event) out.push_back(j);
        return out;
    }

private:
    void Collect() {
        Trace::Close();
        std::ifstream in(file_);
        std::string line;
        while (std::getline(in, line))
            if (!line.empty()) lines_.push_back(nlohmann::json::parse(line));
        std::string message;
        Trace::Open(file_, message);  // truncates: what was read is kept above
    }
    std::string file_;
    std::vector<nlohmann::json> lines_;
};

}  // namespace burrow::testing

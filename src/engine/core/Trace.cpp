#include "engine/core/Trace.h"

#include <cerrno>
#include <cstring>

#include "engine/core/Time.h"

namespace burrow {

std::FILE* Trace::out_ = nullptr;
bool Trace::ownsFile_ = false;

bool Trace::Open(const std::string& file, std::string& message) {
    Close();
    if (file == "-") {
        out_ = stdout;
        ownsFile_ = false;
        return true;
    }
    out_ = std::fopen(file.c_str(), "w");
    if (!out_) {
        message = "cannot write the trace file " + file + ": " + std::strerror(errno);
        return false;
    }
    ownsFile_ = true;
    return true;
}

void Trace::Close() {
    if (out_ && ownsFile_) std::fclose(out_);
    if (out_ && !ownsFile_) std::fflush(out_);
    out_ = nullptr;
}

void Trace::Emit(const char* event, const TraceFields& fields) {
    if (!out_) return;
    std::string line = "{\"frame\": " + std::to_string(Time::frameCount) + ", \"time\": ";
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.4f", static_cast<double>(Time::time));
    line += buf;
    line += ", \"event\": " + Json(event).dump();
    for (auto it = fields.begin(); it != fields.end(); ++it) line += ", " + Json(it.key()).dump() + ": " + it.value().dump();
    line += "}\n";
    std::fputs(line.c_str(), out_);
}

}  // namespace burrow

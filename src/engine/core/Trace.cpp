#include "engine/core/Trace.h"

#include <cerrno>
#include <cmath>
#include <cstring>
#include <deque>
#include <exception>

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
    TraceLine line(event);
    for (auto it = fields.begin(); it != fields.end(); ++it) line.Add(it.key().c_str(), it.value());
}

// [SECTION] lines

namespace {

// One buffer per line being written; a line's values may raise another line (a log line while
// a field is worked out), which takes the next buffer. A deque keeps the earlier ones in place.
std::deque<std::string>& Buffers() {
    static std::deque<std::string> buffers;
    return buffers;
}
size_t g_depth = 0;

// As the JSON writer escapes text (its default: UTF-8 passes through).
void AppendQuoted(std::string& out, std::string_view s) {
    out += '"';
    for (char ch : s) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
            case '"': out += "\\\""; break;
            case '\\': out += "\\\\"; break;
            case '\b': out += "\\b"; break;
            case '\f': out += "\\f"; break;
            case '\n': out += "\\n"; break;
            case '\r': out += "\\r"; break;
            case '\t': out += "\\t"; break;
            default:
                if (c < 0x20) {
                    char hex[8];
                    std::snprintf(hex, sizeof hex, "\\u%04x", c);
                    out += hex;
                } else {
                    out += ch;
                }
        }
    }
    out += '"';
}

}  // namespace

TraceLine::TraceLine(const char* event) : exceptions_(std::uncaught_exceptions()) {
    if (!Trace::out_) return;
    std::deque<std::string>& buffers = Buffers();
    if (g_depth == buffers.size()) buffers.emplace_back().reserve(256);
    line_ = &buffers[g_depth++];
    line_->clear();
    char head[64];
    std::snprintf(head, sizeof head, "{\"frame\": %d, \"time\": %.4f, \"event\": ", Time::frameCount,
                  static_cast<double>(Time::time));
    *line_ += head;
    AppendQuoted(*line_, event);
}

TraceLine::~TraceLine() {
    if (!line_) return;
    --g_depth;
    // A value that threw (text the JSON writer refuses) leaves no half line behind.
    if (std::uncaught_exceptions() > exceptions_ || !Trace::out_) return;
    *line_ += "}\n";
    std::fwrite(line_->data(), 1, line_->size(), Trace::out_);
}

void TraceLine::Key(std::string_view key) {
    *line_ += ", ";
    AppendQuoted(*line_, key);
    *line_ += ": ";
}

TraceLine& TraceLine::Add(const char* key, double value) {
    if (!line_) return *this;
    Key(key);
    if (!std::isfinite(value)) {
        *line_ += "null";
        return *this;
    }
    // The JSON writer's own shortest round-trip form, so a number reads the same either way.
    char digits[64];
    char* end = nlohmann::detail::to_chars(digits, digits + sizeof digits, value);
    line_->append(digits, end);
    return *this;
}

TraceLine& TraceLine::Add(const char* key, bool value) {
    if (!line_) return *this;
    Key(key);
    *line_ += value ? "true" : "false";
    return *this;
}

TraceLine& TraceLine::Add(const char* key, std::string_view value) {
    if (!line_) return *this;
    Key(key);
    AppendQuoted(*line_, value);
    return *this;
}

TraceLine& TraceLine::Add(const char* key, std::nullptr_t) {
    if (!line_) return *this;
    Key(key);
    *line_ += "null";
    return *this;
}

TraceLine& TraceLine::Add(const char* key, const TraceFields& value) {
    if (!line_) return *this;
    Key(key);
    *line_ += value.dump();
    return *this;
}

}  // namespace burrow

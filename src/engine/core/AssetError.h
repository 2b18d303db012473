// The one error type for authored content: which file, where in it (a JSON pointer such as
// "/children/2/components/0/count") and what is wrong.
#pragma once

#include <stdexcept>
#include <string>

namespace burrow {

class AssetError : public std::runtime_error {
public:
    AssetError(std::string file, std::string jsonPath, std::string problem)
        : std::runtime_error(Format(file, jsonPath, problem)),
          file(std::move(file)),
          jsonPath(std::move(jsonPath)),
          problem(std::move(problem)) {}

    std::string file;
    std::string jsonPath;
    std::string problem;

private:
    static std::string Format(const std::string& f, const std::string& p, const std::string& what) {
        return f + (p.empty() ? "" : ": " + p) + ": " + what;
    }
};

}  // namespace burrow

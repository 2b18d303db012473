// The publisher library's build configuration, read from the resource "QuaysideSettings".
#pragma once

#include <string>

#include "engine/core/Reflect.h"

namespace burrow {

struct QuaysideSettings {
    std::string version = "2.5";
    bool useSocialSdk = false;
    std::string socialAppId;
    std::string attributionApiKey;  // 32 upper-case letters and digits
    std::string mediationSdkKey;    // 86 letters, digits, '-' and '_'

    void Reflect(Reflector& r);

    static constexpr const char* ResourceName = "QuaysideSettings";
    // Loads and checks resources/QuaysideSettings; throws AssetError naming the file and field.
    static QuaysideSettings Load();
    // The checks alone, for values from anywhere; `file` names the source in errors.
    static void Validate(const QuaysideSettings& s, const std::string& file);
};

}  // namespace burrow

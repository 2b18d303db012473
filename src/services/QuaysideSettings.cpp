/*
 * Reads the build configuration from its JSON resource and checks it before handing it out. Load
 * fills a default object through the reflected fields, then Validate throws on the first broken
 * rule, so a caller gets either a checked value or an AssetError.
 */
#include "services/QuaysideSettings.h"

#include <cctype>

#include "engine/core/Assets.h"

namespace burrow {

void QuaysideSettings::Reflect(Reflector& r) {
    r("version", version);
    r("useSocialSdk", useSocialSdk);
    r("socialAppId", socialAppId);
    r("attributionApiKey", attributionApiKey);
    r("mediationSdkKey", mediationSdkKey);
}

void QuaysideSettings::Validate(const QuaysideSettings& s, const std::string& file) {
    // Throws, so checks run in order and only the first problem is reported, with the field as a
    // path such as "/version".
    auto fail = [&](const char* field, const std::string& problem) { throw AssetError(file, std::string("/") + field, problem); };
    if (s.version.empty()) fail("version", "must not be empty");
    // A default-constructed object does not pass: both keys start empty.
    if (s.attributionApiKey.size() != 32) fail("attributionApiKey", "expected 32 characters");
    // The cast matters because the character tests are undefined for negative char values.
    for (char c : s.attributionApiKey)
        if (!(std::isupper(static_cast<unsigned char>(c)) || std::isdigit(static_cast<unsigned char>(c))))
            fail("attributionApiKey", "expected upper-case letters and digits only");
    if (s.mediationSdkKey.size() != 86) fail("mediationSdkKey", "expected 86 characters");
    for (char c : s.mediationSdkKey)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '_'))
            fail("mediationSdkKey", "expected letters, digits, '-' and '_' only");
    if (s.useSocialSdk && s.socialAppId.empty()) fail("socialAppId", "needed when useSocialSdk is true");
}

QuaysideSettings QuaysideSettings::Load() {
    std::string path = std::string("resources/") + ResourceName;
    const Json& j = Assets::LoadJson(path);
    QuaysideSettings s;
    const ReadContext ctx(Assets::FileOf(path), "");
    FieldCodec<QuaysideSettings>::Read(j, s, ctx);
    Validate(s, ctx.File());
    return s;
}

}  // namespace burrow

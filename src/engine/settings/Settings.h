// What game code calls for stored settings: forwards to the store the app chose with Use().
// Until one is chosen (tools, tests), a private in-memory store is created on first use.
#pragma once

#include <string>

#include "engine/settings/SettingsStore.h"

namespace burrow {

class Settings {
public:
    // The store stays owned by the caller and must outlive its use here; nullptr goes back to
    // the private in-memory store.
    static void Use(SettingsStore* store);
    static SettingsStore& Store();

    static int GetInt(const std::string& key, int defaultValue = 0) {
        return Store().GetInt(key, defaultValue);
    }
    static void SetInt(const std::string& key, int value) { Store().SetInt(key, value); }
    static std::string GetString(const std::string& key, const std::string& defaultValue = "") {
        return Store().GetString(key, defaultValue);
    }
    static void SetString(const std::string& key, const std::string& value) { Store().SetString(key, value); }
    static bool HasKey(const std::string& key) { return Store().HasKey(key); }
    static void DeleteKey(const std::string& key) { Store().DeleteKey(key); }
    static void DeleteAll() { Store().DeleteAll(); }
};

}  // namespace burrow

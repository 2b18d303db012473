/*
 * Drives the static Settings calls through three phases: no store chosen, a store installed with
 * Use, and Use(nullptr). Values are written on one side and read on the other, Settings or the
 * store itself, so forwarding is checked in both directions.
 */
#include <gtest/gtest.h>

#include "engine/settings/Settings.h"

namespace burrow {
namespace {

TEST(Settings, ForwardsToTheChosenStoreAndFallsBackToMemory) {
    // Nothing chosen yet: a private in-memory store answers.
    Settings::SetInt("Coins", 5);
    EXPECT_EQ(Settings::GetInt("Coins"), 5);
    EXPECT_TRUE(Settings::Store().IsInMemory());

    auto store = SettingsStore::OpenInMemory();
    store->SetString("Skin", "mole");
    Settings::Use(store.get());
    EXPECT_EQ(&Settings::Store(), store.get());
    // Coins was written to the fallback, so its absence here shows that the two stores share no
    // keys.
    EXPECT_FALSE(Settings::HasKey("Coins"));
    EXPECT_EQ(Settings::GetString("Skin"), "mole");
    Settings::SetInt("LevelIndex", 3);
    Settings::SetString("Name", "dig");
    EXPECT_EQ(store->GetInt("LevelIndex"), 3);
    EXPECT_EQ(store->GetString("Name"), "dig");
    EXPECT_EQ(Settings::GetInt("Missing", 9), 9);
    EXPECT_EQ(Settings::GetString("Missing", "d"), "d");
    Settings::DeleteKey("Skin");
    EXPECT_FALSE(store->HasKey("Skin"));

    // Back to the fallback, which kept its values.
    Settings::Use(nullptr);
    EXPECT_NE(&Settings::Store(), store.get());
    EXPECT_EQ(Settings::GetInt("Coins"), 5);
    // Clears the fallback, which keeps its values while another store is in use.
    Settings::DeleteAll();
    EXPECT_FALSE(Settings::HasKey("Coins"));
}

}  // namespace
}  // namespace burrow

// Builds a level: a start part, a run of section parts and an end part stacked along +y, themed
// for the current biome, with the field and the digging grid sized to the course, the final enemy
// crowd sized and the start crowd created. It remembers the last layout so a failed level can be
// replayed as it was (at most twice in a row).
#pragma once

#include <string>
#include <vector>

#include "economy/UpgradeItem.h"
#include "engine/core/Component.h"
#include "engine/core/Delegate.h"
#include "engine/core/Ref.h"
#include "engine/math/RandomGenerator.h"
#include "game_flow/DifficultyState.h"
#include "game_flow/LevelsSectionInfo.h"

namespace burrow {

class AddedGuy;
class EnemeyCrowd;
class GuyCrowd;
class SectionPart;
class Template;
class UpgradesShop;

class LevelGenerator : public Component {
public:
    static LevelGenerator* Instance;
    static constexpr int BonusCode = 4;  // section folder code of bonus levels
    static constexpr int RedSplatPoolId = 7977;
    static constexpr int BlueSplatPoolId = 8451;

    // Authored.
    float grassChunkWidth = 1.0f;  // course length per field chunk
    std::string SectionPartsTutorialFolder = "SectionPartsTutorial";
    std::string SectionPartsEasyFolder = "SectionPartsEasy";
    std::string SectionPartsMeduimeFolder = "SectionPartsMeduime";
    std::string SectionPartsHardFolder = "SectionPartsHard";
    std::string SectionPartsBonusFolder = "SectionPartsBonus";
    std::vector<const Template*> SectionPartsTutorial;  // only its length counts
    SectionPart* InitialePart = nullptr;
    Transform* InitialPoint = nullptr;
    SectionPart* FinalPart = nullptr;
    const Template* BossPartPrefab = nullptr;
    const Template* BonusPartPrefab = nullptr;
    EnemeyCrowd* finalEnemeyCrowd = nullptr;
    GuyCrowd* guyCrowd = nullptr;
    Transform* Container = nullptr;
    const Template* bloodSplateRed = nullptr;
    const Template* bloodSplateBlue = nullptr;
    int guysUpgradeItemID = 100;

    // Set from the command line: every level is built from these sections, in this order, instead
    // of the record's random draw (a designer playing a section). Asset paths, "resources/..." .
    static std::vector<std::string> playSections;

    // Run-time.
    Event<> ResetCallback;
    Transform* FirstSection = nullptr;
    SectionPart* InitFinalPart = nullptr;
    std::vector<SectionPart*> CurrentSectionParts;
    std::vector<const Template*> SavedSection;
    int count = 0;    // consecutive replays of SavedSection
    int counter = 0;  // position in the tutorial sequence
    bool GetWithIndex = false;
    int currentLevelIndex = 0;
    std::vector<const Template*> LoadedSectionPartsTutorial, LoadedSectionPartsEasy, LoadedSectionPartsMeduime,
        LoadedSectionPartsHard, LoadedSectionPartsBonus;
    std::vector<AddedGuy*> addedGuys;
    std::vector<EnemeyCrowd*> enemeyCrowds;
    int avrgFinalGuys = 0;
    Ref<EnemeyCrowd> fec;  // may live inside the end part the next build destroys
    int enemiesCount = 0;
    Ref<UpgradesShop> guysUpgradeItem;
    int currentStartedGuysCount = 0;
    std::vector<GameObject*> bloodSplatesIn;
    float courseLength = 0.0f;  // of the last build

    void InstitateLevel(int levelIndex, DifficultyState Diffeculty, int sectionCount,
                        const LevelsSectionInfo& levelsSectionInfo, bool useSaved);
    void GenerateLevel(int Diffeculty, int sectionCount, bool useSaved);
    const Template* GetRandomSectionPartWithDiffeculty(int Diffeculty);
    // The section parts of a difficulty (0 tutorial .. 4 bonus), read on first use; `report`
    // logs a folder that cannot be read or is empty.
    const std::vector<const Template*>& SectionFolder(int Diffeculty, bool report = true);
    void ClearSectionParts();
    void DoReset();
    void updateEntitieCount();
    void onEnemeysCountChanged(EnemeyCrowd* sender, int count);
    void AddInitiBloodSpalde(GameObject* splat);
    void UpgradesShopUpdated(UpgradeItem item);

    // The end part of a level by its index: "final", "boss" or "bonus".
    static const char* EndKind(int levelIndex);
    // The final crowd's size factor of a difficulty (random within its range).
    static float DifficultyFactor(DifficultyState d, RandomGenerator& random);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

private:
    uint64_t sectionsGeneration_ = 0;  // of the template cache the lists were read from
    void PlaceCopy(const Template* t, Vector3& cursor, float& length, float& halfHeight);
    std::vector<std::string> placedNames_;
    uint32_t runSeed_ = 0;  // drawn once; with the level index it seeds each level's draw
    int drawnLevel_ = -1;   // the level of the last fresh draw, and how many it had in a row
    uint32_t redraws_ = 0;
    // Every draw of a build (sections, the pickup's section, the final crowd's factor) comes from
    // here, never from the shared generator: play cannot shift a layout, nor a build the play.
    RandomGenerator layoutRandom_;
    int recordStartGuyCount_ = 0;  // the current record's StartGuyCount, before any upgrade
};

}  // namespace burrow

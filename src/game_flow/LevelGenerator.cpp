/*
 * Turns a level index and its record into a playable course. InstitateLevel settles the section
 * folder and the end part, has GenerateLevel stack everything, then counts what was placed to size
 * the final crowd and the start crowd. GenerateLevel takes its sections from playSections, from
 * SavedSection or from a fresh draw, and each goes through PlaceCopy, which carries the running
 * cursor, length and half height. That order matters, because the end part must be known before
 * stacking and the crowds can only be counted after it. The random choices of a build share
 * layoutRandom_, so adding or moving a draw changes the ones that follow it.
 */
#include "game_flow/LevelGenerator.h"

#include <cmath>

#include "characters/AddedGuy.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyCrowd.h"
#include "economy/UpgradesShop.h"
#include "economy/UpgradesShopManager.h"
#include "engine/core/Log.h"
#include "engine/core/Pool.h"
#include "engine/core/Reflect.h"
#include "engine/core/Template.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/math/Random.h"
#include "field/DiggingSystem.h"
#include "field/GrassFieldManager.h"
#include "field/Player.h"
#include "game_flow/FinalGuysNumberUI.h"
#include "game_flow/GameBiomesManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/SectionPart.h"
#include "level_elements/FinalBonus.h"
#include "level_elements/FinalSector.h"
#include "level_elements/PushElevation.h"

namespace burrow {

LevelGenerator* LevelGenerator::Instance = nullptr;
std::vector<std::string> LevelGenerator::playSections;

// [SECTION] lifecycle

void LevelGenerator::Awake() {
    // The run seed is the one value taken from the shared generator. layoutRandom_ is seeded here
    // as well as before a fresh draw, because a build from playSections still draws from it
    // without seeding it.
    Instance = this;
    runSeed_ = Random::NextUInt();
    layoutRandom_.InitState(runSeed_);
    // The shop manager may not be up yet; InstitateLevel then repeats this lookup and
    // subscription.
    if (UpgradesShopManager::Instance) guysUpgradeItem = UpgradesShopManager::Instance->GetUpgradesShop(guysUpgradeItemID);
    if (guysUpgradeItem) guysUpgradeItem->onUpgraded.Add(this, &LevelGenerator::UpgradesShopUpdated);
    // Every section is read with the scene, so no level build reads one from disk. A folder that
    // fails says so when a level first needs it, as it would unread.
    if (playSections.empty())
        for (int difficulty = 0; difficulty <= 4; ++difficulty) SectionFolder(difficulty, false);
}

void LevelGenerator::OnDestroy() {
    // At scene teardown the line may be gone first; the reference then reads null.
    if (guysUpgradeItem) guysUpgradeItem->onUpgraded.Remove(this, &LevelGenerator::UpgradesShopUpdated);
    guysUpgradeItem = nullptr;
    // fec can be a crowd other than the standing one, so the handler is removed from whichever
    // crowd the last build chose.
    if (fec) fec->onEnemiesArrayChanged.Remove(this, &LevelGenerator::onEnemeysCountChanged);
    if (Instance == this) Instance = nullptr;
}

// Adds to the record's own count, not to the current crowd. With a record of 5, an upgrade with
// Count 3 gives 8, and a later one with Count 5 gives 10, not 13.
void LevelGenerator::UpgradesShopUpdated(UpgradeItem item) {
    // An upgrade level's Count is its total of extra guys, not a step over the level before it:
    // the crowd must be what the next build of this level will start with.
    currentStartedGuysCount = recordStartGuyCount_ + item.Count;
    if (guyCrowd) guyCrowd->ReCreate(currentStartedGuysCount, true);
}

// The end parts repeat every five levels: index 7 gives "final", 8 gives "boss", 9 gives "bonus"
// and 10 is "final" again.
const char* LevelGenerator::EndKind(int levelIndex) {
    int r = levelIndex % 5;  // takes the sign of the index: negative levels never reach 3 or 4
    return r == 3 ? "boss" : r == 4 ? "bonus" : "final";
}

// The ranged cases use up one draw from the generator and the fixed 0.3 uses none. The return
// after the switch covers a value outside the enum.
float LevelGenerator::DifficultyFactor(DifficultyState d, RandomGenerator& random) {
    switch (d) {
        case DifficultyState::Hard: return random.Range(0.45f, 0.5f);
        case DifficultyState::Meduime: return random.Range(0.35f, 0.4f);
        case DifficultyState::Easy: return random.Range(0.3f, 0.35f);
        case DifficultyState::Tutoriale: return 0.3f;
    }
    return 0.3f;
}

// [SECTION] build

void LevelGenerator::InstitateLevel(int levelIndex, DifficultyState Diffeculty, int sectionCount,
                                    const LevelsSectionInfo& info, bool useSaved) {
    currentLevelIndex = levelIndex;
    GetWithIndex = false;
    // PlaceCopy advances counter after each section, so the first indexed pick uses levelIndex
    // itself. Level 2 with a folder of five templates and three sections takes entries 2, 3 and 4.
    counter = levelIndex;
    int code = static_cast<int>(Diffeculty);
    // With three entries in SectionPartsTutorial, levels 0 to 2 come from the tutorial folder in
    // order, whatever difficulty was passed in. The crowd factor further down still follows the
    // record's difficultyState.
    if (levelIndex < static_cast<int>(SectionPartsTutorial.size())) {
        GetWithIndex = true;
        code = 0;
    }
    // Runs only while the reference is empty, so a subscription made in Awake is not doubled.
    if (!guysUpgradeItem && UpgradesShopManager::Instance) {
        guysUpgradeItem = UpgradesShopManager::Instance->GetUpgradesShop(guysUpgradeItemID);
        if (guysUpgradeItem) guysUpgradeItem->onUpgraded.Add(this, &LevelGenerator::UpgradesShopUpdated);
    }

    // The previous special end part goes; the standing FinalPart holds neither kind and stays.
    if (InitFinalPart && InitFinalPart != FinalPart) {
        GameObject* go = InitFinalPart->gameObject;
        if (go->GetComponentInChildren<PushElevation>(true) || go->GetComponentInChildren<FinalBonus>(true)) {
            InitFinalPart = nullptr;
            DestroyImmediate(go);
        }
    }
    // Hidden for now and shown again below only if the level has a final crowd. A bonus level
    // leaves it inactive, which updateEntitieCount reads as zero enemies.
    if (finalEnemeyCrowd) finalEnemeyCrowd->gameObject->SetActive(false);

    std::string end = EndKind(levelIndex);
    bool hasFinalCrowd = true;
    const Template* special = end == "boss" ? BossPartPrefab : end == "bonus" ? BonusPartPrefab : nullptr;
    // Bonus wins over the tutorial choice above: with six tutorial entries, level 4 still draws at
    // random from the bonus folder.
    if (end == "bonus") {
        GetWithIndex = false;
        code = BonusCode;
        hasFinalCrowd = false;
    }
    InitFinalPart = nullptr;
    // FinalPart is needed even for a special end, since its parent is where the copy is placed.
    if (special && FinalPart) {
        // A malformed end part is refused (the error names its file and field); the level keeps the final part.
        GameObject* go = nullptr;
        try {
            go = Instantiate(special, FinalPart->transform->parent());
        } catch (const AssetError& e) {
            Debug::LogError(std::string("LevelGenerator: ") + e.what() + "; using the final part");
        }
        // Left null by a failed load or a missing SectionPart, which is what sends the lines below
        // back to FinalPart.
        InitFinalPart = go ? go->GetComponent<SectionPart>() : nullptr;
        if (go && !InitFinalPart) {
            Debug::LogError("LevelGenerator: end part " + special->path + " has no SectionPart; using the final part");
            DestroyImmediate(go);
        }
    } else if (end != "final") {
        Debug::LogError(std::string("LevelGenerator: no ") + end + " part authored; using the final part");
    }
    // The standing part shows only when no special part took its place, so the two are never both
    // switched on here.
    if (FinalPart) FinalPart->gameObject->SetActive(InitFinalPart == nullptr);
    if (!InitFinalPart) InitFinalPart = FinalPart;

    // Must come after InitFinalPart is settled, because it positions that part on top of the
    // stack, and before the counting below, which looks at the sections it placed.
    GenerateLevel(code, sectionCount, useSaved);

    addedGuys.clear();
    enemeyCrowds.clear();
    if (Container) {
        Container->gameObject()->GetComponentsInChildren<AddedGuy>(addedGuys, false);
        Container->gameObject()->GetComponentsInChildren<EnemeyCrowd>(enemeyCrowds, false);
    }
    // Drawn after the layout, so the factor cannot disturb the choice of sections. The same value
    // is used again for startedGuysCount.
    float f = DifficultyFactor(info.difficultyState, layoutRandom_);
    int E = 0;
    for (EnemeyCrowd* c : enemeyCrowds) E += c->enemeysCount();
    // The size is cast to int first, since an unsigned subtraction would wrap when enemies
    // outnumber added guys. With 5 start guys, 40 added, 10 enemies and f = 0.35, 10.5 is cut to
    // 10 and the result is 15; a StartEnemeyCount of 30 then raises it to 30.
    avrgFinalGuys = info.StartGuyCount + static_cast<int>(std::trunc(f * static_cast<float>(static_cast<int>(addedGuys.size()) - E)));
    avrgFinalGuys = std::max(avrgFinalGuys, info.StartEnemeyCount);

    // The handler leaves the old crowd before fec is pointed at another, or that crowd would keep
    // reporting here. A crowd that went with its end part reads as null and is skipped.
    if (fec) fec->onEnemiesArrayChanged.Remove(this, &LevelGenerator::onEnemeysCountChanged);
    fec = finalEnemeyCrowd;
    bool finalCrowdSized = false;
    if (hasFinalCrowd) {
        if (finalEnemeyCrowd) {
            finalEnemeyCrowd->gameObject->SetActive(true);
            // An end part with a PushElevation brings its own final crowd, which replaces the
            // standing one as the crowd that is sized and watched.
            if (InitFinalPart)
                if (PushElevation* push = InitFinalPart->gameObject->GetComponentInChildren<PushElevation>(true))
                    fec = push->finalEnemeyCrowd;
            if (fec) {
                // Once per build: the same standing crowd is met again at every level.
                fec->onEnemiesArrayChanged.Add(this, &LevelGenerator::onEnemeysCountChanged);
                fec->ReCreate(avrgFinalGuys);
                finalCrowdSized = true;
            }
        }
    }

    // Uses the record's count without upgrades, cut to a whole number: 5 guys at f = 0.35 give
    // 1.75, stored as 1.
    if (GameManager::Instance)
        GameManager::Instance->startedGuysCount = static_cast<int>(std::trunc(f * static_cast<float>(info.StartGuyCount)));
    const UpgradeItem* bought = guysUpgradeItem ? guysUpgradeItem->getShopedItem() : nullptr;
    // Kept apart from the upgraded total so that UpgradesShopUpdated can add a new Count to the
    // plain base.
    recordStartGuyCount_ = info.StartGuyCount;
    currentStartedGuysCount = info.StartGuyCount + (bought ? bought->Count : 0);
    if (guyCrowd) guyCrowd->ReCreate(currentStartedGuysCount, false);

    if (Trace::enabled()) {
        TraceFields f2 = TraceFields::object();
        f2["index"] = levelIndex;
        f2["difficulty"] = DifficultyName(info.difficultyState);
        f2["code"] = code;
        f2["sections"] = placedNames_;
        f2["end"] = end;
        f2["start_guys"] = currentStartedGuysCount;
        // Null marks a level whose final crowd was not sized, which a zero would not tell apart
        // from an empty crowd.
        f2["final_enemies"] = finalCrowdSized ? TraceFields(fec->Count) : TraceFields(nullptr);
        f2["star_ref"] = GameManager::Instance ? GameManager::Instance->startedGuysCount : 0;
        f2["course_length"] = std::round(courseLength * 1000.0f) / 1000.0f;
        f2["chunks"] = grassChunkWidth > 0.0f ? static_cast<int>(std::trunc(courseLength / grassChunkWidth)) : 0;
        Trace::Emit("level_built", f2);
    }
}

// Refills the list from the hierarchy, so any SectionPart under Container goes, whether or not
// PlaceCopy put it there.
void LevelGenerator::ClearSectionParts() {
    CurrentSectionParts.clear();
    if (Container) Container->gameObject()->GetComponentsInChildren<SectionPart>(CurrentSectionParts, true);
    // Children come after their parents in hierarchy order: freeing from the end never frees a
    // part whose pointer is still to be visited.
    for (auto it = CurrentSectionParts.rbegin(); it != CurrentSectionParts.rend(); ++it) DestroyImmediate((*it)->gameObject);
    CurrentSectionParts.clear();
    // It pointed at the transform of a part just destroyed.
    FirstSection = nullptr;
}

// Moves the cursor from the centre of the last part to the centre of the new one, so their edges
// meet. If the last half height is 4 and the new one 6, cursor and length both grow by 10 and
// halfHeight becomes 6 for the next call.
void LevelGenerator::PlaceCopy(const Template* t, Vector3& cursor, float& length, float& halfHeight) {
    // Advances even when nothing gets placed, so an indexed level moves on to the next template
    // instead of trying the same one again.
    counter += 1;
    if (!t) return;
    GameObject* go = nullptr;
    // The cursor, length and half height are untouched until the copy has proved usable, so a
    // section left out leaves no gap.
    try {
        go = Instantiate(t, Container);
    } catch (const AssetError& e) {
        Debug::LogError(std::string("LevelGenerator: ") + e.what() + "; section left out");
        return;
    }
    SectionPart* part = go->GetComponent<SectionPart>();
    if (!part) {
        Debug::LogError("LevelGenerator: section " + t->path + " has no SectionPart; left out");
        DestroyImmediate(go);
        return;
    }
    float h = halfHeight + part->SectionBounds.extents.y;
    cursor.y += h;
    length += h;
    part->setPosition(cursor);
    halfHeight = part->SectionBounds.extents.y;
    CurrentSectionParts.push_back(part);
    placedNames_.push_back(t->name().empty() ? t->path : t->name());
    part->DoPreInstantiate();
}

void LevelGenerator::GenerateLevel(int Diffeculty, int sectionCount, bool useSaved) {
    ClearSectionParts();
    placedNames_.clear();
    if (GameBiomesManager::Instance) GameBiomesManager::Instance->reset();
    if (!InitialePart) {
        Debug::LogError("LevelGenerator: no start part authored; nothing built");
        return;
    }
    InitialePart->DoPreInstantiate();
    Vector3 start = InitialePart->transform->position();
    // The cursor tracks part centres. Only the height comes from InitialPoint; x and z stay those
    // of the start part.
    Vector3 cursor(start.x, InitialPoint ? InitialPoint->position().y : start.y, start.z);
    InitialePart->setPosition(cursor);
    float halfHeight = InitialePart->SectionBounds.extents.y;
    float length = 0.0f;

    // A replay needs a layout to replay; the very first restart of a run has none.
    if (!playSections.empty()) {
        // A forced layout leaves SavedSection and count alone. A path that fails to load becomes a
        // null template, which PlaceCopy skips.
        for (const std::string& path : playSections) {
            const Template* t = nullptr;
            try {
                t = Resources::Load(path);
            } catch (const AssetError& e) {
                Debug::LogError(std::string("LevelGenerator: ") + e.what() + "; section left out");
            }
            PlaceCopy(t, cursor, length, halfHeight);
        }
    } else if (useSaved && count <= 1 && !SavedSection.empty()) {
        count += 1;
        for (const Template* t : SavedSection) PlaceCopy(t, cursor, length, halfHeight);
    } else {
        count = 0;
        SavedSection.clear();
        // Each level draws from its own sequence: the same run seed and index give the same layout,
        // neighbouring levels of one record differ, and a redraw of the same level differs again.
        redraws_ = drawnLevel_ == currentLevelIndex ? redraws_ + 1 : 0;
        // Only the last drawn level is remembered. Drawing level 7 three times gives redraws_ 0, 1
        // and 2; drawing level 8 and then 7 again starts from 0 and repeats the first layout of
        // level 7.
        drawnLevel_ = currentLevelIndex;
        // Adding 1 keeps level 0 from leaving the run seed unmixed, while a redraws_ of 0 changes
        // nothing. The unsigned products may wrap, which is well defined.
        layoutRandom_.InitState(runSeed_ ^ (static_cast<uint32_t>(currentLevelIndex) + 1u) * 0x9E3779B9u ^
                                redraws_ * 0x85EBCA6Bu);
        for (int i = 0; i < sectionCount; ++i) {
            const Template* t = GetRandomSectionPartWithDiffeculty(Diffeculty);
            // Saved before placing, so a template whose copy fails is tried again on a replay; an
            // empty draw is not saved.
            if (t) SavedSection.push_back(t);
            PlaceCopy(t, cursor, length, halfHeight);
        }
    }
    // The build goes on after this error, and the end part then stands directly on the start part.
    if (CurrentSectionParts.empty()) {
        Debug::LogError("LevelGenerator: the level got no section; check the section folders and SectionCount");
    } else {
        FirstSection = CurrentSectionParts.front()->transform;
    }

    if (InitFinalPart) {
        // cursor.y + halfHeight is the top edge of the last part; adding the end part's own half
        // height puts its lower edge there.
        InitFinalPart->setPosition(
            Vector3(cursor.x, cursor.y + halfHeight + InitFinalPart->SectionBounds.extents.y, cursor.z));
        InitFinalPart->DoPreInstantiate();
    }
    if (!CurrentSectionParts.empty()) {
        // The upper bound has to be exclusive, as the pick is used as an index. A replay does not
        // reseed the generator, so it may pick a different section than the first time.
        const int pick = layoutRandom_.Range(0, static_cast<int>(CurrentSectionParts.size()));
        CurrentSectionParts[static_cast<size_t>(pick)]->SpawnItem(0);
    }

    // Runs from the centre of the start part to the top of the last section, leaving out the end
    // part. With half heights 5, 10 and 10, length is 15 + 20 = 35 and the course is 45.
    courseLength = length + halfHeight;
    if (DiggingSystem::Instance) DiggingSystem::Instance->GenerateCells(courseLength * (grassChunkWidth + 0.1f));
    GrassFieldManager* field = GrassFieldManager::Instance;
    if (field) {
        field->DoPrecess(transform);
    } else if (World* w = gameObject->world()) {
        field = w->FindObjectOfType<GrassFieldManager>();
    }
    // Only whole chunks count: a course of 45 with a width of 2 passes 22.
    if (field && grassChunkWidth > 0.0f) field->InitGrassFieldChunks(static_cast<int>(std::trunc(courseLength / grassChunkWidth)));
}

// An unknown code falls back to the tutorial folder. The result refers to the member list itself,
// so a later call that finds a new cache generation empties it under the caller.
const std::vector<const Template*>& LevelGenerator::SectionFolder(int Diffeculty, bool report) {
    if (sectionsGeneration_ != Template::CacheGeneration()) {
        // The templates read were forgotten (the assets changed): read them again.
        sectionsGeneration_ = Template::CacheGeneration();
        for (auto* l : {&LoadedSectionPartsTutorial, &LoadedSectionPartsEasy, &LoadedSectionPartsMeduime,
                        &LoadedSectionPartsHard, &LoadedSectionPartsBonus})
            l->clear();
    }
    std::string* folder = &SectionPartsTutorialFolder;
    std::vector<const Template*>* list = &LoadedSectionPartsTutorial;
    switch (Diffeculty) {
        case 1: folder = &SectionPartsEasyFolder, list = &LoadedSectionPartsEasy; break;
        case 2: folder = &SectionPartsMeduimeFolder, list = &LoadedSectionPartsMeduime; break;
        case 3: folder = &SectionPartsHardFolder, list = &LoadedSectionPartsHard; break;
        case 4: folder = &SectionPartsBonusFolder, list = &LoadedSectionPartsBonus; break;
        default: break;
    }
    // An empty list doubles as the mark for not yet read, so a folder that failed or held nothing
    // is tried again at each call.
    if (list->empty()) {
        try {
            *list = Resources::LoadAll(*folder);
        } catch (const AssetError& e) {
            if (report) Debug::LogError(std::string("LevelGenerator: ") + e.what());
        }
        if (list->empty() && report)
            Debug::LogError("LevelGenerator: section folder \"" + *folder + "\" holds no templates");
    }
    return *list;
}

// Returns null for an empty folder, which PlaceCopy accepts.
const Template* LevelGenerator::GetRandomSectionPartWithDiffeculty(int Diffeculty) {
    const std::vector<const Template*>* list = &SectionFolder(Diffeculty);
    if (list->empty()) return nullptr;
    int n = static_cast<int>(list->size());
    if (GetWithIndex) {
        // Wraps around when the counter passes the end, and lifts a negative remainder back into
        // range: -2 with five templates becomes 3.
        int i = counter % n;
        return (*list)[static_cast<size_t>(i < 0 ? i + n : i)];
    }
    return (*list)[static_cast<size_t>(layoutRandom_.Range(0, n))];
}

// [SECTION] reset and counts

void LevelGenerator::DoReset() {
    if (InitFinalPart && InitFinalPart->gameObject->activeInHierarchy())
        if (FinalSector* fs = InitFinalPart->GetComponent<FinalSector>()) fs->Reset();
    if (Pools* pools = Pools::Instance()) {
        if (bloodSplateRed) pools->Get(RedSplatPoolId, bloodSplateRed, transform);
        if (bloodSplateBlue) pools->Get(BlueSplatPoolId, bloodSplateBlue, transform);
    }
    // Drops the pointers only; the splats themselves are not destroyed here.
    bloodSplatesIn.clear();
    // Listeners run before the two crowds are reset below, so they still see the crowds as play
    // left them.
    ResetCallback.Invoke();
    if (guyCrowd) guyCrowd->reset();
    if (finalEnemeyCrowd) finalEnemeyCrowd->reset();
}

// The arguments are there to fit the event; the count is read again from fec.
void LevelGenerator::onEnemeysCountChanged(EnemeyCrowd* sender, int n) {
    (void)sender;
    (void)n;
    updateEntitieCount();
}

// Does nothing outside play, so crowd changes raised while a level is being built do not reach the
// player or the number display.
void LevelGenerator::updateEntitieCount() {
    if (!GameManager::Instance || !GameManager::Instance->onGame) return;
    if (Player::Instance) Player::Instance->OnGuysCountChanged(0);
    enemiesCount = fec && fec->gameObject->activeInHierarchy() ? fec->enemeysCount() : 0;
    if (FinalGuysNumberUI::Instance) FinalGuysNumberUI::Instance->SetEnemiesCount(enemiesCount);
}

void LevelGenerator::AddInitiBloodSpalde(GameObject* splat) { bloodSplatesIn.push_back(splat); }

// Lists the authored fields only; what a build computes stays out.
void LevelGenerator::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("grassChunkWidth", grassChunkWidth, Range::Between(0.01, 1000));  // the course is divided by it
    r("SectionPartsTutorialFolder", SectionPartsTutorialFolder);
    r("SectionPartsEasyFolder", SectionPartsEasyFolder);
    r("SectionPartsMeduimeFolder", SectionPartsMeduimeFolder);
    r("SectionPartsHardFolder", SectionPartsHardFolder);
    r("SectionPartsBonusFolder", SectionPartsBonusFolder);
    r("SectionPartsTutorial", SectionPartsTutorial);
    r("InitialePart", InitialePart);
    r("InitialPoint", InitialPoint);
    r("FinalPart", FinalPart);
    r("BossPartPrefab", BossPartPrefab);
    r("BonusPartPrefab", BonusPartPrefab);
    r("finalEnemeyCrowd", finalEnemeyCrowd);
    r("guyCrowd", guyCrowd);
    r("Container", Container);
    r("bloodSplateRed", bloodSplateRed);
    r("bloodSplateBlue", bloodSplateBlue);
    r("guysUpgradeItemID", guysUpgradeItemID);
}

}  // namespace burrow

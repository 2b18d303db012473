/*
 * Registers the game's components and offers plain functions through which a host can ask about a
 * running game or press on past an end screen. The queries read the shared instances and the
 * current World at the time of the call, and check for their absence, so they also answer before a
 * level exists. GameFrameStats keeps the last rebuild total between calls, so its result depends
 * on when it was last called.
 */
#include "game_flow/GameModule.h"

#include <cmath>

#include "characters/CharactersModule.h"
#include "characters/EnemeyController.h"
#include "characters/GuyController.h"
#include "characters/EnemeyCrowd.h"
#include "characters/GuyCrowd.h"
#include "economy/EconomyModule.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "feedback/FeedbackModule.h"
#include "feedback/FeedbackSoundModule.h"
#include "field/FieldModule.h"
#include "field/GrassField.h"
#include "field/Player.h"
#include "game_flow/CameraManagement.h"
#include "game_flow/GameFlowModule.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/UIManager.h"
#include "level_elements/BossModule.h"
#include "level_elements/LevelElementsModule.h"
#include "services/ServicesModule.h"

namespace burrow {

void RegisterGameComponents() {
    RegisterFieldComponents();
    // Finger input runs before everything else of the game.
    TypeRegistry::Register<Player>("Player", -900);
    RegisterCharactersComponents();
    RegisterLevelElementsComponents();
    RegisterBossComponents();
    RegisterEconomyComponents();
    RegisterFeedbackComponents();
    RegisterSoundComponents();
    RegisterServicesComponents();
    RegisterGameFlowComponents();
}

bool GameLevelEnded() { return UIManager::Instance && UIManager::Instance->EndScreenShown(); }

void GamePressContinue() {
    UIManager* ui = UIManager::Instance;
    if (!ui) return;
    // The completed panel is tested first and wins if both are active; with neither showing,
    // nothing is pressed.
    if (ui->complete_Panel && ui->complete_Panel->activeInHierarchy())
        ui->_ContinueButton();
    else if (ui->fail_Panel && ui->fail_Panel->activeInHierarchy())
        ui->_RestartButton();
}

void GameFrameStats(TraceFields& out) {
    // Shared by all calls: with totals of 5 and then 8, the first call reports 5 and the second 3.
    // A second caller would take part of the count from the first.
    static int64_t lastRebuilds = 0;
    GuyCrowd* crowd = LevelGenerator::Instance ? LevelGenerator::Instance->guyCrowd : nullptr;
    out["guys"] = crowd ? crowd->guysCount() : 0;
    int enemies = 0;
    if (World* w = World::current())
        for (EnemeyCrowd* c : w->FindObjectsOfType<EnemeyCrowd>()) enemies += c->enemeysCount();
    out["enemies"] = enemies;
    // Rounded to thousandths, so 1.23456 is written as 1.235; without a crowd the field is present
    // but null.
    out["crowd_y"] = crowd ? TraceFields(std::round(double(crowd->crowdPosition.y) * 1000.0) / 1000.0) : TraceFields(nullptr);
    out["camera_y"] = CameraManagement::Instance
                          ? TraceFields(std::round(double(CameraManagement::Instance->transform->position().y) * 1000.0) / 1000.0)
                          : TraceFields(nullptr);
    // Rebuilds since the previous line.
    out["rebuilds"] = GrassField::rebuildCount - lastRebuilds;
    lastRebuilds = GrassField::rebuildCount;
}

bool GamePlaying() {
    GameManager* gm = GameManager::Instance;
    // After a loss IsGameStarted stays true and IsFinished false, so the answer remains true until
    // GameLevelEnded() reports the end screen.
    return gm && gm->IsGameStarted && !gm->IsFinished && !GameLevelEnded();
}

int64_t GameRebuildCount() { return GrassField::rebuildCount; }

void GameTimings(TraceFields& out) {
    out["build_ms"] = TraceFields::array();
    // The list is not cleared here, so a later call repeats the earlier builds.
    for (double ms : GameManager::levelBuildMs) out["build_ms"].push_back(std::round(ms * 1000.0) / 1000.0);
}

void GameMemory(TraceFields& out) {
    out["level"] = GameManager::Instance ? GameManager::Instance->currentLevelIndex : -1;
    out["queued_actions"] = static_cast<int>(GameManager::SecenceFireFuntions.size());
}

void GameDump(TraceFields& out) {
    DumpField(out);
    World* w = World::current();
    // Without a World the output holds just what DumpField wrote, with no guys or enemies entries.
    if (!w) return;
    // Keeps x and y, rounded to thousandths, and leaves z out.
    auto point = [](Vector3 p) {
        return TraceFields::array({std::round(double(p.x) * 1000.0) / 1000.0, std::round(double(p.y) * 1000.0) / 1000.0});
    };
    out["guys"] = TraceFields::array();
    for (GuyController* g : w->FindObjectsOfType<GuyController>()) out["guys"].push_back(point(g->transform->position()));
    out["enemies"] = TraceFields::array();
    for (EnemeyController* e : w->FindObjectsOfType<EnemeyController>())
        out["enemies"].push_back(point(e->transform->position()));
}

}  // namespace burrow

// The content validator: loads every authored asset the game can reach the way the game does,
// and builds the first levels through the headless runner. Each problem is one finding naming the
// file, where in it (a field, a JSON pointer or a level) and what is wrong.
#pragma once

#include <string>
#include <vector>

namespace burrow {

struct Finding {
    enum class Severity { Error, Warning };
    Severity severity = Severity::Error;
    std::string file;     // asset file ("resources/SectionPartsEasy/E01.json") or folder
    std::string where;    // field, JSON pointer or "level 7"; may be empty
    std::string problem;

    // "error: <file>: <where>: <problem>"
    std::string Line() const;
};

struct ValidateOptions {
    std::string assets;   // asset root; empty: the default one
    std::string runner;   // the burrow executable; empty skips the level builds
    int levels = 50;      // levels 0..levels-1 are built
    std::vector<unsigned> seeds = {1, 2, 3};  // every level is played once per seed
    bool autoplay = true;  // the route bot plays each level; false only builds it
    int frames = 7200;     // runner frames per level; the loading screen alone takes 3 s
    int jobs = 0;          // runners at once; 0: one per core
    // Campaigns instead of single levels: one game per seed plays levels 0..levels-1 in order,
    // continuing after each win and restarting after each loss, as a player does.
    bool chain = false;
    int idleEvery = 7;     // in a campaign the bot idles through every this many plays, to lose
};

// One seed's campaign.
struct CampaignResult {
    unsigned seed = 0;
    int levelsWon = 0;
    int restarts = 0;
    long rssEarlyKb = 0;  // resident memory after level 5 (0: not reached)
    long rssSettledKb = 0;  // eleven levels before the last
    long rssLateKb = 0;   // after the last level
    int frames = 0;
    std::string reason;   // the runner's exit reason
};

// What the route bot made of one level with one seed.
struct BotResult {
    int level = 0;
    unsigned seed = 0;
    enum class Outcome { Won, Lost, Stuck, Broken } outcome = Outcome::Broken;
    std::string section;  // where the crowd was when it ended; empty before the first section
    int frames = 0;       // frames from the first touch to the result
};

// Where the field lies and how sections are placed over it, as the game scene authors it.
struct FieldSpan {
    float minX = -5, maxX = 5;  // world x covered by the field's chunks
    float startX = 0;           // x every section's centre is placed at
    bool found = false;
};

class ContentValidator {
public:
    explicit ContentValidator(ValidateOptions options) : options_(std::move(options)) {}
    // Runs every check; findings in the order they were met.
    std::vector<Finding> Run();

    static int ErrorCount(const std::vector<Finding>& findings);
    // The bot's verdicts from the last Run, by level then seed; empty without autoplay.
    const std::vector<BotResult>& botResults() const { return bot_; }
    const std::vector<CampaignResult>& campaigns() const { return campaigns_; }
    // The verdicts as a table: one line per level with a column per seed, and a total.
    static std::string BotTable(const std::vector<BotResult>& results);

private:
    void Error(std::string file, std::string where, std::string problem);
    void Warn(std::string file, std::string where, std::string problem);
    void CheckScenes();
    void CheckTemplates();
    void CheckSectionFolders();
    void CheckSection(const std::string& assetPath);
    // Every other authored file through the game's reader of its kind; a file none reads is said.
    void CheckOtherFiles();
    void CheckLevelRecords();
    void CheckLevelBuilds();
    void CheckCampaigns();
    // How the level ends when played alone with `seed` in a fresh game: "won", "lost" or "never ended".
    std::string PlayAlone(int level, unsigned seed) const;

    ValidateOptions options_;
    std::vector<Finding> findings_;
    std::vector<BotResult> bot_;
    std::vector<CampaignResult> campaigns_;
    int gameScene_ = -1;
    FieldSpan field_;
    std::vector<std::string> folders_;  // the five section folders, by difficulty code 0..4
    struct Record {
        int StartFromLevel, SectionCount, difficulty, StartEnemeyCount, StartGuyCount;
    };
    std::vector<Record> records_;
    bool recordsRead_ = false;
    int tutorialLevels_ = 0;
};

}  // namespace burrow

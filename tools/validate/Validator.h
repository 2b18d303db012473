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
    unsigned seed = 1;    // the runner's random seed
    int frames = 600;     // runner frames per level; the loading screen alone takes 3 s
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

private:
    void Error(std::string file, std::string where, std::string problem);
    void Warn(std::string file, std::string where, std::string problem);
    void CheckScenes();
    void CheckTemplates();
    void CheckSectionFolders();
    void CheckSection(const std::string& assetPath);
    void CheckLevelRecords();
    void CheckLevelBuilds();

    ValidateOptions options_;
    std::vector<Finding> findings_;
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

/*
 * Checks a game's authored content by loading it with the game's own code and collecting errors
 * and warnings as findings. The scene pass comes first, because it learns the game scene, the
 * section folders, the field's width, the start x and the level-range records that later passes
 * read. Scenes, templates, section parts and other JSON files are each built in a fresh Sandbox
 * while stderr is captured, so thrown errors and logged lines both end up in the list. Level
 * builds instead start the real runner as separate processes on several threads, then read its
 * trace and log. With autoplay on, those runs also give one bot result each, which can be printed
 * as a table.
 */
#include "validate/Validator.h"

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <thread>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <sstream>

#include "engine/core/AssetError.h"
#include "game_flow/ContentReader.h"
#include "engine/core/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Project.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/physics/Collider2D.h"
#include "engine/render/MeshRenderer.h"
#include "field/GrassField.h"
#include "field/GrassFieldManager.h"
#include "game_flow/GameManager.h"
#include "game_flow/LevelGenerator.h"
#include "game_flow/LevelsSectionInfoComparable.h"
#include "game_flow/SectionPart.h"
#include "validate/Command.h"
#include "validate/Sandbox.h"

namespace burrow {

namespace {

// Slack for the box and route checks, so float rounding is not reported: an edge at 5.0004 still
// counts as inside a field that ends at 5.
constexpr float kEps = 1e-3f;
// A rotated rock may graze the rim; only a real overhang is worth a line.
constexpr float kSolidSlack = 0.1f;

// Collects what the game writes to stderr (its error and warning log) while it is alive.
class StderrCapture {
public:
    // Works on descriptor 2 itself rather than on a stream object, so output is caught whichever
    // library writes it. The flush sends text that is already buffered to the old target.
    StderrCapture() {
        std::fflush(stderr);
        file_ = std::tmpfile();
        // Without a temporary file nothing is redirected: the log goes on to the real stderr and
        // Stop returns no lines.
        if (!file_) return;
        saved_ = dup(2);
        dup2(fileno(file_), 2);
    }
    ~StderrCapture() { Stop(); }
    // Lines written since the start; the capture ends.
    std::vector<std::string> Stop() {
        // May run twice, since callers stop by hand and the destructor stops again. The null file_
        // left by the first call makes the second one return at once, so saved_ is restored and
        // closed a single time.
        std::vector<std::string> lines;
        if (!file_) return lines;
        // Flush while descriptor 2 still points at the temporary file; after the dup2 below,
        // buffered text would go to the real stderr and be lost to the capture.
        std::fflush(stderr);
        dup2(saved_, 2);
        close(saved_);
        std::rewind(file_);
        char buf[4096];
        // Reads at most 4095 characters at a time, so a longer line comes back as several entries
        // and only the first still carries its "error: " or "warning: " prefix.
        while (std::fgets(buf, sizeof buf, file_)) {
            std::string s(buf);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r')) s.pop_back();
            if (!s.empty()) lines.push_back(s);
        }
        std::fclose(file_);
        file_ = nullptr;
        return lines;
    }

private:
    FILE* file_ = nullptr;
    int saved_ = -1;
};

std::string JsonFile(const std::string& assetPath) { return assetPath + ".json"; }

std::string Fmt(float v) {
    char b[32];
    std::snprintf(b, sizeof b, "%g", std::round(v * 1000.0f) / 1000.0f);
    return b;
}

// "0-4, 7, 9-12"
std::string Ranges(std::vector<int> v) {
    // Runs are found by comparing neighbours, so the values must be in order first. The vector is
    // taken by value, which leaves the caller's list as it was.
    std::sort(v.begin(), v.end());
    std::string out;
    for (size_t i = 0; i < v.size();) {
        // j moves to the last number of the run that starts at i. For 0, 1, 2, 4, 7 it stops at
        // index 2 and gives "0-2", then "4" and "7" stand alone. A repeated value would end the
        // run, so callers pass each level once.
        size_t j = i;
        while (j + 1 < v.size() && v[j + 1] == v[j] + 1) ++j;
        if (!out.empty()) out += ", ";
        out += std::to_string(v[i]);
        if (j > i) {
            out += '-';
            out += std::to_string(v[j]);
        }
        i = j + 1;
    }
    return out;
}

// Depth-first search below t, not counting t itself. A child is tested before its own descendants,
// and the first match in child order wins, so a name used twice finds the earlier one.
Transform* FindNamed(Transform* t, const std::string& name) {
    for (Transform* c : t->children()) {
        if (c->gameObject()->name == name) return c;
        if (Transform* f = FindNamed(c, name)) return f;
    }
    return nullptr;
}

// The SectionPart entry of a template's expanded root node, or null.
const Json* SectionPartNode(const Json& tree) {
    // Looks at the template's data rather than the built object, since only the data shows whether
    // a value was authored or filled in while loading.
    if (!tree.contains("components") || !tree["components"].is_array()) return nullptr;
    for (const Json& c : tree["components"])
        if (c.is_object() && c.value("type", "") == "SectionPart") return &c;
    return nullptr;
}

// Runs a shell command; its stdout lines, stderr lines and exit status.
}  // namespace

// Gives "error: file: where: problem". An empty where is left out together with its colon, as for
// findings about a whole file.
std::string Finding::Line() const {
    std::string s = severity == Severity::Error ? "error: " : "warning: ";
    s += file;
    if (!where.empty()) s += ": " + where;
    return s + ": " + problem;
}

int ContentValidator::ErrorCount(const std::vector<Finding>& findings) {
    return static_cast<int>(std::count_if(findings.begin(), findings.end(),
                                          [](const Finding& f) { return f.severity == Finding::Severity::Error; }));
}

void ContentValidator::Error(std::string file, std::string where, std::string problem) {
    findings_.push_back({Finding::Severity::Error, std::move(file), std::move(where), std::move(problem)});
}

void ContentValidator::Warn(std::string file, std::string where, std::string problem) {
    findings_.push_back({Finding::Severity::Warning, std::move(file), std::move(where), std::move(problem)});
}

namespace {

// What the game logs while content is built becomes findings of that content.
void LogLinesTo(const std::vector<std::string>& lines, const std::function<void(bool, const std::string&)>& emit) {
    // rfind with position 0 tests for a prefix only, and 7 and 9 are the lengths of the two
    // prefixes cut off. Lines with neither prefix are ordinary output and are dropped.
    for (const std::string& l : lines) {
        if (l.rfind("error: ", 0) == 0) emit(true, l.substr(7));
        else if (l.rfind("warning: ", 0) == 0) emit(false, l.substr(9));
    }
}

}  // namespace

std::vector<Finding> ContentValidator::Run() {
    findings_.clear();
    if (!options_.assets.empty()) Assets::SetRoot(options_.assets);
    // Cleared once the root is set and before the first load, so content read earlier in the same
    // process is not taken from the caches.
    Assets::ClearCache();
    Template::ClearCache();
    // Gives one plain message with the root in it when the path is wrong. Every later pass needs
    // the project, so the run ends here.
    if (access(Assets::FileOf("project").c_str(), R_OK) != 0) {
        Error("project.json", "", "missing: no assets at " + Assets::Root());
        return findings_;
    }
    try {
        Project::Load();
    } catch (const AssetError& e) {
        Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
        return findings_;
    }
    // Fallback names for when no scene has a LevelGenerator; CheckScenes replaces them with the
    // generator's own. The order matters: positions 0 to 3 match the difficulty numbers that
    // CheckLevelRecords uses as an index, and bonus comes last.
    folders_ = {"SectionPartsTutorial", "SectionPartsEasy", "SectionPartsMeduime", "SectionPartsHard", "SectionPartsBonus"};
    // Must stay ahead of the other passes, which use gameScene_, folders_, field_ and records_ as
    // this one leaves them.
    CheckScenes();
    CheckTemplates();
    CheckSectionFolders();
    CheckOtherFiles();
    CheckLevelRecords();
    if (options_.chain)
        CheckCampaigns();
    else
        CheckLevelBuilds();
    return findings_;
}

// [SECTION] scenes

void ContentValidator::CheckScenes() {
    const std::vector<std::string>& scenes = Project::scenes();
    if (scenes.empty()) Error("project.json", "/scenes", "no scenes listed");
    for (size_t i = 0; i < scenes.size(); ++i) {
        const std::string file = JsonFile(scenes[i]);
        std::string error;
        // Made anew in each round and destroyed at its end, which keeps to one sandbox per process
        // and stops one scene's objects from leaking into the next.
        auto box = Sandbox::Create({}, error);
        if (!box) {
            Error(file, "", "cannot start a headless world: " + error);
            // A platform that cannot be made would fail the same way for each scene, so one
            // finding is enough.
            return;
        }
        // Started after the sandbox exists, so messages from its start-up are not blamed on the
        // scene. If loading throws, the destructor puts stderr back and the lines caught so far
        // are dropped.
        StderrCapture capture;
        try {
            box->LoadScene(static_cast<int>(i));
        } catch (const AssetError& e) {
            Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
            continue;
        } catch (const std::exception& e) {
            Error(file, "", e.what());
            continue;
        }
        LogLinesTo(capture.Stop(), [&](bool err, const std::string& m) { err ? Error(file, "load", m) : Warn(file, "load", m); });

        GameManager* gm = box->world().FindObjectOfType<GameManager>(true);
        LevelGenerator* gen = box->world().FindObjectOfType<LevelGenerator>(true);
        // A scene with neither component is checked for loading only. One with just one of the two
        // still counts as the game scene, and the missing half is reported below.
        if (!gm && !gen) continue;
        gameScene_ = static_cast<int>(i);
        if (!gm) Error(file, "GameManager", "the game scene has no GameManager");
        if (!gen) Error(file, "LevelGenerator", "the game scene has no LevelGenerator");
        if (gm) {
            // Tells "a GameManager was read and its list is empty" from "there was none to read";
            // CheckLevelRecords reports only the first case.
            recordsRead_ = true;
            // Copied as plain values, because the GameManager goes away with the sandbox at the
            // end of this round.
            for (const LevelsSectionInfo& r : gm->LevelsSectionInfos)
                records_.push_back({r.StartFromLevel, r.SectionCount, static_cast<int>(r.difficultyState), r.StartEnemeyCount,
                                    r.StartGuyCount});
        }
        if (gen) {
            folders_ = {gen->SectionPartsTutorialFolder, gen->SectionPartsEasyFolder, gen->SectionPartsMeduimeFolder,
                        gen->SectionPartsHardFolder, gen->SectionPartsBonusFolder};
            tutorialLevels_ = static_cast<int>(gen->SectionPartsTutorial.size());
            // Sections are lined up with this x when placed, so CheckSection shifts each part by
            // its distance from it.
            if (gen->InitialePart) field_.startX = gen->InitialePart->transform->position().x;
            else Error(file, "LevelGenerator.InitialePart", "no start part");
            if (!gen->Container) Error(file, "LevelGenerator.Container", "no container for the sections");
        }
        // The field's chunks all share the first one's x span; the column only runs along y.
        std::vector<GrassField*> chunks = box->world().FindObjectsOfType<GrassField>(true);
        // Without a chunk in the scene itself, one is made from the manager's prefab, under the
        // manager so that its transform applies as well.
        if (chunks.empty()) {
            if (GrassFieldManager* m = box->world().FindObjectOfType<GrassFieldManager>(true))
                if (m->grassFieldPrefab) {
                    try {
                        GameObject* go = Instantiate(m->grassFieldPrefab, m->transform);
                        chunks = go->GetComponentsInChildren<GrassField>(true);
                    } catch (const AssetError& e) {
                        Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
                    }
                }
        }
        if (chunks.empty()) {
            Warn(file, "GrassFieldManager", "no field chunk found; widths are checked against x -5..5");
        } else {
            GrassField* g = chunks.front();
            // Takes the two ends of the chunk's local x axis, 0 and Height, into world space. A
            // turned chunk can swap them, hence the min and max: ends at 5 and -5 still give
            // -5..5.
            float a = g->transform->TransformPoint(Vector3(0, 0, 0)).x;
            float b = g->transform->TransformPoint(Vector3(g->Height, 0, 0)).x;
            field_.minX = std::min(a, b);
            field_.maxX = std::max(a, b);
            field_.found = true;
        }
    }
    // gameScene_ is still negative only when no scene that loaded had either component; a scene
    // with one of them was reported above.
    if (gameScene_ < 0) Error("project.json", "/scenes", "no scene holds a GameManager and a LevelGenerator");
}

// [SECTION] templates

void ContentValidator::CheckTemplates() {
    std::vector<std::string> paths = Assets::List("templates");
    if (paths.empty()) Error("templates", "", "no templates");
    for (const std::string& path : paths) {
        const std::string file = JsonFile(path);
        const Template* t = nullptr;
        try {
            // Loaded before a sandbox is made, so a file that cannot be read costs no world
            // set-up.
            t = Template::Load(path);
        } catch (const AssetError& e) {
            Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
            continue;
        }
        std::string error;
        auto box = Sandbox::Create({}, error);
        if (!box) {
            Error(file, "", "cannot start a headless world: " + error);
            return;
        }
        // Templates are made inside the game scene, whose managers they expect.
        if (gameScene_ >= 0) {
            // Swallows the scene's own log and exceptions, which CheckScenes has already reported;
            // otherwise they would be repeated for each template.
            StderrCapture quiet;
            try {
                box->LoadScene(gameScene_);
            } catch (const std::exception&) {
            }
        }
        StderrCapture capture;
        try {
            GameObject* go = Instantiate(t, nullptr, &box->world());
            // Destroyed while the capture is still running, so whatever the template logs on
            // teardown is reported too.
            DestroyImmediate(go);
        } catch (const AssetError& e) {
            Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
        } catch (const std::exception& e) {
            Error(file, "", e.what());
        }
        // Also reached after an exception, so lines logged before the failure are kept beside it.
        LogLinesTo(capture.Stop(), [&](bool err, const std::string& m) { err ? Error(file, "", m) : Warn(file, "", m); });
    }
}

// [SECTION] other files

void ContentValidator::CheckOtherFiles() {
    namespace fs = std::filesystem;
    const fs::path root = Assets::Root();
    std::vector<std::string> paths;
    std::error_code ec;
    // The error_code forms end the walk when a folder cannot be read instead of throwing out of
    // Run.
    for (auto it = fs::recursive_directory_iterator(root, ec); !ec && it != fs::recursive_directory_iterator(); it.increment(ec)) {
        if (!it->is_regular_file() || it->path().extension() != ".json") continue;
        std::string rel = fs::relative(it->path(), root).generic_string();
        // Cuts the five characters of ".json", because asset paths carry no extension:
        // "resources/a.json" becomes "resources/a".
        paths.push_back(rel.substr(0, rel.size() - 5));
    }
    // Directory order is unspecified; sorting keeps the report the same from run to run.
    std::sort(paths.begin(), paths.end());
    // The added slash makes it match whole folder names, so "templates2/x" is not taken to be
    // under "templates".
    auto under = [](const std::string& p, const std::string& folder) { return p.rfind(folder + "/", 0) == 0; };
    for (const std::string& path : paths) {
        // Scenes, templates and the section folders are built above; the recordings' manifest is
        // the synthesiser's own output.
        if (path == "project" || under(path, "templates") || under(path, "sounds")) continue;
        // Marks files that the scene and section passes have already handled. It goes by folders_,
        // so it follows the folder names set in the game scene.
        bool built = false;
        for (const std::string& s : Project::scenes()) built |= s == path;
        for (const std::string& f : folders_) built |= under(path, "resources/" + f);
        if (built) continue;
        std::string error;
        auto box = Sandbox::Create({}, error);
        if (!box) {
            Error(JsonFile(path), "", "cannot start a headless world: " + error);
            return;
        }
        StderrCapture capture;
        try {
            // A false result means no reader took the path, which is only a warning; broken
            // content arrives as an exception.
            if (!ReadAuthoredFile(path, &box->world()))
                Warn(JsonFile(path), "", "nothing in the game reads this file");
        } catch (const AssetError& e) {
            Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
        } catch (const std::exception& e) {
            Error(JsonFile(path), "", e.what());
        }
        LogLinesTo(capture.Stop(), [&](bool err, const std::string& m) {
            err ? Error(JsonFile(path), "", m) : Warn(JsonFile(path), "", m);
        });
    }
}

// [SECTION] section parts

void ContentValidator::CheckSectionFolders() {
    for (const std::string& folder : folders_) {
        const std::string dir = "resources/" + folder;
        std::vector<std::string> paths = Assets::List(dir);
        // An empty list stands for both a missing folder and one without files, so one message
        // covers the two.
        if (paths.empty()) {
            Error(dir, "", "section folder is empty or missing; every level of its difficulty fails to build");
            continue;
        }
        for (const std::string& p : paths) CheckSection(p);
    }
}

// Builds one part alone in the game scene's world, then checks its box, its solid pieces and its
// route against the field. Faults that leave nothing to measure end the check early; the others
// are gathered, so one run shows as many as it can.
void ContentValidator::CheckSection(const std::string& path) {
    const std::string file = JsonFile(path);
    const Template* t = nullptr;
    try {
        t = Template::Load(path);
    } catch (const AssetError& e) {
        Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
        return;
    }
    std::string error;
    auto box = Sandbox::Create({}, error);
    if (!box) {
        Error(file, "", "cannot start a headless world: " + error);
        return;
    }
    if (gameScene_ >= 0) {
        StderrCapture quiet;
        try {
            box->LoadScene(gameScene_);
        } catch (const std::exception&) {
        }
    }
    StderrCapture capture;
    GameObject* go = nullptr;
    try {
        // At the root, so the part's baked box and its transforms share one frame.
        go = Instantiate(t, nullptr, &box->world());
    } catch (const AssetError& e) {
        Error(Sandbox::RelativeFile(e.file), e.jsonPath, e.problem);
    } catch (const std::exception& e) {
        Error(file, "", e.what());
    }
    LogLinesTo(capture.Stop(), [&](bool err, const std::string& m) { err ? Error(file, "", m) : Warn(file, "", m); });
    // Instantiation threw, and both the exception and the log are already reported.
    if (!go) return;

    SectionPart* part = go->GetComponent<SectionPart>();
    if (!part) {
        Error(file, "/components", "no SectionPart component on the root object");
        return;
    }
    const Bounds b = part->SectionBounds;
    // SectionBounds on the built part is filled in either way, so the template's data must say
    // whether it was authored. A part with a boundMesh is excused, and the warning carries the
    // measured numbers for copying into the file.
    const Json* node = SectionPartNode(t->tree);
    if (!part->boundMesh && !(node && node->contains("SectionBounds")))
        Warn(file, "SectionPart.SectionBounds", "not baked; the game bakes it from the renderers at load (centre " +
                                                    Fmt(b.center.x) + ", " + Fmt(b.center.y) + ", half-size " + Fmt(b.extents.x) +
                                                    " x " + Fmt(b.extents.y) + ")");
    // Written as "not greater than zero" so that NaN is caught as well as zero and negative sizes.
    // The checks below measure against this box, so they are skipped.
    if (!(b.extents.x > 0.0f) || !(b.extents.y > 0.0f)) {
        Error(file, "SectionPart.SectionBounds", "empty box (half-extents " + Fmt(b.extents.x) + " x " + Fmt(b.extents.y) +
                                                     "); the part cannot be stacked");
        return;
    }
    // Placement lines the centre transform up with the start part's x; the box keeps its offset.
    Transform* c = part->boundMesh ? part->boundMesh->transform : part->centerTransform ? part->centerTransform : part->transform;
    const Vector3 c0 = c->position();
    // The part was built where it was authored, so x values are moved to where placement would put
    // them. With startX 0 and the centre at x 2, shift is -2; a box centred at 2.5 with half-width
    // 4 then spans -3.5..4.5, inside a field of -5..5.
    const float shift = field_.startX - c0.x;
    const float lo = b.center.x - b.extents.x + shift, hi = b.center.x + b.extents.x + shift;
    const std::string span = "x " + Fmt(field_.minX) + ".." + Fmt(field_.maxX);
    if (lo < field_.minX - kEps || hi > field_.maxX + kEps)
        Error(file, "SectionPart.SectionBounds", "spans x " + Fmt(lo) + ".." + Fmt(hi) + " when placed, outside the field's " + span);
    // Compares heights without any shift, since box and transform share a frame. With the centre
    // at y 3 and offset.y 1 the box should be centred at 4; 4.02 is off by more than 0.01 and
    // warns.
    if (!part->boundMesh && std::fabs(b.center.y - (c0.y + part->offset.y)) > 0.01f)
        Warn(file, "SectionPart.offset", "box centre y " + Fmt(b.center.y) + " is not the centre transform's y + offset.y (" +
                                             Fmt(c0.y + part->offset.y) + "); neighbours will overlap or leave a gap");

    // Solid pieces beyond the field stand where no guy can go: usually a misplaced element.
    for (Collider2D* col : go->GetComponentsInChildren<Collider2D>(false)) {
        GameObject* o = col->gameObject;
        // Without a renderer only the object's position is known, so the piece is treated as a
        // point; with one, the drawn bounds give its width.
        float a = o->transform()->position().x, z = a;
        if (MeshRenderer* mr = o->GetComponent<MeshRenderer>()) {
            Bounds rb = mr->bounds();
            a = rb.min().x;
            z = rb.max().x;
        }
        a += shift;
        z += shift;
        // Either side sticking out is enough. With a field of -5..5, a right edge at 5.08 passes
        // and one at 5.2 warns.
        if (a < field_.minX - kSolidSlack || z > field_.maxX + kSolidSlack) {
            // Puts parent names in front up to, but not including, the part's root, giving a path
            // such as "Rocks/Big/Rock" that can be found in the file.
            std::string name = o->name;
            for (Transform* t = o->transform()->parent(); t && t != part->transform; t = t->parent()) name = t->gameObject()->name + "/" + name;
            Warn(file, name, "solid piece spans x " + Fmt(a) + ".." + Fmt(z) + ", beyond the field's " + span);
        }
    }

    // Found by name at any depth, though the points themselves are only its direct children.
    Transform* route = FindNamed(part->transform, "Route");
    if (!route) {
        Error(file, "Route", "no route: add a \"Route\" child whose children mark the designer's path in course order");
        return;
    }
    // No return here, so a lone point still has its position checked.
    if (route->childCount() < 2) Error(file, "Route", "a route needs at least 2 points, has " + std::to_string(route->childCount()));
    for (Transform* p : route->children()) {
        Vector3 w = p->position();
        float x = w.x + shift;
        if (x < field_.minX - kEps || x > field_.maxX + kEps)
            Error(file, "Route/" + p->gameObject()->name, "point at x " + Fmt(x) + " lies outside the field's " + span);
        // The field limits x only, so y is measured from the box centre against the half-height
        // and needs no shift.
        if (std::fabs(w.y - b.center.y) > b.extents.y + kEps)
            Warn(file, "Route/" + p->gameObject()->name, "point at y " + Fmt(w.y - b.center.y) + " from the centre lies outside the section's height");
    }
}

// [SECTION] level-range records

void ContentValidator::CheckLevelRecords() {
    // Without a game scene or a GameManager the cause is already reported, and an "empty list"
    // finding would mislead.
    if (gameScene_ < 0 || !recordsRead_) return;
    const std::string file = JsonFile(Project::scenes()[static_cast<size_t>(gameScene_)]);
    if (records_.empty()) {
        Error(file, "GameManager.LevelsSectionInfos", "no level-range record; no level can be built");
        return;
    }
    // Indexed by the difficulty number, in the same order as the first four entries of folders_.
    const char* names[] = {"Tutoriale", "Easy", "Meduime", "Hard"};
    for (size_t i = 0; i < records_.size(); ++i) {
        const Record& r = records_[i];
        const std::string where = "GameManager.LevelsSectionInfos[" + std::to_string(i) + "]";
        if (r.SectionCount < 1) Error(file, where + ".SectionCount", std::to_string(r.SectionCount) + ": a level needs at least one section");
        if (r.StartGuyCount < 1) Error(file, where + ".StartGuyCount", std::to_string(r.StartGuyCount) + ": the crowd would start empty");
        if (r.StartEnemeyCount < 0) Error(file, where + ".StartEnemeyCount", std::to_string(r.StartEnemeyCount) + " is negative");
        // Only a warning, because such a record can still be the nearest one. With levels 0..19
        // and records at 10 and 25, level 18 is 8 from the first and 7 from the second, so it uses
        // the second.
        if (r.StartFromLevel < 0 || r.StartFromLevel >= options_.levels)
            Warn(file, where + ".StartFromLevel", std::to_string(r.StartFromLevel) + " lies outside levels 0.." + std::to_string(options_.levels - 1));
        // This range test guards the two array lookups in the else branch.
        if (r.difficulty < 0 || r.difficulty > 3) {
            Error(file, where + ".difficultyState", "unknown difficulty " + std::to_string(r.difficulty));
        } else {
            const std::string dir = "resources/" + folders_[static_cast<size_t>(r.difficulty)];
            if (Assets::List(dir).empty())
                Error(file, where + ".difficultyState", std::string(names[r.difficulty]) + " takes its sections from " + dir + ", which is empty or missing");
        }
    }
    // Each level uses the nearest record (ties keep the authored order), as the game chooses.
    std::vector<bool> used(records_.size(), false);
    for (int level = 0; level < options_.levels; ++level) {
        // With records starting at 0, 5 and 10, level 7 is 7, 2 and 3 away and marks the second.
        // The stable sort matters for ties: with records at 0 and 4, level 2 is 2 from both and
        // takes whichever is listed first.
        std::vector<size_t> order(records_.size());
        for (size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
            return std::abs(level - records_[a].StartFromLevel) < std::abs(level - records_[b].StartFromLevel);
        });
        used[order.front()] = true;
    }
    for (size_t i = 0; i < records_.size(); ++i)
        if (!used[i])
            Warn(file, "GameManager.LevelsSectionInfos[" + std::to_string(i) + "]",
                 "never chosen for levels 0.." + std::to_string(options_.levels - 1) + " (another record is always nearer)");
}

// [SECTION] level builds

void ContentValidator::CheckLevelBuilds() {
    // Without a game scene every build fails the same way; the scene's own findings say why.
    if (options_.runner.empty() || options_.levels <= 0 || gameScene_ < 0) return;
    // Findings about level builds are filed under the game scene, since its records and generator
    // decide what is built.
    const std::string file = JsonFile(Project::scenes()[static_cast<size_t>(gameScene_)]);
    if (access(options_.runner.c_str(), X_OK) != 0) {
        Error(options_.runner, "", "the game runner is missing; build the burrow target to check level builds");
        return;
    }
    // The list is never empty after this, so seeds.front() below can be relied on; its first seed
    // is the one used for the once-per-level checks.
    std::vector<unsigned> seeds = options_.seeds.empty() ? std::vector<unsigned>{1} : options_.seeds;
    struct Job {
        int level;
        unsigned seed;
        CommandResult result;
    };
    // Filled level by level, with all seeds of a level side by side. The merging of log lines
    // below and the rows of BotTable both rely on that order.
    std::vector<Job> jobs;
    for (int level = 0; level < options_.levels; ++level)
        for (unsigned seed : seeds) jobs.push_back({level, seed, {}});
    // Each run is its own process; several at once keep the whole table to a minute or two.
    unsigned workers = options_.jobs > 0 ? static_cast<unsigned>(options_.jobs) : std::max(1u, std::thread::hardware_concurrency());
    // No more threads than jobs. hardware_concurrency may return 0 when the count is unknown,
    // hence the minimum of one above.
    workers = std::min<unsigned>(workers, static_cast<unsigned>(jobs.size()));
    std::atomic<size_t> next{0};
    auto work = [&] {
        // fetch_add hands each index to exactly one worker, so no two threads write the same Job
        // and no lock is needed. The vector must not grow while they run, as each holds a
        // reference into it.
        for (size_t i; (i = next.fetch_add(1)) < jobs.size();) {
            Job& j = jobs[i];
            // Plays a single level with a fixed seed and frame limit. The trace comes back as JSON
            // lines on stdout, apart from the log on stderr. Both paths are quoted because the
            // command goes through a shell.
            std::string cmd = Quote(options_.runner) + " --headless --level " + std::to_string(j.level) + " --seed " +
                              std::to_string(j.seed) + " --levels 1 --frames " + std::to_string(options_.frames) +
                              (options_.autoplay ? " --autoplay" : "") + " --trace - --assets " + Quote(Assets::Root());
            j.result = RunCommand(cmd);
        }
    };
    std::vector<std::thread> pool;
    for (unsigned w = 0; w < workers; ++w) pool.emplace_back(work);
    // Results may be read only after every worker has been joined.
    for (std::thread& t : pool) t.join();

    // Log lines repeat from level to level; each message is reported once with its levels.
    std::vector<std::pair<std::string, std::vector<int>>> errors, warnings;
    // Files a message under its text, in order of first sight. Comparing with the last level alone
    // is enough to avoid repeats, because jobs come in level order: the same line from two seeds
    // of level 3 is noted once.
    auto note = [](std::vector<std::pair<std::string, std::vector<int>>>& list, const std::string& m, int level) {
        for (auto& e : list)
            if (e.first == m) {
                if (e.second.back() != level) e.second.push_back(level);
                return;
            }
        list.push_back({m, {level}});
    };
    bot_.clear();
    for (Job& job : jobs) {
        const int level = job.level;
        const CommandResult& r = job.result;
        const std::string where = "level " + std::to_string(level) + (seeds.size() > 1 ? " seed " + std::to_string(job.seed) : "");
        std::string last;  // an uncaught exception's what(), say
        // Prefixed lines become findings of their own. From the rest, last keeps one line to
        // explain a crash: a line with "what():" replaces anything, and after that ordinary lines
        // no longer replace it.
        for (const std::string& l : r.err) {
            if (l.rfind("error: ", 0) == 0) note(errors, l.substr(7), level);
            else if (l.rfind("warning: ", 0) == 0) note(warnings, l.substr(9), level);
            else if (l.rfind("burrow: ", 0) == 0) note(errors, l.substr(8), level);
            else if (l.find("what():") != std::string::npos || last.find("what():") == std::string::npos) last = l;
        }
        size_t cut = last.find("what():");
        // Skips the seven characters of "what():", leaving just the exception's text.
        if (cut != std::string::npos) last = last.substr(cut + 7);
        while (!last.empty() && last.front() == ' ') last.erase(last.begin());
        // Name files as the rest of the report does.
        for (size_t at; (at = last.find(Assets::Root() + "/")) != std::string::npos;) last.erase(at, Assets::Root().size() + 1);
        const std::string because = last.empty() ? "" : ": " + last;
        // Starts as Broken, so each early exit below records the right outcome simply by calling
        // keep.
        BotResult verdict{level, job.seed, BotResult::Outcome::Broken, "", 0};
        auto keep = [&] {
            if (options_.autoplay) bot_.push_back(verdict);
        };
        if (r.status == -1) {
            Error(file, where, "cannot start the runner " + options_.runner);
            keep();
            continue;
        }
        // The shell reports a signal as 128 + its number.
        int signal = WIFSIGNALED(r.status) ? WTERMSIG(r.status) : WIFEXITED(r.status) && WEXITSTATUS(r.status) > 128 ? WEXITSTATUS(r.status) - 128 : 0;
        // A status of 139 from the shell, for example, gives 139 - 128 = 11. The message goes
        // through note, so the same crash on several levels makes one finding.
        if (signal) {
            note(errors, "the game crashed (signal " + std::to_string(signal) + ")" + because, level);
            keep();
            continue;
        }
        if (WIFEXITED(r.status) && WEXITSTATUS(r.status) != 0) {
            note(errors, "the runner exited with status " + std::to_string(WEXITSTATUS(r.status)) + because, level);
            keep();
            continue;
        }
        Json built;
        int started = -1, ended = -1;
        std::string outcome;
        for (const std::string& l : r.out) {
            // Parses without exceptions; a line that is not JSON comes back as a non-object and is
            // skipped, so other output on stdout does no harm.
            Json j = Json::parse(l, nullptr, false);
            if (!j.is_object()) continue;
            // Only the first build, start and result count. bot_section overwrites the name until
            // there is a result, so verdict.section ends as the last section reached before the
            // win or loss.
            const std::string event = j.value("event", "");
            if (event == "level_built" && !built.is_object()) built = j;
            else if (event == "play_started" && started < 0) started = j.value("frame", 0);
            else if (event == "bot_section" && outcome.empty()) verdict.section = j.value("name", "");
            else if ((event == "win" || event == "game_over") && outcome.empty()) {
                outcome = event;
                ended = j.value("frame", 0);
            }
        }
        if (!built.is_object()) {
            Error(file, where, "no level was built within " + std::to_string(options_.frames) + " frames");
            keep();
            continue;
        }
        if (options_.autoplay) {
            // A run with neither win nor game_over used up its frames or stopped without a result,
            // and counts as stuck.
            verdict.outcome = outcome == "win" ? BotResult::Outcome::Won
                              : outcome == "game_over" ? BotResult::Outcome::Lost
                                                       : BotResult::Outcome::Stuck;
            // Counts from the start of play, not from the launch, and stays 0 when either event is
            // missing.
            verdict.frames = ended >= 0 && started >= 0 ? ended - started : 0;
            const std::string in = verdict.section.empty() ? "before the first section" : "in section " + verdict.section;
            if (verdict.outcome == BotResult::Outcome::Lost) Error(file, where, "the route bot lost " + in);
            if (verdict.outcome == BotResult::Outcome::Stuck)
                Error(file, where, "the route bot got stuck " + in + " (no result within " + std::to_string(options_.frames) + " frames)");
            keep();
        }
        if (job.seed != seeds.front()) continue;  // the build checks once per level
        // Level ends repeat every five levels: 0, 1 and 2 expect "final", 3 "boss" and 4 "bonus",
        // so level 8 expects "boss" again.
        const int r5 = level % 5;
        const std::string want = r5 == 3 ? "boss" : r5 == 4 ? "bonus" : "final";
        const std::string end = built.value("end", "");
        if (end != want) Error(file, "level " + std::to_string(level), "ends with \"" + end + "\", expected \"" + want + "\"");
        // A missing or malformed list counts as no sections and is reported as such.
        size_t placed = built.contains("sections") && built["sections"].is_array() ? built["sections"].size() : 0;
        if (placed == 0) Error(file, "level " + std::to_string(level), "built with no section");
        if (!records_.empty() && recordsRead_) {
            // The nearest record gives the count; ties keep the authored order.
            size_t best = 0;
            // The strict "less than" keeps the earlier record on a tie, which gives the same
            // choice as the stable sort in CheckLevelRecords. The two must agree.
            for (size_t i = 1; i < records_.size(); ++i)
                if (std::abs(level - records_[i].StartFromLevel) < std::abs(level - records_[best].StartFromLevel)) best = i;
            int wantCount = std::max(records_[best].SectionCount, 0);
            // Zero sections has its own finding above. Only a shortfall is reported; more sections
            // than the record asks for pass.
            if (placed > 0 && static_cast<int>(placed) < wantCount)
                Error(file, "level " + std::to_string(level), "placed " + std::to_string(placed) + " of " + std::to_string(wantCount) + " sections");
        }
    }
    auto levelsOf = [](const std::vector<int>& v) { return (v.size() == 1 ? "level " : "levels ") + Ranges(v); };
    // Written after the loop, once the level lists are complete, so a shared message appears once
    // as, say, "levels 0-4, 7".
    for (auto& [m, levels] : errors) Error(file, levelsOf(levels), m);
    for (auto& [m, levels] : warnings) Warn(file, levelsOf(levels), m);
}

// Prints a row per level and a column per seed. Cells are written in the order of the results, not
// looked up by seed, so the input must be grouped by level with its seeds in the same order each
// time, as CheckLevelBuilds produces it.
std::string ContentValidator::BotTable(const std::vector<BotResult>& results) {
    std::ostringstream out;
    std::vector<unsigned> seeds;
    for (const BotResult& r : results)
        if (std::find(seeds.begin(), seeds.end(), r.seed) == seeds.end()) seeds.push_back(r.seed);
    out << "level";
    for (unsigned s : seeds) out << "  seed " << s;
    out << "\n";
    int won = 0;
    // The inner loop moves i on past all results of one level. Its first test is true by
    // construction, so each round takes at least one result and the outer loop ends.
    for (size_t i = 0; i < results.size();) {
        int level = results[i].level;
        char head[16];
        std::snprintf(head, sizeof head, "%5d", level);
        out << head;
        for (; i < results.size() && results[i].level == level; ++i) {
            const BotResult& r = results[i];
            std::string cell;
            switch (r.outcome) {
                // Frames become seconds at 60 per second, and the added 30 rounds to the nearest:
                // 89 frames give 1s and 95 give 2s.
                case BotResult::Outcome::Won: cell = "won " + std::to_string((r.frames + 30) / 60) + "s"; ++won; break;
                case BotResult::Outcome::Lost: cell = "LOST"; break;
                case BotResult::Outcome::Stuck: cell = "STUCK"; break;
                case BotResult::Outcome::Broken: cell = "BROKEN"; break;
            }
            if (r.outcome != BotResult::Outcome::Won && !r.section.empty()) cell += " " + r.section;
            char c[64];
            // Pads short cells to seven characters to keep columns straight. A longer cell pushes
            // its row out of line, and snprintf cuts it at the buffer's 63 characters.
            std::snprintf(c, sizeof c, "  %-7s", cell.c_str());
            out << c;
        }
        out << "\n";
    }
    // The total counts every run, broken ones included, so a level that never built lowers the
    // score.
    out << "won " << won << " of " << results.size() << "\n";
    return out.str();
}

}  // namespace burrow

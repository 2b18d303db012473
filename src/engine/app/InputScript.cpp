/*
 * Turns a file of JSON lines into touches ordered by frame and hands them out one frame at a time.
 * Load checks and converts line by line, stops at the first bad one with an AssetError, then
 * sorts. At relies on that order and returns pointers into the script's own list, valid only while
 * that list lives unchanged.
 */
#include "engine/app/InputScript.h"

#include <algorithm>
#include <fstream>

#include "engine/core/AssetError.h"
#include "engine/core/Assets.h"

namespace burrow {

InputScript InputScript::Load(const std::string& file) {
    std::ifstream in(file);
    if (!in) throw AssetError(file, "", "cannot read the input script");
    InputScript s;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Blank lines, including a lone "\r" from a CRLF file, are skipped after being counted, so
        // errors give the file's own line number.
        if (line.find_first_not_of(" \t\r") == std::string::npos) continue;
        std::string where = "line " + std::to_string(number);
        Json j;
        try {
            j = Json::parse(line);
        } catch (const Json::parse_error& e) {
            throw AssetError(file, where, std::string("malformed JSON: ") + e.what());
        }
        if (!j.is_object()) throw AssetError(file, where, "expected an object");
        ScriptedTouch t;
        if (!j.contains("frame") || !j["frame"].is_number_integer() || j["frame"].get<int>() < 0)
            throw AssetError(file, where + " /frame", "expected a frame number >= 0");
        t.frame = j["frame"];
        std::string kind = j.value("finger", std::string());
        if (kind == "down")
            t.kind = ScriptedTouch::Kind::Down;
        else if (kind == "move")
            t.kind = ScriptedTouch::Kind::Move;
        else if (kind == "up")
            t.kind = ScriptedTouch::Kind::Up;
        else
            throw AssetError(file, where + " /finger", "expected \"down\", \"move\" or \"up\"");
        if (j.contains("id")) {
            if (!j["id"].is_number_integer()) throw AssetError(file, where + " /id", "expected an integer");
            t.id = j["id"];
        }
        // "world" wins when a line also has x and y. An up may have neither: its point stays (0,
        // 0), which FeedScriptedTouch takes as no position given.
        if (j.contains("world")) {
            const Json& w = j["world"];
            if (!w.is_array() || w.size() != 2 || !w[0].is_number() || !w[1].is_number())
                throw AssetError(file, where + " /world", "expected [x, y]");
            t.isWorld = true;
            t.point = {w[0].get<float>(), w[1].get<float>()};
        } else if (j.contains("x") && j.contains("y")) {
            if (!j["x"].is_number() || !j["y"].is_number())
                throw AssetError(file, where + " /x", "expected numbers x and y");
            t.point = {j["x"].get<float>(), j["y"].get<float>()};
        } else if (t.kind != ScriptedTouch::Kind::Up) {
            throw AssetError(file, where, "a down or move needs \"x\" and \"y\" or \"world\"");
        }
        s.touches_.push_back(t);
    }
    // Stable, so a down and an up on the same frame keep their file order.
    std::stable_sort(s.touches_.begin(), s.touches_.end(),
                     [](const ScriptedTouch& a, const ScriptedTouch& b) { return a.frame < b.frame; });
    return s;
}

std::vector<const ScriptedTouch*> InputScript::At(int frame) const {
    std::vector<const ScriptedTouch*> out;
    // With frames 10, 30, 30, 45, asking for 30 starts at index 1 and yields two touches; 20
    // starts there too, but the loop ends at once.
    auto it = std::lower_bound(touches_.begin(), touches_.end(), frame,
                               [](const ScriptedTouch& t, int f) { return t.frame < f; });
    for (; it != touches_.end() && it->frame == frame; ++it) out.push_back(&*it);
    return out;
}

}  // namespace burrow

// The coarse grid of dug cells over the course, whose one output is the digging sound: a loop
// that fades in while strokes keep reaching fresh cells and fades out 0.25 s after they stop.
// Authored cuts mark their cells without sounding, so pre-dug ground stays quiet.
#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "field/Cell.h"

namespace burrow {

class AudioSource;

class DiggingSystem : public Component {
public:
    static DiggingSystem* Instance;

    AudioSource* audioSource = nullptr;  // the looping dig sound; only its volume is driven here
    float SoundVolume = 1;               // volume while active
    float digCheckDuration = 0.25f;      // seconds the sound stays active after a fresh cell
    float fadeSpeed = 1;                 // rate towards silence, per second
    float StartSpeed = 5;                // rate towards SoundVolume, per second
    float CellSize = 1;                  // world units between cells
    int Width = 200;                     // columns, along world x
    Transform* pivot = nullptr;          // cell (0, 0); the grid's own object when unset

    // cells[c * rows + r]; see cell().
    std::vector<Cell> cells;
    int columns = 0;
    int rows = 0;
    float activeTime = 100;  // seconds since the last fresh cell that counts for the sound
    bool soundActive = false;
    Vector3 pos{0, 0, 0};  // last stroke point in cell units
    int startX = 0, endX = 0, startY = 0, endY = 0;

    Cell& cell(int c, int r) {
        return cells[static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r)];
    }
    const Cell& cell(int c, int r) const {
        return cells[static_cast<size_t>(c) * static_cast<size_t>(rows) + static_cast<size_t>(r)];
    }

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;

    // Builds a grid of Width x trunc((CellSize + 0.08) * lenght) cells, none dug.
    void GenerateCells(float lenght);
    // A stroke point: marks a small block of cells around it.
    void DiggingPosition(Vector3 cursorPos, float raduis, bool deactivate);
    // Every cell within `raduis` of cursorPos in world x and y.
    void DiggingPositionInCircle(Vector3 cursorPos, float raduis, bool deactivate);
    // Every cell inside the outline (x and y of its points); never sounds.
    void DiggingArea(const std::vector<Vector3>& points);

    // The dig sound's current volume (0 without a source).
    float volume() const;

private:
    Transform* Pivot() const { return pivot ? pivot : transform; }
    // Narrows the column and row ranges given to those the box [x0, x1] x [y0, y1] can touch.
    void SpanOf(float x0, float x1, float y0, float y1, int& c0, int& c1, int& r0, int& r1) const;
    void SetVolume(float v);
};

}  // namespace burrow

#include "field/DiggingSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Reflect.h"
#include "engine/core/Time.h"
#include "field/BrushHandler.h"

namespace burrow {

DiggingSystem* DiggingSystem::Instance = nullptr;

void DiggingSystem::Reflect(Reflector& r) {
    Component::Reflect(r);
    r("audioSource", audioSource);
    r("SoundVolume", SoundVolume);
    r("digCheckDuration", digCheckDuration);
    r("fadeSpeed", fadeSpeed);
    r("StartSpeed", StartSpeed);
    r("CellSize", CellSize, Range::NonNegative());
    r("Width", Width, Range::NonNegative());
    r("pivot", pivot);
}

void DiggingSystem::Awake() { Instance = this; }

void DiggingSystem::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void DiggingSystem::Start() {
    SetVolume(0);
    activeTime = 100;
}

void DiggingSystem::GenerateCells(float lenght) {
    const float count = (CellSize + 0.08f) * lenght;
    rows = count > 0 ? static_cast<int>(count) : 0;
    columns = Width > 0 ? Width : 0;
    // One pass in storage order (c * rows + r): a long course holds over a million cells.
    cells.clear();
    cells.reserve(static_cast<size_t>(columns) * static_cast<size_t>(rows));
    const Vector3 p = Pivot()->position();
    for (int c = 0; c < columns; ++c)
        for (int r = 0; r < rows; ++r)
            cells.push_back(Cell{
                Vector3(p.x + CellSize * static_cast<float>(c), p.y + CellSize * static_cast<float>(r), p.z),
                false});
}

void DiggingSystem::DiggingPosition(Vector3 cursorPos, float raduis, bool deactivate) {
    pos = Pivot()->InverseTransformPoint(cursorPos) / CellSize;
    // Halves round to even (the default rounding mode). The radius and CellSize are world units
    // added to cell units, which shifts the block one CellSize up: kept as the grid has it.
    startX = static_cast<int>(std::nearbyint(CellSize + (pos.x - raduis)));
    endX = static_cast<int>(std::nearbyint(pos.x + raduis + CellSize));
    startY = static_cast<int>(std::nearbyint(pos.y - raduis + CellSize));
    endY = static_cast<int>(std::nearbyint(pos.y + raduis + CellSize));
    if (startX < 0) startX = 0;
    if (startY < 0) startY = 0;
    for (int i = startX; i < endX && i < columns; ++i)
        for (int j = startY; j < endY && j < rows; ++j) {
            Cell& c = cell(i, j);
            if (c.digged) continue;
            if (!deactivate) activeTime = 0;
            c.digged = true;
        }
}

void DiggingSystem::DiggingPositionInCircle(Vector3 cursorPos, float raduis, bool deactivate) {
    const Vector2 centre(cursorPos.x, cursorPos.y);
    int c0 = 0, c1 = columns - 1, r0 = 0, r1 = rows - 1;
    SpanOf(centre.x - raduis, centre.x + raduis, centre.y - raduis, centre.y + raduis, c0, c1, r0, r1);
    for (int i = c0; i <= c1; ++i)
        for (int j = r0; j <= r1; ++j) {
            Cell& c = cell(i, j);
            if (c.digged || glm::distance(Vector2(c.position.x, c.position.y), centre) > raduis) continue;
            if (!deactivate) activeTime = 0;
            c.digged = true;
        }
}

// Cells stand on a regular grid from cell (0, 0): only the columns and rows a box spans are
// visited, one more either side against rounding (each caller's position test is the exact one).
void DiggingSystem::SpanOf(float x0, float x1, float y0, float y1, int& c0, int& c1, int& r0, int& r1) const {
    if (cells.empty() || !(CellSize > 0.0f)) return;
    const Vector3 origin = cells[0].position;
    auto span = [&](float lo, float hi, float from, int count, int& first, int& last) {
        const double a = std::floor((static_cast<double>(lo) - from) / CellSize) - 1.0;
        const double b = std::ceil((static_cast<double>(hi) - from) / CellSize) + 1.0;
        if (!std::isfinite(a) || !std::isfinite(b)) return;  // a point at infinity: every cell
        first = static_cast<int>(std::clamp(a, 0.0, static_cast<double>(count)));
        last = static_cast<int>(std::clamp(b, -1.0, static_cast<double>(count - 1)));
    };
    span(x0, x1, origin.x, columns, c0, c1);
    span(y0, y1, origin.y, rows, r0, r1);
}

void DiggingSystem::DiggingArea(const std::vector<Vector3>& points) {
    if (points.empty()) return;
    // The outline's box first: the course holds thousands of cells and an outline covers few.
    float x0 = points[0].x, x1 = x0, y0 = points[0].y, y1 = y0;
    for (const Vector3& p : points) {
        x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
        y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    if (cells.empty()) return;
    int c0 = 0, c1 = columns - 1, r0 = 0, r1 = rows - 1;
    SpanOf(x0, x1, y0, y1, c0, c1, r0, r1);
    for (int i = c0; i <= c1; ++i)
        for (int j = r0; j <= r1; ++j) {
            Cell& c = cell(i, j);
            if (c.digged || c.position.x < x0 || c.position.x > x1 || c.position.y < y0 || c.position.y > y1) continue;
            if (BrushHandler::ContainsPoint(points, Vector2(c.position.x, c.position.y))) c.digged = true;
        }
}

void DiggingSystem::Update() {
    const float target = soundActive ? SoundVolume : 0.0f;
    SetVolume(Mathf::Lerp(volume(), target, Time::deltaTime * (soundActive ? StartSpeed : fadeSpeed)));
    if (activeTime >= digCheckDuration) {
        soundActive = false;
    } else {
        activeTime += Time::deltaTime;
        soundActive = true;
    }
}

float DiggingSystem::volume() const { return audioSource ? audioSource->volume : 0.0f; }

void DiggingSystem::SetVolume(float v) {
    if (audioSource) audioSource->volume = v;
}

}  // namespace burrow

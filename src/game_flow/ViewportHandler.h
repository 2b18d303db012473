// Sets its camera's field of view once, from an authored size, so the course fits the screen.
#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflect.h"

namespace burrow {

class Camera;

class ViewportHandler : public Component {
public:
    enum class Constraint { Landscape = 0, Portrait = 1 };

    static ViewportHandler* Instance;

    float UnitsSize = 1.0f;
    Constraint constraint = Constraint::Portrait;
    float orgFov = 60.0f;  // the field of view it set

    // 30 x UnitsSize in portrait; divided by the aspect (width / height) in landscape.
    static float FovFor(float unitsSize, Constraint c, float aspect);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Reflector& r) override;
};

template <>
struct EnumNames<ViewportHandler::Constraint> {
    static constexpr std::pair<const char*, ViewportHandler::Constraint> values[] = {
        {"Landscape", ViewportHandler::Constraint::Landscape}, {"Portrait", ViewportHandler::Constraint::Portrait}};
};

}  // namespace burrow

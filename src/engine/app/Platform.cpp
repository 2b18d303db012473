/*
 * Assembles what a World needs to draw, sound, take input and step physics, and dismantles it
 * again. Create picks the headless or the windowed subclass, which first fills in the renderer and
 * audio backend; InstallCommon then registers the shared subsystems around them. Parts owns these
 * objects while the World and Audio are handed plain pointers, so the destructor has to detach
 * before it frees.
 */
#include "engine/app/Platform.h"

#include <cctype>
#include <cmath>

#include "engine/app/PlatformParts.h"
#include "engine/audio/Audio.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Trace.h"
#include "engine/core/World.h"
#include "engine/input/InputModule.h"
#include "engine/input/Touch.h"
#include "engine/physics/PhysicsWorld2D.h"
#include "engine/render/Camera.h"
#include "engine/render/GLContext.h"
#include "engine/render/GLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/tween/TweenModule.h"
#include "engine/ui/UIModule.h"

namespace burrow {

Platform::Platform(World* world) : world_(world), parts_(std::make_unique<Parts>()) {}

// The World must still be alive here. It is cleared first, while renderer, physics and audio still
// exist for whatever its objects do on the way out. The null checks matter because set-up can fail
// halfway.
Platform::~Platform() {
    if (!parts_) return;
    if (world_) {
        world_->Clear();
        if (parts_->renderSystem) world_->RemoveSubsystem(parts_->renderSystem.get());
        if (parts_->timerStart) world_->RemoveSubsystem(parts_->timerStart.get());
        if (parts_->timerEnd) world_->RemoveSubsystem(parts_->timerEnd.get());
    }
    Audio::SetBackend(nullptr);
    parts_->audio.reset();
    parts_->physics.reset();
    // RenderSystem was built on the renderer and GLRenderer on the GL context, so each goes before
    // the thing it refers to.
    parts_->renderSystem.reset();
    parts_->renderer.reset();
    parts_->gl.reset();
}

double Platform::physicsMsLastFrame() const { return parts_->physicsMs; }

void Platform::SetDrawing(bool on) {
    if (parts_->renderSystem) parts_->renderSystem->SetDrawing(on);
}

int64_t Platform::framesDrawn() const { return parts_->renderer ? parts_->renderer->framesDrawn() : 0; }

RenderStats Platform::renderStats() const { return parts_->renderer ? parts_->renderer->stats() : RenderStats(); }

void Platform::FeedScriptedTouch(const ScriptedTouch& t) {
    Vector2 px = t.point;
    if (t.isWorld) {
        // A field point: where the current camera shows it (screen y runs down from the top).
        Camera* cam = Camera::main();
        // Without a camera a field point has no pixel position, so the touch is dropped.
        if (!cam) return;
        Vector3 s = cam->WorldToScreenPoint(Vector3(t.point, 0.0f));
        // On a screen 1920 pixels high, s.y = 420 from the bottom becomes 1500 from the top.
        px = Vector2(s.x, static_cast<float>(Renderer::ScreenHeight()) - s.y);
    }
    switch (t.kind) {
        case ScriptedTouch::Kind::Down: Touch::FeedDown(t.id, px); break;
        case ScriptedTouch::Kind::Move: Touch::FeedMove(t.id, px); break;
        // A point of exactly (0, 0) means the up named no place, so the finger lifts at the
        // current pointer position.
        case ScriptedTouch::Kind::Up: Touch::FeedUp(t.id, px.x == 0 && px.y == 0 ? Touch::pointerPosition() : px); break;
    }
}

// Works only with a GL context, so a headless run needs offscreenRendering. The message is written
// on failure only.
bool Platform::SaveScreenshot(const std::string& file, std::string& message) {
    if (!parts_->gl) {
        message = "no GL context to read from";
        return false;
    }
    if (!parts_->gl->SavePNG(file)) {
        message = "could not write " + file;
        return false;
    }
    return true;
}

bool Platform::InstallCommon(const PlatformOptions& o, std::string& error) {
    (void)o;
    (void)error;
    // The renderer must be set before this call, as it is dereferenced below.
    Parts& p = *parts_;
    // Order matters within each frame step: physics steps between its timers.
    p.timerStart = std::make_unique<StepTimer>(true, &p.stepBegin, &p.physicsMs);
    p.timerEnd = std::make_unique<StepTimer>(false, &p.stepBegin, &p.physicsMs);
    RegisterInputSubsystem(*world_);
    world_->AddSubsystem(p.timerStart.get());
    // Keep this between the two timer registrations: both timers share stepBegin and physicsMs,
    // and a subsystem added in between would count as physics time.
    p.physics = std::make_unique<PhysicsWorld2D>(world_);
    world_->AddSubsystem(p.timerEnd.get());
    RegisterTweenSubsystem(*world_);
    RegisterAudioSubsystem(*world_);
    // The overlay queues its triangles first; the scene's draw flushes them after the 3D pass.
    RegisterUISubsystem(*world_);
    p.renderSystem = std::make_unique<RenderSystem>(*world_, *p.renderer);
    world_->AddSubsystem(p.renderSystem.get());
    Audio::SetBackend(p.audio.get());
    return true;
}

namespace {

// Variations of one sound are recorded as "<name>_<n>"; the trace names the sound.
std::string_view SoundName(std::string_view clip) {
    // "hit_12" gives "hit" and "a_b_2" gives "a_b", while "hit_" and "hit_big" come back whole.
    // The result is a view into the caller's text, not a copy.
    size_t us = clip.rfind('_');
    if (us == std::string_view::npos || us + 1 == clip.size()) return clip;
    for (size_t i = us + 1; i < clip.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(clip[i]))) return clip;
    return clip.substr(0, us);
}

class HeadlessPlatform : public Platform {
public:
    explicit HeadlessPlatform(World* w) : Platform(w) {}
    bool Init(const PlatformOptions& o, std::string& error) {
        if (o.offscreenRendering) {
            parts_->gl = GLContext::CreateOffscreen(o.width, o.height, 4);
            if (!parts_->gl) {
                error = "screenshots need an offscreen GL context: " + GLContext::LastError();
                return false;
            }
            parts_->renderer = std::make_unique<GLRenderer>(*parts_->gl);
        } else {
            parts_->renderer = std::make_unique<NullRenderer>(o.width, o.height);
        }
        parts_->renderer->MakeActive();
        auto audio = std::make_unique<NullAudioBackend>();
        audio->keepPlays = false;
        // Pitch is rounded to three decimals to keep float noise out of the trace: 1.23456 becomes
        // 1234.56, then 1235, then 1.235.
        audio->onPlay = [](const PlayRecord& r) {
            TraceLine("sound")
                .Add("clip", SoundName(r.clip))
                .Add("source", r.source)
                .Add("pitch", std::round(double(r.pitch) * 1000.0) / 1000.0);
        };
        parts_->audio = std::move(audio);
        return InstallCommon(o, error);
    }
};

}  // namespace

std::unique_ptr<Platform> Platform::Create(World* world, const PlatformOptions& options, std::string& error) {
    if (options.headless) {
        auto p = std::make_unique<HeadlessPlatform>(world);
        // Returning null destroys p, so ~Platform runs on partly filled parts and also clears the
        // World; the reason is left in error.
        if (!p->Init(options, error)) return nullptr;
        return p;
    }
    return CreateWindowed(world, options, error);
}

}  // namespace burrow

// The desktop platform: an SDL window with GL, SDL audio, SDL touch and the mouse as finger 0.
#include <SDL.h>

#include <algorithm>
#include <cstdio>
#include <thread>

#include "engine/app/PlatformParts.h"
#include "engine/audio/SdlAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Touch.h"
#include "engine/render/GLRenderer.h"

namespace burrow {

namespace {

class DesktopPlatform : public Platform {
public:
    explicit DesktopPlatform(World* w) : Platform(w) {}
    bool Init(const PlatformOptions& o, std::string& error) {
        SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "1");
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        // A portrait phone-shaped window that fits a desktop screen.
        int h = 960, w = 540;
        parts_->gl = GLContext::CreateWindow("Burrow", w, h, true);
        if (!parts_->gl) {
            error = "cannot open the game window: " + GLContext::LastError();
            return false;
        }
        parts_->renderer = std::make_unique<GLRenderer>(*parts_->gl);
        parts_->renderer->MakeActive();
        parts_->audio = SdlAudioBackend::Open();
        return InstallCommon(o, error);
    }

    bool quitRequested() const override { return quit_; }

    void Present() override { parts_->gl->SwapBuffers(); }

    void RunLoop(const std::function<void(float dt)>& frame) override {
        using Clock = std::chrono::steady_clock;
        auto last = Clock::now();
        while (!quit_) {
            auto frameStart = Clock::now();
            float dt = std::chrono::duration<float>(frameStart - last).count();
            last = frameStart;
            // A debugger pause or a dragged window must not feed physics a huge step.
            frame(std::min(dt, 0.1f));
            if (Time::targetFrameRate > 0) {
                auto budget = std::chrono::duration<double>(1.0 / Time::targetFrameRate);
                auto elapsed = Clock::now() - frameStart;
                if (elapsed < budget) std::this_thread::sleep_for(budget - elapsed);
            }
        }
    }

    // Platform events arrive before the World's frame runs.
    void Poll() {
        SDL_Event e;
        glm::ivec2 size = parts_->gl->Size();
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
                case SDL_QUIT: quit_ = true; break;
                case SDL_KEYDOWN:
                    if (e.key.keysym.sym == SDLK_ESCAPE) quit_ = true;
                    if (e.key.keysym.sym == SDLK_F12) SaveF12();
                    break;
                case SDL_FINGERDOWN:
                case SDL_FINGERMOTION:
                case SDL_FINGERUP: {
                    // Finger ids from the mouse and from touch screens share one numbering.
                    int id = e.tfinger.touchId == SDL_MOUSE_TOUCHID ? 0 : static_cast<int>(e.tfinger.fingerId % 9) + 1;
                    Vector2 px(e.tfinger.x * size.x, e.tfinger.y * size.y);
                    if (e.type == SDL_FINGERDOWN) Touch::FeedDown(id, px);
                    if (e.type == SDL_FINGERMOTION) Touch::FeedMove(id, px);
                    if (e.type == SDL_FINGERUP) Touch::FeedUp(id, px);
                    break;
                }
                default: break;
            }
        }
    }

private:
    void SaveF12() {
        char name[64];
        std::snprintf(name, sizeof name, "burrow-%d.png", static_cast<int>(SDL_GetTicks()));
        if (parts_->gl->SavePNG(name)) Debug::Log(std::string("screenshot ") + name);
    }
    bool quit_ = false;
};

// Polls the desktop's events in the frame's first step.
struct EventPump : Subsystem {
    DesktopPlatform* platform;
    explicit EventPump(DesktopPlatform* p) : platform(p) {}
    void BeginFrame() override { platform->Poll(); }
};

class DesktopWithPump : public DesktopPlatform {
public:
    explicit DesktopWithPump(World* w) : DesktopPlatform(w), pump_(this) {}
    ~DesktopWithPump() override { world_->RemoveSubsystem(&pump_); }
    bool Start(const PlatformOptions& o, std::string& error) {
        // Events first, so the touch library sees this frame's fingers in the same step.
        world_->AddSubsystem(&pump_);
        return Init(o, error);
    }

private:
    EventPump pump_;
};

}  // namespace

std::unique_ptr<Platform> Platform::CreateWindowed(World* world, const PlatformOptions& options, std::string& error) {
    auto p = std::make_unique<DesktopWithPump>(world);
    if (!p->Start(options, error)) return nullptr;
    return p;
}

}  // namespace burrow

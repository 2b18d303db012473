// The browser platform: the page's canvas with WebGL 2, Web Audio, touches and the mouse as
// finger 0, and the settings folder kept in IndexedDB. The canvas fills the page when it is
// portrait and becomes a centred portrait column when it is not; its drawing buffer follows the
// device pixel ratio up to kMaxLongSide pixels on the long side (the game's authored 1920), which
// keeps the fill rate of a phone's 3x screen at what the game was made for.
#include <emscripten.h>
#include <emscripten/html5.h>

#include <algorithm>

#include "engine/app/PlatformParts.h"
#include "engine/audio/web/WebAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/input/Touch.h"
#include "engine/render/GLRenderer.h"
#include "engine/settings/Settings.h"
#include "engine/settings/web/BrowserStorage.h"

namespace burrow {

namespace {

constexpr int kMaxLongSide = 1920;

// Sizes the canvas to the page and returns its place: CSS left, top, width, height, then the
// drawing buffer's width and height.
EM_JS(void, burrow_fit_canvas, (int maxLongSide, double* out), {
    var c = document.getElementById('canvas');
    var vw = window.innerWidth, vh = window.innerHeight;
    var h = vh, w = Math.min(vw, Math.floor(vh * 9 / 16));
    c.style.width = w + 'px';
    c.style.height = h + 'px';
    var scale = Math.min(window.devicePixelRatio || 1, maxLongSide / Math.max(1, h));
    var bw = Math.max(1, Math.round(w * scale)), bh = Math.max(1, Math.round(h * scale));
    if (c.width !== bw) c.width = bw;
    if (c.height !== bh) c.height = bh;
    var r = c.getBoundingClientRect();
    var v = [ r.left, r.top, r.width, r.height, bw, bh ];
    for (var i = 0; i < 6; ++i) HEAPF64[(out >> 3) + i] = v[i];
});

// Tells the page the game is running (it hides its loading note).
EM_JS(void, burrow_page_started, (), {
    if (Module.onGameStarted) Module.onGameStarted();
});

class BrowserPlatform : public Platform {
public:
    explicit BrowserPlatform(World* w) : Platform(w) {}

    bool Init(const PlatformOptions& o, std::string& error) {
        Fit();
        parts_->gl = GLContext::CreateWindow("Burrow", 0, 0, true);
        if (!parts_->gl) {
            error = "cannot draw in this page: " + GLContext::LastError();
            return false;
        }
        parts_->renderer = std::make_unique<GLRenderer>(*parts_->gl);
        parts_->renderer->MakeActive();
        parts_->audio = WebAudioBackend::Open();
        if (!InstallCommon(o, error)) return false;
        BrowserStorage::Attach(Settings::Store());
        Listen();
        Debug::Log("browser: " + parts_->gl->description());
        return true;
    }

    void Present() override { parts_->gl->SwapBuffers(); }

    void RunLoop(const std::function<void(float dt)>& frame) override {
        frame_ = frame;
        last_ = emscripten_get_now();
        burrow_page_started();
        // 0 fps: the browser's animation frames, at the display's rate. Never returns; the
        // objects on the caller's stack stay alive for the page's life.
        emscripten_set_main_loop_arg(&BrowserPlatform::Tick, this, 0, 1);
    }

private:
    static void Tick(void* self) {
        auto* p = static_cast<BrowserPlatform*>(self);
        const double now = emscripten_get_now();
        // A hidden tab gets no frames; coming back must not feed physics one huge step.
        const float dt = static_cast<float>(std::min((now - p->last_) / 1000.0, 0.1));
        p->last_ = now;
        if (p->resized_) {
            p->resized_ = false;
            p->Fit();
        }
        p->frame_(dt);
    }

    void Fit() {
        double r[6] = {};
        burrow_fit_canvas(kMaxLongSide, r);
        left_ = r[0];
        top_ = r[1];
        scaleX_ = r[2] > 0 ? r[4] / r[2] : 1.0;
        scaleY_ = r[3] > 0 ? r[5] / r[3] : 1.0;
    }

    // Page coordinates (CSS pixels) to the drawing buffer's pixels, origin top left.
    Vector2 ToScreen(long clientX, long clientY) const {
        return Vector2(static_cast<float>((static_cast<double>(clientX) - left_) * scaleX_),
                       static_cast<float>((static_cast<double>(clientY) - top_) * scaleY_));
    }

    void Listen() {
        const char* canvas = "#canvas";
        emscripten_set_touchstart_callback(canvas, this, 1, &BrowserPlatform::OnTouch);
        emscripten_set_touchmove_callback(canvas, this, 1, &BrowserPlatform::OnTouch);
        emscripten_set_touchend_callback(canvas, this, 1, &BrowserPlatform::OnTouch);
        emscripten_set_touchcancel_callback(canvas, this, 1, &BrowserPlatform::OnTouch);
        emscripten_set_mousedown_callback(canvas, this, 1, &BrowserPlatform::OnMouse);
        // Move and release are heard on the whole page, so a drag that leaves the canvas ends.
        emscripten_set_mousemove_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &BrowserPlatform::OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &BrowserPlatform::OnMouse);
        emscripten_set_resize_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, 1, &BrowserPlatform::OnResize);
        emscripten_set_orientationchange_callback(this, 1, &BrowserPlatform::OnOrientation);
    }

    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* self) {
        auto* p = static_cast<BrowserPlatform*>(self);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            // Touches share the desktop's numbering: 1..9, the mouse being 0.
            const int id = static_cast<int>(static_cast<unsigned long>(t.identifier) % 9) + 1;
            const Vector2 px = p->ToScreen(t.clientX, t.clientY);
            switch (type) {
                case EMSCRIPTEN_EVENT_TOUCHSTART: Touch::FeedDown(id, px); break;
                case EMSCRIPTEN_EVENT_TOUCHMOVE: Touch::FeedMove(id, px); break;
                default: Touch::FeedUp(id, px); break;
            }
        }
        return EM_TRUE;  // no scrolling, zooming or emulated mouse events
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* self) {
        auto* p = static_cast<BrowserPlatform*>(self);
        const Vector2 px = p->ToScreen(e->clientX, e->clientY);
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN && e->button == 0 && !p->mouseDown_) {
            p->mouseDown_ = true;
            Touch::FeedDown(0, px);
            return EM_TRUE;
        }
        if (!p->mouseDown_) return EM_FALSE;
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) Touch::FeedMove(0, px);
        if (type == EMSCRIPTEN_EVENT_MOUSEUP && e->button == 0) {
            p->mouseDown_ = false;
            Touch::FeedUp(0, px);
        }
        return EM_TRUE;
    }

    static EM_BOOL OnResize(int, const EmscriptenUiEvent*, void* self) {
        static_cast<BrowserPlatform*>(self)->resized_ = true;
        return EM_FALSE;
    }

    static EM_BOOL OnOrientation(int, const EmscriptenOrientationChangeEvent*, void* self) {
        static_cast<BrowserPlatform*>(self)->resized_ = true;
        return EM_FALSE;
    }

    std::function<void(float)> frame_;
    double last_ = 0;
    double left_ = 0, top_ = 0, scaleX_ = 1, scaleY_ = 1;
    bool resized_ = false;
    bool mouseDown_ = false;
};

}  // namespace

std::unique_ptr<Platform> Platform::CreateWindowed(World* world, const PlatformOptions& options, std::string& error) {
    auto p = std::make_unique<BrowserPlatform>(world);
    if (!p->Init(options, error)) return nullptr;
    return p;
}

}  // namespace burrow

/*
 * Keeps the list of live renderers and which one is active, owns the textures, queues UI triangles
 * and counts the cost of each draw around the backend's On... hooks. The static calls forward to
 * the active renderer, while the others act on the renderer they are called on. A frame runs
 * BeginFrame, then BeginCamera with its Draw and DrawMerged calls, then FlushUI and EndFrame. UI
 * can be queued before BeginFrame, as long as Time::frameCount stays the same until then.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace burrow {

Renderer* Renderer::instance_ = nullptr;

namespace {

// Never destroyed: meshes held in statics forget themselves at exit, after other statics are gone.
std::vector<Renderer*>& liveRenderers() {
    static auto* list = new std::vector<Renderer*>();
    return *list;
}

// Starts at 1, so the ownerId_ of 0 in a fresh Texture matches no renderer.
uint64_t nextRendererId = 1;

}  // namespace

// previous_ takes the old active renderer before the body overwrites instance_, which lets the
// destructor hand the role back.
Renderer::Renderer() : previous_(instance_), id_(nextRendererId++) {
    liveRenderers().push_back(this);
    instance_ = this;
}

Renderer::~Renderer() {
    auto& live = liveRenderers();
    std::erase(live, this);
    if (instance_ == this) {
        // previous_ is only compared with the live list here, not followed. If it is null or gone,
        // the newest live renderer takes over.
        bool previousAlive = std::find(live.begin(), live.end(), previous_) != live.end();
        instance_ = previousAlive ? previous_ : (live.empty() ? nullptr : live.back());
    }
    // Closes the gap in the chain: with A, B and C made in that order, destroying B points C at A,
    // so destroying C later makes A active.
    for (Renderer* r : live)
        if (r->previous_ == this) r->previous_ = previous_;
}

int Renderer::ScreenWidth() {
    return instance_ && instance_->width_ > 0 ? instance_->width_ : kDefaultScreenWidth;
}
int Renderer::ScreenHeight() {
    return instance_ && instance_->height_ > 0 ? instance_->height_ : kDefaultScreenHeight;
}

Texture* Renderer::CreateTexture(int w, int h, const uint8_t* rgba, bool linearFilter) {
    if (!instance_) {
        Debug::LogError("Renderer::CreateTexture: no active renderer");
        return nullptr;
    }
    return instance_->MakeTexture(w, h, rgba, linearFilter);
}

Texture* Renderer::MakeTexture(int w, int h, const uint8_t* rgba, bool linearFilter) {
    if (w < 1 || h < 1 || !rgba) {
        Debug::LogError("Renderer::CreateTexture: refused a " + std::to_string(w) + "x" + std::to_string(h) +
                        " texture" + (rgba ? "" : " without pixels"));
        return nullptr;
    }
    auto t = std::make_unique<Texture>();
    t->width = w;
    t->height = h;
    t->linear_ = linearFilter;
    t->ownerId_ = id_;
    // The upload runs before the texture joins the list, so one that throws leaves no entry
    // behind.
    OnUploadTexture(*t, rgba, true);
    textures_.push_back(std::move(t));
    return textures_.back().get();
}

// Left to derived constructors because a virtual call from the base constructor would reach the
// empty OnUploadTexture here, not the backend's.
void Renderer::CreateWhiteTexture() {
    const uint8_t white[4] = {255, 255, 255, 255};
    white_ = MakeTexture(1, 1, white, false);
}

void Renderer::UpdateTexture(Texture* texture, const uint8_t* rgba) {
    if (!instance_ || !texture || !rgba) return;
    // A texture's handle_ means something only to the backend that made it. The pixels must cover
    // the size given at creation, since an update does not change it.
    if (!instance_->Owns(texture)) {
        Debug::LogError("Renderer::UpdateTexture: the texture belongs to another renderer");
        return;
    }
    instance_->OnUploadTexture(*texture, rgba, false);
}

const Texture* Renderer::WhiteTexture() { return instance_ ? instance_->white_ : nullptr; }

void Renderer::DestroyTexture(Texture* texture) {
    // The white texture stays for the renderer's whole life, because QueueUI falls back on it.
    if (!texture || texture == white_) return;
    auto it =
        std::find_if(textures_.begin(), textures_.end(), [&](const auto& p) { return p.get() == texture; });
    if (it == textures_.end()) return;
    // The hook needs the texture still alive, so it runs before the erase that frees it.
    OnDestroyTexture(**it);
    textures_.erase(it);
}

void Renderer::ForgetMesh(const Mesh* mesh) {
    for (Renderer* r : liveRenderers()) r->OnForgetMesh(mesh);
}

void Renderer::SubmitUI(const Texture* tex, const UIVertex* vertices, int vertexCount,
                        const uint16_t* indices, int indexCount) {
    if (instance_) instance_->QueueUI(tex, vertices, vertexCount, indices, indexCount);
}

void Renderer::QueueUI(const Texture* tex, const UIVertex* vertices, int vertexCount, const uint16_t* indices,
                       int indexCount) {
    if (indexCount == 0) return;
    if (!vertices || !indices || vertexCount <= 0 || indexCount < 0 || indexCount % 3 != 0) {
        Debug::LogError("Renderer::SubmitUI: refused " + std::to_string(indexCount) + " indices over " +
                        std::to_string(vertexCount) + " vertices");
        return;
    }
    // Every index is checked before anything is appended, so a refused submission leaves the queue
    // as it was.
    for (int i = 0; i < indexCount; ++i)
        if (indices[i] >= vertexCount) {
            Debug::LogError("Renderer::SubmitUI: refused index " + std::to_string(indices[i]) + " of " +
                            std::to_string(vertexCount) + " vertices");
            return;
        }
    // Another renderer's texture is treated like a null one. Substituting before the batch test
    // lets both merge with neighbouring untextured triangles.
    if (!tex || !Owns(tex)) tex = white_;
    // Must come before base and first are taken, as it may empty the arrays they count.
    DropStaleUI();
    if (uiBatches_.empty()) uiFrame_ = Time::frameCount;
    uint32_t base = static_cast<uint32_t>(uiVertices_.size());
    int first = static_cast<int>(uiIndices_.size());
    uiVertices_.insert(uiVertices_.end(), vertices, vertices + vertexCount);
    // Indices become positions in the shared vertex array: with 4 vertices already queued, 0, 1, 2
    // turn into 4, 5, 6.
    for (int i = 0; i < indexCount; ++i) uiIndices_.push_back(base + indices[i]);
    // Only the last batch may grow, which keeps submission order: textures A, A, B, A give three
    // batches.
    if (!uiBatches_.empty() && uiBatches_.back().texture == tex)
        uiBatches_.back().indexCount += indexCount;
    else
        uiBatches_.push_back({tex, first, indexCount});
}

void Renderer::FlushUI() {
    if (uiBatches_.empty()) return;
    OnDrawUI(uiVertices_, uiIndices_, uiBatches_);
    stats_.drawCalls += static_cast<int>(uiBatches_.size());
    stats_.uiDrawCalls += static_cast<int>(uiBatches_.size());
    stats_.triangles += static_cast<int>(uiIndices_.size() / 3);
    uiVertices_.clear();
    uiIndices_.clear();
    uiBatches_.clear();
}

void Renderer::DropStaleUI() {
    // UI queued in frame 7 survives a BeginFrame of frame 7 and is dropped in frame 8. One stamp
    // covers the whole queue, since older UI is dropped before new UI joins.
    if (uiBatches_.empty() || uiFrame_ == Time::frameCount) return;
    uiVertices_.clear();
    uiIndices_.clear();
    uiBatches_.clear();
}

void Renderer::BeginFrame() {
    stats_ = RenderStats();
    DropStaleUI();
    ++framesDrawn_;
    OnBeginFrame();
}

void Renderer::EndFrame() { OnEndFrame(); }

void Renderer::BeginCamera(const CameraPass& pass) { OnBeginCamera(pass); }

void Renderer::Draw(const Mesh& mesh, const Material& material, const InstanceData* instances, int count) {
    if (count <= 0 || mesh.triangles.empty()) return;
    OnDraw(mesh, material, instances, count);
    stats_.drawCalls += 1;
    stats_.instances += count;
    // Two triangles drawn with 50 instances count as one call, 50 instances and 100 triangles.
    stats_.triangles += static_cast<int>(mesh.triangles.size() / 3) * count;
}

void Renderer::DrawMerged(const Mesh& merged, const Material& material, const InstanceData& instance,
                          int objects) {
    if (objects <= 0 || merged.triangles.empty()) return;
    OnDraw(merged, material, &instance, 1);
    stats_.drawCalls += 1;
    // The merged mesh already holds each object's triangles, so they are not multiplied: 30
    // objects of 12 triangles count as one call, 30 instances and 360 triangles.
    stats_.instances += objects;
    stats_.triangles += static_cast<int>(merged.triangles.size() / 3);
}

}  // namespace burrow

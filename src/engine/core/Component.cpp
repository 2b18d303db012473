/*
 * Ties each component to one lifetime slot from construction to destruction, and passes changes of
 * the enabled flag on to the World, which drives the callbacks.
 */
#include "engine/core/Component.h"

#include "engine/core/Lifetime.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace burrow {

Component::Component() : lifeSlot_(Lifetimes::Acquire()) {}

Component::~Component() { Lifetimes::Release(lifeSlot_); }

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Before attachment there is no World to tell, so only the flag is kept.
    if (gameObject) gameObject->world()->RefreshLifecycle(this);
}

const char* Component::TypeName() const { return type_ ? type_->name.c_str() : "Component"; }

int Component::ExecutionOrder() const { return type_ ? type_->executionOrder : 0; }

}  // namespace burrow

#include "feedback/FeedbackModule.h"

#include "engine/core/TypeRegistry.h"
#include "feedback/ShakeTransform.h"

namespace burrow {

void RegisterFeedbackComponents() {
    TypeRegistry::Register<ShakeTransform>("ShakeTransform", 200);
}

}  // namespace burrow

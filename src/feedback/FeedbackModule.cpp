/*
 * Registers the components in one explicit call. The name strings are literals, independent of the
 * C++ names, so renaming a class leaves its registered name as it was.
 */
#include "feedback/FeedbackModule.h"

#include "engine/core/TypeRegistry.h"
#include "feedback/SettingsPanel.h"
#include "feedback/ShakeTransform.h"
#include "feedback/SwitchToggle.h"
#include "feedback/TapsHandler.h"

namespace burrow {

void RegisterFeedbackComponents() {
    TypeRegistry::Register<ShakeTransform>("ShakeTransform", 200);
    TypeRegistry::Register<SwitchToggle>("SwitchToggle", 200);
    TypeRegistry::Register<TapsHandler>("TapsHandler", 200);
    TypeRegistry::Register<SettingsPanel>("SettingsPanel", 200);
}

}  // namespace burrow

/*
 * Registers the services' two components by name, which must happen before anything looks them up
 * there.
 */
#include "services/ServicesModule.h"

#include "engine/core/TypeRegistry.h"
#include "services/AdOverlay.h"
#include "services/GameAnalytic.h"

namespace burrow {

void RegisterServicesComponents() {
    TypeRegistry::Register<GameAnalytic>("GameAnalytic", 200);
    TypeRegistry::Register<AdOverlay>("AdOverlay", 200);
}

}  // namespace burrow

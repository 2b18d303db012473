// The characters folder's component classes, registered by name for scenes and templates.
#pragma once

namespace burrow {

void RegisterCharactersComponents();

}  // namespace burrow

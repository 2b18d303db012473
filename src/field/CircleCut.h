// An authored disc pre-dug into the field at every level build.
#pragma once

#include "field/GrassUtility.h"

namespace burrow {

class GrassFieldManager;

class CircleCut : public GrassUtility {
public:
    float CutRaduis = 1;                      // world units
    GrassFieldManager* grassField = nullptr;  // the manager of the last cut

    void OnGrassManagerInitiated() override { DoCut(); }
    void DoCut();
    void Reflect(Reflector& r) override;
};

}  // namespace burrow

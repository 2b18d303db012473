// The common base of every character that can be killed: guys and enemies. Level elements that
// kill without caring about the side (hazards, cube blocks) call DoDestroy through it.
#pragma once

#include "engine/core/Component.h"

namespace burrow {

class Entitie : public Component {
public:
    // `sender` killed this entity's opponent.
    virtual void KillCallBack(Entitie* sender) { (void)sender; }
    // Kills this entity; soundIndex 0 asks for the Smash sound, anything else for Hit.
    virtual void DoDestroy(bool withHitSound, int soundIndex) {
        (void)withHitSound;
        (void)soundIndex;
    }
};

}  // namespace burrow

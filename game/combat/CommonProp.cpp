/*
 * Puts every listed body to sleep on Awake, skipping empty references.
 */
#include "game/combat/CommonProp.h"

REGISTER_COMPONENT(CommonProp);

void CommonProp::Awake() {
    for (const Ref<Rigidbody>& body : rigidbodies)
        if (body) body->Sleep();
}

/*
 * Links each bone of a list to the one before it through a JiggleNode, so a movement of the root
 * travels down the chain.
 */
#include "game/combat/JiggleManager.h"

#include "game/combat/JiggleNode.h"

#include <string>

REGISTER_COMPONENT(JiggleManager);

void JiggleManager::Visit(Archive& a) {
    a("stiffness", stiffness)("damping", damping)("boneChain", boneChain);
}

void JiggleManager::AutoSetup() {
    if (boneChain.size() < 2) {
        Log::Warning("Hãy kéo các đốt xương vào danh sách boneChain (từ gốc đến ngọn)!");
        return;
    }
    // The root gets no node: bones A, B, C make B follow A and C follow B.
    for (std::size_t i = 1; i < boneChain.size(); ++i) {
        Transform* bone = boneChain[i].get();
        if (!bone) continue;
        JiggleNode* node = bone->gameObject()->GetComponent<JiggleNode>();
        // An existing node is reused, so running the setup again updates the chain instead of
        // adding a second spring.
        if (!node) node = bone->gameObject()->AddComponent<JiggleNode>();
        node->stiffness = stiffness;
        node->damping = damping;
        node->Setup(boneChain[i - 1].get());
    }
    Log::Info("Đã Setup xong hiệu ứng nảy cho " + std::to_string(boneChain.size() - 1) + " đốt xương!");
}

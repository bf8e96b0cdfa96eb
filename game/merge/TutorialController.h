#pragma once
// The merge tutorial, once, at level 2: a hand on the buy button until the first purchase, then a hand
// sliding from one item to another until the first merge.
#include "game/Common.h"
#include "game/flow/FlowHooks.h"
#include "game/foundation/Singleton.h"

namespace Merge3D {
class GridManager;
}

class TutorialController : public MySingleton<TutorialController> {
public:
    COMPONENT_TYPE(TutorialController)

    Ref<GameObject> hand;   // in the board's world: the merge step
    Ref<GameObject> handUI; // on the buy button
    Ref<Merge3D::GridManager> gridManager;
    Tween tutorialMerge;
    Ref<Transform> startLoc;
    Ref<Transform> endLoc;

    // Every lobby arrival.
    void Init() override { CheckTutorial(); }
    void CheckTutorial();
    void StartTutorialBuy();
    void CancelBuyTutorial();
    void StartTutorialMerge();
    void StartTutorialMerge(Transform* start, Transform* end);
    void CancelMergeTutorial();

    void Visit(Archive& a) override;

protected:
    void Awake() override;
    void OnDisable() override;

private:
    void Hide();
};

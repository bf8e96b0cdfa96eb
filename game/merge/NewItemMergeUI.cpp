/*
 * Shows the new item and holds the close button back until the pop-in sequence has played. Open
 * activates the object first, resets each part to its hidden state, then builds the sequence;
 * closing just deactivates the object.
 */
#include "game/merge/NewItemMergeUI.h"

REGISTER_COMPONENT(NewItemMergeUI);

void NewItemMergeUI::Visit(Archive& a) {
    a("transforms", transforms);
    a("closeBtn", closeBtn);
    a("itemImg", itemImg);
    a("bgImg", bgImg);
}

void NewItemMergeUI::OnEnable() {
    if (Button* button = closeBtn.get()) button->onClick.AddListener(this, &NewItemMergeUI::CloseButton);
}

void NewItemMergeUI::OnDisable() {
    if (Button* button = closeBtn.get()) button->onClick.RemoveListener(this, &NewItemMergeUI::CloseButton);
}

void NewItemMergeUI::CloseButton() { gameObject()->SetActive(false); }

void NewItemMergeUI::Open(Sprite* item) {
    gameObject()->SetActive(true);
    if (Image* image = itemImg.get()) image->SetSprite(item);
    Button* button = closeBtn.get();
    if (button) button->SetInteractable(false);
    Image* bg = bgImg.get();
    if (bg) bg->SetColor(Color(0, 0, 0, 0));
    for (const Ref<Transform>& t : transforms)
        if (Transform* part = t.get()) part->SetLocalScale(Vector3::zero);

    // A sequence left from an earlier Open would animate the same parts and could enable the close
    // button too early.
    popIn.Kill();
    popIn = Tweens::Sequence();
    if (bg) popIn.Insert(0, UiTweens::Fade(bg, 0.95f, 0.2f));
    // Parts start 0.2 s apart and overlap: the third starts at 0.4 s and ends at 0.85 s. A null
    // part leaves its slot as a pause.
    for (std::size_t i = 0; i < transforms.size(); ++i)
        if (Transform* part = transforms[i].get())
            popIn.Insert(0.2f * static_cast<float>(i), Tweens::Scale(part, Vector3::one, 0.45f).SetEase(Ease::OutBack));
    Ref<Button> close = button;
    popIn.AppendCallback([close] {
        if (Button* b = close.get()) b->SetInteractable(true);
    });
    popIn.SetLink(gameObject());
}

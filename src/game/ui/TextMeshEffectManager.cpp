/*
 * Shows short texts that rise through the world and are then reused. Start builds a pool whose
 * objects copy the template label's look, and DoAnimation takes one, colours it and hands it to
 * DoMoveY. That function tweens the height and calls back at the end, which returns the object to
 * the pool. Start must have run with a template set, or DoAnimation does nothing.
 */
#include "game/ui/TextMeshEffectManager.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/pool/ObjectPool.h"
#include "engine/render/Billboard.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace lurk {

// `yOffset` is the final world height here, not a distance: a label at y = 2 given 3 rises by 1.
void TextMeshExtend::DoMoveY(Text* textMesh, const std::string& text, float yOffset, float timeAnimation,
                             std::function<void()> actionOnDone) {
  if (textMesh == nullptr) return;
  textMesh->SetText(text);
  Transform* t = textMesh->transform();
  World& world = textMesh->world();
  const float from = t->position().y;
  world.tweens()
      .To(from, yOffset, timeAnimation,
          [t](float y) {
            // The position is read again on each step, so only y is driven and changes made to x
            // or z meanwhile survive.
            glm::vec3 p = t->position();
            p.y = y;
            t->SetPosition(p);
          })
      .SetEase(Ease::OutQuad)
      .SetTarget(t)
      .OnComplete([done = std::move(actionOnDone)] {
        if (done) done();
      });
}

// Defined here, where ObjectPool is a complete type; the header only declares it, and the
// unique_ptr needs the full type to delete it.
TextMeshEffectManager::TextMeshEffectManager() = default;
TextMeshEffectManager::~TextMeshEffectManager() = default;

void TextMeshEffectManager::Start() {
  if (textMesh == nullptr) return;
  // The pool may build objects long after Start, so the template is held by a checked reference.
  // If it is gone, new copies keep their components' default look.
  Ref<Text> tmpl(textMesh);
  pool_ = std::make_unique<ObjectPool>(scene(), gameObject()->name + " texts",
                                       [tmpl](Scene& scene, Transform* holder) {
                                         GameObject* go = scene.CreateGameObject("FloatingText", holder);
                                         auto* rect = go->AddComponent<RectTransform>();
                                         auto* canvas = go->AddComponent<Canvas>();
                                         canvas->renderMode = CanvasRenderMode::WorldSpace;
                                         go->AddComponent<Billboard>();
                                         auto* text = go->AddComponent<Text>();
                                         if (const Text* t = tmpl.Get()) {
                                           text->fontSize = t->fontSize;
                                           text->color = t->color;
                                           text->outlineWidth = t->outlineWidth;
                                           text->outlineColor = t->outlineColor;
                                           text->alignment = t->alignment;
                                           text->font = t->font;
                                           if (const RectTransform* r = t->GetComponent<RectTransform>())
                                             rect->sizeDelta = r->sizeDelta;
                                           go->transform().localScale = t->transform()->localScale;
                                         }
                                         return go;
                                       });
  // Makes the first copies up front, 10 by default, to spare the first texts the cost of creation.
  pool_->Prewarm(initialPoolSize);
  // The template is only a model for the copies and must not appear in the stage itself.
  textMesh->gameObject()->SetActive(false);
}

void TextMeshEffectManager::DoAnimation(const std::string& text, glm::vec4 color, glm::vec3 startPos) {
  DoAnimation(text, color, startPos, moveYOffset, timeAnimation);
}

void TextMeshEffectManager::DoAnimation(const std::string& text, glm::vec4 color, glm::vec3 startPos,
                                        float yOffset, float time) {
  if (!pool_) return;
  GameObject* go = pool_->Spawn(transform(), startPos);
  if (go == nullptr) return;
  Text* label = go->GetComponent<Text>();
  // Set on every use, since a reused object still carries the colour of its previous text.
  label->color = color;
  ObjectPool* pool = pool_.get();
  Ref<GameObject> copy(go);
  Ref<TextMeshEffectManager> self(this);
  // Adds the offset to the start height because DoMoveY expects a target: a start of 2 and an
  // offset of 1 give 3.
  TextMeshExtend::DoMoveY(label, text, startPos.y + yOffset, time, [self, pool, copy] {
    // `pool` is a raw pointer owned by the manager, so `self` must be alive before it is touched.
    // The copy is checked too, as it may be destroyed while rising.
    if (self && copy) pool->Despawn(copy.Get());
  });
}

}  // namespace lurk

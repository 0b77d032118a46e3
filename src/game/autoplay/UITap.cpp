#include "game/autoplay/UITap.h"

#include "engine/object/GameObject.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UISystem.h"

namespace lurk {

UITapCheck CheckTap(World& world, const GameObject* object) {
  if (object == nullptr) return UITapCheck::Missing;
  UISystem* ui = UISystem::Find(world);
  if (ui == nullptr || !ui->IsVisible(*object)) return UITapCheck::Hidden;
  const Selectable* s = object->GetComponent<Selectable>();
  if ((s != nullptr && !s->IsInteractable()) || !CanvasGroupsAllowInteraction(*object)) {
    return UITapCheck::NotInteractable;
  }
  return UITapCheck::Ready;
}

bool TapIfReady(World& world, GameObject* object) {
  if (CheckTap(world, object) != UITapCheck::Ready) return false;
  UISystem::Find(world)->Tap(*object);
  return true;
}

}  // namespace lurk

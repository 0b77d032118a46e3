/*
 * Builds a tree of scene objects for a figure and switches its clothing by hiding and showing
 * them. Build makes the model with its animator and rig first, because each part with a mesh is
 * attached to that rig as it is created. Every outfit, hat and weapon is made once, up front and
 * inactive, so Dress only flips active flags and sets the body's colour.
 */
#include "game/look/FigureModel.h"

#include <string>

#include "engine/anim/Animator.h"
#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/look/FigureParts.h"
#include "game/look/FigureRig.h"

namespace lurk {

namespace {

GameObject* Part(Scene& scene, Transform* parent, const std::string& name, MeshPtr mesh, glm::vec4 colour,
                 FigureRig* rig) {
  GameObject* go = scene.CreateGameObject(name, parent);
  // Without a mesh the object gets no renderer and serves as a bare node: the three groups, and
  // the hat "none".
  if (mesh) rig->Attach(go->AddComponent<MeshRenderer>(std::move(mesh), Material::Make(colour, name)));
  return go;
}

void Fill(std::vector<GameObject*>& out, Scene& scene, Transform* parent, const std::vector<std::string>& ids,
          MeshPtr (*make)(const std::string&, glm::vec4&), FigureRig* rig) {
  for (const std::string& id : ids) {
    glm::vec4 colour(1.0f);
    // Kept apart from the Part call, since make writes the colour that Part then takes by value.
    MeshPtr mesh = make(id, colour);
    GameObject* part = Part(scene, parent, id, std::move(mesh), colour, rig);
    part->SetActive(false);
    out.push_back(part);
  }
}

void ShowOnly(const std::vector<GameObject*>& parts, const std::string& name) {
  for (GameObject* p : parts) {
    // The object's name is its catalogue id, so renaming a part would make it impossible to show.
    if (p != nullptr) p->SetActive(p->name == name);
  }
}

}  // namespace

FigureModel FigureModel::Build(Scene& scene, Transform* parent,
                               std::shared_ptr<const AnimatorController> graph) {
  FigureModel f;
  f.model = scene.CreateGameObject("Model", parent);
  f.animator = f.model->AddComponent<Animator>(std::move(graph));
  f.rig = f.model->AddComponent<FigureRig>();
  f.rig->animator = f.animator;
  f.figure =
      Part(scene, &f.model->transform(), "Figure", FigureParts::Body(), {0.78f, 0.16f, 0.24f, 1.0f}, f.rig);
  f.body = f.figure->GetComponent<MeshRenderer>();
  Part(scene, &f.figure->transform(), "Face", FigureParts::Face({1.0f, 0.45f, 0.3f, 1.0f}), glm::vec4(1.0f),
       f.rig);
  GameObject* outfits = Part(scene, &f.figure->transform(), "Outfits", nullptr, {}, f.rig);
  Fill(f.outfits, scene, &outfits->transform(), FigureParts::OutfitIds(), &FigureParts::Outfit, f.rig);
  GameObject* hats = Part(scene, &f.figure->transform(), "Hats", nullptr, {}, f.rig);
  Fill(f.hats, scene, &hats->transform(), FigureParts::HatIds(), &FigureParts::Hat, f.rig);
  GameObject* hand = Part(scene, &f.figure->transform(), "RightHand", nullptr, {}, f.rig);
  Fill(f.weapons, scene, &hand->transform(), FigureParts::WeaponIds(), &FigureParts::Weapon, f.rig);
  return f;
}

void FigureModel::Dress(const std::string& outfit, const std::string& hat, const std::string& weapon,
                        glm::vec4 colour) const {
  ShowOnly(outfits, outfit);
  ShowOnly(hats, hat);
  ShowOnly(weapons, weapon);
  // Only the body's material changes; the face keeps its own white one, so its vertex colours stay
  // as they were built.
  if (body != nullptr && body->material) body->material->color = colour;
}

}  // namespace lurk

/*
 * Builds two particle-and-mesh effects from one shared recipe: an inactive root carrying the spark
 * emitter, with a rim and a core child drawn in unlit materials. The two public methods differ
 * only in name, colours and spark rate. The root comes back switched off, so nothing shows until
 * it is activated.
 */
#include "game/gameplay/PortalEffects.h"

#include "engine/object/Scene.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleEmitter.h"
#include "engine/render/ProceduralMesh.h"

namespace lurk {

namespace {

GameObject* Portal(Scene& scene, Transform* holder, const char* name, glm::vec4 rim, glm::vec4 core,
                   glm::vec4 spark, float rate) {
  GameObject* root = scene.CreateGameObject(name, holder);
  root->SetActive(false);
  // Both meshes are made once, on the first call, and shared by later effects; the materials are
  // new each time.
  static const MeshPtr ring = ProceduralMesh::Cylinder(0.75f, 0.04f, 24);
  static const MeshPtr disc = ProceduralMesh::Cylinder(0.6f, 0.05f, 24);
  GameObject* rimObject = scene.CreateGameObject("Rim", &root->transform());
  rimObject->transform().localPosition = {0.0f, 0.02f, 0.0f};
  auto rimMat = Material::Make(rim, std::string(name) + "Rim");
  rimMat->unlit = true;
  rimObject->AddComponent<MeshRenderer>(ring, rimMat);
  GameObject* coreObject = scene.CreateGameObject("Core", &root->transform());
  // The smaller disc sits 0.02 higher than the ring, so the ring shows as a band around it.
  coreObject->transform().localPosition = {0.0f, 0.04f, 0.0f};
  auto coreMat = Material::Make(core, std::string(name) + "Core");
  coreMat->unlit = true;
  coreObject->AddComponent<MeshRenderer>(disc, coreMat);
  auto* sparks = root->AddComponent<ParticleEmitter>();
  sparks->rate = rate;
  sparks->lifetime = 0.7f;
  sparks->speed = 2.2f;
  sparks->spread = 0.35f;
  sparks->gravity = {0.0f, 0.5f, 0.0f};
  sparks->startColor = spark;
  sparks->endColor = glm::vec4(spark.r, spark.g, spark.b, 0.0f);
  // At the higher rate, 60 sparks a second living 0.7 s make about 42 alive at once, just under
  // this cap.
  sparks->maxParticles = 48;
  return root;
}

}  // namespace

GameObject* PortalEffects::VentPortal(Scene& scene, Transform* holder) {
  return Portal(scene, holder, "VentPortalEfx", {0.62f, 0.3f, 0.95f, 1.0f}, {0.05f, 0.03f, 0.1f, 1.0f},
                {0.8f, 0.55f, 1.0f, 1.0f}, 40.0f);
}

GameObject* PortalEffects::CleanPortal(Scene& scene, Transform* holder) {
  return Portal(scene, holder, "CleanPortalEfx", {0.3f, 0.95f, 1.0f, 1.0f}, {0.75f, 0.98f, 1.0f, 1.0f},
                {0.9f, 1.0f, 1.0f, 1.0f}, 60.0f);
}

}  // namespace lurk

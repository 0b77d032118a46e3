#include "game/shop/ShopPanels.h"

#include <vector>

#include "engine/object/GameObject.h"
#include "engine/object/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopBalance.h"
#include "game/shop/ShopKind.h"
#include "game/shop/ShopPopup.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIKit.h"

namespace lurk {

namespace {

using namespace kit;

constexpr glm::vec4 kSheet = WithAlpha(kPanel, 0.97f);
constexpr glm::vec4 kEquipped{0.2f, 0.45f, 0.85f, 1.0f};
// The coin drawn on a coloured button (a price, the coins for a video), paler so it reads on it.
constexpr glm::vec4 kCoinOnGold{1.0f, 0.93f, 0.6f, 1.0f};
constexpr glm::vec2 kCardSize{280.0f, 420.0f};

// The shops' labels keep a thinner outline than the screens.
Text* ShopLabel(GameObject* go, float size, glm::vec4 color = kWhite) { return Label(go, size, color, 3.0f); }

// One item card: the picture (a figure for skins, a weapon plate for weapons), the name and the
// price, equip and equipped controls stacked at the bottom (only one shows at a time).
template <typename Btn>
GameObject* BuildCard(Scene& scene, Transform* holder, bool figure) {
  GameObject* root = scene.CreateGameObject("ItemButton", holder);
  root->SetActive(false);  // wakes when the pool hands it out, with every field in place
  auto* rt = root->AddComponent<RectTransform>();
  rt->sizeDelta = kCardSize;
  Panel(root, kCard, 32);
  auto* card = root->AddComponent<Btn>();

  GameObject* picture = Node(root, "Picture", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -125}, {200, 200});
  picture->AddComponent<Image>()->color = {0, 0, 0, 0};  // the whole square takes the tap
  card->btnPreview = picture->AddComponent<Button>();
  if (figure) {
    // The real figure in the skin, drawn when the card is filled.
    GameObject* body = Node(picture, "Body", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {210, 210});
    card->imgMain = body->AddComponent<Image>();
    card->imgMain->raycastTarget = false;
  } else {
    card->imgMain = Panel(Fill(picture, "Plate"), kWhite, 40);
    card->imgMain->raycastTarget = false;
    // The weapon's own mesh on the plate, drawn when the card is filled.
    card->imgWeapon = Fill(picture, "Weapon")->AddComponent<Image>();
    card->imgWeapon->raycastTarget = false;
  }
  GameObject* name = Node(root, "Name", {0.5f, 0.0f}, {0.5f, 0.0f}, {0, 150}, {260, 60});
  card->txtName = ShopLabel(name, 44);

  const glm::vec2 bottom{0.5f, 0.0f};
  card->btnGold = TextButton(root, "Gold", Anchor::At(bottom), {0, 62}, {250, 90}, kGold, "", 48, kShopButton,
                             &card->txtGold);
  // The price sits right of a coin.
  Icon(card->btnGold->gameObject(), "Coin", Anchor::At(0.0f, 0.5f), {46, 0}, 56, "coin", kCoinOnGold);
  Text* price = card->txtGold;
  price->GetComponent<RectTransform>()->anchoredPosition = {28, 0};
  card->btnEquipe =
      TextButton(root, "Equip", Anchor::At(bottom), {0, 62}, {250, 90}, kGreen, "EQUIP", 44, kShopButton);
  card->btnEquiped = TextButton(root, "Equipped", Anchor::At(bottom), {0, 62}, {250, 90}, kEquipped, "IN USE",
                                44, kShopButton);
  card->btnEquiped->interactable = false;
  return root;
}

template <typename Asset, typename Popup, typename Btn>
Popup* BuildShop(GameObject* canvas) {
  using Kind = ShopKind<Asset>;
  GameObject* root = Fill(canvas, Kind::kObjectName);
  root->SetActive(false);  // fields first, then it wakes
  auto* popup = root->AddComponent<Popup>();
  auto* anim = Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::SlideIn,
                        UIAnimation::Type::SlideOut);
  anim->startPos = UIAnimation::MovePosition::BottomScreenEdge;
  anim->endPos = UIAnimation::MovePosition::BottomScreenEdge;

  GameObject* sheet = Node(root, "Sheet", {0, 0}, {1, 0}, {0, 560}, {0, 1120});
  Panel(sheet, kSheet, 56);
  GameObject* heading = Node(sheet, "Title", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, -100}, {700, 100});
  ShopLabel(heading, 80, kGold)->SetText(Kind::kTitle);

  GameObject* viewport = Node(sheet, "Viewport", {0, 0}, {1, 1}, {0, -70}, {-60, -200});
  viewport->AddComponent<RectMask2D>();
  viewport->AddComponent<Image>()->color = {0, 0, 0, 0};  // takes the drags
  GameObject* items = Node(viewport, "Items", {0, 1}, {1, 1}, {0, 0}, {0, 0});
  auto* itemsRect = items->GetComponent<RectTransform>();
  itemsRect->pivot = {0.5f, 1.0f};
  auto* grid = items->AddComponent<GridLayoutGroup>();
  grid->cellSize = kCardSize;
  grid->spacing = {24, 30};
  grid->constraintCount = 3;
  grid->padding = {0, 0, 10, 40};
  grid->childAlignment = TextAnchor::UpperCenter;
  items->AddComponent<ContentSizeFitter>()->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  auto* scroll = viewport->AddComponent<ScrollRect>();
  scroll->content = itemsRect;
  scroll->viewport = viewport->GetComponent<RectTransform>();
  scroll->horizontal = false;
  popup->stagesRect = itemsRect;
  popup->uiBtnPrefab = [](Scene& scene, Transform* holder) {
    return BuildCard<Btn>(scene, holder, Kind::kFigures);
  };

  const glm::vec2 top{0.0f, 1.0f};
  popup->btnBack =
      TextButton(sheet, "Back", Anchor::At(top), {150, 0}, {240, 110}, kRed, "BACK", 50, kShopButton);
  // The balance, between the two buttons on the sheet's edge.
  GameObject* balance = Node(sheet, "Balance", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {300, 100});
  Panel(balance, WithAlpha(kInk, 0.92f), 40);
  Icon(balance, "coin", Anchor::At(0.0f, 0.5f), {50, 0}, 64, "coin", kGold);
  GameObject* amount = Node(balance, "Amount", {0, 0}, {1, 1}, {30, 0}, {-70, 0});
  auto* shownBalance = balance->AddComponent<ShopBalance>();
  shownBalance->label = ShopLabel(amount, 54, kGold);
  // Coins for a video: play icon, "+200", coin.
  Text* status = nullptr;
  popup->coinGetWatchAVideoButton = TextButton(sheet, "WatchVideo", Anchor::At(1.0f, 1.0f), {-170, 0},
                                               {290, 110}, kGreen, "", 50, kShopButton, &status);
  popup->coinGetWatchAVideoStatus = status;
  status->GetComponent<RectTransform>()->sizeDelta = {-150, 0};
  GameObject* video = popup->coinGetWatchAVideoButton->gameObject();
  Icon(video, "play", Anchor::At(0.0f, 0.5f), {46, 0}, 60, "play");
  Icon(video, "coin", Anchor::At(1.0f, 0.5f), {-44, 0}, 56, "coin", kCoinOnGold);
  root->SetActive(true);
  return popup;
}

}  // namespace

PopupSkin* BuildSkinPopup(GameObject* canvas) { return BuildShop<SkinsAsset, PopupSkin, UISkinBtn>(canvas); }

PopupWeapon* BuildWeaponPopup(GameObject* canvas) {
  return BuildShop<WeaponsAsset, PopupWeapon, UIWeaponBtn>(canvas);
}

}  // namespace lurk

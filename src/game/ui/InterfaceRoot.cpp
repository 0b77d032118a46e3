#include "game/ui/InterfaceRoot.h"

#include "engine/app/World.h"
#include "engine/object/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/ProceduralSprites.h"
#include "engine/ui/Text.h"
#include "game/ui/InterfaceScale.h"
#include "game/ui/JoystickView.h"
#include "game/ui/PopupMessage.h"
#include "game/ui/SeeThroughOverImpostor.h"
#include "game/ui/ToastCenter.h"
#include "game/ui/UIAnimation.h"
#include "game/ui/UIKit.h"
#include "game/ui/UIManager.h"
#include "game/ui/UIToast.h"

namespace lurk {

namespace {

using namespace kit;

// These popups keep a thinner outline than the screens.
constexpr float kOutline = 3.0f;
// Where the toast strip hangs, from the top edge: below the top row of buttons, and during a stage
// below the counters' strip (which ends 285 units down; the panel starts 30 below the strip) as well.
constexpr float kStripTop = 200.0f;
constexpr float kPlayStripTop = 280.0f;

Button* MakeButton(GameObject* parent, const char* name, glm::vec2 pos, glm::vec4 color, Text** label) {
  return TextButton(parent, name, Anchor::At(0.5f, 0.0f), pos, {340, 130}, color, "", 56, {36, kOutline},
                    label);
}

void BuildToast(GameObject* canvas) {
  GameObject* root = Node(canvas, "Toast", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  auto* toast = root->AddComponent<UIToast>();
  toast->mainTransform = root->GetComponent<RectTransform>();
  // The strip rests just below the top row of buttons (pause, settings, coin counter), so a toast
  // never covers them, and waits above the screen. Only the strip takes taps (it closes the toast):
  // the rest of the screen stays live while a toast is up.
  GameObject* lane = Node(root, "Lane", {0.0f, 1.0f}, {1.0f, 1.0f}, {0, -kStripTop}, {0, 0});
  toast->lane = lane->GetComponent<RectTransform>();
  toast->laneTop = kStripTop;
  toast->playLaneTop = kPlayStripTop;
  GameObject* start = Node(lane, "StartPos", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, kStripTop + 260}, {10, 10});
  toast->contentStartPos = start->GetComponent<RectTransform>();
  GameObject* strip = Node(lane, "Strip", {0.5f, 1.0f}, {0.5f, 1.0f}, {0, 0}, {900, 170});
  strip->GetComponent<RectTransform>()->pivot = {0.5f, 1.0f};
  toast->contentTransform = strip->GetComponent<RectTransform>();
  GameObject* content = Node(strip, "Content", {0, 0}, {1, 1}, {0, -15}, {0, -30});
  SeeThroughOverImpostor::Mark(strip, content->GetComponent<RectTransform>());
  Panel(content, kPanel, 40);
  toast->contents = content->AddComponent<CanvasGroup>();
  // Up while a loading toast shows: a thin busy line under the message. It takes no taps, so
  // play, the attack buttons and the menus never wait on a toast.
  GameObject* busy = Node(content, "Busy", {0.1f, 0.0f}, {0.9f, 0.0f}, {0, 12}, {0, 6});
  busy->AddComponent<LayoutElement>()->ignoreLayout = true;
  Image* line = Panel(busy, WithAlpha(kGold, 0.8f), 3);
  line->raycastTarget = false;
  toast->deActive = busy;
  auto* row = content->AddComponent<HorizontalLayoutGroup>();
  row->padding = {30, 30, 20, 20};
  row->spacing = 24;
  row->childAlignment = TextAnchor::MiddleLeft;
  toast->horizontalLayoutGroup = row;
  GameObject* icon = Node(content, "Icon", {0, 0}, {0, 0}, {0, 0}, {110, 110});
  toast->iconImage = icon->AddComponent<Image>();
  toast->iconImage->preserveAspect = true;
  toast->iconImage->color = kGold;
  toast->iconLoading = ProceduralSprites::Icon("work");
  toast->iconNotification = ProceduralSprites::Icon("notification");
  toast->iconError = ProceduralSprites::Icon("error");
  toast->iconUnlock = ProceduralSprites::Icon("unlock");
  toast->iconTip = ProceduralSprites::Icon("tip");
  toast->soundNotification = "sfx_toast_notification";
  toast->soundError = "sfx_toast_error";
  toast->soundUnlock = "sfx_toast_unlock";
  GameObject* message = Node(content, "Message", {0, 0}, {0, 0}, {0, 0}, {780, 130});
  toast->message = Label(message, 46, kWhite, kOutline);
  toast->message->alignment = TextAnchor::MiddleLeft;
  GameObject* close = Node(content, "Close", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  close->AddComponent<LayoutElement>()->ignoreLayout = true;
  close->AddComponent<Image>()->color = {0, 0, 0, 0};
  toast->closeButton = close->AddComponent<Button>();
}

void BuildPopup(GameObject* canvas) {
  GameObject* root = Node(canvas, "PopupMessage", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  Animated(root, UIAnimation::NavigationType::Popup, UIAnimation::Type::FadeIn, UIAnimation::Type::FadeOut);
  root->AddComponent<Image>()->color = kDim;  // dims and blocks the stage
  auto* popup = root->AddComponent<PopupMessage>();
  GameObject* box = Node(root, "Box", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {900, 720});
  Panel(box, kPanel, 48);
  GameObject* title = Node(box, "Title", {0, 1}, {1, 1}, {0, -90}, {-80, 120});
  popup->title = Label(title, 72, kGold, kOutline);
  GameObject* message = Node(box, "Message", {0, 0}, {1, 1}, {0, 30}, {-100, -360});
  popup->message = Label(message, 46, kWhite, 0.0f);
  popup->confirmButton = MakeButton(box, "ConfirmButton", {-200, 120}, kGreen, &popup->confirmLabel);
  popup->cancelButton = MakeButton(box, "CancelButton", {200, 120}, kRed, &popup->cancelLabel);
}

void BuildToastCenter(GameObject* canvas) {
  GameObject* root = Node(canvas, "ToastCenter", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {1000, 260});
  auto* toast = root->AddComponent<ToastCenter>();
  GameObject* text = Node(root, "Message", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  toast->message = Label(text, 130, toast->textColor, 7.0f);
  toast->message->raycastTarget = false;
  SeeThroughOverImpostor::Mark(text);
}

}  // namespace

GameObject* BuildInterfaceRoot(World& world) {
  GameObject* canvas = world.scene().CreateGameObject("Canvas");
  canvas->AddComponent<Canvas>();
  canvas->AddComponent<InterfaceScaler>();
  canvas->AddComponent<UIManager>();
  canvas->AddComponent<SeeThroughOverImpostor>();  // before the pieces it fades are built
  GameObject* joystick = Node(canvas, "Joystick", {0, 0}, {1, 1}, {0, 0}, {0, 0});
  joystick->AddComponent<JoystickView>();
  BuildPopup(canvas);
  BuildToastCenter(canvas);
  BuildToast(canvas);
  return canvas;
}

}  // namespace lurk

// The settings popup: the player's music, sound and vibration switches and a close button. The
// music and sound switches are the objects the music and sound managers listen to ("MusicToggle",
// "SoundToggle"); the popup gives them their on-screen switch, so a flip is heard at once and is
// kept in the settings store under the object's name. Vibration is kept under "VibrateToggle".
#pragma once

namespace lurk {

class GameObject;
class OnOffToggle;
class UIAnimation;

// Builds the popup under the canvas (hidden until shown) and moves the two switch objects into it.
// Either switch may be missing; its row then stays out.
UIAnimation* BuildSettingsPopup(GameObject* canvas, OnOffToggle* musicToggle, OnOffToggle* soundToggle);

// For the main screen's settings button, and the popup's own close button.
void ShowSettingsPopup();
void HideSettingsPopup();

}  // namespace lurk

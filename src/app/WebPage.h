// The browser build's word to its page (web/index.html).
#pragma once

namespace lurk {

// The game has quit (the player left through the quit question, or a bot session ended): the
// page shows that the game is over and how to start again.
void WebGameEnded(int exitCode);

}  // namespace lurk

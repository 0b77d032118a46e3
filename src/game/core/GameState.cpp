/*
 * Maps a game-flow state to its enumerator's spelling as a constant string, with a fallback for
 * numbers outside the enum.
 */
#include "game/core/GameState.h"

namespace lurk {

// A state added to the enum needs its own case here too, otherwise it is reported by the fallback
// name.
const char* GameStateName(GameState state) {
  switch (state) {
    case GameState::None: return "None";
    case GameState::LoadMain: return "LoadMain";
    case GameState::Idle: return "Idle";
    case GameState::LoadGame: return "LoadGame";
    case GameState::Init: return "Init";
    case GameState::Ready: return "Ready";
    case GameState::Play: return "Play";
    case GameState::Pause: return "Pause";
    case GameState::RebornContinue: return "RebornContinue";
    case GameState::RebornCheckPoint: return "RebornCheckPoint";
    case GameState::WaitGameOver: return "WaitGameOver";
    case GameState::WaitReborn: return "WaitReborn";
    case GameState::GameOver: return "GameOver";
    case GameState::WaitComplete: return "WaitComplete";
    case GameState::Complete: return "Complete";
    case GameState::Restart: return "Restart";
    case GameState::Next: return "Next";
    case GameState::Tutorial: return "Tutorial";
    case GameState::InShop: return "InShop";
    case GameState::Chatting: return "Chatting";
    case GameState::Voting: return "Voting";
  }
  // The cases cover 0 to 20, so 21 gives "Unknown" while 0 gives "None".
  return "Unknown";
}

}  // namespace lurk

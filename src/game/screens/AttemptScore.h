// The score of one attempt, a figure a player can try to beat on the same stage: every kill
// counts, a kill whose body nobody found counts again, a hidden body adds a little, and a win
// adds ten points for every second left under the stage's par time (par: ten seconds per crew
// member plus twenty).
#pragma once

namespace lurk {

struct AttemptFigures {
  int kills = 0;         // crew members killed
  int crew = 0;          // crew members on the stage
  int bodiesFound = 0;   // bodies a crew member reported (0 or 1: a report ends the stage)
  int bodiesHidden = 0;  // bodies hidden by CLEAN
  float seconds = 0.0f;  // time played
  bool won = false;
};

struct AttemptScore {
  static constexpr int kPerKill = 100;
  static constexpr int kPerUnseenKill = 50;
  static constexpr int kPerHiddenBody = 25;
  static constexpr int kPerSecondLeft = 10;
  static constexpr float kParPerMember = 10.0f;
  static constexpr float kParSlack = 20.0f;

  static float ParSeconds(int crew) { return kParPerMember * static_cast<float>(crew) + kParSlack; }
  static int For(const AttemptFigures& f);
};

}  // namespace lurk

// Payload of OnFSMStateUpdate: progress of a running timer state, posted every frame it runs.
#pragma once

namespace lurk {

class FiniteState;

struct MessageFSMUpdate {
  MessageFSMUpdate() = default;
  MessageFSMUpdate(FiniteState* state, float process, float elapsed, float total)
      : state(state), process(process), elapsed(elapsed), total(total) {}

  FiniteState* state = nullptr;  // the running character state
  float process = 0.0f;          // elapsed / total, clamped to 0..1
  float elapsed = 0.0f;          // seconds
  float total = 0.0f;            // seconds
};

}  // namespace lurk

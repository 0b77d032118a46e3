#include "game/data/DataRandom.h"

#include "engine/random/Random.h"
#include "game/core/WorldState.h"

namespace lurk {

namespace {
// What the data layer draws from in the current world (see WorldState.h): the generator in use
// (the data manager's world's) or, without one, a generator of its own with a fixed seed.
struct DataRandomState {
  Random own{0x5eed1u};
  Random* generator = nullptr;
};
}  // namespace

int DataRandom::Range(int minInclusive, int maxExclusive) {
  return Current()->Range(minInclusive, maxExclusive);
}
float DataRandom::Value() { return Current()->value(); }
void DataRandom::Use(Random* generator) { WorldState<DataRandomState>().generator = generator; }
Random* DataRandom::Current() {
  DataRandomState& state = WorldState<DataRandomState>();
  return state.generator != nullptr ? state.generator : &state.own;
}

}  // namespace lurk

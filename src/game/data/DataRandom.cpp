#include "game/data/DataRandom.h"

#include "engine/random/Random.h"

namespace lurk {

namespace {
Random& Own() {
  static Random generator(0x5eed1u);
  return generator;
}
Random* g_generator = nullptr;
}  // namespace

int DataRandom::Range(int minInclusive, int maxExclusive) {
  return Current()->Range(minInclusive, maxExclusive);
}
float DataRandom::Value() { return Current()->value(); }
void DataRandom::Use(Random* generator) { g_generator = generator; }
Random* DataRandom::Current() { return g_generator != nullptr ? g_generator : &Own(); }

}  // namespace lurk

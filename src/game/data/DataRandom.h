// Random draws of the data layer (the A/B group, catalogue picks, the next random stage). While a
// data manager is live they come from its World's generator, so a seeded run repeats its picks;
// without one, from a generator of the data layer's own. Both are kept per world.
#pragma once

namespace lurk {

class Random;

class DataRandom {
 public:
  static int Range(int minInclusive, int maxExclusive);  // minInclusive when the range is empty
  static float Value();                                  // [0, 1]
  // The generator to draw from; nullptr returns to the data layer's own.
  static void Use(Random* generator);
  static Random* Current();
};

}  // namespace lurk

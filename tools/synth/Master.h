// Mastering: loudness measured with libebur128 (integrated, momentary, short-term, true peak), a
// look-ahead peak limiter, and the two jobs built from them — a music loop brought to its
// integrated loudness, an effect brought to its loudest moment — both under a true-peak ceiling.
#pragma once

#include "Dsp.h"

namespace synth {

struct Loudness {
  double integrated = -120;       // LUFS over the whole file
  double momentaryMax = -120;     // LUFS, loudest 400 ms
  double shortTermMedian = -120;  // LUFS, the typical 3 s (music)
  double shortTermMax = -120;
  double truePeakDb = -120;  // dBTP
};

// loop: the file repeats, so short-term windows that cross its end see its start again.
Loudness Measure(const Stereo& s, bool loop);
Loudness Measure(const Buffer& mono);

// Stereo-linked peak limiter: no sample above ceilingDb, 4 ms look-ahead, quick release. With
// loop=true the gain wraps so the seam of a loop is treated like any other moment.
void Limit(Stereo& s, float ceilingDb, bool loop);
void Limit(Buffer& mono, float ceilingDb);

// Gain (and limiting where the peaks need it) until the integrated loudness is `lufs` and the
// sample peak sits at or under ceilingDb.
void MasterTrack(Stereo& s, float lufs, float ceilingDb);
// Gain until the loudest 400 ms reaches `lufs`, never letting the true peak pass ceilingDb; answers
// how far the limiter had to pull the loudest peak down, in dB.
double MasterEffect(Buffer& mono, float lufs, float ceilingDb);

}  // namespace synth

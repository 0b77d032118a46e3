/*
 * Synthesises the interface and crowd sounds, each function returning its own mono buffer. They
 * start from silence with room for the tail, add layers of notes and noise, apply reverb where the
 * sound has one, and call Finish last, so that its closing fade also covers a reverb tail that
 * reaches the end of the buffer. Noise seeds are fixed or derived from the variant, so a sound
 * comes out the same on each run.
 */
#include "EffectParts.h"
#include "Sounds.h"

#include <algorithm>

namespace synth {

Buffer Intro() {
  Buffer b = Make(1.8);
  const float notes[] = {72, 76, 79, 84};
  // Bells start 0.11 s apart, so the fourth begins at 0.11 * 3 = 0.33 s. The chord below repeats
  // that time as a literal, so change both together.
  for (int i = 0; i < 4; ++i) Bell(b, notes[i], 0.11 * i, 0.5f, 1.2f, 0.5);
  // A warm chord under the last note.
  for (float m : {60.0f, 64.0f, 67.0f})
    AddNote(b, Note{MidiToHz(m), 0, 0.33, 0.8, 0.12f, 0.05f, 1.5f, 0.3f, 0.5f, Wave::Triangle, 3000.0f});
  Reverb(b, 0.25f, 1.0f, false);
  Finish(b);
  return b;
}

// A small wooden tock: two bright partials over a short low body, dense enough to be heard over
// the music without being loud.
Buffer Click() {
  Buffer b = Make(0.1);
  AddNote(b, Note{1250.0f, 1150.0f, 0.0, 0.02, 0.5f, 0.0008f, 0.05f, 0.0f, 0.02f, Wave::Sine});
  AddNote(b, Note{2700.0f, 0, 0.0, 0.01, 0.18f, 0.0005f, 0.025f, 0.0f, 0.01f, Wave::Sine});
  AddNote(b, Note{420.0f, 300.0f, 0.0, 0.05, 0.4f, 0.001f, 0.1f, 0.0f, 0.03f, Wave::Sine});
  AddNote(b, Note{1250.0f, 1150.0f, 0.004, 0.04, 0.2f, 0.001f, 0.09f, 0.0f, 0.02f, Wave::Triangle, 6000.0f});
  Noise noise(7);
  NoiseBurst(b, noise, 0.0, 0.012, 0.12f, 3000.0f, 1.0f, 0.002f);
  // Saturation adds new high harmonics, so it has to run before Finish, whose low-pass trims them.
  Saturate(b, 1.5f);
  Finish(b);
  return b;
}

Buffer CrowdOohs(int variant) {
  Noise rnd(static_cast<std::uint32_t>(1000 + variant * 77));
  const double length = 1.3 + 0.1 * variant;
  // The latest voice starts at 0.15, lasts up to the full length and releases for 0.35, ending at
  // length + 0.5. The extra 0.6 leaves 0.1 s beyond that for the reverb.
  Buffer voices = Make(length + 0.6);
  const int count = 9 + variant;
  const float fall = 0.78f + 0.03f * static_cast<float>(variant % 3);  // how far the "ooh" drops
  for (int v = 0; v < count; ++v) {
    const bool low = v % 2 == 0;
    const float hz = low ? rnd.Uniform(105, 150) : rnd.Uniform(190, 280);
    // The braces evaluate from left to right, so the random start, length and vibrato rate are
    // drawn in a fixed order. Reordering or adding a draw changes all the voices after it.
    Note n{hz,
           hz * fall,
           rnd.Uniform(0.0f, 0.15f),
           length * rnd.Uniform(0.8f, 1.0f),
           0.12f,
           0.18f,
           1.5f,
           0.6f,
           0.35f,
           Wave::Saw,
           1400.0f,
           rnd.Uniform(4.5f, 6.0f),
           0.25f};
    AddNote(voices, n);
  }
  // "oo" vowel: two formant bands over the voices.
  Buffer f1 = voices, f2 = voices;
  Biquad a = Biquad::BandPass(330.0f, 1.8f), c = Biquad::BandPass(850.0f, 3.0f);
  a.Run(f1);
  c.Run(f2);
  Buffer b(voices.size());
  for (std::size_t i = 0; i < b.size(); ++i) b[i] = f1[i] * 1.0f + f2[i] * 0.35f + voices[i] * 0.05f;
  // Breath of the crowd.
  Noise breath(static_cast<std::uint32_t>(31 + variant));
  NoiseBurst(b, breath, 0.05, length, 0.05f, 600.0f, 0.7f, static_cast<float>(length) * 0.6f);
  Reverb(b, 0.3f, 1.2f, false);
  Finish(b, 6000.0f);
  return b;
}

Buffer CrowdApplause(int variant) {
  Noise rnd(static_cast<std::uint32_t>(5000 + variant * 131));
  const double length = 2.4 + 0.3 * variant;
  Buffer b = Make(length + 0.4);
  // Many hands, each clapping at its own rate; the crowd swells in and dies away.
  const int hands = 26 + 4 * variant;
  for (int h = 0; h < hands; ++h) {
    const float rate = rnd.Uniform(3.5f, 6.0f);
    const float hz = rnd.Uniform(900.0f, 2600.0f);
    const float gain = rnd.Uniform(0.2f, 0.45f);
    const double stopAt = length * rnd.Uniform(0.55f, 1.0f);
    // The interval is drawn again for each clap, so the hands drift and never lock into a beat.
    // The noise inside each burst comes from the same generator, so changing the burst length also
    // changes the later hands.
    for (double t = rnd.Uniform(0.0f, 0.25f); t < stopAt; t += 1.0 / rate * rnd.Uniform(0.9f, 1.1f)) {
      // Rises over the first 0.25 s and falls over the second half. In variant 1 the length is
      // 2.7, so a clap at 2.025 s has (2.7 - 2.025) / 1.35 = half its gain.
      const double swell = std::min(1.0, t / 0.25) * std::min(1.0, (length - t) / (length * 0.5));
      NoiseBurst(b, rnd, t, 0.04, gain * static_cast<float>(std::max(0.0, swell)), hz, 1.4f, 0.007f);
    }
  }
  // A few cheering voices ("ah", rising).
  Buffer cheer = Make(length + 0.4);
  for (int v = 0; v < 5; ++v) {
    const float hz = rnd.Uniform(220.0f, 380.0f);
    AddNote(cheer, Note{hz, hz * 1.15f, rnd.Uniform(0.05f, 0.3f), length * 0.5, 0.06f, 0.1f, 1.0f, 0.5f, 0.3f,
                        Wave::Saw, 1800.0f, 6.0f, 0.3f});
  }
  Biquad formant = Biquad::BandPass(750.0f, 1.5f);
  formant.Run(cheer);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += cheer[i] * 0.8f;
  Reverb(b, 0.25f, 1.0f, false);
  Finish(b, 7000.0f);
  return b;
}

Buffer Timer(int which) {
  Buffer b = Make(0.15);
  // Steps 0 and 1 have their own pitch, and any other value, -1 included, gets the lowest.
  const float hz = which == 0 ? 1050.0f : which == 1 ? 790.0f : 590.0f;
  AddNote(b, Note{hz, hz * 0.97f, 0.0, 0.05, 0.6f, 0.001f, 0.07f, 0.0f, 0.03f, Wave::Sine});
  AddNote(b, Note{hz * 2.76f, 0, 0.0, 0.02, 0.12f, 0.001f, 0.02f, 0.0f, 0.01f, Wave::Sine});
  Finish(b);
  return b;
}

Buffer Unlock() {
  Buffer b = Make(1.2);
  const float notes[] = {79, 83, 86, 91};
  for (int i = 0; i < 4; ++i) {
    Bell(b, notes[i], 0.07 * i, 0.4f, 0.8f, 0.3);
    // Twelve semitones down is half the frequency, so a short square note sits an octave under
    // each bell.
    AddNote(b, Note{MidiToHz(notes[i] - 12), 0, 0.07 * i, 0.12, 0.1f, 0.003f, 0.3f, 0.0f, 0.1f, Wave::Square,
                    4000.0f});
  }
  Noise sparkle(99);
  for (int i = 0; i < 8; ++i)
    AddNote(b, Note{sparkle.Uniform(2500.0f, 4500.0f), 0, 0.3 + 0.05 * i, 0.05, 0.05f, 0.002f, 0.15f, 0.0f,
                    0.05f});
  Reverb(b, 0.3f, 1.0f, false);
  Finish(b);
  return b;
}

Buffer ScoreCount() {
  Buffer b = Make(0.6);
  // Climbs one semitone per tick, from 84 to 91. A tick lasts 0.02 + 0.02 = 0.04 s and the next
  // comes after 0.06, so they stay separate.
  for (int i = 0; i < 8; ++i)
    AddNote(b, Note{MidiToHz(84.0f + static_cast<float>(i)), 0, 0.06 * i, 0.02, 0.4f, 0.001f, 0.05f, 0.0f,
                    0.02f});
  Finish(b);
  return b;
}

Buffer ScoreComplete() {
  Buffer b = Make(1.3);
  for (float m : {72.0f, 76.0f, 79.0f}) Bell(b, m, 0.0, 0.3f, 1.0f, 0.5);
  Bell(b, 84.0f, 0.04, 0.25f, 1.2f, 0.5);
  Reverb(b, 0.25f, 1.0f, false);
  Finish(b);
  return b;
}

Buffer ScoreBest() {
  Buffer b = Make(1.8);
  const float run[] = {67, 72, 76, 79};
  // Each run note lasts 0.09 s plus a 0.05 s release, longer than the 0.1 s step, so the notes
  // overlap slightly. The last ends at 0.44, just after the chord enters at 0.42.
  for (int i = 0; i < 4; ++i)
    AddNote(
        b, Note{MidiToHz(run[i]), 0, 0.1 * i, 0.09, 0.25f, 0.005f, 0.4f, 0.3f, 0.05f, Wave::Square, 3500.0f});
  for (float m : {72.0f, 76.0f, 79.0f, 84.0f})
    AddNote(b, Note{MidiToHz(m), 0, 0.42, 0.7, 0.13f, 0.01f, 1.2f, 0.5f, 0.4f, Wave::Square, 3500.0f, 5.0f,
                    0.1f});
  Bell(b, 91.0f, 0.42, 0.2f, 1.0f, 0.4);
  Reverb(b, 0.25f, 1.2f, false);
  Finish(b);
  return b;
}

Buffer ScoreLoop() {
  Buffer b = Make(0.05);
  // The tick ends at 0.015 + 0.01 = 0.025 s, which leaves the second half of the buffer as a
  // silent gap.
  AddNote(b, Note{1760.0f, 0, 0.0, 0.015, 0.5f, 0.001f, 0.03f, 0.0f, 0.01f});
  Finish(b);
  return b;
}

Buffer ScoreStop() {
  Buffer b = Make(0.5);
  Bell(b, 88.0f, 0.0, 0.5f, 0.5f, 0.2);
  Finish(b);
  return b;
}

Buffer ToastNotification() {
  Buffer b = Make(0.8);
  Bell(b, 88.0f, 0.0, 0.4f, 0.6f, 0.2);
  Bell(b, 83.0f, 0.12, 0.4f, 0.7f, 0.3);
  Reverb(b, 0.2f, 0.8f, false);
  Finish(b);
  return b;
}

Buffer ToastError() {
  Buffer b = Make(0.6);
  // Two notes, the second four semitones lower. It starts at 0.16, just before the first has faded
  // out at 0.17, so no gap is heard.
  AddNote(b, Note{MidiToHz(57), 0, 0.0, 0.12, 0.3f, 0.005f, 0.4f, 0.4f, 0.05f, Wave::Square, 2500.0f});
  AddNote(b, Note{MidiToHz(53), 0, 0.16, 0.2, 0.3f, 0.005f, 0.5f, 0.4f, 0.1f, Wave::Square, 2500.0f});
  Finish(b);
  return b;
}

Buffer ToastUnlock() {
  Buffer b = Make(0.9);
  const float notes[] = {76, 81, 88};
  // The last bell starts at 0.16, and its 0.25 s length and 0.35 s release end at 0.76, inside the
  // 0.9 s buffer.
  for (int i = 0; i < 3; ++i) Bell(b, notes[i], 0.08 * i, 0.35f, 0.7f, 0.25);
  Reverb(b, 0.25f, 0.8f, false);
  Finish(b);
  return b;
}

}  // namespace synth

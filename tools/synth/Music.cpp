#include "Sounds.h"

#include <algorithm>

namespace synth {

namespace {

// A loop of `bars` bars of 4/4 at `bpm`; every note added with wrap=true, so a tail that rings past
// the end sounds again at the start and the loop point is seamless.
struct Loop {
  float bpm;
  int bars;
  Stereo buf;
  Loop(float b, int n) : bpm(b), bars(n), buf(static_cast<std::size_t>(Samples(Beats(n * 4)))) {}
  double Beat() const { return 60.0 / bpm; }
  double Beats(double beats) const { return beats * 60.0 / bpm; }
  void Add(const Note& n, float pan = 0.0f) { AddNote(buf, n, pan, true); }
  // A note sounded twice, a little apart in pitch and place: wide and soft (pads).
  void AddWide(Note n, float width) {
    const float hz = n.hz;
    n.hz = hz * 0.9985f;
    Add(n, -width);
    n.hz = hz * 1.0015f;
    Add(n, width);
  }
};

// Filters run twice over a loop so their state at the start already holds the end (no seam).
void RunLooped(Buffer& buf, Biquad filter) {
  for (int pass = 0; pass < 2; ++pass) {
    Buffer out(buf.size());
    for (std::size_t i = 0; i < buf.size(); ++i) out[i] = filter.Process(buf[i]);
    if (pass == 1) buf = std::move(out);
  }
}

void FinishLoop(Stereo& buf, float lowPassHz) {
  for (Buffer* side : {&buf.l, &buf.r}) {
    RunLooped(*side, Biquad::LowPass(lowPassHz));
    RunLooped(*side, Biquad::HighPass(35.0f));
  }
}

// Soft kick: a sine dropping from 120 to 45 Hz.
void Kick(Loop& l, double at, float gain) {
  l.Add(Note{120.0f, 45.0f, at, 0.12, gain, 0.002f, 0.35f, 0.0f, 0.08f, Wave::Sine});
}

// Closed hat: short band-passed noise, kept well under 8 kHz.
void Hat(Loop& l, Noise& noise, double at, float gain, float pan = 0.0f) {
  Biquad bp = Biquad::BandPass(5200.0f, 1.2f);
  const int start = Samples(at), n = Samples(0.05);
  const int size = static_cast<int>(l.buf.size());
  const float gl = std::sqrt(0.5f * (1.0f - pan)), gr = std::sqrt(0.5f * (1.0f + pan));
  for (int i = 0; i < n; ++i) {
    const float t = static_cast<float>(i) / kRate;
    const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / 0.012f);
    const float v = bp.Process(noise.White()) * env * gain;
    const auto at2 = static_cast<std::size_t>((start + i) % size);
    l.buf.l[at2] += v * gl;
    l.buf.r[at2] += v * gr;
  }
}

}  // namespace

// Menu: light and friendly. C major, I–V–vi–IV, 100 bpm, 16 bars (38.4 s): a wide warm pad,
// plucked arpeggios moving between the speakers, a round bass, a soft beat and a simple bell melody
// in the second half.
Stereo MenuTrack() {
  Loop l(100.0f, 16);
  Noise noise(2024);
  const float chords[4][3] = {{60, 64, 67}, {55, 59, 62}, {57, 60, 64}, {53, 57, 60}};
  const float roots[4] = {36, 43, 45, 41};
  for (int bar = 0; bar < l.bars; ++bar) {
    const int c = bar % 4;
    const double t0 = l.Beats(bar * 4);
    for (float m : chords[c])
      l.AddWide(Note{MidiToHz(m), 0, t0, l.Beats(4) - 0.05, 0.035f, 0.25f, 3.0f, 0.6f, 0.6f, Wave::Triangle,
                     2500.0f, 0.3f, 0.05f},
                0.7f);
    // Bass: root on 1 and 3, the fifth on the "and" of 4.
    l.Add(Note{MidiToHz(roots[c]), 0, t0, l.Beats(1.5), 0.22f, 0.01f, 1.2f, 0.3f, 0.1f, Wave::Triangle,
               900.0f});
    l.Add(Note{MidiToHz(roots[c]), 0, t0 + l.Beats(2), l.Beats(1.2), 0.2f, 0.01f, 1.2f, 0.3f, 0.1f,
               Wave::Triangle, 900.0f});
    l.Add(Note{MidiToHz(roots[c] + 7), 0, t0 + l.Beats(3.5), l.Beats(0.4), 0.15f, 0.01f, 0.6f, 0.2f, 0.08f,
               Wave::Triangle, 900.0f});
    // Arpeggio in eighths, an octave up, stepping from one side to the other.
    const int pattern[8] = {0, 1, 2, 1, 0, 2, 1, 2};
    for (int e = 0; e < 8; ++e)
      l.Add(Note{MidiToHz(chords[c][pattern[e]] + 12), 0, t0 + l.Beats(0.5 * e), l.Beats(0.3), 0.07f, 0.003f,
                 0.5f, 0.0f, 0.15f, Wave::Sine},
            -0.45f + 0.9f * static_cast<float>(pattern[e]) / 2.0f);
    // Beat from bar 3 on: kick on 1 and 3, a soft hat on the off-beats.
    if (bar >= 2) {
      Kick(l, t0, 0.45f);
      Kick(l, t0 + l.Beats(2), 0.4f);
      for (int e = 1; e < 8; e += 2) Hat(l, noise, t0 + l.Beats(0.5 * e), 0.05f, 0.3f);
    }
  }
  // Melody over bars 8–15 (two phrases of the progression), with a quiet echo on the right.
  struct M {
    double beat, len;
    float note;
  };
  const M phrase[] = {{0, 1, 76},   {1, 1, 79},     {2, 2, 84},  {4, 1, 83},  {5, 1, 79},  {6, 2, 74},
                      {8, 1.5, 76}, {9.5, 0.5, 72}, {10, 2, 69}, {12, 1, 72}, {13, 1, 74}, {14, 2, 77}};
  for (int rep = 0; rep < 2; ++rep) {
    const double base = l.Beats(32 + 16 * rep);
    for (const M& m : phrase) {
      Note n{MidiToHz(m.note + (rep == 1 && m.beat >= 12 ? 2.0f : 0.0f)),
             0,
             base + l.Beats(m.beat),
             l.Beats(m.len) * 0.9,
             0.12f,
             0.01f,
             1.5f,
             0.35f,
             0.25f,
             Wave::Sine,
             6000.0f,
             5.0f,
             0.08f};
      l.Add(n, -0.15f);
      n.start += l.Beats(0.75);
      n.gain *= 0.3f;
      l.Add(n, 0.6f);
    }
  }
  Reverb(l.buf, 0.22f, 1.2f, true);
  FinishLoop(l.buf, 7000.0f);
  return std::move(l.buf);
}

// Stage: tense. A minor, 96 bpm, 16 bars (40 s): a pulsing low ostinato, a dark wide pad, a
// ticking hat like a clock walking between the speakers, a low swell in the second half, and
// sparse high bells that never resolve, one side then the other.
Stereo StageTrack() {
  Loop l(96.0f, 16);
  Noise noise(1337);
  const float roots[4] = {33, 33, 29, 31};  // A A F G
  const float pads[4][3] = {{57, 60, 64}, {57, 60, 65}, {53, 57, 60}, {55, 58, 62}};
  for (int bar = 0; bar < l.bars; ++bar) {
    const int c = bar % 4;
    const double t0 = l.Beats(bar * 4);
    for (int e = 0; e < 8; ++e) {
      const float accent = e % 4 == 0 ? 1.0f : 0.7f;
      l.Add(Note{MidiToHz(roots[c] + (e == 7 ? 12.0f : 0.0f)), 0, t0 + l.Beats(0.5 * e), l.Beats(0.35),
                 0.2f * accent, 0.004f, 0.5f, 0.2f, 0.06f, Wave::Saw, 700.0f});
    }
    for (float m : pads[c])
      l.AddWide(Note{MidiToHz(m - 12), 0, t0, l.Beats(4) - 0.05, 0.025f, 0.6f, 4.0f, 0.7f, 0.7f, Wave::Square,
                     1200.0f, 0.2f, 0.06f},
                0.75f);
    for (int s = 0; s < 16; ++s)
      Hat(l, noise, t0 + l.Beats(0.25 * s), s % 4 == 2 ? 0.045f : 0.022f, s % 2 == 0 ? -0.35f : 0.35f);
    if (bar % 2 == 0) Kick(l, t0, 0.35f);
    // Second half: a low swell a fifth over the root, rising and falling over each bar.
    if (bar >= 8)
      l.AddWide(Note{MidiToHz(roots[c] + 19), 0, t0, l.Beats(3.5), 0.03f, 1.2f, 6.0f, 0.8f, 0.5f, Wave::Saw,
                     1500.0f, 0.15f, 0.08f},
                0.5f);
    // Bells: a falling minor second every other bar, high and far away.
    if (bar % 2 == 1) {
      const float top = bar % 4 == 1 ? 81.0f : 84.0f;
      const float side = bar % 4 == 1 ? -0.5f : 0.5f;
      l.Add(
          Note{MidiToHz(top), 0, t0 + l.Beats(1), l.Beats(0.8), 0.06f, 0.003f, 1.5f, 0.0f, 0.6f, Wave::Sine},
          side);
      l.Add(Note{MidiToHz(top - 1), 0, t0 + l.Beats(2.5), l.Beats(1.2), 0.05f, 0.003f, 1.8f, 0.0f, 0.8f,
                 Wave::Sine},
            -side);
    }
  }
  Reverb(l.buf, 0.28f, 1.6f, true);
  FinishLoop(l.buf, 5000.0f);
  return std::move(l.buf);
}

}  // namespace synth

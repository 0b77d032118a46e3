/*
 * Renders notes into sample buffers and shapes the result with filters, a reverb and level
 * control. Notes are added to what the buffer already holds, so layers can be stacked, while
 * reverb, normalising and fades work on the finished mix and belong after them. Both AddNote forms
 * share RenderNote, which computes the samples and leaves placing them to a callback. A Biquad
 * carries its own state, so one object serves one signal.
 */
#include "Dsp.h"

#include <algorithm>

namespace synth {

float Harmonic(Wave wave, int k) {
  switch (wave) {
    case Wave::Sine: return k == 1 ? 1.0f : 0.0f;
    case Wave::Triangle:
      if (k % 2 == 0) return 0.0f;
      // Odd harmonics alternate in sign and fall with the square of k: 1 is about +0.81, 3 is
      // -0.09, 5 is +0.03.
      return ((k / 2) % 2 == 0 ? 1.0f : -1.0f) * 8.0f / (kPi * kPi * static_cast<float>(k * k));
    case Wave::Square: return k % 2 == 1 ? 4.0f / (kPi * static_cast<float>(k)) * 0.7f : 0.0f;
    case Wave::Saw: return 2.0f / (kPi * static_cast<float>(k)) * 0.7f;
  }
  return 0.0f;
}

namespace {

// Renders a note sample by sample and hands each one to `put(index, value)`.
template <typename Put>
void RenderNote(int size, const Note& n, bool wrap, Put put) {
  if (size <= 0) return;
  const int start = Samples(n.start);
  const int total = Samples(n.length + n.release);
  // exp(-6.9) is about 0.001, a fall of 60 dB, so the level gets there after n.decay seconds. A
  // decay of 0 gives rate 0, and the note holds its full level.
  const float decayRate = n.decay > 0 ? 6.9f / n.decay : 0.0f;
  const float releaseRate = n.release > 0 ? 6.9f / n.release : 1e9f;
  double phase = 0.0;
  float amps[64];
  int harmonics = 0;
  for (int k = 1; k <= 64; ++k) {
    amps[k - 1] = Harmonic(n.wave, k);
    if (amps[k - 1] != 0.0f) harmonics = k;
  }
  for (int i = 0; i < total; ++i) {
    int at = start + i;
    if (at >= size) {
      if (!wrap) break;
      at %= size;
    }
    // With a negative start the samples before the buffer are dropped, even with wrap. Their time
    // still counts for the envelope and the glide.
    if (at < 0) continue;
    const float t = static_cast<float>(i) / kRate;
    float hz = n.hz;
    if (n.hzEnd > 0) hz = n.hz * std::pow(n.hzEnd / n.hz, std::min(1.0f, t / static_cast<float>(n.length)));
    if (n.vibratoDepth > 0) hz *= std::pow(2.0f, n.vibratoDepth * std::sin(kTwoPi * n.vibratoHz * t) / 12.0f);
    // Phase is summed in cycles rather than taken from hz * t, so a glide or vibrato bends the
    // wave without jumps.
    phase += static_cast<double>(hz) / kRate;
    phase -= std::floor(phase);

    float env = t < n.attack ? t / n.attack : 1.0f;
    const float sinceAttack = std::max(0.0f, t - n.attack);
    env *= n.sustain + (1.0f - n.sustain) * std::exp(-sinceAttack * decayRate);
    if (t > n.length) env *= std::exp(-(t - static_cast<float>(n.length)) * releaseRate);

    // sin(k x) by the Chebyshev recurrence: one multiply-add per harmonic.
    const float x = kTwoPi * static_cast<float>(phase);
    const float s1 = std::sin(x), c2 = 2.0f * std::cos(x);
    float prev = 0.0f, cur = s1, sum = 0.0f;
    // The highest harmonic fades in and out as the pitch glides, so none appears with a click.
    const float room = std::max(1.0f, n.maxHz / std::max(hz, 1.0f));
    // With maxHz 7000 and hz 2000, room is 3.5: harmonics 1 to 3 get full weight and the 4th gets
    // half. Room is at least 1, so the fundamental is never faded.
    const int kmax = std::min(harmonics, static_cast<int>(room) + 1);
    for (int k = 1; k <= kmax; ++k) {
      const float weight = std::clamp(room - static_cast<float>(k) + 1.0f, 0.0f, 1.0f);
      sum += amps[k - 1] * cur * weight;
      const float next = c2 * cur - prev;
      prev = cur;
      cur = next;
    }
    put(static_cast<std::size_t>(at), sum * env * n.gain);
  }
}

}  // namespace

void AddNote(Buffer& out, const Note& n, bool wrap) {
  RenderNote(static_cast<int>(out.size()), n, wrap, [&](std::size_t at, float v) { out[at] += v; });
}

void AddNote(Stereo& out, const Note& n, float pan, bool wrap) {
  const float gl = std::sqrt(0.5f * (1.0f - pan)), gr = std::sqrt(0.5f * (1.0f + pan));
  RenderNote(static_cast<int>(out.l.size()), n, wrap, [&](std::size_t at, float v) {
    out.l[at] += v * gl;
    out.r[at] += v * gr;
  });
}

namespace {
Biquad Make(float b0, float b1, float b2, float a0, float a1, float a2) {
  Biquad q;
  q.b0 = b0 / a0;
  q.b1 = b1 / a0;
  q.b2 = b2 / a0;
  q.a1 = a1 / a0;
  q.a2 = a2 / a0;
  return q;
}
}  // namespace

Biquad Biquad::LowPass(float hz, float q) {
  const float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}
Biquad Biquad::HighPass(float hz, float q) {
  const float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
}
Biquad Biquad::BandPass(float hz, float q) {
  const float w = kTwoPi * hz / kRate, c = std::cos(w), alpha = std::sin(w) / (2 * q);
  return Make(alpha, 0, -alpha, 1 + alpha, -2 * c, 1 - alpha);
}

namespace {

struct Comb {
  std::vector<float> line;
  std::size_t pos = 0;
  float feedback = 0.8f, damp = 0.3f, store = 0.0f;
  // The output is smoothed before it is fed back, so high tones fade sooner than low ones with
  // each trip round the line.
  float Process(float x) {
    const float y = line[pos];
    store = y * (1 - damp) + store * damp;
    line[pos] = x + store * feedback;
    pos = (pos + 1) % line.size();
    return y;
  }
};
struct AllPass {
  std::vector<float> line;
  std::size_t pos = 0;
  float Process(float x) {
    const float b = line[pos];
    line[pos] = x + b * 0.5f;
    pos = (pos + 1) % line.size();
    return b - x;
  }
};

}  // namespace

void Reverb(Buffer& buf, float mix, float roomSeconds, bool loop, int spread) {
  if (buf.empty()) return;
  const int combLengths[] = {1116, 1188, 1277, 1356};
  const int allLengths[] = {556, 441};
  std::vector<Comb> combs;
  // Room sizes from 0 to 2 span the feedback range: 1.0 gives 0.8. Staying below 1 makes the
  // echoes die away.
  const float feedback = std::clamp(0.7f + roomSeconds * 0.1f, 0.7f, 0.9f);
  for (int l : combLengths)
    combs.push_back(Comb{std::vector<float>(static_cast<std::size_t>(l + spread)), 0, feedback, 0.35f, 0});
  std::vector<AllPass> alls;
  for (int l : allLengths)
    alls.push_back(AllPass{std::vector<float>(static_cast<std::size_t>(l + spread)), 0});
  const Buffer dry = buf;
  // When looping, the first pass only fills the delay lines, so the second starts with the tail of
  // the buffer's end. Otherwise the tail past the last sample is lost, and the caller has to leave
  // room for it.
  const int passes = loop ? 2 : 1;
  for (int p = 0; p < passes; ++p) {
    for (std::size_t i = 0; i < dry.size(); ++i) {
      float wet = 0;
      for (Comb& c : combs) wet += c.Process(dry[i] * 0.25f);
      for (AllPass& a : alls) wet = a.Process(wet);
      if (p == passes - 1) buf[i] = dry[i] * (1 - mix) + wet * mix;
    }
  }
}

void Reverb(Stereo& buf, float mix, float roomSeconds, bool loop) {
  Reverb(buf.l, mix, roomSeconds, loop, 0);
  Reverb(buf.r, mix, roomSeconds, loop, 23);
}

float ShortTermLoudnessDb(const Buffer& buf) {
  const std::size_t window = static_cast<std::size_t>(Samples(0.1));
  double best = 0, sum = 0;
  for (std::size_t i = 0; i < buf.size(); ++i) {
    sum += static_cast<double>(buf[i]) * buf[i];
    // Drops the sample that just left the window, so the sum needs no rescan. Until the window
    // fills, the mean covers the samples so far, and a shorter sound is not diluted by silence.
    if (i >= window) sum -= static_cast<double>(buf[i - window]) * buf[i - window];
    const double n = static_cast<double>(std::min(i + 1, window));
    best = std::max(best, sum / n);
  }
  return best > 0 ? 10.0f * static_cast<float>(std::log10(best)) : -120.0f;
}

float PeakDb(const Buffer& buf) {
  float peak = 0;
  for (float s : buf) peak = std::max(peak, std::fabs(s));
  return peak > 0 ? 20.0f * std::log10(peak) : -120.0f;
}

void Normalize(Buffer& buf, float loudnessDb, float peakDb) {
  const float loud = ShortTermLoudnessDb(buf), peak = PeakDb(buf);
  if (peak <= -120.0f) return;
  // The smaller gain wins: at loudness -30 and peak -8, targets of -20 and -3 ask for +10 and +5
  // dB, so +5 is used and the sound stays below its loudness target.
  const float gainDb = std::min(loudnessDb - loud, peakDb - peak);
  const float g = DbToGain(gainDb);
  for (float& s : buf) s *= g;
}

void Declick(Buffer& buf, float fadeInSeconds, float fadeOutSeconds) {
  const std::size_t in = std::min(buf.size(), static_cast<std::size_t>(Samples(fadeInSeconds)));
  const std::size_t out = std::min(buf.size(), static_cast<std::size_t>(Samples(fadeOutSeconds)));
  // The first and last samples become exactly 0. A fade longer than the buffer is cut to the
  // buffer's length.
  for (std::size_t i = 0; i < in; ++i) buf[i] *= static_cast<float>(i) / static_cast<float>(in);
  for (std::size_t i = 0; i < out; ++i)
    buf[buf.size() - 1 - i] *= static_cast<float>(i) / static_cast<float>(out);
}

}  // namespace synth

// Building blocks of the sound synthesiser: oscillators, envelopes, filters, a small reverb and
// a seeded noise source. Everything works on mono float buffers at one sample rate.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

namespace synth {

constexpr int kRate = 44100;
constexpr float kPi = 3.14159265358979f;
constexpr float kTwoPi = 2.0f * kPi;

using Buffer = std::vector<float>;

// Two channels of the same length (music is stereo; effects stay mono so they can be placed).
struct Stereo {
  Buffer l, r;
  explicit Stereo(std::size_t n = 0) : l(n, 0.0f), r(n, 0.0f) {}
  std::size_t size() const { return l.size(); }
};

inline int Samples(double seconds) { return static_cast<int>(std::lround(seconds * kRate)); }
inline float MidiToHz(float note) { return 440.0f * std::pow(2.0f, (note - 69.0f) / 12.0f); }
inline float DbToGain(float db) { return std::pow(10.0f, db / 20.0f); }

// xorshift: the same seed always gives the same sounds.
class Noise {
 public:
  explicit Noise(std::uint32_t seed) : state_(seed ? seed : 0x9E3779B9u) {}
  std::uint32_t NextU32() {
    state_ ^= state_ << 13;
    state_ ^= state_ >> 17;
    state_ ^= state_ << 5;
    return state_;
  }
  float White() { return static_cast<float>(NextU32() >> 8) / 8388608.0f - 1.0f; }  // -1..1
  float Uniform(float lo, float hi) {
    return lo + (hi - lo) * (static_cast<float>(NextU32() >> 8) / 16777216.0f);
  }

 private:
  std::uint32_t state_;
};

// Band-limited waveforms by adding harmonics, none above the cut-off (no aliasing, no harshness).
enum class Wave { Sine, Triangle, Square, Saw };
float Harmonic(Wave wave, int k);  // amplitude of harmonic k (1-based)

// Adds a note of the given waveform into out starting at sample `at`, with a pitch glide from
// hz to hzEnd, and an attack / exponential-decay / release envelope.
struct Note {
  float hz = 440, hzEnd = 0;       // hzEnd 0 = no glide
  double start = 0, length = 0.2;  // seconds
  float gain = 0.5f;
  float attack = 0.005f, decay = 0.3f;  // decay: seconds to fall by 60 dB towards `sustain`
  float sustain = 0.0f, release = 0.05f;
  Wave wave = Wave::Sine;
  float maxHz = 7000.0f;                        // highest harmonic kept
  float vibratoHz = 0.0f, vibratoDepth = 0.0f;  // depth in semitones
};
// wrap: write positions past the end of out continue at its start (seamless loops).
void AddNote(Buffer& out, const Note& note, bool wrap = false);
// The same note placed in the stereo field: pan -1 (left) .. 1 (right), equal power.
void AddNote(Stereo& out, const Note& note, float pan, bool wrap = false);

// Filters (RBJ biquads and a one-pole), run in place.
struct Biquad {
  float b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
  float z1 = 0, z2 = 0;
  static Biquad LowPass(float hz, float q = 0.7071f);
  static Biquad HighPass(float hz, float q = 0.7071f);
  static Biquad BandPass(float hz, float q);
  float Process(float x) {
    const float y = b0 * x + z1;
    z1 = b1 * x - a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
  void Run(Buffer& buf) {
    for (float& s : buf) s = Process(s);
  }
};

// Schroeder reverb; with loops=true the buffer is processed twice so the tail wraps seamlessly.
void Reverb(Buffer& buf, float mix, float roomSeconds, bool loop, int spread = 0);
// Both channels through slightly different rooms, so the tail is wide.
void Reverb(Stereo& buf, float mix, float roomSeconds, bool loop);

// Loudness: RMS of the loudest 100 ms window, in dBFS.
float ShortTermLoudnessDb(const Buffer& buf);
float PeakDb(const Buffer& buf);
// Scales to the loudness target without letting the peak pass peakDb.
void Normalize(Buffer& buf, float loudnessDb, float peakDb);
// Short fades at both ends so a one-shot never starts or stops with a click.
void Declick(Buffer& buf, float fadeInSeconds = 0.002f, float fadeOutSeconds = 0.01f);

}  // namespace synth

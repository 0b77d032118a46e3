// Pieces the effects are built from: bells, noise bursts and sweeps, thuds, struck metal, and the
// finishing filters every effect goes through.
#pragma once

#include "Dsp.h"

#include <algorithm>
#include <initializer_list>

namespace synth {

inline Buffer Make(double seconds) { return Buffer(static_cast<std::size_t>(Samples(seconds)), 0.0f); }

// A soft bell: a sine with a quieter, faster-fading triangle an octave up.
inline void Bell(Buffer& b, float midi, double at, float gain, float decay = 0.7f, double length = 0.4) {
  AddNote(b, Note{MidiToHz(midi), 0, at, length, gain, 0.004f, decay, 0.0f, decay * 0.5f, Wave::Sine});
  AddNote(b, Note{MidiToHz(midi + 12), 0, at, length * 0.5, gain * 0.25f, 0.002f, decay * 0.4f, 0.0f, 0.1f,
                  Wave::Triangle, 6000.0f});
}

// Noise burst through a band-pass, with an exponential decay: claps, ticks, breaths.
inline void NoiseBurst(Buffer& b, Noise& noise, double at, double length, float gain, float hz, float q,
                       float decay) {
  Biquad bp = Biquad::BandPass(hz, q);
  const int start = Samples(at), n = Samples(length);
  for (int i = 0; i < n; ++i) {
    const int idx = start + i;
    if (idx < 0 || idx >= static_cast<int>(b.size())) break;
    const float t = static_cast<float>(i) / kRate;
    const float tail = std::min(1.0f, static_cast<float>(n - i) / static_cast<float>(Samples(0.015)));
    const float env = std::min(1.0f, t / 0.001f) * std::exp(-t / decay) * tail;
    b[static_cast<std::size_t>(idx)] += bp.Process(noise.White()) * env * gain;
  }
}

// Noise through a band-pass whose centre glides from hzFrom to hzTo, under a rise-and-fall
// envelope peaking at `peakAt` (0..1 of the length): whooshes, air, suction.
inline void NoiseSweep(Buffer& b, Noise& noise, double at, double length, float gain, float hzFrom,
                       float hzTo, float q, float peakAt) {
  const int start = Samples(at), n = Samples(length);
  Biquad bp = Biquad::BandPass(hzFrom, q);
  for (int i = 0; i < n; ++i) {
    const int idx = start + i;
    if (idx < 0 || idx >= static_cast<int>(b.size())) break;
    const float u = static_cast<float>(i) / static_cast<float>(n);
    if (i % 32 == 0) {
      const float hz = hzFrom * std::pow(hzTo / hzFrom, u);
      Biquad next = Biquad::BandPass(hz, q);
      next.z1 = bp.z1;
      next.z2 = bp.z2;
      bp = next;
    }
    const float env = u < peakAt ? u / peakAt : std::pow(1.0f - (u - peakAt) / (1.0f - peakAt), 1.5f);
    b[static_cast<std::size_t>(idx)] += bp.Process(noise.White()) * env * gain;
  }
}

// A low thud: a sine dropping in pitch with a click of low-passed noise on top.
inline void Thud(Buffer& b, Noise& noise, double at, float gain, float hzFrom = 140.0f, float hzTo = 55.0f,
                 float decay = 0.25f) {
  AddNote(b, Note{hzFrom, hzTo, at, decay * 0.5, gain, 0.001f, decay, 0.0f, decay * 0.3f, Wave::Sine});
  Buffer click = Make(0.06);
  NoiseBurst(click, noise, 0.0, 0.06, gain * 0.8f, 500.0f, 0.8f, 0.012f);
  Biquad lp = Biquad::LowPass(1800.0f);
  lp.Run(click);
  const std::size_t from = static_cast<std::size_t>(Samples(at));
  for (std::size_t i = 0; i < click.size() && from + i < b.size(); ++i) b[from + i] += click[i];
}

// Struck metal: inharmonic partials, the higher ones fading faster.
inline void Metal(Buffer& b, double at, float hz, float gain, float decay,
                  std::initializer_list<float> ratios) {
  float k = 1.0f;
  for (float r : ratios) {
    if (hz * r > 7500.0f) break;
    AddNote(b, Note{hz * r, 0, at, 0.01, gain / k, 0.0005f, decay / k, 0.0f, decay / k, Wave::Sine});
    k += 0.6f;
  }
}

// Soft saturation: the loud parts are rounded off, the quiet ones kept, so a hit is dense and
// punchy instead of one sharp peak. drive 1 is gentle, 4 is hard. With `until` only the first
// seconds are driven (the hit), crossing back to the dry sound over 30 ms so the tail keeps its
// natural decay.
inline void Saturate(Buffer& b, float drive, double until = 1e9) {
  float peak = 0;
  for (float v : b) peak = std::max(peak, std::fabs(v));
  if (peak <= 0) return;
  const float norm = std::tanh(drive);
  const double fade = 0.03;
  for (std::size_t i = 0; i < b.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    if (t >= until + fade) break;
    const float wet = t < until ? 1.0f : static_cast<float>(1.0 - (t - until) / fade);
    const float driven = std::tanh(drive * b[i] / peak) / norm * peak;
    b[i] = wet * driven + (1.0f - wet) * b[i];
  }
}

// Every effect ends here: nothing harsh above 8 kHz, no rumble, no click at either end.
inline void Finish(Buffer& b, float lowPassHz = 8000.0f) {
  Biquad lp = Biquad::LowPass(lowPassHz);
  lp.Run(b);
  Biquad hp = Biquad::HighPass(40.0f);
  hp.Run(b);
  Declick(b, 0.0005f, 0.03f);
}

}  // namespace synth

#include "Master.h"

#include <ebur128.h>

#include <algorithm>
#include <deque>

namespace synth {

namespace {

constexpr std::size_t kHop = static_cast<std::size_t>(kRate / 10);  // 100 ms

double Db(double linear) { return linear > 0 ? 20.0 * std::log10(linear) : -120.0; }

// Feeds interleaved frames in 100 ms hops; `after` sees the meter after each hop.
template <typename After>
void Feed(ebur128_state* st, const std::vector<float>& interleaved, unsigned channels, After after) {
  const std::size_t frames = interleaved.size() / channels;
  for (std::size_t at = 0; at < frames; at += kHop) {
    const std::size_t n = std::min(kHop, frames - at);
    ebur128_add_frames_float(st, interleaved.data() + at * channels, n);
    after(at + n);
  }
}

Loudness MeasureInterleaved(const std::vector<float>& one, unsigned channels, bool loop) {
  Loudness out;
  ebur128_state* st = ebur128_init(channels, kRate,
                                   EBUR128_MODE_I | EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_TRUE_PEAK);
  if (st == nullptr) return out;
  const std::size_t frames = one.size() / channels;
  std::vector<double> shortTerms;
  double momentary = -HUGE_VAL;
  Feed(st, one, channels, [&](std::size_t done) {
    double m = 0, s = 0;
    if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS) momentary = std::max(momentary, m);
    if (!loop && done >= static_cast<std::size_t>(3 * kRate) &&
        ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && s > -70)
      shortTerms.push_back(s);
  });
  ebur128_loudness_global(st, &out.integrated);
  double tp = 0;
  for (unsigned c = 0; c < channels; ++c) {
    double p = 0;
    if (ebur128_true_peak(st, c, &p) == EBUR128_SUCCESS) tp = std::max(tp, p);
  }
  out.truePeakDb = Db(tp);
  if (loop) {
    // A second time round: every 3 s window, including those across the seam, is a real moment.
    Feed(st, one, channels, [&](std::size_t) {
      double s = 0;
      if (ebur128_loudness_shortterm(st, &s) == EBUR128_SUCCESS && s > -70) shortTerms.push_back(s);
    });
  } else if (frames < static_cast<std::size_t>(kRate)) {
    // A short effect: let the 400 ms window slide past its end.
    const std::vector<float> silence(static_cast<std::size_t>(kRate / 2) * channels, 0.0f);
    Feed(st, silence, channels, [&](std::size_t) {
      double m = 0;
      if (ebur128_loudness_momentary(st, &m) == EBUR128_SUCCESS) momentary = std::max(momentary, m);
    });
  }
  out.momentaryMax = std::isfinite(momentary) ? momentary : -120.0;
  if (!shortTerms.empty()) {
    std::sort(shortTerms.begin(), shortTerms.end());
    out.shortTermMedian = shortTerms[shortTerms.size() / 2];
    out.shortTermMax = shortTerms.back();
  }
  if (!std::isfinite(out.integrated)) out.integrated = -120.0;
  ebur128_destroy(&st);
  return out;
}

// Gain per sample that keeps every sample under `ceiling`, smoothed so that it never rises above
// what a sample needs: a sliding minimum over ±w, then a moving average over ±w (every minimum in
// that average already covers the sample), then a slow release.
std::vector<float> LimiterGain(const std::vector<float>& peak, float ceiling, bool loop) {
  const long n = static_cast<long>(peak.size());
  const long w = Samples(0.004);
  auto need = [&](long i) {
    if (loop) i = ((i % n) + n) % n;
    if (i < 0 || i >= n) return 1.0f;
    return peak[static_cast<std::size_t>(i)] > ceiling ? ceiling / peak[static_cast<std::size_t>(i)] : 1.0f;
  };
  // Sliding minimum over [i - w, i + w] for i in [-w, n + w).
  std::vector<float> minimum(static_cast<std::size_t>(n + 2 * w));
  std::deque<long> window;  // indices with increasing need
  for (long j = -2 * w; j < n + 2 * w; ++j) {
    while (!window.empty() && need(window.back()) >= need(j)) window.pop_back();
    window.push_back(j);
    const long centre = j - w;
    while (window.front() < centre - w) window.pop_front();
    if (centre >= -w && centre < n + w) minimum[static_cast<std::size_t>(centre + w)] = need(window.front());
  }
  std::vector<float> gain(static_cast<std::size_t>(n));
  double sum = 0;
  for (long k = 0; k < 2 * w + 1; ++k) sum += minimum[static_cast<std::size_t>(k)];
  for (long i = 0; i < n; ++i) {
    gain[static_cast<std::size_t>(i)] = static_cast<float>(sum / static_cast<double>(2 * w + 1));
    if (i + 1 < n)
      sum += minimum[static_cast<std::size_t>(i + 2 * w + 1)] - minimum[static_cast<std::size_t>(i)];
  }
  // Release: the gain comes back up over about 60 ms; it may fall at once (already smoothed).
  const float k = 1.0f - std::exp(-1.0f / (0.06f * kRate));
  float r = 1.0f;
  for (int pass = 0; pass < (loop ? 2 : 1); ++pass) {
    for (float& g : gain) {
      r = std::min(g, r + (1.0f - r) * k);
      if (pass == (loop ? 1 : 0)) g = r;
    }
  }
  for (float& g : gain) g = std::min(g, 1.0f);
  return gain;
}

float PeakOf(const Buffer& b) {
  float p = 0;
  for (float v : b) p = std::max(p, std::fabs(v));
  return p;
}

std::vector<float> Interleave(const Stereo& s) {
  std::vector<float> out(s.size() * 2);
  for (std::size_t i = 0; i < s.size(); ++i) {
    out[2 * i] = s.l[i];
    out[2 * i + 1] = s.r[i];
  }
  return out;
}

}  // namespace

Loudness Measure(const Stereo& s, bool loop) { return MeasureInterleaved(Interleave(s), 2, loop); }
Loudness Measure(const Buffer& mono) { return MeasureInterleaved(mono, 1, false); }

void Limit(Stereo& s, float ceilingDb, bool loop) {
  std::vector<float> peak(s.size());
  for (std::size_t i = 0; i < s.size(); ++i) peak[i] = std::max(std::fabs(s.l[i]), std::fabs(s.r[i]));
  const std::vector<float> gain = LimiterGain(peak, DbToGain(ceilingDb), loop);
  for (std::size_t i = 0; i < s.size(); ++i) {
    s.l[i] *= gain[i];
    s.r[i] *= gain[i];
  }
}

void Limit(Buffer& mono, float ceilingDb) {
  std::vector<float> peak(mono.size());
  for (std::size_t i = 0; i < mono.size(); ++i) peak[i] = std::fabs(mono[i]);
  const std::vector<float> gain = LimiterGain(peak, DbToGain(ceilingDb), false);
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] *= gain[i];
}

void MasterTrack(Stereo& s, float lufs, float ceilingDb) {
  const Stereo raw = s;
  double gainDb = lufs - Measure(raw, true).integrated;
  for (int iteration = 0; iteration < 6; ++iteration) {
    s = raw;
    const float g = DbToGain(static_cast<float>(gainDb));
    for (std::size_t i = 0; i < s.size(); ++i) {
      s.l[i] *= g;
      s.r[i] *= g;
    }
    Limit(s, ceilingDb, true);
    const double error = lufs - Measure(s, true).integrated;
    if (std::fabs(error) < 0.05) break;
    gainDb += error;
  }
}

double MasterEffect(Buffer& mono, float lufs, float ceilingDb) {
  const Buffer raw = mono;
  double gainDb = lufs - Measure(raw).momentaryMax;
  // The sample ceiling starts half a decibel under the true-peak one, for the peaks between
  // samples, and comes down further when those still pass it.
  float sampleCeiling = ceilingDb - 0.5f;
  // Never more than this much limiting: past it a sound loses its attack; it stays quieter instead.
  constexpr double kMostLimitingDb = 8.0;
  const double rawPeakDb = Db(PeakOf(raw));
  for (int iteration = 0; iteration < 12; ++iteration) {
    gainDb = std::min(gainDb, sampleCeiling + kMostLimitingDb - rawPeakDb);
    mono = raw;
    const float g = DbToGain(static_cast<float>(gainDb));
    for (float& v : mono) v *= g;
    Limit(mono, sampleCeiling);
    const Loudness l = Measure(mono);
    if (l.truePeakDb > ceilingDb) sampleCeiling -= static_cast<float>(l.truePeakDb - ceilingDb) + 0.05f;
    const double error = lufs - l.momentaryMax;
    if (std::fabs(error) < 0.05 && l.truePeakDb <= ceilingDb) break;
    gainDb += error;
  }
  return std::max(0.0, Db(PeakOf(raw)) + gainDb - Db(PeakOf(mono)));
}

}  // namespace synth

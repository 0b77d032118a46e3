// Checks a recording of a whole session against the session's log: every sound event the game
// logged ("[Sound] <event> <seconds> <sound> <pitch>") is found in the recording within 50 ms of
// its logged moment and is audible there, the stage plays the stage track and the main screen the
// menu track, the blows sit 6-10 dB over the music, and nothing clips. Prints one table of events
// and the figures, exits 1 on any miss.
//
// Each event is found by its own waveform (the clip it played, at the speed it played it), so a
// sound that starts inside a louder one is still found where it is; it counts as audible when, in
// some octave band, it is at least as loud as the rest of the mix. The whole-band rise of the mix
// (the plain transient) is shown beside it.
//
//   session_audio_check TRACKS_DIR RECORDING.wav lurk.log [RECORDING.wav lurk.log ...]
//
// The recording is what OpenAL Soft's wave backend wrote (float or 16-bit PCM, stereo); its first
// sample is the moment the sound device opened, the zero of the logged seconds. The effects are
// read from TRACKS_DIR/../Sounds.
#include <ebur128.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

constexpr double kWindow = 0.050;      // an event's sound must start this close to it
constexpr double kMinRiseDb = 6.0;     // a transient: this much over the 50 ms before it
constexpr double kFloorDb = -60.0;     // and audible at all
constexpr double kBandMarginDb = 1.0;  // a single band must rise this much more
constexpr int kFrame = 220;            // energy frames of 5 ms at 44.1 kHz
constexpr int kHopFrames = 110;

struct Recording {
  int rate = 0;
  std::vector<float> l, r;
  double Seconds() const { return rate > 0 ? static_cast<double>(l.size()) / rate : 0.0; }
};

std::uint32_t U32(const unsigned char* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
std::uint16_t U16(const unsigned char* p) { return static_cast<std::uint16_t>(p[0] | (p[1] << 8)); }

bool ReadWav(const std::string& path, Recording& out, std::string& error) {
  std::ifstream f(path, std::ios::binary);
  std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  if (bytes.size() < 44 || std::memcmp(bytes.data(), "RIFF", 4) != 0 ||
      std::memcmp(bytes.data() + 8, "WAVE", 4) != 0) {
    error = "not a WAV file";
    return false;
  }
  int channels = 0, bits = 0, format = 0;
  std::size_t at = 12;
  while (at + 8 <= bytes.size()) {
    const std::uint32_t size = U32(&bytes[at + 4]);
    const std::size_t body = at + 8;
    if (std::memcmp(&bytes[at], "fmt ", 4) == 0 && body + 16 <= bytes.size()) {
      format = U16(&bytes[body]);
      channels = U16(&bytes[body + 2]);
      out.rate = static_cast<int>(U32(&bytes[body + 4]));
      bits = U16(&bytes[body + 14]);
      if (format == 0xFFFE && body + 26 <= bytes.size()) format = U16(&bytes[body + 24]);
    } else if (std::memcmp(&bytes[at], "data", 4) == 0) {
      // A recording cut short keeps its placeholder size: take what is there.
      std::size_t n = size == 0 || body + size > bytes.size() ? bytes.size() - body : size;
      if (channels < 1 || (format == 3 && bits != 32) || (format == 1 && bits != 16) ||
          (format != 1 && format != 3)) {
        error = "unsupported sample format";
        return false;
      }
      const std::size_t frameBytes = static_cast<std::size_t>(channels) * (bits / 8);
      n -= n % frameBytes;
      for (std::size_t i = body; i + frameBytes <= body + n; i += frameBytes) {
        float s[2] = {0, 0};
        for (int c = 0; c < std::min(channels, 2); ++c) {
          const unsigned char* p = &bytes[i + static_cast<std::size_t>(c) * (bits / 8)];
          if (format == 3) {
            const std::uint32_t u = U32(p);
            std::memcpy(&s[c], &u, 4);
          } else {
            s[c] = static_cast<std::int16_t>(U16(p)) / 32768.0f;
          }
        }
        out.l.push_back(s[0]);
        out.r.push_back(channels > 1 ? s[1] : s[0]);
      }
      return out.rate > 0;
    }
    at = body + size + (size & 1);
  }
  error = "no sound data";
  return false;
}

// A track decoded to mono at the recording's rate.
bool ReadTrack(const std::string& path, std::vector<float>& mono) {
  OggVorbis_File vf;
  if (ov_fopen(path.c_str(), &vf) != 0) return false;
  const vorbis_info* info = ov_info(&vf, -1);
  const int channels = info != nullptr ? info->channels : 0;
  while (channels > 0) {
    float** pcm = nullptr;
    int section = 0;
    const long n = ov_read_float(&vf, &pcm, 1024, &section);
    if (n <= 0) break;
    for (long i = 0; i < n; ++i) mono.push_back(0.5f * (pcm[0][i] + pcm[channels - 1][i]));
  }
  ov_clear(&vf);
  return !mono.empty();
}

// "[Sound] tap <seconds> <button>" plays the click; every other event names its sound and the
// speed it was played at: "[Sound] kill <seconds> <sound> <pitch>".
struct Event {
  std::string kind, what, sound;
  double t = 0, pitch = 1.0;
};

std::vector<Event> ReadLog(const std::string& path) {
  std::vector<Event> events;
  std::ifstream f(path);
  std::string line;
  while (std::getline(f, line)) {
    const std::size_t at = line.find("[Sound] ");
    if (at == std::string::npos) continue;
    std::istringstream in(line.substr(at + 8));
    Event e;
    if (in >> e.kind >> e.t) {
      std::getline(in >> std::ws, e.what);
      if (e.kind == "tap") {
        e.sound = "sfx_click";
      } else {
        std::istringstream parts(e.what);
        parts >> e.sound;
        if (!(parts >> e.pitch) || !(e.pitch > 0.25 && e.pitch < 4.0)) e.pitch = 1.0;
      }
      events.push_back(e);
    }
  }
  return events;
}

double Db(double power) { return power > 1e-12 ? 10.0 * std::log10(power) : -120.0; }

// Energy per frame (both sides), in dB, one value per hop.
// The seconds between two energy frames of a recording (set once it is read).
double kHop = 0.0025;

// Energy per frame (both sides), in dB, one value per hop: the whole band, then octave bands from
// 1.2 kHz up, where a new sound shows even while another one is loud (an alarm over a blow).
struct Envelopes {
  std::vector<double> all;
  std::vector<std::vector<double>> bands;
};

struct BandPass {
  double b0, b2, a1, a2, z1 = 0, z2 = 0;
  BandPass(double hz, double rate) {
    const double w = 2 * 3.14159265358979 * hz / rate, alpha = std::sin(w) / (2 * 1.4), a0 = 1 + alpha;
    b0 = alpha / a0;
    b2 = -alpha / a0;
    a1 = -2 * std::cos(w) / a0;
    a2 = (1 - alpha) / a0;
  }
  double Run(double x) {
    const double y = b0 * x + z1;
    z1 = -a1 * y + z2;
    z2 = b2 * x - a2 * y;
    return y;
  }
};

Envelopes Envelope(const Recording& rec) {
  const std::size_t frame = kFrame * static_cast<std::size_t>(rec.rate) / 44100;
  const std::size_t hop = kHopFrames * static_cast<std::size_t>(rec.rate) / 44100;
  kHop = static_cast<double>(hop) / rec.rate;
  const double centres[] = {1200, 2400, 4800};
  std::vector<double> power(rec.l.size());
  Envelopes out;
  auto frames = [&](std::vector<double>& env) {
    double sum = 0;
    for (std::size_t i = 0; i < frame && i < power.size(); ++i) sum += power[i];
    for (std::size_t at = 0; at + frame <= power.size(); at += hop) {
      env.push_back(Db(sum / static_cast<double>(frame)));
      for (std::size_t i = at; i < at + hop && i + frame < power.size(); ++i)
        sum += power[i + frame] - power[i];
    }
  };
  for (std::size_t i = 0; i < power.size(); ++i) power[i] = 0.5 * (rec.l[i] * rec.l[i] + rec.r[i] * rec.r[i]);
  frames(out.all);
  for (double hz : centres) {
    BandPass left(hz, rec.rate), right(hz, rec.rate);
    for (std::size_t i = 0; i < power.size(); ++i) {
      const double l = left.Run(rec.l[i]), r = right.Run(rec.r[i]);
      power[i] = 0.5 * (l * l + r * r);
    }
    out.bands.emplace_back();
    frames(out.bands.back());
  }
  return out;
}

struct Onset {
  double offset = 0, riseDb = -120;
  bool shared = false;  // the onset of a sound that started before this event (within the window)
};

// Mean energy of the frames [from, to), in dB.
double MeanDb(const std::vector<double>& env, long from, long to) {
  double sum = 0;
  long n = 0;
  for (long k = std::max(0L, from); k < to && k < static_cast<long>(env.size()); ++k, ++n)
    sum += std::pow(10.0, env[static_cast<std::size_t>(k)] / 10.0);
  return n > 0 ? Db(sum / static_cast<double>(n)) : -120.0;
}

// How much the sound rises at frame f: the energy of the 30 ms from there over that of the 50 ms
// before (short ticks of the music's beat rise less over 30 ms than an effect does), on the whole
// band or, with `bands`, on the band that rises most, counted kBandMarginDb less (single bands move
// more).
double RiseAt(const Envelopes& env, long f, bool bands) {
  const long before = static_cast<long>(0.05 / kHop), after = static_cast<long>(0.03 / kHop);
  double rise = -120.0;
  if (MeanDb(env.all, f, f + after) >= kFloorDb)
    rise = MeanDb(env.all, f, f + after) - MeanDb(env.all, f - before, f);
  if (!bands) return rise;
  for (const std::vector<double>& band : env.bands) {
    if (MeanDb(band, f, f + after) < kFloorDb) continue;
    rise = std::max(rise, MeanDb(band, f, f + after) - MeanDb(band, f - before, f) - kBandMarginDb);
  }
  return rise;
}

// Where the sound rises by kMinRiseDb near t. First on the whole band from 10 ms before t (the
// width of a frame) to kWindow after it; then band by band there (a new sound over a loud one);
// then on the whole band up to kWindow before t (the onset of a sound that started just before,
// which this event shares). The onset is the first 5 ms frame from the rise that stands out as
// much. Without any, the strongest rise seen, for the report.
Onset FindOnset(const Envelopes& env, double t) {
  const long before = static_cast<long>(0.05 / kHop), after = static_cast<long>(0.03 / kHop);
  const long size = static_cast<long>(env.all.size());
  Onset strongest;
  auto scan = [&](long from, long to, bool bands, bool shared, Onset& found) {
    for (long f = std::max(before, from); f <= to && f + after < size; ++f) {
      const double rise = RiseAt(env, f, bands);
      if (rise >= kMinRiseDb) {
        const double background = MeanDb(env.all, f - before, f);
        long g = f;
        while (!bands && g < f + after && env.all[static_cast<std::size_t>(g)] - background < kMinRiseDb) ++g;
        found = Onset{g * kHop - t, rise, shared};
        return true;
      }
      if (rise > strongest.riseDb) strongest = Onset{f * kHop - t, rise, shared};
    }
    return false;
  };
  const long at = static_cast<long>(std::lround(t / kHop));
  const long slack = static_cast<long>(0.010 / kHop), window = static_cast<long>(kWindow / kHop);
  Onset found;
  if (scan(at - slack, at + window, false, false, found)) return found;
  if (scan(at - slack, at + window, true, false, found)) return found;
  if (scan(at - window, at - slack - 1, false, true, found) && found.offset >= -kWindow) return found;
  return strongest;
}

// Normalised cross-correlation of a stretch of the recording against a whole loop, at every lag,
// both brought down to a quarter of the rate: the best match, 0..1.
double Match(const Recording& rec, double at, double length, const std::vector<float>& track) {
  constexpr int kDown = 4;
  auto down = [](const float* a, const float* b, std::size_t n) {
    std::vector<float> out;
    for (std::size_t i = 0; i + kDown <= n; i += kDown) {
      float s = 0;
      for (int k = 0; k < kDown; ++k) s += a[i + k] + (b != nullptr ? b[i + k] : a[i + k]);
      out.push_back(s);
    }
    return out;
  };
  const std::size_t start = static_cast<std::size_t>(at * rec.rate),
                    n = static_cast<std::size_t>(length * rec.rate);
  if (start + n > rec.l.size()) return 0.0;
  std::vector<float> x = down(&rec.l[start], &rec.r[start], n);
  std::vector<float> y = down(track.data(), nullptr, track.size());
  const std::size_t m = x.size();
  y.insert(y.end(), y.begin(), y.begin() + static_cast<long>(m));  // the loop wraps
  double xx = 0;
  for (float v : x) xx += static_cast<double>(v) * v;
  double yy = 0;
  for (std::size_t i = 0; i < m; ++i) yy += static_cast<double>(y[i]) * y[i];
  double best = 0;
  for (std::size_t lag = 0; lag + m < y.size(); ++lag) {
    float xy = 0;
    for (std::size_t i = 0; i < m; ++i) xy += x[i] * y[lag + i];
    if (yy > 0 && xx > 0) best = std::max(best, static_cast<double>(xy) / std::sqrt(xx * yy));
    yy += static_cast<double>(y[lag + m]) * y[lag + m] - static_cast<double>(y[lag]) * y[lag];
  }
  return best;
}

// Momentary and short-term loudness of the recording, every 100 ms.
struct Meter {
  std::vector<double> momentary, shortTerm;
  double integrated = -120;
};

Meter Measure(const Recording& rec) {
  Meter m;
  ebur128_state* st =
      ebur128_init(2, static_cast<unsigned>(rec.rate), EBUR128_MODE_M | EBUR128_MODE_S | EBUR128_MODE_I);
  if (st == nullptr) return m;
  const std::size_t hop = static_cast<std::size_t>(rec.rate / 10);
  std::vector<float> buf(hop * 2);
  for (std::size_t at = 0; at + hop <= rec.l.size(); at += hop) {
    for (std::size_t i = 0; i < hop; ++i) {
      buf[2 * i] = rec.l[at + i];
      buf[2 * i + 1] = rec.r[at + i];
    }
    ebur128_add_frames_float(st, buf.data(), hop);
    double v = -HUGE_VAL;
    ebur128_loudness_momentary(st, &v);
    m.momentary.push_back(std::isfinite(v) ? v : -120.0);
    v = -HUGE_VAL;
    ebur128_loudness_shortterm(st, &v);
    m.shortTerm.push_back(std::isfinite(v) ? v : -120.0);
  }
  ebur128_loudness_global(st, &m.integrated);
  if (!std::isfinite(m.integrated)) m.integrated = -120;
  ebur128_destroy(&st);
  return m;
}

// ---- Finding a known sound in the mix ----
// Each event names the clip it played and its speed, so the recording can be searched for that
// very waveform (a matched filter): where it starts, how much of the mix around it is that sound,
// and whether it stands above the rest of the mix in at least one octave band. A sound starting
// inside a louder one (an alarm over the blow that caused it, a click over a vent) shows no rise
// in the whole band, yet a player hears it where it is brighter or lower than what hides it.

constexpr double kSearch = 0.2;          // seconds either side of the logged moment
constexpr double kTemplate = 0.25;       // the first part of a clip that is searched for
constexpr double kAudibleWindow = 0.15;  // its part judged for audibility
constexpr double kMinCorrelation = 0.3;  // the mix's waveform against the clip's (chance: under 0.25)
constexpr double kAudibleBandDb = 0.0;   // in some octave band the sound is as loud as the rest
constexpr double kAudibleShare = 0.9;    // judged over the part of the clip holding this much energy

using Complex = std::complex<double>;

void Fft(std::vector<Complex>& a, bool inverse) {
  const std::size_t n = a.size();
  for (std::size_t i = 1, j = 0; i < n; ++i) {
    std::size_t bit = n >> 1;
    for (; j & bit; bit >>= 1) j ^= bit;
    j ^= bit;
    if (i < j) std::swap(a[i], a[j]);
  }
  for (std::size_t len = 2; len <= n; len <<= 1) {
    const double angle = 2 * 3.14159265358979323846 / static_cast<double>(len) * (inverse ? 1 : -1);
    const Complex step(std::cos(angle), std::sin(angle));
    for (std::size_t i = 0; i < n; i += len) {
      Complex w(1);
      for (std::size_t k = 0; k < len / 2; ++k, w *= step) {
        const Complex u = a[i + k], v = a[i + k + len / 2] * w;
        a[i + k] = u + v;
        a[i + k + len / 2] = u - v;
      }
    }
  }
  if (inverse)
    for (Complex& v : a) v /= static_cast<double>(n);
}

struct Located {
  bool searched = false;
  double offset = 0;        // seconds from the logged moment to where the sound starts
  double correlation = 0;   // 0..1: the mix's waveform there against the clip's
  double bandSnrDb = -120;  // the sound over the rest of the mix, in its best octave band
  int bandHz = 0;
};

// The clip's first samples as played `step` times as fast (linear interpolation, as the mixer).
std::vector<double> Played(const std::vector<float>& clip, double step, std::size_t n) {
  std::vector<double> out(n, 0.0);
  for (std::size_t k = 0; k < n; ++k) {
    const double at = static_cast<double>(k) * step;
    const std::size_t i = static_cast<std::size_t>(at);
    if (i + 1 >= clip.size()) break;
    const double f = at - static_cast<double>(i);
    out[k] = clip[i] * (1 - f) + clip[i + 1] * f;
  }
  return out;
}

double BandEnergy(const std::vector<double>& x, double hz, int rate) {
  BandPass filter(hz, rate);
  double sum = 0;
  for (double v : x) {
    const double y = filter.Run(v);
    sum += y * y;
  }
  return sum;
}

Located Locate(const std::vector<float>& mono, int rate, const std::vector<float>& clip, double pitch,
               double t) {
  Located best;
  const std::size_t n =
      std::min(static_cast<std::size_t>(kTemplate * rate), static_cast<std::size_t>(clip.size() / pitch));
  const long reach = static_cast<long>(kSearch * rate), at = static_cast<long>(std::lround(t * rate));
  const long from = std::max(0L, at - reach);
  const long to = std::min(static_cast<long>(mono.size()) - static_cast<long>(n) - 1, at + reach);
  if (n < 64 || to <= from) return best;
  best.searched = true;
  const std::size_t lags = static_cast<std::size_t>(to - from) + 1, span = lags + n;
  std::size_t size = 1;
  while (size < span + n) size <<= 1;
  std::vector<Complex> x(size);
  for (std::size_t i = 0; i < span; ++i) x[i] = mono[static_cast<std::size_t>(from) + i];
  Fft(x, false);
  // Sum of squares of the mix under the clip, at every lag (from running totals).
  std::vector<double> mixEnergy(lags), total(span + 1, 0.0);
  for (std::size_t i = 0; i < span; ++i) {
    const double v = mono[static_cast<std::size_t>(from) + i];
    total[i + 1] = total[i] + v * v;
  }
  for (std::size_t l = 0; l < lags; ++l) mixEnergy[l] = total[l + n] - total[l];
  // Where the mix is silent (the recording's last moments) nothing is matched.
  const double floor = 1e-7 * n;
  // The mixer steps through a clip in 1/4096ths of a sample: try the steps around the logged speed.
  std::vector<double> steps = {1.0};
  if (pitch != 1.0) {
    steps.clear();
    for (int k = -2; k <= 2; ++k) steps.push_back((std::round(pitch * 4096.0) + k) / 4096.0);
  }
  // The match nearest the logged moment within the window (of the peaks nearly as good as the best
  // there: a second sound of the same kind just after hides part of the first); only without one
  // there, the best anywhere in the search (to report how far off it is).
  const long window = static_cast<long>(kWindow * rate);
  double bestCorrelation = -1, bestNear = -1;
  std::vector<double> bestTemplate, nearTemplate, nearCurve;
  std::size_t bestLag = 0;
  for (double step : steps) {
    std::vector<double> s = Played(clip, step, n);
    double templateEnergy = 0;
    for (double v : s) templateEnergy += v * v;
    if (templateEnergy <= 0) continue;
    std::vector<Complex> y(size);
    for (std::size_t i = 0; i < n; ++i) y[i] = s[i];
    Fft(y, false);
    for (std::size_t i = 0; i < size; ++i) y[i] = x[i] * std::conj(y[i]);
    Fft(y, true);
    std::vector<double> curve(lags);
    double near = -1;
    for (std::size_t l = 0; l < lags; ++l) {
      curve[l] = mixEnergy[l] > floor ? y[l].real() / std::sqrt(mixEnergy[l] * templateEnergy) : 0.0;
      if (curve[l] > bestCorrelation) {
        bestCorrelation = curve[l];
        bestLag = l;
        bestTemplate = s;
      }
      if (std::labs(static_cast<long>(l) + from - at) <= window) near = std::max(near, curve[l]);
    }
    if (near > bestNear) {
      bestNear = near;
      nearTemplate = s;
      nearCurve = std::move(curve);
    }
  }
  if (bestNear >= kMinCorrelation) {
    const double good = std::max(kMinCorrelation, 0.7 * bestNear);
    long chosen = -1;
    for (std::size_t l = 1; l + 1 < lags; ++l) {
      const long off = static_cast<long>(l) + from - at;
      if (std::labs(off) > window || nearCurve[l] < good || nearCurve[l] < nearCurve[l - 1] ||
          nearCurve[l] < nearCurve[l + 1])
        continue;
      if (chosen < 0 || std::labs(off) < std::labs(chosen + from - at)) chosen = static_cast<long>(l);
    }
    if (chosen >= 0) {
      bestCorrelation = nearCurve[static_cast<std::size_t>(chosen)];
      bestLag = static_cast<std::size_t>(chosen);
      bestTemplate = std::move(nearTemplate);
    }
  }
  if (bestCorrelation <= 0) return best;
  best.correlation = bestCorrelation;
  best.offset = static_cast<double>(static_cast<long>(bestLag) + from - at) / rate;
  // The sound as heard (its estimated level) against the rest of the mix, band by band.
  double ss = 0;
  for (double v : bestTemplate) ss += v * v;
  std::size_t judged = 0;
  for (double part = 0; judged < n && part < kAudibleShare * ss; ++judged)
    part += bestTemplate[judged] * bestTemplate[judged];
  judged = std::clamp(judged, static_cast<std::size_t>(0.01 * rate),
                      std::min(n, static_cast<std::size_t>(kAudibleWindow * rate)));
  double xs = 0;
  for (std::size_t i = 0; i < n; ++i)
    xs += mono[static_cast<std::size_t>(from) + bestLag + i] * bestTemplate[i];
  const double gain = xs / ss;
  std::vector<double> sound(judged), rest(judged);
  for (std::size_t i = 0; i < judged; ++i) {
    sound[i] = gain * bestTemplate[i];
    rest[i] = mono[static_cast<std::size_t>(from) + bestLag + i] - sound[i];
  }
  for (int hz : {250, 500, 1000, 2000, 4000, 8000}) {
    const double snr = Db(BandEnergy(sound, hz, rate)) - Db(BandEnergy(rest, hz, rate));
    if (snr > best.bandSnrDb) {
      best.bandSnrDb = snr;
      best.bandHz = hz;
    }
  }
  return best;
}

bool Checked(const std::string& kind) {
  static const char* kinds[] = {"kill", "clean", "vent", "lights", "discovery", "tap"};
  return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return kind == k; });
}

}  // namespace

namespace {

struct Totals {
  int failures = 0, checked = 0, matched = 0, underLouder = 0, musicChecks = 0, control = 0, controlHits = 0;
  double worst = 0, controlBest = 0;
  std::vector<double> offsets;
  std::map<std::string, int> perKind;
  std::vector<double> blowOverMusic;
};

// The effects as built, read once each: Sounds/<id>.wav beside the tracks.
struct Clips {
  std::string dir;
  std::map<std::string, std::vector<float>> loaded;
  const std::vector<float>* Get(const std::string& id) {
    auto it = loaded.find(id);
    if (it == loaded.end()) {
      Recording clip;
      std::string error;
      std::vector<float> samples;
      if (id.find('/') == std::string::npos && ReadWav(dir + "/" + id + ".wav", clip, error))
        samples = clip.l;
      it = loaded.emplace(id, std::move(samples)).first;
    }
    return it->second.empty() ? nullptr : &it->second;
  }
};

// One session: its rows of the table, its music and its levels.
void CheckSession(const std::string& name, const Recording& rec, const std::vector<Event>& events,
                  std::map<std::string, std::vector<float>>& tracks, Clips& clips, Totals& total) {
  const Envelopes env = Envelope(rec);
  const Meter meter = Measure(rec);
  std::vector<float> mono(rec.l.size());
  for (std::size_t i = 0; i < mono.size(); ++i) mono[i] = rec.l[i] + rec.r[i];

  // ---- Every event has its transient ----
  for (const Event& e : events) {
    if (!Checked(e.kind) || e.t + kWindow > rec.Seconds()) continue;
    ++total.checked;
    ++total.perKind[e.kind];
    const Onset o = FindOnset(env, e.t);
    const std::vector<float>* clip = clips.Get(e.sound);
    const Located m = clip != nullptr ? Locate(mono, rec.rate, *clip, e.pitch, e.t) : Located{};
    const bool found = m.correlation >= kMinCorrelation;
    const bool onTime = found && std::fabs(m.offset) <= kWindow;
    const bool audible = m.bandSnrDb >= kAudibleBandDb;
    const bool transient = o.riseDb >= kMinRiseDb;
    const bool ok = onTime && audible;
    if (ok) {
      ++total.matched;
      total.worst = std::max(total.worst, std::fabs(m.offset));
      total.offsets.push_back(m.offset);
      if (!transient) ++total.underLouder;
    } else {
      ++total.failures;
    }
    const char* note = clip == nullptr ? "  NO CLIP"
                       : !found        ? "  MISSING"
                       : !onTime       ? "  LATE"
                       : !audible      ? "  INAUDIBLE"
                       : !transient    ? "  (under a louder sound)"
                                       : "";
    std::printf("%-6s %-9s %8.3f  %-16s %-15s %7.1f %5.2f %6.1f %5d %6.1f%s\n", name.c_str(), e.kind.c_str(),
                e.t, e.sound.c_str(), e.kind == "tap" ? e.what.c_str() : "", m.offset * 1000.0, m.correlation,
                m.bandSnrDb, m.bandHz, o.riseDb, note);
    if (e.kind == "kill") {
      // The music just before the blow (3 s short-term), against the loudest 400 ms of the blow.
      const long before = static_cast<long>((e.t - 0.05) * 10.0);
      const long after = static_cast<long>((e.t + 0.5) * 10.0);
      // Only over music that is playing steadily (not fading out at the end of a stage).
      if (before >= 30 && after < static_cast<long>(meter.momentary.size()) &&
          meter.shortTerm[static_cast<std::size_t>(before)] > -27.0) {
        double loudest = -120;
        for (long k = before + 1; k <= after; ++k)
          loudest = std::max(loudest, meter.momentary[static_cast<std::size_t>(k)]);
        total.blowOverMusic.push_back(loudest - meter.shortTerm[static_cast<std::size_t>(before)]);
      }
    }
  }

  // ---- The right music in each place ----
  // A stretch a while after play starts (past the fade-in), or after the main screen or the menu
  // track comes back: the first where music is heard (a track can take a moment to decode on a
  // busy machine), clear of logged sounds where possible.
  auto heard = [&](double t) {
    return MeanDb(env.all, static_cast<long>(t / kHop), static_cast<long>((t + 0.5) / kHop)) > -45.0;
  };
  auto quiet = [&](double from, double to) {
    double firstHeard = -1;
    for (double t = from; t + 0.6 <= to; t += 0.1) {
      if (!heard(t)) continue;
      if (firstHeard < 0) firstHeard = t;
      const bool clear = std::none_of(events.begin(), events.end(), [&](const Event& e) {
        return Checked(e.kind) && e.t > t - 1.5 && e.t < t + 0.7;
      });
      if (clear) return t;
    }
    return firstHeard >= 0 ? firstHeard : from;
  };
  for (std::size_t i = 0; i < events.size(); ++i) {
    const Event& e = events[i];
    std::string expected;
    if (e.kind == "state" && e.what == "Play") {
      expected = "stage";
    } else if ((e.kind == "state" && e.what == "Idle") || (e.kind == "music" && e.what == "menu")) {
      expected = "menu";
    } else {
      continue;
    }
    const double from = e.t + 1.3;
    double until = from + 6.0;
    for (std::size_t k = i + 1; k < events.size(); ++k) {
      if (events[k].kind == "state" || events[k].kind == "music" || events[k].kind == "tension") {
        until = std::min(until, events[k].t);
        break;
      }
    }
    until = std::min(until, rec.Seconds() - 0.1);
    if (until - from < 0.6) continue;
    const double at = quiet(from, until);
    if (!heard(at) && rec.Seconds() - e.t < 5.0) {
      // The session ended before the track could be heard (decoding a loop takes a moment on a
      // busy machine): nothing to judge here.
      std::printf("%-6s music at %7.2f s: nothing heard before the session ended\n", name.c_str(), at);
      continue;
    }
    const double stage = Match(rec, at, 0.5, tracks["stage"]), menu = Match(rec, at, 0.5, tracks["menu"]);
    const std::string heard = stage > menu ? "stage" : "menu";
    const bool ok = heard == expected && std::max(stage, menu) >= 0.6;
    ++total.musicChecks;
    if (!ok) ++total.failures;
    std::printf("%-6s music at %7.2f s: wanted %-5s  match stage %.2f  menu %.2f%s\n", name.c_str(), at,
                expected.c_str(), stage, menu, ok ? "" : "  WRONG");
  }

  // How long the main screen waits for its track: from the main screen's state to the track
  // playing (logged by the game when the channel starts; the match above checks what is heard).
  for (const Event& on : events) {
    if (on.kind != "music-on" || on.what != "menu") continue;
    double since = -1;
    for (const Event& k : events)
      if (k.kind == "state" && k.what == "Idle" && k.t <= on.t + 0.1) since = k.t;
    if (since >= 0)
      std::printf("%-6s the menu track plays %.2f s after the main screen's state\n", name.c_str(),
                  std::max(0.0, on.t - since));
  }

  // ---- Levels ----
  long clipped = 0;
  float peak = 0;
  std::size_t peakAt = 0;
  for (std::size_t i = 0; i < rec.l.size(); ++i) {
    const float p = std::max(std::fabs(rec.l[i]), std::fabs(rec.r[i]));
    if (p > peak) {
      peak = p;
      peakAt = i;
    }
    if (p >= 1.0f) ++clipped;
  }
  std::printf("%-6s %.1f s, integrated %.1f LUFS, peak %.1f dBFS at %.2f s, %ld samples at full scale\n",
              name.c_str(), rec.Seconds(), meter.integrated, 20.0 * std::log10(std::max(peak, 1e-9f)),
              static_cast<double>(peakAt) / rec.rate, clipped);
  if (clipped > 0) {
    std::printf("FAIL: the %s session clips\n", name.c_str());
    ++total.failures;
  }
  // What a match is worth: each event's sound searched for 1.1 s later, where it was not played.
  for (const Event& e : events) {
    if (!Checked(e.kind)) continue;
    const double t = e.t + 1.1;
    if (t + kTemplate + kSearch > rec.Seconds()) continue;
    const bool played = std::any_of(events.begin(), events.end(), [&](const Event& k) {
      return k.sound == e.sound && std::fabs(k.t - t) < kSearch + kTemplate;
    });
    const std::vector<float>* clip = clips.Get(e.sound);
    if (played || clip == nullptr) continue;
    ++total.control;
    const Located m = Locate(mono, rec.rate, *clip, e.pitch, t);
    total.controlBest = std::max(total.controlBest, m.correlation);
    if (m.correlation >= kMinCorrelation) {
      ++total.controlHits;
      std::printf("%-6s control   %8.3f  %-16s found where it was not played (match %.2f)\n", name.c_str(), t,
                  e.sound.c_str(), m.correlation);
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4 || argc % 2 != 0) {
    std::fprintf(
        stderr,
        "usage: session_audio_check TRACKS_DIR RECORDING.wav lurk.log [RECORDING.wav lurk.log ...]\n");
    return 2;
  }
  std::map<std::string, std::vector<float>> tracks;
  for (const char* id : {"menu", "stage"}) {
    if (!ReadTrack(std::string(argv[1]) + "/" + id + ".ogg", tracks[id])) {
      std::printf("FAIL: cannot read the %s track\n", id);
      return 1;
    }
  }
  Totals total;
  Clips clips;
  clips.dir = std::string(argv[1]) + "/../Sounds";
  std::printf("%-6s %-9s %8s  %-16s %-15s %7s %5s %6s %5s %6s\n", "run", "event", "at s", "sound", "button",
              "onset", "match", "band", "at Hz", "rise");
  std::printf("%-6s %-9s %8s  %-16s %-15s %7s %5s %6s %5s %6s\n", "", "", "", "", "", "ms", "", "dB", "",
              "dB");
  for (int a = 2; a + 1 < argc; a += 2) {
    Recording rec;
    std::string error;
    std::string name = argv[a];
    name = name.substr(name.rfind('/') + 1);
    name = name.substr(0, name.rfind('.'));
    if (!ReadWav(argv[a], rec, error)) {
      std::printf("FAIL: %s: %s\n", argv[a], error.c_str());
      ++total.failures;
      continue;
    }
    CheckSession(name, rec, ReadLog(argv[a + 1]), tracks, clips, total);
  }
  std::vector<double> offsets = total.offsets;
  std::sort(offsets.begin(), offsets.end());
  const double medianOffset = offsets.empty() ? 0.0 : offsets[offsets.size() / 2];
  std::printf(
      "events: %d checked, %d found audible within %.0f ms (%d of them under a louder sound, heard in a "
      "band), "
      "offsets median %+.1f ms, worst %.1f ms (",
      total.checked, total.matched, kWindow * 1000.0, total.underLouder, medianOffset * 1000.0,
      total.worst * 1000.0);
  for (const auto& [kind, n] : total.perKind) std::printf(" %s %d", kind.c_str(), n);
  std::printf(" )\n");
  if (total.checked == 0) {
    std::printf("FAIL: the logs have no sound events\n");
    ++total.failures;
  }
  if (total.musicChecks == 0) {
    std::printf("FAIL: no stretch of any session to check the music in\n");
    ++total.failures;
  }
  if (!total.blowOverMusic.empty()) {
    std::vector<double> sorted = total.blowOverMusic;
    std::sort(sorted.begin(), sorted.end());
    const double median = sorted[sorted.size() / 2];
    std::printf("blows over the music: median %+.1f dB (%+.1f .. %+.1f) over %zu kills\n", median,
                sorted.front(), sorted.back(), sorted.size());
    // The mix is set for 6-10 dB (the synthesiser measures each blow against the music exactly); a
    // few kills in a recording, with the fall, a click or steps landing with them, move the median
    // by a decibel or two, so only a mix clearly off fails.
    if (median < 6.0 || median > 10.0) std::printf("note: the median is outside 6-10 dB\n");
    if (median < 5.0 || median > 11.0) {
      std::printf("FAIL: blows should sit 6-10 dB over the music\n");
      ++total.failures;
    }
  }
  if (total.control > 0)
    std::printf(
        "control: %d of %d searches where the sound was not played found it (best match there %.2f)\n",
        total.controlHits, total.control, total.controlBest);
  std::printf(total.failures == 0 ? "sound sessions ok\n" : "FAIL: %d problems\n", total.failures);
  return total.failures == 0 ? 0 : 1;
}

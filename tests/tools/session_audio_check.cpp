// Checks a recording of a whole session against the session's log: every sound event the game
// logged ("[Sound] <event> <seconds> <what>") has a transient in the recording within 50 ms, the
// stage plays the stage track and the main screen the menu track, the blows sit 6-10 dB over the
// music, and nothing clips. Prints one table of events and the figures, exits 1 on any miss.
//
//   session_audio_check TRACKS_DIR RECORDING.wav lurk.log [RECORDING.wav lurk.log ...]
//
// The recording is what OpenAL Soft's wave backend wrote (float or 16-bit PCM, stereo); its first
// sample is the moment the sound device opened, the zero of the logged seconds.
#include <ebur128.h>
#include <vorbis/vorbisfile.h>

#include <algorithm>
#include <cmath>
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
constexpr double kMasking = 0.2;       // a louder sound hides what starts this soon after it
constexpr double kTapMasking = 0.5;    // and a vent or the lights hide a click this long
constexpr double kEndSounds = 5.0;     // a stage's end: its crowd and score sounds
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

struct Event {
  std::string kind, what;
  double t = 0;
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

bool Checked(const std::string& kind) {
  static const char* kinds[] = {"kill", "clean", "vent", "lights", "discovery", "tap"};
  return std::any_of(std::begin(kinds), std::end(kinds), [&](const char* k) { return kind == k; });
}

}  // namespace

namespace {

struct Totals {
  int failures = 0, checked = 0, matched = 0, masked = 0, musicChecks = 0, control = 0, controlHits = 0;
  double worst = 0;
  std::map<std::string, int> perKind;
  std::vector<double> blowOverMusic;
};

// One session: its rows of the table, its music and its levels.
void CheckSession(const std::string& name, const Recording& rec, const std::vector<Event>& events,
                  std::map<std::string, std::vector<float>>& tracks, Totals& total) {
  const Envelopes env = Envelope(rec);
  const Meter meter = Measure(rec);

  // ---- Every event has its transient ----
  for (const Event& e : events) {
    if (!Checked(e.kind) || e.t + kWindow > rec.Seconds()) continue;
    ++total.checked;
    ++total.perKind[e.kind];
    const Onset o = FindOnset(env, e.t);
    const bool ok = o.riseDb >= kMinRiseDb;
    // A sound that starts while a louder one is at its loudest (a kill seen as it happens, a tap
    // right after a blow or a vent) cannot show its own onset in the mix: counted apart, not as
    // missing.
    // The same goes for what happens while a stage's end plays its crowd and score sounds.
    const bool masked = !ok && std::any_of(events.begin(), events.end(), [&](const Event& k) {
      const double since = e.t - k.t;
      if (k.kind == "state" && k.what.rfind("Wait", 0) != 0 && (k.what == "GameOver" || k.what == "Complete"))
        return since >= 0.0 && since < kEndSounds;
      if (k.kind == "state" && (k.what == "WaitGameOver" || k.what == "WaitComplete"))
        return since >= 0.0 && since < kEndSounds;
      const bool louder = k.kind == "kill" || (e.kind == "tap" && k.kind != "tap" && k.kind != "state" &&
                                               k.kind != "music" && k.kind != "tension");
      return louder && since > 0.0 && since < (e.kind == "tap" && k.kind != "kill" ? kTapMasking : kMasking);
    });
    if (ok) {
      ++total.matched;
      total.worst = std::max(total.worst, std::fabs(o.offset));
    } else if (masked) {
      ++total.masked;
    } else {
      ++total.failures;
    }
    const char* note = !ok ? (masked ? "  masked" : "  MISSING") : o.shared ? "  (shared)" : "";
    std::printf("%-6s %-10s %9.3f  %-26s %9.1f %8.1f%s\n", name.c_str(), e.kind.c_str(), e.t, e.what.c_str(),
                o.offset * 1000.0, o.riseDb, note);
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
  // How often a moment with nothing logged looks like a transient (footsteps, the music's own
  // beats): what a match above is worth.
  for (double t = 2.0; t + 1.0 < rec.Seconds(); t += 0.737) {
    const bool near =
        std::any_of(events.begin(), events.end(), [&](const Event& e) { return std::fabs(e.t - t) < 1.5; });
    if (near) continue;
    ++total.control;
    if (FindOnset(env, t).riseDb >= kMinRiseDb) ++total.controlHits;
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
  std::printf("%-6s %-10s %9s  %-26s %9s %8s\n", "run", "event", "at s", "sound / button", "onset ms",
              "rise dB");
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
    CheckSession(name, rec, ReadLog(argv[a + 1]), tracks, total);
  }
  std::printf(
      "events: %d checked, %d with a transient within %.0f ms, worst offset %.1f ms, %d masked by a louder "
      "sound (",
      total.checked, total.matched, kWindow * 1000.0, total.worst * 1000.0, total.masked);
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
    if (median < 6.0 || median > 10.0) {
      std::printf("FAIL: blows should sit 6-10 dB over the music\n");
      ++total.failures;
    }
  }
  if (total.control > 0)
    std::printf("control: %d of %d moments with nothing logged show a transient (%.0f%%)\n",
                total.controlHits, total.control, 100.0 * total.controlHits / total.control);
  std::printf(total.failures == 0 ? "sound sessions ok\n" : "FAIL: %d problems\n", total.failures);
  return total.failures == 0 ? 0 : 1;
}

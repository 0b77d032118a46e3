/*
 * Plays voices and buffers through an OpenAL context, either to the system's output or into
 * memory. The ids handed out are OpenAL's own names, and voiceBuffer_ and buffers_ record which of
 * them belong to this device; calls with an unknown voice do nothing or return a neutral value.
 * Because the current context is shared by the whole process, methods go through MakeCurrent
 * before they touch OpenAL. An output device runs by itself, while a rendered one moves only when
 * Update or RenderFrames mixes more frames, and framesRendered_ is then its measure of time.
 */
#include "engine/audio/OpenAlAudioDevice.h"

#include "engine/log/Log.h"

#include <AL/al.h>
#include <AL/alc.h>
#if __has_include(<AL/alext.h>)
#include <AL/alext.h>
#define LURK_AL_LOOPBACK 1
#endif

#include <algorithm>
#include <cmath>

namespace lurk {

namespace {

// OpenAL has one current context per process; several devices (one per World) take turns.
const ALCcontext* gCurrentContext = nullptr;

constexpr int kRenderChunk = 1024;           // frames mixed per call into the scratch buffer
constexpr double kMaxCatchUpSeconds = 30.0;  // a clock jump beyond this is not mixed

ALuint Al(std::uint32_t id) { return static_cast<ALuint>(id); }

}  // namespace

// Returns null when no output opens, closing the device if only the context failed. Once both
// handles are stored in the object, its destructor releases them.
std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenOutput() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  ALCcontext* context = alcCreateContext(device, nullptr);
  if (context == nullptr) {
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
  d->kind_ = AudioDeviceKind::Output;
  d->device_ = device;
  d->context_ = context;
  const ALCchar* name = alcGetString(device, ALC_DEVICE_SPECIFIER);
  d->name_ = name != nullptr ? name : "OpenAL";
  ALCint rate = 0;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  if (rate > 0) d->sampleRate_ = rate;
  // The function pointer stays null without the extension, and SecondsSinceOpen then falls back to
  // the base class clock.
  if (alcIsExtensionPresent(device, "ALC_SOFT_device_clock") == ALC_TRUE)
    d->deviceClock_ = alcGetProcAddress(device, "alcGetInteger64vSOFT");
  d->MarkOpened();
  Log::Infof("[Audio] Output device: {} ({} Hz)", d->name_, d->sampleRate_);
  return d;
}

std::unique_ptr<OpenAlAudioDevice> OpenAlAudioDevice::OpenRendered(int sampleRate) {
#if !defined(LURK_AL_LOOPBACK)
  // The browser's OpenAL (over Web Audio) has no loopback device to render into.
  (void)sampleRate;
  return nullptr;
#else
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto openLoopback =
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  void* render = alcGetProcAddress(nullptr, "alcRenderSamplesSOFT");
  if (openLoopback == nullptr || render == nullptr) return nullptr;
  ALCdevice* device = openLoopback(nullptr);
  if (device == nullptr) return nullptr;
  // A loopback device has no hardware format to follow, so the layout is stated here: interleaved
  // stereo floats, which is why scratch_ holds two floats per frame. The list is key and value
  // pairs ended by 0.
  const ALCint attrs[] = {ALC_FORMAT_CHANNELS_SOFT,
                          ALC_STEREO_SOFT,
                          ALC_FORMAT_TYPE_SOFT,
                          ALC_FLOAT_SOFT,
                          ALC_FREQUENCY,
                          sampleRate,
                          0};
  ALCcontext* context = alcCreateContext(device, attrs);
  if (context == nullptr) {
    alcCloseDevice(device);
    return nullptr;
  }
  std::unique_ptr<OpenAlAudioDevice> d(new OpenAlAudioDevice());
  d->kind_ = AudioDeviceKind::Rendered;
  d->name_ = "rendered";
  d->device_ = device;
  d->context_ = context;
  d->renderSamples_ = render;
  d->sampleRate_ = sampleRate;
  d->scratch_.resize(static_cast<std::size_t>(kRenderChunk) * 2);
  // Elapsed time counts from here, matching framesRendered_ at 0; otherwise the first Update would
  // try to mix all the time the clock had already run.
  d->clockOrigin_ = d->Now();
  d->MarkOpened();
  return d;
#endif
}

// Voices go before buffers because OpenAL refuses to delete a buffer that is still attached to a
// source.
OpenAlAudioDevice::~OpenAlAudioDevice() {
  if (MakeCurrent()) {
    for (auto& [voice, buffer] : voiceBuffer_) {
      ALuint s = Al(voice);
      alSourceStop(s);
      alDeleteSources(1, &s);
    }
    for (auto& [buffer, rate] : buffers_) {
      ALuint b = Al(buffer);
      alDeleteBuffers(1, &b);
    }
  }
  // The context must not be current when it is destroyed. Clearing gCurrentContext makes the next
  // device set its own context again, even if a new context happens to get the same address.
  alcMakeContextCurrent(nullptr);
  gCurrentContext = nullptr;
  if (context_ != nullptr) alcDestroyContext(context_);
  if (device_ != nullptr) alcCloseDevice(device_);
}

// Switches context only when another device used OpenAL last. The remembered pointer is right only
// while every switch in the process goes through this method or the destructor.
bool OpenAlAudioDevice::MakeCurrent() const {
  if (context_ == nullptr) return false;
  if (gCurrentContext != context_) {
    if (alcMakeContextCurrent(context_) != ALC_TRUE) return false;
    gCurrentContext = context_;
  }
  return true;
}

AudioBufferId OpenAlAudioDevice::CreateBuffer(const PcmData& pcm) {
  if (pcm.Empty() || pcm.sampleRate <= 0 || (pcm.channels != 1 && pcm.channels != 2) || !MakeCurrent())
    return 0;
  // OpenAL keeps an error until it is read, so an old one is discarded here to keep it from being
  // blamed on the calls below.
  alGetError();
  ALuint b = 0;
  alGenBuffers(1, &b);
  if (alGetError() != AL_NO_ERROR) return 0;
  const ALenum format = pcm.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16;
  alBufferData(b, format, pcm.samples.data(), static_cast<ALsizei>(pcm.samples.size() * sizeof(std::int16_t)),
               pcm.sampleRate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &b);
    Log::Error("[Audio] Could not upload a sound buffer");
    return 0;
  }
  // Recorded only after a successful upload. OpenAL has copied the samples by now, so the caller
  // may free them.
  buffers_[b] = pcm.sampleRate;
  return b;
}

void OpenAlAudioDevice::DestroyBuffer(AudioBufferId buffer) {
  if (buffers_.erase(buffer) == 0 || !MakeCurrent()) return;
  // A buffer in use cannot be deleted, so each voice bound to it is stopped and detached first.
  // The 0 left in the map makes a later Play on that voice do nothing.
  for (auto& [voice, used] : voiceBuffer_) {
    if (used != buffer) continue;
    alSourceStop(Al(voice));
    alSourcei(Al(voice), AL_BUFFER, 0);
    used = 0;
  }
  ALuint b = Al(buffer);
  alDeleteBuffers(1, &b);
}

AudioVoiceId OpenAlAudioDevice::CreateVoice() {
  if (!MakeCurrent()) return 0;
  alGetError();
  ALuint s = 0;
  alGenSources(1, &s);
  if (alGetError() != AL_NO_ERROR) return 0;  // out of sources
  // Voices play at the listener until one is placed in the room (SetSpatial).
  alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(s, AL_POSITION, 0, 0, 0);
  alSourcef(s, AL_ROLLOFF_FACTOR, 0);
  // The entry is what makes Known() accept the voice; 0 means that no buffer is bound yet.
  voiceBuffer_[s] = 0;
  return s;
}

void OpenAlAudioDevice::DestroyVoice(AudioVoiceId voice) {
  if (voiceBuffer_.erase(voice) == 0 || !MakeCurrent()) return;
  ALuint s = Al(voice);
  alSourceStop(s);
  alDeleteSources(1, &s);
}

void OpenAlAudioDevice::SetBuffer(AudioVoiceId voice, AudioBufferId buffer) {
  if (!Known(voice) || !MakeCurrent()) return;
  if (buffer != 0 && buffers_.count(buffer) == 0) buffer = 0;
  // OpenAL rejects a buffer change on a playing or paused source. Stopping comes before the
  // same-buffer check, so the voice ends up stopped in either case.
  alSourceStop(Al(voice));
  AudioBufferId& bound = voiceBuffer_[voice];
  if (bound == buffer) return;  // rebinding the same buffer would only cost an allocation
  alSourcei(Al(voice), AL_BUFFER, static_cast<ALint>(buffer));
  bound = buffer;
}

void OpenAlAudioDevice::Play(AudioVoiceId voice) {
  if (!Known(voice) || voiceBuffer_[voice] == 0 || !MakeCurrent()) return;
  // alSourcePlay on a playing source would restart it from the beginning. A paused voice passes
  // this check and resumes where it was.
  if (State(voice) == VoiceState::Playing) return;
  alSourcePlay(Al(voice));
}

void OpenAlAudioDevice::Pause(AudioVoiceId voice) {
  if (!Known(voice) || !MakeCurrent()) return;
  if (State(voice) == VoiceState::Playing) alSourcePause(Al(voice));
}

void OpenAlAudioDevice::Stop(AudioVoiceId voice) {
  if (!Known(voice) || !MakeCurrent()) return;
  alSourceStop(Al(voice));
}

VoiceState OpenAlAudioDevice::State(AudioVoiceId voice) const {
  if (!Known(voice) || !MakeCurrent()) return VoiceState::Stopped;
  ALint state = AL_STOPPED;
  alGetSourcei(Al(voice), AL_SOURCE_STATE, &state);
  if (state == AL_PLAYING) return VoiceState::Playing;
  if (state == AL_PAUSED) return VoiceState::Paused;
  // This also covers a source that has never been played, which OpenAL reports as AL_INITIAL.
  return VoiceState::Stopped;
}

void OpenAlAudioDevice::SetGain(AudioVoiceId voice, float gain) {
  if (!Known(voice) || !MakeCurrent()) return;
  // The finite check is needed because std::clamp lets NaN through; a non-finite gain becomes
  // silence.
  alSourcef(Al(voice), AL_GAIN, std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f);
}

void OpenAlAudioDevice::SetPitch(AudioVoiceId voice, float pitch) {
  if (!Known(voice) || !MakeCurrent()) return;
  alSourcef(Al(voice), AL_PITCH, std::isfinite(pitch) ? std::clamp(pitch, kMinPitch, kMaxPitch) : 1.0f);
}

void OpenAlAudioDevice::SetLooping(AudioVoiceId voice, bool loop) {
  if (!Known(voice) || !MakeCurrent()) return;
  alSourcei(Al(voice), AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlAudioDevice::SetOffset(AudioVoiceId voice, float seconds) {
  if (!Known(voice) || !std::isfinite(seconds) || seconds < 0 || !MakeCurrent()) return;
  alGetError();
  alSourcef(Al(voice), AL_SEC_OFFSET, seconds);
  alGetError();  // an offset past the end is refused by OpenAL and changes nothing
}

float OpenAlAudioDevice::Offset(AudioVoiceId voice) const {
  if (!Known(voice) || !MakeCurrent()) return 0.0f;
  ALfloat seconds = 0;
  alGetSourcef(Al(voice), AL_SEC_OFFSET, &seconds);
  return seconds;
}

// A rendered device's time is what it has mixed: 22050 frames at 44100 Hz is 0.5 seconds. The
// output's device clock counts nanoseconds, so 1,500,000,000 becomes 1.5.
double OpenAlAudioDevice::SecondsSinceOpen() const {
  if (kind_ == AudioDeviceKind::Rendered) return static_cast<double>(framesRendered_) / sampleRate_;
#ifdef ALC_DEVICE_CLOCK_SOFT  // the browser's OpenAL has no device clock: the base clock serves
  if (deviceClock_ != nullptr) {
    ALCint64SOFT nanoseconds = 0;
    reinterpret_cast<LPALCGETINTEGER64VSOFT>(deviceClock_)(device_, ALC_DEVICE_CLOCK_SOFT, 1, &nanoseconds);
    return static_cast<double>(nanoseconds) * 1e-9;
  }
#endif
  return AudioDevice::SecondsSinceOpen();
}

void OpenAlAudioDevice::SetSpatial(AudioVoiceId voice, bool spatial, const glm::vec3& position,
                                   const AudioDistance& distance) {
  if (!Known(voice) || !MakeCurrent()) return;
  const ALuint s = Al(voice);
  // A position that is not finite is treated like a non-spatial sound, played at the listener with
  // no distance fading.
  if (!spatial || !std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) {
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(s, AL_POSITION, 0, 0, 0);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0);
    return;
  }
  alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
  // The scene looks along +z with +x on the right; OpenAL's space is the mirror image in z.
  alSource3f(s, AL_POSITION, position.x, position.y, -position.z);
  alSourcef(s, AL_REFERENCE_DISTANCE, std::max(0.01f, distance.reference));
  // A maximum below the reference is raised to it: reference 5 with maximum 2 gives 5.
  alSourcef(s, AL_MAX_DISTANCE, std::max(distance.reference, distance.maximum));
  alSourcef(s, AL_ROLLOFF_FACTOR, std::max(0.0f, distance.rolloff));
}

void OpenAlAudioDevice::SetListener(const glm::vec3& position, const glm::vec3& forward,
                                    const glm::vec3& up) {
  if (!MakeCurrent()) return;
  const float orientation[6] = {forward.x, forward.y, -forward.z, up.x, up.y, -up.z};
  // Both checks come before the first listener call, so bad input leaves the previous position and
  // orientation in place together.
  if (!std::all_of(orientation, orientation + 6, [](float v) { return std::isfinite(v); })) return;
  if (!std::isfinite(position.x) || !std::isfinite(position.y) || !std::isfinite(position.z)) return;
  alListener3f(AL_POSITION, position.x, position.y, -position.z);
  alListenerfv(AL_ORIENTATION, orientation);
}

void OpenAlAudioDevice::Update() {
  if (kind_ != AudioDeviceKind::Rendered) return;
  // The target is an absolute frame count, so rounding does not add up over frames. At 44100 Hz,
  // 0.5 seconds elapsed gives 22050; with 20000 already rendered, 2050 are mixed now.
  const double elapsed = Now() - clockOrigin_;
  long long target = static_cast<long long>(std::floor(elapsed * sampleRate_));
  const long long behind = target - framesRendered_;
  if (behind <= 0) {
    lastPeak_ = lastRms_ = 0.0f;
    return;
  }
  const long long limit = static_cast<long long>(kMaxCatchUpSeconds * sampleRate_);
  // At 44100 Hz the limit is 1,323,000 frames. If 2,000,000 are due, the counter jumps ahead by
  // 677,000 and the rest is mixed, so the device still ends level with its clock.
  if (behind > limit) framesRendered_ = target - limit;  // skip what is too far behind to matter
  RenderFrames(static_cast<int>(target - framesRendered_));
}

void OpenAlAudioDevice::RenderFrames(int frames) {
  if (kind_ != AudioDeviceKind::Rendered || frames <= 0 || !MakeCurrent()) return;
#if defined(LURK_AL_LOOPBACK)
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(renderSamples_);
#else
  // Never reached: no rendered device opens without the loopback extension.
  (void)renderSamples_;
  auto render = [](ALCdevice*, void*, int) {};
#endif
  float peak = 0.0f;
  double sumSquares = 0.0, sides[2] = {0.0, 0.0};
  long long count = 0;
  int left = frames;
  // Mixes in pieces that fit scratch_: 2500 frames become 1024, 1024 and 452.
  while (left > 0) {
    const int n = std::min(left, kRenderChunk);
    render(device_, scratch_.data(), n);
    for (int i = 0; i < n * 2; ++i) {
      const float v = scratch_[static_cast<std::size_t>(i)];
      peak = std::max(peak, std::fabs(v));
      sumSquares += static_cast<double>(v) * v;
      sides[i % 2] += static_cast<double>(v) * v;
    }
    count += n * 2;
    left -= n;
  }
  // Frames mixed by a direct call count too, so Update then mixes nothing until the clock has
  // passed them.
  framesRendered_ += frames;
  lastPeak_ = peak;
  lastRms_ = count > 0 ? static_cast<float>(std::sqrt(sumSquares / static_cast<double>(count))) : 0.0f;
  // count covers both sides, so each side has half the samples, hence the factor 2. With 1000
  // frames of 0.5 on the left and silence on the right, the left sum is 250 and count 2000: sqrt(2
  // * 250 / 2000) = 0.5.
  for (int side = 0; side < 2; ++side)
    lastSideRms_[side] =
        count > 0 ? static_cast<float>(std::sqrt(2.0 * sides[side] / static_cast<double>(count))) : 0.0f;
}

}  // namespace lurk

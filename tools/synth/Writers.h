// Writes synthesised buffers as 16-bit PCM WAV files (mono effects) or Ogg Vorbis files (stereo
// music), and reads the music back.
#pragma once

#include "Dsp.h"

#include <string>

namespace synth {

bool WriteWav(const std::string& path, const Buffer& mono);
bool WriteOgg(const std::string& path, const Stereo& music, float quality);
// Decodes an Ogg Vorbis file (as the game will hear it) for measuring; false when unreadable.
bool ReadOgg(const std::string& path, Stereo& out);

}  // namespace synth

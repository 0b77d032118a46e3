// Writes synthesised buffers as 16-bit PCM WAV files or Ogg Vorbis files.
#pragma once

#include "Dsp.h"

#include <string>

namespace synth {

bool WriteWav(const std::string& path, const Buffer& mono);
bool WriteOgg(const std::string& path, const Buffer& mono, float quality);

}  // namespace synth

// The sounds of play: the impostor's steps and blows, bodies, the items, and the crew's alarm.
// Every one starts with its transient at 0, the moment the game plays it.
#include "EffectParts.h"
#include "Sounds.h"

namespace synth {

Buffer Footstep(int variant) {
  Buffer b = Make(0.16);
  Noise noise(static_cast<std::uint32_t>(400 + variant * 17));
  const float tone = 0.9f + 0.07f * static_cast<float>(variant);
  // Heel, then the scuff of the sole a moment later.
  Thud(b, noise, 0.0, 0.5f, 120.0f * tone, 60.0f * tone, 0.06f);
  NoiseBurst(b, noise, 0.0, 0.05, 0.25f, 1500.0f * tone, 1.2f, 0.01f);
  NoiseBurst(b, noise, 0.028, 0.06, 0.15f, 2400.0f * tone, 1.0f, 0.018f);
  Finish(b, 6000.0f);
  return b;
}

// A hit out of a quick rush of air: the air is short, the smack lands 15 ms in.
Buffer BlowSwish() {
  Buffer b = Make(0.45);
  Noise noise(501);
  NoiseSweep(b, noise, 0.0, 0.03, 0.7f, 1500.0f, 3200.0f, 1.4f, 0.5f);
  Thud(b, noise, 0.015, 0.5f, 170.0f, 60.0f, 0.22f);
  NoiseBurst(b, noise, 0.015, 0.3, 0.9f, 1100.0f, 0.9f, 0.08f);
  NoiseSweep(b, noise, 0.04, 0.3, 0.4f, 2500.0f, 700.0f, 1.0f, 0.1f);
  Saturate(b, 6.0f, 0.16);
  Finish(b, 7000.0f);
  return b;
}

// Steel: a bright ring as the blade goes in, and a dull wet thud under it.
Buffer BlowStab() {
  Buffer b = Make(0.5);
  Noise noise(502);
  NoiseBurst(b, noise, 0.0, 0.03, 0.7f, 3500.0f, 2.0f, 0.006f);
  Metal(b, 0.0, 1850.0f, 0.18f, 0.18f, {1.0f, 1.59f, 2.14f, 2.91f, 3.73f});
  Thud(b, noise, 0.015, 0.45f, 130.0f, 65.0f, 0.2f);
  NoiseBurst(b, noise, 0.02, 0.35, 0.8f, 800.0f, 1.0f, 0.1f);
  Saturate(b, 6.0f, 0.16);
  Finish(b, 7500.0f);
  return b;
}

// A shot: a crack, a boom under it and a short room tail.
Buffer BlowShot() {
  Buffer b = Make(0.7);
  Noise noise(503);
  NoiseBurst(b, noise, 0.0, 0.45, 1.0f, 2200.0f, 0.6f, 0.08f);
  NoiseBurst(b, noise, 0.0, 0.02, 0.8f, 4500.0f, 1.0f, 0.004f);
  Thud(b, noise, 0.0, 0.6f, 110.0f, 42.0f, 0.3f);
  Reverb(b, 0.3f, 0.8f, false);
  Saturate(b, 6.0f, 0.14);
  Finish(b, 6500.0f);
  return b;
}

// A blast: a dull bang that rolls on, falling in pitch, with debris crackling.
Buffer BlowBlast() {
  Buffer b = Make(1.4);
  Noise noise(504);
  Buffer roar = Make(1.4);
  NoiseBurst(roar, noise, 0.0, 1.3, 1.0f, 500.0f, 0.5f, 0.35f);
  NoiseSweep(roar, noise, 0.0, 1.0, 0.6f, 1800.0f, 180.0f, 0.7f, 0.03f);
  Biquad lp = Biquad::LowPass(2500.0f);
  lp.Run(roar);
  for (std::size_t i = 0; i < b.size(); ++i) b[i] += roar[i];
  Thud(b, noise, 0.0, 0.6f, 90.0f, 30.0f, 0.8f);
  for (int k = 0; k < 14; ++k)
    NoiseBurst(b, noise, 0.12 + 0.06 * k + noise.Uniform(0.0f, 0.05f), 0.02, 0.25f * (1.0f - 0.06f * k),
               noise.Uniform(1500.0f, 4000.0f), 2.0f, 0.004f);
  Reverb(b, 0.2f, 1.0f, false);
  Saturate(b, 3.0f, 0.15);
  Finish(b, 6000.0f);
  return b;
}

// The body drops: the torso, then an arm a beat after.
Buffer BodyFall() {
  Buffer b = Make(0.6);
  Noise noise(505);
  Thud(b, noise, 0.0, 1.0f, 105.0f, 48.0f, 0.3f);
  NoiseBurst(b, noise, 0.0, 0.25, 0.45f, 700.0f, 0.9f, 0.07f);
  Thud(b, noise, 0.11, 0.45f, 150.0f, 70.0f, 0.15f);
  NoiseBurst(b, noise, 0.11, 0.1, 0.2f, 1100.0f, 1.0f, 0.025f);
  Saturate(b, 3.0f, 0.08);
  Finish(b, 5000.0f);
  return b;
}

// The body is pulled under the floor: a pop and a swirl of suction going down.
Buffer Clean() {
  Buffer b = Make(0.9);
  Noise noise(506);
  AddNote(b, Note{900.0f, 300.0f, 0.0, 0.05, 0.5f, 0.001f, 0.08f, 0.0f, 0.03f, Wave::Sine});
  NoiseSweep(b, noise, 0.0, 0.75, 0.55f, 3000.0f, 350.0f, 2.5f, 0.2f);
  AddNote(b, Note{520.0f, 180.0f, 0.05, 0.6, 0.12f, 0.05f, 0.8f, 0.3f, 0.15f, Wave::Triangle, 3000.0f, 9.0f,
                  0.6f});
  Finish(b, 7000.0f);
  return b;
}

// Into the duct: the grate clanks and the air rushes down.
Buffer VentIn() {
  Buffer b = Make(0.8);
  Noise noise(507);
  Metal(b, 0.0, 240.0f, 0.2f, 0.35f, {1.0f, 2.32f, 3.85f, 5.1f, 7.3f});
  NoiseBurst(b, noise, 0.0, 0.04, 0.25f, 2500.0f, 1.5f, 0.008f);
  NoiseSweep(b, noise, 0.03, 0.5, 0.5f, 2600.0f, 400.0f, 1.2f, 0.25f);
  Reverb(b, 0.2f, 0.5f, false);
  Finish(b, 7000.0f);
  return b;
}

// Out of the duct: a clank and air rising out.
Buffer VentOut() {
  Buffer b = Make(0.8);
  Noise noise(508);
  Metal(b, 0.0, 265.0f, 0.2f, 0.35f, {1.0f, 2.32f, 3.85f, 5.1f, 7.3f});
  NoiseBurst(b, noise, 0.0, 0.04, 0.25f, 2800.0f, 1.5f, 0.008f);
  NoiseSweep(b, noise, 0.0, 0.45, 0.45f, 450.0f, 2800.0f, 1.2f, 0.6f);
  Reverb(b, 0.2f, 0.5f, false);
  Finish(b, 7000.0f);
  return b;
}

// The breaker trips and the room's hum winds down.
Buffer LightsOff() {
  Buffer b = Make(1.1);
  Noise noise(509);
  Metal(b, 0.0, 700.0f, 0.15f, 0.08f, {1.0f, 1.7f, 2.6f});
  Thud(b, noise, 0.0, 0.35f, 160.0f, 70.0f, 0.18f);
  for (float h : {1.0f, 2.0f, 3.0f})
    AddNote(b,
            Note{120.0f * h, 35.0f * h, 0.02, 0.9, 0.18f / h, 0.005f, 2.0f, 0.6f, 0.15f, Wave::Saw, 1200.0f});
  Finish(b, 6000.0f);
  return b;
}

// The breaker closes, the hum comes up and the tubes flicker on.
Buffer LightsOn() {
  Buffer b = Make(1.0);
  Noise noise(510);
  Metal(b, 0.0, 760.0f, 0.15f, 0.08f, {1.0f, 1.7f, 2.6f});
  Thud(b, noise, 0.0, 0.3f, 170.0f, 80.0f, 0.15f);
  for (float h : {1.0f, 2.0f, 3.0f})
    AddNote(b, Note{50.0f * h, 120.0f * h, 0.02, 0.5, 0.15f / h, 0.2f, 3.0f, 0.7f, 0.3f, Wave::Saw, 1200.0f});
  for (int k = 0; k < 4; ++k) NoiseBurst(b, noise, 0.25 + 0.07 * k, 0.03, 0.2f, 3200.0f, 2.0f, 0.008f);
  Finish(b, 6500.0f);
  return b;
}

// Found out: a bright strike that cuts through whatever is sounding, a hard stab of a clashing
// chord over a low hit, and a siren falling away.
Buffer Alarm() {
  Buffer b = Make(1.6);
  Noise noise(511);
  Bell(b, 100.0f, 0.0, 0.6f, 0.5f, 0.15);
  Bell(b, 101.0f, 0.0, 0.4f, 0.4f, 0.12);
  AddNote(b, Note{MidiToHz(108), 0, 0.0, 0.08, 0.5f, 0.001f, 0.35f, 0.0f, 0.1f, Wave::Sine});
  Thud(b, noise, 0.0, 0.5f, 95.0f, 40.0f, 0.6f);
  for (float m : {57.0f, 58.0f, 64.0f, 69.0f})
    AddNote(
        b, Note{MidiToHz(m), 0, 0.0, 0.35, 0.12f, 0.004f, 1.2f, 0.3f, 0.5f, Wave::Saw, 4000.0f, 6.0f, 0.15f});
  AddNote(b, Note{MidiToHz(88), MidiToHz(76), 0.02, 1.0, 0.12f, 0.01f, 2.0f, 0.5f, 0.3f, Wave::Triangle,
                  6000.0f, 7.0f, 0.4f});
  Reverb(b, 0.25f, 1.0f, false);
  Finish(b, 7000.0f);
  return b;
}

// A crew member's console accepts the job: two short beeps, up.
Buffer TaskDone() {
  Buffer b = Make(0.5);
  AddNote(b, Note{MidiToHz(81), 0, 0.0, 0.07, 0.35f, 0.002f, 0.3f, 0.6f, 0.03f, Wave::Square, 3500.0f});
  AddNote(b, Note{MidiToHz(88), 0, 0.1, 0.12, 0.35f, 0.002f, 0.4f, 0.6f, 0.08f, Wave::Square, 3500.0f});
  Reverb(b, 0.15f, 0.5f, false);
  Finish(b, 7000.0f);
  return b;
}

// The last of the crew: a deep hit and a rising major chord.
Buffer LastKill() {
  Buffer b = Make(1.8);
  Noise noise(512);
  Thud(b, noise, 0.0, 1.0f, 100.0f, 38.0f, 0.7f);
  NoiseSweep(b, noise, 0.0, 0.5, 0.3f, 600.0f, 4000.0f, 1.0f, 0.8f);
  const float notes[] = {60, 64, 67, 72, 76};
  for (int i = 0; i < 5; ++i) Bell(b, notes[i] + 12.0f, 0.08 + 0.07 * i, 0.3f, 1.2f, 0.6);
  for (float m : {48.0f, 55.0f, 60.0f})
    AddNote(b, Note{MidiToHz(m), 0, 0.05, 0.9, 0.1f, 0.02f, 1.5f, 0.5f, 0.5f, Wave::Saw, 3000.0f});
  Reverb(b, 0.3f, 1.2f, false);
  Finish(b, 7500.0f);
  return b;
}

// A coin: two quick bright notes, the second ringing.
Buffer Coin() {
  Buffer b = Make(0.6);
  AddNote(b, Note{MidiToHz(83), 0, 0.0, 0.06, 0.3f, 0.001f, 0.2f, 0.5f, 0.02f, Wave::Triangle, 7000.0f});
  Bell(b, 88.0f, 0.06, 0.45f, 0.5f, 0.3);
  Finish(b, 7500.0f);
  return b;
}

// Lub-dub, low and soft.
Buffer Heartbeat() {
  Buffer b = Make(0.5);
  Noise noise(513);
  Thud(b, noise, 0.0, 0.9f, 75.0f, 45.0f, 0.18f);
  Thud(b, noise, 0.17, 0.6f, 70.0f, 42.0f, 0.15f);
  Finish(b, 1500.0f);
  return b;
}

}  // namespace synth

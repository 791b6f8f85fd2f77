/*
 * The named plays all funnel into PlaySoundEffect, which looks the sound up by number in the
 * resource set and hands it to the speaker; the wrappers only fix the number and the repeat.
 */
#include "game/resources/sound_effects.h"

#include "game/resources/game_resources.h"
#include "tessel/ui/res/audio.h"

void PlaySoundEffect(int id) {
  if (g_soundMuted || g_speaker == nullptr || g_gameResources == nullptr) return;
  CTsSound* sound = g_gameResources->Sound(id);
  if (sound == nullptr) return;
  g_speaker->Resume();
  g_speaker->PlaySound(sound);
}

void PlaySoundEffectTwice(int id) {
  PlaySoundEffect(id);
  PlaySoundEffect(id);
}

void PlayCommandSound() {
  PlaySoundEffect(122);
}

void PlayPlacementSound() {
  PlaySoundEffectTwice(145);
}

void PlayDecaySound() {
  PlaySoundEffectTwice(176);
}

void PlayFailureSound() {
  PlaySoundEffect(134);
}

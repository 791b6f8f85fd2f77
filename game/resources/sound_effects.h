// The game's sound effects, named by their resource numbers: 122 a command,
// 123 a Scramble blink ending, 132 a hint, 133 a game starting, 134 a refusal,
// 145 a placement (always twice in a row), 176 Scramble points lost (twice).
//
// Every play does nothing while sound is muted (g_soundMuted) or before the
// speaker exists; otherwise it resumes the speaker and plays the effect on it.
// UI thread only.
#pragma once

// Plays the effect of resource number id once; nothing for a number that is
// not one of the seven.
void PlaySoundEffect(int id);
// The same effect twice, the second play right after the first.
void PlaySoundEffectTwice(int id);

void PlayCommandSound();    // 122
void PlayPlacementSound();  // 145, twice
void PlayDecaySound();      // 176, twice
void PlayFailureSound();    // 134

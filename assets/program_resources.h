// The program's own resources (its seven sounds and icon 103), generated at
// build time into the library lattisphere_resources.
#pragma once

// Registers every embedded resource with the platform; the game calls it
// once at start, before anything loads a sound or the icon.
void RegisterProgramResources();

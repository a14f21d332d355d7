#pragma once
// The audio library: clips synthesized from recipes, sources, the listener and the mixer.
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/synthesizer.h"

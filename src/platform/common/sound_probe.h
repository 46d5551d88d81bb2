// What a sound file image holds, read from its headers before the mixer decodes it: whether it is
// a kind the game ships, and at most how long it decodes.
// Internal to the platform: the sound store asks before every decode.
#pragma once

#include <cstddef>
#include <cstdint>

namespace sound_probe {

// Caps in bytes of the mixer's samples (44.1 kHz, 16-bit stereo: 176,400 a second).
// The longest sound decoded whole: 24 MiB is 142 s, seventy times the game's longest effect (the
// store decodes whole only what it takes for an effect). While it decodes, the mixer holds about
// twice that (SDL converts through 32-bit samples), so the worst such sound costs well under 64 MiB.
constexpr uint64_t kMostDecodedBytes = uint64_t{24} << 20;
// The longest sound at all: a track streams while it plays (only its file is held), so ten
// minutes, eight times the game's longest track (70 s).
constexpr uint64_t kMostTrackBytes = uint64_t{600} * 44100 * 4;

// Only what the game ships is handed to the mixer: WAV, Ogg Vorbis and MP3, with a sane rate and
// channel count. Anything else would reach SDL_mixer's module players, which take nearly any bytes
// for a tracker file.
bool LooksLikeSupportedAudio(const uint8_t* d, size_t size);

// At most how many bytes the mixer makes of the file image when it decodes it whole into 16-bit
// samples at outRate with outChannels channels: exact for WAV, from the frames for MP3 and the
// packets for Ogg Vorbis, and for bytes that hold no frame, what the densest frames could make of
// them. UINT64_MAX for an image LooksLikeSupportedAudio refuses.
uint64_t DecodedBytesBound(const uint8_t* d, size_t size, uint32_t outRate, uint32_t outChannels);

// The part of an MP3 file image the mixer is given, [*begin, *end): from the first frame head
// after any ID3v2 tags to the end tags (ID3v1, APE, Lyrics3, in any order). The game reads no
// tags, and the mixer's own tag readers are unsafe on a broken file: SDL_mixer 2.6 reads outside
// a buffer on some ID3v2 frames, and when an end tag is broken it refuses the file without freeing
// what it had copied from the good ones. False, and the file is refused, when a tag claims more
// than the image holds, when no frame head is left, and for a MusicMatch tag (its length is found
// only by a search the game has no reason to copy).
bool Mp3WithoutTags(const uint8_t* d, size_t size, size_t* begin, size_t* end);

}  // namespace sound_probe

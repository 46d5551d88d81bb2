// The music notation of assets/music/*.mml: a small MML dialect, read into timed note events.
#pragma once

#include <string>
#include <vector>

namespace assets {

constexpr int kTicksPerQuarter = 480;

struct NoteEvent {
  long start;     // ticks
  long length;    // ticks the note sounds
  int key;        // MIDI key
  int velocity;   // 1..127
};

struct Track {
  std::string name;
  bool drums = false;
  int program = 0, volume = 100, pan = 64, reverb = 40, chorus = 0, transpose = 0;
  std::vector<NoteEvent> notes;
  long length = 0;  // ticks, rests included
};

struct Song {
  double tempo = 120;   // quarter notes per minute
  int beatsPerBar = 4;  // quarter notes per bar
  std::vector<Track> tracks;
  long length = 0;      // ticks of one pass through the loop
  double Seconds() const { return length / static_cast<double>(kTicksPerQuarter) * 60.0 / tempo; }
};

// Reads a song file; on an error prints the file, line and reason and gives false.
bool ReadSong(const std::string& path, Song* song);

}  // namespace assets

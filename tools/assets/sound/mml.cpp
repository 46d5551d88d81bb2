// Reader of the music notation.
//
// A file is a list of directives at the start of a line; indented lines continue the directive
// above them. ';' starts a comment.
//   tempo BPM            quarter notes per minute
//   meter N              quarter notes per bar (default 4), checked at every '|'
//   macro NAME           a named phrase, written out wherever $NAME appears
//   track NAME [drums] [program P] [volume V] [pan P] [reverb R] [chorus C] [transpose SEMITONES]
// Inside a phrase:
//   c d e f g a b        a note, then + or # (sharp) or - (flat), a length (1 2 4 8 16 32, or
//                        none for the default) and dots; '&' after a note ties it to the next
//   r                    a rest, with a length like a note
//   o4 < >               set the octave, one octave down, one up
//   l8 v100 q7           default length, velocity (1-127), gate in eighths of the length
//   (c e g)4             a chord: notes sounding together for one length
//   [ ... ]3             the part in brackets three times
//   |                    a bar line: an error unless it falls on a bar boundary
// In a drums track the letters are drums: k kick, s snare, p clap, h closed hat, o open hat,
// i ride, c crash, t m f high, mid and floor tom, x rim.
#include "sound/mml.h"

#include <cctype>
#include <cstdio>
#include <map>
#include <sstream>
#include <utility>

#include "common/text_lines.h"

namespace assets {

namespace {

struct Parser {
  std::string file;
  std::string text;
  std::vector<int> lineOf;  // line number of each character of text
  size_t pos = 0;
  bool failed = false;
  int barTicks = 1920;

  void Fail(const std::string& why) {
    if (failed) return;
    failed = true;
    std::fprintf(stderr, "%s:%d: %s\n", file.c_str(), pos < lineOf.size() ? lineOf[pos] : -1, why.c_str());
  }
  bool AtEnd() const { return pos >= text.size(); }
  char Peek() const { return AtEnd() ? '\0' : text[pos]; }
  void SkipSpace() {
    while (!AtEnd() && std::isspace(static_cast<unsigned char>(text[pos]))) ++pos;
  }
  int Number(int fallback) {
    if (!std::isdigit(static_cast<unsigned char>(Peek()))) return fallback;
    int v = 0;
    while (std::isdigit(static_cast<unsigned char>(Peek()))) v = v * 10 + (text[pos++] - '0');
    return v;
  }
  long Length(long defaultTicks) {
    const int n = Number(0);
    long ticks = defaultTicks;
    if (n > 0) {
      if (1920 % n != 0) Fail("a length must divide a whole note");
      ticks = 1920 / n;
    }
    long add = ticks;
    while (Peek() == '.') {
      ++pos;
      add /= 2;
      ticks += add;
    }
    return ticks;
  }

  // State of the track being read.
  Track* track = nullptr;
  long now = 0;
  int octave = 4, velocity = 100, gate = 7;
  long defaultLength = 480;
  // A tied note still sounding, waiting for its continuation: index into track->notes.
  std::vector<size_t> tied;

  int DrumKey(char c) {
    switch (c) {
      case 'k': return 36;
      case 's': return 38;
      case 'p': return 39;
      case 'h': return 42;
      case 'o': return 46;
      case 'i': return 51;
      case 'c': return 49;
      case 't': return 50;
      case 'm': return 47;
      case 'f': return 45;
      case 'x': return 37;
      default: return -1;
    }
  }
  // Reads one pitch letter with its accidental; gives the MIDI key or -1.
  int Pitch(char letter, int oct) {
    if (track->drums) return DrumKey(letter);
    static const int kSemis[7] = {9, 11, 0, 2, 4, 5, 7};
    if (letter < 'a' || letter > 'g') return -1;
    int key = (oct + 1) * 12 + kSemis[letter - 'a'];
    while (Peek() == '+' || Peek() == '#' || Peek() == '-') key += text[pos++] == '-' ? -1 : 1;
    return key;
  }
  void Sound(const std::vector<int>& keys, long ticks, bool tie) {
    std::vector<size_t> nowTied;
    for (int key : keys) {
      // A tie continues the same key if it is still sounding.
      bool continued = false;
      for (size_t idx : tied)
        if (track->notes[idx].key == key) {
          NoteEvent& n = track->notes[idx];
          n.length = now + (tie ? ticks : ticks * gate / 8) - n.start;
          if (tie) nowTied.push_back(idx);
          continued = true;
        }
      if (continued) continue;
      const long sounding = track->drums ? std::max<long>(ticks / 2, 60) : tie ? ticks : ticks * gate / 8;
      track->notes.push_back({now, sounding, key, velocity});
      if (tie) nowTied.push_back(track->notes.size() - 1);
    }
    tied = nowTied;
    now += ticks;
  }

  void Phrase(size_t end) {
    while (!failed) {
      SkipSpace();
      if (pos >= end) return;
      const char c = text[pos++];
      if (c == '[') {
        // Find the matching bracket, then read the inside n times.
        int depth = 1;
        size_t close = pos;
        while (close < end && depth > 0) {
          if (text[close] == '[') ++depth;
          if (text[close] == ']') --depth;
          ++close;
        }
        if (depth != 0) return Fail("'[' without ']'");
        const size_t inside = pos;
        pos = close;
        const int times = Number(2);
        const size_t after = pos;
        for (int k = 0; k < times && !failed; ++k) {
          pos = inside;
          Phrase(close - 1);
        }
        pos = after;
      } else if (c == '|') {
        if (now % barTicks != 0) {
          --pos;
          return Fail("bar line in the middle of a bar (" + std::to_string(now % barTicks) + " ticks into it)");
        }
      } else if (c == 'o') {
        if (track->drums) {
          Sound({DrumKey('o')}, Length(defaultLength), false);
        } else {
          octave = Number(octave);
        }
      } else if (c == '<') {
        --octave;
      } else if (c == '>') {
        ++octave;
      } else if (c == 'l') {
        defaultLength = Length(defaultLength);
      } else if (c == 'v') {
        velocity = Number(velocity);
        if (velocity < 1 || velocity > 127) return Fail("velocity out of 1..127");
      } else if (c == 'q') {
        gate = Number(gate);
        if (gate < 1 || gate > 8) return Fail("gate out of 1..8");
      } else if (c == 'r') {
        now += Length(defaultLength);
        tied.clear();
      } else if (c == '(') {
        std::vector<int> keys;
        int oct = octave;
        while (!failed) {
          SkipSpace();
          const char n = Peek();
          if (n == ')' || pos >= end) break;
          ++pos;
          if (n == '<') --oct;
          else if (n == '>') ++oct;
          else {
            const int key = Pitch(n, oct);
            if (key < 0) return Fail(std::string("unknown note in chord: ") + n);
            keys.push_back(key);
          }
        }
        if (Peek() != ')') return Fail("'(' without ')'");
        ++pos;
        const long ticks = Length(defaultLength);
        bool tie = false;
        if (Peek() == '&') ++pos, tie = true;
        Sound(keys, ticks, tie);
      } else {
        const int key = Pitch(c, octave);
        if (key < 0) {
          --pos;
          return Fail(std::string("unknown symbol '") + c + "'");
        }
        const long ticks = Length(defaultLength);
        bool tie = false;
        if (Peek() == '&') ++pos, tie = true;
        Sound({key}, ticks, tie);
      }
    }
  }
};

std::string Trim(const std::string& s) {
  const size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string::npos) return "";
  return s.substr(a, s.find_last_not_of(" \t\r") - a + 1);
}

// A directive line and its indented continuation lines, with the file line of every character
// of the body.
struct Block {
  std::string head;
  std::string body;
  std::vector<int> lines;
  int line;
};

// Reads the file into blocks; comments and blank lines are dropped.
bool ReadBlocks(const std::string& path, std::vector<Block>* blocks) {
  return ForEachLine(path, [&](const std::string& line, int lineNo) {
    if (Trim(line).empty()) return true;
    if (!std::isspace(static_cast<unsigned char>(line[0]))) {
      blocks->push_back({Trim(line), "", {}, lineNo});
      // A macro's phrase may start on its own line: "macro NAME phrase...".
      std::istringstream words(blocks->back().head);
      std::string word, name;
      if (words >> word >> name && word == "macro") {
        std::string rest;
        std::getline(words, rest);
        blocks->back().head = "macro " + name;
        blocks->back().body = rest + "\n";
        blocks->back().lines.assign(rest.size() + 1, lineNo);
      }
      return true;
    }
    if (blocks->empty()) {
      std::fprintf(stderr, "%s:%d: indented line before any directive\n", path.c_str(), lineNo);
      return false;
    }
    blocks->back().body += line + "\n";
    blocks->back().lines.insert(blocks->back().lines.end(), line.size() + 1, lineNo);
    return true;
  });
}

// The macros defined so far, and the expansion of $NAME in a block's body.
class Macros {
 public:
  explicit Macros(const std::string& path) : path_(path) {}

  void Define(const std::string& name, std::string text, std::vector<int> lines) {
    byName_[name] = {std::move(text), std::move(lines)};
  }

  // Appends the block's body to text with every $NAME replaced by the macro's text (macros may use
  // earlier macros), and the file line of every character to lines. False on an unknown macro.
  bool Expand(const Block& b, std::string* text, std::vector<int>* lines) const {
    for (size_t i = 0; i < b.body.size(); ++i) {
      if (b.body[i] != '$') {
        *text += b.body[i];
        lines->push_back(b.lines[i]);
        continue;
      }
      size_t j = i + 1;
      while (j < b.body.size() && (std::isalnum(static_cast<unsigned char>(b.body[j])) || b.body[j] == '_')) ++j;
      const std::string name = b.body.substr(i + 1, j - i - 1);
      auto it = byName_.find(name);
      if (it == byName_.end()) {
        std::fprintf(stderr, "%s:%d: unknown macro $%s\n", path_.c_str(), b.lines[i], name.c_str());
        return false;
      }
      *text += " " + it->second.first + " ";
      lines->insert(lines->end(), 1, b.lines[i]);
      lines->insert(lines->end(), it->second.second.begin(), it->second.second.end());
      lines->insert(lines->end(), 1, b.lines[i]);
      i = j - 1;
    }
    return true;
  }

 private:
  std::string path_;
  std::map<std::string, std::pair<std::string, std::vector<int>>> byName_;
};

// "track NAME [option value]...": the track's name and sound settings.
bool ReadTrackHead(const std::string& path, const Block& b, std::istringstream& words, Track* t) {
  words >> t->name;
  std::string word;
  while (words >> word) {
    if (word == "drums") t->drums = true;
    else if (word == "program") words >> t->program;
    else if (word == "volume") words >> t->volume;
    else if (word == "pan") words >> t->pan;
    else if (word == "reverb") words >> t->reverb;
    else if (word == "chorus") words >> t->chorus;
    else if (word == "transpose") words >> t->transpose;
    else {
      std::fprintf(stderr, "%s:%d: unknown track option %s\n", path.c_str(), b.line, word.c_str());
      return false;
    }
  }
  return true;
}

// A track block: its head, then its phrase read into timed notes.
bool ReadTrack(const std::string& path, const Block& b, std::istringstream& words, const Macros& macros,
               Song* song) {
  Track t;
  if (!ReadTrackHead(path, b, words, &t)) return false;
  song->tracks.push_back(t);
  Parser p;
  p.file = path;
  if (!macros.Expand(b, &p.text, &p.lineOf)) return false;
  p.track = &song->tracks.back();
  p.barTicks = song->beatsPerBar * kTicksPerQuarter;
  p.Phrase(p.text.size());
  if (p.failed) return false;
  p.track->length = p.now;
  for (NoteEvent& n : p.track->notes) n.key += p.track->drums ? 0 : p.track->transpose;
  return true;
}

// One block's directive: tempo, meter, macro or track.
bool RunDirective(const std::string& path, const Block& b, Macros* macros, Song* song) {
  std::istringstream words(b.head);
  std::string word;
  words >> word;
  if (word == "tempo") {
    words >> song->tempo;
  } else if (word == "meter") {
    words >> song->beatsPerBar;
  } else if (word == "macro") {
    std::string name;
    words >> name;
    std::string text;
    std::vector<int> lines;
    if (!macros->Expand(b, &text, &lines)) return false;
    macros->Define(name, std::move(text), std::move(lines));
  } else if (word == "track") {
    return ReadTrack(path, b, words, *macros, song);
  } else {
    std::fprintf(stderr, "%s:%d: unknown directive %s\n", path.c_str(), b.line, word.c_str());
    return false;
  }
  return true;
}

// Every track fills the same loop, and the loop ends on a bar line.
bool CheckLoop(const std::string& path, Song* song) {
  if (song->tracks.empty()) {
    std::fprintf(stderr, "%s: no tracks\n", path.c_str());
    return false;
  }
  song->length = song->tracks[0].length;
  for (const Track& t : song->tracks)
    if (t.length != song->length) {
      std::fprintf(stderr, "%s: track %s lasts %ld ticks, track %s %ld: every track must fill the loop\n",
                   path.c_str(), t.name.c_str(), t.length, song->tracks[0].name.c_str(), song->length);
      return false;
    }
  if (song->length % (song->beatsPerBar * kTicksPerQuarter) != 0) {
    std::fprintf(stderr, "%s: the loop does not end on a bar line\n", path.c_str());
    return false;
  }
  return true;
}

}  // namespace

bool ReadSong(const std::string& path, Song* song) {
  std::vector<Block> blocks;
  if (!ReadBlocks(path, &blocks)) return false;
  Macros macros(path);
  for (const Block& b : blocks) {
    if (!RunDirective(path, b, &macros, song)) return false;
  }
  return CheckLoop(path, song);
}

}  // namespace assets

// Music builder: renders one song (assets/music/*.mml) through FluidSynth with a General MIDI
// soundfont into a loop-ready 16-bit stereo WAV.
//   mm2_music SONG.mml SOUNDFONT.sf2 OUT.wav
// The loop is made seamless by playing the song twice and keeping the second pass: its start
// already holds the reverb and release tails of the first pass's ending, exactly what a player
// hears when the track wraps around. The synth's chorus and reverb run free, so the waveform of a
// third pass is not sample-for-sample the second one; the kept loop therefore starts with a short
// crossfade from the third pass's opening (which truly follows the second pass's end) into the
// second pass's, and the wrap has no step at all.
#include <fluidsynth.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <deque>
#include <vector>

#include "sound/mml.h"
#include "sound/wav.h"

using namespace assets;

namespace {

struct MidiEvent {
  long frame;
  int order;  // note-offs before note-ons at the same frame
  int channel, key, velocity;
};

// Keeps the loudness of every track alike: brings the loop to a target RMS level, then holds
// the peaks under the ceiling with a smooth gain curve. The loop is treated as a circle, so the
// gain at its end meets the gain at its start and the wrap stays seamless.
void Level(Audio& a, double targetRmsDb, double ceilingDb) {
  const size_t frames = a.Frames();
  double sum = 0;
  for (float s : a.samples) sum += static_cast<double>(s) * s;
  const double rms = std::sqrt(sum / a.samples.size());
  const double gain = std::pow(10.0, targetRmsDb / 20.0) / std::max(rms, 1e-9);
  const double ceiling = std::pow(10.0, ceilingDb / 20.0);
  std::vector<double> need(frames);
  for (size_t i = 0; i < frames; ++i) {
    double peak = 0;
    for (int c = 0; c < a.channels; ++c) peak = std::max(peak, std::fabs(a.samples[i * a.channels + c] * gain));
    need[i] = peak > ceiling ? ceiling / peak : 1.0;
  }
  // The lowest need within +-radius (circular, with a monotonic queue), then a box average over the
  // same radius: a peak is never averaged with a gain higher than its own need.
  const long radius = kSampleRate / 200;  // 5 ms
  const long n = static_cast<long>(frames);
  std::vector<double> ext(frames + 2 * radius);
  for (long j = 0; j < static_cast<long>(ext.size()); ++j) ext[j] = need[((j - radius) % n + n) % n];
  std::vector<double> low(frames);
  std::deque<long> q;  // indices of ext with rising values
  for (long j = 0; j < static_cast<long>(ext.size()); ++j) {
    while (!q.empty() && ext[q.back()] >= ext[j]) q.pop_back();
    q.push_back(j);
    if (q.front() <= j - (2 * radius + 1)) q.pop_front();
    if (j >= 2 * radius) low[j - 2 * radius] = ext[q.front()];
  }
  std::vector<double> prefix(frames * 3 + 1, 0.0);
  for (size_t i = 0; i < frames * 3; ++i) prefix[i + 1] = prefix[i] + low[i % frames];
  for (size_t i = 0; i < frames; ++i) {
    const size_t mid = i + frames;
    const double avg = (prefix[mid + radius + 1] - prefix[mid - radius]) / (2 * radius + 1);
    for (int c = 0; c < a.channels; ++c) a.samples[i * a.channels + c] *= static_cast<float>(gain * avg);
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s SONG.mml SOUNDFONT.sf2 OUT.wav\n", argv[0]);
    return 2;
  }
  Song song;
  if (!ReadSong(argv[1], &song)) return 1;

  fluid_set_log_function(FLUID_WARN, nullptr, nullptr);
  fluid_set_log_function(FLUID_INFO, nullptr, nullptr);
  fluid_set_log_function(FLUID_DBG, nullptr, nullptr);
  fluid_settings_t* settings = new_fluid_settings();
  fluid_settings_setnum(settings, "synth.sample-rate", kSampleRate);
  fluid_settings_setint(settings, "synth.cpu-cores", 1);
  fluid_settings_setnum(settings, "synth.gain", 0.4);
  fluid_settings_setint(settings, "synth.polyphony", 256);
  fluid_synth_t* synth = new_fluid_synth(settings);
  if (fluid_synth_sfload(synth, argv[2], 1) == FLUID_FAILED) {
    std::fprintf(stderr, "cannot load soundfont %s\n", argv[2]);
    return 1;
  }

  const double framesPerTick = kSampleRate * 60.0 / (song.tempo * kTicksPerQuarter);
  const long loopFrames = std::lround(song.length * framesPerTick);
  std::vector<MidiEvent> events;
  int nextChannel = 0;
  for (const Track& t : song.tracks) {
    int ch = 9;
    if (!t.drums) {
      if (nextChannel == 9) ++nextChannel;
      ch = nextChannel++;
      if (ch > 15) {
        std::fprintf(stderr, "%s: too many tracks\n", argv[1]);
        return 1;
      }
      fluid_synth_program_change(synth, ch, t.program);
    }
    fluid_synth_cc(synth, ch, 7, t.volume);
    fluid_synth_cc(synth, ch, 10, t.pan);
    fluid_synth_cc(synth, ch, 91, t.reverb);
    fluid_synth_cc(synth, ch, 93, t.chorus);
    for (int pass = 0; pass < 3; ++pass)
      for (const NoteEvent& n : t.notes) {
        const long on = std::lround((n.start + pass * song.length) * framesPerTick);
        const long off = std::lround((n.start + n.length + pass * song.length) * framesPerTick);
        events.push_back({on, 1, ch, n.key, n.velocity});
        events.push_back({off, 0, ch, n.key, 0});
      }
  }
  std::stable_sort(events.begin(), events.end(), [](const MidiEvent& a, const MidiEvent& b) {
    return a.frame != b.frame ? a.frame < b.frame : a.order < b.order;
  });

  const long fadeFrames = kSampleRate / 40;  // 25 ms
  const long total = 2 * loopFrames + fadeFrames;
  std::vector<float> left(total), right(total);
  long rendered = 0;
  size_t e = 0;
  while (rendered < total) {
    while (e < events.size() && events[e].frame <= rendered) {
      const MidiEvent& ev = events[e++];
      if (ev.order == 1) fluid_synth_noteon(synth, ev.channel, ev.key, ev.velocity);
      else fluid_synth_noteoff(synth, ev.channel, ev.key);
    }
    long until = total;
    if (e < events.size()) until = std::min(until, events[e].frame);
    const long count = std::min<long>(until - rendered, 4096);
    if (count > 0) {
      fluid_synth_write_float(synth, static_cast<int>(count), left.data() + rendered, 0, 1, right.data() + rendered, 0, 1);
      rendered += count;
    }
  }
  delete_fluid_synth(synth);
  delete_fluid_settings(settings);

  Audio out;
  out.channels = 2;
  out.samples.resize(static_cast<size_t>(loopFrames) * 2);
  for (long i = 0; i < loopFrames; ++i) {
    out.samples[i * 2] = left[loopFrames + i];
    out.samples[i * 2 + 1] = right[loopFrames + i];
  }
  for (long i = 0; i < fadeFrames; ++i) {
    const float w = static_cast<float>(i) / fadeFrames;  // 0: all third pass, 1: all second
    out.samples[i * 2] = w * left[loopFrames + i] + (1 - w) * left[2 * loopFrames + i];
    out.samples[i * 2 + 1] = w * right[loopFrames + i] + (1 - w) * right[2 * loopFrames + i];
  }
  Level(out, -16.0, -1.2);
  NormalizePeak(out, -1.0);
  std::fprintf(stderr, "%s: %.1f s, peak %.2f dBFS\n", argv[1], song.Seconds(), 20 * std::log10(PeakOf(out)));
  return WriteWav(argv[3], out) ? 0 : 1;
}

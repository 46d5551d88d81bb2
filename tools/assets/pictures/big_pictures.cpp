// The large pictures: title, story background, cockpit, text box, portraits, clear lettering and
// the firework burst. Each is a short routine of shapes in the shared palette; every random choice
// comes from a fixed-seed generator, so each run draws the same pixels.
#include "pictures/big_pictures.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string>

namespace assets {

namespace {

constexpr double kPi = 3.14159265358979;

// A small fixed-seed generator: the same seed gives the same stars on every build.
class Dice {
 public:
  explicit Dice(uint32_t seed) : state_(seed) {}
  uint32_t Next() {
    state_ = state_ * 1664525u + 1013904223u;
    return state_ >> 8;
  }
  int Below(int n) { return static_cast<int>(Next() % static_cast<uint32_t>(n)); }
  double Unit() { return (Next() & 0xFFFF) / 65536.0; }

 private:
  uint32_t state_;
};

const Image* Find(const std::vector<NamedImage>& sprites, const std::string& name) {
  for (const auto& s : sprites)
    if (s.name == name) return &s.image;
  return nullptr;
}

// Night sky: navy at the top fading into a plum haze, drawn as ordered dithering between the
// shades so the picture stays within the palette.
Rgb SkyColour(const Palette& pal, int x, int y, int height, double haze) {
  const double t = static_cast<double>(y) / height * haze;
  Rgb c = MakeRgb(8, 8, 22);
  if (Dither(x, y, t * 1.6)) c = pal("navy");
  if (t > 0.55 && Dither(x, y, (t - 0.55) * 1.4)) c = pal("dusk");
  if (t > 0.8 && Dither(x + 1, y + 2, (t - 0.8) * 1.2)) c = pal("grape");
  return c;
}

void SpaceBackdrop(Image& img, const Palette& pal, uint32_t seed, int starCount, double haze = 1.0) {
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.Set(x, y, SkyColour(pal, x, y, img.height, haze));
  Dice dice(seed);
  const Rgb shades[3] = {pal("steel"), pal("silver"), pal("white")};
  for (int i = 0; i < starCount; ++i) {
    const int x = dice.Below(img.width), y = dice.Below(img.height), kind = dice.Below(10);
    if (kind < 6) {
      img.Set(x, y, shades[0]);
    } else if (kind < 9) {
      img.Set(x, y, shades[1]);
      img.Set(x + 1, y, shades[0]);
    } else {
      img.Set(x, y, shades[2]);
      img.Set(x - 1, y, shades[1]), img.Set(x + 1, y, shades[1]);
      img.Set(x, y - 1, shades[1]), img.Set(x, y + 1, shades[1]);
    }
  }
}

// A ringed planet, lit from the upper left.
void Planet(Image& img, const Palette& pal, double cx, double cy, double r, const Ramp& body) {
  // The back half of the ring goes behind the ball, the front half over it.
  auto ring = [&](bool front) {
    for (int k = 0; k < 3; ++k) {
      const double rx = r * (1.55 + 0.08 * k), ry = r * (0.32 + 0.02 * k);
      const Rgb c = k == 1 ? pal("cream") : pal("pebble");
      for (int a = 0; a < 2000; ++a) {
        const double t = a * 2 * kPi / 2000;
        const double s = std::sin(t);
        if ((s > 0) != front) continue;
        const double x = cx + rx * std::cos(t), y = cy + ry * s - (x - cx) * 0.25;
        img.Set(static_cast<int>(x), static_cast<int>(y), c);
      }
    }
  };
  ring(false);
  Ball(img, cx, cy, r, r, body);
  // Soft bands across the ball.
  for (int y = static_cast<int>(cy - r); y < cy + r; ++y)
    for (int x = static_cast<int>(cx - r); x < cx + r; ++x) {
      const double dx = x + 0.5 - cx, dy = y + 0.5 - cy;
      if (dx * dx + dy * dy > r * r * 0.98) continue;
      const double band = std::sin((dy + dx * 0.25) / r * 7.0);
      if (band > 0.7 && Dither(x, y, 0.5)) img.Set(x, y, body[0]);
    }
  ring(true);
}

void DrawStoryBackground(const Palette& pal, Image& img) {
  SpaceBackdrop(img, pal, 0x5eed01, 260);
  Planet(img, pal, 292, 112, 46, {pal("rust"), pal("amber"), pal("sun")});
  Ball(img, 70, 70, 14, 14, {pal("ocean"), pal("sky"), pal("ice")});
  // A far nebula glow, dithered so it looks soft.
  for (int y = 140; y < 300; ++y)
    for (int x = 0; x < img.width; ++x) {
      const double dx = (x - 150) / 150.0, dy = (y - 230) / 60.0;
      const double f = 1.0 - (dx * dx + dy * dy);
      if (f > 0 && Dither(x, y, f * 0.45)) img.Set(x, y, pal("plum"));
    }
}

// The cockpit: a steel frame with rivets around a wide window, the console along the bottom.
// Black inside the window lets the story background show through.
void DrawCockpit(const Palette& pal, Image& img) {
  const Ramp metal = {pal("dusk"), pal("steel"), pal("silver")};
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      // The window: a rounded rectangle with a gently arched top.
      const double arch = 26 - 22 * std::sin(kPi * x / img.width);
      const bool inWindow = x >= 18 && x < img.width - 18 && y >= arch && y < 292;
      double rx = 0;
      if (x < 48) rx = 48 - x;
      if (x >= img.width - 48) rx = x - (img.width - 49);
      double ry = 0;
      if (y > 262) ry = y - 262;
      const bool corner = rx > 0 && ry > 0 && (rx * rx + ry * ry) > 30 * 30;
      if (inWindow && !corner) continue;
      img.Set(x, y, metal[1]);
    }
  // The rim around the window catches the light; the frame's outer edges fall into shade.
  const Image frame = img;
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!frame.Opaque(x, y)) continue;
      if (!frame.Opaque(x + 1, y) || !frame.Opaque(x, y + 1)) img.Set(x, y, metal[2]);
      if (!frame.Opaque(x - 1, y) || !frame.Opaque(x, y - 1)) img.Set(x, y, metal[0]);
    }
  Outline(img, pal("navy"));
  // Rivets down both pillars.
  for (int y = 60; y < 280; y += 36) {
    Ball(img, 8, y, 3, 3, metal);
    Ball(img, img.width - 9, y, 3, 3, metal);
  }
  // The console under the window: a dark panel with a row of lamps.
  FillRect(img, 0, 296, img.width, img.height - 296, pal("dusk"));
  FillRect(img, 0, 296, img.width, 3, pal("silver"));
  FillRect(img, 0, 299, img.width, 1, pal("navy"));
  const char* lamps = "golbgaom";
  for (int i = 0; i < 8; ++i) {
    const Rgb lamp = pal.ByKey(lamps[i]);
    FillEllipse(img, 120 + i * 20, 303, 4, 2.5, lamp);
  }
}

// The text box: a rounded frame in silver and steel with a dark fill.
void DrawTextBox(const Palette& pal, Image& img) {
  const int x0 = 5, y0 = 16, x1 = img.width - 6, y1 = img.height - 5;
  const double radius = 12;
  auto inside = [&](int x, int y, double inset) {
    const double l = x0 + inset, t = y0 + inset, r = x1 - inset, b = y1 - inset;
    if (x < l || x > r || y < t || y > b) return false;
    const double cx = x < l + radius ? l + radius : x > r - radius ? r - radius : x;
    const double cy = y < t + radius ? t + radius : y > b - radius ? b - radius : y;
    return (x - cx) * (x - cx) + (y - cy) * (y - cy) <= radius * radius;
  };
  const Rgb fillTop = MakeRgb(22, 24, 58), fillBottom = MakeRgb(30, 26, 70);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) {
      if (!inside(x, y, 0)) continue;
      Rgb c = pal("silver");
      if (inside(x, y, 2)) c = pal("steel");
      if (inside(x, y, 4)) c = pal("navy");
      if (inside(x, y, 5)) c = Dither(x, y, static_cast<double>(y - y0) / (y1 - y0)) ? fillBottom : fillTop;
      if (inside(x, y, 1) && !inside(x, y, 2) && (x + y) % 2 == 0) c = pal("white");
      img.Set(x, y, c);
    }
  Outline(img, pal("navy"));
  // Little brass corner studs.
  const int sx[2] = {x0 + 10, x1 - 10}, sy[2] = {y0 + 10, y1 - 10};
  for (int i = 0; i < 2; ++i)
    for (int j = 0; j < 2; ++j) Ball(img, sx[i], sy[j], 3, 3, {pal("bronze"), pal("brass"), pal("sun")});
}

// A face's eye: white, coloured iris, navy pupil and a shine, looking slightly to the side.
void Eye(Image& img, const Palette& pal, double cx, double cy, double r, Rgb iris, double look) {
  FillEllipse(img, cx, cy, r * 0.8, r, pal("white"));
  FillEllipse(img, cx + look, cy + r * 0.15, r * 0.62, r * 0.78, iris);
  FillEllipse(img, cx + look, cy + r * 0.25, r * 0.34, r * 0.44, pal("navy"));
  FillEllipse(img, cx + look - r * 0.3, cy - r * 0.2, r * 0.2, r * 0.2, pal("white"));
}

// The captain: older, a peaked cap with a brass badge, a big moustache, a coat with epaulettes.
void DrawCaptain(const Palette& pal, Image& img) {
  const Ramp coat = {pal("ocean"), pal("sky"), pal("ice")};
  const Ramp skin = {pal("tan"), pal("skin"), pal("cream")};
  // Shoulders and coat.
  Ball(img, 87, 190, 80, 58, coat);
  FillPolygon(img, {{{70, 132}, {104, 132}, {96, 169}, {78, 169}}}, pal("white"));
  FillPolygon(img, {{{78, 132}, {96, 132}, {90, 160}, {84, 160}}}, pal("crimson"));
  for (int side = -1; side <= 1; side += 2) {
    Ball(img, 87 + side * 58, 140, 20, 8, {pal("bronze"), pal("brass"), pal("sun")});
    for (int k = 0; k < 3; ++k) Ball(img, 87 + side * 28, 146 + k * 9, 3, 3, {pal("bronze"), pal("brass"), pal("sun")});
  }
  // Head, ears, nose.
  Ball(img, 30, 88, 10, 13, skin);
  Ball(img, 144, 88, 10, 13, skin);
  Ball(img, 87, 84, 56, 52, skin);
  // Kind eyes under bushy silver brows that droop at their outer ends.
  for (int side = -1; side <= 1; side += 2) {
    const double ex = 87 + side * 22;
    FillEllipse(img, ex, 82, 4.5, 6, pal("navy"));
    FillEllipse(img, ex - 1.5, 79.5, 1.6, 1.8, pal("white"));
    ThickLine(img, ex - side * 10, 68, ex + side * 3, 67, 5, pal("silver"));
    ThickLine(img, ex + side * 3, 67, ex + side * 12, 72, 5, pal("silver"));
    Line(img, ex - side * 10, 66, ex + side * 3, 65, pal("white"));
  }
  Ball(img, 87, 96, 10, 8, {pal("tan"), pal("skin"), pal("cream")});
  FillEllipse(img, 60, 102, 8, 4, pal("blush"));
  FillEllipse(img, 114, 102, 8, 4, pal("blush"));
  // The moustache: two curled silver sweeps.
  for (int side = -1; side <= 1; side += 2) {
    std::vector<std::array<double, 2>> tuft = {{87, 102}, {87.0 + side * 18.0, 100}, {87.0 + side * 34.0, 104},
                                               {87.0 + side * 44.0, 96}, {87.0 + side * 40.0, 110}, {87.0 + side * 22.0, 116},
                                               {87, 112}};
    ShadedPolygon(img, tuft, {pal("steel"), pal("silver"), pal("white")});
  }
  // A smile under the moustache.
  for (int x = -8; x <= 8; ++x) {
    const int y = static_cast<int>(118 + 3.0 * (1.0 - (x * x) / 64.0));
    img.Set(87 + x, y, pal("umber"));
    img.Set(87 + x, y + 1, pal("umber"));
  }
  // The peaked cap with its brass badge.
  Ball(img, 87, 44, 64, 24, coat);
  FillRect(img, 26, 44, 123, 12, pal("navy"));
  FillPolygon(img, {{{24, 56}, {150, 56}, {138, 68}, {36, 68}}}, pal("dusk"));
  FillRect(img, 36, 56, 102, 2, pal("steel"));
  FillRect(img, 26, 40, 123, 4, pal("brass"));
  Ball(img, 87, 30, 11, 11, {pal("bronze"), pal("brass"), pal("sun")});
  FillPolygon(img, {{{87, 22}, {91, 30}, {87, 38}, {83, 30}}}, pal("white"));
  Outline(img, pal("navy"));
}

// The pilot: young, goggles pushed up on her forehead, a flight suit and a scarf.
void DrawPilot(const Palette& pal, Image& img) {
  const Ramp suit = {pal("rust"), pal("amber"), pal("gold")};
  const Ramp skin = {pal("tan"), pal("skin"), pal("cream")};
  const Ramp hair = {pal("umber"), pal("hair"), pal("chestnut")};
  Ball(img, 87, 170, 76, 50, suit);
  // Scarf.
  Ball(img, 87, 122, 34, 12, {pal("crimson"), pal("rose"), pal("blush")});
  FillPolygon(img, {{{104, 126}, {124, 128}, {132, 144}, {112, 144}}}, pal("rose"));
  // Hair behind the head, with two short tails at the sides.
  Ball(img, 26, 96, 12, 20, hair);
  Ball(img, 148, 96, 12, 20, hair);
  Ball(img, 87, 68, 58, 56, hair);
  Ball(img, 87, 76, 47, 45, skin);
  // Bangs: a cap of hair over the forehead, its lower edge cut into points.
  Ball(img, 87, 40, 50, 22, hair);
  for (int k = 0; k < 6; ++k) {
    const double x = 46 + k * 16.5;
    ShadedPolygon(img, {{{x - 10, 44}, {x + 10, 44}, {x + 2, 60.0 - (k % 2) * 5}}}, hair);
  }
  // Goggles pushed up, their strap across the hair.
  FillRect(img, 30, 24, 114, 7, pal("umber"));
  for (int side = -1; side <= 1; side += 2) {
    Ball(img, 87 + side * 21, 26, 16, 12, {pal("bronze"), pal("brass"), pal("sun")});
    Ball(img, 87 + side * 21, 26, 11, 8, {pal("sky"), pal("ice"), pal("frost")});
  }
  // Big bright eyes, rosy cheeks and a wide smile.
  Eye(img, pal, 67, 82, 11, pal("sky"), 1.5);
  Eye(img, pal, 107, 82, 11, pal("sky"), 1.5);
  FillEllipse(img, 53, 99, 8, 4, pal("blush"));
  FillEllipse(img, 121, 99, 8, 4, pal("blush"));
  for (int x = -8; x <= 8; ++x) {
    const int y = static_cast<int>(101 + 5.0 * (1.0 - (x * x) / 64.0));
    img.Set(87 + x, y, pal("crimson"));
    img.Set(87 + x, y + 1, pal("crimson"));
  }
  FillEllipse(img, 87, 104.5, 5, 2, pal("crimson"));
  Outline(img, pal("navy"));
}

// A blocky 5 x 7 letter set of our own for the clear lettering.
const char* Letter(char c) {
  switch (c) {
    case 'S': return ".####" "#...." "#...." ".###." "....#" "....#" "####.";
    case 'T': return "#####" "..#.." "..#.." "..#.." "..#.." "..#.." "..#..";
    case 'A': return ".###." "#...#" "#...#" "#####" "#...#" "#...#" "#...#";
    case 'G': return ".####" "#...." "#...." "#.###" "#...#" "#...#" ".###.";
    case 'E': return "#####" "#...." "#...." "####." "#...." "#...." "#####";
    case 'C': return ".####" "#...." "#...." "#...." "#...." "#...." ".####";
    case 'L': return "#...." "#...." "#...." "#...." "#...." "#...." "#####";
    case 'R': return "####." "#...#" "#...#" "####." "#.#.." "#..#." "#...#";
    default: return "....." "....." "....." "....." "....." "....." ".....";
  }
}

void DrawBlockWord(const Palette& pal, Image& img, const std::string& word, int x, int y, int cell) {
  for (char ch : word) {
    const char* bits = Letter(ch);
    for (int r = 0; r < 7; ++r)
      for (int c = 0; c < 5; ++c) {
        if (bits[r * 5 + c] != '#') continue;
        for (int j = 0; j < cell; ++j)
          for (int i = 0; i < cell; ++i) {
            // Gold that brightens toward the top of each letter, a white shine on its top rows.
            const int py = r * cell + j;
            Rgb col = py < 7 * cell / 3 ? pal("sun") : py < 7 * cell * 2 / 3 ? pal("gold") : pal("amber");
            if (j == 0 && r == 0) col = pal("white");
            img.Set(x + c * cell + i, y + r * cell + j, col);
          }
      }
    x += 6 * cell;
  }
}

void DrawClear(const Palette& pal, Image& img) {
  const int cell = 5, wordW = 5 * 6 * cell - cell;
  DrawBlockWord(pal, img, "STAGE", (img.width - wordW) / 2, 2, cell);
  DrawBlockWord(pal, img, "CLEAR", (img.width - wordW) / 2, 2 + 7 * cell + 3, cell);
  // A two-pixel outline: the navy line, then a rust rim outside it for weight.
  Outline(img, pal("umber"));
  Outline(img, pal("navy"));
}

// The firework burst: rays of sparks in bright colours around a white heart, on black.
void DrawFirework(const Palette& pal, Image& img) {
  const Rgb tips[4] = {pal("rose"), pal("gold"), pal("mint"), pal("ice")};
  Dice dice(0xf12e);
  const double c = 64;
  for (int ray = 0; ray < 28; ++ray) {
    const double a = ray * 2 * kPi / 28 + dice.Unit() * 0.08;
    const double len = 44 + dice.Below(16);
    const Rgb tip = tips[ray % 4];
    for (double d = 6; d < len; d += 1.0) {
      const double x = c + std::cos(a) * d, y = c + std::sin(a) * d;
      const double f = d / len;
      // Sparks thin out toward the tip: solid near the heart, dotted further out.
      if (f > 0.55 && static_cast<int>(d) % 3 != 0) continue;
      const Rgb col = f < 0.3 ? pal("white") : f < 0.6 ? pal("sun") : tip;
      img.Set(static_cast<int>(x), static_cast<int>(y), col);
      if (f < 0.45) img.Set(static_cast<int>(x + 0.5), static_cast<int>(y + 0.5), col);
    }
    const double ex = c + std::cos(a) * len, ey = c + std::sin(a) * len;
    FillEllipse(img, ex, ey, 1.6, 1.6, tip);
  }
  FillEllipse(img, c, c, 7, 7, pal("sun"));
  FillEllipse(img, c, c, 4.5, 4.5, pal("white"));
}

// The title: sky, planet, the big title lettering, and the rocket climbing with its trail. The
// top-left corner, the band around y 175 and the bottom-right corner are kept dark for the text
// the game writes over the picture.
void DrawTitle(const Palette& pal, const Font& font, const std::vector<NamedImage>& sprites, Image& img) {
  // Where the game writes white text: the hi-score line, the prompt band and the version. There
  // only the bare sky stays, without stars or anything drawn over it.
  auto textPlace = [](int x, int y) {
    return (x < 170 && y < 20) || (x >= 96 && x < 272 && y >= 172 && y < 196) || (x >= 292 && y >= 428);
  };
  constexpr double kTitleHaze = 0.75;
  SpaceBackdrop(img, pal, 0x717e, 240, kTitleHaze);
  Planet(img, pal, 64, 368, 58, {pal("moss"), pal("leaf"), pal("mint")});
  Ball(img, 334, 236, 15, 15, {pal("grape"), pal("plum"), pal("lavender")});
  // The rocket, three times its game size, leaving a trail of sparks.
  if (const Image* ship = Find(sprites, "jiki")) {
    Dice dice(0x5a11);
    for (int k = 0; k < 70; ++k) {
      const double f = dice.Unit();
      const double y = 362 + f * 80, x = 232 + (dice.Unit() - 0.5) * (10 + f * 40);
      const Rgb c = f < 0.25 ? pal("sun") : f < 0.55 ? pal("gold") : f < 0.8 ? pal("amber") : pal("rust");
      FillEllipse(img, x, y, 1.6 - f * 0.8, 1.6 - f * 0.8, c);
    }
    FillEllipse(img, 232, 362, 9, 12, pal("amber"));
    FillEllipse(img, 232, 360, 6, 9, pal("gold"));
    FillEllipse(img, 232, 358, 3, 6, pal("sun"));
    BlitScaled(img, *ship, 232 - 48, 268, 3);
  }
  // Title lettering: font glyphs thickened by a pixel and drawn three (and five) times their size,
  // gold with a light top edge, a navy outline and a rust shadow.
  Image letters(img.width, img.height);
  auto bold = [&](const std::string& text, int x, int y, int scale) {
    for (uint32_t cp : DecodeUtf8(text)) {
      int gw = 16;
      const auto* rows = font.Glyph(cp, &gw);
      if (rows == nullptr) continue;
      for (int r = 0; r < 16; ++r) {
        const uint32_t bits = (*rows)[r] | ((*rows)[r] >> 1);
        for (int b = 0; b < gw; ++b)
          if (bits & (1u << (gw - 1 - b))) FillRect(letters, x + b * scale, y + r * scale, scale, scale, pal("gold"));
      }
      x += gw * scale;
    }
  };
  const std::string line1 = "もるてもるて";
  bold(line1, (img.width - font.Width(line1) * 3) / 2, 40, 3);
  bold("２", 246, 84, 5);
  Image shaded = letters;
  for (int y = 0; y < letters.height; ++y)
    for (int x = 0; x < letters.width; ++x) {
      if (!letters.Opaque(x, y)) continue;
      if (!letters.Opaque(x, y - 1) || !letters.Opaque(x, y - 2)) shaded.Set(x, y, pal("sun"));
      else if (!letters.Opaque(x, y + 2) || !letters.Opaque(x + 2, y)) shaded.Set(x, y, pal("amber"));
    }
  Outline(shaded, pal("navy"));
  Outline(shaded, pal("navy"));
  Image shadow(img.width, img.height);
  Blit(shadow, shaded, 3, 4);
  for (auto& p : shadow.pixels)
    if (p != kClear) p = pal("rust");
  Blit(img, shadow, 0, 0);
  Blit(img, shaded, 0, 0);
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x)
      if (textPlace(x, y)) img.Set(x, y, SkyColour(pal, x, y, img.height, kTitleHaze));
}

}  // namespace

void DrawBigPictures(const Palette& pal, const Font& font, const std::vector<NamedImage>& sprites,
                     std::vector<NamedImage>* out) {
  Image title(385, 450), story(385, 450), cockpit(385, 450), box(385, 144);
  Image captain(174, 170), pilot(174, 145), clear(201, 80), firework(128, 128);
  DrawTitle(pal, font, sprites, title);
  DrawStoryBackground(pal, story);
  DrawCockpit(pal, cockpit);
  DrawTextBox(pal, box);
  DrawCaptain(pal, captain);
  DrawPilot(pal, pilot);
  DrawClear(pal, clear);
  DrawFirework(pal, firework);
  out->push_back({"taitle", title});
  out->push_back({"utiu", story});
  out->push_back({"roketto", cockpit});
  out->push_back({"waku3", box});
  out->push_back({"kiti", captain});
  out->push_back({"ko", pilot});
  out->push_back({"clear", clear});
  out->push_back({"g", firework});
}

}  // namespace assets

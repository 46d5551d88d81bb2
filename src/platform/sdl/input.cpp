// Keyboard, joypad and touch for the SDL backend: SDL scancodes become the DirectInput scan codes
// the game asks for, and joypad 1 and fingers on a touch screen become pad bits folded with the keys.
#include "platform/sdl/input.h"

#include "platform/common/pad_bits.h"
#include "platform/platform.h"
#include "platform/sdl/touch.h"

namespace {

struct KeyMap {
  SDL_Scancode sdl;
  int scan;  // DirectInput scan code
};

// Physical keys, so the keypad arrows work whatever the Num Lock state.
constexpr KeyMap kKeyMap[] = {
    {SDL_SCANCODE_ESCAPE, 1},
    {SDL_SCANCODE_1, 2}, {SDL_SCANCODE_2, 3}, {SDL_SCANCODE_3, 4}, {SDL_SCANCODE_4, 5},
    {SDL_SCANCODE_5, 6}, {SDL_SCANCODE_6, 7}, {SDL_SCANCODE_7, 8}, {SDL_SCANCODE_8, 9},
    {SDL_SCANCODE_9, 10}, {SDL_SCANCODE_0, 11}, {SDL_SCANCODE_MINUS, 12}, {SDL_SCANCODE_EQUALS, 13},
    {SDL_SCANCODE_BACKSPACE, 14}, {SDL_SCANCODE_TAB, 15},
    {SDL_SCANCODE_Q, 16}, {SDL_SCANCODE_W, 17}, {SDL_SCANCODE_E, 18}, {SDL_SCANCODE_R, 19},
    {SDL_SCANCODE_T, 20}, {SDL_SCANCODE_Y, 21}, {SDL_SCANCODE_U, 22}, {SDL_SCANCODE_I, 23},
    {SDL_SCANCODE_O, 24}, {SDL_SCANCODE_P, 25}, {SDL_SCANCODE_LEFTBRACKET, 26},
    {SDL_SCANCODE_RIGHTBRACKET, 27}, {SDL_SCANCODE_RETURN, 28}, {SDL_SCANCODE_LCTRL, 29},
    {SDL_SCANCODE_A, 30}, {SDL_SCANCODE_S, 31}, {SDL_SCANCODE_D, 32}, {SDL_SCANCODE_F, 33},
    {SDL_SCANCODE_G, 34}, {SDL_SCANCODE_H, 35}, {SDL_SCANCODE_J, 36}, {SDL_SCANCODE_K, 37},
    {SDL_SCANCODE_L, 38}, {SDL_SCANCODE_SEMICOLON, 39}, {SDL_SCANCODE_APOSTROPHE, 40},
    {SDL_SCANCODE_GRAVE, 41}, {SDL_SCANCODE_LSHIFT, 42}, {SDL_SCANCODE_BACKSLASH, 43},
    {SDL_SCANCODE_Z, 44}, {SDL_SCANCODE_X, 45}, {SDL_SCANCODE_C, 46}, {SDL_SCANCODE_V, 47},
    {SDL_SCANCODE_B, 48}, {SDL_SCANCODE_N, 49}, {SDL_SCANCODE_M, 50}, {SDL_SCANCODE_COMMA, 51},
    {SDL_SCANCODE_PERIOD, 52}, {SDL_SCANCODE_SLASH, 53}, {SDL_SCANCODE_RSHIFT, 54},
    {SDL_SCANCODE_KP_MULTIPLY, 55}, {SDL_SCANCODE_LALT, 56}, {SDL_SCANCODE_SPACE, 57},
    {SDL_SCANCODE_CAPSLOCK, 58},
    {SDL_SCANCODE_F1, 59}, {SDL_SCANCODE_F2, 60}, {SDL_SCANCODE_F3, 61}, {SDL_SCANCODE_F4, 62},
    {SDL_SCANCODE_F5, 63}, {SDL_SCANCODE_F6, 64}, {SDL_SCANCODE_F7, 65}, {SDL_SCANCODE_F8, 66},
    {SDL_SCANCODE_F9, 67}, {SDL_SCANCODE_F10, 68}, {SDL_SCANCODE_NUMLOCKCLEAR, 69},
    {SDL_SCANCODE_SCROLLLOCK, 70},
    {SDL_SCANCODE_KP_7, 71}, {SDL_SCANCODE_KP_8, 72}, {SDL_SCANCODE_KP_9, 73},
    {SDL_SCANCODE_KP_MINUS, 74}, {SDL_SCANCODE_KP_4, 75}, {SDL_SCANCODE_KP_5, 76},
    {SDL_SCANCODE_KP_6, 77}, {SDL_SCANCODE_KP_PLUS, 78}, {SDL_SCANCODE_KP_1, 79},
    {SDL_SCANCODE_KP_2, 80}, {SDL_SCANCODE_KP_3, 81}, {SDL_SCANCODE_KP_0, 82},
    {SDL_SCANCODE_KP_PERIOD, 83}, {SDL_SCANCODE_F11, 87}, {SDL_SCANCODE_F12, 88},
    {SDL_SCANCODE_KP_ENTER, 156}, {SDL_SCANCODE_RCTRL, 157}, {SDL_SCANCODE_KP_DIVIDE, 181},
    {SDL_SCANCODE_RALT, 184}, {SDL_SCANCODE_HOME, 199},
    {SDL_SCANCODE_UP, 200}, {SDL_SCANCODE_PAGEUP, 201}, {SDL_SCANCODE_LEFT, 203},
    {SDL_SCANCODE_RIGHT, 205}, {SDL_SCANCODE_END, 207}, {SDL_SCANCODE_DOWN, 208},
    {SDL_SCANCODE_PAGEDOWN, 209}, {SDL_SCANCODE_INSERT, 210}, {SDL_SCANCODE_DELETE, 211},
};

// A stick must lean past about a third of its travel to count, so a worn stick does not drift.
constexpr int kDeadZone = 11500;
constexpr int kButtonBits = 10;  // buttons 1 to 10 give pad bits 16 to 8192

SDL_GameController* controller = nullptr;
SDL_Joystick* joystick = nullptr;  // the open device's joystick (also set for a controller)

void OpenDevice(int index) {
  if (joystick != nullptr) return;
  if (SDL_IsGameController(index)) {
    controller = SDL_GameControllerOpen(index);
    if (controller != nullptr) joystick = SDL_GameControllerGetJoystick(controller);
  } else {
    joystick = SDL_JoystickOpen(index);
  }
}

// Keys held, by DirectInput scan code, kept from the key events. A tap shorter than one frame
// (press and release in the same pump) still counts as held until the next pump, so no press is
// lost between two looks at the keyboard.
bool keyDown[kScanCodeCount];
bool pressedThisPump[kScanCodeCount];
bool releaseAtNextPump[kScanCodeCount];
bool keysMarked = false;  // some key's pressedThisPump or releaseAtNextPump is set
int scanForSdl[SDL_NUM_SCANCODES];  // 0: a key the game never asks for
bool scanTableMade = false;
// Whether the game asked for Y or N since the frame was last shown: it does only while it offers
// to continue.
bool choiceAsked = false;

touch::Stick stick;

void OnFinger(const SDL_TouchFingerEvent& finger) {
  if (!sdl_input::IsTouchScreen(finger.touchId)) return;
  // Where it is, in the game's pixels across the window (the page hands fingers over measured
  // across the picture).
  const float x = finger.x * kScreenWidth, y = finger.y * kScreenHeight;
  if (finger.type == SDL_FINGERDOWN) {
    stick.Down(finger.fingerId, x, y);
  } else if (finger.type == SDL_FINGERMOTION) {
    stick.Move(finger.fingerId, x, y);
  } else {
    stick.Up(finger.fingerId);
  }
}

int ScanCodeFor(SDL_Scancode code) {
  if (!scanTableMade) {
    for (const KeyMap& k : kKeyMap) scanForSdl[k.sdl] = k.scan;
    scanTableMade = true;
  }
  return code >= 0 && code < SDL_NUM_SCANCODES ? scanForSdl[code] : 0;
}

void OnKey(const SDL_KeyboardEvent& key) {
  int scan = ScanCodeFor(key.keysym.scancode);
  if (scan == 0 || key.repeat != 0) return;
  if (key.state == SDL_PRESSED) {
    keyDown[scan] = true;
    pressedThisPump[scan] = true;
    releaseAtNextPump[scan] = false;
    keysMarked = true;
  } else if (pressedThisPump[scan]) {
    releaseAtNextPump[scan] = true;
  } else {
    keyDown[scan] = false;
  }
}

int DirectionBits(int x, int y) {
  int bits = 0;
  if (y > kDeadZone) bits |= kPadDown;
  if (x < -kDeadZone) bits |= kPadLeft;
  if (x > kDeadZone) bits |= kPadRight;
  if (y < -kDeadZone) bits |= kPadUp;
  return bits;
}

int HatBits(Uint8 hat) {
  int bits = 0;
  if (hat & SDL_HAT_DOWN) bits |= kPadDown;
  if (hat & SDL_HAT_LEFT) bits |= kPadLeft;
  if (hat & SDL_HAT_RIGHT) bits |= kPadRight;
  if (hat & SDL_HAT_UP) bits |= kPadUp;
  return bits;
}

int ControllerBits() {
  int bits = DirectionBits(SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTX),
                           SDL_GameControllerGetAxis(controller, SDL_CONTROLLER_AXIS_LEFTY));
  if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_DOWN)) bits |= kPadDown;
  if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_LEFT)) bits |= kPadLeft;
  if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) bits |= kPadRight;
  if (SDL_GameControllerGetButton(controller, SDL_CONTROLLER_BUTTON_DPAD_UP)) bits |= kPadUp;
  // Buttons 1 to 10 in the order a classic pad numbers them.
  static constexpr SDL_GameControllerButton kButtons[kButtonBits] = {
      SDL_CONTROLLER_BUTTON_A,         SDL_CONTROLLER_BUTTON_B,
      SDL_CONTROLLER_BUTTON_X,         SDL_CONTROLLER_BUTTON_Y,
      SDL_CONTROLLER_BUTTON_LEFTSHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER,
      SDL_CONTROLLER_BUTTON_BACK,      SDL_CONTROLLER_BUTTON_START,
      SDL_CONTROLLER_BUTTON_LEFTSTICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK,
  };
  for (int i = 0; i < kButtonBits; ++i) {
    if (SDL_GameControllerGetButton(controller, kButtons[i])) bits |= kPadShot << i;
  }
  return bits;
}

int RawJoystickBits() {
  int bits = 0;
  if (SDL_JoystickNumAxes(joystick) >= 2) {
    bits |= DirectionBits(SDL_JoystickGetAxis(joystick, 0), SDL_JoystickGetAxis(joystick, 1));
  }
  if (SDL_JoystickNumHats(joystick) >= 1) bits |= HatBits(SDL_JoystickGetHat(joystick, 0));
  int buttons = SDL_JoystickNumButtons(joystick);
  for (int i = 0; i < kButtonBits && i < buttons; ++i) {
    if (SDL_JoystickGetButton(joystick, i)) bits |= kPadShot << i;
  }
  return bits;
}

}  // namespace

namespace sdl_input {

bool IsTouchScreen(SDL_TouchID id) {
  return id == kPageTouch || SDL_GetTouchDeviceType(id) == SDL_TOUCH_DEVICE_DIRECT;
}

void Open() {
  int count = SDL_NumJoysticks();
  for (int i = 0; i < count && joystick == nullptr; ++i) OpenDevice(i);
}

void Close() {
  if (controller != nullptr) {
    SDL_GameControllerClose(controller);
  } else if (joystick != nullptr) {
    SDL_JoystickClose(joystick);
  }
  controller = nullptr;
  joystick = nullptr;
}

void BeginPump() {
  stick.BeginRound();
  if (!keysMarked) return;  // no key went down since the last pump: nothing to let go or forget
  keysMarked = false;
  for (int i = 0; i < kScanCodeCount; ++i) {
    if (releaseAtNextPump[i]) keyDown[i] = false;
    releaseAtNextPump[i] = false;
    pressedThisPump[i] = false;
  }
}

void ReleaseAllKeys() {
  for (int i = 0; i < kScanCodeCount; ++i) keyDown[i] = pressedThisPump[i] = releaseAtNextPump[i] = false;
  stick.ReleaseAll();
}

void HandleEvent(const SDL_Event& event) {
  if (event.type == SDL_KEYDOWN || event.type == SDL_KEYUP) {
    OnKey(event.key);
  } else if (event.type == SDL_FINGERDOWN || event.type == SDL_FINGERMOTION || event.type == SDL_FINGERUP) {
    OnFinger(event.tfinger);
  } else if (event.type == SDL_JOYDEVICEADDED) {
    OpenDevice(event.jdevice.which);
  } else if (event.type == SDL_JOYDEVICEREMOVED) {
    if (joystick != nullptr && SDL_JoystickInstanceID(joystick) == event.jdevice.which) {
      Close();
      Open();  // fall back to another pad that is still plugged in
    }
  }
}

bool TakeChoiceAsked() {
  const bool asked = choiceAsked;
  choiceAsked = false;
  return asked;
}

int JoypadBits() {
  if (controller != nullptr) return ControllerBits();
  if (joystick != nullptr) return RawJoystickBits();
  return 0;
}

}  // namespace sdl_input

int CheckKey(int scanCode) {
  if (scanCode < 0 || scanCode >= kScanCodeCount) return 0;
  if (scanCode == kKeyY || scanCode == kKeyN) choiceAsked = true;
  return keyDown[scanCode] ? 1 : 0;
}

int GetPadInput(int /*inputType*/) { return FoldPadBits(keyDown, sdl_input::JoypadBits() | stick.Bits()); }

// What the SDL backend tells the page around the game when it runs in a web browser, and what the
// page hands to it. Outside a browser each of these does nothing.
#pragma once

namespace browser {

// A flip: the page keeps its times for its frame-interval figures (shown: a picture went to the
// canvas).
void FrameFlipped(bool shown);
// Whether the game is asking for Y or N (its continue offer): the page shows the two words to tap.
void ChoiceShown(bool shown);

}  // namespace browser

// Run before the node programs (the runner, trig_check): node has no sound device, so SDL's
// browser audio driver is given a silent one, whose callback is never called. Sounds still load
// and "play", as they do with SDL's dummy driver on a desktop (which needs a thread, and WebAssembly
// here has none).
if (typeof AudioContext === 'undefined') {
  globalThis.AudioContext = class SilentAudioContext {
    constructor() {
      this.sampleRate = 44100;
      this.state = 'running';
      this.destination = {};
    }
    createScriptProcessor() { return { connect() {}, disconnect() {} }; }
    resume() { return Promise.resolve(); }
    suspend() { return Promise.resolve(); }
    close() { return Promise.resolve(); }
  };
}
// SDL's audio looks for a microphone there (node 21 and later have one).
if (typeof navigator === 'undefined') globalThis.navigator = {};
// SDL asks for the context to be resumed after a key or a tap, which node never has.
var autoResumeAudioContext = function () {};

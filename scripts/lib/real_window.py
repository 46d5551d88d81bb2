"""The real game in a private virtual X display, for the measuring scripts (frame-stats, latency, memory).

Starts a private X server with x-server (the one helper the end-to-end tests use too, real_window.sh),
runs the game in it with SDL's dummy audio driver, finds and focuses its window, presses keys with
xdotool, and reads the game's frame log (MM2_FRAME_LOG) and the CPU time of its threads.
"""
import os
import shutil
import signal
import subprocess
import tempfile
import time

X_SERVER = os.path.join(os.path.dirname(os.path.abspath(__file__)), "x-server")


def _wait_for(what, test, seconds):
    end = time.monotonic() + seconds
    while time.monotonic() < end:
        value = test()
        if value:
            return value
        time.sleep(0.05)
    raise RuntimeError(f"{what} within {seconds} s")


class RealWindow:
    """A running game in its own X server. Use as a context manager."""

    def __init__(self, build_dir, frame_log=None, screen="1280x1024", wrapper=()):
        self.build_dir = os.path.abspath(build_dir)
        self.frame_log = frame_log
        self.wrapper = list(wrapper)  # a command the game runs under (valgrind for scripts/profile)
        self.screen = screen
        self.x_server = None
        self.game = None
        self.window = None
        self.env = None
        self.home = None

    def __enter__(self):
        # It keeps the server until its standard input closes (at __exit__, or when this process ends).
        self.x_server = subprocess.Popen([X_SERVER, self.screen], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                                         text=True)
        display = self.x_server.stdout.readline().strip()
        if not display.startswith(":"):
            raise RuntimeError(f"no private X server: {display} {self.x_server.stdout.read().strip()}")
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        game_env = dict(self.env)
        # Files the game keeps go to a folder of this run's own, with settings already there: the
        # game starts as it does on any start but the first (no hint), at full volume, at 385 x 450.
        self.home = tempfile.mkdtemp(prefix="mm2-home-")
        os.makedirs(os.path.join(self.home, "config", "morutemorute2"))
        with open(os.path.join(self.home, "config", "morutemorute2", "settings"), "w") as f:
            f.write("volume = 10\n")
        game_env["XDG_CONFIG_HOME"] = os.path.join(self.home, "config")
        game_env["XDG_DATA_HOME"] = os.path.join(self.home, "data")
        if self.frame_log:
            game_env["MM2_FRAME_LOG"] = self.frame_log
        self.game = subprocess.Popen([*self.wrapper, os.path.join(self.build_dir, "morutemorute2")], cwd=self.build_dir,
                                     env=game_env, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        self.window = _wait_for("no game window", self._find_window, 60 if self.wrapper else 20)
        self.xdotool("windowfocus", "--sync", self.window)
        return self

    def _find_window(self):
        if self.game.poll() is not None:
            raise RuntimeError(f"the game ended by itself with exit code {self.game.returncode}")
        out = subprocess.run(["xdotool", "search", "--onlyvisible", "--class", "morutemorute2"], env=self.env,
                             capture_output=True, text=True).stdout.split()
        return out[0] if out else None

    def xdotool(self, *args):
        subprocess.run(["xdotool", *args], env=self.env, check=True, stdout=subprocess.DEVNULL)

    def key(self, name):
        self.xdotool("key", "--window", self.window, name)

    def key_down(self, name):
        self.xdotool("keydown", "--window", self.window, name)

    def key_up(self, name):
        self.xdotool("keyup", "--window", self.window, name)

    def cpu_ms(self):
        """CPU time used so far by all of the game's threads, in milliseconds."""
        total = 0
        task_dir = f"/proc/{self.game.pid}/task"
        for task in os.listdir(task_dir):
            try:
                with open(f"{task_dir}/{task}/schedstat") as f:
                    total += int(f.read().split()[0])
            except OSError:
                pass  # a thread that ended in between
        return total / 1e6

    def memory_kib(self):
        """The game's resident memory now and at its peak so far (VmRSS, VmHWM), in KiB."""
        fields = {}
        with open(f"/proc/{self.game.pid}/status") as f:
            for line in f:
                key, _, value = line.partition(":")
                if key in ("VmRSS", "VmHWM"):
                    fields[key] = int(value.split()[0])
        return fields["VmRSS"], fields["VmHWM"]

    def __exit__(self, *exc):
        try:
            if self.game and self.game.poll() is None:
                self.game.send_signal(signal.SIGTERM)  # SDL turns it into a quit request
                try:
                    self.game.wait(10)
                except subprocess.TimeoutExpired:
                    self.game.kill()
                    self.game.wait()
        finally:
            if self.x_server:
                self.x_server.stdin.close()
                self.x_server.wait()
                self.x_server.stdout.close()
            if getattr(self, "home", None):
                shutil.rmtree(self.home, ignore_errors=True)
        return False


def read_frame_log(path):
    """The frame log's lines as (flip, time_ms, thread_cpu_ms, shown)."""
    rows = []
    with open(path) as f:
        for line in f:
            if line.startswith("#"):
                continue
            parts = line.split()
            if len(parts) == 4:
                rows.append((int(parts[0]), float(parts[1]), float(parts[2]), parts[3] == "1"))
    return rows


def median(values):
    s = sorted(values)
    if not s:
        return float("nan")
    mid = len(s) // 2
    return s[mid] if len(s) % 2 else (s[mid - 1] + s[mid]) / 2


def percentile(values, p):
    s = sorted(values)
    if not s:
        return float("nan")
    k = min(len(s) - 1, max(0, int(round(p / 100.0 * (len(s) - 1)))))
    return s[k]


def temp_path(name):
    return os.path.join(tempfile.mkdtemp(prefix="mm2-"), name)

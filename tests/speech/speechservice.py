"""A speech-dispatcher of a test's own, speaking with espeak-ng: its configuration, socket,
pid file and logs under one folder, stopped with its output modules when the block ends.
Its log, at level 5, holds every command a client sends."""

import os
import re
import shutil
import signal
import subprocess
import tempfile
import time

from checks import Failure

# Generous, for a loaded machine; nothing waits this long when things work.
DEADLINE = 60.0
# Where its sound goes: nowhere, through ALSA's null device.
NULL_AUDIO = 'AudioOutputMethod "alsa"\nAudioALSADevice "null"'


class SpeechService:
    """speech-dispatcher with espeak-ng alone, its configuration, socket, pid file and logs
    under one folder; audio: the speechd.conf lines that say where its sound goes."""

    def __init__(self, audio):
        for tool in ("speech-dispatcher", "/usr/lib/speech-dispatcher-modules/sd_espeak-ng"):
            if shutil.which(tool) is None:
                raise Failure(f"{tool} is missing: scripts/install-deps installs speech-dispatcher "
                              "and speech-dispatcher-espeak-ng")
        self.work = tempfile.mkdtemp(prefix="mailtrainer-speech-")
        self.socket = os.path.join(self.work, "speechd.sock")
        self.logs = os.path.join(self.work, "log")
        config = os.path.join(self.work, "config")
        os.makedirs(os.path.join(config, "modules"))
        os.makedirs(self.logs)
        with open(os.path.join(config, "speechd.conf"), "w") as conf:
            conf.write("LogLevel 5\n" + audio + "\n"
                       'AddModule "espeak-ng" "sd_espeak-ng" "espeak-ng.conf"\n'
                       "DefaultModule espeak-ng\n")
        shutil.copy("/etc/speech-dispatcher/modules/espeak-ng.conf", os.path.join(config, "modules"))
        self.proc = subprocess.Popen(
            ["speech-dispatcher", "--run-single", "--timeout", "0", "--config-dir", config,
             "--communication-method", "unix_socket", "--socket-path", self.socket,
             "--log-dir", self.logs, "--log-level", "5", "--pid-file", os.path.join(self.work, "pid")],
            stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL, stderr=subprocess.STDOUT,
            start_new_session=True)

    def __enter__(self):
        end = time.monotonic() + DEADLINE
        while not os.path.exists(self.socket):
            if self.proc.poll() is not None or time.monotonic() > end:
                raise Failure("speech-dispatcher did not open its socket: " + self.log())
            time.sleep(0.05)
        return self

    def __exit__(self, *exc):
        # Its output modules are in its process group.
        try:
            os.killpg(self.proc.pid, signal.SIGTERM)
            self.proc.wait(5)
        except (ProcessLookupError, subprocess.TimeoutExpired):
            os.killpg(self.proc.pid, signal.SIGKILL)
            self.proc.wait()
        shutil.rmtree(self.work, ignore_errors=True)
        return False

    def address(self):
        return "unix_socket:" + self.socket

    def log(self):
        path = os.path.join(self.logs, "speech-dispatcher.log")
        if not os.path.exists(path):
            return "(no log)"
        with open(path, encoding="utf-8", errors="replace") as log:
            return log.read()

    def commands(self):
        """What clients sent, a line each, in order."""
        return re.findall(r"\d+:DATA:\|(.*)", self.log())

    def spoken(self):
        """The texts clients asked it to speak, in order."""
        texts, text = [], None
        for command in self.commands():
            if text is None:
                if command.lower() == "speak":
                    text = []
            elif command == ".":
                texts.append("\n".join(text))
                text = None
            else:
                text.append(command)
        return texts

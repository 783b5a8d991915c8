"""The host's share of a Send, measured without window or bridge: render_host_request (built
from host_request.cpp against the host's HTTP library) runs make_http_request alone against the
same loopback server and the same bodies."""
import subprocess


class HostTiming:
    def __init__(self, tool):
        self._proc = subprocess.Popen([tool], stdin=subprocess.PIPE, stdout=subprocess.PIPE, text=True)

    def request(self, url):
        """(command ms, answer dump ms, body length) of one GET."""
        self._proc.stdin.write(url + "\n")
        self._proc.stdin.flush()
        line = self._proc.stdout.readline().split()
        if not line or line[0] == "error":
            raise RuntimeError(f"make_http_request failed: {' '.join(line)}")
        return float(line[0]), float(line[1]), int(line[2])

    def close(self):
        self._proc.stdin.close()
        self._proc.wait(30)

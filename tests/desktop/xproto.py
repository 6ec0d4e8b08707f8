"""A small synchronous X11 client: just the requests the desktop tests read the server
with (atoms, properties, geometry, map state, input focus, screen images).

It speaks the core protocol over the display's Unix socket, so the tests need no Python
modules beyond the standard library and read exact values instead of parsing the text
that xprop and xwininfo print for people.
"""

import socket
import struct
import zlib

MAP_STATES = {0: "unmapped", 1: "unviewable", 2: "viewable"}


class XError(Exception):
    def __init__(self, code, value, opcode):
        super().__init__(f"X error {code} (value 0x{value:x}) for request {opcode}")
        self.code = code
        self.value = value


class Image:
    """A rectangle of the screen, 8-bit RGB, rows top to bottom."""

    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb

    def row(self, y, x0=0, x1=None):
        x1 = self.width if x1 is None else x1
        start = (y * self.width + x0) * 3
        return self.rgb[start:start + (x1 - x0) * 3]

    def pixel(self, x, y):
        return tuple(self.row(y, x, x + 1))

    def colours(self, rect, step=1):
        """The distinct colours inside rect = (x, y, w, h), sampling every step-th pixel."""
        x, y, w, h = clip(rect, self.width, self.height)
        seen = set()
        for yy in range(y, y + h, step):
            line = self.row(yy, x, x + w)
            for i in range(0, len(line), 3 * step):
                seen.add(line[i:i + 3])
        return seen

    def changed_box(self, other, rect):
        """The smallest rectangle (x, y, w, h) holding every pixel inside rect that
        differs from other's, or None when they are equal there."""
        assert (self.width, self.height) == (other.width, other.height)
        x, y, w, h = clip(rect, self.width, self.height)
        rows = [yy for yy in range(y, y + h) if self.row(yy, x, x + w) != other.row(yy, x, x + w)]
        if not rows:
            return None
        left, right = w, -1
        for yy in rows:
            a, b = self.row(yy, x, x + w), other.row(yy, x, x + w)
            first = next(i for i in range(0, len(a), 3) if a[i:i + 3] != b[i:i + 3]) // 3
            last = next(i for i in range(len(a) - 3, -1, -3) if a[i:i + 3] != b[i:i + 3]) // 3
            left, right = min(left, first), max(right, last)
        return (x + left, rows[0], right - left + 1, rows[-1] - rows[0] + 1)

    def png(self):
        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body))

        stride = self.width * 3
        raw = b"".join(b"\x00" + self.rgb[y * stride:(y + 1) * stride] for y in range(self.height))
        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        return (b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(raw, 6))
                + chunk(b"IEND", b""))


def clip(rect, width, height):
    x, y, w, h = rect
    x0, y0 = max(x, 0), max(y, 0)
    x1, y1 = min(x + w, width), min(y + h, height)
    return (x0, y0, max(x1 - x0, 0), max(y1 - y0, 0))


def _pad(n):
    return (4 - n % 4) % 4


class Display:
    def __init__(self, display):
        number = display.lstrip(":").split(".")[0]
        self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
        try:
            self._sock.connect(f"/tmp/.X11-unix/X{number}")
        except OSError:
            self._sock.close()
            self._sock = socket.socket(socket.AF_UNIX, socket.SOCK_STREAM)
            self._sock.connect(f"\0/tmp/.X11-unix/X{number}")
        self._seq = 0
        self._atoms = {}
        self._atom_names = {}
        self._setup()

    def close(self):
        self._sock.close()

    # -- wire ---------------------------------------------------------------------------

    def _recv(self, n):
        data = bytearray()
        while len(data) < n:
            part = self._sock.recv(n - len(data))
            if not part:
                raise ConnectionError("the X server closed the connection")
            data += part
        return bytes(data)

    def _setup(self):
        self._sock.sendall(struct.pack("<BxHHHHxx", 0x6C, 11, 0, 0, 0))
        head = self._recv(8)
        status, reason_len, _, _, length = struct.unpack("<BBHHH", head)
        body = self._recv(length * 4)
        if status != 1:
            raise ConnectionError("X server refused the connection: "
                                  + body[:reason_len].decode(errors="replace"))
        vendor_len, = struct.unpack_from("<H", body, 16)
        screens, formats, self.byte_order = struct.unpack_from("<BBB", body, 20)
        offset = 32 + vendor_len + _pad(vendor_len)
        self._formats = {}
        for _ in range(formats):
            depth, bpp, _pad_bits = struct.unpack_from("<BBB", body, offset)
            self._formats[depth] = bpp
            offset += 8
        (self.root, _cmap, _white, _black, _masks, self.width, self.height, _wmm, _hmm, _mini, _maxi,
         self.root_visual, _bs, _su, self.root_depth, ndepths) = struct.unpack_from(
             "<IIIIIHHHHHHIBBBB", body, offset)
        offset += 40
        self._masks = None
        for _ in range(ndepths):
            _depth, nvisuals = struct.unpack_from("<BxH4x", body, offset)
            offset += 8
            for _ in range(nvisuals):
                vid, _cls, _bits, _entries, red, green, blue = struct.unpack_from("<IBBHIII4x", body, offset)
                if vid == self.root_visual:
                    self._masks = (red, green, blue)
                offset += 24

    def _request(self, opcode, data_byte, payload, reply=True):
        length = 1 + (len(payload) + _pad(len(payload))) // 4
        packet = struct.pack("<BBH", opcode, data_byte, length) + payload + b"\0" * _pad(len(payload))
        self._sock.sendall(packet)
        self._seq = (self._seq + 1) & 0xFFFF
        if not reply:
            return None
        while True:
            head = self._recv(32)
            kind = head[0]
            if kind == 0:  # error
                code, seq, value = struct.unpack_from("<BHI", head, 1)
                if seq == self._seq:
                    raise XError(code, value, opcode)
                continue
            if kind == 1:
                seq, extra = struct.unpack_from("<HI", head, 2)
                body = self._recv(extra * 4) if extra else b""
                if seq == self._seq:
                    return head + body
                continue
            if kind & 0x7F == 35:  # a generic event carries more than 32 bytes
                extra, = struct.unpack_from("<I", head, 4)
                self._recv(extra * 4)
            # any other event (MappingNotify goes to every client) is of no interest

    # -- requests -----------------------------------------------------------------------

    def atom(self, name):
        if name not in self._atoms:
            raw = name.encode()
            reply = self._request(16, 0, struct.pack("<HH", len(raw), 0) + raw)
            self._atoms[name], = struct.unpack_from("<I", reply, 8)
            self._atom_names[self._atoms[name]] = name
        return self._atoms[name]

    def atom_name(self, atom):
        if atom not in self._atom_names:
            reply = self._request(17, 0, struct.pack("<I", atom))
            n, = struct.unpack_from("<H", reply, 8)
            self._atom_names[atom] = reply[32:32 + n].decode()
        return self._atom_names[atom]

    def property(self, window, name):
        """(type name, format, value) of a property, or None when the window lacks it.
        The value is bytes for format 8 and a tuple of integers for formats 16 and 32."""
        reply = self._request(20, 0, struct.pack("<IIIII", window, self.atom(name), 0, 0, 1 << 24))
        fmt = reply[1]
        kind, _after, count = struct.unpack_from("<III", reply, 8)
        if kind == 0:
            return None
        data = reply[32:32 + count * max(fmt // 8, 1)]
        if fmt == 8:
            value = data
        else:
            value = struct.unpack(f"<{count}{'H' if fmt == 16 else 'I'}", data)
        return self.atom_name(kind), fmt, value

    def cardinals(self, window, name):
        prop = self.property(window, name)
        return None if prop is None else tuple(prop[2])

    def text(self, window, name):
        prop = self.property(window, name)
        return None if prop is None else bytes(prop[2]).decode("utf-8", errors="replace")

    def map_state(self, window):
        reply = self._request(3, 0, struct.pack("<I", window))
        return MAP_STATES.get(reply[26], str(reply[26]))

    def geometry(self, window):
        """(x, y, width, height) of a window inside its parent."""
        reply = self._request(14, 0, struct.pack("<I", window))
        x, y, w, h = struct.unpack_from("<hhHH", reply, 12)
        return (x, y, w, h)

    def root_position(self, window):
        """Where the window's client area begins on the root window."""
        reply = self._request(40, 0, struct.pack("<IIhh", window, self.root, 0, 0))
        x, y = struct.unpack_from("<hh", reply, 12)
        return (x, y)

    def input_focus(self):
        reply = self._request(43, 0, b"")
        focus, = struct.unpack_from("<I", reply, 8)
        return focus

    def screenshot(self):
        """The whole root window as an RGB image."""
        if self._formats.get(self.root_depth) != 32 or self._masks != (0xFF0000, 0xFF00, 0xFF):
            raise NotImplementedError("screenshots need a 24-bit TrueColor screen with 32-bit pixels")
        reply = self._request(73, 2, struct.pack("<IhhHHI", self.root, 0, 0, self.width, self.height,
                                                 0xFFFFFFFF))
        pixels = reply[32:32 + self.width * self.height * 4]
        rgb = bytearray(self.width * self.height * 3)
        r, g, b = (2, 1, 0) if self.byte_order == 0 else (1, 2, 3)
        rgb[0::3] = pixels[r::4]
        rgb[1::3] = pixels[g::4]
        rgb[2::3] = pixels[b::4]
        return Image(self.width, self.height, bytes(rgb))

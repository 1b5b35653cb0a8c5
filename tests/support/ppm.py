"""Binary PPM (P6) images as the end-to-end judges read them."""


def read_ppm(path):
    """Returns width, height and the RGB bytes of a P6 file (comments allowed)."""
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace() or data[pos:pos + 1] == b'#':
            if data[pos:pos + 1] == b'#':
                pos = data.index(b'\n', pos)
            pos += 1
        start = pos
        while not data[pos:pos + 1].isspace():
            pos += 1
        fields.append(data[start:pos])
    return int(fields[1]), int(fields[2]), data[pos + 1:]

#!/usr/bin/env python3
"""Prints the conversion cases that oracle.f90 answers (see README.md).

The cases are random but reproducible (fixed seed): for every output layout
a mix of decimal-looking values, raw bit patterns, exact binary fractions
(which hit decimal ties), values at the edge of their field, and the special
values; for input, fields built from signs, digits, points, exponents and
blanks, with a share of malformed ones.
"""
import math
import random
import struct

rng = random.Random(1101)

F_LAYOUTS = ["F5.2", "F8.3", "F10.4", "F12.5", "F6.0", "F3.1", "F4.2",
             "F20.10", "F2.0", "1PF10.3", "-1PF10.3", "-3PF12.1", "2PF9.2"]
E_LAYOUTS = ["E12.4", "E10.3", "E9.3", "E8.3", "E13.6", "E25.16", "E7.1",
             "1PE12.4", "1PE13.6", "1PE11.4", "1PE9.3", "2PE12.4",
             "-1PE12.4", "5PE12.4", "E15.7E3", "E12.4E1", "1PE12.4E3",
             "E10.2E4", "E8.1E2", "D15.8", "1PD15.8", "D10.3", "1PD25.16"]
I_LAYOUTS = ["I1", "I3", "I5", "I12"]
PER_LAYOUT = 120
REAL32_LAYOUTS = ["F10.4", "F20.15", "E12.4", "1PE15.8", "E16.9"]
PER_REAL32_LAYOUT = 60

READ_LAYOUTS = ["F10.0", "F10.2", "F8.3", "F12.5", "E12.4", "D10.2",
                "1PF10.2", "-1PF10.2", "2PE12.4", "F40.0", "F40.20"]
READ_PER_LAYOUT = 130
READ32_LAYOUTS = ["F10.2", "E12.4", "F40.0"]
READ32_PER_LAYOUT = 100
READ_I_LAYOUTS = ["I5", "I10", "I12"]
READ_I_PER_LAYOUT = 120


def bits64(x):
    return struct.unpack("<Q", struct.pack("<d", x))[0]


def bits32(x):
    return struct.unpack("<I", struct.pack("<f", x))[0]


def width_decimals(layout):
    body = layout.split("P")[-1][1:]
    w, d = body.split(".")
    return int(w), int(d.split("E")[0])


def scale(layout):
    return int(layout.split("P")[0]) if "P" in layout else 0


def fixed_values(layout, n):
    """Values for Fw.d: around the field's capacity, ties, small values."""
    w, d = width_decimals(layout)
    k = scale(layout)
    top = w - d - 1 - k  # decimal digits before the point that fit
    out = []
    for _ in range(n):
        r = rng.random()
        sign = -1.0 if rng.random() < 0.4 else 1.0
        if r < 0.35:
            e = rng.randint(-d - k - 3, max(top, 1))
            x = rng.uniform(1.0, 10.0) * 10.0 ** e
        elif r < 0.6:
            # Exact binary fractions: decimal ties at the rounding digit.
            x = rng.randint(0, 10 ** max(min(top, 6), 1)) / 2.0 ** rng.randint(1, 10)
        elif r < 0.8:
            # Just below and above a rounding carry or the field's capacity.
            e = rng.randint(-d - k, max(top, 0))
            x = (10.0 ** e) * (1 - rng.choice([1, 4, 5, 6, 50]) * 10.0 ** (-d - k - e - 1))
        else:
            x = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
            if not math.isfinite(x):
                x = 0.0
        out.append(sign * x)
    return out


def exponent_values(n):
    out = []
    for _ in range(n):
        r = rng.random()
        sign = -1.0 if rng.random() < 0.4 else 1.0
        if r < 0.3:
            x = rng.uniform(1.0, 10.0) * 10.0 ** rng.randint(-12, 12)
        elif r < 0.5:
            x = rng.randint(1, 10 ** 6) / 2.0 ** rng.randint(0, 12)
        elif r < 0.65:
            # 9.99..95 forms: carries into the next power of ten.
            x = (10.0 - rng.choice([5, 50, 500]) * 10.0 ** -rng.randint(3, 9)) \
                * 10.0 ** rng.randint(-320, 307)
        else:
            x = struct.unpack("<d", struct.pack("<Q", rng.getrandbits(64)))[0]
            if not math.isfinite(x):
                x = 5e-324
        out.append(sign * x)
    return out


SPECIALS = [0.0, -0.0, 5e-324, -5e-324, 2.2250738585072014e-308,
            1.7976931348623157e308, -1.7976931348623157e308, 1e-100, 1e100,
            0.5, -0.5, 0.125, 2.5, 9.5, 0.05, math.inf, -math.inf, math.nan]


def write_cases():
    for layout in F_LAYOUTS:
        for x in SPECIALS + fixed_values(layout, PER_LAYOUT):
            print(f"W8 {layout} {bits64(x):016X}")
    for layout in E_LAYOUTS:
        for x in SPECIALS + exponent_values(PER_LAYOUT):
            print(f"W8 {layout} {bits64(x):016X}")
    for layout in REAL32_LAYOUTS:
        for _ in range(PER_REAL32_LAYOUT):
            x = rng.uniform(-1, 1) * 10.0 ** rng.randint(-8, 8)
            print(f"W4 {layout} {bits32(x):08X}")
    for layout in I_LAYOUTS:
        for _ in range(PER_LAYOUT):
            digits = rng.randint(1, 10)
            v = rng.randint(0, min(10 ** digits - 1, 2 ** 31 - 1))
            if rng.random() < 0.4:
                v = -v
            print(f"WI {layout} {v}")


def digit_string(n):
    return "".join(rng.choice("0123456789") for _ in range(n))


def real_field(width):
    """A numeric field, mostly well formed, with blanks scattered in."""
    parts = []
    if rng.random() < 0.4:
        parts.append(rng.choice("+-"))
    r = rng.random()
    many = width >= 30
    lead = digit_string(rng.randint(0, 20 if many else 4))
    if r < 0.6:
        parts.append(lead + "." + digit_string(rng.randint(0, 20 if many else 4)))
    elif r < 0.9:
        parts.append(lead or "0")
    else:
        parts.append(rng.choice([".", "", "0"]))
    r = rng.random()
    if r < 0.5:
        e = str(rng.randint(0, 400) if rng.random() < 0.2 else rng.randint(0, 12))
        parts.append(rng.choice("EeDdQq") + rng.choice(["", "+", "-"]) + e)
    elif r < 0.65:
        parts.append(rng.choice("+-") + str(rng.randint(0, 40)))
    elif r < 0.7:
        parts.append(rng.choice(["E", "e+", "D-", "+", "E+-3", "1.", ",5",
                                 "x", "E3.", "..", "+-", "-+2"]))
    text = "".join(parts)
    # Blanks: leading, trailing and inside.
    for _ in range(rng.choice([0, 0, 1, 2])):
        at = rng.randint(0, len(text))
        text = text[:at] + " " + text[at:]
    text = text[:width]
    pad = width - len(text)
    if pad > 0 and rng.random() < 0.15:
        return text  # a record that ends inside the field
    left = rng.randint(0, pad) if pad > 0 else 0
    return " " * left + text + " " * (pad - left)


def integer_field(width):
    r = rng.random()
    if r < 0.7:
        text = rng.choice(["", "", "+", "-"]) + str(rng.randint(0, 10 ** rng.randint(1, 11)))
    elif r < 0.8:
        text = rng.choice(["2147483647", "2147483648", "-2147483648",
                           "-2147483649", "+0", "-0", "4294967296"])
    else:
        text = rng.choice(["+", "-", "1.0", "a", "1-", "--1", "+-1", "1e3",
                           "1,2", "0x1", " "])
    for _ in range(rng.choice([0, 0, 1, 2])):
        at = rng.randint(0, len(text))
        text = text[:at] + " " + text[at:]
    text = text[:width]
    pad = width - len(text)
    left = rng.randint(0, pad) if pad > 0 else 0
    return (" " * left + text + " " * (pad - left)) or " "


def read_cases():
    for layout in READ_LAYOUTS:
        w, _ = width_decimals(layout)
        for _ in range(READ_PER_LAYOUT):
            print(f"R8 {layout} |{real_field(w) or ' '}|")
    for layout in READ32_LAYOUTS:
        w, _ = width_decimals(layout)
        for _ in range(READ32_PER_LAYOUT):
            print(f"R4 {layout} |{real_field(w) or ' '}|")
    for layout in READ_I_LAYOUTS:
        w = int(layout[1:])
        for _ in range(READ_I_PER_LAYOUT):
            print(f"RI {layout} |{integer_field(w)}|")


write_cases()
read_cases()

#!/usr/bin/env python3
"""Writes the seed inputs of fuzz_frames into corpus/ (run by hand; the files are committed).

Each input: one mode byte, then chunks of (control byte, bytes); control & 0x7f is the chunk
length, control & 0x80 resets the frame before the chunk.
"""
import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def answer(status, payload, flags=0):
    head = bytes([0x3F, len(payload), status, flags]) + payload
    return head + bytes([sum(head) & 0xFF])


def chunks(data, sizes=(), reset_first=False):
    """Cuts data at the given sizes; the rest goes in 127-byte chunks."""
    out, pos, first = b"", 0, True
    sizes = list(sizes)
    while pos < len(data):
        n = min(sizes.pop(0) if sizes else 127, len(data) - pos, 127)
        out += bytes([n | (0x80 if first and reset_first else 0)]) + data[pos:pos + n]
        pos, first = pos + n, False
    return out


def header(name, year, month, day, hour, minute, second, number):
    return bytes([len(name)]) + name + struct.pack(">HBBBBBH", year, month, day, hour, minute, second, number)


def opm_entry(wavelength, power, unit, linear, linear_unit, ref, frequency):
    return struct.pack(">HfBfBfH", wavelength, power, unit, linear, linear_unit, ref, frequency)


def pon_entry(kind, wavelength, power, unit, linear, linear_unit, ref, state):
    return struct.pack(">bHfBfBfb", kind, wavelength, power, unit, linear, linear_unit, ref, state)


single_wave = bytes.fromhex("0454455354 07e803050e0709 002a 051ec14570a4004269 5c2912000000 00010e")
real_time = bytes.fromhex("07e803050e0709 051e c0600000 20 3fa00000 13 c0600000 0000")
partial = header(b"PW", 2024, 3, 5, 14, 7, 9, 3) + opm_entry(1310, -10.0, 0, 100.0, 0x12, 0, 0) \
    + opm_entry(1550, -3.5, 0x20, 1.0, 0x11, -3.5, 270)
pon = header(b"PON", 2024, 2, 29, 23, 59, 59, 1) + pon_entry(0, 1310, -12.5, 1, 56.2, 0x12, 0, 0) \
    + pon_entry(1, 1490, -3.5, 0x20, 1.0, 1, -3.5, 1) + pon_entry(2, 1550, -85.0, 0, 0, 0x11, 0, 2)

seeds = {
    "single_wave_split_3": bytes([0]) + chunks(answer(1, single_wave), [3]),
    "single_wave_two_entries": bytes([2]) + chunks(answer(1, single_wave + opm_entry(1550, 50, 0, 1, 0x11, 0, 0))),
    "real_time_mode_1": bytes([1]) + chunks(answer(1, real_time)),
    "partial_wave_flags_21": bytes([2]) + chunks(answer(1, partial, 0x21), [10, 20]),
    "pon_three_entries": bytes([0]) + chunks(answer(1, pon)),
    "device_type": bytes([0]) + chunks(answer(1, bytes.fromhex("050100ff"))),
    "device_model": bytes([0]) + chunks(answer(1, b"M1\x00X")),
    "record_count_300": bytes([0]) + chunks(answer(1, bytes.fromhex("012c"))),
    "no_more_records_then_unreset": bytes([0]) + chunks(bytes.fromhex("3f0100000545")) + chunks(answer(1, bytes.fromhex("002a"))),
    "retry_then_reset_data": bytes([0]) + chunks(answer(0, b"\x03")) + chunks(bytes.fromhex("3f020100002a6c"), reset_first=True),
    "empty_status": bytes([0]) + chunks(bytes.fromhex("3f0000003f")),
    "surplus_bytes": bytes([0]) + chunks(bytes.fromhex("3f020100002a6c3f0000")),
    "bad_start_and_bad_sum": bytes([0]) + chunks(bytes.fromhex("0000000000")) + chunks(bytes.fromhex("3f020100002a6d")),
    "long_name_short_payload": bytes([4]) + chunks(answer(1, bytes.fromhex("7f4142"))),
}

os.makedirs(os.path.join(HERE, "corpus"), exist_ok=True)
for name, data in seeds.items():
    with open(os.path.join(HERE, "corpus", name), "wb") as f:
        f.write(data)

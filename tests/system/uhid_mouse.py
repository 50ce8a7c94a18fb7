#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
"""Plays the mouse on /dev/uhid for the system test: the kernel makes a real hidraw node of it.

The answers follow the mouse's command set as the simulated mouse gives them (sim/): every
answer repeats the request's header (frame bytes 1..7), then carries its payload. Lines on the
control FIFO steer it: unplug, plug, status STAGE RATE, battery LEVEL CHARGING, quit.
"""
import argparse
import os
import select
import struct
import sys
import time

UHID_DESTROY, UHID_START, UHID_STOP, UHID_OPEN, UHID_CLOSE, UHID_OUTPUT = 1, 2, 3, 4, 5, 6
UHID_GET_REPORT, UHID_GET_REPORT_REPLY, UHID_CREATE2, UHID_INPUT2 = 9, 10, 11, 12
UHID_SET_REPORT, UHID_SET_REPORT_REPLY = 13, 14
EVENT_SIZE = 4 + 128 + 64 + 64 + 2 + 2 + 4 * 4 + 4096
BUS_USB = 3

COMMAND_REPORT = 0xF0
BODY = 63
CMD_CONNECT_STATUS, CMD_MOUSE_INFO, CMD_VERSION = 237, 82, 4
CMD_GET_KEYS, CMD_SET_KEYS, CMD_GET_CONFIG, CMD_SET_CONFIG = 8, 9, 14, 15
CMD_MACRO_DATA, CMD_MACRO_CLOSE = 13, 16
REPORT_STATUS, REPORT_BATTERY = 250, 48

POINTER = bytes.fromhex(
    "05010902a101850109 01a1000509190129051500250195057501810295017503"
    "8101050109300931160180 26ff7f7510950281060938158125 7f750895018106c0c0".replace(" ", ""))
KEYBOARD = bytes.fromhex(
    "05010906a10185020507 19e029e71500250175019508810295017508810195067508"
    "150026ff0019002aff008100c0".replace(" ", ""))
VENDOR = bytes.fromhex("0601ff0910a10185f00901150026ff007508953f81020902953f9102c0")
UPDATER = bytes.fromhex("06abff0901a10185ab0901150026ff007508953f81020902953f9102c0")

FACTORY_BUTTONS = bytes([
    32, 1, 0, 0, 32, 2, 0, 0, 32, 4, 0, 0, 32, 8, 0, 0, 32, 16, 0, 0,
    33, 85, 0, 0, 33, 56, 1, 0, 33, 56, 255, 0, 240, 1, 1, 0, 240, 1, 2, 0])


def factory_settings():
    s = bytearray(47)
    s[2], s[3], s[4] = 3 + 1, 6, 1 + 1
    for i, dpi in enumerate((800, 1600, 2400, 3200, 6500, 10000)):
        struct.pack_into("<H", s, 5 + 2 * i, dpi)
    s[41], s[43], s[44] = 1, 8, 10
    return bytes(s)


class Node:
    """One uhid device: one hidraw node."""

    def __init__(self, name, vendor, descriptor):
        self.name, self.vendor, self.descriptor = name, vendor, descriptor
        self.fd = None

    def plug(self):
        self.fd = os.open("/dev/uhid", os.O_RDWR | os.O_CLOEXEC)
        ev = struct.pack("<I128s64s64sHHIIII", UHID_CREATE2, self.name.encode(), b"zt-system-test",
                         b"", len(self.descriptor), BUS_USB, self.vendor, 0x2255, 0x0100, 0)
        os.write(self.fd, ev + self.descriptor)

    def unplug(self):
        if self.fd is not None:
            os.write(self.fd, struct.pack("<I", UHID_DESTROY))
            os.close(self.fd)
            self.fd = None

    def send(self, report):
        if self.fd is not None:
            os.write(self.fd, struct.pack("<IH", UHID_INPUT2, len(report)) + report)


class Mouse:
    def __init__(self, args):
        self.args = args
        vendor = 0xA8A5 if args.kind == "receiver" else 0xA8A4
        name = args.name or ("ZT460RX USB DONGLE" if args.kind == "receiver" else "ZT460RX Gaming Mouse")
        pointer = POINTER + KEYBOARD
        vendor_part = VENDOR + UPDATER
        if args.split:
            self.nodes = [Node(name, vendor, pointer), Node(name, vendor, vendor_part)]
        else:
            self.nodes = [Node(name, vendor, pointer + vendor_part)]
        self.command_node = self.nodes[-1]
        self.settings = factory_settings()
        self.buttons = FACTORY_BUTTONS
        self.text = b"ZT460RX 2506181030".ljust(24, b"\0")
        self.version = args.version.encode()

    def plug(self):
        for n in self.nodes:
            n.plug()

    def unplug(self):
        for n in self.nodes:
            n.unplug()

    def fds(self):
        return [n.fd for n in self.nodes if n.fd is not None]

    def status(self, stage, rate):
        body = bytearray(BODY)
        body[0], body[8], body[9] = REPORT_STATUS, stage + 1, rate + 1
        return body

    def answer(self, frame):
        frame = frame.ljust(64, b"\0")
        code = frame[1]
        body = bytearray(BODY)
        body[0:7] = frame[1:8]
        if code == CMD_CONNECT_STATUS:
            body[7] = body[8] = 1
        elif code == CMD_MOUSE_INFO:
            body[8:32] = self.text
        elif code == CMD_VERSION:
            body[25:25 + len(self.version)] = self.version
        elif code == CMD_GET_KEYS:
            body[7:47] = self.buttons
        elif code == CMD_SET_KEYS:
            self.buttons = FACTORY_BUTTONS if frame[2] == 1 else bytes(frame[8:48])
        elif code == CMD_GET_CONFIG:
            body[7:54] = self.settings
        elif code == CMD_SET_CONFIG:
            self.settings = bytes(frame[8:55])
        elif code in (CMD_MACRO_DATA, CMD_MACRO_CLOSE):
            pass
        else:
            return None
        return bytes(body)

    def on_event(self, node, ev):
        kind = struct.unpack_from("<I", ev)[0]
        if kind == UHID_OUTPUT:
            size = struct.unpack_from("<H", ev, 4 + 4096)[0]
            frame = ev[4:4 + size]
            log("out", frame)
            if not frame or frame[0] != COMMAND_REPORT or self.args.silent:
                return
            body = self.answer(frame)
            if body is None:
                return
            if self.args.noisy:
                # What a mouse in use sends between answers: a pointer motion, its status.
                self.nodes[0].send(bytes([1, 0, 5, 0, 0xFB, 0xFF, 0]))
                self.command_node.send(bytes([COMMAND_REPORT]) + self.status(1, 3))
                self.nodes[0].send(bytes([1, 1, 1, 0, 1, 0, 1]))
            node.send(bytes([COMMAND_REPORT]) + body)
        elif kind == UHID_GET_REPORT:
            rid = struct.unpack_from("<I", ev, 4)[0]
            os.write(node.fd, struct.pack("<IIHH", UHID_GET_REPORT_REPLY, rid, 5, 0))  # EIO
        elif kind == UHID_SET_REPORT:
            rid = struct.unpack_from("<I", ev, 4)[0]
            os.write(node.fd, struct.pack("<IIH", UHID_SET_REPORT_REPLY, rid, 0))

    def control(self, line):
        words = line.split()
        if not words:
            return True
        if words[0] == "unplug":
            self.unplug()
        elif words[0] == "plug":
            self.plug()
        elif words[0] == "status":
            self.command_node.send(bytes([COMMAND_REPORT]) + self.status(int(words[1]), int(words[2])))
        elif words[0] == "battery":
            body = bytearray(BODY)
            body[0], body[7], body[8] = REPORT_BATTERY, int(words[1]), int(words[2])
            self.command_node.send(bytes([COMMAND_REPORT]) + body)
        elif words[0] == "quit":
            return False
        log("control", line.encode())
        return True


def log(what, data):
    print(f"{time.monotonic():.3f} {what} {data.hex(' ')}", flush=True)


def main():
    p = argparse.ArgumentParser()
    p.add_argument("--kind", choices=("cable", "receiver"), default="cable")
    p.add_argument("--name")
    p.add_argument("--version", default="3.1.9")
    p.add_argument("--split", action="store_true", help="pointer and vendor interface on two nodes")
    p.add_argument("--silent", action="store_true", help="never answer")
    p.add_argument("--noisy", action="store_true", help="pointer and status reports before answers")
    p.add_argument("--control", required=True, help="FIFO of control lines")
    args = p.parse_args()

    mouse = Mouse(args)
    mouse.plug()
    if not os.path.exists(args.control):
        os.mkfifo(args.control)
    ctl = os.open(args.control, os.O_RDWR | os.O_NONBLOCK)  # RDWR: no EOF when writers go
    pending = b""
    running = True
    while running:
        by_fd = {n.fd: n for n in mouse.nodes if n.fd is not None}
        ready, _, _ = select.select([ctl] + list(by_fd), [], [])
        for fd in ready:
            if fd == ctl:
                pending += os.read(ctl, 4096)
                while b"\n" in pending:
                    line, pending = pending.split(b"\n", 1)
                    running = mouse.control(line.decode()) and running
                    if not running:
                        break
            elif fd in by_fd and by_fd[fd].fd == fd:
                mouse.on_event(by_fd[fd], os.read(fd, EVENT_SIZE))
    mouse.unplug()


if __name__ == "__main__":
    sys.exit(main())

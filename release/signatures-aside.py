#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Fails unless the signed download SIGNED is the unsigned UNSIGNED, that
the release checks proved, once its signatures are set aside:

- an exe: osslsigncode remove-signature gives the unsigned bytes, but for
  what signing also sets and removing leaves, the PE checksum and up to 7
  zero bytes that pad the file to a multiple of 8;
- a zip: the same members, in the same order, with the same times, modes
  and contents, an exe among them compared as above;
- an MSI: with its own signature removed, the same streams and tables and
  the same files in its cabinet (msiextract), the exe compared as above;
  the File and MsiFileHash rows of the exe must give the signed exe's size
  and hash;
- an RPM: the same lead, header and payload; only the signature header
  differs.

A rebuilder runs it on each signed download of a release against the
unsigned one built from the source tarball (RELEASING.md).
    signatures-aside.py SIGNED UNSIGNED
"""
import hashlib
import os
import struct
import subprocess
import sys
import tempfile
import zipfile


class Differs(Exception):
    pass


def run(*words, cwd=None):
    done = subprocess.run(words, cwd=cwd, capture_output=True, text=True)
    if done.returncode != 0:
        raise Differs(f"{' '.join(words)} failed: {done.stdout}{done.stderr}")
    return done.stdout


def without_signature(signed, scratch):
    out = os.path.join(scratch, "unsigned-" + os.path.basename(signed))
    run("osslsigncode", "remove-signature", "-in", signed, "-out", out)
    with open(out, "rb") as file:
        return file.read()


def pe_checksum_offset(data):
    if data[:2] != b"MZ":
        raise Differs("no DOS header")
    (pe,) = struct.unpack_from("<I", data, 0x3C)
    if data[pe:pe + 4] != b"PE\0\0":
        raise Differs("no PE header")
    return pe + 4 + 20 + 64


def same_exe(name, signed_bytes, unsigned_bytes, scratch):
    path = os.path.join(scratch, "signed.exe")
    with open(path, "wb") as file:
        file.write(signed_bytes)
    aside = bytearray(without_signature(path, scratch))
    unsigned = bytearray(unsigned_bytes)
    if aside == signed_bytes:
        raise Differs(f"{name} carries no signature")
    padding = aside[len(unsigned):]
    if len(padding) > 7 or padding.strip(b"\0") or len(aside) % 8 and padding:
        raise Differs(f"{name}, its signature removed, is {len(aside)} bytes, the unsigned {len(unsigned)}")
    del aside[len(unsigned):]
    for data in aside, unsigned:
        at = pe_checksum_offset(data)
        data[at:at + 4] = b"\0\0\0\0"
    if aside != unsigned:
        # The first byte that differs, or the end of the shorter one.
        at = next((i for i, (a, b) in enumerate(zip(aside, unsigned)) if a != b), min(len(aside), len(unsigned)))
        raise Differs(f"{name}, its signature removed, differs from the unsigned one at byte {at}")


def compare_file(name, signed, unsigned, scratch):
    if name.lower().endswith(".exe"):
        same_exe(name, signed, unsigned, scratch)
    elif signed != unsigned:
        raise Differs(f"{name} differs")


def compare_zip(signed, unsigned, scratch):
    with zipfile.ZipFile(signed) as a, zipfile.ZipFile(unsigned) as b:
        ours = a.infolist()
        theirs = b.infolist()
        if [m.filename for m in ours] != [m.filename for m in theirs]:
            raise Differs(f"the members differ: {[m.filename for m in ours]}, {[m.filename for m in theirs]}")
        for x, y in zip(ours, theirs):
            for field in "date_time", "external_attr", "compress_type", "create_system", "extra", "comment":
                if getattr(x, field) != getattr(y, field):
                    raise Differs(f"{x.filename}: its {field} differs")
            compare_file(x.filename, a.read(x), b.read(y), scratch)
    return len(ours)


def msi_contents(msi, scratch, label):
    """The MSI's tables, each exported, its summary, its streams but the
    cabinet, and the files of its cabinet, by name."""
    where = os.path.join(scratch, label)
    os.makedirs(where)
    tables = {}
    for table in sorted(run("msiinfo", "tables", msi).split()):
        if table not in ("_SummaryInformation", "_ForceCodepage"):
            tables[table] = run("msiinfo", "export", msi, table, cwd=where).splitlines()
    streams = {"summary": run("msiinfo", "suminfo", msi).encode()}
    for stream in sorted(run("msiinfo", "streams", msi).split()):
        if not stream.endswith(".cab"):
            streams[stream] = subprocess.run(["msiinfo", "extract", msi, stream], capture_output=True,
                                             check=True).stdout
    files = {}
    top = os.path.join(where, "files")
    run("msiextract", "-C", top, msi)
    for folder, _, names in os.walk(top):
        for name in names:
            with open(os.path.join(folder, name), "rb") as data:
                files[os.path.relpath(os.path.join(folder, name), top)] = data.read()
    return tables, streams, files


def msi_hash(data):
    """An MsiFileHash row's four fields: the file's MD5, as signed 32-bit integers."""
    return [str(n) for n in struct.unpack("<4i", hashlib.md5(data).digest())]


def compare_msi(signed, unsigned, scratch):
    aside = os.path.join(scratch, "aside.msi")
    with open(aside, "wb") as file:
        file.write(without_signature(signed, scratch))
    with open(signed, "rb") as a, open(aside, "rb") as b:
        if a.read() == b.read():
            raise Differs("the MSI carries no signature")
    tables, streams, files = msi_contents(aside, scratch, "signed")
    their_tables, their_streams, their_files = msi_contents(unsigned, scratch, "unsigned")
    if streams != their_streams:
        raise Differs("the MSI's summary or streams differ")
    if sorted(files) != sorted(their_files):
        raise Differs(f"the MSI's files differ: {sorted(files)}, {sorted(their_files)}")
    exes = {}
    for name in sorted(files):
        compare_file(name, files[name], their_files[name], scratch)
        if name.lower().endswith(".exe"):
            exes[os.path.basename(name)] = files[name]
    if not exes:
        raise Differs("the MSI holds no exe")
    if sorted(tables) != sorted(their_tables):
        raise Differs("the MSI's tables differ")
    # The rows that describe a signed exe give its size and its hash; all
    # else is the same.
    names = {row.split("\t")[0]: row.split("\t")[2] for row in tables["File"][3:]}
    for table in tables:
        if len(tables[table]) != len(their_tables[table]):
            raise Differs(f"the MSI's table {table} differs")
        for row, their_row in zip(tables[table], their_tables[table]):
            fields, theirs = row.split("\t"), their_row.split("\t")
            if row == their_row:
                continue
            exe = exes.get(names.get(fields[0], ""))
            if exe is not None and table == "File" and fields[:3] + fields[4:] == theirs[:3] + theirs[4:] \
                    and fields[3] == str(len(exe)):
                continue
            if exe is not None and table == "MsiFileHash" and fields[:2] == theirs[:2] \
                    and fields[2:] == msi_hash(exe):
                continue
            raise Differs(f"the MSI's table {table} differs: {row!r}, {their_row!r}")
    return len(files)


def rpm_parts(path):
    with open(path, "rb") as file:
        data = file.read()
    if data[:4] != b"\xed\xab\xee\xdb":
        raise Differs(f"{path} is no RPM")
    at = 96
    if data[at:at + 3] != b"\x8e\xad\xe8":
        raise Differs(f"{path} has no signature header")
    count, size = struct.unpack_from(">II", data, at + 8)
    end = at + 16 + 16 * count + size
    end += -end % 8
    return data[:96], data[at:end], data[end:]


def compare_rpm(signed, unsigned, _):
    lead_a, signature_a, rest_a = rpm_parts(signed)
    lead_b, signature_b, rest_b = rpm_parts(unsigned)
    if lead_a != lead_b:
        raise Differs("the leads differ")
    if rest_a != rest_b:
        raise Differs("the header or the payload differs")
    if signature_a == signature_b:
        raise Differs("the signed RPM's signature header is the unsigned one's")
    return 1


def compare_exe(signed, unsigned, scratch):
    with open(signed, "rb") as a, open(unsigned, "rb") as b:
        same_exe(os.path.basename(signed), a.read(), b.read(), scratch)
    return 1


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    signed, unsigned = (os.path.abspath(path) for path in sys.argv[1:])
    compare = {".exe": compare_exe, ".zip": compare_zip, ".msi": compare_msi, ".rpm": compare_rpm}
    kind = os.path.splitext(signed)[1].lower()
    if kind not in compare:
        sys.exit(f"FAIL: {signed} is no download that is signed")
    with tempfile.TemporaryDirectory() as scratch:
        try:
            count = compare[kind](signed, unsigned, scratch)
        except Differs as fault:
            sys.exit(f"FAIL: {os.path.basename(signed)} is not the unsigned {unsigned}, signatures aside: {fault}")
    print(f"{os.path.basename(signed)}: the unsigned download, signatures aside (files compared: {count})")


main()

#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Copies the packages of the last release's folder as published,
PREVIOUS, into the new release's folder OUT, so that its repositories keep
them, and the indexes that its apt Release file lists, each by its sum
(by-hash/SHA256/ beside it), so that an apt client that holds that
Release finds them while the new release is uploaded.  Fails unless
PREVIOUS is whole: every index that its apt Release file and its RPM
repomd.xml list is there with the sum they give, and so is every package
that those indexes list.  It copies those files and nothing else (a
mirror's index.html pages, say).
    previous-release.py PREVIOUS OUT
"""
import gzip
import hashlib
import os
import shutil
import sys
import xml.etree.ElementTree as ElementTree


def fail(message):
    sys.exit(f"FAIL: the last release's folder is not whole: {message}")


def held(folder, path, sha256):
    """The file at PATH of FOLDER, which must have the sum SHA256."""
    file = os.path.normpath(os.path.join(folder, path))
    if not file.startswith(os.path.normpath(folder) + os.sep):
        fail(f"{path} is outside {folder}")
    if not os.path.isfile(file):
        fail(f"{path} is missing from {folder}")
    with open(file, "rb") as data:
        if hashlib.sha256(data.read()).hexdigest() != sha256:
            fail(f"{path} in {folder} has not the sum its index gives")
    return file


def apt_indexes(apt):
    """Each index that the Release file of the apt repository in APT lists,
    as it is there: (path in APT, sha256)."""
    suite = os.path.join(apt, "dists", "stable")
    if not os.path.isfile(os.path.join(suite, "Release")):
        fail(f"no {suite}/Release")
    with open(os.path.join(suite, "Release"), encoding="utf-8") as file:
        release = file.read().split("\nSHA256:\n", 1)
    if len(release) != 2:
        fail("the apt Release file gives no SHA256 sums")
    listed = []
    for line in release[1].splitlines():
        if not line.startswith(" "):
            break
        sha256, _, path = line.split()
        if os.path.basename(path) in ("Packages", "Packages.xz"):
            held(suite, path, sha256)
            listed.append((os.path.join("dists", "stable", path), sha256))
    if not any(path.endswith("/Packages") for path, _ in listed):
        fail("the apt Release file lists no Packages")
    return listed


def apt_packages(apt):
    """Each package of the apt repository in APT: (path, sha256)."""
    for path, _ in apt_indexes(apt):
        if not path.endswith("/Packages"):
            continue
        index = os.path.join(apt, path)
        with open(index, encoding="utf-8") as file:
            for stanza in file.read().split("\n\n"):
                fields = dict(line.split(": ", 1) for line in stanza.splitlines() if ": " in line)
                if stanza.strip():
                    if "Filename" not in fields or "SHA256" not in fields:
                        fail(f"a stanza of {index} gives no Filename and SHA256")
                    yield fields["Filename"], fields["SHA256"]


def rpm_packages(rpm):
    """Each package of the RPM repository in RPM: (path, sha256)."""
    ns = {"repo": "http://linux.duke.edu/metadata/repo", "common": "http://linux.duke.edu/metadata/common"}
    repomd = os.path.join(rpm, "repodata", "repomd.xml")
    if not os.path.isfile(repomd):
        fail(f"no {repomd}")
    primary = ElementTree.parse(repomd).find("repo:data[@type='primary']", ns)
    if primary is None:
        fail("repomd.xml names no primary metadata")
    index = held(rpm, primary.find("repo:location", ns).get("href"), primary.find("repo:checksum", ns).text)
    with gzip.open(index) as file:
        for package in ElementTree.parse(file).getroot().findall("common:package", ns):
            checksum = package.find("common:checksum", ns)
            if checksum.get("type") != "sha256":
                fail(f"{index} gives a package no SHA-256 sum")
            yield package.find("common:location", ns).get("href"), checksum.text


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    previous, out = sys.argv[1:]
    copied = 0
    for kind, packages in ("apt", apt_packages), ("rpm", rpm_packages):
        folder = os.path.join(previous, kind)
        listed = list(packages(folder))
        if not listed:
            fail(f"its {kind} repository lists no package")
        for path, sha256 in listed:
            there = os.path.join(out, kind, path)
            os.makedirs(os.path.dirname(there), exist_ok=True)
            shutil.copy2(held(folder, path, sha256), there)
            copied += 1
    indexes = 0
    for path, sha256 in apt_indexes(os.path.join(previous, "apt")):
        there = os.path.join(out, "apt", os.path.dirname(path), "by-hash", "SHA256", sha256)
        os.makedirs(os.path.dirname(there), exist_ok=True)
        shutil.copy2(os.path.join(previous, "apt", path), there)
        indexes += 1
    print(f"the last release's folder, {previous}, is whole: its {copied} packages are kept, "
          f"and its {indexes} apt indexes by their sums")


main()

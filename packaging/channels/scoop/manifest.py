#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the Scoop manifest of a release, OUT (absval.json), for a
bucket: the Windows zips of the release, each with its address in the
release's folder, its SHA-256 and its top folder (extract_dir, read from
the zip), the program to put on PATH (bin), and how Scoop finds and
takes the next release: checkver reads the version of the newest
manifest, which each release publishes at URL/scoop/absval.json, and
autoupdate names the next version's zips and their .sha256 files in the
same layout.  The words are the build's facts, given here.

    manifest.py out=FILE url=URL version=V summary=TEXT license_url=URL
                zip=64bit:FILE zip=32bit:FILE
"""
import json
import os
import sys
import zipfile

# The shared part, packaging/lib/manifest_words.py, leaving no bytecode in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from manifest_words import fail, sum_of, words  # noqa: E402


def top_folder(path):
    """The one folder that holds every member of the zip."""
    with zipfile.ZipFile(path) as archive:
        tops = {name.split("/", 1)[0] for name in archive.namelist()}
    if len(tops) != 1:
        fail(f"{path} has no one top folder: {sorted(tops)}")
    return tops.pop()


def main():
    values = words(sys.argv[1:], ("out", "url", "version", "summary", "license_url"), repeated=("zip",))
    zips = values["zip"]
    version, url = values["version"], values["url"]
    architecture, autoupdate = {}, {}
    for entry in zips:
        bits, _, path = entry.partition(":")
        name = os.path.basename(path)
        sha256 = sum_of(path)
        top = top_folder(path)
        architecture[bits] = {"url": f"{url}/releases/{version}/{name}", "hash": sha256, "extract_dir": top}
        autoupdate[bits] = {"url": f"{url}/releases/$version/{name.replace(version, '$version')}",
                            "extract_dir": top.replace(version, "$version")}
    manifest = {
        "version": version,
        "description": values["summary"],
        "homepage": f"{url}/",
        "license": {"identifier": "MIT", "url": values["license_url"]},
        "architecture": architecture,
        "bin": "absval.exe",
        "checkver": {"url": f"{url}/scoop/absval.json", "jsonpath": "$.version"},
        "autoupdate": {"architecture": autoupdate, "hash": {"url": "$url.sha256"}},
    }
    with open(values["out"], "w", encoding="utf-8", newline="\n") as out:
        json.dump(manifest, out, indent=4, ensure_ascii=False)
        out.write("\n")


main()

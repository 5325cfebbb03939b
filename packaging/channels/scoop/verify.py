#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the Scoop manifest of a release as a bucket's checks and Scoop
would take it, and fails, saying why on standard error, unless it holds:
it is valid by SCHEMA (python3-jsonschema); every address is in the
release's folder, URL, and answers where that folder is served, SERVED;
each zip's hash is the file's, its extract_dir its top folder, and bin is
in it; checkver finds VERSION; and, with NEXT, autoupdate names the
next version's zips, served there too, whose .sha256 files give their
sums and whose top folders are extract_dir.  Unpacks each zip into
UNPACKED/<architecture>/ and prints the path of each program there.

    verify.py schema=FILE manifest=FILE url=URL served=URL version=V unpacked=DIR [next=V]
"""
import hashlib
import io
import json
import os
import re
import sys
import zipfile

import jsonschema

# The shared part, packaging/lib/manifest_words.py, leaving no bytecode in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from manifest_words import fail, fetch, words  # noqa: E402


def top_folder(data, address):
    with zipfile.ZipFile(io.BytesIO(data)) as archive:
        tops = {name.split("/", 1)[0] for name in archive.namelist()}
    if len(tops) != 1:
        fail(f"{address} has no one top folder: {sorted(tops)}")
    return tops.pop()


def main():
    values = words(sys.argv[1:], ("schema", "manifest", "url", "served", "version", "unpacked"), ("next",))
    url, served, version = values["url"], values["served"].rstrip("/"), values["version"]
    with open(values["schema"], encoding="utf-8") as text:
        validator = jsonschema.Draft7Validator(json.load(text))
    with open(values["manifest"], encoding="utf-8") as text:
        manifest = json.load(text)
    errors = sorted(validator.iter_errors(manifest), key=lambda error: list(error.absolute_path))
    if errors:
        fail(f"{values['manifest']}: " + "; ".join(
            f"{'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message}" for e in errors))
    if manifest["version"] != version:
        fail(f"the manifest is of version {manifest['version']}, not {version}")
    fetch(manifest["homepage"], url, served)
    fetch(manifest["license"]["url"], url, served)
    for bits, entry in manifest["architecture"].items():
        address = entry["url"]
        data = fetch(address, url, served)
        if hashlib.sha256(data).hexdigest() != entry["hash"].removeprefix("sha256:").lower():
            fail(f"the hash of {address} is not the file's, {hashlib.sha256(data).hexdigest()}")
        top = top_folder(data, address)
        if entry["extract_dir"] != top:
            fail(f"the extract_dir of {address}, {entry['extract_dir']}, is not its top folder, {top}")
        into = os.path.join(values["unpacked"], bits)
        with zipfile.ZipFile(io.BytesIO(data)) as archive:
            archive.extractall(into)
        program = os.path.join(into, top, manifest["bin"])
        if not os.path.isfile(program):
            fail(f"{address} holds no {manifest['bin']} in {top}")
        print(program)
    # checkver: the newest manifest, published beside the releases.
    jsonpath = manifest["checkver"]["jsonpath"]
    if not re.fullmatch(r"\$\.[A-Za-z_]+", jsonpath):
        fail(f"checkver's jsonpath {jsonpath} is not one this check follows")
    newest = json.loads(fetch(manifest["checkver"]["url"], url, served))
    found = newest.get(jsonpath[2:])
    if found != version:
        fail(f"checkver finds {found}, not {version}, at {manifest['checkver']['url']}")
    # autoupdate: the next version's addresses, sums and folders.
    if values.get("next"):
        following = values["next"]
        for bits, entry in manifest["autoupdate"]["architecture"].items():
            address = entry["url"].replace("$version", following)
            data = fetch(address, url, served)
            sums = fetch(manifest["autoupdate"]["hash"]["url"].replace("$url", address), url, served)
            listed = re.match(rb"[0-9a-f]{64}", sums)
            if listed is None or listed.group().decode() != hashlib.sha256(data).hexdigest():
                fail(f"autoupdate's sum of {address} is not the file's")
            top = top_folder(data, address)
            if entry["extract_dir"].replace("$version", following) != top:
                fail(f"autoupdate's extract_dir of {address} is not its top folder, {top}")


main()

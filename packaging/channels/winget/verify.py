#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Checks the winget manifests of a release as winget-pkgs' validation
and winget would take them, and fails, saying why on standard error,
unless each holds: the folder is the one winget-pkgs takes
(manifests/<first letter>/<publisher>/<name>/<version>/) and holds the
version manifest, the two locales and the installer manifest, of one
identifier and version; each is valid by SCHEMA (python3-jsonschema);
every address is in the release's folder, URL, and answers where that
folder is served, SERVED; each installer's InstallerSha256 is the file's,
its platform the Architecture, and its ProductCode and Add or remove
programs entry are those that the MSI holds (msiinfo).

    verify.py schema=FILE manifests=DIR url=URL served=URL
"""
import hashlib
import json
import os
import subprocess
import sys
import tempfile

import jsonschema
import yaml

# The shared part, packaging/lib/manifest_words.py, leaving no bytecode in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from manifest_words import fail, fetch, words  # noqa: E402

# The platform of an MSI's Template, by winget's Architecture.
PLATFORMS = {"x86": "Intel", "x64": "x64", "arm64": "Arm64"}


def msi_tables(data):
    """The Property table and the Template of the summary of the MSI DATA."""
    with tempfile.NamedTemporaryFile(suffix=".msi") as msi:
        msi.write(data)
        msi.flush()
        table = subprocess.run(["msiinfo", "export", msi.name, "Property"], check=True, capture_output=True,
                               text=True).stdout
        summary = subprocess.run(["msiinfo", "suminfo", msi.name], check=True, capture_output=True,
                                 text=True).stdout
    rows = [line.rstrip("\r").split("\t") for line in table.splitlines()[3:]]
    template = [line.split(":", 1)[1].strip() for line in summary.splitlines() if line.startswith("Template:")]
    return {row[0]: row[1] for row in rows if len(row) == 2}, (template or [""])[0]


def main():
    values = words(sys.argv[1:], ("schema", "manifests", "url", "served"))
    url, served = values["url"], values["served"].rstrip("/")
    with open(values["schema"], encoding="utf-8") as text:
        validator = jsonschema.Draft7Validator(json.load(text))
    # manifests/<first letter>/<publisher>/<name>/<version>/, of the
    # identifier <publisher>.<name>.
    folder = os.path.normpath(values["manifests"])
    *_, top, letter, publisher, name, version = folder.split(os.sep)
    identifier = f"{publisher}.{name}"
    if top != "manifests" or letter != publisher[0].lower():
        fail(f"{folder} is not the folder that winget-pkgs takes, manifests/<first letter>/<publisher>/<name>/<version>")
    names = {f"{identifier}.yaml": "version", f"{identifier}.locale.en-US.yaml": "defaultLocale",
             f"{identifier}.locale.nl-NL.yaml": "locale", f"{identifier}.installer.yaml": "installer"}
    found = sorted(os.listdir(folder))
    if found != sorted(names):
        fail(f"{folder} holds {found}, not {sorted(names)}")
    manifests = {}
    for name, kind in names.items():
        with open(os.path.join(folder, name), encoding="utf-8") as text:
            manifest = yaml.safe_load(text)
        errors = sorted(validator.iter_errors(manifest), key=lambda error: list(error.absolute_path))
        if errors:
            fail(f"{name}: " + "; ".join(f"{'/'.join(map(str, e.absolute_path)) or '(top)'}: {e.message}"
                                         for e in errors))
        if manifest["ManifestType"] != kind:
            fail(f"{name} is a {manifest['ManifestType']} manifest, not a {kind} one")
        if (manifest["PackageIdentifier"], manifest["PackageVersion"]) != (identifier, version):
            fail(f"{name} is of {manifest['PackageIdentifier']} {manifest['PackageVersion']}, "
                 f"not {identifier} {version}")
        manifests[kind] = manifest
    for kind in ("defaultLocale", "locale"):
        fetch(manifests[kind]["LicenseUrl"], url, served)
    for installer in manifests["installer"]["Installers"]:
        address = installer["InstallerUrl"]
        data = fetch(address, url, served)
        if hashlib.sha256(data).hexdigest() != installer["InstallerSha256"].lower():
            fail(f"the InstallerSha256 of {address} is not the file's, {hashlib.sha256(data).hexdigest().upper()}")
        table, template = msi_tables(data)
        if not template.startswith(PLATFORMS[installer["Architecture"]] + ";"):
            fail(f"{address} is an installer for {template}, not {installer['Architecture']}")
        if installer["ProductCode"] != table["ProductCode"]:
            fail(f"the ProductCode of {address}, {installer['ProductCode']}, is not the MSI's, {table['ProductCode']}")
        entry = installer["AppsAndFeaturesEntries"][0]
        held = {"DisplayName": table["ProductName"], "Publisher": table["Manufacturer"],
                "DisplayVersion": table["ProductVersion"], "ProductCode": table["ProductCode"],
                "UpgradeCode": table["UpgradeCode"]}
        for name, value in held.items():
            if entry[name] != value:
                fail(f"the {name} of {address}'s entry in Add or remove programs, {entry[name]}, "
                     f"is not the MSI's, {value}")
        print(f"{address}: {installer['Architecture']}, its sum, {installer['ProductCode']} and its entry hold")
    print(f"the winget manifests of absval {version} hold")


main()

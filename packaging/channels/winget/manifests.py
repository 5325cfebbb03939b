#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the winget manifests of a release, as winget-pkgs takes them:
OUT/manifests/a/absval/absval/VERSION/ with the version manifest, the
default locale (en-US), the Dutch locale (nl-NL) and the installer
manifest, which lists each Windows installer of the release with its
address in the release's folder, its SHA-256, and its ProductCode and
Add or remove programs entry as the installer writes them (the MSI's
ProductName, Manufacturer, ProductVersion, ProductCode and UpgradeCode,
read with msiinfo).  The words are the build's facts, given here; the
release notes are the changelog's top entry.

    manifests.py out=DIR url=URL version=V date=YYYY-MM-DD vendor=NAME
                 summary=TEXT summary_nl=TEXT description=TEXT
                 changelog=CHANGELOG.md license_url=URL
                 msi=ARCHITECTURE:FILE...

Each value is written in JSON's quoting, which YAML reads as it is: the
few lines of YAML's block form are written here, as Python's standard
library has no YAML writer.
"""
import json
import os
import subprocess
import sys

# The shared part, packaging/lib/manifest_words.py, leaving no bytecode in the tree.
sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "lib"))
from manifest_words import fail, sum_of, words  # noqa: E402

IDENTIFIER = "absval.absval"
MANIFEST_VERSION = "1.10.0"


def properties(msi):
    """The MSI's Property table."""
    table = subprocess.run(["msiinfo", "export", msi, "Property"], check=True, capture_output=True,
                           text=True).stdout
    rows = [line.rstrip("\r").split("\t") for line in table.splitlines()[3:]]
    return {row[0]: row[1] for row in rows if len(row) == 2}


def release_notes(changelog, version):
    """The changelog's top entry, which must be of the version."""
    with open(changelog, encoding="utf-8") as text:
        lines = text.read().splitlines()
    heads = [i for i, line in enumerate(lines) if line.startswith("## ")]
    if not heads or not lines[heads[0]].startswith(f"## {version} "):
        fail(f"the top entry of {changelog} is not of {version}")
    end = heads[1] if len(heads) > 1 else len(lines)
    return "\n".join(lines[heads[0] + 1:end]).strip()


def yaml(value, pad=""):
    """The lines of VALUE, a mapping or a list, in YAML's block form."""
    lines = []
    if isinstance(value, dict):
        for key, item in value.items():
            if isinstance(item, (dict, list)):
                lines.append(f"{pad}{key}:")
                lines += yaml(item, pad + "  ")
            else:
                lines.append(f"{pad}{key}: {json.dumps(item, ensure_ascii=False)}")
    else:
        for item in value:
            inner = yaml(item, pad + "  ") if isinstance(item, (dict, list)) \
                else [f"{pad}  {json.dumps(item, ensure_ascii=False)}"]
            lines.append(f"{pad}- {inner[0][len(pad) + 2:]}")
            lines += inner[1:]
    return lines


def write(path, version, fields):
    kind = fields["ManifestType"]
    with open(path, "w", encoding="utf-8", newline="\n") as out:
        out.write(f"# Written by packaging/channels/winget/manifests.py for absval {version}.\n")
        out.write(f"# yaml-language-server: $schema=https://aka.ms/winget-manifest.{kind.lower()}"
                  f".{MANIFEST_VERSION}.schema.json\n\n")
        out.write("\n".join(yaml(fields)) + "\n")


def main():
    values = words(sys.argv[1:], ("out", "url", "version", "date", "vendor", "summary", "summary_nl", "description",
                                  "changelog", "license_url"), repeated=("msi",))
    msis = values["msi"]
    version = values["version"]
    folder = os.path.join(values["out"], "manifests", IDENTIFIER[0], *IDENTIFIER.split("."), version)
    os.makedirs(folder)
    common = {"PackageIdentifier": IDENTIFIER, "PackageVersion": version}
    installers = []
    for entry in msis:
        architecture, _, msi = entry.partition(":")
        name = os.path.basename(msi)
        sha256 = sum_of(msi)
        table = properties(msi)
        installers.append({
            "Architecture": architecture,
            "InstallerUrl": f"{values['url']}/releases/{version}/{name}",
            "InstallerSha256": sha256.upper(),
            "ProductCode": table["ProductCode"],
            "AppsAndFeaturesEntries": [{
                "DisplayName": table["ProductName"],
                "Publisher": table["Manufacturer"],
                "DisplayVersion": table["ProductVersion"],
                "ProductCode": table["ProductCode"],
                "UpgradeCode": table["UpgradeCode"],
            }],
        })
    stem = os.path.join(folder, IDENTIFIER)
    write(f"{stem}.yaml", version, {**common, "DefaultLocale": "en-US", "ManifestType": "version",
                                    "ManifestVersion": MANIFEST_VERSION})
    locale = {"Publisher": values["vendor"], "PackageName": "absval", "License": "MIT",
              "LicenseUrl": values["license_url"]}
    write(f"{stem}.locale.en-US.yaml", version, {
        **common, "PackageLocale": "en-US", **locale, "ShortDescription": values["summary"],
        "Description": values["description"], "Moniker": "absval",
        "ReleaseNotes": release_notes(values["changelog"], version),
        "ManifestType": "defaultLocale", "ManifestVersion": MANIFEST_VERSION})
    write(f"{stem}.locale.nl-NL.yaml", version, {
        **common, "PackageLocale": "nl-NL", **locale, "ShortDescription": values["summary_nl"],
        "ManifestType": "locale", "ManifestVersion": MANIFEST_VERSION})
    write(f"{stem}.installer.yaml", version, {
        **common, "InstallerType": "msi", "Scope": "machine",
        "InstallModes": ["interactive", "silent", "silentWithProgress"], "UpgradeBehavior": "install",
        "Commands": ["absval"], "ReleaseDate": values["date"], "Installers": installers,
        "ManifestType": "installer", "ManifestVersion": MANIFEST_VERSION})
    print(folder)


main()

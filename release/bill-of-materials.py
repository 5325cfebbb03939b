#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
"""Writes the bill of materials of one download of a release,
DOWNLOAD.cdx.json, a CycloneDX 1.7 document, and its .sha256 beside it,
for the scanners that read one.  It says what the build already knows:

  - metadata.component: the download, by its name, version, SHA-256 (its
    .sha256 beside it, as SHA256SUMS has it), license (absval's, from
    .reuse/dep5, and its parts') and supplier (the build's vendor); the
    program inside it a component of its own, with its SHA-256, read
    from the download;
  - components: the parts of others that its THIRD-PARTY-NOTICES names,
    from the same facts: the parts of the link map that
    third-party-notices.cmake wrote to BUILD/third-party.json, with
    their Debian package, version and package URL, and for the web page
    xterm.js, as web/package-lock.json pins it (BUILD/web/third-party.json);
    and, marked external, what a Debian package needs of the system it
    installs on, as its Depends says;
  - dependencies: the parts in the program, and the program and the
    system's packages that the download needs.

The document's time is the build's (SOURCE_DATE_EPOCH) and its
serialNumber a name-based UUID of the download's address and sum, so
that the same download gives the same bytes.  URL is where the release
is published.

    bill-of-materials.py build=DIR kind=KIND download=FILE url=URL
"""
import datetime
import hashlib
import io
import json
import os
import shlex
import subprocess
import sys
import tarfile
import tempfile
import urllib.parse
import uuid
import zipfile

sys.dont_write_bytecode = True
sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "packaging", "lib"))
from manifest_words import fail, sum_of, words  # noqa: E402

# The files that are the program in a download: the page's script holds
# the page's program as text.
PROGRAMS = ("absval", "absval.exe", "absval.wasm", "absval.js")


def build_facts(build):
    """The facts of the build in BUILD, as absval-facts.sh states them
    for bash: name='value' or name=('word' ...)."""
    path = os.path.join(build, "absval-facts.sh")
    try:
        with open(path, encoding="utf-8") as file:
            tokens = shlex.split(file.read(), comments=True)
    except OSError as error:
        fail(f"no facts of a build in {build}: {error}")
    facts, name = {}, None
    for token in tokens:
        if name is not None:
            if token.endswith(")"):
                facts[name] += [token[:-1]] if token != ")" else []
                name = None
            else:
                facts[name].append(token)
            continue
        key, _, value = token.partition("=")
        if value.startswith("("):
            facts[key] = []
            value = value[1:]
            if value.endswith(")"):
                facts[key] = [value[:-1]] if value != ")" else []
            else:
                name = key
                if value:
                    facts[key].append(value)
        else:
            facts[key] = value
    for needed in ("target", "version", "vendor", "epoch", "source_dir"):
        if not facts.get(needed):
            fail(f"{path} names no {needed}")
    return facts


def project_license(source_dir):
    """absval's license, as the REUSE file of its source says it for
    every file (Files: *)."""
    path = os.path.join(source_dir, ".reuse", "dep5")
    with open(path, encoding="utf-8") as file:
        for paragraph in file.read().split("\n\n"):
            fields = dict(line.split(": ", 1) for line in paragraph.splitlines() if ": " in line)
            if fields.get("Files") == "*" and fields.get("License"):
                return fields["License"]
    fail(f"{path} gives no License for Files: *")


def bsdtar(data, *arguments):
    """What bsdtar prints for ARGUMENTS, reading the archive DATA."""
    done = subprocess.run(["bsdtar", *arguments], input=data, capture_output=True, check=False)
    if done.returncode != 0:
        fail(f"bsdtar {' '.join(arguments)}: {done.stderr.decode(errors='replace').strip()}")
    return done.stdout


def deb_member(path, prefix):
    """The member of the Debian package PATH (an ar archive) whose name
    starts with PREFIX: control.tar or data.tar, compressed."""
    with open(path, "rb") as file:
        data = file.read()
    if not data.startswith(b"!<arch>\n"):
        fail(f"{path} is no Debian package")
    at = 8
    while at + 60 <= len(data):
        name = data[at:at + 16].decode().strip().rstrip("/")
        size = int(data[at + 48:at + 58].decode().strip())
        if name.startswith(prefix):
            return data[at + 60:at + 60 + size]
        at += 60 + size + size % 2
    fail(f"{path} has no {prefix}")


def files_of(path, kind):
    """The files that the download PATH holds, by their name in it."""
    if kind == "deb":
        archive = deb_member(path, "data.tar")
    elif kind == "msi":
        with tempfile.TemporaryDirectory() as folder:
            done = subprocess.run(["msiextract", "-C", folder, path], capture_output=True, check=False)
            if done.returncode != 0:
                fail(f"msiextract {path}: {done.stderr.decode(errors='replace').strip()}")
            found = {}
            for top, _, names in os.walk(folder):
                for name in names:
                    with open(os.path.join(top, name), "rb") as file:
                        found[os.path.relpath(os.path.join(top, name), folder)] = file.read()
            return found
    elif kind in ("zip", "web"):
        with zipfile.ZipFile(path) as archive_file:
            return {name: archive_file.read(name) for name in archive_file.namelist() if not name.endswith("/")}
    else:
        with open(path, "rb") as file:
            archive = file.read()
    # tarballs, the RPM (its cpio) and the Arch package (zstd): bsdtar
    # reads each.
    found = {}
    with tarfile.open(fileobj=io.BytesIO(bsdtar(archive, "-c", "--format", "pax", "-f", "-", "@-")), mode="r:") as tar:
        for member in tar:
            if member.isfile():
                found[member.name.removeprefix("./")] = tar.extractfile(member).read()
    return found


def depends(path):
    """The Debian package's Depends, each relation as (package,
    operator, version); an alternative (a | b) is not one package that
    the system must hold, and is refused."""
    control = bsdtar(deb_member(path, "control.tar"), "-x", "-O", "-f", "-", "./control").decode()
    fields, name = {}, None
    for line in control.splitlines():
        if line.startswith((" ", "\t")) and name:
            fields[name] += " " + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            fields[name] = value.strip()
    relations = []
    for relation in filter(None, (r.strip() for r in fields.get("Depends", "").split(","))):
        if "|" in relation:
            fail(f"{path} depends on one of {relation}, which its bill cannot name as one package")
        package, _, constraint = relation.partition("(")
        operator, version = "", ""
        if constraint:
            operator, version = constraint.rstrip(")").split()
        relations.append((package.strip().split(":")[0], operator, version))
    return relations, fields.get("Architecture", "")


def purl_version(version):
    return urllib.parse.quote(version, safe="")


def debian_part(part):
    """A part of the link map as a component: its Debian package's
    version and package URL, with the source it was built from."""
    upstream = part["source"]
    if part["source_version"] != part["version"]:
        upstream += "@" + part["source_version"]
    purl = (f"pkg:deb/debian/{part['package']}@{purl_version(part['version'])}"
            f"?arch={part['architecture']}&distro={part['distro']}&upstream={urllib.parse.quote(upstream, safe='')}")
    properties = [
        ("absval:debian:package", f"{part['package']}:{part['architecture']}"),
        ("absval:debian:source", f"{part['source']} {part['source_version']}"),
    ]
    if part["built_using"]:
        properties.append(("absval:debian:built_using", part["built_using"]))
    return purl, properties


def npm_part(part):
    """A part from npm, as web/package-lock.json pins it."""
    name = part["npm"]
    scope, _, bare = name.rpartition("/")
    namespace = urllib.parse.quote(scope, safe="") + "/" if scope else ""
    purl = f"pkg:npm/{namespace}{bare}@{purl_version(part['version'])}"
    return purl, [("absval:npm:integrity", part["integrity"])]


def component(part):
    """A part as a component: a Debian part by its name in
    cmake/third-party.cmake, an npm package by its own scope and name."""
    purl, properties = (npm_part if "npm" in part else debian_part)(part)
    group, _, name = part.get("npm", part["part"]).rpartition("/")
    # A Debian part's supplier is Debian, which built the package linked.
    supplier = {} if "npm" in part else {"supplier": {"name": "Debian", "url": ["https://www.debian.org/"]}}
    return {
        "type": "library",
        "bom-ref": f"part:{part['part']}",
        **supplier,
        **({"group": group} if group else {}),
        "name": name,
        "version": part["version"],
        "description": part["name"],
        "licenses": [{"expression": part["license"]}],
        "purl": purl,
        "properties": [{"name": name, "value": value} for name, value in properties],
    }


def parts_of(path):
    try:
        with open(path, encoding="utf-8") as file:
            return json.load(file)
    except OSError as error:
        fail(f"no parts of others in {path}: {error}")


def main():
    values = words(sys.argv[1:], ("build", "kind", "download", "url"))
    build, kind, download, url = values["build"], values["kind"], values["download"], values["url"]
    facts = build_facts(build)
    name = os.path.basename(download)
    if facts.get(f"package_{kind}") != name:
        fail(f"the build in {build} makes no {kind} {name} (its facts: {facts.get(f'package_{kind}')})")
    version = facts["version"]
    sha256 = sum_of(download)
    with open(download, "rb") as file:
        if hashlib.sha256(file.read()).hexdigest() != sha256:
            fail(f"{download} is not the download that its .sha256 names")

    # The program in it, and the parts of others: the program's, as
    # its link map says (a dynamic program has none), and the page's.
    files = files_of(download, kind)
    programs = sorted(member for member in files if os.path.basename(member) in PROGRAMS)
    if len(programs) != 1:
        fail(f"{name} holds no one program of {PROGRAMS}: {programs}")
    program = programs[0]
    in_program = []
    if os.path.exists(os.path.join(build, "third-party.json")):
        in_program = [component(part) for part in parts_of(os.path.join(build, "third-party.json"))]
    beside = []
    if kind == "web":
        beside = [component(part) for part in parts_of(os.path.join(build, "web", "third-party.json"))]

    # What a Debian package needs of the system, which it does not hold.
    external = []
    if kind == "deb":
        relations, architecture = depends(download)
        for package, operator, at in relations:
            needed = {
                "type": "library",
                "bom-ref": f"system:{package}",
                "name": package,
                "isExternal": True,
                "purl": f"pkg:deb/debian/{package}?arch={architecture}",
                "scope": "required",
            }
            if operator:
                sign = {">>": ">", "<<": "<", "=": ""}.get(operator, operator)
                needed["versionRange"] = f"vers:deb/{sign}{at}"
            external.append(needed)

    licenses = [project_license(facts["source_dir"])]
    for part in in_program + beside:
        if part["licenses"][0]["expression"] not in licenses:
            licenses.append(part["licenses"][0]["expression"])
    expression = " AND ".join(f"({license})" if " WITH " in license or " OR " in license else license
                              for license in licenses)
    address = f"{url}/releases/{version}/{name}"
    program_sha256 = hashlib.sha256(files[program]).hexdigest()
    bill = {
        "bomFormat": "CycloneDX",
        "specVersion": "1.7",
        "serialNumber": uuid.uuid5(uuid.NAMESPACE_URL, f"{address}#sha256={sha256}").urn,
        "version": 1,
        "metadata": {
            "timestamp": datetime.datetime.fromtimestamp(int(facts["epoch"]), datetime.timezone.utc)
            .strftime("%Y-%m-%dT%H:%M:%SZ"),
            "lifecycles": [{"phase": "build"}],
            # What wrote the bill: the publication's own script, of this version.
            "tools": {"components": [{"type": "application", "group": "absval", "name": "bill-of-materials.py",
                                      "version": version}]},
            "supplier": {"name": facts["vendor"], "url": [url]},
            "component": {
                "type": "application",
                "bom-ref": name,
                "supplier": {"name": facts["vendor"], "url": [url]},
                "name": name,
                "version": version,
                "description": facts.get("summary", ""),
                "hashes": [{"alg": "SHA-256", "content": sha256}],
                "licenses": [{"expression": expression}],
                "purl": f"pkg:generic/absval@{purl_version(version)}?checksum=sha256:{sha256}"
                        f"&download_url={urllib.parse.quote(address, safe='')}",
                "externalReferences": [{"type": "distribution", "url": address,
                                        "hashes": [{"alg": "SHA-256", "content": sha256}]}],
                "components": [{
                    "type": "application",
                    "bom-ref": f"{name}#{program}",
                    "supplier": {"name": facts["vendor"], "url": [url]},
                    "name": os.path.basename(program),
                    "version": version,
                    "hashes": [{"alg": "SHA-256", "content": program_sha256}],
                    "licenses": [{"expression": licenses[0]}],
                    "properties": [{"name": "absval:path", "value": program},
                                   {"name": "absval:target", "value": facts["target"]}],
                }],
            },
        },
        "components": in_program + beside + external,
        "dependencies": [
            {"ref": name, "dependsOn": [f"{name}#{program}"] + [c["bom-ref"] for c in beside + external]},
            {"ref": f"{name}#{program}", "dependsOn": [c["bom-ref"] for c in in_program]},
        ],
    }
    out = f"{download}.cdx.json"
    with open(out, "w", encoding="utf-8") as file:
        json.dump(bill, file, indent=2, ensure_ascii=False)
        file.write("\n")
    with open(out, "rb") as file:
        written = hashlib.sha256(file.read()).hexdigest()
    with open(f"{out}.sha256", "w", encoding="utf-8") as file:
        file.write(f"{written}  {os.path.basename(out)}\n")
    print(f"{os.path.basename(out)}: {len(in_program) + len(beside)} parts of others"
          f"{f', {len(external)} of the system' if external else ''}")


if __name__ == "__main__":
    main()

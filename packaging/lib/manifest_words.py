# SPDX-License-Identifier: MIT
"""What the scripts that make and verify the winget and Scoop manifests
share, as common.sh is for the shell scripts: their words name=value, a
failure said on standard error, a download's sum, and a file fetched
from the release's folder where it is served."""
import os
import sys
import urllib.request


def fail(message):
    sys.exit(f"FAIL: {message}")


def words(argv, required, optional=(), repeated=()):
    """The words name=value of ARGV, by name: each of REQUIRED must be
    given, those of OPTIONAL may be, and those of REPEATED, lists, must be
    given once or more; any other word is refused."""
    script = os.path.basename(sys.argv[0])
    values = {name: [] for name in repeated}
    for word in argv:
        name, is_word, value = word.partition("=")
        if not is_word or name not in (*required, *optional, *repeated):
            fail(f"{script} takes no word {word}")
        if name in repeated:
            values[name].append(value)
        else:
            values[name] = value
    missing = [name for name in (*required, *repeated) if not values.get(name)]
    if missing:
        fail(f"{script} needs {' '.join(missing)}")
    return values


def sum_of(path):
    """The SHA-256 of the download PATH, as PATH.sha256 beside it gives
    it, which must name PATH."""
    with open(f"{path}.sha256", encoding="utf-8") as sums:
        sha256, listed = sums.read().split()
    if listed != os.path.basename(path):
        fail(f"{path}.sha256 is the sum of {listed}")
    return sha256


def fetch(address, url, served):
    """The bytes at ADDRESS, which must be in the release's folder URL,
    fetched where that folder is served, SERVED."""
    if not address.startswith(f"{url}/"):
        fail(f"{address} is not in the release's folder, {url}")
    try:
        with urllib.request.urlopen(served + address[len(url):], timeout=60) as answer:
            return answer.read()
    except OSError as error:
        fail(f"{address} does not answer where the folder is served: {error}")

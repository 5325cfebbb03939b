// SPDX-License-Identifier: MIT
// Holds the bills of materials of a release's folder to what they
// describe (tests/release/bills.sh runs it): each DOWNLOAD has its bill,
// NAME.cdx.json, with its .sha256, both in SHA256SUMS, and no bill names
// a download that is not one of them; each bill is valid by CycloneDX's
// own JSON schema, as @cyclonedx/cyclonedx-library's JsonStrictValidator
// reads it, offline, from MODULES (web/node_modules); its download's
// SHA-256 is the file's and SHA256SUMS's, and its program's is the
// program's in the download; its parts of others are those that the
// download's THIRD-PARTY-NOTICES names, one for one, by name, version and
// license; what it marks external is what the Debian package's Depends
// names; and every reference of its dependencies is one of its
// components.  Each fault is one line on standard error, FAIL: BILL: why.
//   node bills.mjs modules=DIR folder=DIR download=NAME...
import { execFileSync } from 'node:child_process';
import { createHash } from 'node:crypto';
import { existsSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import { basename, join } from 'node:path';

const words = { download: [] };
for (const word of process.argv.slice(2)) {
  const [name, ...rest] = word.split('=');
  if (!['modules', 'folder', 'download'].includes(name) || rest.length === 0) {
    console.error(`FAIL: bills.mjs takes no word ${word}`);
    process.exit(1);
  }
  if (name === 'download') words.download.push(rest.join('='));
  else words[name] = rest.join('=');
}
if (!words.modules || !words.folder || words.download.length === 0) {
  console.error('FAIL: bills.mjs needs modules=DIR folder=DIR download=NAME...');
  process.exit(1);
}
const require = createRequire(join(words.modules, 'absval-bills.js'));
const { Validation } = require('@cyclonedx/cyclonedx-library');

const faults = [];
const fault = (bill, why) => faults.push(`${bill}: ${why}`);
const sha256 = (bytes) => createHash('sha256').update(bytes).digest('hex');
const run = (program, args, input) =>
  execFileSync(program, args, { input, maxBuffer: 1 << 30, stdio: ['pipe', 'pipe', 'pipe'] });

// The files of a download, by their name in it, whose base name MATCHES:
// a Debian package's from its data.tar, an installer's as msiextract
// unpacks it, any other archive's as bsdtar reads it.
function filesOf(path, matches) {
  const found = new Map();
  if (path.endsWith('.msi')) {
    const folder = mkdtempSync(join(tmpdir(), 'msi-'));
    try {
      run('msiextract', ['-C', folder, path]);
      for (const name of readdirSync(folder, { recursive: true })) {
        const file = join(folder, name);
        if (matches(basename(name)) && statSync(file).isFile()) found.set(name, readFileSync(file));
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
    return found;
  }
  let archive = readFileSync(path);
  if (path.endsWith('.deb')) archive = run('bsdtar', ['-x', '-O', '-f', '-', 'data.tar.*'], archive);
  const names = run('bsdtar', ['-t', '-f', '-'], archive).toString().split('\n');
  for (const name of names.filter((n) => n && !n.endsWith('/') && matches(basename(n)))) {
    found.set(name.replace(/^\.\//, ''), run('bsdtar', ['-x', '-O', '-f', '-', name], archive));
  }
  return found;
}

// The parts that notices name: each part's title between two rules, its
// License and the version that its Version line gives (Debian's, where
// it is a Debian package's).
function noticedParts(text) {
  const titles = [...text.replace(/\r\n/g, '\n').matchAll(/\n={72}\n([^\n]+)\n={72}\n/g)];
  return titles.map((title, i) => {
    const body = text.replace(/\r\n/g, '\n').slice(title.index + title[0].length, titles[i + 1]?.index);
    const version = body.match(/^Version: \S+\s+\(Debian's\s+([^)\s]+)\)/m) ??
      body.match(/^Version: (\S+),\s+of the npm package/m);
    return { title: title[1], license: body.match(/^License: (.+)$/m)?.[1], version: version?.[1] };
  });
}

function debianDepends(path) {
  const control = run('bsdtar', ['-x', '-O', '-f', '-', './control'],
    run('bsdtar', ['-x', '-O', '-f', path, 'control.tar.*'])).toString();
  const field = control.match(/^Depends: (.*(?:\n[ \t].*)*)/m)?.[1] ?? '';
  return field.split(',').map((r) => r.trim().split(/[\s(:]/)[0]).filter(Boolean).sort();
}

const folder = words.folder;
const sums = new Map();
for (const line of readFileSync(join(folder, 'SHA256SUMS'), 'utf8').split('\n').filter(Boolean)) {
  const [sum, name] = line.split(/\s+\*?/);
  sums.set(name, sum);
}
const bills = readdirSync(folder).filter((name) => name.endsWith('.cdx.json')).sort();
for (const bill of bills) {
  if (!words.download.includes(bill.slice(0, -'.cdx.json'.length))) {
    fault(bill, `names ${bill.slice(0, -'.cdx.json'.length)}, which is no download of the release`);
  }
}
const validators = new Map();
for (const download of words.download) {
  const bill = `${download}.cdx.json`;
  const path = join(folder, download);
  if (!existsSync(path)) { fault(bill, `its download, ${download}, is not in ${folder}`); continue; }
  if (!bills.includes(bill)) { fault(bill, `${download} has no bill of materials beside it`); continue; }
  const bytes = readFileSync(join(folder, bill));
  if (sums.get(bill) !== sha256(bytes)) fault(bill, 'SHA256SUMS does not hold its sum');
  const own = existsSync(join(folder, `${bill}.sha256`)) ? readFileSync(join(folder, `${bill}.sha256`), 'utf8') : '';
  if (own !== `${sha256(bytes)}  ${bill}\n`) fault(bill, `${bill}.sha256 is not its sum`);

  let document;
  try {
    document = JSON.parse(bytes.toString('utf8'));
  } catch (error) {
    fault(bill, `is no JSON: ${error.message}`);
    continue;
  }
  const version = document.specVersion;
  if (!['1.6', '1.7'].includes(version)) { fault(bill, `is of specVersion ${version}, not 1.6 or 1.7`); continue; }
  if (!validators.has(version)) validators.set(version, new Validation.JsonStrictValidator(version));
  const errors = await validators.get(version).validate(bytes.toString('utf8'));
  if (errors !== null) {
    fault(bill, `is not valid CycloneDX ${version}: ${JSON.stringify(errors).slice(0, 600)}`);
    continue;
  }

  const subject = document.metadata?.component ?? {};
  const hashOf = (component) => component.hashes?.find((h) => h.alg === 'SHA-256')?.content;
  const actual = sha256(readFileSync(path));
  if (subject.name !== download) fault(bill, `describes ${subject.name}, not ${download}`);
  if (hashOf(subject) !== actual || sums.get(download) !== actual) {
    fault(bill, `gives ${download} the SHA-256 ${hashOf(subject)}; the file's is ${actual}, SHA256SUMS's ${sums.get(download)}`);
  }
  const programs = subject.components ?? [];
  const program = programs[0];
  const where = program?.properties?.find((p) => p.name === 'absval:path')?.value;
  if (programs.length !== 1 || !where) {
    fault(bill, 'names no one program of the download (a component of it, with its absval:path)');
  } else {
    const held = filesOf(path, (name) => name === basename(where)).get(where);
    if (!held) fault(bill, `names the program ${where}, which ${download} does not hold`);
    else if (hashOf(program) !== sha256(held)) {
      fault(bill, `gives the program ${where} the SHA-256 ${hashOf(program)}; it is ${sha256(held)}`);
    }
  }

  // The parts, one for one with the notices.
  const components = document.components ?? [];
  const inside = components.filter((c) => !c.isExternal);
  const notices = [...filesOf(path, (name) => /^THIRD-PARTY-NOTICES(\.txt)?$/.test(name)).values()];
  if (notices.length > 1) fault(bill, `${download} holds ${notices.length} notices`);
  const noticed = notices.length ? noticedParts(notices[0].toString('utf8')) : [];
  if (notices.length === 1 && noticed.length === 0) fault(bill, `${download}'s notices name no part`);
  const describe = (p) => `${p.title} ${p.version} (${p.license})`;
  const listed = inside.map((c) => describe({ title: c.description, version: c.version,
    license: c.licenses?.[0]?.expression ?? c.licenses?.[0]?.license?.id })).sort();
  const wanted = noticed.map(describe).sort();
  for (const part of wanted.filter((p) => !listed.includes(p))) fault(bill, `lacks ${part}, which the notices name`);
  for (const part of listed.filter((p) => !wanted.includes(p))) fault(bill, `names ${part}, which the notices do not`);
  for (const part of inside) {
    // A scanner matches the package URL, which must name the same version.
    const at = part.purl?.match(/@([^?#]+)/)?.[1];
    if (!part.purl) fault(bill, `gives ${part.name} no package URL`);
    else if (decodeURIComponent(at ?? '') !== part.version) {
      fault(bill, `gives ${part.name} the version ${part.version} and the package URL ${part.purl}`);
    }
  }

  // What it needs of the system, as the Debian package's Depends says.
  const external = components.filter((c) => c.isExternal).map((c) => c.name).sort();
  const needed = download.endsWith('.deb') ? debianDepends(path) : [];
  if (external.join(' ') !== needed.join(' ')) {
    fault(bill, `marks ${external.join(', ') || 'nothing'} external; the package depends on ${needed.join(', ') || 'nothing'}`);
  }

  // The dependencies name its components only, and hold each part.
  const refs = new Set([subject, ...programs, ...components].map((c) => c['bom-ref']));
  const reached = new Set();
  for (const dependency of document.dependencies ?? []) {
    for (const ref of [dependency.ref, ...(dependency.dependsOn ?? [])]) {
      if (!refs.has(ref)) fault(bill, `its dependencies name ${ref}, which is none of its components`);
      reached.add(ref);
    }
  }
  for (const c of components.filter((c) => !reached.has(c['bom-ref']))) {
    fault(bill, `its dependencies hold ${c['bom-ref']} in nothing`);
  }
}
for (const line of new Set(faults)) console.error(`FAIL: ${line}`);
if (faults.length) process.exit(1);
console.log(`${words.download.length} bills of materials, valid CycloneDX, held to their downloads`);

import { execFileSync } from 'node:child_process';
import { existsSync, readdirSync, readFileSync } from 'node:fs';
import { join, resolve } from 'node:path';
import type { Plugin } from 'vite';

/** One package as "open-source.json" lists it; `text` is the place of its licence in `texts`. */
export interface ListedPackage {
  name: string;
  version: string;
  licence?: string;
  from: 'c++' | 'javascript';
  text?: number;
}

interface FoundPackage extends Omit<ListedPackage, 'text'> {
  text: string | null;
}

/** The packages with their licence texts each written once, in the order first met. */
export function openSourceList(packages: FoundPackage[]) {
  const texts: string[] = [];
  const listed = packages.map(({ text, ...entry }): ListedPackage => {
    if (!text) return entry;
    if (!texts.includes(text)) texts.push(text);
    return { ...entry, text: texts.indexOf(text) };
  });
  return { packages: listed, texts };
}

/** The folder of the package that a module of the bundle comes from, or null for our own. */
export function packageFolderOf(moduleId: string): string | null {
  const path = moduleId.replace(/^\0/, '').replace(/[?#].*$/, '');
  const at = path.lastIndexOf('/node_modules/');
  if (at < 0) return null;
  const [scope, name] = path.slice(at + '/node_modules/'.length).split('/');
  if (!scope) return null;
  const parts = scope.startsWith('@') && name ? [scope, name] : [scope];
  return join(path.slice(0, at), 'node_modules', ...parts);
}

const LICENCE_FILE = /^(licen[cs]e|copying)(\.[a-z]+)?$/i;

function pagePackage(folder: string): FoundPackage {
  const manifest = JSON.parse(readFileSync(join(folder, 'package.json'), 'utf8')) as {
    name: string;
    version: string;
    license?: string;
  };
  const file = readdirSync(folder).find((name) => LICENCE_FILE.test(name));
  return {
    name: manifest.name,
    version: manifest.version,
    ...(typeof manifest.license === 'string' ? { licence: manifest.license } : {}),
    from: 'javascript',
    text: file ? readFileSync(join(folder, file), 'utf8') : null,
  };
}

// The grant that opens the MIT licence, word for word, however the file wraps its lines; and the
// licences that a file may name beside it, for other parts of the package.
const MIT_GRANT =
  /Permission\s+is\s+hereby\s+granted,\s+free\s+of\s+charge,\s+to\s+any\s+person\s+obtaining\s+a\s+copy/;
const OTHER_LICENCE = /General\s+Public\s+License|Apache\s+License|Mozilla\s+Public\s+License/i;

const freeFormLicence = (copyright: string) =>
  MIT_GRANT.test(copyright) && !OTHER_LICENCE.test(copyright) ? 'MIT' : undefined;

/**
 * The licence that a Debian copyright file gives for the package as a whole: the one of its
 * "Files: *" paragraph, else the one of its header, in the machine-readable form. A file of the
 * older free form names none, and is read as MIT only when it grants the MIT licence's terms and
 * names no other licence.
 */
export function debianLicence(copyright: string): string | undefined {
  if (!/^Format:/m.test(copyright)) return freeFormLicence(copyright);
  const paragraphs = copyright.split(/\n\s*\n/);
  const field = (paragraph: string) => /^License:[ \t]*(.+)$/m.exec(paragraph)?.[1]?.trim();
  const whole = paragraphs.find((paragraph) => /^Files:[ \t]*\*[ \t]*$/m.test(paragraph));
  return (whole && field(whole)) || field(paragraphs[0] ?? '');
}

const run = (command: string, args: string[]) =>
  execFileSync(command, args, { encoding: 'utf8', stdio: ['ignore', 'pipe', 'ignore'] });

/** The Debian packages that hold the given files, named after their sources. */
function corePackages(files: string[]): FoundPackage[] {
  // "package:arch: path"; dpkg gives what it finds and fails only for what it does not.
  let owners = '';
  try {
    owners = run('dpkg', ['-S', ...files]);
  } catch (failure) {
    owners = String((failure as { stdout?: string }).stdout ?? '');
  }
  const binaries = new Set<string>();
  for (const line of owners.split('\n')) {
    const [names] = line.split(': ');
    if (!names || line.startsWith('diversion ')) continue;
    for (const name of names.split(', ')) binaries.add(name.replace(/:.*$/, ''));
  }
  if (binaries.size === 0) throw new Error(`No Debian package holds ${files.join(', ')}.`);

  const bySource = new Map<string, FoundPackage>();
  for (const binary of [...binaries].sort()) {
    const [source = binary, version = ''] = run('dpkg-query', [
      '-W',
      '-f',
      '${source:Package}\t${source:Version}',
      binary,
    ]).split('\t');
    const file = join('/usr/share/doc', binary, 'copyright');
    const text = existsSync(file) ? readFileSync(file, 'utf8') : null;
    if (bySource.has(source)) continue;
    const licence = text ? debianLicence(text) : undefined;
    bySource.set(source, {
      name: source,
      version,
      ...(licence ? { licence } : {}),
      from: 'c++',
      text,
    });
  }
  return [...bySource.values()];
}

const byName = (a: FoundPackage, b: FoundPackage) => a.name.localeCompare(b.name, 'en');

/**
 * Writes "assets/open-source.json": the core's libraries, from the files that the build of the
 * core found (one a line in the file that `CORVANI_LIBRARY_FILES` names), and the page's packages,
 * from the modules of this bundle.
 */
export function openSourceFile(): Plugin {
  let root = '.';
  return {
    name: 'corvani:open-source',
    apply: 'build',
    configResolved(config) {
      root = config.root;
    },
    generateBundle(_options, bundle) {
      const listFile = process.env.CORVANI_LIBRARY_FILES;
      if (!listFile) {
        return this.error(
          "CORVANI_LIBRARY_FILES names no list of the core's libraries: build the page through CMake.",
        );
      }
      const files = readFileSync(listFile, 'utf8').split('\n').filter(Boolean);
      const folders = new Set<string>();
      // The modules of the scripts, and the files that style sheets bring along, such as fonts,
      // which are named from the page's folder.
      const sources = [...this.getModuleIds()];
      for (const file of Object.values(bundle)) {
        if (file.type === 'asset')
          sources.push(...file.originalFileNames.map((name) => resolve(root, name)));
      }
      for (const source of sources) {
        const folder = packageFolderOf(source);
        if (folder && existsSync(join(folder, 'package.json'))) folders.add(folder);
      }
      // A package that stands in two places is one package.
      const page = new Map<string, FoundPackage>();
      for (const found of [...folders].map(pagePackage))
        page.set(`${found.name}@${found.version}`, found);
      const list = openSourceList([
        ...corePackages(files).sort(byName),
        ...[...page.values()].sort(byName),
      ]);
      this.emitFile({
        type: 'asset',
        fileName: 'assets/open-source.json',
        source: JSON.stringify(list),
      });
    },
  };
}

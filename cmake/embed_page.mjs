// node cmake/embed_page.mjs PAGE_FOLDER OUTPUT
// Writes the C++ source of `embedded_page()`: every file of the built page, brotli-compressed, with
// the hashes of each page's own inline scripts. The output is left alone when it would not change,
// so that the program is not linked again for nothing.
import { createHash } from 'node:crypto';
import { existsSync, readFileSync, readdirSync, writeFileSync } from 'node:fs';
import { join, relative, sep } from 'node:path';
import { brotliCompressSync, constants } from 'node:zlib';

const [folder, output] = process.argv.slice(2);
if (!folder || !output) throw new Error('usage: embed_page.mjs PAGE_FOLDER OUTPUT');

const files = readdirSync(folder, { recursive: true, withFileTypes: true })
  .filter((entry) => entry.isFile())
  .map((entry) => join(entry.parentPath ?? entry.path, entry.name))
  .sort();
if (!files.some((file) => relative(folder, file) === 'index.html')) {
  throw new Error(`${folder} holds no built page`);
}

/** The hashes under which the policy lets the page's inline scripts run. */
function inlineScriptHashes(html) {
  const scripts = html.matchAll(/<script\b([^>]*)>([\s\S]*?)<\/script\s*>/gi);
  return [...scripts]
    .filter(([, attributes, body]) => !/\bsrc\s*=/i.test(attributes) && body.length > 0)
    .map(([, , body]) => `'sha256-${createHash('sha256').update(body).digest('base64')}'`)
    .join(' ');
}

const bytes = (data) => [...data].join(',').replace(/(.{1,100})(,|$)/g, '$1$2\n');
const declarations = [];
const entries = [];
files.forEach((file, index) => {
  const content = readFileSync(file);
  const compressed = brotliCompressSync(content, {
    params: {
      [constants.BROTLI_PARAM_QUALITY]: 11,
      [constants.BROTLI_PARAM_SIZE_HINT]: content.length,
    },
  });
  const path = `/${relative(folder, file).split(sep).join('/')}`;
  const hashes = path.endsWith('.html') ? inlineScriptHashes(content.toString('utf8')) : '';
  declarations.push(`// ${path}\nconst unsigned char kFile${index}[] = {\n${bytes(compressed)}};`);
  entries.push(
    `      {${JSON.stringify(path)}, text(kFile${index}), ${content.length}, ${JSON.stringify(hashes)}},`,
  );
});

const source = `// Generated from the built page.
#include "shell/embedded_files.h"

namespace corvani::shell {
namespace {

${declarations.join('\n\n')}

template <std::size_t size>
std::string_view text(const unsigned char (&bytes)[size]) {
  return {reinterpret_cast<const char*>(bytes), size};
}

}  // namespace

EmbeddedFiles embedded_page() {
  static const EmbeddedFile kFiles[] = {
${entries.join('\n')}
  };
  return kFiles;
}

}  // namespace corvani::shell
`;

if (!existsSync(output) || readFileSync(output, 'utf8') !== source) writeFileSync(output, source);

// Writes NAME.br and NAME.gz beside every file of the site that compresses (not the pictures),
// each at its format's best setting, and removes the compressed copies of files that are gone. A
// copy newer than its file is kept.
//   node precompress.mjs SITE_DIR
import fs from 'node:fs';
import path from 'node:path';
import zlib from 'node:zlib';

const site = process.argv[2];
const compressible = /\.(html|js|mjs|wasm|data|json|webmanifest|ico|txt|csv|css|svg)$/;
function* walk(dir) {
  for (const e of fs.readdirSync(dir, { withFileTypes: true })) {
    const p = path.join(dir, e.name);
    if (e.isDirectory()) yield* walk(p);
    else yield p;
  }
}
for (const file of [...walk(site)]) {
  if (/\.(br|gz)$/.test(file)) {
    if (!fs.existsSync(file.slice(0, -3))) fs.rmSync(file);
    continue;
  }
  if (!compressible.test(file)) continue;
  const mtime = fs.statSync(file).mtimeMs;
  const fresh = (copy) => fs.existsSync(copy) && fs.statSync(copy).mtimeMs >= mtime;
  if (fresh(file + '.br') && fresh(file + '.gz')) continue;
  const bytes = fs.readFileSync(file);
  fs.writeFileSync(file + '.br', zlib.brotliCompressSync(bytes, {
    params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11, [zlib.constants.BROTLI_PARAM_SIZE_HINT]: bytes.length,
      [zlib.constants.BROTLI_PARAM_LGWIN]: 24 },
  }));
  fs.writeFileSync(file + '.gz', zlib.gzipSync(bytes, { level: 9 }));
}

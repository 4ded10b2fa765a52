// The WebAssembly module's trisMistakeSteps, in node: for each mistake, the
// same JSON steps as the native tris-explain --mistake NAME -f json, and a
// name that is no mistake's refused.
//   node mistakes.test.mjs TRIS_WEB_JS TRIS_EXPLAIN
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { readFileSync } from 'node:fs';
import vm from 'node:vm';

const [modulePath, explain] = process.argv.slice(2);
// The module is built for the web: it looks for a window.
globalThis.window = globalThis;
globalThis.document = { currentScript: { src: '' } };
// Run as the CommonJS script it is, whatever package.json is nearest to the
// build folder: inside the sources, "type": "module" would make require()
// take it for a module of another kind.
const loaded = { exports: {} };
vm.runInThisContext(`(function (module, exports) {${readFileSync(modulePath, 'utf8')}\n})`, {
  filename: modulePath,
})(loaded, loaded.exports);
const createTrisModule = loaded.exports;

function call(M, name, ...args) {
  const pointers = args.map((a) => {
    const size = M.lengthBytesUTF8(a) + 1;
    const p = M._malloc(size);
    M.stringToUTF8(a, p, size);
    return p;
  });
  const result = M[`_${name}`](...pointers);
  pointers.forEach((p) => M._free(p));
  const text = M.UTF8ToString(result);
  M._free(result);
  return text;
}

Promise.resolve(createTrisModule()).then((M) => {
  const names = execFileSync(explain, ['--mistake', 'list'], { env: { LC_ALL: 'C' } })
    .toString().trim().split('\n').map((line) => line.split(' ')[0]);
  assert.equal(names.length, 10);
  for (const name of names) {
    for (const table of ['5 3 5 1 3 8 5', '2 1', '', '4 4 4', '-2147483648 2147483647 0']) {
      const values = table.split(' ').filter(Boolean);
      const native = execFileSync(explain, ['-f', 'json', '--mistake', name, '--', ...values]);
      assert.equal(call(M, 'trisMistakeSteps', table, name), native.toString(), `${name} on ${table}`);
    }
  }
  assert.equal(call(M, 'trisMistakeSteps', '1 2', 'nope'), '{"refused":"unknownMistake"}');
  assert.match(call(M, 'trisMistakeSteps', '1 x', 'swap-down'), /^\{"refused":"notInteger"/);
  console.log(`web.mistakes: ${names.length} mistakes, as the native runs`);
});

// Convert in the page against what a web converter does, all in one Node.js
// run: a JavaScript string in and a JavaScript string out through each web
// build's module (round_trip.cpp), String.prototype.replace with a regular
// expression and a lookup object, and the same trip through the module with
// nothing converted; then each build's path alone inside its module. Prints
// a Markdown table of nanoseconds per unit.
//   node benchmarks/web/against_regex.js build/web-simd128 build/web-portable
'use strict';
const path = require('path');

const SIZES = [1 << 10, 32 << 10, 1 << 20];
const ROUNDS = 11;        // each case once a round, in turn; the median is kept
const BATCH_MS = 25;      // how long one timed batch of calls runs

// What a converter in a web page does with the same mapping.
const DIGITS = {
  a: '4', A: '4', e: '3', E: '3', g: '6', G: '6', i: '1', I: '1', l: 'L',
  o: '0', O: '0', r: '2', R: '2', s: '5', S: '5', t: '7', T: '7',
};
const LETTERS = /[aAeEgGiIloOrRsStT]/g;
const byRegex = (text) => text.replace(LETTERS, (letter) => DIGITS[letter]);

async function load(folder, variant) {
  const factory = require(path.resolve(folder, 'benchmarks/web', `round_trip-${variant}.js`));
  return factory();
}

// Calls per batch, so that a batch lasts about BATCH_MS.
function calibrate(run) {
  let calls = 1;
  for (;;) {
    const start = performance.now();
    for (let i = 0; i < calls; ++i) run();
    if (performance.now() - start >= BATCH_MS / 4) {
      return Math.max(1, Math.round(calls * BATCH_MS / (performance.now() - start)));
    }
    calls *= 2;
  }
}

const median = (values) => values.slice().sort((a, b) => a - b)[values.length >> 1];

async function main() {
  const [simd128Dir, portableDir] = process.argv.slice(2);
  const modules = {simd128: await load(simd128Dir, 'simd128'), portable: await load(portableDir, 'portable')};
  const figures = {};  // case -> units -> ns per unit
  for (const units of SIZES) {
    for (const module of Object.values(modules)) module._quorvane_bench_prose(units);
    const text = modules.simd128.benchOutput;
    const expected = byRegex(text);
    // Each case gives its text, which is checked once, or null when it
    // keeps it in the module.
    const cases = {
      'copy: in and out of the module, unconverted': [() => {
        modules.simd128.benchInput = text;
        modules.simd128._quorvane_bench_copy();
        return modules.simd128.benchOutput;
      }, text],
      'String.replace, a regular expression and a lookup': [() => byRegex(text), expected],
    };
    for (const [variant, module] of Object.entries(modules)) {
      cases[`**round trip, ${variant}**`] = [() => {
        module.benchInput = text;
        module._quorvane_bench_round_trip();
        return module.benchOutput;
      }, expected];
    }
    for (const [variant, module] of Object.entries(modules)) {
      cases[`Convert in the module, ${variant}`] = [() => module._quorvane_bench_convert(), undefined];
      cases[`${variant} path alone`] = [() => module._quorvane_bench_path(), undefined];
    }
    const runs = {};
    for (const [name, [run, gives]] of Object.entries(cases)) {
      if (run() !== gives) throw new Error(`${name} at ${units} units gave the wrong text`);
      runs[name] = {run, calls: calibrate(run), times: []};
    }
    for (let round = 0; round < ROUNDS; ++round) {
      for (const entry of Object.values(runs)) {
        const start = performance.now();
        for (let i = 0; i < entry.calls; ++i) entry.run();
        entry.times.push((performance.now() - start) * 1e6 / entry.calls / units);
      }
    }
    for (const [name, entry] of Object.entries(runs)) {
      (figures[name] = figures[name] || {})[units] = median(entry.times);
    }
  }
  print(figures);
}

function print(figures) {
  const regex = figures['String.replace, a regular expression and a lookup'];
  const largest = SIZES[SIZES.length - 1];
  const sizes = SIZES.map((units) => `${units.toLocaleString('en')} units`);
  console.log(`| ns/unit (Node.js ${process.versions.node}) | ${sizes.join(' | ')} | regex ÷ this, ${largest.toLocaleString('en')} |`);
  console.log(`|---|${SIZES.map(() => '---:').join('|')}|---:|`);
  for (const [name, bySize] of Object.entries(figures)) {
    const cells = SIZES.map((units) => bySize[units].toFixed(3));
    console.log(`| ${name} | ${cells.join(' | ')} | ${(regex[largest] / bySize[largest]).toFixed(1)} |`);
  }
}

main().catch((error) => {
  console.error(error);
  process.exit(1);
});

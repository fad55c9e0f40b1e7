// SPDX-License-Identifier: GPL-3.0-or-later
// The page's figures of speed and size, beside the native program's, in one
// run (figures, never pass or fail):
//   node web/bench.js build-web/site build/cli/quadrature-calc
// - load: from opening the page to the calculator's first result;
// - Monte Carlo: the README's walk with 10 000 trials, in the page's worker
//   and in quadrature-calc (its default threads);
// - size: everything the page downloads, compressed with gzip -9.
"use strict";

const { spawnSync } = require("child_process");
const zlib = require("zlib");
const { chromium } = require("playwright-core");
const { serve } = require("./serve.js");

const [site, calc] = process.argv.slice(2);
const walk = ["--sections", "6", "--low", "200", "--high", "4000", "--capacitance", "22",
              "--resistors", "E96", "--tolerance-r", "1", "--tolerance-c", "2", "--target", "40",
              "--trials", "10000", "--format", "json"];

async function main() {
  const server = await serve(site, 0); // a free port
  const port = server.address().port;
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  try {
    const page = await browser.newPage();
    const bytes = new Map(); // by address: the worker fetches the module again, from the cache
    page.on("response", async (response) => {
      try {
        bytes.set(response.url(), zlib.gzipSync(await response.body(), { level: 9 }).length);
      } catch (noBody) {
        // a response without a body (a redirect, a 404 of the icon)
      }
    });
    const loadStart = Date.now();
    await page.goto(`http://127.0.0.1:${port}/`);
    await page.waitForSelector("body[data-ready=true]");
    const loadMs = Date.now() - loadStart;

    // The worker is started and its module compiled first (a run without
    // options), then the walk is timed.
    const pageMs = await page.evaluate((list) => new Promise((resolve) => {
      const worker = new Worker("worker.js");
      let start = null;
      worker.onmessage = (event) => {
        if (event.data.progress !== undefined) return;
        if (start === null) {
          start = performance.now();
          worker.postMessage({ argumentList: list, files: [] });
        } else resolve(performance.now() - start);
      };
      worker.postMessage({ argumentList: [], files: [] });
    }), walk);

    const nativeStart = process.hrtime.bigint();
    spawnSync(calc, walk, { env: { ...process.env, LC_ALL: "C" } });
    const nativeMs = Number(process.hrtime.bigint() - nativeStart) / 1e6;

    const total = [...bytes.values()].reduce((a, b) => a + b, 0);
    console.log(`page load to the first result: ${loadMs} ms`);
    console.log(`Monte Carlo of the README's walk, 10000 trials: page ${pageMs.toFixed(0)} ms (one worker), ` +
                `quadrature-calc ${nativeMs.toFixed(0)} ms (all cores), ratio ${(pageMs / nativeMs).toFixed(2)}`);
    console.log(`downloaded, gzip -9: ${(total / 1024).toFixed(0)} KiB in ${bytes.size} files`);
  } finally {
    await browser.close();
    server.close();
  }
}

main();

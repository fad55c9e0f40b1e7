// SPDX-License-Identifier: GPL-3.0-or-later
// The page in a real browser (Debian's chromium, headless, driven by
// playwright-core) against the native quadrature-calc of the same tree:
//   node browser_test.js SITE_FOLDER QUADRATURE_CALC
// For a table of option sets over every form, quadrature.analyse gives the
// program's JSON byte for byte, and each form's files (netlist, BOM,
// response, project, C header, coefficients) are the program's files: both
// builds compute every figure with the one maths library (maths/), so not
// even a last bit may differ. The calculator's part of the page shows the
// program's F, R and suppression texts and its refusals; a link reopens the
// same view; the English page has no Cyrillic letter and the Russian one no
// word left in English; a Monte Carlo stopped midway leaves the last figures.
// The analysis's summary and parts read as the window words them, in either
// language (a model here of the catalogue's words and of the window's cutting
// of each figure, fed the program's JSON); the window's refusals of a field
// and of a file in both languages; the yield study in its own worker gives
// the program's figures, and stopped midway leaves the last ones.
// Exits 1 on the first failure, naming it.
"use strict";

const { spawnSync } = require("child_process");
const fs = require("fs");
const os = require("os");
const path = require("path");
const { chromium } = require("playwright-core");
const { serve } = require("../serve.js");

const [site, calc] = process.argv.slice(2);

const stock = [
  "id,kind,value",
  ...[...Array(24).keys()].map((i) => `r${i},R,${[10000, 15000, 22000, 33000, 4700, 6800][i % 6] * (1 + (i % 5) * 0.003)}`),
  ...[...Array(24).keys()].map((i) => `c${i},C,${10 * (1 + (i % 7) * 0.004)}`),
].join("\n") + "\n";

// The option sets: the design alone, the README's walk, each form with its
// own values, a stock, and refusals.
const cases = [
  { name: "design", options: { sections: 6, low: 200, high: 4000, capacitance: 22 } },
  {
    name: "walk",
    options: { sections: 6, low: 200, high: 4000, capacitance: 22, resistors: "E96",
               "tolerance-r": 1, "tolerance-c": 2, target: 40, trials: 2000 },
  },
  {
    name: "yield goal",
    options: { sections: 4, resistors: "E24", "tolerance-r": 1, "tolerance-c": 2, target: 30,
               yield: 90, trials: 300, "mc-points": 17 },
  },
  {
    name: "ring with source and load",
    options: { sections: 5, resistors: "E24", fit: "pairs", capacitors: "E6", drive: "single-ended",
               "source-ohm": 50, "load-ohm": 100000, order: "best", matched: true,
               "tolerance-r": 0.5, "tolerance-c": 1, trials: 500, distribution: "normal" },
  },
  {
    name: "all-pass pair",
    options: { topology: "allpass", sections: 4, resistors: "E96", "tolerance-r": 1, trials: 300 },
  },
  {
    name: "digital pair with bits",
    options: { topology: "digital", sections: 5, "sample-rate": 48000, "coefficient-bits": 12 },
  },
  { name: "stock", options: { sections: 3, low: 300, high: 3000, capacitance: 10 }, stock },
  { name: "refused number", options: { low: "abc" } },
  { name: "refused series", options: { sections: 6, resistors: "E7" } },
  { name: "refused companion", options: { yield: 90 } },
];

// A failure ends the run through main's cleanup (the browser, the server and
// the scratch folder), then exits 1 with the text.
class Failure extends Error {}

function fail(text) {
  throw new Failure(text);
}

function native(options, stockPath) {
  const list = [];
  for (const [key, value] of Object.entries(options)) {
    list.push("--" + key);
    if (value !== true) list.push(String(value));
  }
  if (stockPath) list.push("--stock", stockPath);
  list.push("--format", "json");
  const run = spawnSync(calc, list, { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
  return { status: run.status, out: run.stdout, err: run.stderr };
}

// Fails unless the page's text is the program's byte for byte, naming the
// first difference and the numbers there at 17 digits.
function requireSame(name, expected, actual) {
  if (expected === actual) return;
  let at = 0;
  while (at < expected.length && expected[at] === actual[at]) ++at;
  const numberAt = (text) => {
    const start = text.slice(0, at).search(/-?[\d.eE+-]*$/);
    const match = /^-?\d+(\.\d+)?([eE][-+]?\d+)?/.exec(text.slice(start));
    return match ? Number(match[0]).toPrecision(17) : JSON.stringify(text.slice(at, at + 20));
  };
  fail(`${name}: differs at character ${at}: expected ${numberAt(expected)}, actual ${numberAt(actual)}\n` +
       `  expected ...${expected.slice(Math.max(0, at - 60), at + 40)}\n` +
       `  actual   ...${actual.slice(Math.max(0, at - 60), at + 40)}`);
}

// A figure cut to decimals as the window cuts it: the double's exact decimal
// expansion (toFixed gives it exactly) cut toward zero, or down where more is
// better and it is below zero; the separator of the language; no sign on a
// figure cut to zero.
function cut(value, decimals, separator, moreIsBetter = true) {
  const [whole, fraction] = Math.abs(value).toFixed(60).split(".");
  let digits = BigInt(whole + fraction.slice(0, decimals));
  if (value < 0 && moreIsBetter && /[1-9]/.test(fraction.slice(decimals))) digits += 1n;
  const text = digits.toString().padStart(decimals + 1, "0");
  const shown = decimals ? text.slice(0, -decimals) + separator + text.slice(-decimals) : text;
  return (value < 0 && digits !== 0n ? "-" : "") + shown;
}

function fill(text, values) {
  return text.replace(/%(\d)/g, (_, n) => values[Number(n) - 1]);
}

// The analysis on the page: its fields filled, "Analyse" pressed, its JSON
// and view once shown.
async function analyseOnPage(page, options) {
  await page.evaluate(() => (document.getElementById("json").textContent = ""));
  for (const [key, value] of Object.entries(options)) {
    const id = ["sections", "low", "high", "capacitance"].includes(key) ? "#" + key : "#option-" + key;
    const tag = await page.evaluate((i) => document.querySelector(i).tagName, id);
    if (tag === "SELECT") await page.selectOption(id, String(value));
    else if ((await page.getAttribute(id, "type")) === "checkbox") await page.setChecked(id, value === true);
    else await page.fill(id, String(value));
  }
  await page.click("#analyse");
  await page.waitForFunction(() => document.getElementById("json").textContent !== "" &&
                                   document.getElementById("yield-stop").disabled, null, { timeout: 120000 });
  return page.evaluate(() => ({
    json: document.getElementById("json").textContent,
    summary: Object.fromEntries([...document.querySelectorAll("#summary dt")].map((t) => [t.textContent, t.nextElementSibling.textContent])),
    parts: [...document.querySelectorAll("#parts-table tbody tr")].map((r) => [...r.cells].map((c) => c.textContent)),
    plans: document.querySelectorAll("#plans-table tbody tr").length,
  }));
}

async function main() {
  const server = await serve(site, 0); // a free port
  const port = server.address().port;
  const browser = await chromium.launch({ executablePath: "/usr/bin/chromium", args: ["--no-sandbox"] });
  const scratch = fs.mkdtempSync(path.join(os.tmpdir(), "quadrature-web-"));
  try {
    const page = await browser.newPage();
    const errors = [];
    page.on("pageerror", (error) => errors.push(error.message));
    await page.goto(`http://127.0.0.1:${port}/#lang=en`);
    await page.waitForSelector("body[data-ready=true]", { timeout: 30000 });

    for (const test of cases) {
      let stockPath = null;
      const options = { ...test.options };
      if (test.stock) {
        stockPath = path.join(scratch, "drawer.csv");
        fs.writeFileSync(stockPath, test.stock);
        options.stock = await page.evaluate(([text]) => quadrature.putFile("drawer.csv", text), [test.stock]);
      }
      const expected = native(test.options, stockPath);
      const actual = await page.evaluate(
        (o) => quadrature.analyse(o).then((out) => ({ status: 0, out, err: "" }),
                                          (e) => ({ status: 2, out: "", err: e.message + "\n" })),
        options);
      if (expected.status !== actual.status)
        fail(`${test.name}: status ${actual.status}, the program's ${expected.status} (${expected.err}${actual.err})`);
      if (expected.status !== 0) {
        if (expected.err !== actual.err) fail(`${test.name}: refusal "${actual.err}", the program's "${expected.err}"`);
        console.log(`ok   ${test.name}: the same refusal`);
        continue;
      }
      requireSame(test.name, expected.out, actual.out);
      console.log(`ok   ${test.name}: byte for byte`);
    }

    // The other exports of each form: the page's files against the program's.
    const exportCases = [
      { name: "ring files", options: { sections: 6, low: 200, high: 4000, resistors: "E96" },
        files: { spice: "net.cir", bom: "parts.csv", response: "response.csv", "save-project": "p.zeltarin.json" } },
      { name: "all-pass files", options: { topology: "allpass", sections: 4, resistors: "E24" },
        files: { spice: "net.cir", bom: "parts.csv" } },
      { name: "digital files", options: { topology: "digital", sections: 5, "sample-rate": 48000, "coefficient-bits": 12 },
        files: { header: "pair.h", coefficients: "pair.csv" } },
    ];
    for (const test of exportCases) {
      const list = [];
      for (const [key, value] of Object.entries(test.options)) list.push("--" + key, String(value));
      const nativeList = [...list];
      for (const [key, name] of Object.entries(test.files)) {
        list.push("--" + key, "/out/" + name);
        nativeList.push("--" + key, path.join(scratch, name));
      }
      const run = spawnSync(calc, nativeList, { env: { ...process.env, LC_ALL: "C" }, encoding: "utf8" });
      if (run.status !== 0) fail(`${test.name}: the program refused: ${run.stderr}`);
      const result = await page.evaluate((l) => quadrature.run(l), list);
      if (result.status !== 0) fail(`${test.name}: the page refused: ${result.err}`);
      for (const [key, name] of Object.entries(test.files)) {
        const file = result.files.find((f) => f.path === "/out/" + name);
        if (!file) fail(`${test.name}: the page wrote no --${key}`);
        // A project keeps its folder: the program's scratch folder, the page's /out.
        const expected = fs.readFileSync(path.join(scratch, name), "utf8").split(scratch).join("/out");
        requireSame(`${test.name} --${key}`, expected, file.content);
      }
      console.log(`ok   ${test.name}: ${Object.keys(test.files).map((k) => "--" + k).join(", ")} as the program's`);
    }

    // The calculator: the band typed, F, R and suppression as the program writes them.
    const design = { sections: "6", low: "200", high: "4000", capacitance: "22" };
    for (const [key, value] of Object.entries(design)) await page.fill("#" + key, value);
    await page.click("#calculate");
    await page.waitForFunction(() => document.querySelectorAll("#sections-table tbody tr").length === 6);
    const shown = await page.evaluate(() => ({
      suppression: document.getElementById("suppression").textContent,
      rows: [...document.querySelectorAll("#sections-table tbody tr")].map((r) =>
        [...r.cells].map((c) => c.textContent)),
    }));
    const program = JSON.parse(native(design).out);
    if (shown.suppression !== program.suppression_text)
      fail(`calculator: suppression ${shown.suppression}, the program's ${program.suppression_text}`);
    program.sections.forEach((s, i) => {
      const want = [s.label, s.f_text, s.r_text];
      if (JSON.stringify(shown.rows[i]) !== JSON.stringify(want))
        fail(`calculator: row ${i + 1} ${shown.rows[i]}, the program's ${want}`);
    });
    console.log("ok   calculator: F, R and suppression as the program's");

    // A refused field shows the program's refusal and leaves the figures.
    await page.fill("#low", "abc");
    await page.click("#calculate");
    await page.waitForFunction(() => document.getElementById("refusal").textContent !== "");
    const refusal = await page.textContent("#refusal");
    const programRefusal = native({ ...design, low: "abc" }).err.trim();
    if (refusal !== programRefusal) fail(`calculator: refusal "${refusal}", the program's "${programRefusal}"`);
    if ((await page.textContent("#suppression")) !== program.suppression_text)
      fail("calculator: a refused field changed the figures shown");
    console.log("ok   calculator: the program's refusal, the figures kept");

    // A link reopens the same view: the design and the choices in its fields,
    // and the analysis of them.
    const link = `http://127.0.0.1:${port}/#sections=5&low=250&resistors=E24&tolerance-r=1&trials=200&lang=en`;
    const linked = await browser.newPage();
    linked.on("pageerror", (error) => errors.push(error.message));
    await linked.goto(link);
    await linked.waitForSelector("body[data-ready=true]", { timeout: 30000 });
    const fields = await linked.evaluate(() => [
      document.getElementById("sections").value,
      document.getElementById("low").value,
      document.getElementById("option-resistors").value,
      document.getElementById("option-tolerance-r").value,
    ]);
    if (JSON.stringify(fields) !== JSON.stringify(["5", "250", "E24", "1"]))
      fail(`link: the fields read ${fields}`);
    await linked.click("#analyse");
    await linked.waitForFunction(() => document.getElementById("json").textContent !== "", null, { timeout: 60000 });
    const viewed = await linked.textContent("#json");
    const same = await linked.evaluate(() =>
      quadrature.analyse({ sections: 5, low: 250, high: 3000, capacitance: 22, resistors: "E24",
                           "tolerance-r": 1, trials: 200 }));
    if (viewed !== same) fail("link: the analysis shown is not that of the link's choices");
    console.log("ok   a link reopens the same design, choices and analysis");


    // The summary and the parts as the window words them, in each language:
    // the catalogue's words around the program's figures cut as the window
    // cuts them.
    const walk = { sections: 6, low: 200, high: 4000, capacitance: 22, resistors: "E96", "tolerance-r": 1,
                   "tolerance-c": 2, target: 40, trials: 2000 };
    const fresh = async (lang) => {
      const opened = await browser.newPage();
      opened.on("pageerror", (error) => errors.push(error.message));
      await opened.goto(`http://127.0.0.1:${port}/#lang=${lang}`);
      await opened.waitForSelector("body[data-ready=true]", { timeout: 30000 });
      return opened;
    };
    for (const [lang, separator] of [["en", "."], ["ru", ","]]) {
      const texts = await fresh(lang);
      const shownWalk = await analyseOnPage(texts, walk);
      const a = JSON.parse(native(walk).out).analysis;
      const words = async (id) => texts.evaluate(([l, i]) => quadrature.translate(l, i), [lang, id]);
      const db = async (value) => fill(await words("%1 dB"), [cut(value, 1, separator)]);
      const t = a.tolerance.min_rejection_db;
      const expected = [
        [await words("Rejection of the network of parts"),
         fill(await words("%1 at %2 Hz"), [await db(a.min_rejection_db), cut(a.min_rejection_hz, 1, separator, false)])],
        [await words("Gain in the band"), cut(a.gain_min_db, 1, separator) + " … " + (await db(a.gain_max_db))],
        [await words("Median (p50)"), await db(t.p50)],
        [await words("10 % of networks worse (p10)"), await db(t.p10)],
        [await words("Worst network"), await db(t.worst)],
        [fill(await words("Yield (at least %1)"), [fill(await words("%1 dB"), ["40"])]),
         fill(await words("%1 %"), [cut(a.tolerance.yield * 100, 1, separator)])],
      ];
      for (const [label, value] of expected)
        if (shownWalk.summary[label] !== value)
          fail(`summary (${lang}): "${label}" reads "${shownWalk.summary[label]}", the window's "${value}"`);
      if (shownWalk.parts.length !== a.parts.length) fail(`parts (${lang}): ${shownWalk.parts.length} rows`);
      a.parts.forEach((part, i) => {
        const frequency = cut(part.f_hz, 2, separator, false);
        if (!shownWalk.parts[i].includes(frequency))
          fail(`parts (${lang}): row ${i + 1} ${shownWalk.parts[i]} lacks its frequency ${frequency}`);
      });
      const english = /[\u0400-\u04FF]/.test(Object.keys(shownWalk.summary).join(" ") + shownWalk.parts.flat().join(" "));
      if ((lang === "en") === english) fail(`summary (${lang}): ${english ? "Cyrillic in English" : "no Russian"}`);
      console.log(`ok   the summary and the parts as the window words them (${lang})`);

      // The window's charts, with their curves named in the language and the
      // values under the cursor read out.
      for (const [kind, curve] of [["rejection", "Monte Carlo p10"], ["sections", "Designed network of N sections"],
                                   ["noise", "Output noise"]]) {
        await texts.selectOption("#chart-kind", kind);
        const name = await words(curve);
        await texts.locator("#chart .u-over").scrollIntoViewIfNeeded();
        const box = await texts.locator("#chart .u-over").boundingBox();
        await texts.mouse.move(box.x + box.width / 2, box.y + box.height / 2);
        const legend = await texts.evaluate(() => [...document.querySelectorAll("#chart .u-legend .u-series")].map((row) =>
          [row.querySelector(".u-label")?.textContent, row.querySelector(".u-value")?.textContent]));
        const row = legend.find(([label]) => label === name);
        if (!row) fail(`${kind} chart (${lang}): no curve "${name}" in ${JSON.stringify(legend)}`);
        if (!/\d/.test(row[1])) fail(`${kind} chart (${lang}): "${name}" reads "${row[1]}" under the cursor`);
      }
      console.log(`ok   the rejection with its Monte-Carlo band, sections and noise charts, read under the cursor (${lang})`);

      // The window's refusal of a field, said beside it, and no analysis run.
      const trials = (await texts.evaluate(() => quadrature.forms()))[0].parameters.find((p) => p.key === "trials");
      await texts.fill("#option-trials", "abc");
      await texts.click("#analyse");
      await texts.waitForFunction(() => document.getElementById("analysis-refusal").textContent !== "");
      const said = await texts.textContent("#analysis-refusal");
      const rule = fill(await words("Type a whole number from %1 to %2."), [String(trials.low), String(trials.high)]);
      if (said !== rule) fail(`field refusal (${lang}): "${said}", the window's "${rule}"`);
      if ((await texts.textContent("#json")) !== shownWalk.json) fail(`field refusal (${lang}): the figures changed`);
      await texts.fill("#option-trials", String(walk.trials));
      // A stock file with a part of no kind: the window's refusal, nothing run.
      await texts.setInputFiles("#stock", { name: "bad.csv", mimeType: "text/csv", buffer: Buffer.from("id,kind,value\nr1,X,100\n") });
      await texts.waitForFunction(() => stockFile !== null);
      await texts.click("#analyse");
      await texts.waitForFunction(() => document.getElementById("analysis-refusal").textContent !== "");
      const stockSaid = await texts.textContent("#analysis-refusal");
      const expectedStock = fill(await words("The stock file is refused. Line %1: %2."),
                                 ["2", await words("unknown kind (expected R or C)")]);
      if (stockSaid !== expectedStock) fail(`stock refusal (${lang}): "${stockSaid}", the window's "${expectedStock}"`);
      if ((lang === "ru") !== /[\u0400-\u04FF]/.test(stockSaid)) fail(`stock refusal (${lang}) in the wrong language: "${stockSaid}"`);
      // A project file that breaks off: the window's message, naming the file.
      await texts.setInputFiles("#stock", []);
      await texts.waitForFunction(() => stockFile === null);
      await texts.setInputFiles("#project", { name: "cut.zeltarin.json", mimeType: "application/json", buffer: Buffer.from("{\"format\"") });
      await texts.waitForFunction(() => projectFile !== null);
      await texts.evaluate(() => (document.getElementById("analysis-refusal").textContent = ""));
      await texts.click("#analyse");
      await texts.waitForFunction(() => document.getElementById("analysis-refusal").textContent !== "");
      const projectSaid = await texts.textContent("#analysis-refusal");
      const opening = fill(await words("The project is not opened.\n%1: %2"), ["cut.zeltarin.json", ""]);
      if (!projectSaid.startsWith(opening) || !projectSaid.includes(await words("unexpected end of the text")))
        fail(`project refusal (${lang}): "${projectSaid}"`);
      if ((await texts.textContent("#json")) !== shownWalk.json) fail(`project refusal (${lang}): the figures changed`);
      console.log(`ok   the window's refusals of a field, a stock file and a project file (${lang})`);
      await texts.close();
    }

    // The yield study in its own worker: the program's figures for the seed;
    // stopped midway, the figures shown stay.
    const yieldGoal = { sections: 4, low: 300, high: 3000, capacitance: 22, resistors: "E24", "tolerance-r": 1,
                        "tolerance-c": 2, target: 30, yield: 90, trials: 300, "mc-points": 17 };
    const texts = await fresh("en");
    const withYield = await analyseOnPage(texts, yieldGoal);
    requireSame("yield study", native(yieldGoal).out, withYield.json);
    if (!withYield.plans) fail("yield study: no sorting plans shown");
    console.log("ok   the yield study in its own worker gives the program's figures");
    await texts.fill("#option-trials", "200000");
    await texts.click("#analyse");
    await texts.waitForFunction(() => /\d/.test(document.getElementById("yield-progress-text").textContent),
                                null, { timeout: 120000 });
    const before = await texts.textContent("#json");
    await texts.click("#yield-stop");
    if ((await texts.textContent("#json")) !== before) fail("yield stop: the figures shown changed");
    if (!(await texts.isDisabled("#yield-stop"))) fail("yield stop: the button stays enabled");
    await texts.waitForTimeout(500);
    if ((await texts.textContent("#json")) !== before) fail("yield stop: figures came after the stop");
    console.log("ok   a yield study stopped midway leaves the last figures");

    // The English page has no Cyrillic letter (the language list names
    // Russian in Russian, as every language list does).
    const english = await linked.evaluate(() => document.querySelector("main").innerText);
    const cyrillic = /[\u0400-\u04FF]/.exec(english);
    if (cyrillic) fail(`English page: "${cyrillic[0]}" in ${english.slice(Math.max(0, cyrillic.index - 40), cyrillic.index + 40)}`);
    console.log("ok   the English page has no Cyrillic letter");

    // The Russian page: each of the page's words from the catalogue, none left
    // as its English id.
    await linked.selectOption("#language", "ru");
    await linked.waitForFunction(() => document.documentElement.lang === "ru");
    const untranslated = await linked.evaluate(() =>
      [...document.querySelectorAll("[data-text]")].filter((e) => e.textContent === e.dataset.text)
        .map((e) => e.dataset.text));
    if (untranslated.length) fail(`Russian page: not translated: ${untranslated.join(", ")}`);
    console.log("ok   the Russian page's words all come from the catalogue");
    await linked.selectOption("#language", "en");
    await linked.waitForFunction(() => document.documentElement.lang === "en");

    // A Monte Carlo stopped midway leaves the last figures standing.
    await linked.fill("#option-trials", "10000000");
    await linked.click("#analyse");
    await linked.waitForFunction(() => /Monte Carlo: \d+ %/.test(document.getElementById("progress-text").textContent),
                               null, { timeout: 60000 });
    await linked.click("#stop");
    if ((await linked.textContent("#json")) !== viewed) fail("stop: the figures shown changed");
    if (!(await linked.isDisabled("#stop"))) fail("stop: the button stays enabled");
    console.log("ok   a Monte Carlo stopped midway leaves the last figures");

    if (errors.length) fail("the page threw: " + errors.join("; "));
    console.log(`${cases.length} option sets, every one byte for byte`);
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(scratch, { recursive: true, force: true });
  }
}

main().catch((error) => {
  console.error("FAIL: " + (error instanceof Failure ? error.message : error.stack || String(error)));
  process.exit(1);
});

// SPDX-License-Identifier: GPL-3.0-or-later
// The page: the calculator, the analysis's choices made from the table of
// parameters, its figures, chart, parts and files, the design as a link, and
// the texts in the language chosen. Every number and refusal comes from the
// program itself (quadrature.js); this file only lays them out.
"use strict";

const $ = (id) => document.getElementById(id);
const designKeys = ["sections", "low", "high", "capacitance"];
// Options the page sets itself, or which change no figure in the browser.
const notShown = new Set(["stock", "threads"]);
let language = "en";
let formsTable = [];
let stockFile = null;
let projectFile = null;
let chart = null;

async function applyLanguage(code) {
  language = code;
  document.documentElement.lang = code;
  $("language").value = code;
  for (const element of document.querySelectorAll("[data-text]"))
    element.textContent = await quadrature.translate(code, element.dataset.text);
  await loadWords();
}

function separator() {
  return language === "ru" ? "," : ".";
}

// The design's and the analysis's values typed, by option name; empty ones
// are left out (the program's defaults stand).
function chosenValues() {
  const values = {};
  for (const key of designKeys) if ($(key).value.trim() !== "") values[key] = $(key).value.trim();
  const topology = $("topology").value;
  if (topology && topology !== formsTable[0]?.name) values.topology = topology;
  for (const field of $("parameters").querySelectorAll("[data-key]")) {
    if (field.disabled) continue;
    if (field.type === "checkbox") {
      if (field.checked) values[field.dataset.key] = true;
    } else if (field.value.trim() !== "") values[field.dataset.key] = field.value.trim();
  }
  return values;
}

function saveLink() {
  const query = new URLSearchParams();
  for (const [key, value] of Object.entries(chosenValues())) query.set(key, value === true ? "" : value);
  if (language !== "en") query.set("lang", language);
  history.replaceState(null, "", "#" + query.toString());
}

function linkValues() {
  return new URLSearchParams(location.hash.slice(1));
}

function fieldFor(parameter, given) {
  let field;
  if (parameter.kind === "choice") {
    field = document.createElement("select");
    // The empty choice leaves the option out: the program's default.
    field.append(new Option(parameter.defaultText ? `(${parameter.defaultText})` : "", ""));
    parameter.choices.forEach((name, i) => {
      const titles = language === "ru" ? parameter.choiceTitlesRu : parameter.choiceTitles;
      const title = titles[i] || name;
      field.append(new Option(title, name));
    });
  } else if (parameter.kind === "flag") {
    field = document.createElement("input");
    field.type = "checkbox";
  } else {
    field = document.createElement("input");
    field.placeholder = parameter.defaultText;
    field.inputMode = parameter.kind.includes("count") || parameter.kind === "seed" ? "numeric" : "decimal";
  }
  field.dataset.key = parameter.key;
  field.id = "option-" + parameter.key;
  if (given !== null) {
    if (field.type === "checkbox") field.checked = true;
    else field.value = given;
  }
  field.title = language === "ru" ? parameter.helpRu : parameter.help;
  field.addEventListener("change", saveLink);
  const label = document.createElement("label");
  const name = document.createElement("span");
  // The window's label in the page's language (without its access key), or
  // the option's name where the window has no field for it.
  const labelText = language === "ru" ? parameter.labelRu : parameter.label;
  const unit = language === "ru" ? parameter.unitRu : parameter.unit;
  name.textContent = labelText ? labelText.replace("&", "") : parameter.key;
  if (unit) name.textContent += ", " + unit;
  const refusal = document.createElement("span");
  refusal.className = "field-refusal";
  refusal.setAttribute("role", "alert");
  label.append(name, field, refusal);
  return label;
}

function formTitle(name) {
  const form = formsTable.find((f) => f.name === name);
  return language === "ru" ? form.titleRu : form.title;
}

function showParameters(given) {
  const form = formsTable.find((f) => f.name === $("topology").value) || formsTable[0];
  const box = $("parameters");
  box.replaceChildren();
  for (const parameter of form.parameters) {
    if (notShown.has(parameter.key) || parameter.kind === "stock-file") continue;
    box.append(fieldFor(parameter, given.get(parameter.key)));
  }
}

function runArguments(values) {
  const list = quadrature.argumentsOf(values);
  list.push("--format", "json", "--separator", separator(), "--threads", "1");
  return list;
}

// The analysis's arguments in the page's language: its refusals and the
// texts of its view in that language (the JSON is the same in both).
function analysisArguments(values) {
  return [...runArguments(values), "--language", language];
}

async function calculate(event) {
  event?.preventDefault();
  const design = {};
  for (const key of designKeys) design[key] = $(key).value.trim();
  const result = await quadrature.run(runArguments(design));
  $("refusal").textContent = result.status === 0 ? "" : result.err.trim();
  if (result.status !== 0) return;
  const json = JSON.parse(result.out);
  $("suppression").textContent = json.suppression_text;
  const rows = json.sections.map((s) => {
    const row = document.createElement("tr");
    for (const text of [s.label, s.f_text, s.r_text]) {
      const cell = document.createElement("td");
      cell.textContent = text;
      row.append(cell);
    }
    return row;
  });
  $("sections-table").tBodies[0].replaceChildren(...rows);
  saveLink();
}

// The files a run of the form writes: each form file, the response, the
// project, and where a stock is given its placement.
function fileOptions(form) {
  const files = { response: "/out/response.csv", "save-project": "/out/design.zeltarin.json" };
  for (const file of form.files) files[file.key] = "/out/" + file.fileName;
  if (stockFile) files.placement = "/out/placement.csv";
  return files;
}

// A long run in a worker of its own, with its progress bar, its words and its
// stop button: the analysis (with its Monte Carlo), then the yield study.
class Run {
  constructor(prefix, done) {
    this.prefix = prefix;
    this.done = done;
    this.worker = null;
    $(prefix + "stop").addEventListener("click", () => this.stop());
  }

  start(argumentList, files) {
    if (!this.worker) {
      this.worker = new Worker("worker.js");
      this.worker.onmessage = (event) => {
        if (event.data.progress !== undefined) this.progress(event.data.progress);
        else {
          this.idle();
          this.done(event.data);
        }
      };
    }
    $(this.prefix + "stop").disabled = false;
    $(this.prefix + "progress").hidden = false;
    $(this.prefix + "progress").removeAttribute("value");
    $(this.prefix + "progress-text").textContent = "";
    this.worker.postMessage({ argumentList, files, separator: separator() });
  }

  // "Monte Carlo: 42 %": the bar shows the share, its title the words.
  progress(line) {
    const bar = $(this.prefix + "progress");
    const percent = /(\d+) %$/.exec(line);
    if (percent) bar.value = Number(percent[1]) / 100;
    else bar.removeAttribute("value");
    bar.title = line;
    $(this.prefix + "progress-text").textContent = line;
  }

  idle() {
    $(this.prefix + "stop").disabled = true;
    $(this.prefix + "progress").hidden = true;
    $(this.prefix + "progress-text").textContent = "";
  }

  // The figures shown stay: only the run in progress ends.
  stop() {
    this.worker?.terminate();
    this.worker = null;
    this.idle();
  }
}

let analysisRun = null;
let yieldRun = null;
let pendingYield = null; // the yield study's arguments, run once the analysis is shown

// The window's refusal of what the page is given: a typed field (said beside
// it), a stock file or a project file; "" when all is taken.
async function refusalOfInputs(values) {
  let first = "";
  for (const field of $("parameters").querySelectorAll("[data-key]")) {
    const note = field.parentElement.querySelector(".field-refusal");
    const text = field.disabled || field.type === "checkbox" ? "" : field.value.trim();
    const message = text === "" ? "" : await quadrature.fieldRefusal(language, field.dataset.key, text);
    note.textContent = message;
    field.setAttribute("aria-invalid", message ? "true" : "false");
    first ||= message;
  }
  if (first) return first;
  for (const [kind, file] of [["stock", stockFile], ["project", projectFile]]) {
    if (!file) continue;
    const path = await quadrature.putFile(file.name, file.text);
    const message = await quadrature.fileRefusal(language, kind, path, file.name);
    if (message) return message;
  }
  return "";
}

async function analyse() {
  const form = formsTable.find((f) => f.name === $("topology").value) || formsTable[0];
  const values = chosenValues();
  const refused = await refusalOfInputs(values);
  $("analysis-refusal").textContent = refused;
  if (refused) return;
  const inputs = [];
  if (stockFile) {
    values.stock = "/files/" + stockFile.name;
    inputs.push([values.stock, stockFile.text]);
  }
  if (projectFile) {
    values.project = "/files/" + projectFile.name;
    inputs.push([values.project, projectFile.text]);
  }
  const all = { ...values, ...fileOptions(form) };
  // With a yield goal the analysis is shown first, and the yield study,
  // which tries many counts of sections, runs after it in its own worker.
  const { yield: goal, ...withoutYield } = all;
  pendingYield = goal !== undefined ? { argumentList: analysisArguments(all), files: inputs } : null;
  yieldRun.stop();
  analysisRun.start(analysisArguments(withoutYield), inputs);
  saveLink();
}

function finishAnalysis(result) {
  $("analysis-refusal").textContent = result.status === 0 ? "" : result.err.trim();
  if (result.status !== 0) {
    pendingYield = null;
    return;
  }
  show(result);
  if (pendingYield) {
    yieldRun.start(pendingYield.argumentList, pendingYield.files);
    pendingYield = null;
  }
}

function finishYield(result) {
  $("analysis-refusal").textContent = result.status === 0 ? "" : result.err.trim();
  if (result.status === 0) show(result);
}

let lastResult = null;

function show(result) {
  lastResult = result;
  $("json").textContent = result.out;
  const analysis = JSON.parse(result.out).analysis;
  showView(result.view);
  showChart(analysis, result.view);
  showDownloads(result);
}

// Rows of two texts as a list of terms and their values.
function pairsOf(rows) {
  const items = [];
  for (const [label, value] of rows) {
    items.push(Object.assign(document.createElement("dt"), { textContent: label }),
               Object.assign(document.createElement("dd"), { textContent: value }));
  }
  return items;
}

// A table of texts with its caption.
function tableOf(id, title, table) {
  const element = document.createElement("table");
  element.id = id;
  element.append(Object.assign(document.createElement("caption"), { textContent: title }));
  const head = document.createElement("tr");
  for (const header of table.headers) head.append(Object.assign(document.createElement("th"), { textContent: header }));
  element.createTHead().append(head);
  const body = element.createTBody();
  for (const row of table.rows) {
    const line = document.createElement("tr");
    for (const text of row) line.append(Object.assign(document.createElement("td"), { textContent: text }));
    body.append(line);
  }
  return element;
}

// The study's resolved choices, its summary, parts, plans and placement as
// the window words them.
function showView(view) {
  $("resolved").replaceChildren(...pairsOf([...view.choices, ...view.results]));
  $("summary").replaceChildren(...pairsOf(view.summary));
  const blocks = [tableOf("parts-table", tr("Parts by section"), view.parts)];
  if (view.placement) blocks.push(tableOf("placement-table", tr("Placement of the stock"), view.placement));
  if (view.plans.table) blocks.push(tableOf("plans-table", tr("Sorting plan"), view.plans.table));
  blocks.push(Object.assign(document.createElement("p"), { id: "recommendation", textContent: view.plans.recommendation }));
  $("tables").replaceChildren(...blocks);
}

// The window's words the charts use, looked up when the language is chosen.
const chartWords = [
  "Rejection", "Rejection, dB", "Designed network", "Of parts", "Monte Carlo p50", "Monte Carlo p10",
  "Target", "Transfer", "Phase and amplitude", "Phase error, °", "Phase error", "Amplitude imbalance",
  "Amplitude imbalance, dB", "Noise", "Output noise", "Noise figure", "Noise figure, dB",
  "Number of sections N", "Rejection in the band, dB", "Designed network of N sections", "N chosen",
  "Fewest N for the target", "Yield, %", "Fewest N for the yield", "Transfer to output %1, dB",
  "Noise at output %1, nV/√Hz", "Parts by section", "Sorting plan", "Placement of the stock",
  "Hz", "nV/√Hz", "dB",
];
let words = {};

function tr(id) {
  return words[id] ?? id;
}

async function loadWords() {
  const entries = await Promise.all(chartWords.map(async (id) => [id, await quadrature.translate(language, id)]));
  words = Object.fromEntries(entries);
  words["Number of sections"] = await quadrature.translateIn(language, "analysis", "Number of sections");
  for (const option of $("chart-kind").options) option.textContent = tr(option.dataset.word);
}

const colours = { design: "#7a7a7a", built: "#2a6fdb", second: "#d2691e", band: "rgba(46,139,87,0.25)",
                  p50: "#2e8b57", p10: "#6b8e23", target: "#b00020" };

// Series on log frequency from several sweeps: one axis of every frequency,
// each series null where its sweep has no point.
function onFrequencies(curves) {
  const hz = [...new Set(curves.flatMap((c) => c.hz))].sort((a, b) => a - b);
  const data = [hz];
  for (const curve of curves) {
    const at = new Map(curve.hz.map((f, i) => [f, curve.values[i]]));
    data.push(hz.map((f) => (at.has(f) ? at.get(f) : null)));
  }
  return data;
}

const lineOf = (label, stroke, extra = {}) => ({ label, stroke, width: 2, spanGaps: true, ...extra });

// The window's charts: each the curves it draws, with uPlot's legend giving
// the values under the cursor.
function chartOf(kind, analysis, view) {
  const response = analysis.response || [];
  const hz = response.map((p) => p.f_hz);
  const logX = { x: { distr: 3, time: false } };
  const charts = view.charts;
  if (kind === "rejection") {
    const r = charts.rejection;
    const curves = [{ hz: r.hz, values: r.design }, { hz: r.hz, values: r.built }];
    const series = [{ label: tr("Hz") }, lineOf(tr("Designed network"), colours.design, { dash: [6, 4], width: 1.5 }),
                    lineOf(tr("Of parts"), colours.built)];
    const bands = [];
    if (r.band) {
      curves.push({ hz: r.band.hz, values: r.band.p50 }, { hz: r.band.hz, values: r.band.p10 });
      series.push(lineOf(tr("Monte Carlo p50"), colours.p50, { width: 1 }),
                  lineOf(tr("Monte Carlo p10"), colours.p10, { width: 1 }));
      bands.push({ series: [3, 4], fill: colours.band });
    }
    if (r.target !== null) {
      curves.push({ hz: r.hz, values: r.hz.map(() => r.target) });
      series.push(lineOf(tr("Target"), colours.target, { dash: [8, 3, 2, 3], width: 1.5 }));
    }
    return { options: { scales: logX, series, bands, axes: [{ label: tr("Hz") }, { label: tr("Rejection, dB") }] },
             data: onFrequencies(curves) };
  }
  if (kind === "gain") {
    return { options: { scales: logX, series: [{ label: tr("Hz") }, lineOf(tr("Of parts"), colours.built)],
                        axes: [{ label: tr("Hz") }, { label: tr("Transfer to output %1, dB").replace("%1", charts.noise.output) }] },
             data: [hz, response.map((p) => p.gain_db)] };
  }
  if (kind === "phase") {
    return { options: { scales: { ...logX, y: {}, right: {} },
                        series: [{ label: tr("Hz") }, lineOf(tr("Phase error"), colours.built),
                                 lineOf(tr("Amplitude imbalance"), colours.second, { dash: [6, 4], scale: "right" })],
                        axes: [{ label: tr("Hz") }, { label: tr("Phase error, °") },
                               { label: tr("Amplitude imbalance, dB"), scale: "right", side: 1, grid: { show: false } }] },
             data: [hz, response.map((p) => p.phase_error_deg), response.map((p) => p.amplitude_error_db)] };
  }
  if (kind === "noise") {
    const n = charts.noise;
    return { options: { scales: { ...logX, y: {}, right: {} },
                        series: [{ label: tr("Hz") }, lineOf(tr("Output noise"), colours.built),
                                 lineOf(tr("Noise figure"), colours.second, { dash: [6, 4], scale: "right" })],
                        axes: [{ label: tr("Hz") }, { label: tr("Noise at output %1, nV/√Hz").replace("%1", n.output) },
                               { label: tr("Noise figure, dB"), scale: "right", side: 1, grid: { show: false } }] },
             data: [charts.rejection.hz, n.density, n.figure], note: n.note };
  }
  // The sections chart: the design's rejection for each N, the chosen and
  // the fewest N marked, and the plan in use's Monte Carlo and yield.
  const s = charts.sections;
  const counts = s.design.map((_, i) => i + 1);
  const tried = new Map(s.tried.map((t) => [t.n, t]));
  const marked = (n) => counts.map((c) => (c === n ? s.design[c - 1] : null));
  const point = (label, stroke) => ({ label, stroke, width: 0, paths: () => null, points: { show: true, size: 9, fill: stroke } });
  const series = [{ label: "N" }, lineOf(tr("Designed network of N sections"), colours.built),
                  point(tr("N chosen"), colours.built)];
  const data = [counts, s.design, marked(s.chosen)];
  if (s.target !== null) {
    series.push(lineOf(tr("Target"), colours.target, { dash: [8, 3, 2, 3], width: 1.5 }),
                point(tr("Fewest N for the target"), colours.target));
    data.push(counts.map(() => s.target), marked(s.fewest));
  }
  const axes = [{ label: tr("Number of sections N") }, { label: tr("Rejection in the band, dB") }];
  const scales = { x: { time: false }, y: {}, yield: { range: [0, 100] } };
  if (s.tried.length) {
    const of = (key) => counts.map((c) => (tried.has(c) ? tried.get(c)[key] : null));
    series.push(lineOf(tr("Monte Carlo p50"), colours.p50, { width: 1 }),
                lineOf(tr("Monte Carlo p10"), colours.p10, { width: 1 }),
                lineOf(tr("Yield, %"), colours.second, { dash: [6, 4], scale: "yield" }),
                { ...point(tr("Fewest N for the yield"), colours.second), scale: "yield" });
    const share = of("yield").map((y) => (y === null ? null : y * 100));
    data.push(of("p50"), of("p10"), share, counts.map((c, i) => (c === s.fewestForYield ? share[i] : null)));
    axes.push({ label: tr("Yield, %"), scale: "yield", side: 1, grid: { show: false } });
  }
  return { options: { scales, series, axes }, data };
}

let lastView = null;

// The readout under the cursor: each curve's nearest point of its own sweep
// (the Monte-Carlo band has its own frequencies, between the response's).
function nearestOfSeries(u, seriesIndex, hovered) {
  const values = u.data[seriesIndex];
  if (seriesIndex === 0 || values[hovered] !== null) return hovered;
  const xs = u.data[0];
  let best = hovered;
  for (let step = 1; step < xs.length; ++step) {
    const candidates = [hovered - step, hovered + step].filter((i) => i >= 0 && i < xs.length && values[i] !== null);
    if (candidates.length) {
      best = candidates.reduce((a, b) => (Math.abs(xs[a] - xs[hovered]) <= Math.abs(xs[b] - xs[hovered]) ? a : b));
      break;
    }
  }
  return best;
}

function showChart(analysis, view) {
  chart?.destroy();
  chart = null;
  lastAnalysis = analysis;
  lastView = view;
  $("chart-note").textContent = "";
  if (!view || typeof uPlot === "undefined") return;
  const made = chartOf($("chart-kind").value, analysis, view);
  $("chart-note").textContent = made.note || "";
  const width = Math.max(280, Math.min($("analysis").clientWidth, 800));
  chart = new uPlot({ width, height: 320, cursor: { dataIdx: nearestOfSeries }, ...made.options }, made.data, $("chart"));
}

let lastAnalysis = null;

function showDownloads(result) {
  const links = [{ path: "/out/analysis.json", content: result.out }, ...result.files].map((file) => {
    const link = document.createElement("a");
    const name = file.path.split("/").pop();
    link.href = URL.createObjectURL(new Blob([file.content], { type: "text/plain" }));
    link.download = name;
    link.textContent = name;
    return link;
  });
  $("downloads").replaceChildren(...links);
}

async function readPicked(input) {
  const file = input.files[0];
  return file ? { name: file.name, text: new Uint8Array(await file.arrayBuffer()) } : null;
}

async function start() {
  await quadrature.ready;
  const given = linkValues();
  const browser = navigator.language.toLowerCase().startsWith("ru") ? "ru" : "en";
  await applyLanguage(given.get("lang") || browser);
  formsTable = await quadrature.forms();
  for (const form of formsTable) $("topology").append(new Option(formTitle(form.name), form.name));
  if (given.get("topology")) $("topology").value = given.get("topology");
  for (const key of designKeys) if (given.get(key) !== null) $(key).value = given.get(key);
  showParameters(given);
  $("design").addEventListener("submit", calculate);
  $("topology").addEventListener("change", () => {
    showParameters(new URLSearchParams());
    saveLink();
  });
  $("language").addEventListener("change", async () => {
    await applyLanguage($("language").value);
    showParameters(linkValues());
    for (const option of $("topology").options) option.textContent = formTitle(option.value);
    await calculate();
    // The analysis shown is worded again in the language chosen.
    if (lastResult) analyse();
  });
  // A stock (.csv) or a project (.json) dropped anywhere on the page.
  document.addEventListener("dragover", (event) => event.preventDefault());
  document.addEventListener("drop", async (event) => {
    event.preventDefault();
    const file = event.dataTransfer.files[0];
    if (!file) return;
    const picked = { name: file.name, text: new Uint8Array(await file.arrayBuffer()) };
    if (file.name.toLowerCase().endsWith(".csv")) stockFile = picked;
    else projectFile = picked;
    $("dropped").textContent = file.name;
  });
  analysisRun = new Run("", finishAnalysis);
  yieldRun = new Run("yield-", finishYield);
  $("analyse").addEventListener("click", analyse);
  $("chart-kind").addEventListener("change", () => lastAnalysis && showChart(lastAnalysis, lastView));
  $("stock").addEventListener("change", async () => (stockFile = await readPicked($("stock"))));
  $("project").addEventListener("change", async () => (projectFile = await readPicked($("project"))));
  $("copy-link").addEventListener("click", () => navigator.clipboard?.writeText(location.href));
  await calculate();
  document.body.dataset.ready = "true";
}

start();

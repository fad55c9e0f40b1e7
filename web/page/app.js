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
let worker = null;
let stockFile = null;
let projectFile = null;
let chart = null;

async function applyLanguage(code) {
  language = code;
  document.documentElement.lang = code;
  $("language").value = code;
  for (const element of document.querySelectorAll("[data-text]"))
    element.textContent = await quadrature.translate(code, element.dataset.text);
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
  label.append(name, field);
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

function analyse() {
  const form = formsTable.find((f) => f.name === $("topology").value) || formsTable[0];
  const values = chosenValues();
  const inputs = [];
  if (stockFile) {
    values.stock = "/files/" + stockFile.name;
    inputs.push([values.stock, stockFile.text]);
  }
  if (projectFile) {
    values.project = "/files/" + projectFile.name;
    inputs.push([values.project, projectFile.text]);
  }
  const list = runArguments({ ...values, ...fileOptions(form) });
  if (!worker) {
    worker = new Worker("worker.js");
    worker.onmessage = (event) => {
      if (event.data.progress !== undefined) showProgress(event.data.progress);
      else finish(event.data);
    };
  }
  $("stop").disabled = false;
  $("progress").hidden = false;
  $("progress").removeAttribute("value");
  $("progress-text").textContent = "";
  worker.postMessage({ argumentList: list, files: inputs });
  saveLink();
}

// "Monte Carlo: 42 %": the bar shows the share, its title the words.
function showProgress(line) {
  const bar = $("progress");
  const percent = /(\d+) %$/.exec(line);
  if (percent) bar.value = Number(percent[1]) / 100;
  else bar.removeAttribute("value");
  bar.title = line;
  $("progress-text").textContent = line;
}

function stop() {
  // The figures shown stay: only the run in progress ends.
  worker?.terminate();
  worker = null;
  $("stop").disabled = true;
  $("progress").hidden = true;
}

function finish(result) {
  $("stop").disabled = true;
  $("progress").hidden = true;
  $("progress-text").textContent = "";
  $("analysis-refusal").textContent = result.status === 0 ? "" : result.err.trim();
  if (result.status !== 0) return;
  $("json").textContent = result.out;
  const analysis = JSON.parse(result.out).analysis;
  showSummary(analysis);
  showTables(analysis);
  showChart(analysis);
  showDownloads(result);
}

function showSummary(analysis) {
  const figures = [
    ["min_rejection_db", analysis.min_rejection_db],
    ["gain_min_db", analysis.gain_min_db],
    ["gain_max_db", analysis.gain_max_db],
    ["nf_max_db", analysis.nf_max_db],
    ["min_sections", analysis.min_sections],
  ];
  const tolerance = analysis.tolerance;
  if (tolerance) {
    for (const key of ["p50", "p10", "worst"]) figures.push([key, tolerance.min_rejection_db[key]]);
    figures.push(["yield", tolerance.yield]);
  }
  const items = [];
  for (const [key, value] of figures) {
    if (value === undefined) continue;
    const term = document.createElement("dt");
    term.textContent = key;
    const detail = document.createElement("dd");
    detail.textContent = value === null ? "—" : String(value);
    items.push(term, detail);
  }
  $("summary").replaceChildren(...items);
}

// A table of rows of the JSON (objects with the same keys): a column a key,
// lists joined, objects shown as their JSON.
function tableOf(title, rows) {
  const table = document.createElement("table");
  table.append(Object.assign(document.createElement("caption"), { textContent: title }));
  const keys = Object.keys(rows[0]);
  const head = document.createElement("tr");
  keys.forEach((key) => head.append(Object.assign(document.createElement("th"), { textContent: key })));
  table.createTHead().append(head);
  const body = table.createTBody();
  for (const row of rows) {
    const line = document.createElement("tr");
    for (const key of keys) {
      const value = row[key];
      const text = value === null ? "—" : Array.isArray(value) ? value.join(", ")
        : typeof value === "object" ? JSON.stringify(value) : String(value);
      line.append(Object.assign(document.createElement("td"), { textContent: text }));
    }
    body.append(line);
  }
  return table;
}

// The parts, and with a yield goal the sections tried, the matching plans
// and the tighter grades, as the JSON gives them.
function showTables(analysis) {
  const study = analysis.yield_study || {};
  const tables = [
    ["parts", analysis.parts],
    ["yield_study.sections", study.sections],
    ["yield_study.plans", study.plans],
    ["yield_study.tighter_parts.grades", study.tighter_parts?.grades],
  ];
  $("tables").replaceChildren(
    ...tables.filter(([, rows]) => Array.isArray(rows) && rows.length).map(([title, rows]) => tableOf(title, rows)));
}

// The window's charts over the response: each a choice of the JSON's
// columns against log frequency; uPlot's legend reads the values under the
// cursor.
const charts = {
  rejection: { unit: "dB", columns: ["rejection_db"] },
  gain: { unit: "dB", columns: ["gain_db"] },
  phase: { unit: "° / dB", columns: ["phase_error_deg", "amplitude_error_db"] },
  noise: { unit: "nV/√Hz", columns: ["noise_nv_rthz"] },
};
const colours = ["#2a6fdb", "#d2691e", "#2e8b57"];
let lastAnalysis = null;

function showChart(analysis) {
  chart?.destroy();
  chart = null;
  lastAnalysis = analysis;
  const response = analysis.response || [];
  if (!response.length || typeof uPlot === "undefined") return;
  const view = charts[$("chart-kind").value] || charts.rejection;
  const data = [response.map((p) => p.f_hz)];
  const series = [{}];
  view.columns.forEach((column, i) => {
    data.push(response.map((p) => p[column]));
    series.push({ label: column, stroke: colours[i] });
  });
  if ($("chart-kind").value === "rejection" && analysis.target_db !== null && analysis.target_db !== undefined) {
    data.push(response.map(() => analysis.target_db));
    series.push({ label: "target_db", stroke: "#b00020", dash: [6, 4] });
  }
  const width = Math.max(280, Math.min($("analysis").clientWidth, 800));
  chart = new uPlot(
    { width, height: 320, scales: { x: { distr: 3, time: false } }, axes: [{ label: "Hz" }, { label: view.unit }], series },
    data,
    $("chart")
  );
}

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
  $("analyse").addEventListener("click", analyse);
  $("chart-kind").addEventListener("change", () => lastAnalysis && showChart(lastAnalysis));
  $("stop").addEventListener("click", stop);
  $("stock").addEventListener("change", async () => (stockFile = await readPicked($("stock"))));
  $("project").addEventListener("change", async () => (projectFile = await readPicked($("project"))));
  $("copy-link").addEventListener("click", () => navigator.clipboard?.writeText(location.href));
  await calculate();
  document.body.dataset.ready = "true";
}

start();

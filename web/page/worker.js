// SPDX-License-Identifier: GPL-3.0-or-later
// Runs one analysis off the page's thread (a Monte Carlo of many trials takes
// seconds): the page posts the arguments, the files to put first and the
// decimal separator of its texts, and gets the program's result back with
// what the page shows of it in the window's words (its view), and meanwhile
// the program's progress line (what quadrature-calc shows on a terminal:
// "Monte Carlo: 42 %"). Stopping is ending the worker.
"use strict";

importScripts("quadrature-core.js");
const core = QuadratureCore({ onProgressLine: (line) => postMessage({ progress: line }) });

onmessage = async (event) => {
  const module = await core;
  const { argumentList, files, separator } = event.data;
  try {
    module.FS.mkdir("/files");
  } catch (exists) {
    // made by an earlier run
  }
  for (const [path, text] of files) module.FS.writeFile(path, text);
  const vector = new module.StringList();
  for (const argument of argumentList) vector.push_back(argument);
  const result = module.runView(vector, separator || ".");
  vector.delete();
  postMessage({ status: result.status, out: result.out, err: result.err, files: result.files, view: result.view });
};

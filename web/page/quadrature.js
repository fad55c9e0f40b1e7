// SPDX-License-Identifier: GPL-3.0-or-later
// The page's API, for the page itself, for people who script in the
// browser's console, and for the tests:
//   await quadrature.ready;
//   const json = await quadrature.analyse({sections: 6, low: 200, high: 4000,
//                                          resistors: "E96"});
// Keys are quadrature-calc's long option names; true gives a flag, false,
// null and undefined leave the option out. The result is the text
// `quadrature-calc -f json` prints with those options; a refusal rejects
// with the program's one-line message.
"use strict";

(function () {
  const core = QuadratureCore();

  // The command line's arguments for an options object.
  function argumentsOf(options) {
    const list = [];
    for (const [key, value] of Object.entries(options)) {
      if (value === false || value === null || value === undefined) continue;
      list.push("--" + key);
      if (value !== true) list.push(String(value));
    }
    return list;
  }

  // Runs quadrature-calc on the arguments: {status, out, err, files}.
  async function run(argumentList) {
    const module = await core;
    const vector = new module.StringList();
    try {
      for (const argument of argumentList) vector.push_back(argument);
      return module.runCalc(vector);
    } finally {
      vector.delete();
    }
  }

  async function analyse(options = {}) {
    const result = await run(argumentsOf({ ...options, format: "json" }));
    if (result.status !== 0) throw new Error(result.err.trim());
    return result.out;
  }

  // Puts a file into the module's file system (a stock or a project opened
  // by the page), under /files; gives its path for an option.
  async function putFile(name, text) {
    const module = await core;
    try {
      module.FS.mkdir("/files");
    } catch (exists) {
      // made by an earlier file
    }
    const path = "/files/" + name.replace(/[\/\0]/g, "_");
    module.FS.writeFile(path, text);
    return path;
  }

  window.quadrature = {
    ready: core.then(() => undefined),
    analyse,
    run,
    argumentsOf,
    putFile,
    forms: async () => (await core).forms(),
    translate: async (language, id) => (await core).translate(language, id),
    translateIn: async (language, context, id) => (await core).translateIn(language, context, id),
    // What the analysis window says of a field's text its parameter refuses
    // ("" when taken), and of a stock or project file it refuses (a path put
    // by putFile, the name shown).
    fieldRefusal: async (language, key, text) => (await core).fieldRefusal(language, key, text),
    fileRefusal: async (language, kind, path, name) => (await core).fileRefusal(language, kind, path, name),
  };
})();

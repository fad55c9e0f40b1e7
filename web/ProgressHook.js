// SPDX-License-Identifier: GPL-3.0-or-later
// Placed in the module's scope (emcc --pre-js): the progress line that
// quadrature-calc rewrites in place on a terminal ("\rMonte Carlo: 42 %") is
// handed to Module.onProgressLine each time it is rewritten, where the
// module's terminal would wait for a line end that never comes.
Module["preRun"] = [].concat(Module["preRun"] || [], function () {
  if (!Module["onProgressLine"]) return;
  const ops = TTY.default_tty1_ops;
  const put = ops.put_char;
  let line = [];
  ops.put_char = function (tty, value) {
    if (value === 13 || value === 10) {
      const text = UTF8ArrayToString(line, 0).trim();
      if (text !== "") Module["onProgressLine"](text);
      line = [];
      return;
    }
    if (value !== null) line.push(value);
    put(tty, value);
  };
});

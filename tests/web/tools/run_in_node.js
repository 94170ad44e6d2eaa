// Runs one of the WebAssembly modules for node (built with -sMODULARIZE -sENVIRONMENT=node):
//
//   node run_in_node.js MODULE.js [ARGUMENTS...]
//
// The module's .wasm beside it is read here and handed over as wasmBinary: under node 20 the module
// cannot fetch it by path on its own. The module's exit status becomes the process's.
'use strict';
const fs = require('fs');
const path = require('path');

const [modulePath, ...args] = process.argv.slice(2);
if (!modulePath) {
  console.error('usage: node run_in_node.js MODULE.js [ARGUMENTS...]');
  process.exit(2);
}
const absolute = path.resolve(modulePath);
const wasmPath = absolute.replace(/\.js$/, '.wasm');
const factory = require(absolute);
factory({ wasmBinary: fs.readFileSync(wasmPath), arguments: args, thisProgram: path.basename(absolute, '.js') })
  .catch((error) => {
    console.error(error);
    process.exit(1);
  });

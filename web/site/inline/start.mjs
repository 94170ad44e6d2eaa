// index.html's last script (inlined at build time): the page's scripts, once the first page stands
// (first_load.mjs): quellix.js (the game's module loader) first, then main.mjs, which needs it.
import {runScript, startAfterFirstPaint} from '../first_load.mjs';

startAfterFirstPaint(window, () => runScript(document, 'quellix.js', false, () => runScript(document, 'main.mjs', true, null)));

// index.html's last script (inlined at build time): the page's script, main.mjs (with the game's
// module loader in it), once the first page stands (first_load.mjs); the manifest's link once the
// page has loaded, so that it takes no place among the first requests.
import {linkManifest, runScript, startAfterFirstPaint} from '../first_load.mjs';

startAfterFirstPaint(window, () => runScript(document, 'main.mjs', true, null));
linkManifest(window, 'manifest.json');

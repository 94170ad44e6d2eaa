// index.html's first script (inlined at build time): keys pressed early kept, the game's code on its
// way, the screen's size set before the first paint; handed to main.mjs on window.quellix.boot.
import {compileGame, keepEarlyKeys} from '../first_load.mjs';
import {createLayout} from '../layout.mjs';
import {createSettings, storageOf} from '../storage.mjs';

const earlyKeys = keepEarlyKeys(window);
const compiled = compileGame(window, 'quellix.wasm', (kilobytes) => {
    const shown = document.getElementById('loaded-bytes');
    if (shown) shown.textContent = kilobytes + ' KB';
});
const settings = createSettings(storageOf(window, 'localStorage'));
const layout = createLayout(window, settings.vgaShape, () => settings.isOn('narrow'));
layout.apply();
window.quellix = {boot: {earlyKeys, compiled, layout}};

// index.html's script after the screen's rows (inlined at build time): the rows are a new game's
// first page, as the game draws it (put in by the build), so that the page stands complete before
// the game's code has loaded; keys typed meanwhile wait for it. A page of a replay or of a game gone
// on with stays blank until the game draws it.
import {blankRows, opensOnFirstPage} from '../first_load.mjs';
import {storageOf} from '../storage.mjs';

if (opensOnFirstPage(location.hash, storageOf(window, 'sessionStorage'), storageOf(window, 'localStorage'))) {
    document.body.classList.add('first-page');
} else {
    blankRows(document.getElementById('screen'));
}

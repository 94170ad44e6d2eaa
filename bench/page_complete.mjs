// When a page counts as complete, for the benchmarks of the browser page (web_cost.mjs and
// web_load_trace.mjs): parsed to its end, its rows there and the screen's font loaded (text in a
// font still loading is not drawn). The game's rows show its first page, with the cursor, and keys
// are taken: index.html holds a new game's first page and keeps the keys typed until the game's
// code runs (body.first-page), else once the game waits for its first key.
//
// Each condition is handed to the page as its source, so each is whole in itself.

// The game itself waits for its first key.
export const gameReady = () => {
    const screen = document.getElementById('screen');
    return Boolean(screen && screen.dataset.waiting === 'true' && screen.children.length === 25);
};
export const gameComplete = () => {
    const screen = document.getElementById('screen');
    const fontLoaded = [...document.fonts].some((face) => face.family.includes('Quellix VGA') && face.status === 'loaded');
    return document.readyState !== 'loading' && Boolean(screen && screen.children.length === 25) && fontLoaded &&
        (document.body.classList.contains('first-page') || screen.dataset.waiting === 'true');
};
// The static page of the same rows.
export const staticComplete = () => document.readyState !== 'loading' && document.getElementById('screen') !== null &&
    [...document.fonts].some((face) => face.family.includes('Quellix VGA') && face.status === 'loaded');

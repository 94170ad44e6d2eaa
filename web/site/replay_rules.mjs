// The page's rules for replay files, apart from the page.

// The replay reader refuses a file beyond its limit (16 MiB) by itself, and one byte past the limit
// is all it needs to see of one: a huge file is never copied whole into the game's memory.
export const REPLAY_LIMIT = 16 * 1024 * 1024;

// The ?replay-speed= text of the page's address (`search`, as location.search has it), as given:
// the game reads it as --speed's (a pause between keys X times as long; 1 for a bad one). Null
// when the address has none.
export function replaySpeedText(search) {
    return new URLSearchParams(search).get('replay-speed');
}

// The name a saved replay gets: the time it was saved, quellix-YYYY-MM-DD-HHMMSS.replay.
export function replayFileName(date) {
    const two = (number) => String(number).padStart(2, '0');
    return `quellix-${date.getFullYear()}-${two(date.getMonth() + 1)}-${two(date.getDate())}-` +
        `${two(date.getHours())}${two(date.getMinutes())}${two(date.getSeconds())}.replay`;
}

// A file's name as a message shows it: its control characters (C0, DEL and C1) as \xNN, as the
// terminal's messages show a file name, so a name cannot bring line breaks or invisible text.
export function shownFileName(name) {
    // eslint-disable-next-line no-control-regex -- the control characters are what it escapes
    return name.replace(/[\u0000-\u001f\u007f-\u009f]/g, (c) => '\\x' + c.charCodeAt(0).toString(16).padStart(2, '0'));
}

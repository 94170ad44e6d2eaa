// Replays: Save replay hands the player the current game's replay, a file up to its last key (with
// its end once it has ended); #replay-download then holds it. Open replay plays a replay file in the
// page at its recorded pace; q or Ctrl+C (or the Break button) stops it; ?replay-speed=X in the
// address sets its pace as --speed X does.
import {REPLAY_LIMIT, replayFileName, shownFileName} from './replay_rules.mjs';

// `game`: the game shown (game.mjs); `download`: the #replay-download link.
export function saveReplay(game, download) {
    if (!game) return;
    // A replay being shown is saved as the file it came from.
    const blob = game.replay ? new Blob([game.replay.bytes]) : new Blob([game.recorded], {type: 'text/plain'});
    const name = game.replay ? game.replay.name : replayFileName(new Date());
    if (download.href) URL.revokeObjectURL(download.href);
    download.href = URL.createObjectURL(blob);
    download.download = name;
    download.click();
}

// The file chosen in `input`, read (no more of it than the replay reader looks at) and handed to
// `show` as {bytes, name}.
export function openReplay(input, show) {
    const file = input.files && input.files[0];
    if (!file) return;
    input.value = ''; // so that the same file can be chosen again, read or not
    file.slice(0, REPLAY_LIMIT + 1).arrayBuffer().then((buffer) => show({bytes: new Uint8Array(buffer), name: file.name}),
        (error) => console.error('quellix: cannot read ' + shownFileName(file.name) + ': ' + error));
}

// The Save replay and Open replay buttons: `save`, `open` and `file` (the hidden file input),
// `download` (#replay-download); `games` (game.mjs); `showReplay(replay)`; `action` wraps a control's
// handler (button_actions.mjs); `focusKeys()`.
export function createReplayButtons({save, open, file, download, games, showReplay, action, focusKeys}) {
    save.addEventListener('click', action(() => saveReplay(games.current(), download)));
    open.addEventListener('click', action(() => file.click()));
    file.addEventListener('change', () => openReplay(file, (replay) => {
        showReplay(replay);
        focusKeys();
    }));
}

// The controls below the screen: the Ctrl+T and Ctrl+Break buttons, the bell's mute, the replay
// buttons, the switch that announces printed lines to a screen reader, and the line that says how
// a game ended, with its New game button. The player's settings are remembered across visits.
import {announcement} from './announce.mjs';
import {CTRL} from './typing_rules.mjs';
import {openReplay, saveReplay} from './replays.mjs';

export const settings = {
    read(name) {
        try { return localStorage.getItem('quellix.' + name) === 'on'; } catch { return false; }
    },
    write(name, on) {
        try { localStorage.setItem('quellix.' + name, on ? 'on' : 'off'); } catch { /* private mode */ }
    },
};

// `$`: the page's elements by id. `keys` (keys.mjs), `games` (game.mjs), `bell` (bell.mjs).
export function wireControls({$, typing, keys, games, bell}) {
    const gameOver = $('game-over');
    const gameOverText = $('game-over-text');
    const newGameButton = $('new-game');
    const muteButton = $('mute');
    const announceSwitch = $('announce');
    const announcer = $('announcer');
    const replayFile = $('replay-file');
    const replayDownload = $('replay-download');

    function showMute() {
        muteButton.textContent = bell.muted ? 'Sound off' : 'Sound on';
        muteButton.setAttribute('aria-pressed', String(bell.muted));
        muteButton.setAttribute('aria-label', bell.muted ? 'Bell muted; unmute' : 'Bell on; mute');
    }
    const focusKeys = () => typing.focus({preventScroll: true});
    function onButton(handler) {
        return (event) => {
            bell.unlock();
            handler(event);
            if (games.playing()) focusKeys();
        };
    }

    showMute();
    announceSwitch.checked = settings.read('announce');

    $('legend-key').addEventListener('click', onButton(() => keys.pressKey('t', 'KeyT', CTRL)));
    $('break-key').addEventListener('click', onButton(() => keys.pressKey('Pause', 'Pause', CTRL)));
    muteButton.addEventListener('click', onButton(() => {
        bell.muted = !bell.muted;
        settings.write('muted', bell.muted);
        showMute();
    }));
    announceSwitch.addEventListener('change', onButton(() => {
        settings.write('announce', announceSwitch.checked);
        announcer.textContent = '';
    }));
    newGameButton.addEventListener('click', onButton(() => games.start()));
    $('save-replay').addEventListener('click', onButton(() => saveReplay(games.current(), replayDownload)));
    $('open-replay').addEventListener('click', onButton(() => replayFile.click()));
    replayFile.addEventListener('change', () => openReplay(replayFile, (replay) => {
        games.start(replay);
        focusKeys();
    }));

    return {
        // Whether presents are announced (the switch is on).
        announcing: () => announceSwitch.checked,
        // The printed lines of a present, in the live region (when the switch is on).
        announce(before, after, cursorRow) {
            if (!announceSwitch.checked) return;
            const text = announcement(before, after, cursorRow);
            if (text) announcer.textContent = text;
        },
        began() {
            document.body.classList.remove('ended');
            gameOver.hidden = true;
        },
        ended(text) {
            document.body.classList.add('ended');
            gameOverText.textContent = text;
            gameOver.hidden = false;
            if (document.activeElement === typing || document.activeElement === document.body) newGameButton.focus();
        },
    };
}

// The playback bar shown while a replay is (playback.mjs): pause, a single step, the speed, a seek;
// and the same by keys.
import {rateText} from './playback.mjs';

/**
 * `bar`: #playback; `pause`, `step`, `slower`, `faster`, `rate`, `seek`, `position`: its parts;
 * `games` (game.mjs), `playback` (playback.mjs); `arrange()` arranges the row of controls again
 * after the bar shows or goes (in landscape it takes a place in the row).
 */
export function createPlaybackBar({bar, pause, step, slower, faster, rate, seek, position, games, playback, arrange}) {
    pause.addEventListener('click', () => playback.togglePause());
    step.addEventListener('click', () => playback.step());
    slower.addEventListener('click', () => playback.faster(-1));
    faster.addEventListener('click', () => playback.faster(1));
    seek.addEventListener('change', () => playback.seek(Number(seek.value)));

    const shown = (shows) => {
        if (bar.hidden === !shows) return;
        bar.hidden = !shows;
        arrange();
    };

    return {
        // A game or replay starts: the bar shows for a replay only.
        began(replay) { shown(Boolean(replay)); },
        // The replay was refused: nothing to play back.
        hide() { shown(false); },
        // The playback's state (playback.mjs calls its view with it).
        show({keys, position: at, paused, factor, seeking}) {
            pause.textContent = paused ? 'Play' : 'Pause';
            pause.setAttribute('aria-pressed', String(paused));
            rate.textContent = rateText(factor);
            seek.max = String(keys);
            if (document.activeElement !== seek || !seeking) seek.value = String(at);
            position.textContent = `${at} / ${keys}`;
            bar.dataset.position = String(at);
            bar.dataset.seeking = String(seeking);
        },
        // The keys of the bar while a replay is shown: Space or k pauses, . or Right steps, , or
        // Left goes a key back, + and - change the speed, Home and End seek. Answers whether the
        // key was one of them.
        viewerKey(event) {
            const game = games.current();
            if (bar.hidden || !game || !game.replay || event.ctrlKey || event.altKey || event.metaKey) return false;
            const target = event.target;
            if (target && target !== document.body && target.id !== 'typing' && target !== window) return false;
            switch (event.key) {
            case ' ': case 'k': playback.togglePause(); return true;
            case '.': case 'ArrowRight': playback.step(); return true;
            case ',': case 'ArrowLeft': playback.seek(playback.position - 1); return true;
            case '+': case '=': case '>': playback.faster(1); return true;
            case '-': case '<': playback.faster(-1); return true;
            case 'Home': playback.seek(0); return true;
            case 'End': playback.seek(playback.keys); return true;
            default: return false;
            }
        },
    };
}

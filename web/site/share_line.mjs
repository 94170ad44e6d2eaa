// Share: a link that plays the game's replay (share.mjs), in a line beside or below the row of
// controls (quellix.css), selected and copied to the clipboard.
import {linkOf} from './share.mjs';

const fromUtf8 = new TextDecoder();

/**
 * `button`: Share; `line` and `link`: the line and its read-only field; `games` (game.mjs);
 * `arrange()` arranges the row of controls again after the line shows or goes.
 */
export function createShareLine({button, line, link, games, arrange}) {
    const shown = (shows) => {
        if (line.hidden === !shows) return;
        line.hidden = !shows;
        arrange();
    };
    button.addEventListener('click', async () => {
        const game = games.current();
        if (!game || (!game.replay && !game.recorded)) return;
        const text = game.replay ? fromUtf8.decode(game.replay.bytes) : game.recorded;
        const address = await linkOf(text, location.href.replace(/#.*$/, ''));
        link.value = address;
        shown(true);
        link.focus();
        link.select();
        if (navigator.clipboard) navigator.clipboard.writeText(address).catch(() => {});
    });
    return {
        // A game or replay starts: the line is the last one's.
        began() { shown(false); },
    };
}

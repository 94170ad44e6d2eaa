// The controls of the game itself: Legend and Break (what Ctrl+T and Ctrl+Break do, which a browser
// tab never receives), New game in the row (confirmed while the player's own game runs), and the
// line that says how a game ended, with its New game button, which takes the place of the game's
// keys and of the row's New game once it has ended.
import {CTRL} from './typing_rules.mjs';

/**
 * `legend`, `breakKey`, `restart`: the row's buttons; `line`, `lineText`, `lineNewGame`: the game-over
 * line; `typing`: where the game's keys arrive; `row` (control_row.mjs), `keys` (keys.mjs), `games`
 * (game.mjs); `newGame()`; `action` wraps a control's handler (button_actions.mjs); `focusKeys()`;
 * `confirm(question)`: whether the player agrees.
 */
export function createGameButtons({legend, breakKey, restart, line, lineText, lineNewGame, typing, row, keys, games, newGame,
                                   action, focusKeys, confirm}) {
    const gameKeys = [legend, breakKey];
    legend.addEventListener('click', action(() => keys.pressKey('t', 'KeyT', CTRL)));
    breakKey.addEventListener('click', action(() => keys.pressKey('Pause', 'Pause', CTRL)));
    lineNewGame.addEventListener('click', action(() => newGame()));
    restart.addEventListener('click', () => {
        const game = games.current();
        const ownGame = games.playing() && game && !game.replay;
        if (ownGame && !confirm('Start a new game? This game ends, and is not kept.')) {
            focusKeys();
            return;
        }
        newGame();
    });

    return {
        began() {
            document.body.classList.remove('ended');
            // The row again only if it changes (not for the first game: a layout saved).
            const changed = !line.hidden || restart.hidden || gameKeys.some((key) => key.hidden);
            line.hidden = true;
            restart.hidden = false;
            for (const key of gameKeys) key.hidden = false;
            if (changed) row.arrange();
        },
        ended(text) {
            document.body.classList.add('ended');
            lineText.textContent = text;
            line.hidden = false;
            // Keys for the game are of no use once it has ended, and the line has its own New game:
            // the line takes their place.
            const focused = gameKeys.includes(document.activeElement) || document.activeElement === restart;
            for (const key of gameKeys) key.hidden = true;
            restart.hidden = true;
            row.arrange();
            if (focused) lineNewGame.focus();
            if (document.activeElement === typing || document.activeElement === document.body) lineNewGame.focus();
        },
        // No game can run (its code could not be loaded): no keys for it.
        withoutGame() {
            for (const key of gameKeys) key.hidden = true;
            row.arrange();
        },
    };
}

// The controls for keeping and sharing games: New game while playing (confirmed), Share (a link
// that plays this game's replay), the offer to go on with an unfinished game of a closed tab, the
// quiet line about keeping, and the playback bar shown while a replay is (playback.mjs).
import {rateText} from './playback.mjs';
import {linkOf} from './share.mjs';

const fromUtf8 = new TextDecoder();

// `$`: the page's elements by id; `games` (game.mjs); `playback` (playback.mjs); `newGame()` starts
// a new game; `continueOffered(offer)` goes on with the game offered; `focusKeys()`.
export function wireSession({$, games, playback, newGame, continueOffered, focusKeys}) {
    const notice = $('keep-notice');
    const offerLine = $('continue-offer');
    const shareLine = $('share-line');
    const shareLink = $('share-link');
    const bar = $('playback');
    const pauseButton = $('pb-pause');
    const seek = $('pb-seek');
    let offered = null;

    $('restart').addEventListener('click', () => {
        const game = games.current();
        const ownGame = games.playing() && game && !game.replay;
        if (ownGame && !window.confirm('Start a new game? This game ends, and is not kept.')) {
            focusKeys();
            return;
        }
        newGame();
    });

    $('share').addEventListener('click', async () => {
        const game = games.current();
        if (!game || (!game.replay && !game.recorded)) return;
        const text = game.replay ? fromUtf8.decode(game.replay.bytes) : game.recorded;
        const link = await linkOf(text, location.href.replace(/#.*$/, ''));
        shareLink.value = link;
        shareLine.hidden = false;
        shareLink.focus();
        shareLink.select();
        if (navigator.clipboard) navigator.clipboard.writeText(link).catch(() => {});
    });

    $('continue-game').addEventListener('click', () => {
        offerLine.hidden = true;
        if (offered) continueOffered(offered);
        offered = null;
    });
    $('continue-dismiss').addEventListener('click', () => {
        offerLine.hidden = true;
        offered = null;
        focusKeys();
    });

    // The playback bar.
    pauseButton.addEventListener('click', () => playback.togglePause());
    $('pb-step').addEventListener('click', () => playback.step());
    $('pb-slower').addEventListener('click', () => playback.faster(-1));
    $('pb-faster').addEventListener('click', () => playback.faster(1));
    seek.addEventListener('change', () => playback.seek(Number(seek.value)));

    return {
        // A game or replay starts: the bar shows for a replay only.
        began(replay) {
            bar.hidden = !replay;
            shareLine.hidden = true;
        },
        showPlayback({keys, position, paused, factor, seeking}) {
            pauseButton.textContent = paused ? 'Play' : 'Pause';
            pauseButton.setAttribute('aria-pressed', String(paused));
            $('pb-rate').textContent = rateText(factor);
            seek.max = String(keys);
            if (document.activeElement !== seek || !seeking) seek.value = String(position);
            $('pb-position').textContent = `${position} / ${keys}`;
            bar.dataset.position = String(position);
            bar.dataset.seeking = String(seeking);
        },
        // A quiet line: why the game is not kept, or why a kept one could not go on.
        notice(text) {
            notice.textContent = text;
            notice.hidden = !text;
        },
        offer(game) {
            offered = game;
            offerLine.hidden = false;
        },
        // The keys of the playback bar while a replay is shown: Space or k pauses, . or Right steps,
        // , or Left goes a key back, + and - change the speed, Home and End seek. Answers whether the
        // key was one of them.
        viewerKey(event) {
            const game = games.current();
            if (!game || !game.replay || event.ctrlKey || event.altKey || event.metaKey) return false;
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

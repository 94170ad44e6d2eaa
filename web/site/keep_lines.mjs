// The lines in the row of controls (in the place of those that go into More) about the game kept in the browser (save.mjs): the offer to go
// on with an unfinished game of a closed tab, and a quiet notice of why the game is not kept, or
// why a kept one could not go on.

/**
 * `lines`: what holds both; `notice`: the quiet line; `offerLine`, `accept`, `dismiss`: the offer and its two buttons;
 * `continueOffered(offer)` goes on with the game offered; `focusKeys()`; `arrange()` arranges the
 * row again after a line shows or goes.
 */
export function createKeepLines({lines, notice, offerLine, accept, dismiss, continueOffered, focusKeys, arrange}) {
    let offered = null;
    const shown = () => {
        lines.hidden = notice.hidden && offerLine.hidden;
        arrange();
    };
    accept.addEventListener('click', () => {
        offerLine.hidden = true;
        shown();
        if (offered) continueOffered(offered);
        offered = null;
    });
    dismiss.addEventListener('click', () => {
        offerLine.hidden = true;
        shown();
        offered = null;
        focusKeys();
    });
    return {
        notice(text) {
            notice.textContent = text;
            notice.hidden = !text;
            shown();
        },
        // A game to go on with: {text} (this tab's own) or {id} (a slot of a closed tab's).
        offer(game) {
            offered = game;
            offerLine.hidden = false;
            shown();
        },
    };
}

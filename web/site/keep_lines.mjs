// The lines over the row of controls about the game kept in the browser (save.mjs): the offer to go
// on with an unfinished game of a closed tab, and a quiet notice of why the game is not kept, or
// why a kept one could not go on.

/**
 * `notice`: the quiet line; `offerLine`, `accept`, `dismiss`: the offer and its two buttons;
 * `continueOffered(offer)` goes on with the game offered; `focusKeys()`.
 */
export function createKeepLines({notice, offerLine, accept, dismiss, continueOffered, focusKeys}) {
    let offered = null;
    accept.addEventListener('click', () => {
        offerLine.hidden = true;
        if (offered) continueOffered(offered);
        offered = null;
    });
    dismiss.addEventListener('click', () => {
        offerLine.hidden = true;
        offered = null;
        focusKeys();
    });
    return {
        notice(text) {
            notice.textContent = text;
            notice.hidden = !text;
        },
        // A game to go on with: {text} (this tab's own) or {id} (a slot of a closed tab's).
        offer(game) {
            offered = game;
            offerLine.hidden = false;
        },
    };
}

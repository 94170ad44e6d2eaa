// What every control's action does besides its own work: the bell may sound from then on (a
// browser lets audio start on a user's gesture), and a control clicked or tapped gives the keys back
// to the game and closes the More panel; worked from the keyboard (a click event without a
// pointer), the focus stays on the control.

/**
 * @param {{bell: {unlock: () => void}, row: {isOpen: () => boolean, open: (opened: boolean) => void},
 *          games: {playing: () => boolean}, focusKeys: () => void}} collaborators
 */
export function createButtonActions({bell, row, games, focusKeys}) {
    let byPointer = false;
    return {
        // The listeners that tell a pointer from a key (window, capture: before the control sees it).
        pointerDown() { byPointer = true; },
        keyDown() { byPointer = false; },
        /**
         * The listener for a control's event that does `handler(event)`.
         * @param {(event: Event) => void} handler
         */
        action(handler) {
            return (event) => {
                bell.unlock();
                const fromPointer = byPointer || (event.type === 'click' && event.detail > 0);
                handler(event);
                if (row.isOpen() && fromPointer) row.open(false);
                if (games.playing() && fromPointer) focusKeys();
            };
        },
    };
}

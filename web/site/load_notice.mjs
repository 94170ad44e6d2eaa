// The notice in the place of the row of controls while the game's code loads (the bytes so far,
// which index.html's first script counts), and the plain message with Reload when it cannot be
// loaded. Never over the screen (quellix.css).

/**
 * `noticeText`, `loadedBytes`, `reload`: the notice's parts.
 * @param {{noticeText: HTMLElement, loadedBytes: HTMLElement, reload: HTMLElement}} parts
 */
export function createLoadNotice({noticeText, loadedBytes, reload}) {
    reload.addEventListener('click', () => location.reload());
    return {
        // The module is ready: the game shows.
        loaded() {
            document.body.classList.remove('loading');
        },
        // The game's files could not be loaded or compiled: a plain message and Reload.
        unloadable() {
            document.body.classList.remove('loading');
            document.body.classList.add('unloadable');
            noticeText.textContent = 'The game could not be loaded: its files did not arrive, or this browser cannot run them. ' +
                'Check the connection, then reload the page.';
            loadedBytes.textContent = '';
        },
        // After the row is arranged without the game's keys.
        offerReload() {
            reload.hidden = false;
            reload.focus();
        },
    };
}

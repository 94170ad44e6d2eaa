// The page the key figures are taken on: the status prompt of a new game ("normal"), with each key
// event's time stamp kept in window.quellixKeyTime before the page's own listener sees the key, and
// the moment that listener's turn came in window.quellixKeyHandled (the time between the two is the
// browser's: the key's way to the page's main thread, and whatever was running there).
//
// `untilSettled` is the page rig's wait for the game to wait for a key.
export async function openAtStatusPrompt(page, url, untilSettled) {
    await page.evaluateOnNewDocument(() => {
        window.quellixKeyTime = null;
        window.addEventListener('keydown', (event) => {
            window.quellixKeyTime = event.timeStamp;
            window.quellixKeyHandled = performance.now();
        }, true);
    });
    await page.goto(url);
    await untilSettled(page);
    await page.keyboard.type('normal');
    await page.keyboard.press('Enter');
    await untilSettled(page);
}

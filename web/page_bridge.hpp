#pragma once
// Every call between the game's C++ and the browser page's JavaScript, in both directions. The page's
// side of all of them is one module, site/bridge.mjs.
//
// Calls into the page: each is defined in page_bridge.cpp as a one-line EM_JS (EM_ASYNC_JS for the
// three that wait, which Asyncify suspends: web/CMakeLists.txt names them) that forwards to the
// method of the same name of the module's `page` object, which bridge.mjs makes. Only the
// conversion of arguments to JavaScript values (strings, views of the heap) happens on the way.
//
// Calls from the page: the exports below, the only functions of the module that the page calls. The
// page calls them while the game waits for a key, so they never wait themselves.
#include <emscripten/em_macros.h>

// A call that waits: EM_ASYNC_JS gives its import this name, which Asyncify suspends on
// (web/CMakeLists.txt lists them), and every caller must see it.
#define QUELLIX_PAGE_AWAITS(name) EM_IMPORT(__asyncjs__##name)

extern "C" {

// ---- Into the page ----

// The devices (page_devices.cpp).
// page.queuedKey(): a key typed ahead's code at once, or -1 when none is queued. It never waits, so a
// key read asks it first and suspends (nextKey) only when the player has not typed ahead.
int quellix_queued_key();
int quellix_next_key() QUELLIX_PAGE_AWAITS(quellix_next_key);            // page.nextKey(): awaits the next key's code
void quellix_pause(int milliseconds) QUELLIX_PAGE_AWAITS(quellix_pause); // page.pause(ms): awaits a timer
void quellix_discard_typed_ahead();                                      // page.discardTypedAhead()
int quellix_time_of_day();                                               // page.timeOfDay(): hundredths since midnight
// page.present(glyphs, changedRows, row, column): the 25 rows of 80 glyphs, one UTF-16 unit each;
// only the rows flagged in changedRows (bit r-1 for row r) hold news.
void quellix_present(const char16_t* glyphs, int changedRows, int cursorRow, int cursorColumn);
void quellix_bell(); // page.bell()

// How a game ends (page_main.cpp).
void quellix_game_ended(int status);        // page.gameEnded(status)
void quellix_game_failed(const char* what); // page.gameFailed(text)

// Replays (page_main.cpp).
int quellix_replay_size();                                  // page.replaySize(): the file's bytes, -1 for none
void quellix_replay_copy(char* into, int size);             // page.replayCopy(heap view): the file, copied in
void quellix_replay_write(const char* lines, int length);   // page.replayWrite(text): the recorded lines
void quellix_replay_refused(int line, const char* message); // page.replayRefused(line, text)
void quellix_replay_ended(int status, int stopped);         // page.replayEnded(status, stopped)
// page.replayBegin(factor, keys): a replay is shown, its pauses `factor` times as long as recorded
// (0: none), with this many key waits (keys and the keyboard's end).
void quellix_replay_begin(double factor, int keys);
// page.replaySeeking(keysTaken): 1 while the viewer seeks past this key wait (nothing is shown and
// nothing waits until the key wait sought), else 0.
int quellix_replay_seeking(int keysTaken);
// page.replayPace(keysTaken, ms): awaits the time for the key recorded at ms since the start, after
// keysTaken keys. Answers -1 when its time has come, -2 when the viewer stops the replay, or a key's
// code that the viewer typed meanwhile (asked again after it).
int quellix_replay_pace(int keysTaken, int milliseconds) QUELLIX_PAGE_AWAITS(quellix_replay_pace);

// The game this tab keeps in the browser's storage, to go on with after a reload or a crash
// (page_main.cpp).
int quellix_saved_size();                      // page.savedSize(): its recording's bytes, -1 for none
void quellix_saved_copy(char* into, int size); // page.savedCopy(heap view): the recording, copied in
// page.savedKept(bytes, why): the recording's first `bytes` bytes stay, and the lines written next
// follow them (0: none stay, a new recording follows); `why` says why it could not go on, or is empty.
void quellix_saved_kept(int bytes, const char* why);
// page.replaySpeedText(heap view): the address's ?replay-speed= text as UTF-8, as much as fits;
// answers its whole length in bytes, or -1 when the address has none.
int quellix_replay_speed_text(char* into, int capacity);

// ---- From the page ----

// Where the page writes the UTF-8 of what it asks about; room for at least `bytes` bytes.
char* quellix_key_buffer(int bytes);
// A key event (its key value, then its code, in the buffer) and its modifier bits: [use, count, key codes...].
const int* quellix_decode_key_event(const char* text, int keyBytes, int codeBytes, int modifiers);
// Inserted text: [use, count, key codes...].
const int* quellix_decode_text(const char* text, int bytes);

} // extern "C"

// The calls between the game and the page, as page_bridge.hpp lists them.
#include "web/page_bridge.hpp"

#include "web/page_keys.hpp"

#include <emscripten/emscripten.h>

// ---- Into the page: each forwards to Module.page (site/bridge.mjs) ----

EM_JS(int, quellix_queued_key, (), { return Module.page.queuedKey(); })
EM_ASYNC_JS(int, quellix_next_key, (), { return await Module.page.nextKey(); })
EM_ASYNC_JS(void, quellix_pause, (int milliseconds), { await Module.page.pause(milliseconds); })
EM_JS(void, quellix_discard_typed_ahead, (), { Module.page.discardTypedAhead(); })
EM_JS(int, quellix_time_of_day, (), { return Module.page.timeOfDay(); })
EM_JS(void, quellix_present, (const char16_t* glyphs, int changedRows, int cursorRow, int cursorColumn), {
    Module.page.present(HEAPU16.subarray(glyphs >> 1, (glyphs >> 1) + 25 * 80), changedRows, cursorRow, cursorColumn);
})
EM_JS(void, quellix_bell, (), { Module.page.bell(); })

EM_JS(void, quellix_game_ended, (int status), { Module.page.gameEnded(status); })
EM_JS(void, quellix_game_failed, (const char* what), { Module.page.gameFailed(UTF8ToString(what)); })

EM_JS(int, quellix_replay_size, (), { return Module.page.replaySize(); })
EM_JS(void, quellix_replay_copy, (char* into, int size),
      { Module.page.replayCopy(HEAPU8.subarray(into, into + size)); })
EM_JS(void, quellix_replay_write, (const char* lines, int length),
      { Module.page.replayWrite(UTF8ToString(lines, length)); })
EM_JS(void, quellix_replay_refused, (int line, const char* message),
      { Module.page.replayRefused(line, UTF8ToString(message)); })
EM_JS(void, quellix_replay_ended, (int status, int stopped), { Module.page.replayEnded(status, !!stopped); })
EM_JS(void, quellix_replay_begin, (double factor, int keys), { Module.page.replayBegin(factor, keys); })
EM_JS(int, quellix_replay_seeking, (int keysTaken), { return Module.page.replaySeeking(keysTaken) ? 1 : 0; })
EM_ASYNC_JS(int, quellix_replay_pace, (int keysTaken, int milliseconds),
            { return await Module.page.replayPace(keysTaken, milliseconds); })
EM_JS(int, quellix_replay_speed_text, (char* into, int capacity),
      { return Module.page.replaySpeedText(HEAPU8.subarray(into, into + capacity)); })

EM_JS(int, quellix_saved_size, (), { return Module.page.savedSize(); })
EM_JS(void, quellix_saved_copy, (char* into, int size), { Module.page.savedCopy(HEAPU8.subarray(into, into + size)); })
EM_JS(void, quellix_saved_kept, (int bytes, const char* why), { Module.page.savedKept(bytes, UTF8ToString(why)); })

// ---- From the page: each forwards to the key decoding (page_keys.cpp) ----

extern "C" {

EMSCRIPTEN_KEEPALIVE char* quellix_key_buffer(int bytes) { return quellix::web::keyBuffer(bytes); }

EMSCRIPTEN_KEEPALIVE const int* quellix_decode_key_event(const char* text, int keyBytes, int codeBytes, int modifiers) {
    return quellix::web::decodeKeyEventAnswer(text, keyBytes, codeBytes, modifiers);
}

EMSCRIPTEN_KEEPALIVE const int* quellix_decode_text(const char* text, int bytes) {
    return quellix::web::decodeTextAnswer(text, bytes);
}

} // extern "C"

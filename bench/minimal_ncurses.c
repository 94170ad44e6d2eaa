/* The least an ncurses program does to show the game's welcome page: the baseline that the terminal
 * cost script holds the game against. It draws the page, echoes what is typed at the prompt, draws
 * the same page again after Enter, and ends on Ctrl+C (a byte like any other under raw mode). Given a
 * file (one row a line), Ctrl+P draws that page in place of the one shown, its last row ending where
 * the cursor stands: the script hands it the game's status page, to see what ncurses itself spends on
 * the change from the welcome page to it. */
#include <curses.h>
#include <fcntl.h>
#include <locale.h>
#include <string.h>
#include <unistd.h>

static const char* const page[] = {
    "  Welcome to Quellix V1.1 by Brenn Q",
    "",
    "Type in a following difficulty :",
    "",
    "Normal",
    "Hard",
    "",
    "Quit",
    "? ",
};
enum { pageRows = sizeof page / sizeof page[0], otherRows = 25 };

static char other[otherRows][96];
static int otherCount;
static int showingOther;

static void drawPage(void) {
    erase();
    if (showingOther) {
        for (int row = 0; row < otherCount; ++row) mvaddstr(row, 0, other[row]);
    } else {
        for (int row = 0; row < pageRows; ++row) mvaddstr(row, 0, page[row]);
    }
    refresh();
}

/* Read without stdio, so that the baseline allocates nothing more for it. */
static void readOther(const char* name) {
    static char text[otherRows * 96];
    const int file = open(name, O_RDONLY);
    if (file < 0) return;
    const ssize_t length = read(file, text, sizeof text - 1);
    close(file);
    for (ssize_t at = 0, start = 0; at < length && otherCount < otherRows; ++at) {
        if (text[at] != '\n') continue;
        const size_t size = (size_t)(at - start) < sizeof other[0] ? (size_t)(at - start) : sizeof other[0] - 1;
        memcpy(other[otherCount++], text + start, size);
        start = at + 1;
    }
}

int main(int argc, char** argv) {
    setlocale(LC_ALL, "");
    if (argc > 1) readOther(argv[1]);
    initscr();
    raw();
    noecho();
    drawPage();
    for (;;) {
        const int key = getch();
        if (key == ERR || key == 3) break;
        if (key == '\r' || key == '\n') {
            drawPage();
        } else if (key == 16 && otherCount > 0) {
            showingOther = 1;
            drawPage();
        } else if (key >= ' ' && key < 127) {
            addch((chtype)key);
            refresh();
        }
    }
    endwin();
    return 0;
}

/* The least an ncurses program does to show the game's welcome page: the baseline that the terminal
 * cost script holds the game against. It draws the page, echoes what is typed at the prompt, draws
 * the same page again after Enter, and ends on Ctrl+C (a byte like any other under raw mode). */
#include <curses.h>
#include <locale.h>

static const char *const page[] = {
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
enum { pageRows = sizeof page / sizeof page[0] };

static void drawPage(void) {
    erase();
    for (int row = 0; row < pageRows; ++row) mvaddstr(row, 0, page[row]);
    refresh();
}

int main(void) {
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    drawPage();
    for (;;) {
        const int key = getch();
        if (key == ERR || key == 3) break;
        if (key == '\r' || key == '\n') {
            drawPage();
        } else if (key >= ' ' && key < 127) {
            addch((chtype)key);
            refresh();
        }
    }
    endwin();
    return 0;
}

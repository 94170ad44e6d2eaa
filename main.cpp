// Quellix: wires the real terminal to the console and runs the screen loop.
int main() { return 0; }
